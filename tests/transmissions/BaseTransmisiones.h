/*
 * Shared fixture for the transmission tests. SetUp creates MV_TRANSMISIONES in a temporary
 * database, fills it with seven rows, and points the session's program folder at a temporary
 * directory. parametros() gives the connection text that a ControlCendral loads from. Derived
 * fixtures call BaseTransmisiones::SetUp before adding their own tables.
 */
#pragma once
// A small MV_TRANSMISIONES with one exchange of each kind, NULL cells and an
// annulled row, and a session connected to it.
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/TempDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace prueba {

// Columns are in the order the INSERTs of filasTransmisiones fill them by position.
inline QStringList esquemaTransmisiones() {
    return {
        "CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1) NOT NULL, transmision INTEGER NOT NULL, Fecha DATE, "
        "Hora VARCHAR(8), registros_enviados INTEGER, registros_recibidos INTEGER, responsable_envio NVARCHAR(50), "
        "responsable_recepcion NVARCHAR(50), Log NVARCHAR(2000), ANULADO SMALLINT)",
    };
}

// Kinds use both upper and lower case letters. One row is annulled with ANULADO 1, and several
// rows have NULL in ANULADO, the sender, the receiver or the log.
inline QStringList filasTransmisiones() {
    return {
        // kind, number, date, time, sent, received, sender, receiver, log, annulled
        "INSERT INTO MV_TRANSMISIONES VALUES ('T', 101, '2024-03-05', '10:00:00', 50, 99, 'Juan Pérez', 'nadie', 'ok', 0)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('R', 102, '2024-03-05', '11:30:00', 20, 99, NULL, 'nadie', NULL, NULL)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('M', 103, '2024-03-06', '09:15:00', 99, 7, 'nadie', 'Ana Gómez', 'm', 0)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('X', 104, '2024-03-04', '08:00:00', 99, NULL, 'nadie', 'Luis', '', 0)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('T', 105, '2024-03-05', '12:00:00', 10, 0, 'Anulada', '', '', 1)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('m', 106, '2024-03-06', '17:45:00', 99, 1200, 'nadie', 'Eva', '', 0)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('t', 9, '2024-03-07', '08:00:00', 3, NULL, 'Juan Pérez', NULL, '', NULL)",
    };
}

struct BaseTransmisiones : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    // Declared after ui, which it is given; members are built in declaration order.
    Sesion sesion{ui};

    void SetUp() override {
        base.exec(esquemaTransmisiones());
        base.exec(filasTransmisiones());
        sesion.carpetaPrograma = carpeta.path();
    }
    // Connection text: server sqlite and the database file path, ending with a semicolon.
    QString parametros() const { return "@Server=sqlite;@DbName=" + base.path() + ";"; }
};

}  // namespace prueba
