/*
 * Turns an ADO connection string into a DriverTarget: the Qt driver, the engine, and for ODBC a
 * complete connection text. parsePairs splits the string into key/value pairs, and the Provider
 * value picks the branch. Under a SQL Server provider, Server "sqlite" or "pg:HOST" sends the
 * connection to SQLite or PostgreSQL. ODBC driver names come from DriverSettings, which reads them
 * once from environment variables. odbcValue quotes values before they go into ODBC text.
 */
#include "ado/ConnectionString.h"

#include <QRegularExpression>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace ado {

using namespace Qt::StringLiterals;

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Splits "k=v;k=v" into pairs. A value that opens with a brace or a quote runs
// to its closing mark (a doubled mark stands for itself), so passwords and
// paths may hold ";".
Pairs parsePairs(const QString& s) {
    Pairs out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = s.indexOf(u'=', i);
        const qsizetype semi = s.indexOf(u';', i);
        // A piece with no "=" before the next ";" is skipped, so "junk;a=b" yields only the pair
        // a=b.
        if (eq < 0 || (semi >= 0 && semi < eq)) {  // a piece without "=" says nothing
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = s.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && s.at(j).isSpace()) ++j;
        QString value;
        if (j < n && (s.at(j) == u'{' || s.at(j) == u'"' || s.at(j) == u'\'')) {
            // A brace closes with "}" and a quote with the same quote. "Pwd={a;b}}c}" gives the
            // value "a;b}c". A mark that is never closed runs to the end of the string.
            const QChar close = s.at(j) == u'{' ? QChar(u'}') : s.at(j);
            qsizetype k = j + 1;
            while (k < n) {
                if (s.at(k) == close) {
                    if (k + 1 < n && s.at(k + 1) == close) {
                        value += close;
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                value += s.at(k++);
            }
            // Any text between the closing mark and the next ";" is dropped.
            const qsizetype next = s.indexOf(u';', k);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype end = semi < 0 ? n : semi;
            value = s.mid(j, end - j).trimmed();
            i = end + 1;
        }
        // Pairs with an empty key are dropped, and duplicates are kept in order.
        if (!key.isEmpty()) out.emplace_back(key, value.isNull() ? QString(u""_s) : value);
    }
    return out;
}

// Keys are tried in the order given, and for each key the last matching pair wins. So with
// {"Server", "Data Source"}, Server is preferred even when Data Source comes later in the string.
std::optional<QString> find(const Pairs& pairs, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString k = QString::fromLatin1(key);
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
            if (it->first.compare(k, Qt::CaseInsensitive) == 0) return it->second;
    }
    return std::nullopt;
}

QString get(const Pairs& pairs, std::initializer_list<const char*> keys) {
    return find(pairs, keys).value_or(QString());
}

// Leading spaces are ignored and case does not matter, so " sqloledb.1" matches "SQLOLEDB".
bool startsWith(const QString& text, const char* prefix) {
    return text.trimmed().startsWith(QString::fromLatin1(prefix), Qt::CaseInsensitive);
}

// The engine an ODBC driver name stands for.
Engine engineOfDriver(const QString& driver) {
    // The first substring that matches, in this order, decides the engine. Any other name counts
    // as OtherOdbc.
    const QString d = driver.toLower();
    if (d.contains(u"sqlite")) return Engine::Sqlite;
    if (d.contains(u"freetds") || d.contains(u"sql server") || d.contains(u"sql native")) return Engine::SqlServer;
    if (d.contains(u"oracle")) return Engine::Oracle;
    if (d.contains(u"postgres")) return Engine::Postgres;
    return Engine::OtherOdbc;
}

// "pg:HOST[:PORT]" (the prefix in any case) as host and port; the port is
// PostgreSQL's own when none is written. A host in brackets may hold colons.
std::optional<std::pair<QString, QString>> postgresServer(const QString& server) {
    const QString s = server.trimmed();
    if (!s.startsWith(u"pg:", Qt::CaseInsensitive)) return std::nullopt;
    QString host = s.mid(3).trimmed();
    QString port = QStringLiteral("5432");
    // A port is split off only after the last "]". "pg:[::1]:6543" gives host "::1" and port 6543,
    // while "pg:[::1]" keeps 5432. A port that is not a number in 1–65535 stays part of the host.
    const qsizetype colon = host.lastIndexOf(u':');
    const qsizetype bracket = host.lastIndexOf(u']');
    if (colon > bracket) {
        bool ok = false;
        const int n = host.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && n > 0 && n < 65536) {
            port = QString::number(n);
            host = host.left(colon).trimmed();
        }
    }
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    // "pg:" or "pg::6543" both fall back to localhost.
    if (host.isEmpty()) host = QStringLiteral("localhost");
    return std::make_pair(host, port);
}

// Booleans come back as SQL_BIT (ADO's adBoolean), not as the text '1'/'0'.
const QString kPostgresOptions = QStringLiteral("BoolsAsChar=0;");

// The first of these keys that is present decides. A missing key, a non-number or a negative
// number gives 15 seconds.
int loginTimeoutOf(const Pairs& pairs) {
    const auto v = find(pairs, {"Connect Timeout", "Connection Timeout", "LoginTimeout", "Login Timeout"});
    bool ok = false;
    const int seconds = v ? v->toInt(&ok) : 0;
    return ok && seconds >= 0 ? seconds : 15;
}

}  // namespace

DriverSettings& DriverSettings::instance() {
    // Built once on first use, so environment changes made after that are not seen. The SQL Server
    // extra options are replaced whenever the variable is set, even to an empty string. The driver
    // names are replaced only when their variable is non-empty.
    static DriverSettings settings = [] {
        DriverSettings s;
        const QString sqlServer = qEnvironmentVariable("CENDRAL_ODBC_SQLSERVER");
        const QString extra = qEnvironmentVariable("CENDRAL_ODBC_SQLSERVER_EXTRA");
        const QString oracle = qEnvironmentVariable("CENDRAL_ODBC_ORACLE");
        const QString postgres = qEnvironmentVariable("CENDRAL_ODBC_POSTGRES");
        if (!sqlServer.isEmpty()) s.sqlServerOdbcDriver = sqlServer;
        if (qEnvironmentVariableIsSet("CENDRAL_ODBC_SQLSERVER_EXTRA")) s.sqlServerExtra = extra;
        if (!oracle.isEmpty()) s.oracleOdbcDriver = oracle;
        if (!postgres.isEmpty()) s.postgresOdbcDriver = postgres;
        return s;
    }();
    return settings;
}

// Only one key is looked up here: it is trimmed and matched regardless of case, the last
// occurrence wins, and a missing key gives a null string.
QString connectionStringValue(const QString& connectionString, const QString& key) {
    const Pairs pairs = parsePairs(connectionString);
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->first.compare(key.trimmed(), Qt::CaseInsensitive) == 0) return it->second;
    return QString();
}

// Braces are added when the value holds ";", "{" or "}", or has leading or trailing spaces, and
// each "}" is doubled. For example "a;b}" becomes "{a;b}}}".
QString odbcValue(const QString& value) {
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed() == value;
    if (plain) return value;
    QString v = value;
    v.replace(u"}"_s, u"}}"_s);
    return u'{' + v + u'}';
}

DriverTarget mapConnectionString(const QString& connectionString, const DriverSettings& settings) {
    const Pairs pairs = parsePairs(connectionString);
    const QString provider = get(pairs, {"Provider"}).trimmed();
    DriverTarget t;
    // The login timeout is read for every provider, including those this function does not
    // recognise.
    t.loginTimeout = loginTimeoutOf(pairs);

    const bool sqlServer = startsWith(provider, "SQLOLEDB") || startsWith(provider, "SQLNCLI") ||
                           startsWith(provider, "MSOLEDBSQL");
    if (sqlServer) {
        const QString server = get(pairs, {"Server", "Data Source", "Address", "Addr", "Network Address"});
        const QString database = get(pairs, {"Database", "Initial Catalog"});
        t.user = get(pairs, {"UID", "User Id", "User"});
        t.password = get(pairs, {"PWD", "Password"});
        // Server "sqlite", in any case, opens the Database value as a SQLite file through QSQLITE.
        if (server.trimmed().compare(u"sqlite", Qt::CaseInsensitive) == 0) {
            t.qtDriver = QStringLiteral("QSQLITE");
            t.databaseName = database;
            t.engine = Engine::Sqlite;
            return t;
        }
        if (const auto pg = postgresServer(server)) {
            t.qtDriver = QStringLiteral("QODBC");
            t.engine = Engine::Postgres;
            // User and password come from UID/User Id/User and PWD/Password, and are braced by
            // odbcValue when they need it.
            t.databaseName = u"DRIVER={"_s + settings.postgresOdbcDriver + u"};Server="_s + odbcValue(pg->first) +
                             u";Port="_s + pg->second + u";Database="_s + odbcValue(database) + u";Uid="_s +
                             odbcValue(t.user) + u";Pwd="_s + odbcValue(t.password) + u';' + kPostgresOptions;
            return t;
        }
        t.qtDriver = QStringLiteral("QODBC");
        t.engine = Engine::SqlServer;
        t.databaseName = u"DRIVER={"_s + settings.sqlServerOdbcDriver + u"};Server="_s + odbcValue(server) +
                         u";Database="_s + odbcValue(database) + u";UID="_s + odbcValue(t.user) +
                         u";PWD="_s + odbcValue(t.password) + u';' + settings.sqlServerExtra;
        return t;
    }
    if (startsWith(provider, "OraOLEDB") || startsWith(provider, "MSDAORA")) {
        // For Oracle, User Id is preferred over UID, and Data Source (or Server) becomes DBQ.
        t.user = get(pairs, {"User Id", "UID", "User"});
        t.password = get(pairs, {"Password", "PWD"});
        t.qtDriver = QStringLiteral("QODBC");
        t.engine = Engine::Oracle;
        t.databaseName = u"DRIVER={"_s + settings.oracleOdbcDriver + u"};DBQ="_s +
                         odbcValue(get(pairs, {"Data Source", "Server"})) + u";UID="_s + odbcValue(t.user) +
                         u";PWD="_s + odbcValue(t.password) + u';';
        return t;
    }
    // A Jet or ACE Data Source is opened as a SQLite file and marked with jetFile.
    if (startsWith(provider, "Microsoft.Jet.OLEDB") || startsWith(provider, "Microsoft.ACE.OLEDB")) {
        t.qtDriver = QStringLiteral("QSQLITE");
        t.databaseName = get(pairs, {"Data Source"});
        t.engine = Engine::Sqlite;
        t.jetFile = true;
        return t;
    }
    // An empty or MSDASQL provider with a DRIVER, DSN or FILEDSN key passes the string through to
    // ODBC almost unchanged.
    const bool odbcProvider = provider.isEmpty() || startsWith(provider, "MSDASQL");
    const auto driver = find(pairs, {"DRIVER"});
    const auto dsn = find(pairs, {"DSN", "FILEDSN"});
    if (odbcProvider && (driver || dsn)) {
        QString odbc = connectionString;
        if (!provider.isEmpty()) {  // the ODBC driver manager must not see the OLE DB provider
            // Every Provider pair at the start or after a ";" is removed. "Provider=MSDASQL;DSN=x"
            // becomes ";DSN=x", and the loop below then strips the leading ";".
            static const QRegularExpression providerPair(QStringLiteral(R"((^|;)\s*provider\s*=[^;]*)"),
                                                         QRegularExpression::CaseInsensitiveOption);
            odbc.replace(providerPair, QString());
            while (odbc.startsWith(u';')) odbc.remove(0, 1);
        }
        t.qtDriver = QStringLiteral("QODBC");
        t.databaseName = odbc;
        t.user = get(pairs, {"UID"});
        t.password = get(pairs, {"PWD"});
        // A DSN without a DRIVER key gives OtherOdbc, because the engine cannot be told from a DSN
        // name.
        t.engine = driver ? engineOfDriver(*driver) : Engine::OtherOdbc;
        return t;
    }
    // Here qtDriver stays empty and the engine stays at its default.
    return t;  // no provider we know: Open reports it
}

}  // namespace ado
