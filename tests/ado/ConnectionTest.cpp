// Statements, transactions and engine failures over both drivers.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "ado/ErrorMapping.h"
#include "support/QtPrinters.h"

#include <functional>
#include <initializer_list>

namespace adotest {
namespace {

using ado::AdoError;

TEST_P(BothDrivers, UpdateAndDeleteReportTheRowsTheyTouched) {
    // The -99 start value shows that Execute overwrites the count even when it ends up zero.
    long affected = -99;
    // Statements that return no rows make Execute return a null recordset.
    EXPECT_EQ(cnn.Execute(QStringLiteral("UPDATE CLIENTES SET CIUDAD = 'Cuzco' WHERE ID <= 2"), &affected), nullptr);
    EXPECT_EQ(affected, 2);
    cnn.Execute(QStringLiteral("DELETE FROM CLIENTES WHERE ID = 3"), &affected);
    EXPECT_EQ(affected, 1);
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET CIUDAD = 'x' WHERE ID = 99"), &affected);
    EXPECT_EQ(affected, 0);
    // A statement that changes no rows does not repeat the last count.
    cnn.Execute(QStringLiteral("CREATE TABLE OTRA (A INTEGER)"), &affected);
    EXPECT_EQ(affected, 0);
    // Results are read through scalar, outside cnn: two rows now say Cuzco and one row of the
    // original four is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CIUDAD = 'Cuzco'")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("3"));
    // Successful statements leave the error collection empty.
    EXPECT_EQ(cnn.GetErrors().Count(), 0);
}

TEST_P(BothDrivers, ExecuteReturnsRowsOnlyForQueries) {
    long affected = 0;
    auto rs = cnn.Execute(QStringLiteral("SELECT NOMBRE FROM CLIENTES ORDER BY ID"), &affected);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    // The record count is already known, at 4, right after Execute, with the client-side cursor
    // set in SetUp.
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Ana"));
    // For a query the affected count is -1, not the number of rows returned.
    EXPECT_EQ(affected, -1);
}

TEST_P(BothDrivers, CommittedWorkStaysAndRolledBackWorkGoes) {
    // The first BeginTrans on the connection returns 1.
    EXPECT_EQ(cnn.BeginTrans(), 1);
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 100 WHERE ID = 1"));
    cnn.Execute(QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (5, 'Sol')"));
    cnn.CommitTrans();
    // scalar gives "100", with no decimal part, for the updated MONEY value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 1")), QStringLiteral("100"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("5"));

    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("DELETE FROM CLIENTES"));
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 7"));
    cnn.RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("5"));
    auto rs = cnn.Execute(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 1"));
    // Read back through cnn after the rollback: SALDO is still the committed 100, so the UPDATE
    // inside the rolled-back transaction left no trace.
    EXPECT_EQ(rs->Fields(0).Value().toDouble(), 100.0);

    // Out of a transaction there is nothing to finish.
    try {
        // There is no open transaction here, so this call must throw hrNoTransaction instead of
        // committing.
        cnn.CommitTrans();
        FAIL() << "commit without a transaction";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number(), ado::hrNoTransaction);
    }
}

TEST_P(BothDrivers, ACommitMeetsNoLiveStatement) {
    // The rows of an open recordset are already read: neither the commit nor
    // a DROP of the table it came from finds a statement in progress.
    cnn.BeginTrans();
    auto rs = cnn.Execute(QStringLiteral("SELECT * FROM CLIENTES"));
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1"));
    EXPECT_NO_THROW(cnn.CommitTrans());
    // A second recordset is opened after the commit and before the DROP; both recordsets still
    // report 4 rows once the table is gone.
    ado::Recordset other;
    other.Open(QStringLiteral("SELECT ID FROM CLIENTES"), &cnn);
    EXPECT_NO_THROW(cnn.Execute(QStringLiteral("DROP TABLE CLIENTES")));
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(other.RecordCount(), 4);
}

// sql is the failing statement; native, number and state are what the mapping must produce on
// every road, while the expected text depends on the road.
struct FailureCase {
    const char* sql;
    long native;
    long number;
    const char* state;
    const char* text;  // the engine's words, the same through both drivers
    const char* postgresText;  // PostgreSQL's words for the same failure
};

// Each statement must throw an AdoError with the mapped number and the engine's description, and
// leave one Error holding the native code, SQLState and text. Source names the engine, not the Qt
// driver, so both SQLite roads report "SQLite". The PostgreSQL texts show unquoted unknown names
// in lower case and the table name as created.
TEST_P(BothDrivers, EngineFailuresCarryTheMeaningsTheSuiteTests) {
    const FailureCase cases[] = {
        {"INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'Otra Ana')", 2627, ado::hrIntegrity, "23000",
         "UNIQUE constraint failed: CLIENTES.ID",
         "duplicate key value violates unique constraint \"CLIENTES_pkey\" Key (\"ID\")=(1) already exists."},
        {"INSERT INTO CLIENTES (ID, NOMBRE) VALUES (9, NULL)", 515, ado::hrIntegrity, "23000",
         "NOT NULL constraint failed: CLIENTES.NOMBRE",
         "null value in column \"NOMBRE\" of relation \"CLIENTES\" violates not-null constraint "
         "Failing row contains (9, null, null, null, null, null)."},
        {"UPDATE CLIENTES SET NOMBRE = NULL WHERE ID = 2", 515, ado::hrIntegrity, "23000",
         "NOT NULL constraint failed: CLIENTES.NOMBRE",
         "null value in column \"NOMBRE\" of relation \"CLIENTES\" violates not-null constraint "
         "Failing row contains (2, null, Quito, 0.0000, 2023-12-31, 2023-12-31 00:00:00)."},
        {"SELECT NO_EXISTE FROM CLIENTES", 207, ado::hrCommandText, "42S22", "no such column: NO_EXISTE",
         "column \"no_existe\" does not exist"},
        {"UPDATE CLIENTES SET NO_EXISTE = 1", 207, ado::hrCommandText, "42S22", "no such column: NO_EXISTE",
         "column \"no_existe\" of relation \"CLIENTES\" does not exist"},
        {"SELECT * FROM NO_EXISTE", 208, ado::hrNoSuchTable, "42S02", "no such table: NO_EXISTE",
         "relation \"no_existe\" does not exist"},
        {"DELETE FROM NO_EXISTE WHERE ID = 1", 208, ado::hrNoSuchTable, "42S02", "no such table: NO_EXISTE",
         "relation \"no_existe\" does not exist"},
        {"SELEC * FROM CLIENTES", 102, ado::hrCommandText, "42000", "near \"SELEC\": syntax error",
         "syntax error at or near \"SELEC\""},
    };
    const bool postgres = GetParam() == Road::Postgres;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.sql);
        // Both SQLite roads expect identical wording, so only PostgreSQL gets its own text.
        const QString text = QString::fromUtf8(postgres ? c.postgresText : c.text);
        try {
            cnn.Execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no failure";
            // Skips the collection checks below when the statement did not fail.
            continue;
        } catch (const AdoError& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), text);
        }
        // The collection holds this failure only, not the ones before it.
        ASSERT_EQ(cnn.GetErrors().Count(), 1);
        // Item(0) is the only entry, since the count was asserted to be one just above.
        const ado::Error& err = cnn.GetErrors().Item(0);
        EXPECT_EQ(err.NativeError, c.native);
        EXPECT_EQ(err.Number, c.number);
        EXPECT_EQ(err.SQLState, QString::fromLatin1(c.state));
        EXPECT_EQ(err.Description, text);
        // Source is compared as a plain string: "PostgreSQL" on that road, "SQLite" on both SQLite
        // roads.
        EXPECT_EQ(err.Source, postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    }
    // A statement that succeeds leaves the last failure for the caller to read.
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1 WHERE ID = 1"));
    EXPECT_EQ(cnn.GetErrors().Count(), 1);
    // Clear is the only call shown that empties the collection after a success.
    cnn.GetErrors().Clear();
    EXPECT_EQ(cnn.GetErrors().Count(), 0);
    // Nothing of the failed statements reached the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("4"));
}

// cnn is already open from SetUp, so a second Open must raise errObjectOpen and leave the
// connection open.
TEST_P(BothDrivers, OpenAndClosedStatesRaiseAdosErrors) {
    cnn.GetErrors().Clear();
    try {
        cnn.Open(connectionString());
        FAIL() << "opened twice";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number(), ado::errObjectOpen);
    }
    EXPECT_EQ(cnn.GetErrors().Count(), 0);  // ADO's own refusals are not provider errors
    EXPECT_EQ(cnn.State(), ado::adStateOpen);

    cnn.Close();
    EXPECT_EQ(cnn.State(), ado::adStateClosed);
    // After Close, engine() reports None until the next Open.
    EXPECT_EQ(cnn.engine(), ado::Engine::None);
    // Wrapping each call in std::function lets one loop check them all; a second Close is refused
    // like the other calls.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { cnn.Close(); },
             [&] { cnn.Execute(QStringLiteral("SELECT 1")); },
             [&] { cnn.BeginTrans(); },
             [&] { cnn.OpenSchema(ado::adSchemaTables); },
         }) {
        try {
            call();
            ADD_FAILURE() << "a closed connection accepted the call";
        } catch (const AdoError& e) {
            EXPECT_EQ(e.Number(), ado::errObjectClosed);
        }
    }
    // Open without a string reuses the one kept, exactly as given.
    cnn.Open();
    EXPECT_EQ(cnn.ConnectionString(), connectionString());
    // The engine comes from the mapped string, so the ODBC road to the SQLite file also reports
    // Sqlite.
    EXPECT_EQ(cnn.engine(), GetParam() == Road::Postgres ? ado::Engine::Postgres : ado::Engine::Sqlite);
}

TEST_P(BothDrivers, EachConnectionIsItsOwn) {
    ado::Connection second;
    second.Open(connectionString());
    second.Close();
    // Closing the second one left the first one working.
    auto rs = cnn.Execute(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    // The count of 4 read through cnn shows that the first connection still works.
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 4);
}

TEST_P(BothDrivers, SettingsAreKept) {
    cnn.SetCommandTimeout(360);
    // Arbitrary values: the test checks only that they are stored and read back, and that a
    // transaction still commits afterwards.
    cnn.SetIsolationLevel(256);
    cnn.SetDefaultDatabase(QStringLiteral("CONTA"));
    EXPECT_EQ(cnn.CommandTimeout(), 360);
    EXPECT_EQ(cnn.IsolationLevel(), 256);
    EXPECT_EQ(cnn.DefaultDatabase(), QStringLiteral("CONTA"));
    EXPECT_EQ(cnn.CursorLocation(), ado::adUseClient);
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 2"));
    cnn.CommitTrans();
    // After the update all four rows hold SALDO 2, so the sum is 8.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(SALDO) FROM CLIENTES")), QStringLiteral("8"));
}

// TOP n and DELETE without FROM are SQL Server forms. With the order descending the first row is
// ID 4, the DELETE reports one row, and TOP also works through Recordset::Open.
TEST_P(BothDrivers, StatementsInSqlServersDialectReachSqliteRewritten) {
    auto rs = cnn.Execute(QStringLiteral("SELECT TOP 2 ID FROM CLIENTES ORDER BY ID DESC"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 4);
    long affected = 0;
    cnn.Execute(QStringLiteral("DELETE CLIENTES WHERE ID = 4"), &affected);
    EXPECT_EQ(affected, 1);
    ado::Recordset top;
    top.Open(QStringLiteral("SELECT TOP 1 NOMBRE FROM CLIENTES ORDER BY ID"), &cnn);
    EXPECT_EQ(top.RecordCount(), 1);
}

TEST_P(BothDrivers, TwoStatementsInOneCallAreRefusedWithAClearText) {
    try {
        // The whole call is refused: row 1 keeps its original SALDO of 10.5, so neither UPDATE
        // ran.
        cnn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1; UPDATE CLIENTES SET SALDO = 2"));
        FAIL() << "two statements ran as one";
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number(), ado::hrCommandText);
        // The description must mention "statement" and must not be the "not an error" text.
        EXPECT_NE(e.Description(), QStringLiteral("not an error"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("statement"))) << e.Description().toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SALDO FROM CLIENTES WHERE ID = 1")), QStringLiteral("10.5"));
}

// Another session holds the write lock: the statement gives up at the
// command time-out with a message the operator understands, changes nothing,
// and the same statement goes through once the other session is done.
TEST_P(BothDrivers, AStatementBlockedByAnotherSessionEndsAtTheTimeOut) {
    ado::Connection otra;
    otra.Open(connectionString());
    // otra holds an open transaction with a pending UPDATE on row 1 until the rollback further
    // down.
    otra.BeginTrans();
    otra.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1 WHERE ID = 1"));
    // A server locks rows, not the file: the other session takes the whole table.
    if (GetParam() == Road::Postgres) otra.Execute(QStringLiteral("LOCK TABLE CLIENTES IN EXCLUSIVE MODE"));

    ado::Connection esta;
    esta.SetCommandTimeout(1);  // before Open: the SQLite ODBC driver takes its wait there
    esta.Open(connectionString());
    // Both an UPDATE of a different row and an INSERT are blocked; each must end in hrTimeout with
    // a "tiempo de espera" text and one Error whose SQLState is HYT00.
    for (const QString& sql : {QStringLiteral("UPDATE CLIENTES SET SALDO = 2 WHERE ID = 2"),
                               QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (9, 'Eva')")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            esta.Execute(sql);
            ADD_FAILURE() << "the statement ran past another session's lock";
        } catch (const AdoError& e) {
            EXPECT_EQ(e.Number(), ado::hrTimeout);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("tiempo de espera"))) << e.Description().toStdString();
        }
        ASSERT_EQ(esta.GetErrors().Count(), 1);
        EXPECT_EQ(esta.GetErrors().Item(0).SQLState, QStringLiteral("HYT00"));
    }
    otra.RollbackTrans();
    // No row had SALDO 1 or 2 before the test and ID 9 did not exist, so a count of 0 means
    // neither session's work stayed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE SALDO IN (1, 2) OR ID = 9")), QStringLiteral("0"));

    long affected = 0;
    // The same UPDATE that timed out goes through once otra's transaction is rolled back.
    esta.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 2 WHERE ID = 2"), &affected);
    EXPECT_EQ(affected, 1);
}

// A server's failures take SQL Server's meaning whatever the engine, so that
// callers test one set of numbers; a time-out is told as one.
TEST(ServerErrors, OracleCodesAndTimeOutsMeanWhatSqlServersDo) {
    // state and native are what the ODBC driver reports; stateFinal, number and nativeFinal are
    // what odbcError must return.
    struct Caso {
        const char* state;
        long native;
        ado::Engine engine;
        const char* stateFinal;
        long number, nativeFinal;
    };
    // Oracle codes map by native number even when the state is only HY000, while native 904 from
    // SQL Server stays hrUnspecified, so the engine decides. For PostgreSQL the SQLSTATE alone
    // decides. Time-outs keep the reported native code, and other mapped failures take the mapped
    // one.
    const Caso casos[] = {
        {"42S22", 904, ado::Engine::Oracle, "42S22", ado::hrCommandText, 207},
        {"HY000", 904, ado::Engine::Oracle, "42S22", ado::hrCommandText, 207},
        {"42S02", 942, ado::Engine::Oracle, "42S02", ado::hrNoSuchTable, 208},
        {"23000", 1, ado::Engine::Oracle, "23000", ado::hrIntegrity, 2627},
        {"23000", 1400, ado::Engine::Oracle, "23000", ado::hrIntegrity, 515},
        {"HY000", 1013, ado::Engine::Oracle, "HYT00", ado::hrTimeout, 1013},
        {"HYT00", 0, ado::Engine::SqlServer, "HYT00", ado::hrTimeout, 0},
        {"HY000", 1222, ado::Engine::SqlServer, "HYT00", ado::hrTimeout, 1222},
        {"42S22", 207, ado::Engine::SqlServer, "42S22", ado::hrCommandText, 207},
        {"HY000", 904, ado::Engine::SqlServer, "HY000", ado::hrUnspecified, 904},
        // PostgreSQL's driver passes the server's own SQLSTATE.
        {"23505", 1, ado::Engine::Postgres, "23000", ado::hrIntegrity, 2627},
        {"23502", 1, ado::Engine::Postgres, "23000", ado::hrIntegrity, 515},
        {"23503", 1, ado::Engine::Postgres, "23000", ado::hrIntegrity, 547},
        {"42703", 7, ado::Engine::Postgres, "42S22", ado::hrCommandText, 207},
        {"42P01", 7, ado::Engine::Postgres, "42S02", ado::hrNoSuchTable, 208},
        {"57014", 7, ado::Engine::Postgres, "HYT00", ado::hrTimeout, 7},
        {"55P03", 7, ado::Engine::Postgres, "HYT00", ado::hrTimeout, 7},
    };
    // A PostgreSQL session the server ended: told as a lost connection.
    for (const char* state : {"08S01", "57P01"}) {
        // Both states come out as 08S01 and hrUnspecified, with a fixed "Se perdió la conexión con
        // el servidor" text in place of the driver's message.
        const ado::Error e = ado::detail::odbcError(QString::fromLatin1(state), 35,
                                                    QStringLiteral("SQLPrepareW unable due to the connection lost"),
                                                    ado::Engine::Postgres);
        EXPECT_EQ(e.SQLState, QStringLiteral("08S01"));
        EXPECT_EQ(e.Number, ado::hrUnspecified);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("Se perdió la conexión con el servidor")))
            << e.Description.toStdString();
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.native));
        const ado::Error e = ado::detail::odbcError(QString::fromLatin1(c.state), c.native, QStringLiteral("texto"), c.engine);
        EXPECT_EQ(e.SQLState, QString::fromLatin1(c.stateFinal));
        EXPECT_EQ(e.Number, c.number);
        EXPECT_EQ(e.NativeError, c.nativeFinal);
        // Time-outs get a replaced description; every other case keeps the driver's text
        // unchanged.
        if (c.number == ado::hrTimeout)
            EXPECT_TRUE(e.Description.contains(QStringLiteral("tiempo de espera")));
        else
            EXPECT_EQ(e.Description, QStringLiteral("texto"));
    }
}

}  // namespace
}  // namespace adotest
