// Dates written into statements: one form per engine that no session
// language or date format can read another way.
#include "DbPrueba.h"
#include "database/LiteralFecha.h"
#include "support/TempDb.h"

namespace {

const QDate kDia(2026, 3, 2);  // day 2, month 3: read month-first it would be 3 February
// The 250 ms added later to this moment brings out the fractional-second forms.
const QDateTime kMomento(QDate(2007, 3, 13), QTime(14, 30, 59));

}  // namespace

// Per engine: SQL Server takes unseparated yyyymmdd text, Oracle an explicit TO_DATE mask that
// switches to TO_TIMESTAMP with FF3 once milliseconds are present, and SQLite ISO text. Invalid
// dates give an unquoted NULL.
TEST(LiteralFecha, CadaMotorConSuForma) {
    struct Caso {
        DialectoSql dialecto;
        QString dia, momento, conMilisegundos;
    };
    const Caso casos[] = {
        {DialectoSql::SqlServer, "'20260302'", "'20070313 14:30:59'", "'20070313 14:30:59.250'"},
        {DialectoSql::Oracle, "TO_DATE('2026-03-02','YYYY-MM-DD')",
         "TO_DATE('2007-03-13 14:30:59','YYYY-MM-DD HH24:MI:SS')",
         "TO_TIMESTAMP('2007-03-13 14:30:59.250','YYYY-MM-DD HH24:MI:SS.FF3')"},
        {DialectoSql::Sqlite, "'2026-03-02'", "'2007-03-13 14:30:59'", "'2007-03-13 14:30:59.250'"},
    };
    for (const Caso& c : casos) {
        // The dialect enum has no printable form, so each case's day literal labels its failures.
        SCOPED_TRACE(c.dia.toStdString());
        EXPECT_EQ(literalFecha(kDia, c.dialecto), c.dia);
        EXPECT_EQ(literalFecha(kMomento, c.dialecto), c.momento);
        EXPECT_EQ(literalFecha(kMomento.addMSecs(250), c.dialecto), c.conMilisegundos);
        EXPECT_EQ(literalFecha(QDate(), c.dialecto), "NULL");
        EXPECT_EQ(literalFecha(QDateTime(), c.dialecto), "NULL");
    }
}

// Each day becomes >= that day and < the next, so rows with any time of day fall inside. The next
// day is worked out across a year end (2025-12-31 to 2026-01-01) and a leap day (2024-02-28 to
// 02-29).
TEST(LiteralFecha, ElDiaEsUnRangoSemiabierto) {
    EXPECT_EQ(condicionDia("FECHA", kDia, DialectoSql::SqlServer), "(FECHA >= '20260302' AND FECHA < '20260303')");
    EXPECT_EQ(condicionDia("T.FECHA", QDate(2025, 12, 31), DialectoSql::Sqlite),
              "(T.FECHA >= '2025-12-31' AND T.FECHA < '2026-01-01')");
    EXPECT_EQ(condicionDia("FECHA", QDate(2024, 2, 28), DialectoSql::Oracle),
              "(FECHA >= TO_DATE('2024-02-28','YYYY-MM-DD') AND FECHA < TO_DATE('2024-02-29','YYYY-MM-DD'))");
}

using DialectoDeLaConexion = DbPrueba;

// The dialect follows whichever connection is open: the default recorder gives SqlServer, oracle()
// gives Oracle, and a real SQLite file gives Sqlite.
TEST_F(DialectoDeLaConexion, SeDecideConLaConexion) {
    grabadora();
    EXPECT_EQ(db.dialecto(), DialectoSql::SqlServer);
    grabadora(oracle());
    EXPECT_EQ(db.dialecto(), DialectoSql::Oracle);
    EXPECT_TRUE(db.isOracle());

    testsupport::TempDb archivo;
    archivo.exec({"CREATE TABLE T (A INT)"});
    // Dropping the recorder lets the next open go through the connection string to the real file.
    db.setConnection(nullptr);
    db.OpenServerADODB(false, 3, archivo.sqliteConnString(), false, true);
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.dialecto(), DialectoSql::Sqlite);
}

// The whole day is found, whatever time the rows carry, on a real file.
class DiaCompletoSqlite : public DbPrueba, public ::testing::WithParamInterface<bool> {};

// Row 1 falls a second before the day and row 5 at the next midnight. Rows 2 to 4 are the date
// alone, midnight and evening, so only 2, 3 and 4 satisfy >= kDia and < the next day.
TEST_P(DiaCompletoSqlite, EncuentraTodasLasHorasDelDia) {
    testsupport::TempDb archivo;
    archivo.exec({"CREATE TABLE MOV (ID INT, FECHA DATETIME)",
                  "INSERT INTO MOV VALUES (1, '2026-03-01 23:59:59')", "INSERT INTO MOV VALUES (2, '2026-03-02')",
                  "INSERT INTO MOV VALUES (3, '2026-03-02 00:00:00')", "INSERT INTO MOV VALUES (4, '2026-03-02 18:45:10')",
                  "INSERT INTO MOV VALUES (5, '2026-03-03 00:00:00')"});
    // The parameter picks the ODBC or the native SQLite string, so the same file is queried
    // through both drivers.
    db.OpenServerADODB(false, 3, GetParam() ? archivo.odbcConnString() : archivo.sqliteConnString(), false, true);
    ASSERT_TRUE(db.gOpenFlag);
    ado::Recordset rs;
    db.AbrirRecordset("SELECT ID FROM MOV WHERE " + condicionDia("FECHA", kDia, db.dialecto()) + " ORDER BY ID", rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    QStringList ids;
    for (; !rs.Eof(); rs.MoveNext()) ids << rs.Fields(0).Value().toString();
    EXPECT_EQ(ids, QStringList({"2", "3", "4"}));
    // No message or dialog was raised along the way.
    EXPECT_TRUE(ui.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DiaCompletoSqlite, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Odbc" : "Sqlite"; });
