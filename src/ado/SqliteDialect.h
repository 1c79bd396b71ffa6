#pragma once
// Rewrites a statement written in the SQL Server dialect so that SQLite runs it
// with SQL Server's meaning. Understands quotes, brackets and parentheses:
// nothing inside a quoted literal or a bracketed name is rewritten.
#include <QString>

namespace ado {

QString toSqliteDialect(const QString& sqlServerText);

}  // namespace ado
