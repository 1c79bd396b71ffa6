#include "Captura.h"

#include "transmissions/FrmControlCendral.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void programarCaptura(QWidget& ventana) {
    const QString archivo = qEnvironmentVariable("CENDRAL_CAPTURA");
    if (archivo.isEmpty()) return;
    auto* frm = qobject_cast<FrmControlCendral*>(&ventana);
    // CENDRAL_CAPTURA_FECHA types a date first; CENDRAL_CAPTURA_ORDEN clicks
    // that header after the load.
    const QString fecha = qEnvironmentVariable("CENDRAL_CAPTURA_FECHA");
    const int orden = qEnvironmentVariableIntValue("CENDRAL_CAPTURA_ORDEN");
    QTimer::singleShot(300, &ventana, [frm, fecha, orden] {
        if (!frm) return;
        if (!fecha.isEmpty()) {
            frm->txtFields()->setText(fecha);
            frm->logica().setFecha(fecha);
        }
        frm->logica().CargarTransmisiones();
        if (orden > 0) frm->logica().ClickColumna(orden);
    });
    QTimer::singleShot(900, &ventana, [&ventana, archivo] {
        if (!ventana.grab().save(archivo)) std::fprintf(stderr, "No se pudo guardar %s\n", qPrintable(archivo));
        ventana.close();
    });
}
