/*
 * Builds the TABLES and COLUMNS schema rowsets from an ODBC connection. Each given restriction
 * goes to the driver's catalog function to narrow the search, and every fetched row is then
 * checked against the restrictions with passes before it is appended. A Statement owns the handle
 * for one call and reads columns as text or 32-bit integers. When allocation or the catalog call
 * fails, the function returns false with diagnostics from the connection or statement handle.
 */
#include "ado/SchemaRowsets.h"

#include "ado/ColumnTypes.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace ado::detail {

namespace {

FieldInfo field(const char* name, int type, long size) {
    FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.definedSize = size;
    return f;
}

// A restriction as a catalog-function argument: null when it restricts nothing.
struct Arg {
    std::vector<SQLWCHAR> text;
    bool given = false;
    // A missing or blank restriction leaves given false, so data() is null and length() is 0, and
    // the driver treats that argument as unrestricted.
    Arg(const QStringList& restrictions, int index) {
        if (index >= restrictions.size() || restrictions.at(index).trimmed().isEmpty()) return;
        const QString s = restrictions.at(index).trimmed();
        const char16_t* src = reinterpret_cast<const char16_t*>(s.utf16());
        // One extra zero element ends the copy, as SQL_NTS tells the driver; each UTF-16 code unit
        // becomes one SQLWCHAR.
        text.assign(static_cast<size_t>(s.size()) + 1, 0);
        for (qsizetype i = 0; i < s.size(); ++i) text[static_cast<size_t>(i)] = static_cast<SQLWCHAR>(src[i]);
        given = true;
    }
    SQLWCHAR* data() { return given ? text.data() : nullptr; }
    SQLSMALLINT length() const { return given ? SQL_NTS : 0; }
};

class Statement {
public:
    explicit Statement(void* hdbc) {
        if (!hdbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(hdbc), &stmt_)))
            stmt_ = SQL_NULL_HSTMT;
    }
    ~Statement() {
        if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return stmt_; }

    QVariant text(SQLUSMALLINT column) const {
        SQLWCHAR buffer[1024] = {};
        SQLLEN indicator = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator)) ||
            indicator == SQL_NULL_DATA)
            return QVariant();
        // The indicator counts bytes without the terminator: with a 2-byte SQLWCHAR, 20 bytes give
        // 10 characters. The cap of 1023 leaves room for the terminator the driver writes on
        // truncation.
        const qsizetype chars = indicator == SQL_NO_TOTAL ? 1023 : qMin<qsizetype>(indicator / sizeof(SQLWCHAR), 1023);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), chars);
    }
    QVariant number(SQLUSMALLINT column) const {
        SQLINTEGER value = 0;
        SQLLEN indicator = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_SLONG, &value, sizeof(value), &indicator)) ||
            indicator == SQL_NULL_DATA)
            return QVariant();
        return static_cast<int>(value);
    }

private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

}  // namespace

std::vector<FieldInfo> tablesRowsetFields() {
    return {field("TABLE_CATALOG", adVarWChar, 128), field("TABLE_SCHEMA", adVarWChar, 128),
            field("TABLE_NAME", adVarWChar, 128), field("TABLE_TYPE", adVarWChar, 32)};
}

std::vector<FieldInfo> columnsRowsetFields() {
    return {field("TABLE_CATALOG", adVarWChar, 128),    field("TABLE_SCHEMA", adVarWChar, 128),
            field("TABLE_NAME", adVarWChar, 128),       field("COLUMN_NAME", adVarWChar, 128),
            field("ORDINAL_POSITION", adUnsignedInt, 4), field("IS_NULLABLE", adBoolean, 2),
            field("DATA_TYPE", adUnsignedSmallInt, 2),  field("CHARACTER_MAXIMUM_LENGTH", adUnsignedInt, 4)};
}

bool passes(const QStringList& restrictions, int index, const QVariant& value) {
    if (index >= restrictions.size()) return true;
    const QString wanted = restrictions.at(index).trimmed();
    // A missing or blank restriction passes every value; otherwise both sides are trimmed and
    // compared case aside, so " orders " matches "Orders".
    return wanted.isEmpty() || value.toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

bool odbcTablesRowset(void* hdbc, const QStringList& restrictions, Rows& rows, std::vector<OdbcDiag>& diags) {
    Statement st(hdbc);
    if (!st.get()) {
        diags = odbcDiagnostics(OdbcHandle::Dbc, hdbc);
        return false;
    }
    // The table name goes to the driver as a pattern ("_" matches any letter):
    // it narrows the search, and the exact comparison below decides.
    Arg catalog(restrictions, 0), schema(restrictions, 1), table(restrictions, 2);
    // The table-type argument is null, so the driver returns every type; a TABLE_TYPE restriction
    // is applied only by the check in the loop.
    const SQLRETURN r = SQLTablesW(st.get(), catalog.data(), catalog.length(), schema.data(), schema.length(),
                                   table.data(), table.length(), nullptr, 0);
    if (!SQL_SUCCEEDED(r)) {
        diags = odbcDiagnostics(OdbcHandle::Stmt, st.get());
        return false;
    }
    // Rows are appended to whatever the caller's rows already hold; the loop stops at the first
    // fetch that does not succeed, including the end of data.
    while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
        std::vector<QVariant> row{st.text(1), st.text(2), st.text(3), st.text(4)};
        bool keep = true;
        for (int i = 0; i < 4; ++i) keep = keep && passes(restrictions, i, row[static_cast<size_t>(i)]);
        if (keep) rows.push_back(std::move(row));
    }
    return true;
}

bool odbcColumnsRowset(void* hdbc, const QStringList& restrictions, Rows& rows, std::vector<OdbcDiag>& diags) {
    Statement st(hdbc);
    if (!st.get()) {
        diags = odbcDiagnostics(OdbcHandle::Dbc, hdbc);
        return false;
    }
    Arg catalog(restrictions, 0), schema(restrictions, 1), table(restrictions, 2), column(restrictions, 3);
    const SQLRETURN r = SQLColumnsW(st.get(), catalog.data(), catalog.length(), schema.data(), schema.length(),
                                    table.data(), table.length(), column.data(), column.length());
    if (!SQL_SUCCEEDED(r)) {
        diags = odbcDiagnostics(OdbcHandle::Stmt, st.get());
        return false;
    }
    while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
        // SQLColumns: 1 catalog, 2 schema, 3 table, 4 column, 5 SQL type, 6 type
        // name, 7 column size, 11 nullable, 17 ordinal (read in column order).
        const QVariant cat = st.text(1), sch = st.text(2), tab = st.text(3), col = st.text(4);
        const QVariant sqlType = st.number(5);
        const QVariant typeName = st.text(6);
        const QVariant size = st.number(7);
        const QVariant nullable = st.number(11);
        const QVariant ordinal = st.number(17);
        // Only the four name restrictions apply here; any later entry in restrictions is ignored.
        if (!passes(restrictions, 0, cat) || !passes(restrictions, 1, sch) || !passes(restrictions, 2, tab) ||
            !passes(restrictions, 3, col))
            continue;
        // The driver's SQL type, type name and size map to an ADO type; the length column is
        // filled only for text and binary types and is null otherwise.
        const ColumnType t = odbcColumnType(sqlType.toInt(), typeName.toString(), size.toInt());
        const bool sized = isTextType(t.type) || isBinaryType(t.type);
        // Values follow columnsRowsetFields' order, with the ordinal before the nullability.
        // SQL_NULLABLE and SQL_NULLABLE_UNKNOWN both read as nullable, while a null NULLABLE
        // column reads as 0, which is SQL_NO_NULLS.
        rows.push_back({cat, sch, tab, col, ordinal, QVariant(nullable.toInt() != SQL_NO_NULLS), QVariant(t.type),
                        sized ? QVariant(static_cast<int>(t.size)) : QVariant()});
    }
    return true;
}

}  // namespace ado::detail
