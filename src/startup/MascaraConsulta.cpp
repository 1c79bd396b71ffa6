/*
 * Converts lookup definitions to and from the definitions file's fixed-width records, and appends
 * or reads them. Each field is encoded to Windows-1252 and cut or blank-padded to its byte width;
 * the four widths plus CR LF make kLargoRegistro.
 */
#include "startup/MascaraConsulta.h"

#include "ado/AdoError.h"
#include "suitelib/Text.h"

#include <QFile>

namespace {

constexpr int kNombre = 100;
constexpr int kTabla = 100;
constexpr int kCampos = 500;
constexpr int kCondicion = 500;

// A fixed-width field as the suite stores it: cut to the width, padded with
// blanks on the right.
QByteArray campoFijo(const QString& texto, int ancho) {
    // The cut counts encoded bytes, after conversion, and left() keeps the padding count from
    // going negative: "ABC" at width 100 gives 3 bytes and 97 blanks.
    QByteArray b = suite::toCp1252(texto).left(ancho);
    b.append(QByteArray(ancho - b.size(), ' '));
    return b;
}

}  // namespace

QByteArray MascaraConsulta::aBytes() const {
    QByteArray rec;
    rec.reserve(kLargoRegistro);
    rec += campoFijo(NombreMascara, kNombre);
    rec += campoFijo(TablaMascara, kTabla);
    rec += campoFijo(CamposMascara, kCampos);
    rec += campoFijo(CondicionMascara, kCondicion);
    rec += "\r\n";
    return rec;
}

MascaraConsulta MascaraConsulta::desdeBytes(const QByteArray& rec) {
    // A short input is padded and a long one cut to 1202 bytes, so every mid() below finds its
    // bytes; the CR LF at offsets 1200–1201 is not read.
    QByteArray r = rec.leftJustified(kLargoRegistro, ' ', true);
    MascaraConsulta m;
    int pos = 0;
    m.NombreMascara = suite::fromCp1252(r.mid(pos, kNombre));
    pos += kNombre;
    m.TablaMascara = suite::fromCp1252(r.mid(pos, kTabla));
    pos += kTabla;
    m.CamposMascara = suite::fromCp1252(r.mid(pos, kCampos));
    pos += kCampos;
    m.CondicionMascara = suite::fromCp1252(r.mid(pos, kCondicion));
    return m;
}

void agregarMascara(const QString& archivo, const MascaraConsulta& m) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadWrite)) {
        throw ado::AdoError(75, QStringLiteral("No se pudo abrir el archivo de consultas %1: %2").arg(archivo, f.errorString()),
                            QStringLiteral("DefinirConsultas"));
    }
    // Record numbers start at 1; the next one goes right after the last whole
    // record, so a torn trailing record is overwritten rather than kept.
    const qint64 registro = f.size() / MascaraConsulta::kLargoRegistro + 1;
    const QByteArray bytes = m.aBytes();
    // Example: a 2500-byte file gives 2500 / 1202 + 1 = 3, so writing starts at byte 2404, over
    // its 96 stray bytes.
    if (!f.seek((registro - 1) * MascaraConsulta::kLargoRegistro) || f.write(bytes) != bytes.size()) {
        throw ado::AdoError(75, QStringLiteral("No se pudo escribir el archivo de consultas %1: %2").arg(archivo, f.errorString()),
                            QStringLiteral("DefinirConsultas"));
    }
}

std::vector<MascaraConsulta> leerMascaras(const QString& archivo) {
    std::vector<MascaraConsulta> out;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray todo = f.readAll();
    // Only whole records are read: a 2500-byte file yields two, and its last 96 bytes are skipped.
    for (qsizetype pos = 0; pos + MascaraConsulta::kLargoRegistro <= todo.size(); pos += MascaraConsulta::kLargoRegistro)
        out.push_back(MascaraConsulta::desdeBytes(todo.mid(pos, MascaraConsulta::kLargoRegistro)));
    return out;
}
