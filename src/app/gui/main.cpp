// cendral: the window "Control de Transmisión y Recepción de Información Contable".
// Its one argument is the suite's parameter string ("@Server=...;@DbName=...;");
// a shell may split it at blanks, so several arguments are joined back.
#include "database/DB_Dll.h"
#include "database/FrmAcceso.h"
#include "lookup/DialogosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/Sesion.h"
#include "suitelib/PantallaQt.h"
#include "suitelib/QtInteraction.h"
#include "transmissions/FrmControlCendral.h"

#include <QApplication>
#include <QStringList>

#include "Captura.h"
#include "ConsultaDesdeLinea.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cendral"));
    // Operators read Spanish: the calendar's names and the edit boxes' menus
    // too. Without Qt's translations those stay in English, and nothing else.
    if (!suite::useSpanish(app))
        qWarning("cendral: no se encontraron las traducciones de Qt al español (qt6-translations-l10n)");
    // The logic libraries show no widget of their own: the screen's measures,
    // the access dialog and the lookups' dialogs are the window's, given here.
    suite::instalarPantallaQt();
    DB_Dll::instalarDialogoAcceso(&FrmAcceso::pedir);
    instalarDialogosConsulta();
    if (const auto salida = consultaDesdeLinea(QApplication::arguments())) return *salida;

    const QString parametros = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    suite::QtInteraction ui;
    Sesion sesion(ui);
    // The shared lookup object is the real lookup service, not a bare settings holder.
    instalarConsultas(sesion);
    FrmControlCendral ventana(sesion);
    // No connection (the access dialog cancelled, or a failed open given up):
    // the program ends before its window shows.
    if (!ventana.Cargar(parametros)) return 0;
    ui.setParentWindow(&ventana);
    ventana.show();
    programarCaptura(ventana);
    return app.exec();
}
