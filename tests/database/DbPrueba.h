#pragma once
// Shared set-up of the database tests: a DB_Dll answering through scripted
// messages, logging into a temporary folder, optionally over a recording connection.
#include "RecordingConnection.h"
#include "database/DB_Dll.h"
#include "support/QtPrinters.h"
#include "suitelib/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbPrueba : public ::testing::Test {
protected:
    DbPrueba() { db.carpetaPrograma = carpeta.path(); }

    // Puts a recording connection in place, open on `cadena`.
    RecordingConnection& grabadora(const QString& cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;")) {
        RecordingConnection& ref = grabadoraCerrada();
        ref.abrirSinRegistrar(cadena);
        db.gConnString = cadena;
        return ref;
    }
    // A recording connection not yet opened.
    RecordingConnection& grabadoraCerrada() {
        auto cnn = std::make_unique<RecordingConnection>();
        RecordingConnection& ref = *cnn;
        db.setConnection(std::move(cnn));
        return ref;
    }

    static QString oracle() {
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=conta;Password=clave;");
    }

    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    DB_Dll db{ui};
};
