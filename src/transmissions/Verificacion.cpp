#include "transmissions/Verificacion.h"

#include "database/DB_Dll.h"
#include "database/LiteralFecha.h"
#include "suitelib/Text.h"
#include "transmissions/ControlRecepcion.h"

#include <algorithm>
#include <map>
#include <set>

namespace verificacion {

namespace {

// A reception is any kind that is not one of the sender's.
const QString kEsRecepcion = QStringLiteral("(TIPO IS NULL OR UPPER(TIPO) NOT IN ('T', 'R', 'M'))");
const QString kNoAnulada = QStringLiteral("(ANULADO = 0 OR ANULADO IS NULL)");

QString condicionRecepciones(const Periodo& periodo, DialectoSql dialecto) {
    QString c = kEsRecepcion + QStringLiteral(" AND ") + kNoAnulada;
    const QString p = condicionPeriodo(QStringLiteral("FECHA"), periodo, dialecto);
    if (!p.isEmpty()) c += QStringLiteral(" AND ") + p;
    return c;
}

// Operators read dates day first, whatever the engine keeps.
QString textoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QString)
        if (const auto d = suite::parseDate(v.toString())) return d->date().toString(QStringLiteral("dd/MM/yyyy"));
    return suite::displayText(v);
}

// The reception's number as a key: "5002" and "5002.0" are the same reception.
QString clave(const QVariant& v) {
    bool ok = false;
    const qlonglong n = suite::displayText(v).trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : suite::displayText(v).trimmed();
}

}  // namespace

QString condicionPeriodo(const QString& campo, const Periodo& periodo, DialectoSql dialecto) {
    QStringList partes;
    if (periodo.desde) partes << campo + QStringLiteral(" >= ") + literalFecha(*periodo.desde, dialecto);
    // The whole last day, whatever time is stored.
    if (periodo.hasta) partes << campo + QStringLiteral(" < ") + literalFecha(periodo.hasta->addDays(1), dialecto);
    return partes.join(QStringLiteral(" AND "));
}

QString consultaRecepciones(const Periodo& periodo, DialectoSql dialecto) {
    return QStringLiteral("SELECT transmision, Fecha FROM MV_TRANSMISIONES WHERE ") +
           condicionRecepciones(periodo, dialecto) + QStringLiteral(" ORDER BY FECHA, HORA, TRANSMISION");
}

namespace {

// Received against reported, either column different as stored.
QString lecturaDistintas() {
    const auto distintos = [](const QString& a, const QString& b) {
        return QStringLiteral("%1 <> %2 OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS NOT NULL AND %2 IS NULL)").arg(a, b);
    };
    return QStringLiteral("SELECT NroRecep, Tabla, TC, Registros, Importe, RegistrosEnviados, ImporteEnviado "
                          "FROM MV_TRANSMISIONESLOG WHERE TIPO='R' AND (") +
           distintos(QStringLiteral("Registros"), QStringLiteral("RegistrosEnviados")) + QStringLiteral(" OR ") +
           distintos(QStringLiteral("Importe"), QStringLiteral("ImporteEnviado")) + QStringLiteral(")");
}

// A reception's number in an IN list: as a number when it is one (the
// column is a number), else as text between quotes.
QString literalRecepcion(const QString& codigo) {
    bool ok = false;
    codigo.toLongLong(&ok);
    return ok ? codigo : QLatin1Char('\'') + suite::sqlQuote(codigo) + QLatin1Char('\'');
}

using PorRecepcion = std::map<QString, std::vector<FilaDiferente>>;

// Reads the rows of `sql` (a consultaDiferencias) that differ as numbers
// into `porRecepcion`; false when the statement could not run.
bool leerDiferencias(DB_Dll& db, const QString& sql, PorRecepcion& porRecepcion) {
    ado::Recordset dif;
    db.AbrirRecordset(sql, dif);
    if (dif.State() == ado::adStateClosed) return false;
    bool leida = false;
    try {
        const auto texto = [&](int campo) { return suite::displayText(dif.Fields(campo).Value()); };
        for (; !dif.Eof(); dif.MoveNext()) {
            FilaDiferente f;
            f.registros = texto(3);
            f.importe = texto(4);
            f.registrosEnviados = texto(5);
            f.importeEnviado = texto(6);
            if (recepcion::coinciden(f.registros, f.registrosEnviados) &&
                recepcion::coinciden(f.importe, f.importeEnviado))
                continue;
            f.recepcion = clave(dif.Fields(0).Value());
            f.tabla = texto(1);
            f.tc = texto(2);
            porRecepcion[f.recepcion].push_back(std::move(f));
        }
        leida = true;
    } catch (const std::exception&) {
    }
    db.CierraRecordset(dif);
    return leida;
}

struct Recepcion {
    QString codigo;
    QString fecha;
};

// The receptions of the period in the list's order; nullopt when they could not be read.
std::optional<std::vector<Recepcion>> leerRecepciones(DB_Dll& db, const Periodo& periodo) {
    std::vector<Recepcion> recepciones;
    ado::Recordset rs;
    db.AbrirRecordset(consultaRecepciones(periodo, db.dialecto()), rs);
    if (rs.State() == ado::adStateClosed) return std::nullopt;
    bool leida = false;
    try {
        for (; !rs.Eof(); rs.MoveNext())
            recepciones.push_back({clave(rs.Fields(0).Value()), textoFecha(rs.Fields(1).Value())});
        leida = true;
    } catch (const std::exception&) {
        // A table without one of the columns: nothing can be told.
    }
    db.CierraRecordset(rs);
    if (!leida) return std::nullopt;
    return recepciones;
}

// The result of the first `revisadas` receptions, in their order.
Resultado resultado(const std::vector<Recepcion>& recepciones, size_t revisadas, PorRecepcion& porRecepcion) {
    Resultado r;
    r.recepciones = static_cast<long>(revisadas);
    r.delPeriodo = static_cast<long>(recepciones.size());
    for (size_t i = 0; i < revisadas; ++i) {
        const Recepcion& rec = recepciones[i];
        const auto it = porRecepcion.find(rec.codigo);
        if (it == porRecepcion.end()) continue;
        ++r.conDiferencias;
        for (FilaDiferente& f : it->second) {
            f.fecha = rec.fecha;
            r.filas.push_back(std::move(f));
        }
        // Two receptions of one number are one reception to the log.
        porRecepcion.erase(it);
    }
    return r;
}

}  // namespace

QString consultaDiferencias(const Periodo& periodo, DialectoSql dialecto) {
    // Values equal as stored are equal as numbers too: only the others come
    // back, so a period whose receptions match reads next to nothing.
    return lecturaDistintas() + QStringLiteral(" AND NroRecep IN (SELECT transmision FROM MV_TRANSMISIONES WHERE ") +
           condicionRecepciones(periodo, dialecto) + QStringLiteral(")");
}

QString consultaDiferencias(const QStringList& recepciones) {
    QStringList literales;
    for (const QString& r : recepciones) literales << literalRecepcion(r);
    return lecturaDistintas() + QStringLiteral(" AND NroRecep IN (") + literales.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

std::optional<Resultado> verificarRecepciones(DB_Dll& db, const Periodo& periodo) {
    const std::optional<std::vector<Recepcion>> recepciones = leerRecepciones(db, periodo);
    if (!recepciones) return std::nullopt;
    PorRecepcion porRecepcion;
    if (!leerDiferencias(db, consultaDiferencias(periodo, db.dialecto()), porRecepcion)) return std::nullopt;
    return resultado(*recepciones, recepciones->size(), porRecepcion);
}

std::optional<Resultado> verificarRecepciones(DB_Dll& db, const Periodo& periodo, const Avance& avance,
                                              long porConsulta) {
    const std::optional<std::vector<Recepcion>> recepciones = leerRecepciones(db, periodo);
    if (!recepciones) return std::nullopt;
    const size_t total = recepciones->size();
    const long tamano = std::max(1L, porConsulta);
    PorRecepcion porRecepcion;
    std::set<QString> vistas;
    size_t hasta = 0;  // the receptions before it are checked
    bool detenida = avance && total > 0 && avance(0, static_cast<long>(total));
    while (!detenida && hasta < total) {
        // The next numbers not yet asked for; a number seen before is checked already.
        QStringList grupo;
        size_t fin = hasta;
        while (fin < total && (grupo.size() < tamano || vistas.count((*recepciones)[fin].codigo) > 0)) {
            if (vistas.insert((*recepciones)[fin].codigo).second) grupo << (*recepciones)[fin].codigo;
            ++fin;
        }
        if (!grupo.isEmpty() && !leerDiferencias(db, consultaDiferencias(grupo), porRecepcion)) return std::nullopt;
        hasta = fin;
        if (avance && avance(static_cast<long>(hasta), static_cast<long>(total)) && hasta < total) detenida = true;
    }
    Resultado r = resultado(*recepciones, hasta, porRecepcion);
    r.detenida = detenida;
    return r;
}

}  // namespace verificacion
