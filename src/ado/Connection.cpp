#include "ado/Connection.h"

#include "ado/ConnectionImpl.h"
#include "ado/ConnectionString.h"
#include "ado/ErrorMapping.h"
#include "ado/OdbcDiag.h"
#include "ado/PostgresDialect.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteDialect.h"
#include "ado/SqliteKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <climits>
#include <clocale>
#include <string>

#include <sqlite3.h>

namespace ado {

using namespace Qt::StringLiterals;

namespace {

const QString kOpenText = QStringLiteral("Operation is not allowed when the object is open.");
const QString kClosedText = QStringLiteral("Operation is not allowed when the object is closed.");

Error entry(const QString& state, long number, const QString& description, long native, const QString& source) {
    Error e;
    e.SQLState = state;
    e.Number = number;
    e.Description = description;
    e.NativeError = native;
    e.Source = source;
    return e;
}

int busyTimeoutMs(long commandTimeoutSeconds) {
    if (commandTimeoutSeconds <= 0 || commandTimeoutSeconds > INT_MAX / 1000) return INT_MAX;  // 0: wait for ever
    return static_cast<int>(commandTimeoutSeconds * 1000);
}

// SQL Server's LOCK_TIMEOUT for a command time-out: -1 waits for ever.
int lockTimeoutMs(long commandTimeoutSeconds) {
    const int ms = busyTimeoutMs(commandTimeoutSeconds);
    return ms == INT_MAX ? -1 : ms;
}

// Qt's ODBC driver takes a name without "DRIVER=" or "SERVER=" for a DSN and
// puts "DSN=" in front of it: hand it the DSN's value first.
QString qtOdbcName(const QString& odbc) {
    if (odbc.contains(u"DRIVER=", Qt::CaseInsensitive) || odbc.contains(u"SERVER=", Qt::CaseInsensitive)) return odbc;
    const QString dsn = connectionStringValue(odbc, QStringLiteral("DSN"));
    if (dsn.isNull()) return odbc;
    QStringList rest;
    for (const QString& piece : odbc.split(u';', Qt::SkipEmptyParts))
        if (piece.section(u'=', 0, 0).trimmed().compare(u"DSN", Qt::CaseInsensitive) != 0) rest << piece;
    return odbcValue(dsn) + (rest.isEmpty() ? QString() : u';' + rest.join(u';'));
}

// Sets LC_NUMERIC to "C" for its lifetime and puts the previous one back.
class NumericLocaleC {
public:
    NumericLocaleC() {
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) previous_ = current;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~NumericLocaleC() {
        if (!previous_.empty()) std::setlocale(LC_NUMERIC, previous_.c_str());
    }
    NumericLocaleC(const NumericLocaleC&) = delete;
    NumericLocaleC& operator=(const NumericLocaleC&) = delete;

private:
    std::string previous_;
};

Engine engineOfDbms(const QString& dbms, Engine fallback) {
    if (dbms.contains(u"sqlite", Qt::CaseInsensitive)) return Engine::Sqlite;
    if (dbms.contains(u"sql server", Qt::CaseInsensitive)) return Engine::SqlServer;
    if (dbms.contains(u"oracle", Qt::CaseInsensitive)) return Engine::Oracle;
    if (dbms.contains(u"postgres", Qt::CaseInsensitive)) return Engine::Postgres;
    return fallback;
}

}  // namespace

Connection::Connection() : d_(std::make_unique<Impl>()) {}

Connection::~Connection() {
    if (!d_->open) return;
    try {
        Close();
    } catch (...) {  // nothing may escape a destructor
    }
}

long Connection::State() const {
    return d_->open ? adStateOpen : adStateClosed;
}

AdoError Connection::fail(const Error& e) {
    return fail(std::vector<Error>{e});
}

AdoError Connection::fail(const std::vector<Error>& entries) {
    // ADO empties the collection when a call fails, not when one succeeds.
    errors_.Clear();
    for (const Error& e : entries) errors_.Add(e);
    if (entries.empty()) return AdoError(hrUnspecified, QStringLiteral("Error no especificado."));
    return AdoError(entries.front().Number, entries.front().Description, entries.front().Source);
}

void Connection::requireOpen() const {
    if (!d_->open) throw AdoError(errObjectClosed, kClosedText);
}

void Connection::Open(const QString& connectionString, const QString& user, const QString& password, long) {
    if (d_->open) throw AdoError(errObjectOpen, kOpenText);
    if (!connectionString.isEmpty()) connectionString_ = connectionString;
    DriverTarget target = mapConnectionString(connectionString_, DriverSettings::instance());
    if (target.qtDriver.isEmpty())
        throw fail(entry(QStringLiteral("IM002"), hrUnspecified,
                         QStringLiteral("La cadena de conexión no indica un proveedor conocido."), 0,
                         detail::sourceOf(Engine::OtherOdbc)));
    d_->name = u"ado-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (target.qtDriver == QLatin1String("QSQLITE"))
        openSqlite(target);
    else
        openOdbc(target, user, password);
    d_->target = target;
    d_->open = true;
    d_->inTransaction = false;
    d_->catalogueStale = true;
    d_->batchPlans.clear();  // a new session has none
}

void Connection::openSqlite(const DriverTarget& target) {
    const QString source = detail::sourceOf(Engine::Sqlite);
    const QString path = target.databaseName.trimmed();
    // A Jet-style failure carries Jet's states (the caller browses for the file on 3024/3044);
    // the embedded server carries a connection failure.
    const auto failOpen = [&](const char* jetState, const QString& description) {
        return fail(entry(target.jetFile ? QString::fromLatin1(jetState) : QStringLiteral("08001"), hrUnspecified,
                          description, 0, source));
    };
    const QFileInfo file(path);
    if (path.isEmpty()) throw failOpen("3024", QStringLiteral("No se indicó el archivo de base de datos."));
    if (!file.exists()) {
        // Never create the file here: a missing database is an error the caller can act on.
        if (!file.absoluteDir().exists())
            throw failOpen("3044", QStringLiteral("'%1' no es una ruta válida.").arg(file.absolutePath()));
        throw failOpen("3024", QStringLiteral("No se encuentra el archivo de base de datos '%1'.").arg(path));
    }
    if (!file.isFile()) throw failOpen("3051", QStringLiteral("'%1' no es un archivo de base de datos.").arg(path));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d_->name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs(commandTimeout_)) +
                             (mode_ == adModeRead ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open()) {
            failure = db.lastError().databaseText();
        } else {
            // SQL Server reads "x" as a name only: an unknown one must fail, not
            // become the text 'x'.
            if (auto* lite = static_cast<sqlite3*>(detail::rawHandle(db.driver()->handle()))) {
                sqlite3_db_config(lite, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
                sqlite3_db_config(lite, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            }
            // SQLite opens anything lazily; read the schema now so that a file of
            // another kind fails here and not at the first statement.
            detail::Fetched probe;
            std::vector<Error> errors;
            if (!detail::runStatement(db, Engine::Sqlite, false, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"),
                                      probe, errors))
                failure = errors.empty() ? QString() : errors.front().Description;
            if (!failure.isEmpty()) db.close();
        }
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(d_->name);
        throw failOpen("3051", QStringLiteral("No se puede abrir la base de datos '%1': %2").arg(path, failure));
    }
    d_->appliedBusyTimeout = busyTimeoutMs(commandTimeout_);
    engine_ = Engine::Sqlite;
}

void Connection::openOdbc(DriverTarget& target, const QString& user, const QString& password) {
    QString odbc = target.databaseName;
    if (!user.isEmpty() || !password.isEmpty()) {  // Open's own user and password win over the string's
        if (!odbc.isEmpty() && !odbc.endsWith(u';')) odbc += u';';
        if (!user.isEmpty()) odbc += u"UID="_s + odbcValue(user) + u';';
        if (!password.isEmpty()) odbc += u"PWD="_s + odbcValue(password) + u';';
    }
    // The SQLite driver waits for a locked file as its "Timeout" says, and
    // only as that says: the command time-out goes there when the string
    // sets none.
    if (target.engine == Engine::Sqlite && connectionStringValue(odbc, QStringLiteral("Timeout")).isNull()) {
        if (!odbc.isEmpty() && !odbc.endsWith(u';')) odbc += u';';
        odbc += u"Timeout="_s + QString::number(busyTimeoutMs(commandTimeout_)) + u';';
    }
    // Qt drops the ODBC handle, and with it every SQLSTATE, when a connect
    // fails: try first on a handle of our own, then let Qt connect.
    const detail::OdbcProbe probe = detail::probeOdbcConnection(odbc, target.loginTimeout);
    Engine engine = engineOfDbms(probe.dbmsName, target.engine);
    if (!probe.connected) {
        std::vector<Error> entries;
        for (const detail::OdbcDiag& d : probe.diagnostics)
            entries.push_back(entry(d.state, detail::numberForSqlState(d.state, d.native),
                                    detail::withoutOdbcPrefixes(d.message), d.native, detail::sourceOf(engine)));
        if (entries.empty())
            entries.push_back(entry(QStringLiteral("08001"), hrUnspecified,
                                    QStringLiteral("No se pudo conectar con la base de datos."), 0,
                                    detail::sourceOf(engine)));
        throw fail(entries);
    }

    std::vector<Error> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d_->name);
        db.setDatabaseName(qtOdbcName(odbc));
        // The PostgreSQL driver refuses the access mode before it connects:
        // its sessions are made read-only by the server instead.
        const bool readOnlyHere = mode_ == adModeRead && engine != Engine::Postgres;
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(target.loginTimeout) +
                             (readOnlyHere ? QStringLiteral(";SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY") : QString()));
        if (!db.open()) {
            failure = detail::connectionErrors(db, engine, true);
            for (Error& e : failure)
                if (e.SQLState == u"HY000") e.SQLState = QStringLiteral("08001");
        } else if (engine != Engine::Sqlite) {
            const QString catalog = detail::odbcCurrentCatalog(detail::rawHandle(db.driver()->handle()));
            if (!catalog.isEmpty()) defaultDatabase_ = catalog;
            if (engine == Engine::Postgres && mode_ == adModeRead) {
                detail::Fetched ignored;
                std::vector<Error> refused;
                if (!detail::runStatement(db, engine, true,
                                          QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                                          ignored, refused))
                    failure = refused;
            }
            if (engine == Engine::Postgres && mode_ != adModeRead) {
                // A user who may not create them keeps case-sensitive text.
                for (const QString& statement : postgresSessionSetup()) {
                    detail::Fetched ignored;
                    std::vector<Error> refused;
                    detail::runStatement(db, engine, true, statement, ignored, refused);
                }
            }
        }
    }
    if (!failure.empty()) {
        QSqlDatabase::removeDatabase(d_->name);
        throw fail(failure);
    }
    target.engine = engine;
    engine_ = engine;
}

void Connection::Close() {
    requireOpen();
    {
        QSqlDatabase db = d_->db();
        d_->statements.clear();  // SQLite will not close a file with statements still prepared
        if (d_->inTransaction) db.rollback();  // what is not committed is not kept
        db.close();
    }
    QSqlDatabase::removeDatabase(d_->name);
    d_->open = false;
    d_->inTransaction = false;
    d_->appliedBusyTimeout = -1;
    engine_ = Engine::None;
}

bool Connection::run(const QString& text, detail::Fetched& out, const QVariantList& values) {
    requireOpen();
    const QSqlDatabase db = d_->db();
    sqlite3* lite = d_->odbc() ? nullptr : static_cast<sqlite3*>(detail::rawHandle(db.driver()->handle()));
    if (!d_->odbc()) {
        const int busy = busyTimeoutMs(commandTimeout_);
        if (busy != d_->appliedBusyTimeout) {
            if (lite) sqlite3_busy_timeout(lite, busy);
            d_->appliedBusyTimeout = busy;
        }
    } else if (engine_ == Engine::SqlServer) {
        // SQL Server waits for a lock for ever unless the session says
        // otherwise; the wait then ends in error 1222 and the statement is
        // not applied. A session that refuses the setting keeps working.
        const int espera = lockTimeoutMs(commandTimeout_);
        if (espera != d_->appliedBusyTimeout) {
            detail::Fetched ignorado;
            std::vector<Error> noAplicado;
            detail::runStatement(db, engine_, true, u"SET LOCK_TIMEOUT "_s + QString::number(espera), ignorado,
                                 noAplicado);
            d_->appliedBusyTimeout = espera;
        }
    }
    std::vector<Error> errors;
    if (lite && engine_ == Engine::Sqlite && useStatementCache_ && values.isEmpty()) {  // a repeated UPDATE, DELETE or INSERT
        switch (d_->statements.run(lite, text, out.affected, errors)) {
        case detail::SqliteStatementCache::Outcome::Done: out.hasRows = false; return false;
        case detail::SqliteStatementCache::Outcome::Failed: throw fail(errors);
        case detail::SqliteStatementCache::Outcome::NotTaken: break;
        }
    }
    QString sql = text;
    if (engine_ == Engine::Sqlite)
        sql = toSqliteDialect(text, [lite](const QString& table, const QString& column) {
            return detail::sqliteUniqueKey(lite, table, column);
        });
    else if (engine_ == Engine::Postgres) {
        // SQL Server's drivers run one statement a call; PostgreSQL would run
        // the rest too, outside what the caller meant to send.
        if (postgresStatementCount(text) > 1)
            throw fail(entry(QStringLiteral("42000"), hrCommandText,
                             QStringLiteral("You can only execute one statement at a time."), 0,
                             detail::sourceOf(engine_)));
        sql = postgresText(text);
    }
    const bool queryTimeout = engine_ == Engine::Oracle || engine_ == Engine::Postgres;
    const long limite = queryTimeout && commandTimeout_ > 0 ? commandTimeout_ : 0;
    bool ran = false;
    if (engine_ == Engine::Postgres) {
        // The PostgreSQL driver writes and reads numbers with the C library's
        // decimal point: under a Spanish LC_NUMERIC 10.5 would reach the server
        // as "10,5".
        const NumericLocaleC c;
        ran = detail::runStatement(db, engine_, d_->odbc(), sql, out, errors, values, limite);
    } else {
        ran = detail::runStatement(db, engine_, d_->odbc(), sql, out, errors, values, limite);
    }
    if (engine_ == Engine::Postgres) {
        // Another session may have created what the catalogue did not know yet.
        const bool unknownName = !ran && !errors.empty() &&
                                 (errors.front().NativeError == 207 || errors.front().NativeError == 208);
        if (unknownName || (ran && postgresChangesCatalogue(text))) d_->catalogueStale = true;
    }
    if (!ran) throw fail(errors);
    return out.hasRows;
}

std::unique_ptr<Recordset> Connection::Execute(const QString& text, long* recordsAffected, long) {
    detail::Fetched fetched;
    const bool rows = run(text, fetched);
    if (recordsAffected) *recordsAffected = rows ? -1 : fetched.affected;
    if (!rows) return nullptr;
    auto rs = std::make_unique<Recordset>();
    rs->Assign(text, std::move(fetched.fields), std::move(fetched.rows),
               cursorLocation_ == adUseClient ? adOpenStatic : adOpenForwardOnly, adLockReadOnly);
    return rs;
}

void Connection::ExecuteWithParameters(const QString& text, const QVariantList& values, long* recordsAffected) {
    detail::Fetched fetched;
    const bool rows = run(text, fetched, values);
    if (recordsAffected) *recordsAffected = rows ? -1 : fetched.affected;
}

QString Connection::postgresText(const QString& text) {
    return toPostgresDialect(
        text, [this](const QString& name, const QStringList& tables) { return catalogueName(name, tables); },
        [this](const QString& table, const QString& column) { return postgresUniqueKey(table, column); });
}

QString Connection::batchPlan(const QString& text) {
    const auto known = d_->batchPlans.constFind(text);
    if (known != d_->batchPlans.cend()) return *known;
    if (postgresStatementCount(text) > 1)
        throw fail(entry(QStringLiteral("42000"), hrCommandText,
                         QStringLiteral("You can only execute one statement at a time."), 0, detail::sourceOf(engine_)));
    // The markers become the prepared statement's numbered parameters; the
    // server infers each one's type from where it stands.
    QString sql;
    int marker = 0;
    for (const sql::Token& t : sql::tokenize(postgresText(text)))
        sql += t.kind == sql::Kind::Punct && t.text == u"?" ? u'$' + QString::number(++marker) : t.text;
    const QString name = u"cendral_lote_"_s + QString::number(d_->batchPlans.size() + 1);
    detail::Fetched ignored;
    std::vector<Error> errors;
    const NumericLocaleC c;
    if (!detail::runStatement(d_->db(), engine_, true, u"PREPARE "_s + name + u" AS "_s + sql, ignored, errors)) {
        if (!errors.empty() && (errors.front().NativeError == 207 || errors.front().NativeError == 208))
            d_->catalogueStale = true;
        throw fail(errors);
    }
    d_->batchPlans.insert(text, name);
    return name;
}

void Connection::ExecuteBatch(const std::vector<ParameterisedStatement>& statements, std::vector<long>& affected) {
    requireOpen();
    if (engine_ != Engine::Postgres || statements.size() < 2) {
        for (const ParameterisedStatement& s : statements) {
            long rows = 0;
            ExecuteWithParameters(s.text, s.values, &rows);
            affected.push_back(rows);
        }
        return;
    }
    // One text, one execution: the driver sends it in one message (writing
    // each value in as a literal of its type), and the server answers each
    // statement with its own count. Each statement runs a plan the session
    // prepared once for its text: the server neither parses nor plans it again.
    QString sql;
    QVariantList values;
    for (const ParameterisedStatement& s : statements) {
        sql += u"EXECUTE "_s + batchPlan(s.text);
        if (!s.values.isEmpty()) {
            sql += u'(';
            for (qsizetype i = 0; i < s.values.size(); ++i) sql += i == 0 ? u"?"_s : u", ?"_s;
            sql += u')';
        }
        sql += QLatin1String(";\n");
        values += s.values;
    }
    const long limite = commandTimeout_ > 0 ? commandTimeout_ : 0;
    std::vector<Error> errors;
    bool ran = false;
    {
        const NumericLocaleC c;
        ran = detail::runBatch(d_->db(), engine_, sql, values, limite, static_cast<int>(statements.size()), affected,
                               errors);
    }
    if (!ran) throw fail(errors);
}

void Connection::OpenRecordset(Recordset& rs, const QString& source, long cursorType, long lockType) {
    detail::Fetched fetched;
    if (!run(source, fetched)) return;  // a statement without rows leaves the recordset closed
    // Client-side cursors are always static, as ADO makes them.
    const long cursor = cursorLocation_ == adUseClient ? adOpenStatic
                        : cursorType == adOpenUnspecified ? adOpenForwardOnly
                                                          : cursorType;
    const long lock = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    rs.Assign(source, std::move(fetched.fields), std::move(fetched.rows), cursor, lock);
}

long Connection::BeginTrans() {
    requireOpen();
    const QString source = detail::sourceOf(engine_);
    if (d_->inTransaction)
        throw fail(entry(QStringLiteral("25000"), hrTransactionExists,
                         QStringLiteral("Only one transaction can be active on this session."), 0, source));
    QSqlDatabase db = d_->db();
    if (d_->odbc() && engine_ != Engine::Sqlite)
        detail::odbcSetIsolation(detail::rawHandle(db.driver()->handle()), isolationLevel_);
    if (!db.transaction()) throw fail(detail::connectionErrors(db, engine_, d_->odbc()));
    d_->inTransaction = true;
    return 1;
}

void Connection::CommitTrans() {
    requireOpen();
    if (!d_->inTransaction)
        throw fail(entry(QStringLiteral("25000"), hrNoTransaction, QStringLiteral("No transaction is active."), 0,
                         detail::sourceOf(engine_)));
    QSqlDatabase db = d_->db();
    // A commit the engine refuses (a lock, a deferred constraint) leaves the
    // transaction open for the caller to roll back.
    if (!db.commit()) throw fail(detail::connectionErrors(db, engine_, d_->odbc()));
    d_->inTransaction = false;
}

void Connection::RollbackTrans() {
    requireOpen();
    if (!d_->inTransaction)
        throw fail(entry(QStringLiteral("25000"), hrNoTransaction, QStringLiteral("No transaction is active."), 0,
                         detail::sourceOf(engine_)));
    QSqlDatabase db = d_->db();
    d_->inTransaction = false;
    if (!db.rollback()) throw fail(detail::connectionErrors(db, engine_, d_->odbc()));
}

QString Connection::catalogueName(const QString& name, const QStringList& tables) {
    if (d_->catalogueStale) {
        d_->catalogueStale = false;
        d_->catalogueNames.clear();
        d_->catalogueColumns.clear();
        d_->uniqueKeys.clear();
        detail::Fetched names;
        std::vector<Error> errors;
        // Tables and views of the user's own schemas, then their columns; a
        // name spelt two ways (in two tables) keeps the first spelling met
        // where the statement does not say which table it reads.
        const QString query = QStringLiteral(
            "SELECT table_name, NULL FROM information_schema.tables WHERE table_schema = ANY (current_schemas(false)) "
            "UNION ALL SELECT table_name, column_name FROM information_schema.columns "
            "WHERE table_schema = ANY (current_schemas(false))");
        if (detail::runStatement(d_->db(), engine_, true, query, names, errors)) {
            for (const auto& row : names.rows) {
                if (row.size() < 2) continue;
                const QString table = row[0].toString();
                const QString column = row[1].isNull() ? QString() : row[1].toString();
                const QString spelt = column.isEmpty() ? table : column;
                if (spelt.isEmpty()) continue;
                if (!d_->catalogueNames.contains(spelt.toLower())) d_->catalogueNames.insert(spelt.toLower(), spelt);
                if (!column.isEmpty()) d_->catalogueColumns[table.toLower()].insert(column.toLower(), column);
            }
        }
    }
    const QString key = name.toLower();
    for (const QString& table : tables) {
        const auto columns = d_->catalogueColumns.constFind(table.toLower());
        if (columns != d_->catalogueColumns.cend() && columns->contains(key)) return columns->value(key);
    }
    return d_->catalogueNames.value(key);
}

// A unique index of that one column alone, whole (no condition, no
// expression), in the column's own collation, on a column that holds no NULL:
// then NOT IN and the order agree with it, whatever the column's type.
bool Connection::postgresUniqueKey(const QString& table, const QString& column) {
    const QString spelt = catalogueName(table, {});
    const QString columnSpelt = catalogueName(column, {table});
    if (spelt.isEmpty() || columnSpelt.isEmpty()) return false;
    const QString key = spelt.toLower() + u'.' + columnSpelt.toLower();
    const auto known = d_->uniqueKeys.constFind(key);
    if (known != d_->uniqueKeys.cend()) return *known;
    detail::Fetched found;
    std::vector<Error> errors;
    const QString query = QStringLiteral(
        "SELECT 1 FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace s ON s.oid = "
        "c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] WHERE i.indisunique "
        "AND i.indisvalid AND i.indnkeyatts = 1 AND i.indexprs IS NULL AND i.indpred IS NULL AND a.attnotnull AND "
        "i.indcollation[0] = a.attcollation AND s.nspname = ANY (current_schemas(false)) AND c.relname = ? AND "
        "a.attname = ?");
    const bool unique = detail::runStatement(d_->db(), engine_, true, query, found, errors, {spelt, columnSpelt}) &&
                        !found.rows.empty();
    // A failed look-up is not kept: the next page asks again.
    if (errors.empty()) d_->uniqueKeys.insert(key, unique);
    return unique;
}

void Connection::SetStatementCache(bool on) {
    useStatementCache_ = on;
    if (!on) d_->statements.clear();
}

void Connection::SetDefaultDatabase(const QString& name) {
    if (d_->open && engine_ == Engine::SqlServer && !name.trimmed().isEmpty()) {
        QString bracketed = name.trimmed();
        bracketed.replace(u"]"_s, u"]]"_s);
        detail::Fetched fetched;
        std::vector<Error> errors;
        if (!detail::runStatement(d_->db(), engine_, true, u"USE ["_s + bracketed + u']', fetched, errors))
            throw fail(errors);
    }
    defaultDatabase_ = name;
}

}  // namespace ado
