// Repeated UPDATE, DELETE and INSERT statements kept prepared by shape on
// SQLite: the same statements give the same effects, counts and errors with
// and without the cache.
#include "ado/AdoError.h"
#include "ado/Connection.h"
#include "ado/SqliteStatementCache.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Table C has a NOCASE text key COD, a NOT NULL NOMBRE, a column whose name holds a space, and one
// seed row 'b1' with N NULL. Every test starts from it, so the dumps of two databases built from
// it can be compared.
const QStringList kSchema = {
    "CREATE TABLE C (COD VARCHAR(10) NOT NULL COLLATE NOCASE PRIMARY KEY, NOMBRE NVARCHAR(50) COLLATE NOCASE NOT NULL, "
    "SALDO DECIMAL(18,2), N INTEGER, FECHA DATE, [Nota Larga] VARCHAR(20) COLLATE NOCASE)",
    "INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('b1', 'Uno', 10, NULL)",
};

// Each statement's outcome as the caller sees it.
struct Outcome {
    // Set only in the catch. The error fields below are then copied from the connection, and on
    // success they all keep these defaults.
    bool failed = false;
    long affected = 0;
    long native = 0;
    long number = 0;
    QString state, description;
    // The defaulted comparison covers all six members.
    bool operator==(const Outcome&) const = default;
};

// Runs one statement and turns either its row count or its thrown AdoError into an Outcome. A
// failure therefore does not stop the loop, and the two connections can be compared field by
// field.
Outcome execute(ado::Connection& cnn, const QString& sql) {
    Outcome o;
    try {
        cnn.Execute(sql, &o.affected);
    } catch (const ado::AdoError&) {
        o.failed = true;
        // Only the first entry of the connection's error list is recorded; any later entries are
        // never compared.
        const ado::Error& e = cnn.GetErrors().Item(0);
        o.native = e.NativeError;
        o.number = e.Number;
        o.state = e.SQLState;
        o.description = e.Description;
    }
    return o;
}

// Every row of C, in key order, as text.
QString dump(const testsupport::TempDb& db) {
    // Reads the file through a separate Qt SQLite connection under the fixed name "dump". The
    // inner block destroys q and rows before removeDatabase runs, because Qt expects no live
    // handle using that name at that point.
    QString out;
    {
        QSqlDatabase q = QSqlDatabase::addDatabase("QSQLITE", "dump");
        q.setDatabaseName(db.path());
        q.open();
        // The ORDER BY on COD makes both databases list their rows in the same order, so the two
        // strings can be compared whole.
        QSqlQuery rows("SELECT * FROM C ORDER BY COD", q);
        while (rows.next()) {
            for (int i = 0; i < rows.record().count(); ++i)
                out += (rows.isNull(i) ? QStringLiteral("NULL") : rows.value(i).toString()) + u'|';
            out += u'\n';
        }
    }
    QSqlDatabase::removeDatabase("dump");
    return out;
}

// A statement's text and whether the plain connection must fail on it in the first round.
struct Case {
    const char* sql;
    bool fails;
};

TEST(StatementCache, SameEffectsCountsAndErrorsAsThePlainWay) {
    // Many cases share a shape and differ only in literals, so the cached connection reuses a
    // prepared statement. For example, 'a2' followed by 'A2' collides on the NOCASE key, and a
    // good insert of the same shape right after checks that a failure leaves the prepared
    // statement usable.
    const Case cases[] = {
        {"INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('a2', 'Dos', 1.25, -7)", false},
        {"INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('A2', 'Otro', 0, 1)", true},  // duplicate key, same shape
        {"INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('a3', 'Tres', .5, 0)", false},  // then a good one
        {"INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('a4', NULL, 1, 1)", true},     // NOT NULL
        {"INSERT INTO C (COD, NOMBRE, SALDO, N, FECHA) VALUES ('a1', 'O''Brien', -12.5, 3, '25/12/2024')", false},
        {"UPDATE C SET [Nota Larga] = 'x''y' WHERE COD = 'A1'", false},
        {"UPDATE C SET SALDO = SALDO + 1.5 WHERE NOMBRE = 'dos'", false},
        {"UPDATE C SET SALDO = SALDO - -2 WHERE NOMBRE = 'DOS'", false},
        {"INSERT INTO C (COD, NOMBRE) VALUES ('1.01', '2025')", false},
        {"update C set N = 4  WHERE COD = '1.01' AND N IS NULL", false},
        {"update C set N = 5  WHERE COD = '1.01' AND N IS NULL", false},  // nothing left: 0 records
        {"UPDATE C SET NOMBRE = NOMBRE + '-' + 'x' WHERE N > -10", false},
        {"UPDATE C SET NOMBRE = '5' + '5' WHERE COD = 'a3'", false},
        {"UPDATE C SET N = N + 1 WHERE NOMBRE = '55'", false},
        {"UPDATE C SET N = N + ' 12 ' WHERE COD = 'b1'", false},
        {"UPDATE C SET [Nota Larga] = 'nan' + 'inf' + '1' WHERE COD = 'b1' -- 'comentario' 5", false},
        {"UPDATE C SET FECHA = '01/02/2025' WHERE COD = 'a1'", false},
        {"UPDATE C SET FECHA = '2025-02-03' WHERE COD = 'a2'", false},
        {"UPDATE C SET NOMBRE = N'Ñandú' WHERE COD = 'a2'", false},
        {"UPDATE C SET SALDO = 1e3 WHERE COD = 'a2'", false},
        {"UPDATE C SET N = 99999999999999999999 WHERE COD = 'b1'", false},
        {"UPDATE C SET N = LEN('abc  ') WHERE COD IN ('A1', 'b1')", false},
        {"UPDATE C SET NOMBRE = ISNULL([Nota Larga], 'sin nota') WHERE COD = 'a3'", false},
        {"UPDATE dbo.C SET N = 1 WHERE NoExiste = 1", true},
        {"UPDATE NoTabla SET N = 1", true},
        {"UPDATE C SET N = 1 WHERE COD = 'a1'; UPDATE C SET N = 2", true},
        {"UPDATE C SET N = 1 WHERE COD = 'a1';", false},
        {"UPDATE C SET N = 'x WHERE COD = 'a1'", true},  // a quote never closed
        {"INSERT INTO C (COD, NOMBRE) SELECT COD + 'z', NOMBRE FROM C WHERE N IS NULL", false},
        {"DELETE C WHERE COD = 'a3'", false},
        {"DELETE FROM C WHERE COD = 'A3'", false},
        {"INSERT INTO C (COD, NOMBRE, SALDO, N) VALUES ('a3', 'Otra vez', 2, 2)", false},
    };
    // Two separate files built from the same schema, so each connection writes only its own copy.
    testsupport::TempDb plainDb, cachedDb;
    plainDb.exec(kSchema);
    cachedDb.exec(kSchema);
    ado::Connection plain, cached;
    // Only plain has its cache turned off. cached keeps the default, which the assertion below
    // requires to be on.
    plain.SetStatementCache(false);
    plain.Open(plainDb.sqliteConnString());
    cached.Open(cachedDb.sqliteConnString());
    ASSERT_TRUE(cached.StatementCache());
    // In the second round each statement meets the data left by the first, so some outcomes differ
    // (inserts of keys now present fail). For that reason c.fails is checked only in round 0.
    for (int round = 0; round < 2; ++round) {  // the second round finds every shape prepared
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (round ? " (again)" : ""));
            // The plain connection runs first, then the cached one, on databases that have seen
            // the same statements so far.
            const Outcome expected = execute(plain, QString::fromUtf8(c.sql));
            const Outcome got = execute(cached, QString::fromUtf8(c.sql));
            if (round == 0) {
                EXPECT_EQ(expected.failed, c.fails) << expected.description.toStdString();
            }
            // Each field is compared on its own line so a mismatch names the differing field.
            EXPECT_EQ(got.failed, expected.failed);
            EXPECT_EQ(got.affected, expected.affected);
            EXPECT_EQ(got.native, expected.native);
            EXPECT_EQ(got.number, expected.number);
            EXPECT_EQ(got.state, expected.state);
            EXPECT_EQ(got.description, expected.description);
        }
        // After each round both tables must hold the same rows.
        EXPECT_EQ(dump(cachedDb), dump(plainDb));
    }
    // After both connections close, the files must still agree, so closing with statements
    // prepared loses or changes nothing.
    plain.Close();
    cached.Close();
    EXPECT_EQ(dump(cachedDb), dump(plainDb));
    // The doubled quote in the literal 'O''Brien' is stored as a single quote.
    EXPECT_TRUE(dump(plainDb).contains(u"O'Brien"));
    // The earlier update wrote '01/02/2025' into FECHA, and it is stored as 2025-02-01, which
    // means the day is read first.
    EXPECT_TRUE(dump(plainDb).contains(u"2025-02-01"));
}

// Each case pairs a statement with the native number it must report. The first insert succeeds, so
// it reports the Outcome default of 0. 'ZZ' then repeats 'zz' under the NOCASE key.
TEST(StatementCache, KnownErrorsKeepTheirNumbers) {
    testsupport::TempDb db;
    db.exec(kSchema);
    ado::Connection cnn;
    cnn.Open(db.sqliteConnString());
    const struct {
        const char* sql;
        long native;
    } cases[] = {
        {"INSERT INTO C (COD, NOMBRE) VALUES ('zz', 'a')", 0},
        {"INSERT INTO C (COD, NOMBRE) VALUES ('ZZ', 'b')", 2627},
        {"INSERT INTO C (COD, NOMBRE) VALUES ('yy', NULL)", 515},
        {"UPDATE C SET N = 1 WHERE Falta = 2", 207},
        {"UPDATE Falta SET N = 1 WHERE COD = 'a'", 208},
    };
    // This runs on one connection in order, because the second insert only collides after the
    // first has run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(execute(cnn, QString::fromUtf8(c.sql)).native, c.native);
    }
}

TEST(StatementCache, TransactionsCommitAndRollBackWithStatementsPrepared) {
    testsupport::TempDb db;
    db.exec(kSchema);
    ado::Connection cnn;
    cnn.Open(db.sqliteConnString());
    long n = 0;
    // 'B1' matches the stored 'b1' through NOCASE, so n becomes 1.
    cnn.BeginTrans();
    cnn.Execute("UPDATE C SET N = 1 WHERE COD = 'B1'", &n);
    EXPECT_EQ(n, 1);
    cnn.Execute("INSERT INTO C (COD, NOMBRE) VALUES ('c1', 'x')", &n);
    cnn.CommitTrans();
    EXPECT_EQ(db.scalar("SELECT N FROM C WHERE COD = 'b1'"), "1");

    cnn.BeginTrans();
    cnn.Execute("UPDATE C SET N = 2 WHERE COD = 'B1'", &n);
    cnn.Execute("INSERT INTO C (COD, NOMBRE) VALUES ('c2', 'x')", &n);
    // The duplicate 'C2' throws inside the transaction. The rollback then undoes both the update
    // to 2 and the insert of 'c2', so N reads 1 and no 'c2' is left.
    EXPECT_THROW(cnn.Execute("INSERT INTO C (COD, NOMBRE) VALUES ('C2', 'x')"), ado::AdoError);
    cnn.RollbackTrans();
    EXPECT_EQ(db.scalar("SELECT N FROM C WHERE COD = 'b1'"), "1");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM C WHERE COD = 'c2'"), "0");

    // Another connection may write once this one is done: nothing left in progress.
    cnn.Execute("UPDATE C SET N = 3 WHERE COD = 'B1'", &n);
    // The value 3 is overwritten at once by 4. The scalar reads 4 only if the second writer's
    // update went through after cnn's statement.
    db.exec({"UPDATE C SET N = 4 WHERE COD = 'b1'"});
    EXPECT_EQ(db.scalar("SELECT N FROM C WHERE COD = 'b1'"), "4");

    // Closed with statements prepared, and open again on the same file.
    EXPECT_NO_THROW(cnn.Close());
    // Reopens on the same file after a Close that had statements prepared.
    cnn.Open(db.sqliteConnString());
    cnn.Execute("UPDATE C SET N = 5 WHERE COD = 'B1'", &n);
    // 'B1' again matches 'b1', so one row is affected.
    EXPECT_EQ(n, 1);
    cnn.Close();
    EXPECT_EQ(db.scalar("SELECT N FROM C WHERE COD = 'b1'"), "5");
}

TEST(StatementShape, TakesTheLiteralsOutOfRepeatedStatements) {
    // Literals become numbered parameters, and their values are listed in order. For example,
    // IMPORTE = -2.5 keeps the minus in the text as -?7 and binds 2.5. N'O''Hara' binds O'Hara.
    // Text compared to a column gains COLLATE NOCASE, and brackets become double quotes.
    const auto shape = ado::detail::dmlShape(
        "update MV_ASIENTOS set transmision = 0  WHERE CUENTA = '1.01' AND SECUENCIA = 3 AND [NUMERO ASIENTO] = 7 "
        "AND transmision = 1003 AND DETALLE = N'O''Hara' AND IMPORTE = -2.5");
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->values, (QVariantList{0LL, QString("1.01"), 3LL, 7LL, 1003LL, QString("O'Hara"), 2.5}));
    EXPECT_EQ(ado::detail::sqliteTextOfShape(shape->key),
              "update MV_ASIENTOS set transmision = ?1  WHERE CUENTA = ?2 COLLATE NOCASE AND SECUENCIA = ?3 AND "
              "\"NUMERO ASIENTO\" = ?4 AND transmision = ?5 AND DETALLE = ?6 COLLATE NOCASE AND IMPORTE = -?7");
    // Different literals in the same places give an equal key, which is what lets the cache reuse
    // one prepared statement.
    EXPECT_EQ(ado::detail::dmlShape("update MV_ASIENTOS set transmision = 0  WHERE CUENTA = '2.02' AND SECUENCIA = 9 "
                                    "AND [NUMERO ASIENTO] = 1 AND transmision = 5 AND DETALLE = N'x' AND IMPORTE = -1.0")
                  ->key,
              shape->key);

    // ISO dates stay as written: bound like any text.
    EXPECT_EQ(ado::detail::dmlShape("UPDATE C SET N = 0 WHERE FECHAHORA = '2026-01-01 00:00:05'")->values,
              (QVariantList{0LL, QString("2026-01-01 00:00:05")}));

    // Left to the plain way: what is no DML, and what the rewrite reads by value.
    for (const char* sql : {"SELECT * FROM C WHERE COD = 'a'", "UPDATE C SET FECHA = '01/02/2025'",
                            "UPDATE C SET FECHA = '1-2-25'", "UPDATE C SET N = 0 WHERE F = ' 31/12/99 10:00 p.m.'", "DELETE TOP (5) FROM C", "UPDATE C SET A = CONVERT(VARCHAR(3), B)",
                            "UPDATE C SET A = ?", "UPDATE C SET A = 'sin cerrar", "BEGIN TRAN", "  ", ""}) {
        SCOPED_TRACE(sql);
        // None of these statements yields a shape, so the caller runs them without the cache.
        EXPECT_FALSE(ado::detail::dmlShape(sql).has_value());
    }
}

TEST(StatementCache, KeepsAFewShapesAndReusesThem) {
    testsupport::TempDb db;
    db.exec({"CREATE TABLE T (K VARCHAR(5) COLLATE NOCASE PRIMARY KEY, V INTEGER)"});
    sqlite3* lite = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &lite), SQLITE_OK);
    // The cache holds at most two shapes.
    ado::detail::SqliteStatementCache cache(2);
    long affected = -1;
    std::vector<ado::Error> errors;
    using O = ado::detail::SqliteStatementCache::Outcome;
    // Five inserts that differ only in literals share one shape, so the size stays at 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.run(lite, QStringLiteral("INSERT INTO T (K, V) VALUES ('k%1', %1)").arg(i), affected, errors), O::Done);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.run(lite, "UPDATE T SET V = 7 WHERE K = 'K1'", affected, errors), O::Done);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(cache.run(lite, "DELETE FROM T WHERE K = 'K2'", affected, errors), O::Done);
    // The update added a second shape and the delete a third. With a capacity of 2, the insert
    // shape was dropped.
    EXPECT_EQ(cache.size(), 2);  // the oldest shape gave way
    // A SELECT has no shape, so run reports NotTaken and leaves the statement to the caller.
    EXPECT_EQ(cache.run(lite, "SELECT * FROM T", affected, errors), O::NotTaken);
    // 'K0' equals 'k0' under NOCASE. The evicted insert shape is prepared again, and the failure
    // yields exactly one error.
    EXPECT_EQ(cache.run(lite, "INSERT INTO T (K, V) VALUES ('K0', 1)", affected, errors), O::Failed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].NativeError, 2627);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    // sqlite3_close returns SQLITE_OK only when no prepared statement remains unfinalized, so this
    // confirms that clear released them all.
    EXPECT_EQ(sqlite3_close(lite), SQLITE_OK);  // nothing left prepared
}

}  // namespace
