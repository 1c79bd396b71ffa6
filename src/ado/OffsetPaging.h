#pragma once
// The paged grid reads a page by excluding the keys of the pages before it:
//   SELECT TOP n * FROM T WHERE K NOT IN (SELECT TOP k K FROM T [WHERE c] [ORDER BY o]) [AND c] [ORDER BY o]
// SQLite runs that by building an index of all k keys for every page, so
// the page far down a large table costs as much as reading the table several
// times; PostgreSQL, once the k keys outgrow its work memory, looks each row
// up in the whole list of them, and the last page of a million rows takes
// minutes. When K is a unique key of T and the page's own conditions are the
// excluded keys' conditions, the same rows are the n after the first k of
//   SELECT * FROM T [WHERE c] ORDER BY [o,] K
// (an order o that already ends with K, as the grid now writes it, gives up
// that last term, so the key is written once). Private to the dialect rewrites.
#include "ado/SqlTokens.h"
#include "ado/UniqueKey.h"

#include <optional>

namespace ado::detail {

struct OffsetPage {
    // SELECT * FROM T [WHERE c] [ORDER BY o], in the SQL Server dialect, with
    // the original spacing of c and o (the rewrite reads N'...' by adjacency).
    QList<sql::Node> select;
    sql::Node key;         // K: the last term of the order, which makes it total
    bool ordered = false;  // the page had an ORDER BY of its own
    QString count;         // n
    QString offset;        // k
};

// The OFFSET form of one level of the statement tree (a whole statement or
// what a pair of parentheses holds), or nothing when the level is not exactly
// the shape above, with the same table, key, conditions and order on both
// sides and a key that `uniqueKey` confirms.
std::optional<OffsetPage> offsetPage(const QList<sql::Node>& level, const UniqueKeyCheck& uniqueKey);

}  // namespace ado::detail
