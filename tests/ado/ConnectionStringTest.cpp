// Connection strings as the program builds them, and the driver each one reaches.
#include "ado/ConnectionString.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using ado::Engine;

// One expected mapping: Qt driver name, the database name handed to it (a file path for QSQLITE, a
// full ODBC string for QODBC), engine, whether a Jet provider named the file, and login timeout;
// empty driver and name mean the string was not recognized.
struct MapCase {
    const char* connectionString;
    const char* qtDriver;
    const char* databaseName;
    Engine engine;
    bool jet;
    int loginTimeout;
};

// As the cases show, a server named sqlite in any case takes its path from Database, trimmed but
// keeping inner blanks. Other OLE DB servers become a FreeTDS string ending in TDS_Version=7.4.
// "pg:" splits host and port, strips IPv6 brackets, and defaults to localhost and 5432. Connect
// Timeout=3 replaces the default 15. A brace-quoted password passes through unchanged. Plain ODBC
// strings are kept, with the MSDASQL provider dropped.
TEST(ConnectionString, MapsEachProviderToItsDriver) {
    const MapCase cases[] = {
        // The embedded default: a server named sqlite, in any case, opens the file named by Database.
        {"PROVIDER=SQLOLEDB;Server=sqlite;Database =/datos/conta.db;UId=;Pwd=;", "QSQLITE", "/datos/conta.db",
         Engine::Sqlite, false, 15},
        {"provider=sqloledb; server = SQLite ; database = /datos/con blanco.db ;", "QSQLITE", "/datos/con blanco.db",
         Engine::Sqlite, false, 15},
        // SQL Server through FreeTDS.
        {"PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=sa;Pwd=;", "QODBC",
         "DRIVER={FreeTDS};Server=SRV;Database=CONTA;UID=sa;PWD=;TDS_Version=7.4;", Engine::SqlServer, false, 15},
        {"PROVIDER=SQLOLEDB;Server=SRV\\INST;Database =CONTA;UId=sa;Pwd={a;b}}c};Connect Timeout=3;", "QODBC",
         "DRIVER={FreeTDS};Server=SRV\\INST;Database=CONTA;UID=sa;PWD={a;b}}c};TDS_Version=7.4;", Engine::SqlServer,
         false, 3},
        {"Provider=SQLOLEDB.1;Data Source=SRV,1433;Initial Catalog=CONTA;User Id=u;Password=p", "QODBC",
         "DRIVER={FreeTDS};Server=SRV,1433;Database=CONTA;UID=u;PWD=p;TDS_Version=7.4;", Engine::SqlServer, false, 15},
        // PostgreSQL through its ODBC driver: pg:HOST[:PORT] names the server.
        {"PROVIDER=SQLOLEDB;Server=pg:db.local:5433;Database =CONTA;UId=ana;Pwd=x;", "QODBC",
         "DRIVER={PostgreSQL Unicode};Server=db.local;Port=5433;Database=CONTA;Uid=ana;Pwd=x;BoolsAsChar=0;",
         Engine::Postgres, false, 15},
        {"PROVIDER=SQLOLEDB;Server=PG:localhost;Database =CONTA;UId=ana;Pwd={a;b};", "QODBC",
         "DRIVER={PostgreSQL Unicode};Server=localhost;Port=5432;Database=CONTA;Uid=ana;Pwd={a;b};BoolsAsChar=0;",
         Engine::Postgres, false, 15},
        {"PROVIDER=SQLOLEDB;Server=pg:[::1]:6000;Database =C;UId=;Pwd=;", "QODBC",
         "DRIVER={PostgreSQL Unicode};Server=::1;Port=6000;Database=C;Uid=;Pwd=;BoolsAsChar=0;", Engine::Postgres,
         false, 15},
        {"PROVIDER=SQLOLEDB;Server=pg:;Database =C;UId=;Pwd=;", "QODBC",
         "DRIVER={PostgreSQL Unicode};Server=localhost;Port=5432;Database=C;Uid=;Pwd=;BoolsAsChar=0;",
         Engine::Postgres, false, 15},
        {"Driver={PostgreSQL Unicode};Server=h;Database=C;", "QODBC", "Driver={PostgreSQL Unicode};Server=h;Database=C;",
         Engine::Postgres, false, 15},
        // Oracle through its ODBC driver.
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=;", "QODBC",
         "DRIVER={Oracle 19 ODBC driver};DBQ=ORCL;UID=u;PWD=;", Engine::Oracle, false, 15},
        // The Jet providers: a SQLite file named by Data Source.
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\DATOS\\CONTA.MDB;User Id=admin;Password=;", "QSQLITE",
         "C:\\DATOS\\CONTA.MDB", Engine::Sqlite, true, 15},
        {"PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source =/datos/conta.mdb;User Id=admin;Password=; "
         "Jet OLEDB:Database Password=x;",
         "QSQLITE", "/datos/conta.mdb", Engine::Sqlite, true, 15},
        // Plain ODBC strings go as they are.
        {"DRIVER={SQLite3};Database=/datos/conta.db;", "QODBC", "DRIVER={SQLite3};Database=/datos/conta.db;",
         Engine::Sqlite, false, 15},
        {"Driver={FreeTDS};Server=SRV;Database=CONTA;", "QODBC", "Driver={FreeTDS};Server=SRV;Database=CONTA;",
         Engine::SqlServer, false, 15},
        {"DSN=Contable;UID=u;PWD=p", "QODBC", "DSN=Contable;UID=u;PWD=p", Engine::OtherOdbc, false, 15},
        {"Provider=MSDASQL;DSN=Contable;UID=u", "QODBC", "DSN=Contable;UID=u", Engine::OtherOdbc, false, 15},
        // Nothing we know.
        {"Server=SRV;Database=CONTA", "", "", Engine::None, false, 15},
        {"", "", "", Engine::None, false, 15},
    };
    // Default-constructed settings supply the driver names seen in the expectations above;
    // DriverNamesAreSettings overrides them.
    const ado::DriverSettings settings;
    for (const MapCase& c : cases) {
        // Names the failing input, because all the cases run inside one test.
        SCOPED_TRACE(c.connectionString);
        const ado::DriverTarget t = ado::mapConnectionString(QString::fromUtf8(c.connectionString), settings);
        // The expected literals are converted here, the driver name as Latin-1 and the database
        // name as UTF-8, before comparing with the QString results.
        EXPECT_EQ(t.qtDriver, QString::fromLatin1(c.qtDriver));
        EXPECT_EQ(t.databaseName, QString::fromUtf8(c.databaseName));
        EXPECT_EQ(t.engine, c.engine);
        EXPECT_EQ(t.jetFile, c.jet);
        // Every case except the one with Connect Timeout=3 expects 15, so the timeout comes from
        // the string only when it is given.
        EXPECT_EQ(t.loginTimeout, c.loginTimeout);
    }
}

// Only the driver names and the SQL Server extra text come from settings. The extra text takes the
// place of TDS_Version=7.4 at the end of the string, while PostgreSQL's Port=5432 and
// BoolsAsChar=0 are still added.
TEST(ConnectionString, DriverNamesAreSettings) {
    ado::DriverSettings settings;
    settings.sqlServerOdbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
    settings.sqlServerExtra = QStringLiteral("TrustServerCertificate=yes;");
    settings.oracleOdbcDriver = QStringLiteral("Oracle in instantclient_21");
    settings.postgresOdbcDriver = QStringLiteral("PostgreSQL ANSI");
    EXPECT_EQ(ado::mapConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=pg:h;Database =D;UId=u;Pwd=p;"), settings)
                  .databaseName,
              QStringLiteral("DRIVER={PostgreSQL ANSI};Server=h;Port=5432;Database=D;Uid=u;Pwd=p;BoolsAsChar=0;"));
    EXPECT_EQ(ado::mapConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=p;"), settings)
                  .databaseName,
              QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};Server=S;Database=D;UID=u;PWD=p;"
                             "TrustServerCertificate=yes;"));
    EXPECT_EQ(ado::mapConnectionString(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=u;Password=p;"),
                                       settings)
                  .databaseName,
              QStringLiteral("DRIVER={Oracle in instantclient_21};DBQ=X;UID=u;PWD=p;"));
}

// Keys match ignoring case and surrounding blanks, and values are trimmed. A single-quoted value
// may hold ';', and a doubled quote inside it becomes one, so the pwd value reads a;'b. With a
// repeated key the last one wins. A key present with nothing after '=' gives an empty but non-null
// QString, while an absent key gives a null one, so callers can tell missing from empty.
TEST(ConnectionString, ValuesAreReadByKeyInAnyCase) {
    const QString s = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV; Database = CONTA ;Pwd='a;''b';Vacio=;X=1;x=2");
    EXPECT_EQ(ado::connectionStringValue(s, QStringLiteral("database")), QStringLiteral("CONTA"));
    EXPECT_EQ(ado::connectionStringValue(s, QStringLiteral("SERVER")), QStringLiteral("SRV"));
    EXPECT_EQ(ado::connectionStringValue(s, QStringLiteral("pwd")), QStringLiteral("a;'b"));
    EXPECT_EQ(ado::connectionStringValue(s, QStringLiteral("X")), QStringLiteral("2"));  // the last one wins
    EXPECT_TRUE(ado::connectionStringValue(s, QStringLiteral("Vacio")).isEmpty());
    EXPECT_FALSE(ado::connectionStringValue(s, QStringLiteral("Vacio")).isNull());
    EXPECT_TRUE(ado::connectionStringValue(s, QStringLiteral("UId")).isNull());

    // Braces are added only when needed: a ';', a '}' or a leading blank triggers them, and each
    // '}' inside is doubled, so x}y becomes {x}}y}.
    EXPECT_EQ(ado::odbcValue(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(ado::odbcValue(QStringLiteral("a;b")), QStringLiteral("{a;b}"));
    EXPECT_EQ(ado::odbcValue(QStringLiteral("x}y")), QStringLiteral("{x}}y}"));
    EXPECT_EQ(ado::odbcValue(QStringLiteral(" lead")), QStringLiteral("{ lead}"));
}

}  // namespace
