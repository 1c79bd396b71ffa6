#pragma once
// The record of what was deleted: every deletion and annulment, from the
// window or from cendral-cli, adds one line to AUDITORIA.LOG in the program
// folder. UTF-8, columns separated by tabs: moment, user, server, database
// (never a password), kind and code of the exchange, result, and the records
// set back to 0 per table. Lines are only ever appended, each in one write,
// so that two programs writing at once never mix them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Sesion;
struct ResultadoEliminacion;

namespace auditoria {

// Results as written.
inline const QString kHecha = QStringLiteral("hecha");
inline const QString kDetenida = QStringLiteral("detenida");
inline const QString kFallida = QStringLiteral("fallida");
inline const QString kConservados = QStringLiteral("hecha con registros conservados");

struct Linea {
    QDateTime momento;
    QString usuario;
    QString servidor;
    QString base;
    QString tipo;     // the kind's label in the list: "Transmisión", "Recepción"...
    QString codigo;
    QString resultado;
    QString registros;  // "MV_ASIENTOS: 12; V_MV_STOCK: 3"; for an annulment "aplicaciones: n" too
};

// The titles of the columns, for whoever prints the record.
QStringList titulos();

// The file in `carpeta` (the program folder).
QString ruta(const QString& carpeta);

// The line of a deletion's outcome, as written (without its line end).
QString texto(const Linea& l);
// A line read back; nullopt when it is not one of ours.
std::optional<Linea> leer(const QString& texto);

// The line for what a confirmed deletion did.
Linea lineaDe(Sesion& sesion, const ResultadoEliminacion& r, const QDateTime& momento);

// Appends `l` to `archivo`. False when it could not be written.
bool anotar(const QString& archivo, const Linea& l);
// Appends the line of a confirmed deletion to the program folder's record.
bool anotarEliminacion(Sesion& sesion, const ResultadoEliminacion& r);

// The lines of `archivo` whose day is within [desde, hasta] (either open).
// nullopt when the file exists but cannot be read; no file is no line.
std::optional<std::vector<Linea>> leerArchivo(const QString& archivo, std::optional<QDate> desde,
                                              std::optional<QDate> hasta);

}  // namespace auditoria
