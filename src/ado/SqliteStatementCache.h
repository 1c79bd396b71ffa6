#pragma once
// SQLite statements kept prepared by their shape. The program repeats the
// same UPDATE, DELETE or INSERT with other values (one per record of a
// transmission): read with its literals taken out, such a statement is
// rewritten for SQLite and prepared once, and each run binds its own values.
// Private to the ADO layer; statements it cannot take run the plain way.
#include "ado/Errors.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <list>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

// A statement with every string and number literal replaced by a marker
// that the SQLite rewrite treats exactly as it treats the literal, and the
// literals' values in order (QString, qlonglong or double).
struct StatementShape {
    QString key;
    QVariantList values;
};

// The shape of a single UPDATE, DELETE or INSERT whose rewrite does not
// depend on the values of its literals; nothing for anything else (a query,
// a date literal, TOP, CONVERT, a number SQLite would read otherwise...).
std::optional<StatementShape> dmlShape(const QString& sqlServerText);

// The SQLite text of a shape, its markers turned into ?1, ?2... numbered
// as the shape's values.
QString sqliteTextOfShape(const QString& key);

class SqliteStatementCache {
public:
    enum class Outcome { NotTaken, Done, Failed };

    explicit SqliteStatementCache(int capacity = 256) : capacity_(capacity) {}
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // Runs `sqlServerText` on `db` through a prepared statement of its shape.
    // Done with `affected` set, Failed with `errors` filled as the plain way
    // reports the same failure, NotTaken (nothing run) when the statement
    // must go the plain way. The statement is reset before this returns.
    Outcome run(sqlite3* db, const QString& sqlServerText, long& affected, std::vector<Error>& errors);

    // Finalises every statement; needed before the connection closes.
    void clear();
    int size() const { return static_cast<int>(lru_.size()); }

private:
    struct Entry {
        QString key;
        sqlite3_stmt* stmt = nullptr;
    };
    sqlite3_stmt* statementFor(sqlite3* db, const QString& key);
    void drop(const QString& key);

    int capacity_;
    sqlite3* db_ = nullptr;
    std::list<Entry> lru_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> byKey_;
};

}  // namespace ado::detail
