/*
 * Writes dates and date-times as SQL literals for SQL Server, Oracle or SQLite, and builds a
 * one-day filter from them. Oracle gets TO_DATE or TO_TIMESTAMP calls in ISO order, SQLite quoted
 * ISO text, SQL Server quoted text with no separators in the date.
 */
#include "database/LiteralFecha.h"

namespace {

QString entreComillas(const QString& texto) { return QLatin1Char('\'') + texto + QLatin1Char('\''); }

QString hora(const QTime& t, bool conMilisegundos) {
    return t.toString(conMilisegundos ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString literalFecha(const QDate& fecha, DialectoSql dialecto) {
    // An invalid date becomes the bare word NULL in every dialect.
    if (!fecha.isValid()) return QStringLiteral("NULL");
    switch (dialecto) {
    case DialectoSql::Oracle:
        return QStringLiteral("TO_DATE('%1','YYYY-MM-DD')").arg(fecha.toString(QStringLiteral("yyyy-MM-dd")));
    case DialectoSql::Sqlite:
        return entreComillas(fecha.toString(QStringLiteral("yyyy-MM-dd")));
    case DialectoSql::SqlServer:
        break;
    }
    // The unseparated form is the one SQL Server reads alike under every
    // language and DATEFORMAT setting.
    return entreComillas(fecha.toString(QStringLiteral("yyyyMMdd")));
}

QString literalFecha(const QDateTime& momento, DialectoSql dialecto) {
    if (!momento.isValid()) return QStringLiteral("NULL");
    const QDate dia = momento.date();
    const QTime t = momento.time();
    // Milliseconds appear only when nonzero: 10:05:03.000 is written "10:05:03", 10:05:03.250 as
    // "10:05:03.250".
    const bool ms = t.msec() != 0;
    switch (dialecto) {
    case DialectoSql::Oracle:
        // A DATE keeps whole seconds; a fraction needs a TIMESTAMP.
        if (ms)
            return QStringLiteral("TO_TIMESTAMP('%1 %2','YYYY-MM-DD HH24:MI:SS.FF3')")
                .arg(dia.toString(QStringLiteral("yyyy-MM-dd")), hora(t, true));
        return QStringLiteral("TO_DATE('%1 %2','YYYY-MM-DD HH24:MI:SS')")
            .arg(dia.toString(QStringLiteral("yyyy-MM-dd")), hora(t, false));
    case DialectoSql::Sqlite:
        return entreComillas(dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + hora(t, ms));
    case DialectoSql::SqlServer:
        break;
    }
    return entreComillas(dia.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + hora(t, ms));
}

QString condicionDia(const QString& campo, const QDate& dia, DialectoSql dialecto) {
    // A half-open range from one midnight to the next, so every time of the day matches without
    // naming its last instant; an invalid day gives NULL on both sides.
    return QStringLiteral("(%1 >= %2 AND %1 < %3)")
        .arg(campo, literalFecha(dia, dialecto), literalFecha(dia.addDays(1), dialecto));
}
