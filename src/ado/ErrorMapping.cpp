/*
 * Turns SQLite failures and ODBC diagnostics from SQL Server, Oracle and PostgreSQL into Error
 * entries that carry SQL Server's native numbers, SQLSTATEs and OLE DB numbers, so callers test
 * one set of codes whatever the engine. sqliteError reads the lowercased message and the result
 * code; odbcError first catches time-outs, then PostgreSQL's lost sessions and SQLSTATE table,
 * then Oracle's native-code table, and otherwise keeps the driver's state with numberForSqlState.
 * Every entry is built by make, with Source from sourceOf. withoutOdbcPrefixes and
 * withoutResultCode only tidy message text.
 */
#include "ado/ErrorMapping.h"

#include "ado/AdoError.h"

#include <QRegularExpression>

namespace ado::detail {

namespace {

// SQLite's primary and extended result codes that carry a meaning of their own.
constexpr long kSqliteConstraintUnique = 2067;
constexpr long kSqliteConstraintPrimaryKey = 1555;
constexpr long kSqliteConstraintNotNull = 1299;
// Compared with the result code's low byte, so extended busy and locked codes match these too.
constexpr long kSqliteBusy = 5;
constexpr long kSqliteLocked = 6;

// Oracle's codes and the SQL Server codes of the same failure.
struct NativoEquivalente {
    // The Oracle native error matched against nativeError; sqlServer becomes the entry's
    // NativeError, state its SQLSTATE, number its OLE DB number.
    long oracle;
    long sqlServer;
    const char* state;
    long number;
};
// Searched front to back, first match wins; 2291 and 2292 share 547 because both are one SQL
// Server failure.
constexpr NativoEquivalente kOracle[] = {
    {904, 207, "42S22", hrCommandText},  // invalid identifier: an unknown column
    {942, 208, "42S02", hrNoSuchTable},  // table or view does not exist
    {1, 2627, "23000", hrIntegrity},     // unique constraint violated
    {1400, 515, "23000", hrIntegrity},   // cannot insert NULL
    {2291, 547, "23000", hrIntegrity},   // parent key not found
    {2292, 547, "23000", hrIntegrity},   // child record found
};
// PostgreSQL's SQLSTATEs (the driver passes the server's own) and the SQL
// Server codes of the same failure.
struct EstadoEquivalente {
    const char* postgres;
    long sqlServer;
    const char* state;
    long number;
};
// Matched by exact SQLSTATE text; 23503 and 23514 both take 547.
constexpr EstadoEquivalente kPostgres[] = {
    {"42703", 207, "42S22", hrCommandText},  // undefined column
    {"42P01", 208, "42S02", hrNoSuchTable},  // undefined table
    {"23505", 2627, "23000", hrIntegrity},   // unique violation
    {"23502", 515, "23000", hrIntegrity},    // not null violation
    {"23503", 547, "23000", hrIntegrity},    // foreign key violation
    {"23514", 547, "23000", hrIntegrity},    // check violation
    {"42601", 102, "42000", hrCommandText},  // syntax error
    {"40P01", 1205, "40001", hrUnspecified}, // chosen as the deadlock victim
};
constexpr long kSqlServerLockTimeout = 1222;
constexpr long kOracleCancelled = 1013;

// The single builder for every entry produced here.
Error make(const QString& state, long number, const QString& description, long native, const QString& source) {
    Error e;
    e.SQLState = state;
    e.Number = number;
    e.Description = description;
    e.NativeError = native;
    e.Source = source;
    return e;
}

// The server's words without the driver's additions: "ERROR:  " in front,
// ";\nError while executing the query" behind; the detail line stays.
QString postgresMessage(const QString& message) {
    // Example: "ERROR:  duplicate key value\nDETAIL:  Key (id)=(1) already exists.;\nError while
    // executing the query" keeps "duplicate key value Key (id)=(1) already exists.": the third
    // line is dropped, the ";" is chopped before the prefixes are stripped.
    QStringList kept;
    for (QString line : message.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"Error while ", Qt::CaseInsensitive)) continue;
        if (line.endsWith(u';')) line.chop(1);
        for (const char* prefix : {"ERROR:", "FATAL:", "DETAIL:"})
            if (line.startsWith(QLatin1String(prefix))) line = line.mid(int(qstrlen(prefix))).trimmed();
        if (!line.isEmpty()) kept << line;
    }
    // When every line was dropped the whole trimmed message stands, so the text is never lost.
    return kept.isEmpty() ? message.trimmed() : kept.join(u' ');
}

}  // namespace

// Always HYT00 and hrTimeout with fixed text; the engine's own code stays in NativeError.
Error timeoutError(long nativeError, const QString& source) {
    return make(QStringLiteral("HYT00"), hrTimeout,
                QStringLiteral("La base de datos no respondió dentro del tiempo de espera: otra sesión tiene "
                               "tomados los datos que se quieren leer o cambiar. La operación no se aplicó; "
                               "intente de nuevo cuando la otra sesión termine."),
                nativeError, source);
}

Error sqliteError(const QString& message, long resultCode, const QString& source) {
    const QString m = message.toLower();
    const auto has = [&](const char* text) { return m.contains(QLatin1String(text)); };
    // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes.
    const long primary = resultCode & 0xff;
    if (has("database is locked") || has("database table is locked") || primary == kSqliteBusy ||
        primary == kSqliteLocked)
        return timeoutError(resultCode, source);
    // Text or code alone is enough; both unique and primary-key failures become 2627.
    if (has("unique constraint failed") || has("is not unique") || has("must be unique") ||
        resultCode == kSqliteConstraintUnique || resultCode == kSqliteConstraintPrimaryKey)
        return make(QStringLiteral("23000"), hrIntegrity, message, 2627, source);
    if (has("not null constraint failed") || has("may not be null") || resultCode == kSqliteConstraintNotNull)
        return make(QStringLiteral("23000"), hrIntegrity, message, 515, source);
    if (has("foreign key constraint failed") || has("check constraint failed"))
        return make(QStringLiteral("23000"), hrIntegrity, message, 547, source);
    if (has("no such column"))
        return make(QStringLiteral("42S22"), hrCommandText, message, 207, source);
    if (has("no such table"))
        return make(QStringLiteral("42S02"), hrNoSuchTable, message, 208, source);
    if (has("syntax error") || has("incomplete input") || has("unrecognized token") ||
        has("multiple statements") || has("only one sql statement"))
        return make(QStringLiteral("42000"), hrCommandText, message, 102, source);
    // Still command-text errors, but these keep SQLite's own result code rather than a SQL Server
    // number.
    if (has("no such function") || has("wrong number of arguments") || has("misuse of aggregate") ||
        has("ambiguous column name") || has("values were supplied") || has("has no column named"))
        return make(QStringLiteral("42000"), hrCommandText, message, resultCode, source);
    return make(QStringLiteral("HY000"), hrUnspecified, message, resultCode, source);
}

// 42S02 and native 208 are tested before the "42" prefix, which would otherwise make a missing
// table a command-text error; "HY000" falls to unspecified.
long numberForSqlState(const QString& sqlState, long nativeError) {
    if (nativeError == 208 || sqlState == u"42S02") return hrNoSuchTable;
    if (sqlState.startsWith(u"23")) return hrIntegrity;
    if (sqlState.startsWith(u"42") || sqlState == u"37000") return hrCommandText;
    return hrUnspecified;
}

Error odbcError(const QString& sqlState, long nativeError, const QString& message, Engine engine) {
    const QString source = sourceOf(engine);
    // HYT00 and HYT01 are time-outs for every engine; 1222 only for SQL Server and 1013 only for
    // Oracle, so the same number from another engine is not taken as one.
    if (sqlState == u"HYT00" || sqlState == u"HYT01" ||
        (engine == Engine::SqlServer && nativeError == kSqlServerLockTimeout) ||
        (engine == Engine::Oracle && nativeError == kOracleCancelled))
        return timeoutError(nativeError, source);
    if (engine == Engine::Postgres) {
        // The cleaned text is the description of every PostgreSQL entry except the time-outs.
        const QString text = postgresMessage(message);
        // The session is gone (the server ended it, the network failed):
        // nothing more can run on this connection.
        const QString lower = text.toLower();
        // An 08xxx state is kept as it is; 57P01 or a lost-connection text becomes 08S01.
        if (sqlState.startsWith(u"08") || sqlState == u"57P01" || lower.contains(u"connection lost") ||
            lower.contains(u"terminating connection") || lower.contains(u"server closed the connection"))
            return make(sqlState.startsWith(u"08") ? sqlState : QStringLiteral("08S01"), hrUnspecified,
                        QStringLiteral("Se perdió la conexión con el servidor de base de datos (%1). Lo confirmado "
                                       "queda; lo que estaba en curso no se aplicó.")
                            .arg(text),
                        nativeError, source);
        // A statement cancelled at the query time-out, or a lock it may not wait for.
        if (sqlState == u"57014" || sqlState == u"55P03") return timeoutError(nativeError, source);
        // Example: 23505 gives SQLSTATE 23000, hrIntegrity, NativeError 2627 and the cleaned text.
        for (const EstadoEquivalente& e : kPostgres)
            if (sqlState == QLatin1String(e.postgres))
                return make(QString::fromLatin1(e.state), e.number, text, e.sqlServer, source);
        return make(sqlState, numberForSqlState(sqlState, nativeError), text, nativeError, source);
    }
    if (engine == Engine::Oracle) {
        // A matching Oracle native replaces the driver's SQLSTATE; an unmatched one falls through
        // with its raw message.
        for (const NativoEquivalente& n : kOracle)
            if (n.oracle == nativeError)
                return make(QString::fromLatin1(n.state), n.number, message, n.sqlServer, source);
    }
    return make(sqlState, numberForSqlState(sqlState, nativeError), message, nativeError, source);
}

// Example: "[A][B]Invalid column name 'x'." gives "Invalid column name 'x'."; an unclosed "["
// stops the stripping, and an all-prefix message comes back whole.
QString withoutOdbcPrefixes(const QString& message) {
    QString m = message.trimmed();
    while (m.startsWith(u'[')) {
        const qsizetype close = m.indexOf(u']');
        if (close < 0) break;
        m = m.mid(close + 1).trimmed();
    }
    return m.isEmpty() ? message.trimmed() : m;
}

QString withoutResultCode(const QString& message) {
    // Only a parenthesised number at the very end, with the blanks before it: "x (19)" gives "x",
    // "(19) x" is unchanged.
    static const QRegularExpression code(QStringLiteral(R"(\s*\(\d+\)$)"));
    QString m = message;
    m.remove(code);
    return m;
}

// OtherOdbc and None share the generic ODBC provider's name.
QString sourceOf(Engine engine) {
    switch (engine) {
    case Engine::SqlServer: return QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    case Engine::Oracle: return QStringLiteral("OraOLEDB");
    case Engine::Postgres: return QStringLiteral("PostgreSQL");
    case Engine::Sqlite: return QStringLiteral("SQLite");
    case Engine::OtherOdbc:
    case Engine::None: break;
    }
    return QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
}

}  // namespace ado::detail
