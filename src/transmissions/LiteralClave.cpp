#include "transmissions/LiteralClave.h"

#include "database/DB_Dll.h"
#include "suitelib/Text.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace {

QString entreComillas(const QString& texto) { return QLatin1Char('\'') + suite::sqlQuote(texto) + QLatin1Char('\''); }

// Milliseconds only when there are some: a value without them must compare
// equal to the text the engine keeps.
QString hora(const QTime& t) {
    QString h = t.toString(QStringLiteral("HH:mm:ss"));
    if (t.msec() != 0) h += QLatin1Char('.') + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    return h;
}

QString literalFecha(const QDate& fecha, const std::optional<QTime>& tiempo, DialectoLiteral dialecto) {
    switch (dialecto) {
    case DialectoLiteral::Sqlite: {
        QString t = fecha.toString(QStringLiteral("yyyy-MM-dd"));
        if (tiempo) t += QLatin1Char(' ') + hora(*tiempo);
        return entreComillas(t);
    }
    case DialectoLiteral::Oracle:
        // A date alone goes day first, the form the Oracle rewrite turns into
        // TO_DATE; a time needs its own mask, written in a form the rewrite
        // does not take for a date.
        if (!tiempo) return entreComillas(fecha.toString(QStringLiteral("dd/MM/yyyy")));
        return QStringLiteral("TO_DATE('%1%2','YYYYMMDDHH24MISS')")
            .arg(fecha.toString(QStringLiteral("yyyyMMdd")), tiempo->toString(QStringLiteral("HHmmss")));
    case DialectoLiteral::SqlServer:
        break;
    }
    // SQL Server reads yyyymmdd the same way whatever its language and date format.
    QString t = fecha.toString(QStringLiteral("yyyyMMdd"));
    if (tiempo) t += QLatin1Char(' ') + hora(*tiempo);
    return entreComillas(t);
}

bool esEntero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString numero(double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qlonglong>(d));
    // The shortest text that reads back as the same number; C locale: "." and no grouping.
    return QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

DialectoLiteral dialectoDe(DB_Dll& db) {
    if (db.isOracle()) return DialectoLiteral::Oracle;
    if (db.hasConnection() && db.gCnn().engine() == ado::Engine::Sqlite) return DialectoLiteral::Sqlite;
    return DialectoLiteral::SqlServer;
}

QString literalClave(const QVariant& valor, int tipoAdo, DialectoLiteral dialecto) {
    const bool nulo = !valor.isValid() || valor.isNull();
    if (DB_Dll::ADOText(tipoAdo)) return nulo ? QStringLiteral("NULL") : entreComillas(valor.toString());
    if (nulo) return {};

    switch (valor.typeId()) {
    case QMetaType::QDate:
        return literalFecha(valor.toDate(), std::nullopt, dialecto);
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        return literalFecha(dt.date(), dt.time(), dialecto);
    }
    case QMetaType::QTime:
        return entreComillas(hora(valor.toTime()));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return numero(valor.toDouble());
    default:
        break;
    }
    if (esEntero(valor)) return valor.toString();
    // Whatever else the engine handed back (a number kept as text, a date it
    // could not read as one) is compared as the text it is.
    if (valor.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = valor.toString().trimmed().toDouble(&ok);
        if (ok && !DB_Dll::adodate(tipoAdo)) return numero(d);
    }
    return entreComillas(valor.toString());
}
