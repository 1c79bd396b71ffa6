/*
 * Builds the one message the operator reads when an annulment ends, from a ResultadoAnulacion and
 * the list of tables with keyless records. A stopped run reports the records set back to 0 and the
 * applications removed, then the tables still pending and the keyless records. An unstopped run
 * with pending tables says the transmission was not marked. Otherwise only keyless records are
 * told, or nothing at all. motivoFallo turns an engine error into the reason written in those
 * lines.
 */
#include "transmissions/AnulacionAviso.h"

#include "database/CodigosMotor.h"
#include "database/DB_Dll.h"
#include "suitelib/Text.h"

namespace {

const QString kSalto = QStringLiteral("\r\n");

// The singular is used only for exactly 1, so cantidad(0, "registro", "registros") gives "0
// registros".
QString cantidad(long n, const char* uno, const char* varios) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
}

QString linea(const TablaPendiente& p) {
    QString t = QStringLiteral("  ") + p.tabla + QStringLiteral(": ");
    // A negative count means it is unknown, so only the reason is written: {MV_CPTE, -1, "x"}
    // gives "  MV_CPTE: x".
    if (p.registros >= 0) t += cantidad(p.registros, "registro", "registros") + QStringLiteral("; ");
    return t + p.motivo;
}

// `total` comes from r.sinClave and need not be the sum of `tablas`; an empty list leaves out the
// parentheses.
QString sinClaves(long total, const std::vector<TablaSinClave>& tablas) {
    QStringList detalle;
    for (const TablaSinClave& t : tablas) detalle << QStringLiteral("%1: %2").arg(t.tabla).arg(t.registros);
    QString texto = QStringLiteral("%1 sin valores de clave que los identifiquen, que no se actualizaron").arg(total);
    if (!detalle.isEmpty()) texto += QStringLiteral(" (") + detalle.join(QStringLiteral(", ")) + QLatin1Char(')');
    return texto + QLatin1Char('.');
}

}  // namespace

bool discoLleno(const ado::Error& e) { return codigos::esDiscoLleno(e); }

QString motivoFallo(const ado::Error& e) {
    const QString mensaje = DB_Dll::ocultarPassword(e.Description).trimmed();
    // A full disk gets a fixed phrase, with the engine's message in parentheses only when it has
    // one.
    if (discoLleno(e))
        return QStringLiteral("el disco o la base de datos está llena") +
               (mensaje.isEmpty() ? QString() : QStringLiteral(" (") + mensaje + QLatin1Char(')'));
    return mensaje.isEmpty() ? QStringLiteral("el motor de la base de datos no dio el motivo") : mensaje;
}

QString avisoAnulacion(const ResultadoAnulacion& r, const QString& numero, const std::vector<TablaSinClave>& sinClave) {
    QString texto;
    if (r.detenida) {
        texto = QStringLiteral("Se detuvo la anulación de la transmisión %1: ").arg(numero) +
                (r.registros == 0   ? QStringLiteral("ningún registro volvió a 0")
                 : r.registros == 1 ? QStringLiteral("1 registro volvió a 0")
                                    : QStringLiteral("%1 registros volvieron a 0").arg(r.registros));
        if (r.aplicaciones > 0)
            texto += r.aplicaciones == 1 ? QStringLiteral(" y se eliminó 1 aplicación enviada")
                                         : QStringLiteral(" y se eliminaron %1 aplicaciones enviadas").arg(r.aplicaciones);
        texto += QLatin1Char('.');
        if (!r.pendientes.empty()) {
            texto += kSalto + QStringLiteral("Además, estos registros conservan su número:");
            for (const TablaPendiente& p : r.pendientes) texto += kSalto + linea(p);
        }
        if (r.sinClave > 0) texto += kSalto + sinClaves(r.sinClave, sinClave);
        return texto + kSalto +
               QStringLiteral("La transmisión sigue en la lista: elimínela de nuevo para terminar la anulación.");
    }
    // Pending records with no stop mean the mark was skipped, so the operator is told to delete
    // the transmission again.
    if (!r.pendientes.empty()) {
        texto = QStringLiteral("La transmisión %1 no se marcó como anulada: estos registros conservan su número y la "
                               "próxima transmisión no los enviaría.")
                    .arg(numero);
        for (const TablaPendiente& p : r.pendientes) texto += kSalto + linea(p);
        if (r.sinClave > 0) texto += kSalto + sinClaves(r.sinClave, sinClave);
        return texto + kSalto +
               QStringLiteral("La transmisión sigue en la lista: cuando se resuelva la causa, elimínela de nuevo para "
                              "terminar la anulación.");
    }
    // An empty result tells the caller there is nothing to show.
    if (r.sinClave == 0) return {};
    return QStringLiteral("Algunos registros conservan el número de la transmisión %1:").arg(numero) + kSalto +
           sinClaves(r.sinClave, sinClave);
}
