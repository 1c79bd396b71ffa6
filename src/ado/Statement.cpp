// Runs one statement over Qt SQL and materialises what it returns, reading
// what Qt SQL hides (SQLite's declared types, ODBC's descriptions and
// diagnostics) through the engine handles while the statement is alive.
#include "ado/ColumnTypes.h"
#include "ado/ConnectionImpl.h"
#include "ado/ErrorMapping.h"
#include "ado/OdbcDiag.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace ado::detail {

namespace {

Error odbcEntry(const OdbcDiag& d, Engine engine) {
    const QString message = withoutOdbcPrefixes(d.message);
    if (engine == Engine::Sqlite) return sqliteError(withoutResultCode(message), d.native, sourceOf(engine));
    return odbcError(d.state, d.native, message, engine);
}

// What is left when the handles told nothing: Qt's own text and native code.
std::vector<OdbcDiag> fromQtError(const QSqlError& error) {
    OdbcDiag d;
    d.state = QStringLiteral("HY000");
    d.native = error.nativeErrorCode().section(u';', 0, 0).toLong();
    d.message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return {d};
}

std::vector<Error> entries(const std::vector<OdbcDiag>& diags, Engine engine) {
    std::vector<Error> out;
    for (const OdbcDiag& d : diags) out.push_back(odbcEntry(d, engine));
    return out;
}

// QSQLITE's failure: SQLite's own message, or Qt's when SQLite has none (Qt
// refuses a second statement itself, and SQLite's message then says "not an error").
Error qsqliteError(const QSqlError& error, Engine engine) {
    QString message = error.databaseText();
    if (message.isEmpty() || message == u"not an error") message = error.driverText();
    return sqliteError(message, error.nativeErrorCode().toLong(), sourceOf(engine));
}

std::vector<Error> statementErrors(const QSqlQuery& q, Engine engine, bool odbc) {
    const QSqlError error = q.lastError();
    if (!odbc) return {qsqliteError(error, engine)};
    std::vector<OdbcDiag> diags = odbcDiagnostics(OdbcHandle::Stmt, rawHandle(q.result()->handle()));
    if (diags.empty() && q.driver()) diags = odbcDiagnostics(OdbcHandle::Dbc, rawHandle(q.driver()->handle()));
    if (diags.empty()) diags = fromQtError(error);
    return entries(diags, engine);
}

sqlite3* sqliteConnection(const QSqlDatabase& db) {
    return db.driver() ? static_cast<sqlite3*>(rawHandle(db.driver()->handle())) : nullptr;
}

// Names and types of the result columns, read before any row is fetched.
std::vector<ColumnType> describe(const QSqlQuery& q, Engine engine, bool odbc, std::vector<FieldInfo>& fields) {
    const QSqlRecord record = q.record();
    std::vector<ColumnType> types;
    void* handle = rawHandle(q.result()->handle());
    if (!odbc) {
        auto* stmt = static_cast<sqlite3_stmt*>(handle);
        for (int i = 0; i < record.count(); ++i) {
            const char* name = stmt ? sqlite3_column_name(stmt, i) : nullptr;
            const char* declared = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            FieldInfo f;
            f.name = name ? QString::fromUtf8(name) : record.fieldName(i);
            fields.push_back(f);
            types.push_back(sqliteColumnType(declared ? QString::fromUtf8(declared) : QString()));
        }
        return types;
    }
    const std::vector<OdbcColumn> columns = odbcDescribe(handle);
    for (int i = 0; i < record.count(); ++i) {
        OdbcColumn c;
        if (static_cast<size_t>(i) < columns.size()) {
            c = columns[static_cast<size_t>(i)];
        } else {  // no handle: what Qt kept of SQLDescribeCol
            c.name = record.fieldName(i);
            c.sqlType = record.field(i).typeID();
            c.size = static_cast<long>(record.field(i).length());
        }
        FieldInfo f;
        f.name = c.name.isEmpty() ? record.fieldName(i) : c.name;
        fields.push_back(f);
        if (engine == Engine::Sqlite) {
            // The SQLite driver names the declared type (without its length,
            // which it reports as the column size) and gives an expression no
            // table: read both as QSQLITE does, so that both roads to a SQLite
            // file give the same codes and sizes.
            ColumnType t;
            if (!c.tableName.isEmpty() && !c.typeName.isEmpty()) {
                t = sqliteColumnType(c.typeName);
                if (t.size == kShortTextSize && !c.typeName.contains(u'(') && c.size > 0) t.size = c.size;
            }
            types.push_back(t);
        } else {
            types.push_back(odbcColumnType(c.sqlType, c.typeName, c.size));
        }
    }
    return types;
}

// A value to bind as the engine keeps it: SQLite keeps dates as ISO text
// with a blank before the time, which Qt would not write.
QVariant boundValue(const QVariant& v, Engine engine) {
    if (engine != Engine::Sqlite || v.isNull()) return v;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

bool execute(QSqlQuery& q, Engine engine, const QString& sql, const QVariantList& values, long queryTimeout) {
    // Qt runs a text at once on a handle of its own: only a prepared statement
    // lets the time-out reach the handle before it runs. Oracle has no
    // session setting that bounds a wait for a locked row.
    const bool conTiempo = (engine == Engine::Oracle || engine == Engine::Postgres) && queryTimeout > 0;
    if (values.isEmpty() && !conTiempo) return q.exec(sql);
    if (!q.prepare(sql)) return false;
    if (conTiempo) odbcSetQueryTimeout(rawHandle(q.result()->handle()), queryTimeout);
    for (const QVariant& v : values) q.addBindValue(boundValue(v, engine));
    return q.exec();
}

}  // namespace

bool runStatement(const QSqlDatabase& db, Engine engine, bool odbc, const QString& sql, Fetched& out,
                  std::vector<Error>& errors, const QVariantList& values, long queryTimeout) {
    sqlite3* lite = odbc ? nullptr : sqliteConnection(db);
    const long long changesBefore = lite ? sqlite3_total_changes64(lite) : 0;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!execute(q, engine, sql, values, queryTimeout)) {
        errors = statementErrors(q, engine, odbc);
        return false;
    }
    if (!q.isSelect()) {
        out.hasRows = false;
        if (lite)  // sqlite3_changes keeps the count of the last DML statement even after DDL
            out.affected = sqlite3_total_changes64(lite) != changesBefore ? sqlite3_changes(lite) : 0;
        else
            out.affected = q.numRowsAffected();
        return true;
    }

    out.hasRows = true;
    std::vector<ColumnType> types = describe(q, engine, odbc, out.fields);
    const int columns = static_cast<int>(out.fields.size());
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) row.push_back(q.isNull(i) ? QVariant() : q.value(i));
        out.rows.push_back(std::move(row));
    }
    if (q.lastError().isValid()) {
        errors = statementErrors(q, engine, odbc);
        return false;
    }

    for (int i = 0; i < columns; ++i) {
        ColumnType& t = types[static_cast<size_t>(i)];
        if (!t.known) {  // an expression: the class of its first value that is not NULL
            t = typeOfValue(QVariant());
            for (const auto& row : out.rows) {
                if (row[static_cast<size_t>(i)].isValid()) {
                    t = typeOfValue(row[static_cast<size_t>(i)]);
                    break;
                }
            }
        }
        out.fields[static_cast<size_t>(i)].type = t.type;
        out.fields[static_cast<size_t>(i)].definedSize = t.size;
        for (auto& row : out.rows) row[static_cast<size_t>(i)] = normaliseValue(row[static_cast<size_t>(i)], t);
    }
    return true;
}

bool runBatch(const QSqlDatabase& db, Engine engine, const QString& sql, const QVariantList& values,
              long queryTimeout, int statements, std::vector<long>& affected, std::vector<Error>& errors) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execute(q, engine, sql, values, queryTimeout)) {
        errors = statementErrors(q, engine, true);
        return false;
    }
    // One result per statement, each with its own count.
    const size_t before = affected.size();
    do {
        affected.push_back(q.numRowsAffected());
    } while (q.nextResult());
    const size_t results = affected.size() - before;
    if (results != static_cast<size_t>(statements)) {
        affected.resize(before);
        errors = {odbcError(QStringLiteral("HY000"), 0,
                            QStringLiteral("The batch returned %1 results for %2 statements.").arg(results).arg(statements),
                            engine)};
        return false;
    }
    return true;
}

std::vector<Error> connectionErrors(const QSqlDatabase& db, Engine engine, bool odbc) {
    const QSqlError error = db.lastError();
    if (!odbc) return {qsqliteError(error, engine)};
    std::vector<OdbcDiag> diags;
    if (db.driver()) diags = odbcDiagnostics(OdbcHandle::Dbc, rawHandle(db.driver()->handle()));
    if (diags.empty()) diags = fromQtError(error);
    return entries(diags, engine);
}

}  // namespace ado::detail
