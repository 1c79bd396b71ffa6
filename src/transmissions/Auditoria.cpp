/*
 * Builds, writes and reads back the tab-separated lines of the deletion record. lineaDe turns a
 * deletion's outcome into a Linea, choosing its result label and its per-table counts; texto
 * flattens it through campo so that no value can break a column or a line; anotar appends it in
 * one write. leer parses a line back and drops any without eight columns or a valid moment, and
 * leerArchivo then keeps the lines whose day is in range.
 */
#include "transmissions/Auditoria.h"

#include "database/DB_Dll.h"
#include "startup/Sesion.h"
#include "suitelib/Text.h"
#include "transmissions/EliminarSeleccion.h"

#include <QFile>
#include <QFileInfo>

namespace auditoria {

namespace {

const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// leer rejects any line that does not split into exactly this many columns, so it has to match
// titulos() and texto().
constexpr int kColumnas = 8;

// A value inside one column of one line.
QString campo(const QString& v) {
    // Tabs and line breaks inside a value become spaces, so a value such as "a\tb" cannot add a
    // column or start a new line.
    QString t = v;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// Checked from the outer outcome inward. A deletion that is not Hecha is fallida. A reception
// depends only on whether it was deleted. A walked annulment is detenida when stopped and fallida
// when unmarked; when marked, any records without keys turn hecha into kConservados.
QString resultadoDe(const ResultadoEliminacion& r) {
    if (r.estado != ResultadoEliminacion::Hecha) return kFallida;
    if (r.recepcion) return r.recepcionBorrada ? kHecha : kFallida;
    const ResultadoAnulacion& a = r.anulacion;
    // Only a transmission is annulled; the other kinds change nothing.
    if (!a.recorrida) return kHecha;
    if (a.detenida) return kDetenida;
    if (!a.marcada) return kFallida;
    return a.sinClave > 0 ? kConservados : kHecha;
}

// Counts of zero for applications, keyless or failed records are left out. For example,
// MV_ASIENTOS 12, V_MV_STOCK 3 and 2 applications give "MV_ASIENTOS: 12; V_MV_STOCK: 3;
// aplicaciones: 2".
QString registrosDe(const ResultadoEliminacion& r) {
    if (r.recepcion || !r.anulacion.recorrida) return {};
    QStringList partes;
    for (const RegistrosTabla& t : r.anulacion.porTabla) partes << QStringLiteral("%1: %2").arg(t.tabla).arg(t.registros);
    if (r.anulacion.aplicaciones > 0) partes << QStringLiteral("aplicaciones: %1").arg(r.anulacion.aplicaciones);
    if (r.anulacion.sinClave > 0) partes << QStringLiteral("sin clave: %1").arg(r.anulacion.sinClave);
    if (r.anulacion.fallidos > 0) partes << QStringLiteral("sin cambiar: %1").arg(r.anulacion.fallidos);
    return partes.join(QStringLiteral("; "));
}

}  // namespace

QStringList titulos() {
    return {QStringLiteral("FECHA"), QStringLiteral("USUARIO"), QStringLiteral("SERVIDOR"), QStringLiteral("BASE"),
            QStringLiteral("TIPO"), QStringLiteral("CÓDIGO"), QStringLiteral("RESULTADO"), QStringLiteral("REGISTROS")};
}

QString ruta(const QString& carpeta) {
    QString c = carpeta.isEmpty() ? suite::programFolder() : carpeta;
    if (!c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\'))) c += QLatin1Char('/');
    return c + QStringLiteral("AUDITORIA.LOG");
}

QString texto(const Linea& l) {
    return QStringList{l.momento.toString(kFormatoMomento), campo(l.usuario), campo(l.servidor), campo(l.base),
                       campo(l.tipo), campo(l.codigo), campo(l.resultado), campo(l.registros)}
        .join(QLatin1Char('\t'));
}

std::optional<Linea> leer(const QString& t) {
    // readLine keeps the line end, and a line may end in "\r\n". Both are cut before splitting, or
    // the last column would carry them.
    QString s = t;
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r'))) s.chop(1);
    const QStringList c = s.split(QLatin1Char('\t'));
    if (c.size() != kColumnas) return std::nullopt;
    Linea l;
    l.momento = QDateTime::fromString(c[0], kFormatoMomento);
    if (!l.momento.isValid()) return std::nullopt;
    l.usuario = c[1];
    l.servidor = c[2];
    l.base = c[3];
    l.tipo = c[4];
    l.codigo = c[5];
    l.resultado = c[6];
    l.registros = c[7];
    return l;
}

Linea lineaDe(Sesion& sesion, const ResultadoEliminacion& r, const QDateTime& momento) {
    Linea l;
    l.momento = momento;
    if (sesion.tieneDb()) {
        const DB_Dll& db = sesion.db();
        l.usuario = db.gUsuario;
        l.servidor = db.gServidor;
        l.base = db.gDBName;
    }
    // A database without users (a SQLite file): whoever is logged in.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
        if (l.usuario.isEmpty()) l.usuario = qEnvironmentVariable(variable);
    l.tipo = r.etiqueta;
    l.codigo = QString::number(r.numero);
    l.resultado = resultadoDe(r);
    l.registros = registrosDe(r);
    return l;
}

bool anotar(const QString& archivo, const Linea& l) {
    QFile f(archivo);
    // Append places every write at the end of the file, and Unbuffered hands the whole line to the
    // system at once rather than through Qt's buffer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    // One write of the whole line: lines of two programs never mix.
    const QByteArray bytes = (texto(l) + QLatin1Char('\n')).toUtf8();
    const bool escrita = f.write(bytes) == bytes.size();
    f.close();
    return escrita;
}

bool anotarEliminacion(Sesion& sesion, const ResultadoEliminacion& r) {
    return anotar(ruta(sesion.carpetaPrograma), lineaDe(sesion, r, QDateTime::currentDateTime()));
}

std::optional<std::vector<Linea>> leerArchivo(const QString& archivo, std::optional<QDate> desde,
                                              std::optional<QDate> hasta) {
    std::vector<Linea> lineas;
    if (!QFileInfo::exists(archivo)) return lineas;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    while (!f.atEnd()) {
        const std::optional<Linea> l = leer(QString::fromUtf8(f.readLine()));
        // A line that is not ours is skipped rather than failing the whole read.
        if (!l) continue;
        const QDate dia = l->momento.date();
        // Both bounds are inclusive and compare only the day, so with desde and hasta on the same
        // date every line of that day is kept.
        if ((desde && dia < *desde) || (hasta && dia > *hasta)) continue;
        lineas.push_back(*l);
    }
    return lineas;
}

}  // namespace auditoria
