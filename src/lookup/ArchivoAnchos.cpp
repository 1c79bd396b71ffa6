/*
 * Reads and rewrites the column-width file. The bytes are decoded from Windows-1252, CR LF is
 * folded to LF, the text is split into lines, and each non-blank line is parsed into a table name
 * and a width list. Readers pick the lines of one table; the writer keeps every other line and
 * appends the table's new line.
 */
#include "lookup/ArchivoAnchos.h"

#include "suitelib/Text.h"

#include <optional>

namespace {

// One field of a line in the suite's quoted, comma-separated form; `pos`
// moves past the field and its comma.
QString leerCampo(const QString& linea, qsizetype& pos) {
    while (pos < linea.size() && linea[pos] == QLatin1Char(' ')) ++pos;
    QString campo;
    // A quoted field runs to the next quote, with no escapes; an unclosed quote takes the rest of
    // the line. Text between the closing quote and the comma is skipped: for "\"a\" x,b" the field
    // is a and pos ends at b.
    if (pos < linea.size() && linea[pos] == QLatin1Char('"')) {
        const qsizetype fin = linea.indexOf(QLatin1Char('"'), pos + 1);
        campo = fin < 0 ? linea.mid(pos + 1) : linea.mid(pos + 1, fin - pos - 1);
        pos = fin < 0 ? linea.size() : fin + 1;
        const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
        pos = coma < 0 ? linea.size() : coma + 1;
    } else {
        const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
        // An unquoted field is trimmed; its leading spaces were already skipped above.
        campo = (coma < 0 ? linea.mid(pos) : linea.mid(pos, coma - pos)).trimmed();
        pos = coma < 0 ? linea.size() : coma + 1;
    }
    return campo;
}

struct LineaAnchos {
    QString tabla;
    QString anchos;
};

std::optional<LineaAnchos> leerLinea(const QString& linea) {
    if (linea.trimmed().isEmpty()) return std::nullopt;
    qsizetype pos = 0;
    LineaAnchos l;
    l.tabla = leerCampo(linea, pos);
    l.anchos = leerCampo(linea, pos);
    // A line with one field gets an empty width list.
    return l;
}

QStringList lineasDe(const QByteArray& contenido) {
    QString texto = suite::fromCp1252(contenido);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto.split(QLatin1Char('\n'));
}

}  // namespace

QStringList listasDeAnchos(const QByteArray& contenido, const QString& tabla) {
    QStringList listas;
    for (const QString& texto : lineasDe(contenido)) {
        const std::optional<LineaAnchos> linea = leerLinea(texto);
        if (linea && suite::equalsNoCase(linea->tabla, tabla)) listas << linea->anchos;
    }
    return listas;
}

QByteArray conListaDeAnchos(const QByteArray& contenido, const QString& tabla, const QString& lista) {
    QByteArray salida;
    for (const QString& texto : lineasDe(contenido)) {
        const std::optional<LineaAnchos> linea = leerLinea(texto);
        if (!linea || suite::equalsNoCase(linea->tabla, tabla)) continue;
        // Each kept line is encoded again and ended with CR LF, whatever ending it had before.
        salida += suite::toCp1252(texto) + "\r\n";
    }
    salida += suite::toCp1252(QStringLiteral("\"") + tabla + QStringLiteral("\",\"") + lista + QStringLiteral("\"")) + "\r\n";
    return salida;
}

QStringList anchosDeLista(const QString& lista) {
    QStringList anchos = lista.split(QLatin1Char('|'));
    // split always returns at least one item, and the last is the text after the final bar:
    // "10|20|" gives 10 and 20.
    anchos.removeLast();
    return anchos;
}
