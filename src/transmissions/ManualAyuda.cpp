/*
 * Finds the file F1 opens. carpetaManual tries the folder installed beside the executable, then
 * the source tree, and takes a folder only when it holds index.html. archivoAyuda opens the
 * requested page in that folder, or index.html when the page is missing. It uses the settings'
 * help file only when neither folder holds the manual.
 */
#include "transmissions/ManualAyuda.h"

#include <QDir>
#include <QFileInfo>

namespace ayuda {

namespace {
const QString kIndice = QStringLiteral("index.html");

bool tieneManual(const QString& carpeta) { return !carpeta.isEmpty() && QFileInfo(QDir(carpeta).filePath(kIndice)).isFile(); }
}  // namespace

QString paginaDe(const QString& ventana) {
    struct Pagina {
        const char* ventana;
        const char* pagina;
    };
    static const Pagina paginas[] = {
        {"FrmControlCendral", "ventana.html"},
        {"FrmVerificarRecepciones", "detalle.html"},
        {"frmAcceso", "ajustes.html"},
        {"Lib_FrmCons3", "consultas.html"},
        {"Lib_FrmCons3Tree", "consultas.html"},
        {"FrmCampos", "grilla.html"},
    };
    // Window names must match exactly, case included; any unlisted name gets the contents page.
    for (const Pagina& p : paginas)
        if (ventana == QLatin1String(p.ventana)) return QString::fromLatin1(p.pagina);
    return kIndice;
}

QString carpetaManual(const QString& carpetaEjecutable, const QString& fuentes) {
    if (!carpetaEjecutable.isEmpty()) {
        const QString instalada =
            QDir::cleanPath(QDir(carpetaEjecutable).filePath(QStringLiteral("../share/cendral/manual")));
        if (tieneManual(instalada)) return instalada;
    }
    if (!fuentes.isEmpty()) {
        const QString arbol = QDir::cleanPath(QDir(fuentes).filePath(QStringLiteral("docs/manual")));
        if (tieneManual(arbol)) return arbol;
    }
    return QString();
}

QString archivoAyuda(const QString& carpetaEjecutable, const QString& fuentes, const QString& ajuste,
                     const QString& pagina) {
    const QString carpeta = carpetaManual(carpetaEjecutable, fuentes);
    if (!carpeta.isEmpty()) {
        const QString archivo = QDir(carpeta).filePath(pagina.isEmpty() ? kIndice : pagina);
        // This fallback always exists, since tieneManual accepted the folder only because
        // index.html is in it.
        return QFileInfo(archivo).isFile() ? archivo : QDir(carpeta).filePath(kIndice);
    }
    if (!ajuste.isEmpty() && QFileInfo(ajuste).isFile()) return ajuste;
    return QString();
}

QString carpetaFuentes() {
#ifdef CENDRAL_FUENTES
    return QStringLiteral(CENDRAL_FUENTES);
#else
    return QString();
#endif
}

}  // namespace ayuda
