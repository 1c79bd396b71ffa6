/*
 * Reads a cell's text strictly as a number or a date and folds a column's texts into one type:
 * observar narrows two flags for each non-blank text, and tipo reads them once every text has been
 * seen.
 */
#include "export/TipoCelda.h"

#include <QLocale>
#include <QRegularExpression>

namespace exportacion {

namespace {
constexpr int kCifrasExactas = 15;
}

std::optional<double> numeroDeTexto(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?\z)"));
    if (!numero.match(texto).hasMatch()) return std::nullopt;
    QString cifras = texto;
    cifras.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (cifras.size() > 1 && cifras.startsWith(QLatin1Char('0'))) cifras.remove(0, 1);
    if (cifras.size() > kCifrasExactas) return std::nullopt;
    bool ok = false;
    const double valor = QLocale::c().toDouble(texto, &ok);
    if (!ok) return std::nullopt;
    return valor;
}

std::optional<Fecha> fechaDeTexto(const QString& texto) {
    static const QRegularExpression fecha(
        QStringLiteral(R"(^([0-9]{2})/([0-9]{2})/([0-9]{4})(?: ([0-9]{2}):([0-9]{2}):([0-9]{2}))?\z)"));
    const QRegularExpressionMatch m = fecha.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    // QDate takes year, month and day, the reverse of the text's order; an impossible day such as
    // 31/02 is invalid and refused.
    const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!dia.isValid() || dia.year() < 1900 || dia.year() > 9999) return std::nullopt;
    Fecha f;
    f.dia = dia;
    f.hora = QTime(0, 0);
    // The time groups capture only when the optional part matched, so a date alone keeps 00:00:00.
    f.conHora = m.hasCaptured(4);
    if (f.conHora) {
        f.hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!f.hora.isValid()) return std::nullopt;
    }
    return f;
}

void TipoDeColumna::observar(const QString& texto) {
    if (texto.isEmpty()) return;
    alguno_ = true;
    // A flag once cleared is never set again, so one failing text settles the column.
    if (numeros_ && !numeroDeTexto(texto)) numeros_ = false;
    if (fechas_ && !fechaDeTexto(texto)) fechas_ = false;
}

TipoCelda TipoDeColumna::tipo() const {
    // A column with only blank texts has no evidence and stays text.
    if (!alguno_) return TipoCelda::Texto;
    if (numeros_) return TipoCelda::Numero;
    if (fechas_) return TipoCelda::Fecha;
    return TipoCelda::Texto;
}

}  // namespace exportacion
