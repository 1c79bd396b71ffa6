#pragma once
// The lookup definitions file (consultas.kvr): fixed 1202-byte records of four
// space-padded Windows-1252 text fields and a CR LF, numbered from 1, no header.
#include <QString>
#include <optional>
#include <vector>

struct MascaraConsulta {
    static constexpr int kLargoRegistro = 1202;
    QString NombreMascara;     // 100 bytes
    QString TablaMascara;      // 100 bytes
    QString CamposMascara;     // 500 bytes
    QString CondicionMascara;  // 500 bytes
    // FinRegistro: bytes 13, 10

    QByteArray aBytes() const;                                 // exactly 1202 bytes
    static MascaraConsulta desdeBytes(const QByteArray& rec);  // fields as stored (padding kept)
};

// Appends one record after the last one present (record = length / 1202 + 1).
// Throws ado::AdoError when the file cannot be opened or written.
void agregarMascara(const QString& archivo, const MascaraConsulta& m);
// Reads every whole record of the file, in order; empty when it cannot be read.
std::vector<MascaraConsulta> leerMascaras(const QString& archivo);
