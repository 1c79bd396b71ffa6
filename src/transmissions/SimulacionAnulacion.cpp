/*
 * Previews an annulment without writing anything. simularAnulacion walks tablasAnulacion() in
 * order. For most tables, tabla reads the records through UbicacionRegistros the way the annulment
 * does, counting the records that yield a statement and those that lack key values. For
 * MV_APLICACION it counts the rows of the auxiliary table instead. contar and the reads share the
 * connection's error collection, which is cleared before each open so that its first error belongs
 * to that statement. `detener` is polled before each table and every 4096 records, and when it
 * says stop the counts so far are returned with detenida set.
 */
#include "transmissions/SimulacionAnulacion.h"

#include "database/DB_Dll.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/AnulacionAviso.h"
#include "transmissions/AnulacionUbicacion.h"
#include "transmissions/AnularTransmision.h"

namespace {

const QString kAplicacion = QStringLiteral("MV_APLICACION");
const QString kAuxiliar = QStringLiteral("AUX_MV_APLICACION_TR");

// A table the database does not have holds nothing to reset, as in the annulment.
bool tablaInexistente(const ado::Error& e) {
    return e.Number == ado::hrNoSuchTable || e.NativeError == 208 || e.NativeError == 942 ||
           e.SQLState == QLatin1String("42S02");
}

// Meaningful only because every caller clears the collection just before opening its statement.
std::optional<ado::Error> ultimoError(DB_Dll& db) {
    const ado::Errors& errores = db.gCnn().GetErrors();
    if (errores.Count() == 0) return std::nullopt;
    return errores.Item(0);
}

// The first value of the first row of `sql`; nullopt when it cannot be read,
// with the error in `error`.
std::optional<long> contar(DB_Dll& db, const QString& sql, std::optional<ado::Error>* error = nullptr) {
    ado::Recordset rs;
    db.gCnn().GetErrors().Clear();
    db.AbrirRecordset(sql, rs);
    // A closed recordset means the statement failed. An empty result or a first value that does
    // not convert also gives nullopt, but leaves `error` untouched.
    if (rs.State() == ado::adStateClosed) {
        if (error) *error = ultimoError(db);
        return std::nullopt;
    }
    std::optional<long> n;
    if (!rs.Eof()) {
        bool ok = false;
        const long valor = static_cast<long>(rs.Fields(0).Value().toLongLong(&ok));
        if (ok) n = valor;
    }
    db.CierraRecordset(rs);
    return n;
}

// How many records are read between two questions to `detener`.
constexpr long kRegistrosEntrePreguntas = 4096;

// `cortada` comes back true when `detener` ended the read of the records.
TablaSimulada tabla(DB_Dll& db, const QString& t, const QString& numero, const std::function<bool()>& detener,
                    bool& cortada) {
    TablaSimulada r;
    r.tabla = t;
    UbicacionRegistros ubicacion(db, t, numero);
    // An absent table returns an empty result, which the caller leaves out of the list.
    if (!ubicacion.existe()) return r;
    // Without a key column no record can be reset, so every row of the transmission is reported as
    // sinClave with the reason. For example, 12 rows gives sinClave 12. A count of 0 reports
    // nothing, and a failed count reports the reason with 0.
    if (const QString falta = ubicacion.faltaClave(); !falta.isEmpty()) {
        const std::optional<long> n =
            contar(db, QStringLiteral("SELECT COUNT(*) FROM @Admin_") + t + QStringLiteral(" WHERE TRANSMISION = ") + numero);
        if (n && *n == 0) return r;
        r.motivo = QStringLiteral("la tabla no tiene la columna clave %1").arg(falta);
        r.sinClave = n.value_or(0);
        return r;
    }
    ado::Recordset rs;
    db.gCnn().GetErrors().Clear();
    db.AbrirRecordset(ubicacion.lectura(), rs);
    if (rs.State() == ado::adStateClosed) {
        const std::optional<ado::Error> e = ultimoError(db);
        // A missing table stays silent, as in the annulment. Any other failure, or a failure with
        // no error recorded, sets motivo.
        if (!e || !tablaInexistente(*e))
            r.motivo = QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString());
        return r;
    }
    try {
        if (!rs.Eof()) {
            // prepararClaves needs a current row, so it runs only when the read is not empty.
            if (const QString falta = ubicacion.prepararClaves(rs); !falta.isEmpty()) {
                r.motivo = QStringLiteral("la tabla no tiene la columna clave %1").arg(falta);
                r.sinClave = rs.RecordCount();
            } else {
                // leidos starts at 1, so `detener` is first asked when leidos reaches 4096, before
                // that record is judged. A cut after 4095 counted records leaves exactly those
                // counts.
                for (long leidos = 1; !rs.Eof(); rs.MoveNext(), ++leidos) {
                    if (detener && leidos % kRegistrosEntrePreguntas == 0 && detener()) {
                        cortada = true;
                        break;
                    }
                    SentenciaAnulacion s;
                    if (ubicacion.sentencia(rs, s)) ++r.registros;
                    else ++r.sinClave;
                }
            }
        }
    } catch (const std::exception& e) {
        // A failure partway through keeps the counts made so far alongside the reason.
        r.motivo = QStringLiteral("no se pudo leer la tabla: ") + suite::asAdoError(e).Description();
    }
    // Reached after the try and after a caught exception, so the recordset is closed in both
    // cases.
    db.CierraRecordset(rs);
    return r;
}

}  // namespace

SimulacionAnulacion simularAnulacion(DB_Dll& db, long numero, const std::function<bool()>& detener) {
    const QString n = QString::number(numero);
    SimulacionAnulacion s;
    for (const QString& t : tablasAnulacion()) {
        // Checked before a table is opened, so a stop here adds no partial table.
        if (detener && detener()) {
            s.detenida = true;
            break;
        }
        TablaSimulada r;
        // Case-insensitive match. The rows are reported under the auxiliary table's name and added
        // to aplicaciones, never to registros or sinClave.
        if (suite::equalsNoCase(t, kAplicacion)) {
            // The applications sent are forgotten; MV_APLICACION keeps its marks.
            r.tabla = kAuxiliar;
            std::optional<ado::Error> e;
            const std::optional<long> c =
                contar(db, QStringLiteral("SELECT COUNT(*) FROM ") + kAuxiliar + QStringLiteral(" WHERE TRANSMISION = ") + n, &e);
            if (c) r.registros = *c;
            else if (!e || !tablaInexistente(*e))
                r.motivo = QStringLiteral("no se pudo leer la tabla: ") + (e ? motivoFallo(*e) : QString());
            s.aplicaciones += r.registros;
        } else {
            // tabla sets s.detenida through its reference when `detener` cut the read inside the
            // table.
            r = tabla(db, t, n, detener, s.detenida);
            s.registros += r.registros;
            s.sinClave += r.sinClave;
        }
        // A table read cleanly with nothing to reset is left out.
        if (r.registros > 0 || r.sinClave > 0 || !r.motivo.isEmpty()) s.tablas.push_back(r);
        // After a cut inside a table, that partial table is still listed before the walk ends.
        if (s.detenida) break;
    }
    return s;
}

std::optional<long> asientosDeRecepcion(DB_Dll& db, long numero) {
    // The deletion's own table, not a restricted user's synonym of it.
    return contar(db, QStringLiteral("SELECT COUNT(*) FROM @Admin_MV_ASIENTOS WHERE RECEPCION = ") +
                          QString::number(numero));
}

// NULL TIPO counts as a reception, and the letter test ignores case, so 't' is excluded like 'T'.
std::optional<long> filasDeRecepcion(DB_Dll& db, long numero) {
    return contar(db, QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE TRANSMISION = ") +
                          QString::number(numero) +
                          QStringLiteral(" AND (TIPO IS NULL OR UPPER(TIPO) NOT IN ('T', 'R', 'M'))"));
}
