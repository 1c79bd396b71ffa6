// consultas.kvr, whatever its bytes:
// - the reader gives one record per whole 1202 bytes, taking memory in
//   proportion to the file; a record written back gives its bytes again
//   (its line end is always CR LF);
// - appending a record keeps every whole record before it, overwrites a torn
//   one at the end, and reads back as written, fields cut to their widths.
#include "Comprobar.h"

#include "startup/MascaraConsulta.h"
#include "suitelib/Text.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString archivoDePrueba() {
    static QTemporaryDir carpeta;
    return carpeta.filePath(QStringLiteral("consultas.kvr"));
}

void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    COMPROBAR(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), ruta);
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    COMPROBAR(f.open(QIODevice::ReadOnly), ruta);
    return f.readAll();
}

// A field as stored: the text in Windows-1252, cut to its width, padded with blanks.
QString guardado(const QString& texto, int ancho) {
    QByteArray b = suite::toCp1252(texto).left(ancho);
    return suite::fromCp1252(b + QByteArray(ancho - b.size(), ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Memoria memoria;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    constexpr qsizetype largo = MascaraConsulta::kLargoRegistro;
    const QString ruta = archivoDePrueba();
    escribir(ruta, bytes);

    memoria.start();
    const std::vector<MascaraConsulta> leidas = leerMascaras(ruta);
    memoria.stop();
    COMPROBAR(memoria.mayorBloque() <= 4 * size + 65536 && memoria.pico() <= 16 * size + (1 << 20),
              QStringLiteral("%1 bytes: %2 / %3").arg(size).arg(memoria.mayorBloque()).arg(memoria.pico()));
    COMPROBAR(static_cast<qsizetype>(leidas.size()) == bytes.size() / largo, QString::number(leidas.size()));
    for (size_t i = 0; i < leidas.size(); ++i) {
        const QByteArray original = bytes.mid(static_cast<qsizetype>(i) * largo, largo);
        COMPROBAR(leidas[i].aBytes() == original.left(largo - 2) + "\r\n", QString::fromLatin1(original.toHex()));
    }
    // A short record (a torn end) read from memory of exactly its size.
    const MascaraConsulta corta = MascaraConsulta::desdeBytes(QByteArray::fromRawData(bytes.constData(), bytes.size()));
    COMPROBAR(corta.aBytes().size() == largo, QString());

    // The input's text as the four fields of a new record.
    const QStringList partes = suite::fromCp1252(bytes.left(1300)).split(u'|');
    MascaraConsulta m{partes.value(0), partes.value(1), partes.value(2), partes.value(3)};
    agregarMascara(ruta, m);
    const QByteArray despues = leer(ruta);
    const qsizetype enteros = bytes.size() / largo * largo;
    COMPROBAR(despues.size() == enteros + largo && despues.left(enteros) == bytes.left(enteros), QString::number(despues.size()));
    const std::vector<MascaraConsulta> todas = leerMascaras(ruta);
    COMPROBAR(!todas.empty(), QString());
    const MascaraConsulta& ultima = todas.back();
    COMPROBAR(ultima.NombreMascara == guardado(m.NombreMascara, 100) && ultima.TablaMascara == guardado(m.TablaMascara, 100) &&
                  ultima.CamposMascara == guardado(m.CamposMascara, 500) &&
                  ultima.CondicionMascara == guardado(m.CondicionMascara, 500),
              ultima.NombreMascara);
    return 0;
}
