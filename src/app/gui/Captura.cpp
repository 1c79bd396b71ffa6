/*
 * Arms timers on the shown window when CENDRAL_CAPTURA names an image file. At 300 ms a
 * FrmControlCendral gets the optional date, loads its list, clicks the optional header and selects
 * the row whose third column holds the optional code. At 800 ms any modal message is saved beside
 * the file. At 900 ms the window itself is saved and closed. The timers have the window as
 * context, so none fires once it is gone.
 */
#include "Captura.h"

#include "transmissions/FrmControlCendral.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>

void programarCaptura(QWidget& ventana) {
    const QString archivo = qEnvironmentVariable("CENDRAL_CAPTURA");
    if (archivo.isEmpty()) return;
    // Null when the window is another kind; the 300 ms step then does nothing, and the window is
    // saved as it first showed.
    auto* frm = qobject_cast<FrmControlCendral*>(&ventana);
    // CENDRAL_CAPTURA_FECHA types a date first; CENDRAL_CAPTURA_ORDEN clicks
    // that header after the load; CENDRAL_CAPTURA_CODIGO picks the exchange of
    // that code in the list, and a message it raises is saved beside the
    // window as FILE-aviso.png.
    const QString fecha = qEnvironmentVariable("CENDRAL_CAPTURA_FECHA");
    const int orden = qEnvironmentVariableIntValue("CENDRAL_CAPTURA_ORDEN");
    const QString codigo = qEnvironmentVariable("CENDRAL_CAPTURA_CODIGO");
    if (!codigo.isEmpty()) {
        QTimer::singleShot(800, &ventana, [archivo] {
            QWidget* aviso = QApplication::activeModalWidget();
            if (!aviso) return;
            // The suffix goes before the last dot, or at the end when there is none: "shot.png"
            // becomes "shot-aviso.png", and "shot" becomes "shot-aviso".
            const qsizetype punto = archivo.lastIndexOf(QLatin1Char('.'));
            QString nombre = archivo;
            nombre.insert(punto < 0 ? nombre.size() : punto, QStringLiteral("-aviso"));
            aviso->grab().save(nombre);
        });
    }
    QTimer::singleShot(300, &ventana, [frm, fecha, orden, codigo] {
        if (!frm) return;
        if (!fecha.isEmpty()) {
            frm->txtFields()->setText(fecha);
            frm->logica().setFecha(fecha);
        }
        frm->logica().CargarTransmisiones();
        if (orden > 0) frm->logica().ClickColumna(orden);
        if (codigo.isEmpty()) return;
        QTreeWidget* lista = frm->lvwControl();
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            if (lista->topLevelItem(i)->text(2) == codigo) {
                lista->setCurrentItem(lista->topLevelItem(i));
                break;
            }
        }
    });
    QTimer::singleShot(900, &ventana, [&ventana, archivo] {
        if (!ventana.grab().save(archivo)) std::fprintf(stderr, "No se pudo guardar %s\n", qPrintable(archivo));
        ventana.close();
    });
}
