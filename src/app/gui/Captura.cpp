#include "Captura.h"

#include "transmissions/FrmControlCendral.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void programarCaptura(QWidget& ventana) {
    const QString archivo = qEnvironmentVariable("CENDRAL_CAPTURA");
    if (archivo.isEmpty()) return;
    auto* frm = qobject_cast<FrmControlCendral*>(&ventana);
    QTimer::singleShot(300, &ventana, [frm] {
        if (frm) frm->logica().CargarTransmisiones();
    });
    QTimer::singleShot(900, &ventana, [&ventana, archivo] {
        if (!ventana.grab().save(archivo)) std::fprintf(stderr, "No se pudo guardar %s\n", qPrintable(archivo));
        ventana.close();
    });
}
