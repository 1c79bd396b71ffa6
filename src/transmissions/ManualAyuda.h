#pragma once
// Where F1 finds the user manual: the Spanish HTML pages installed with the
// program, the source tree's copy when run from a build, or the help file of
// the settings as a last resort.
#include <QString>

namespace ayuda {

// The manual's page for a window, by the window's object name; the contents
// page for a window it does not know.
QString paginaDe(const QString& ventana);

// The folder of the manual: <folder of the executable>/../share/cendral/manual
// when installed there, else `fuentes`/docs/manual; empty when neither holds
// the manual's contents page.
QString carpetaManual(const QString& carpetaEjecutable, const QString& fuentes);

// The file F1 opens for `pagina`: that page of the manual (its contents page
// when the page is missing), else the settings' help file `ajuste` when it
// exists; empty when there is nothing to open.
QString archivoAyuda(const QString& carpetaEjecutable, const QString& fuentes, const QString& ajuste,
                     const QString& pagina);

// The source tree this program was built from.
QString carpetaFuentes();

}  // namespace ayuda
