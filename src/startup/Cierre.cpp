/*
 * Ends a session and reports errors for the suite. CerrarSesion writes the exit time to this run's
 * CONTROL_ACCESO row and then frees the session's objects. MensajeError turns an error into the
 * matching message box and a dialog answer. Pausa waits while keeping the interface responsive.
 */
#include "startup/Cierre.h"

#include "startup/Sesion.h"
#include "suitelib/Steps.h"
#include "suitelib/Text.h"

#include <chrono>
#include <thread>

namespace {

const QString kSalto = QStringLiteral("\r\n");

QString textoConversion(const QString& campo) {
    return QStringLiteral("Verifique las siguientes opciones: ") + kSalto + kSalto +
           QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + kSalto + kSalto +
           QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + kSalto + kSalto +
           QStringLiteral("En el campo: ") + campo;
}

}  // namespace

// Both patterns are fixed and do not follow the system's settings.
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

void RegistrarEgreso(Sesion& sesion) {
    // Without the number of this run's access row the update could change no
    // row (or, worse, another run's), so nothing is sent.
    if (sesion.idAcceso == 0 || !sesion.tieneDb()) return;
    DB_Dll& db = sesion.db();
    try {
        // To the minute, as the suite records it; written in the engine's own
        // form, since a day-month text is read month first by a server whose
        // session speaks English.
        const QDateTime ahora = db.clock();
        // Seconds are dropped, so 18:42:57 is written as 18:42.
        const QDateTime egreso(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
        // EGRESO IS NULL stops a second call from overwriting the exit time already recorded.
        QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = ") +
                      literalFecha(egreso, db.dialecto()) + QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                      QStringLiteral(" ID = ") + QString::number(sesion.idAcceso);
        long afectados = 0;
        db.EjecutaConsultaSQL(sql, afectados);
    } catch (const std::exception& e) {
        const ado::AdoError err = suite::asAdoError(e);
        sesion.ui().messageBox(err.Description(), suite::vbOKOnly);
    }
}

void CerrarSesion(Sesion& sesion) {
    RegistrarEgreso(sesion);
    sesion.liberarObjetos();
}

short MensajeError(Sesion& sesion, const ado::AdoError& error, const QString& campo) {
    suite::Interaction& ui = sesion.ui();
    // Each path that shows its own message returns 0. Conversion errors are recognised before the
    // connection's errors are looked at.
    if (error.Number() == ado::errConversion) {
        ui.messageBox(textoConversion(campo), suite::vbCritical, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    if (sesion.tieneDb()) {
        ado::Errors& errores = sesion.db().gCnn().GetErrors();
        // Only the first engine error is examined. Native numbers 1010, 515 and 2627 get the
        // conversion, null and duplicate-key messages.
        if (errores.Count() > 0) {
            const ado::Error primero = errores.Item(0);
            const QString descripcion = QStringLiteral("Descripcion del Error: ") + QString::number(primero.NativeError) +
                                        QStringLiteral(" - ") + primero.Description;
            bool explicado = true;
            switch (primero.NativeError) {
            case 1010:
                ui.messageBox(textoConversion(campo), suite::vbCritical, QStringLiteral("Error en conversion de datos "));
                break;
            case 515:
                ui.messageBox(descripcion, suite::vbCritical,
                              QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
                break;
            case 2627:
                ui.messageBox(descripcion + kSalto + kSalto +
                                  QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente "
                                                 "grabar nuevamente"),
                              suite::vbCritical, QStringLiteral("Clave Duplicada"));
                break;
            default:
                explicado = false;
            }
            if (explicado) {
                // The connection's errors are cleared once explained, so a later call does not
                // report them again.
                errores.Clear();
                return 0;
            }
        }
    }
    const int respuesta = sesion.utilidades().DialogoError(error, {}, QStringLiteral("Actualizar Datos"));
    // Only Abort, Retry and Ignore reach the caller; any other answer becomes 0.
    switch (respuesta) {
    case suite::vbAbort:
    case suite::vbRetry:
    case suite::vbIgnore:
        return static_cast<short>(respuesta);
    default:
        return 0;
    }
}

void Pausa(Sesion& sesion, short milisegundos) {
    // A steady clock does not jump at midnight or when the system time is set.
    using reloj = std::chrono::steady_clock;
    // Events are processed at least once, even for a zero or negative count. The loop sleeps 1 ms
    // between rounds rather than spinning.
    const auto fin = reloj::now() + std::chrono::milliseconds(milisegundos);
    do {
        sesion.ui().processEvents();
        if (reloj::now() >= fin) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (reloj::now() < fin);
}
