/*
 * Builds the lookup filter's LIKE fragment: the pattern is quoted with its quotes doubled and
 * followed by a space. On Oracle both sides are wrapped in UPPER so letter case is ignored.
 */
#include "lookup/CondicionLike.h"

#include "database/DB_Dll.h"
#include "suitelib/Text.h"

QString condicionLike(const DB_Dll& db, const QString& campo, const QString& patron) {
    const QString literal = QLatin1Char('\'') + suite::sqlQuote(patron) + QLatin1Char('\'');
    if (db.isOracle())
        return QStringLiteral("UPPER(") + campo + QStringLiteral(") like UPPER(") + literal + QStringLiteral(") ");
    return campo + QStringLiteral(" like ") + literal + QLatin1Char(' ');
}
