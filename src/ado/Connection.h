#pragma once
// An ADO-shaped connection over Qt SQL. The connection string is kept exactly
// as given; Open maps it to a Qt driver (see ConnectionString.h). Statements
// arrive in the SQL Server dialect and are rewritten for the engine just
// before they run. Virtual so that tests can record the calls it receives.
#include "ado/AdoError.h"
#include "ado/Errors.h"
#include "ado/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace ado {

struct DriverTarget;
namespace detail {
struct Fetched;
}

enum class Engine { None, SqlServer, Oracle, Sqlite, OtherOdbc, Postgres };

// A statement without result and the values of its "?" markers, in order.
struct ParameterisedStatement {
    QString text;
    QVariantList values;
};

enum CursorLocation : long { adUseServer = 2, adUseClient = 3 };
enum SchemaEnum : int { adSchemaColumns = 4, adSchemaTables = 20 };
enum ConnectModeEnum : long { adModeUnknown = 0, adModeRead = 1, adModeReadWrite = 3 };

class Connection {
public:
    Connection();
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with `connectionString` (or ConnectionString() when empty). Throws
    // AdoError 3705 when already open; on failure fills Errors() and throws.
    virtual void Open(const QString& connectionString = {}, const QString& user = {},
                      const QString& password = {}, long options = -1);
    virtual void Close();  // throws 3704 when closed
    virtual long State() const;

    // Runs one statement. Returns the rows of a query, or nullptr for a
    // statement without result. On failure fills Errors() and throws AdoError.
    virtual std::unique_ptr<Recordset> Execute(const QString& text, long* recordsAffected = nullptr,
                                               long options = -1);
    // Runs one statement without result whose "?" markers take `values` in
    // order, each compared as the engine keeps it (no text form in between).
    // Failures as Execute.
    virtual void ExecuteWithParameters(const QString& text, const QVariantList& values,
                                       long* recordsAffected = nullptr);
    // Runs statements without result, each as ExecuteWithParameters would;
    // `affected` gets the rows each one reached, in order. PostgreSQL
    // receives them together, in one round trip, and a failure there leaves
    // none of them applied (the open transaction goes on); elsewhere they
    // run one by one and those before the failure stay applied. Failures as
    // Execute; `affected` then holds the counts of the statements done.
    virtual void ExecuteBatch(const std::vector<ParameterisedStatement>& statements, std::vector<long>& affected);
    // True when ExecuteBatch sends a batch in one round trip.
    bool BatchesInOneTrip() const { return engine_ == Engine::Postgres; }
    virtual long BeginTrans();  // returns the nesting level (1)
    virtual void CommitTrans();
    virtual void RollbackTrans();

    Errors& GetErrors() { return errors_; }
    const Errors& GetErrors() const { return errors_; }

    long CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(long v) { cursorLocation_ = v; }
    // Seconds a statement may wait for another session (0: for ever): SQLite's
    // busy wait, SQL Server's LOCK_TIMEOUT, Oracle's query time-out. The
    // SQLite ODBC driver takes it when the connection opens. A statement that
    // runs out of it fails with hrTimeout (SQLSTATE HYT00) and is not applied.
    long CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(long seconds) { commandTimeout_ = seconds; }
    long IsolationLevel() const { return isolationLevel_; }
    void SetIsolationLevel(long v) { isolationLevel_ = v; }
    QString DefaultDatabase() const { return defaultDatabase_; }
    virtual void SetDefaultDatabase(const QString& name);
    QString ConnectionString() const { return connectionString_; }
    void SetConnectionString(const QString& s) { connectionString_ = s; }
    // Set before Open. adModeRead opens a connection that cannot write:
    // SQLite opens the file read-only (no statement can turn that off),
    // ODBC asks the driver for read-only access.
    long Mode() const { return mode_; }
    void SetMode(long mode) { mode_ = mode; }

    // Schema rowsets: adSchemaTables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // TABLE_TYPE) and adSchemaColumns (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // COLUMN_NAME, ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH). Restrictions: catalog, schema, table, and for
    // columns the column name (for tables the fourth is the table type, as in
    // ADO); an empty or missing entry restricts nothing. Names compare without
    // regard to case. SQLite has no catalog or schema: both come back NULL and
    // restrict nothing there.
    // DATA_TYPE is the ADO code, IS_NULLABLE a bool, CHARACTER_MAXIMUM_LENGTH
    // the length of text and binary columns (NULL for the others).
    virtual std::unique_ptr<Recordset> OpenSchema(int schema, const QStringList& restrictions = {});

    // The engine behind the open connection (None while closed).
    Engine engine() const { return engine_; }

    // SQLite keeps repeated UPDATE, DELETE and INSERT statements prepared by
    // shape (on by default); off, every statement is rewritten and prepared anew.
    bool StatementCache() const { return useStatementCache_; }
    void SetStatementCache(bool on);

    // Used by Recordset::Open: runs a query and fills `rs`.
    virtual void OpenRecordset(Recordset& rs, const QString& source, long cursorType, long lockType);

protected:
    // Records a failure in Errors() and returns the error to throw. Errors()
    // is emptied first: it holds the entries of the last failing call only,
    // and a call that succeeds leaves it as it was.
    AdoError fail(const Error& e);
    AdoError fail(const std::vector<Error>& entries);

private:
    struct Impl;  // the engine side (ConnectionImpl.h)
    void requireOpen() const;  // throws 3704 when closed
    void openSqlite(const DriverTarget& target);
    void openOdbc(DriverTarget& target, const QString& user, const QString& password);
    // Rewrites `text` for the engine, runs it (with `values` bound to its
    // markers) and reads its rows; true when it returned a rowset.
    bool run(const QString& text, detail::Fetched& out, const QVariantList& values = {});
    // PostgreSQL's dialect of one statement, its names as the catalogue spells them.
    QString postgresText(const QString& text);
    // PostgreSQL: the name of the session's prepared statement for `text`,
    // prepared on first use.
    QString batchPlan(const QString& text);
    // PostgreSQL: the catalogue's spelling of a table or column name (any
    // case), a column of `tables` first; empty when unknown.
    QString catalogueName(const QString& name, const QStringList& tables);
    // PostgreSQL: whether `column` is a unique key of `table` (see UniqueKeyCheck).
    bool postgresUniqueKey(const QString& table, const QString& column);

    std::unique_ptr<Impl> d_;
    Errors errors_;
    QString connectionString_;
    QString defaultDatabase_;
    long cursorLocation_ = adUseServer;
    long commandTimeout_ = 30;
    long isolationLevel_ = 4096;
    Engine engine_ = Engine::None;
    bool useStatementCache_ = true;
    long mode_ = adModeUnknown;
};

}  // namespace ado
