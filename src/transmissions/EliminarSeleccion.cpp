// Deleting the selected exchange (BORRAR, GRABAR).
#include "transmissions/EliminarSeleccion.h"

#include "startup/Cierre.h"
#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>
#include <limits>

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

}  // namespace

bool EliminarRecepcion(DB_Dll& db, suite::Interaction& ui, long numero) {
    const QString n = QString::number(numero);
    ado::Errors& errores = db.gCnn().GetErrors();
    db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
    bool iniciada = errores.Count() == 0;
    bool hecho = iniciada;
    // In MV_TRANSMISIONES "R" is a retransmission: the reception's own row is
    // the one of its number whose kind is none of the sender's.
    const QString pasos[] = {
        QStringLiteral("DELETE MV_ASIENTOS WHERE RECEPCION = ") + n,
        QStringLiteral("DELETE MV_TRANSMISIONES WHERE TRANSMISION = ") + n +
            QStringLiteral(" AND (TIPO IS NULL OR UPPER(TIPO) NOT IN ('T', 'R', 'M'))"),
        QStringLiteral("COMMIT TRANSACTION"),
    };
    for (const QString& paso : pasos) {
        if (!hecho) break;
        db.EjecutaConsultaSQL(paso);
        hecho = errores.Count() == 0;
    }
    if (!hecho) {
        // A transaction that never began is not ours to roll back.
        if (iniciada) db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        ui.messageBox(QStringLiteral("No se pudo realizar la operación!!!"), suite::vbOKOnly + suite::vbCritical,
                      QStringLiteral("Aviso al usuario"));
    }
    return hecho;
}

ResultadoEliminacion EliminarIntercambioSeleccionado(ControlCendral& control, const AjustesAnulacion& ajustes) {
    Sesion& sesion = control.sesion();
    ResultadoEliminacion r;
    bool confirmado = false;
    const bool conVentanas = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    bool relojPuesto = false;

    suite::runSteps(
        {
            [&] {
                if (conVentanas && !relojPuesto) {
                    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                    relojPuesto = true;
                }
            },
            [&] {
                const ItemLista& item = seleccionado(control);
                const TipoIntercambio& clase = tipoPorEtiqueta(item.tipo());
                r.etiqueta = item.tipo();
                r.tipo = clase.tipo;
                r.recepcion = clase.recepcion();
                const int respuesta = sesion.ui().messageBox(
                    clase.confirmacion, suite::vbYesNo + suite::vbQuestion + suite::vbDefaultButton2,
                    QStringLiteral("ATENCIÓN"));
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
                } else {
                    r.anulacion = AnularTransmision(sesion, r.numero, r.tipo, ajustes);
                }
                r.estado = ResultadoEliminacion::Hecha;
            },
            [&] {
                if (!confirmado) return;
                control.Inicializa();
                // The grid follows the change: a deleted reception leaves no
                // detail to check, a transmission's detail is read again.
                if (control.tieneGrilla()) control.MostrarDetalle(r.recepcion ? nullptr : control.itemSeleccionado());
            },
        },
        [&](const ado::AdoError& e) {
            sesion.utilidades().Reset(0);
            control.setFallo(true);
            r.estado = ResultadoEliminacion::Fallida;
            return MensajeError(sesion, e, QString());
        });
    // The pointer comes back whichever way the steps ended.
    if (relojPuesto && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    emit control.cursorNormal();
    return r;
}

void ControlCendral::EliminarSeleccion() { EliminarIntercambioSeleccionado(*this); }
