// CONSULTASLEN.KVR, whatever its bytes:
// - reading takes memory in proportion to the file, and every width list it
//   gives is text of the file;
// - rewriting a table's line keeps every other line byte for byte, in order,
//   leaves one line for the table that reads back as written, and a second
//   rewrite with the same widths gives the same bytes.
#include "Comprobar.h"

#include "lookup/ArchivoAnchos.h"
#include "suitelib/Text.h"

namespace {

QString caso(const QByteArray& archivo) { return QString::fromLatin1(archivo.toHex()); }

// The non-blank lines of other tables, as the rewrite must keep them.
QList<QByteArray> otrasLineas(const QByteArray& archivo, const QString& tabla) {
    QList<QByteArray> out;
    QByteArray texto = archivo;
    texto.replace("\r\n", "\n");
    for (const QByteArray& linea : texto.split('\n')) {
        if (suite::fromCp1252(linea).trimmed().isEmpty()) continue;
        if (!listasDeAnchos(linea, tabla).isEmpty()) continue;
        out << linea;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Memoria memoria;
    const QByteArray archivo(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The table of the file's first line, and one that is always there in the seeds.
    const QString primera = suite::fromCp1252(archivo.left(archivo.indexOf('\n'))).section(u'"', 1, 1);
    const QString tablas[] = {QStringLiteral("VT_CLIENTES"), primera};

    for (const QString& tabla : tablas) {
        memoria.start();
        const QStringList listas = listasDeAnchos(archivo, tabla);
        memoria.stop();
        COMPROBAR(memoria.mayorBloque() <= 4 * size + 65536 && memoria.pico() <= 16 * size + (1 << 20),
                  caso(archivo) + QStringLiteral(": %1 / %2").arg(memoria.mayorBloque()).arg(memoria.pico()));
        const QString texto = suite::fromCp1252(archivo);
        for (const QString& l : listas) COMPROBAR(texto.contains(l), caso(archivo));

        // A table name and widths as the dialog writes them.
        if (tabla.contains(u'"') || tabla.contains(u'\n') || tabla.contains(u'\r') || tabla.trimmed().isEmpty()) continue;
        const QString lista = QStringLiteral("1500|2250.5|");
        const QByteArray escrito = conListaDeAnchos(archivo, tabla, lista);
        COMPROBAR(listasDeAnchos(escrito, tabla) == QStringList{lista}, caso(escrito));
        COMPROBAR(anchosDeLista(listasDeAnchos(escrito, tabla).value(0)) == (QStringList{"1500", "2250.5"}), caso(escrito));
        COMPROBAR(conListaDeAnchos(escrito, tabla, lista) == escrito, caso(escrito));
        QList<QByteArray> esperadas = otrasLineas(archivo, tabla);
        QList<QByteArray> quedan = otrasLineas(escrito, tabla);
        COMPROBAR(esperadas == quedan, caso(archivo) + QStringLiteral("\n=> ") + caso(escrito));
    }
    return 0;
}
