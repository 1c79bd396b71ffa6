// The text helpers every file and statement goes through:
// - Windows-1252 bytes decoded and encoded again are the same bytes; text
//   encoded and decoded keeps each character the code page has, one "?" for
//   each it lacks;
// - a date is what parseDate reads, and a date written as the program shows
//   it reads back as the same moment;
// - the leading number of a number written in full is that number, and is
//   never infinite or NaN;
// - the case-insensitive search finds what Qt's own search finds.
#include "Comprobar.h"

#include "suitelib/Text.h"

#include <cmath>
#include <cstring>

using namespace suite;

namespace {

QString caso(const QByteArray& b) { return QString::fromLatin1(b.toHex()); }

void comprobarCp1252(const QByteArray& bytes, const QString& texto) {
    const QString decodificado = fromCp1252(bytes);
    COMPROBAR(decodificado.size() == bytes.size() && toCp1252(decodificado) == bytes, caso(bytes));

    const QByteArray codificado = toCp1252(texto);
    const QString vuelta = fromCp1252(codificado);
    qsizetype j = 0;
    for (qsizetype i = 0; i < texto.size(); ++i, ++j) {
        const QChar c = texto[i];
        const bool par = c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        COMPROBAR(j < vuelta.size() && (vuelta[j] == c || vuelta[j] == u'?'), texto + QStringLiteral(" -> ") + vuelta);
        COMPROBAR(!par || vuelta[j] == u'?', texto);
        if (par) ++i;
    }
    COMPROBAR(j == vuelta.size(), texto + QStringLiteral(" -> ") + vuelta);
}

void comprobarFechas(const QString& texto) {
    const auto momento = parseDate(texto);
    COMPROBAR(isDate(texto) == momento.has_value(), texto);
    if (!momento) return;
    COMPROBAR(momento->isValid(), texto);
    if (momento->date().year() < 1000 || momento->date().year() > 9999) return;
    // As the grid and the lists show a date, and as the engines print it.
    const QString mostrado = displayText(QVariant(*momento));
    const auto otraVez = parseDate(mostrado);
    COMPROBAR(otraVez && otraVez->date() == momento->date() && otraVez->time().second() == momento->time().second() &&
                  otraVez->time().minute() == momento->time().minute() && otraVez->time().hour() == momento->time().hour(),
              texto + QStringLiteral(" -> ") + mostrado);
    const QString iso = momento->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    COMPROBAR(parseDate(iso) == momento, texto + QStringLiteral(" -> ") + iso);
}

void comprobarNumero(const QString& texto, const QByteArray& bytes) {
    COMPROBAR(std::isfinite(leadingNumber(texto)), texto);
    if (bytes.size() < 8) return;
    double d;
    std::memcpy(&d, bytes.constData(), sizeof d);
    if (!std::isfinite(d)) return;
    const QString escrito = QString::number(d, 'g', 17);
    COMPROBAR(leadingNumber(escrito) == d && leadingNumber(QStringLiteral("  ") + escrito + QStringLiteral("abc")) == d,
              escrito);
}

void comprobarBusqueda(const QString& texto) {
    const qsizetype corte = texto.indexOf(u'\n');
    if (corte < 0) return;
    const QString aguja = texto.left(corte);
    const QString pajar = texto.mid(corte + 1);
    for (const qsizetype desde : {qsizetype(0), qsizetype(1), qsizetype(-1), pajar.size() / 2}) {
        const qsizetype nuestro = indexOfNoCase(pajar, aguja, desde);
        const qsizetype deQt = pajar.indexOf(aguja, desde, Qt::CaseInsensitive);
        COMPROBAR(nuestro == deQt, aguja + QStringLiteral(" en ") + pajar + QStringLiteral(": %1 <> %2 desde %3").arg(nuestro).arg(deQt).arg(desde));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString texto = fuzz::texto(data, size);
    comprobarCp1252(bytes, texto);
    comprobarFechas(texto);
    comprobarNumero(texto, bytes);
    comprobarBusqueda(texto);
    return 0;
}
