/*
 * Builds WHERE fragments for the lookup filter, each ending in a space: a LIKE with doubled
 * quotes, wrapped in UPPER on Oracle, and a date condition in the engine's dialect.
 */
#include "lookup/CondicionFiltro.h"

#include "database/DB_Dll.h"
#include "database/LiteralFecha.h"
#include "suitelib/Text.h"

QString condicionLike(const DB_Dll& db, const QString& campo, const QString& patron) {
    const QString literal = QLatin1Char('\'') + suite::sqlQuote(patron) + QLatin1Char('\'');
    if (db.isOracle())
        return QStringLiteral("UPPER(") + campo + QStringLiteral(") like UPPER(") + literal + QStringLiteral(") ");
    return campo + QStringLiteral(" like ") + literal + QLatin1Char(' ');
}

std::optional<QString> condicionFecha(const DB_Dll& db, const QString& campo, const QString& texto) {
    const std::optional<QDateTime> momento = suite::parseDate(texto);
    if (!momento) return std::nullopt;
    // Text with no colon holds no time, so the whole day is matched; with a time, the column must
    // equal that exact moment.
    if (!texto.contains(QLatin1Char(':')))
        return condicionDia(campo, momento->date(), db.dialecto()) + QLatin1Char(' ');
    return campo + QStringLiteral(" = ") + literalFecha(*momento, db.dialecto()) + QLatin1Char(' ');
}
