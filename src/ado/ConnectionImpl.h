#pragma once
// The engine side of a Connection: its own Qt SQL connection and what Open
// learned about it, and the one routine that runs a statement and
// materialises its rows. Private to the ADO layer.
#include "ado/Connection.h"
#include "ado/ConnectionString.h"
#include "ado/SqliteStatementCache.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace ado {

struct Connection::Impl {
    QString name;  // the Qt connection name, unique to this Connection
    DriverTarget target;
    bool open = false;
    bool inTransaction = false;
    // Milliseconds given to SQLite's busy wait or to SQL Server's LOCK_TIMEOUT;
    // -1 before the first statement.
    long appliedBusyTimeout = -1;
    detail::SqliteStatementCache statements;  // QSQLITE only; emptied before the file closes
    // PostgreSQL: the catalogue's spelling of every table and column name,
    // keyed by its lower case, and of each table's columns (keyed by the
    // table's lower case); read again after a statement that may change it.
    QHash<QString, QString> catalogueNames;
    QHash<QString, QHash<QString, QString>> catalogueColumns;
    bool catalogueStale = true;
    // PostgreSQL: the answers about unique keys, by "table.column" in lower
    // case; forgotten with the names.
    QHash<QString, bool> uniqueKeys;
    // PostgreSQL: the session's prepared statements of the batches, by the
    // statement text they were made from (prepared once, executed many times).
    QHash<QString, QString> batchPlans;

    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    bool odbc() const { return target.qtDriver == QLatin1String("QODBC"); }
};

namespace detail {

struct Fetched {
    bool hasRows = false;  // the statement returns a rowset (possibly empty)
    std::vector<FieldInfo> fields;
    std::vector<std::vector<QVariant>> rows;
    long affected = -1;    // rows changed by a statement without rowset
};

// Runs `sql` exactly as given and reads every row; the statement is finished
// before it returns. With `values`, the statement is prepared and they are
// bound to its markers in order. `queryTimeout`, in seconds (0 none), bounds an
// Oracle statement through its ODBC handle. False with `errors` filled when the
// engine refuses it.
bool runStatement(const QSqlDatabase& db, Engine engine, bool odbc, const QString& sql, Fetched& out,
                  std::vector<Error>& errors, const QVariantList& values = {}, long queryTimeout = 0);
// Several statements without result in one text, sent and run at once; the
// rows each reached go to `affected`, in order.
bool runBatch(const QSqlDatabase& db, Engine engine, const QString& sql, const QVariantList& values,
              long queryTimeout, int statements, std::vector<long>& affected, std::vector<Error>& errors);

// The failure of a connection-level call (open, transaction) as Errors entries.
std::vector<Error> connectionErrors(const QSqlDatabase& db, Engine engine, bool odbc);

}  // namespace detail
}  // namespace ado
