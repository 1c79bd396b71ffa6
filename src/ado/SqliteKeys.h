#pragma once
// Whether a column of a SQLite table is a unique key: what the SQLite rewrite
// must know before it reads the grid's pages with OFFSET. Private to the ADO layer.
#include <QString>

struct sqlite3;

namespace ado::detail {

// True when every row of `table` has a distinct, non-null `column` in the
// comparison that `column NOT IN (...)` makes: the rowid or its INTEGER
// PRIMARY KEY alias, or a NOT NULL column with a unique index of its own
// whose collation is the column's (or coarser than BINARY when the column's
// is BINARY); and when ordering it as stored orders it as the grid's
// statements do, without regard to case: a number, or a NOCASE column.
// False when it cannot tell.
bool sqliteUniqueKey(sqlite3* db, const QString& table, const QString& column);

}  // namespace ado::detail
