/*
 * Reads from raw ODBC handles what Qt's driver does not pass on: every diagnostic record, the DBMS
 * and catalog names and the result column descriptions, and sets a statement's query time-out and
 * a connection's isolation. probeOdbcConnection opens and closes its own environment and
 * connection to catch the SQLSTATEs of a failed connect. All text goes through the W entry points
 * as UTF-16, converted by fromWide and toWide. rawHandle pulls the pointer out of the QVariant Qt
 * returns, which the other functions then take as void*.
 */
#include "ado/OdbcDiag.h"

#include <QMetaType>
#include <cstdint>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace ado::detail {

namespace {

// fromWide and toWide reinterpret SQLWCHAR as char16_t, which holds only at this size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");

// chars counts UTF-16 units; a negative count reads nothing, and trailing NULs are cut because
// callers may pass a whole buffer's length.
QString fromWide(const SQLWCHAR* text, qsizetype chars) {
    if (chars < 0) chars = 0;
    QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), chars);
    while (s.endsWith(QChar(u'\0'))) s.chop(1);
    return s;
}

// Wide copy of `s`, zero-terminated, for the W entry points.
std::vector<SQLWCHAR> toWide(const QString& s) {
    // One element more than the text, left zero as the terminator.
    std::vector<SQLWCHAR> w(static_cast<size_t>(s.size()) + 1, 0);
    const char16_t* src = reinterpret_cast<const char16_t*>(s.utf16());
    for (qsizetype i = 0; i < s.size(); ++i) w[static_cast<size_t>(i)] = static_cast<SQLWCHAR>(src[i]);
    return w;
}

// A null QString on a null handle or a failed call. The lengths are bytes: 40 bytes returned give
// 20 characters, capped at 255 so a truncated answer is not read past the buffer.
QString infoText(void* hdbc, SQLUSMALLINT info) {
    if (!hdbc) return QString();
    SQLWCHAR buffer[256] = {};
    SQLSMALLINT bytes = 0;
    const SQLRETURN r = SQLGetInfoW(static_cast<SQLHDBC>(hdbc), info, buffer, sizeof(buffer), &bytes);
    if (!SQL_SUCCEEDED(r)) return QString();
    const qsizetype chars = qMin<qsizetype>(bytes / static_cast<SQLSMALLINT>(sizeof(SQLWCHAR)), 255);
    return fromWide(buffer, chars);
}

}  // namespace

std::vector<OdbcDiag> odbcDiagnostics(OdbcHandle type, void* handle) {
    std::vector<OdbcDiag> out;
    if (!handle) return out;
    // Records are numbered from 1; the loop ends at the first failed read or after 99 records.
    for (SQLSMALLINT record = 1; record < 100; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1, 0);
        SQLRETURN r = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, record, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        // length is in characters; when it reaches the buffer's size the text was cut, so the
        // record is read again into a buffer of length + 1.
        if (r == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.assign(static_cast<size_t>(length) + 1, 0);
            r = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, record, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(r)) break;  // SQL_NO_DATA after the last record
        OdbcDiag d;
        d.state = fromWide(state, SQL_SQLSTATE_SIZE);
        d.native = native;
        // The minimum keeps a reported length larger than the buffer from reading past it.
        d.message = fromWide(message.data(), qMin<qsizetype>(length, static_cast<qsizetype>(message.size()) - 1));
        out.push_back(std::move(d));
    }
    return out;
}

// Only a value whose type name ends in "*" or is "SQLHANDLE" and whose size is a pointer's is read
// as holding a handle; anything else gives nullptr.
void* rawHandle(const QVariant& handle) {
    if (!handle.isValid() || !handle.constData()) return nullptr;
    const QByteArray name(handle.metaType().name());
    if (!name.endsWith('*') && name != "SQLHANDLE") return nullptr;
    if (handle.metaType().sizeOf() != static_cast<qsizetype>(sizeof(void*))) return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

// Uses its own environment and connection, apart from Qt's, and frees both on every path; the ODBC
// version is set before the connection is allocated and the login time-out before connecting.
OdbcProbe probeOdbcConnection(const QString& odbcString, int loginTimeoutSeconds) {
    OdbcProbe probe;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        // No environment exists to read diagnostics from, so one fixed entry stands in for them.
        probe.diagnostics.push_back({QStringLiteral("HY001"), 0, QStringLiteral("No se pudo iniciar el gestor ODBC.")});
        return probe;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_OV_ODBC3)), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        probe.diagnostics = odbcDiagnostics(OdbcHandle::Env, env);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return probe;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(loginTimeoutSeconds)), 0);
    std::vector<SQLWCHAR> in = toWide(odbcString);
    // The length is in characters; SQL_DRIVER_NOPROMPT keeps the driver from asking for missing
    // settings.
    const SQLRETURN r = SQLDriverConnectW(dbc, nullptr, in.data(), static_cast<SQLSMALLINT>(odbcString.size()),
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(r)) {
        probe.connected = true;
        // Read while the connection is still open.
        probe.dbmsName = infoText(dbc, SQL_DBMS_NAME);
        SQLDisconnect(dbc);
    } else {
        // Read before the handle is freed, which discards its records.
        probe.diagnostics = odbcDiagnostics(OdbcHandle::Dbc, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return probe;
}

QString odbcDbmsName(void* hdbc) {
    return infoText(hdbc, SQL_DBMS_NAME);
}

QString odbcCurrentCatalog(void* hdbc) {
    return infoText(hdbc, SQL_DATABASE_NAME);
}

// A negative time-out is refused before the call; zero is passed on.
bool odbcSetQueryTimeout(void* hstmt, long seconds) {
    if (!hstmt || seconds < 0) return false;
    const SQLRETURN r = SQLSetStmtAttr(static_cast<SQLHSTMT>(hstmt), SQL_ATTR_QUERY_TIMEOUT,
                                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
    return SQL_SUCCEEDED(r);
}

bool odbcSetIsolation(void* hdbc, long adoIsolationLevel) {
    if (!hdbc) return false;
    SQLULEN level = 0;
    // Any other level returns false and leaves the connection's setting as it was.
    switch (adoIsolationLevel) {
    case 256: level = SQL_TXN_READ_UNCOMMITTED; break;
    case 4096: level = SQL_TXN_READ_COMMITTED; break;
    case 65536: level = SQL_TXN_REPEATABLE_READ; break;
    case 1048576: level = SQL_TXN_SERIALIZABLE; break;
    default: return false;  // unspecified or chaos: leave the driver's own
    }
    const SQLRETURN r = SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_TXN_ISOLATION,
                                          reinterpret_cast<SQLPOINTER>(level), 0);
    return SQL_SUCCEEDED(r);
}

// One entry per column even when the description fails, with an empty name and type 0 then.
std::vector<OdbcColumn> odbcDescribe(void* hstmt) {
    std::vector<OdbcColumn> out;
    if (!hstmt) return out;
    const auto stmt = static_cast<SQLHSTMT>(hstmt);
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt, &count))) return out;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); ++c) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        OdbcColumn col;
        if (SQL_SUCCEEDED(SQLDescribeColW(stmt, c, name, 512, &nameLength, &type, &size, &digits, &nullable))) {
            col.name = fromWide(name, qMin<qsizetype>(nameLength, 511));
            col.sqlType = type;
            // Clamped so the size fits a long: a driver reporting a larger size gives 2147483647.
            col.size = size > 0x7fffffffu ? 0x7fffffffL : static_cast<long>(size);
        }
        SQLWCHAR typeName[128] = {};
        SQLSMALLINT bytes = 0;
        // The type and table names come back in bytes, halved to characters and capped at the
        // buffer's length less one.
        if (SQL_SUCCEEDED(SQLColAttributeW(stmt, c, SQL_DESC_TYPE_NAME, typeName, sizeof(typeName), &bytes, nullptr)))
            col.typeName = fromWide(typeName, qMin<qsizetype>(bytes / static_cast<SQLSMALLINT>(sizeof(SQLWCHAR)), 127));
        SQLWCHAR tableName[256] = {};
        bytes = 0;
        if (SQL_SUCCEEDED(SQLColAttributeW(stmt, c, SQL_DESC_TABLE_NAME, tableName, sizeof(tableName), &bytes, nullptr)))
            col.tableName = fromWide(tableName, qMin<qsizetype>(bytes / static_cast<SQLSMALLINT>(sizeof(SQLWCHAR)), 255));
        out.push_back(std::move(col));
    }
    return out;
}

}  // namespace ado::detail
