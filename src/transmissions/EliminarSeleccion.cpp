// Deleting the selected exchange (BORRAR, GRABAR).
#include "transmissions/EliminarSeleccion.h"

#include "database/DB_Valores.h"
#include "database/Guardas.h"
#include "startup/Cierre.h"
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/Auditoria.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

const ItemLista& seleccionado(const ControlCendral& control) {
    const ItemLista* item = control.itemSeleccionado();
    if (!item)
        throw ado::AdoError(91, QStringLiteral("No hay ningún intercambio seleccionado en la lista."),
                            QStringLiteral("Cendral"));
    return *item;
}

// The exchange's number as a 32-bit integer, rounded as the suite converts.
long numeroDe(const QString& codigo) {
    bool ok = false;
    const double valor = codigo.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        throw ado::AdoError(ado::errTypeMismatch,
                            QStringLiteral("El código del intercambio seleccionado no es un número: «%1».").arg(codigo),
                            QStringLiteral("Cendral"));
    const double redondeado = std::nearbyint(valor);
    if (redondeado < std::numeric_limits<qint32>::min() || redondeado > std::numeric_limits<qint32>::max())
        throw ado::AdoError(6, QStringLiteral("El código del intercambio seleccionado es demasiado grande: «%1».").arg(codigo),
                            QStringLiteral("Cendral"));
    return static_cast<long>(redondeado);
}

// The number, or nullopt where numeroDe would throw (the error comes after
// the question, as it always has).
std::optional<long> numeroSiEs(const QString& codigo) {
    try {
        return numeroDe(codigo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool EliminarRecepcion(DB_Dll& db, suite::Interaction& ui, long numero) {
    // Both deletions or neither: rolled back on every way out unless committed.
    TransaccionGuardada transaccion(db.gCnn());
    bool hecho = transaccion.comenzar();
    const QVariantList valores{static_cast<qlonglong>(numero)};
    // In MV_TRANSMISIONES "R" is a retransmission: the reception's own row is
    // the one of its number whose kind is none of the sender's.
    const QString pasos[] = {
        QStringLiteral("DELETE MV_ASIENTOS WHERE RECEPCION = ?"),
        QStringLiteral("DELETE MV_TRANSMISIONES WHERE TRANSMISION = ? AND (TIPO IS NULL OR UPPER(TIPO) NOT IN ('T', 'R', 'M'))"),
    };
    for (const QString& paso : pasos) {
        if (!hecho) break;
        QString sentencia = paso;
        long filas = 0;
        hecho = static_cast<bool>(EjecutaConsultaSQLConValores(db, sentencia, valores, filas));
    }
    hecho = hecho && transaccion.confirmar();
    if (!hecho) {
        transaccion.deshacer();
        ui.messageBox(QStringLiteral("No se pudo realizar la operación!!!"), suite::vbOKOnly + suite::vbCritical,
                      QStringLiteral("Aviso al usuario"));
    }
    return hecho;
}

bool cambioDatos(const ResultadoEliminacion& r) {
    if (r.estado != ResultadoEliminacion::Hecha) return false;
    if (r.recepcion) return r.recepcionBorrada;
    const ResultadoAnulacion& a = r.anulacion;
    return a.marcada || a.registros > 0;
}

QString resumenEliminacion(const ResultadoEliminacion& r) {
    if (r.estado != ResultadoEliminacion::Hecha) return {};
    const QString codigo = QString::number(r.numero);
    if (r.recepcion) return QStringLiteral("Recepción %1 eliminada.").arg(codigo);
    const ResultadoAnulacion& a = r.anulacion;
    // Only a transmission's annulment touches data.
    if (!suite::equalsNoCase(r.tipo, QStringLiteral("T")))
        return QStringLiteral("%1 %2: no se modificó ningún dato.").arg(r.etiqueta, codigo);
    const QString vueltos = a.registros == 1 ? QStringLiteral("1 registro vuelto a 0")
                                             : QStringLiteral("%1 registros vueltos a 0").arg(a.registros);
    const long sinCambiar = a.sinClave + a.fallidos;
    QString resto;
    if (sinCambiar == 1) resto = QStringLiteral("; 1 registro no se pudo cambiar");
    else if (sinCambiar > 1) resto = QStringLiteral("; %1 registros no se pudieron cambiar").arg(sinCambiar);
    if (a.detenida)
        return QStringLiteral("Anulación de la transmisión %1 detenida: %2%3. La transmisión sigue en la lista.")
            .arg(codigo, vueltos, resto);
    if (!a.marcada)
        return QStringLiteral("Transmisión %1: %2%3, pero no se pudo marcar anulada.").arg(codigo, vueltos, resto);
    return QStringLiteral("Transmisión %1 anulada: %2%3.").arg(codigo, vueltos, resto);
}

ResultadoEliminacion EliminarIntercambioSeleccionado(ControlCendral& control, const AjustesAnulacion& ajustes,
                                                     const AjustesRecuento& ajustesRecuento) {
    Sesion& sesion = control.sesion();
    ResultadoEliminacion r;
    bool confirmado = false;

    emit control.cursorEspera();
    // The pointer comes back whichever way this ends, an exception included.
    const AlSalir puntero([&] { emit control.cursorNormal(); });
    suite::runSteps(
        {
            [&] {
                const ItemLista& item = seleccionado(control);
                const TipoIntercambio& clase = tipoPorEtiqueta(item.tipo());
                r.etiqueta = item.tipo();
                r.tipo = clase.tipo;
                r.recepcion = clase.recepcion();
                // What the answer would change, counted before asking (a
                // second at most); the count's thread and connection are
                // gone before anything is written.
                std::optional<RecuentoEliminacion> recuento;
                if (const std::optional<long> numero = numeroSiEs(item.codigo()))
                    recuento.emplace(sesion.db(), clase, *numero, ajustesRecuento);
                const int respuesta = sesion.ui().messageBoxWithDetail(
                    clase.confirmacion, recuento ? recuento->detalle() : QString(),
                    suite::vbYesNo + suite::vbQuestion + suite::vbDefaultButton2, QStringLiteral("ATENCIÓN"));
                confirmado = respuesta == suite::vbYes;
                if (!confirmado) r.estado = ResultadoEliminacion::Rechazada;
            },
            [&] {
                if (!confirmado) return;
                const ItemLista& item = seleccionado(control);
                r.numero = numeroDe(item.codigo());
                if (r.recepcion) {
                    // The annulment would take the reception's number for a
                    // transmission's and reset that transmission's records.
                    r.recepcionBorrada = EliminarRecepcion(sesion.db(), sesion.ui(), r.numero);
                    if (!r.recepcionBorrada) {
                        // Rolled back and already reported: GRABAR must not
                        // carry on as after a deletion.
                        control.setFallo(true);
                        r.estado = ResultadoEliminacion::Fallida;
                        return;
                    }
                } else {
                    r.anulacion = AnularTransmision(sesion, r.numero, r.tipo, ajustes);
                }
                r.estado = ResultadoEliminacion::Hecha;
            },
            [&] {
                if (r.estado != ResultadoEliminacion::Hecha) return;
                control.Inicializa();
                if (!cambioDatos(r)) {
                    control.setTextoEstado(resumenEliminacion(r));
                    return;
                }
                // The list shows what is left, as F9 would show it, so that
                // the exchange just deleted cannot be picked again.
                control.CargarTransmisiones();
                control.setTextoEstado(resumenEliminacion(r));
                // The grid follows the list: the detail of the exchange now selected.
                if (control.tieneGrilla()) control.ListaRecibeFoco();
            },
        },
        [&](const ado::AdoError& e) {
            sesion.utilidades().Reset(0);
            control.setFallo(true);
            r.estado = ResultadoEliminacion::Fallida;
            return MensajeError(sesion, e, QString());
        });
    // Whatever a confirmed deletion came to, done, stopped or failed, is on record.
    if (confirmado && !auditoria::anotarEliminacion(sesion, r))
        sesion.ui().messageBox(QStringLiteral("No se pudo anotar la eliminación en ") +
                                   auditoria::ruta(sesion.carpetaPrograma) + QStringLiteral("."),
                               suite::vbOKOnly + suite::vbExclamation, QStringLiteral("Aviso al Operador"));
    return r;
}

void ControlCendral::EliminarSeleccion() { EliminarIntercambioSeleccionado(*this); }
