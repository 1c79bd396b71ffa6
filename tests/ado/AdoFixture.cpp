/*
 * Sets up the parameterized fixture so that every BothDrivers case starts from the same four-row
 * CLIENTES table, whichever road the parameter names. On the two SQLite roads the TempDb helper
 * writes the table into the file before the connection under test opens. On the PostgreSQL road
 * the public schema is dropped, recreated and filled through cnn itself. scalar reads results
 * without going through cnn, and the CENDRAL_PG_ROAD build flag decides which roads get
 * instantiated.
 */
#include "AdoFixture.h"

namespace adotest {

std::string roadName(const ::testing::TestParamInfo<Road>& info) {
    switch (info.param) {
    case Road::Qsqlite: return "QSQLITE";
    case Road::Odbc: return "ODBC";
    case Road::Postgres: break;
    }
    // Postgres breaks out of the switch to reach this return, so every enumerator gets a name; any
    // value outside the enum is also named "PostgreSQL".
    return "PostgreSQL";
}

QString postgresConnectionString() {
    const QString parametros = qEnvironmentVariable("CENDRAL_PG_PARAMETROS");
    if (parametros.isEmpty()) return QString();
    QString server, database, user, password;
    // Entries split on ';' and then on their first '='; the key is trimmed but the value keeps
    // everything after that first '=', so "@Server=a=b" yields "a=b"; unknown keys are ignored and
    // a repeated key keeps its last value.
    for (const QString& item : parametros.split(u';')) {
        const QString key = item.section(u'=', 0, 0).trimmed();
        const QString value = item.section(u'=', 1);
        if (key.compare(u"@Server", Qt::CaseInsensitive) == 0) server = value;
        if (key.compare(u"@DbName", Qt::CaseInsensitive) == 0) database = value;
        if (key.compare(u"@Usuario", Qt::CaseInsensitive) == 0) user = value;
        if (key.compare(u"@Password", Qt::CaseInsensitive) == 0) password = value;
    }
    // The four-argument arg substitutes in one pass, so a value that itself contains "%2" is not
    // substituted again; any key absent from the variable leaves its field empty.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=%3;Pwd=%4;").arg(server, database, user, password);
}

namespace {

// Row 2's ULTIMA has no time part, row 3 has an empty CIUDAD, and row 4 has only ID and NOMBRE
// set; MONEY, NVARCHAR and DATETIME are SQL Server type spellings.
const QStringList kClientes = {
    QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(40) NOT NULL, "
                   "CIUDAD NVARCHAR(30), SALDO MONEY, ALTA DATE, ULTIMA DATETIME)"),
    QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 'Lima', 10.5, '2024-03-05', '2024-03-05 10:20:30')"),
    QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Luis', 'Quito', 0, '2023-12-31', '2023-12-31')"),
    QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Eva', '', -2.25, NULL, NULL)"),
    QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'Raúl', NULL, NULL, NULL, NULL)"),
};

}  // namespace

void BothDrivers::SetUp() {
    // Set before any Open, so every road opens with client-side cursors; SettingsAreKept reads the
    // value back.
    cnn.SetCursorLocation(ado::adUseClient);
    if (GetParam() != Road::Postgres) {
        // The table is written through TempDb first, so cnn opens on a file that already holds its
        // rows.
        db.exec(kClientes);
        cnn.Open(connectionString());
        return;
    }
    // The server is the test's own: it starts empty and each case starts
    // from no tables at all, created through the rewrite under test.
    ASSERT_FALSE(postgresConnectionString().isEmpty())
        << "no PostgreSQL server: run this program under scripts/pg-test.sh";
    cnn.Open(connectionString());
    cnn.Execute(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
    cnn.Execute(QStringLiteral("CREATE SCHEMA public"));
    cnn.Close();
    cnn.Open(connectionString());
    // One statement per call, because Execute refuses two statements in one call.
    for (const QString& sql : kClientes) cnn.Execute(sql);
}

QString BothDrivers::scalar(const QString& sql) const {
    // Both SQLite roads read through TempDb's own access, never through cnn; on PostgreSQL a new
    // connection is opened on each call.
    if (GetParam() != Road::Postgres) return db.scalar(sql);
    ado::Connection other;
    other.Open(connectionString());
    auto rs = other.Execute(sql);
    // No row and a NULL value both give an empty string, so callers cannot tell the two apart.
    if (!rs || rs->Eof()) return QString();
    const QVariant v = rs->Fields(0).Value();
    return v.isNull() ? QString() : v.toString();
}

#ifndef CENDRAL_PG_ROAD
// Without CENDRAL_PG_ROAD each case runs twice, once per SQLite road; roadName supplies the suffix
// that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Drivers, BothDrivers, ::testing::Values(Road::Qsqlite, Road::Odbc), roadName);
#else
INSTANTIATE_TEST_SUITE_P(Drivers, BothDrivers, ::testing::Values(Road::Postgres), roadName);
#endif

}  // namespace adotest
