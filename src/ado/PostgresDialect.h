#pragma once
// Rewrites a statement written in the SQL Server dialect so that PostgreSQL
// runs it with SQL Server's meaning. Works on the same tokens as the SQLite
// rewrite: nothing inside a quoted literal is rewritten.
//
// Names. SQL Server keeps a name as it was created and finds it in any case;
// PostgreSQL folds a plain name to lower case and finds a quoted one only in
// its exact case. Tables and columns are therefore created with their names
// quoted as the statement spells them (so the catalogue, and every field name
// read back, keeps SQL Server's spelling), and every later name that the
// catalogue knows, in whatever case it is written, is quoted with the
// catalogue's spelling. A name the catalogue does not know (an alias of a
// table, a keyword) is left as written; an alias after AS keeps its case.
//
// Text. Text columns are created with a case-insensitive collation, so that
// =, <, ORDER BY, GROUP BY, DISTINCT and unique keys ignore letter case as SQL
// Server's usual collation does; LIKE becomes ILIKE on the deterministic
// collation, the only one PostgreSQL lets LIKE use.
#include "ado/UniqueKey.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ado {

// The catalogue's spelling of a table or column name, found without regard
// to case: a column of one of `tables` (the tables the statement names, as
// written) first, then any table or column; empty when the catalogue has no
// such name.
using NameLookup = std::function<QString(const QString& name, const QStringList& tables)>;

// With `uniqueKey`, the paged grid's page read by exclusion becomes LIMIT and
// OFFSET on the same terms as in the SQLite rewrite (see toSqliteDialect).
QString toPostgresDialect(const QString& sqlServerText, const NameLookup& catalogue = {},
                          const UniqueKeyCheck& uniqueKey = {});

// Name of the case-insensitive collation text columns are created with.
inline constexpr const char* kPostgresTextCollation = "cendral_ci";

// Statements that prepare a database for the rewrite, each safe to repeat:
// the collation above and "+" between two texts. A database where the user
// may not create them still works, with case-sensitive text.
QStringList postgresSessionSetup();

// How many statements the text holds (";" between them, outside quotes and
// parentheses). PostgreSQL would run them all as one call.
int postgresStatementCount(const QString& sqlServerText);

// Whether the statement may change the catalogue (CREATE, ALTER, DROP,
// RENAME), so that names must be read again.
bool postgresChangesCatalogue(const QString& sqlServerText);

}  // namespace ado
