#pragma once
// Maps an ADO/OLE DB connection string onto a Qt SQL driver and its settings.
#include "ado/Connection.h"

#include <QString>

namespace ado {

// ODBC driver names used for the OLE DB providers; settings with defaults.
struct DriverSettings {
    QString sqlServerOdbcDriver = QStringLiteral("FreeTDS");
    QString sqlServerExtra = QStringLiteral("TDS_Version=7.4;");
    QString oracleOdbcDriver = QStringLiteral("Oracle 19 ODBC driver");
    QString postgresOdbcDriver = QStringLiteral("PostgreSQL Unicode");
    // Read once from the environment: CENDRAL_ODBC_SQLSERVER, CENDRAL_ODBC_SQLSERVER_EXTRA,
    // CENDRAL_ODBC_ORACLE and CENDRAL_ODBC_POSTGRES replace the defaults above when set.
    static DriverSettings& instance();
};

struct DriverTarget {
    QString qtDriver;      // "QSQLITE" or "QODBC"; empty when no provider is recognised
    QString databaseName;  // file path for QSQLITE, the ODBC string for QODBC
    QString user;          // as read from the string (already inside an ODBC string)
    QString password;
    Engine engine = Engine::None;
    bool jetFile = false;  // reached through a Jet provider: open failures take Jet's states
    int loginTimeout = 15; // seconds; "Connect Timeout" in the string, else ADO's default
};

// Value of `key` in a "k=v;k=v" string: case-insensitive, blanks around key and value ignored;
// a value in braces or quotes may hold ";" ("{a;b}" gives "a;b"). The last one wins when a key
// repeats. A null QString when the key is absent, an empty one when it has no value.
QString connectionStringValue(const QString& connectionString, const QString& key);

// A value as an ODBC connection string may carry it: braced when it holds ";", braces or
// blanks at either end.
QString odbcValue(const QString& value);

// SQLOLEDB with Server=sqlite (any case) -> SQLite file named by Database;
// SQLOLEDB with Server=pg:HOST[:PORT] -> the ODBC PostgreSQL driver;
// SQLOLEDB otherwise -> ODBC SQL Server driver; OraOLEDB -> ODBC Oracle driver;
// the Jet providers -> SQLite file named by Data Source; DRIVER=/DSN= -> ODBC as is
// (a DRIVER={SQLite3} string is recognised as the SQLite engine).
DriverTarget mapConnectionString(const QString& connectionString, const DriverSettings& settings);

}  // namespace ado
