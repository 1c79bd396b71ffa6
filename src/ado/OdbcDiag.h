#pragma once
// What Qt's ODBC driver does not pass on: the SQLSTATE of each diagnostic
// record, the column descriptions, the DBMS name. Read straight from the ODBC
// handles that Qt exposes (QSqlResult::handle(), QSqlDriver::handle()).
// Private to the ADO layer (tests read it too).
#include <QString>
#include <QVariant>
#include <vector>

namespace ado::detail {

struct OdbcDiag {
    QString state;
    long native = 0;
    QString message;
};

enum class OdbcHandle : short { Env = 1, Dbc = 2, Stmt = 3 };  // SQL_HANDLE_*

// Every diagnostic record of the last call on `handle`.
std::vector<OdbcDiag> odbcDiagnostics(OdbcHandle type, void* handle);

// The raw handle inside what QSqlResult::handle() / QSqlDriver::handle() return
// (an ODBC SQLHANDLE, or SQLite's sqlite3_stmt* / sqlite3*); nullptr when there is none.
void* rawHandle(const QVariant& handle);

struct OdbcProbe {
    bool connected = false;
    std::vector<OdbcDiag> diagnostics;  // why it failed
    QString dbmsName;                   // SQL_DBMS_NAME when it connected
};

// Connects with `odbcString` and disconnects again, to learn what the driver
// manager and the driver say about the attempt: Qt drops the connection handle
// (and its SQLSTATEs) when a connect fails.
OdbcProbe probeOdbcConnection(const QString& odbcString, int loginTimeoutSeconds);

QString odbcDbmsName(void* hdbc);
QString odbcCurrentCatalog(void* hdbc);
// SQL_ATTR_QUERY_TIMEOUT of a statement not yet executed; false when the driver refuses it.
bool odbcSetQueryTimeout(void* hstmt, long seconds);
// ADO's IsolationLevel (256 read uncommitted, 4096 read committed, 65536
// repeatable read, 1048576 serializable) as SQL_ATTR_TXN_ISOLATION; false when refused.
bool odbcSetIsolation(void* hdbc, long adoIsolationLevel);

struct OdbcColumn {
    QString name;
    int sqlType = 0;
    long size = 0;
    QString typeName;   // SQL_DESC_TYPE_NAME: the declared type for the SQLite driver
    QString tableName;  // SQL_DESC_TABLE_NAME: empty for an expression
};
// SQLDescribeCol of every result column of `hstmt`.
std::vector<OdbcColumn> odbcDescribe(void* hstmt);

}  // namespace ado::detail
