#include "ado/SqliteKeys.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

#include <sqlite3.h>

namespace ado::detail {

namespace {

QString text(sqlite3_stmt* st, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
}

// Runs `sql` with `arg` bound to ?1 and hands every row to `row`; false
// when the statement cannot run.
bool eachRow(sqlite3* db, const char* sql, const QByteArray& arg, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, arg.constData(), static_cast<int>(arg.size()), SQLITE_TRANSIENT);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

}  // namespace

bool sqliteUniqueKey(sqlite3* db, const QString& table, const QString& column) {
    if (!db || table.isEmpty() || column.isEmpty()) return false;
    const QByteArray t = table.toUtf8();
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primary = 0, autoIncrement = 0;
    // Fails for a view and for a column the table does not have.
    if (sqlite3_table_column_metadata(db, nullptr, t.constData(), column.toUtf8().constData(), &type, &collation,
                                      &notNull, &primary, &autoIncrement) != SQLITE_OK)
        return false;
    const QString columnCollation = QString::fromUtf8(collation ? collation : "BINARY");

    int primaryColumns = 0;
    if (!eachRow(db, "SELECT COUNT(*) FROM pragma_table_info(?1) WHERE pk > 0", t,
                 [&](sqlite3_stmt* st) { primaryColumns = sqlite3_column_int(st, 0); }))
        return false;
    QStringList uniqueIndexes;
    bool primaryIndex = false;  // a primary key kept in an index of its own is no rowid
    if (!eachRow(db, "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1)", t, [&](sqlite3_stmt* st) {
            if (text(st, 2) == u"pk") primaryIndex = true;
            if (sqlite3_column_int(st, 1) == 1 && sqlite3_column_int(st, 3) == 0) uniqueIndexes << text(st, 0);
        }))
        return false;

    // The rowid, or the INTEGER PRIMARY KEY that is the rowid under its own name.
    const bool integer = QString::fromUtf8(type ? type : "").compare(u"INTEGER", Qt::CaseInsensitive) == 0;
    if (primary && integer && primaryColumns <= 1 && !primaryIndex) return true;
    if (!notNull) return false;
    // The OFFSET form orders the key as stored, the key exclusion it stands
    // for without regard to case: the two orders agree for numbers and for a
    // column that compares without regard to case, not for 'a1' and 'B2'.
    const bool numeric = QString::fromUtf8(type ? type : "").contains(u"INT", Qt::CaseInsensitive);
    if (!numeric && columnCollation.compare(u"NOCASE", Qt::CaseInsensitive) != 0) return false;
    for (const QString& index : uniqueIndexes) {
        QStringList names, collations;
        if (!eachRow(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1", index.toUtf8(),
                     [&](sqlite3_stmt* st) {
                         names << text(st, 0);
                         collations << text(st, 1);
                     }))
            return false;
        // Distinct in the index's collation is distinct in the column's when the
        // two are the same or the column compares byte by byte. Names match as
        // SQLite matches them, ASCII letters alone without regard to case: "AÑO"
        // and "año" are two columns.
        if (names.size() == 1 && sqlite3_stricmp(names[0].toUtf8().constData(), column.toUtf8().constData()) == 0 &&
            (collations[0].compare(columnCollation, Qt::CaseInsensitive) == 0 ||
             columnCollation.compare(u"BINARY", Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

}  // namespace ado::detail
