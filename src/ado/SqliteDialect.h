#pragma once
// Rewrites a statement written in the SQL Server dialect so that SQLite runs it
// with SQL Server's meaning. Understands quotes, brackets and parentheses:
// nothing inside a quoted literal or a bracketed name is rewritten.
#include "ado/UniqueKey.h"

#include <QString>

namespace ado {

// With `uniqueKey`, a page read by exclusion,
//   SELECT TOP n * FROM T WHERE K NOT IN (SELECT TOP k K FROM T [WHERE c] [ORDER BY o]) [AND c] [ORDER BY o]
// (the paged grid's shape) is read as SELECT * FROM T [WHERE c] ORDER BY [o,] K LIMIT n OFFSET k
// when the two are sure to return the same rows: K a unique key of T and the
// page's own conditions the same as the excluded keys'. SQLite would otherwise
// build the whole list of k keys for every page. Without `uniqueKey` (or when
// it answers false) every statement is rewritten plainly.
QString toSqliteDialect(const QString& sqlServerText, const UniqueKeyCheck& uniqueKey = {});

}  // namespace ado
