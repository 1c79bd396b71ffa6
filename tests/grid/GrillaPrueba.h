#pragma once
// Shared set-up of the grid tests: a temporary SQLite file holding a
// MV_TRANSMISIONESLOG table, the shared database object opened on it with
// scripted messages, and a grid whose text widths are 100 twips a letter.
#include "database/DB_Dll.h"
#include "grid/KvDbGrid.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace grillaprueba {

// The main window's detail statement of one transmission.
inline QString detalle(const QString& nro = QStringLiteral("5")) {
    return QStringLiteral(
               "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='") +
           nro + QStringLiteral("' AND TIPO='T'");
}

// 250 rows of transmission 5 (IDs 1..250) and 20 of transmission 6 (251..270).
// Tabla TABLA_001...; TC NULL on every tenth row; Fecha 2024-01-01 plus i % 28
// days; Registros i; Importe i * 1.5. Row 7's table is D'ARCY.
inline void crearTabla(const testsupport::TempDb& db) {
    db.exec({QStringLiteral("CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, "
                            "TIPO VARCHAR(1), Tabla VARCHAR(50), TC VARCHAR(10), Fecha DATE, Registros INTEGER, "
                            "Importe NUMERIC(18,2), RegistrosEnviados INTEGER, ImporteEnviado NUMERIC(18,2))"),
             QStringLiteral("INSERT INTO MV_TRANSMISIONESLOG WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 270) SELECT i, CASE WHEN i <= 250 THEN 5 ELSE 6 END, NULL, 'T', "
                            "CASE WHEN i = 7 THEN 'D''ARCY' ELSE printf('TABLA_%03d', i) END, "
                            "CASE WHEN i % 10 = 0 THEN NULL ELSE 'TC' || (i % 3) END, "
                            "date('2024-01-01', '+' || (i % 28) || ' days'), i, i * 1.5, i, i * 1.5 FROM n")});
}

class GrillaPrueba : public ::testing::Test {
protected:
    GrillaPrueba() {
        crearTabla(archivo);
        db.carpetaPrograma = archivo.folder();
        db.OpenServerADODB(false, 3, archivo.sqliteConnString(), false, false);
        grid = std::make_unique<KvDbGrid>(db);
        grid->TextWidth = [](const QString& t) { return 100L * static_cast<long>(t.size()); };
        grid->exportarGrilla = nullptr;
    }

    FlexGrid& g() { return grid->MsFlexGrid(); }

    // Loads `sql` with `pageSize` rows a page, as the main window does.
    void cargar(const QString& sql, long pageSize = 100) {
        grid->setPageSize(pageSize);
        grid->setSQL(sql);
        grid->LoadKvDBGrid();
    }

    // Texts of one grid column, rows 1 to Rows - 1.
    QStringList columna(int c) {
        QStringList t;
        for (int r = 1; r < g().Rows(); ++r) t << g().TextMatrix(r, c);
        return t;
    }
    QStringList encabezados() {
        QStringList t;
        for (int c = 0; c < g().Cols(); ++c) t << g().TextMatrix(0, c);
        return t;
    }
    // The messages shown, as "TITLE: text".
    QStringList mensajes() const {
        QStringList t;
        for (const suite::Shown& s : ui.messages()) t << s.title + QStringLiteral(": ") + s.text;
        return t;
    }

    testsupport::TempDb archivo;
    suite::ScriptedInteraction ui;
    DB_Dll db{ui};
    std::unique_ptr<KvDbGrid> grid;
};

}  // namespace grillaprueba
