// F1's manual: where it is looked for, which page a window opens, and the
// window asking to open it.
#include "BaseTransmisiones.h"
#include "transmissions/FrmControlCendral.h"
#include "transmissions/ManualAyuda.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders, then writes a small HTML file. An ASSERT in a void helper returns
// only from the helper, so the calling test goes on with the failure recorded.
void escribir(const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

// Search order, traced through the cases: share/cendral/manual under the executable folder's
// parent wins, then the source tree's docs/manual, then the setting's file if it exists. A found
// manual lacking the asked page gives its own index.html rather than moving on, while a
// docs/manual folder without index.html counts as no manual. With nothing found the result is
// empty.
TEST(ManualAyuda, TheInstalledManualComesFirstThenTheSourceTreeThenTheSetting) {
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString r = raiz.path();
    // An installed program: bin/ beside share/cendral/manual.
    escribir(r + "/instalado/share/cendral/manual/index.html");
    escribir(r + "/instalado/share/cendral/manual/ventana.html");
    QDir().mkpath(r + "/instalado/bin");
    // A source tree with its copy, and one without.
    escribir(r + "/fuentes/docs/manual/index.html");
    escribir(r + "/fuentes/docs/manual/grilla.html");
    QDir().mkpath(r + "/vacio/docs/manual");
    // A build folder with no share folder above it, so only the source tree can supply the manual
    // from here.
    QDir().mkpath(r + "/build/src/app");
    escribir(r + "/ayuda/orbenta.chm");

    struct Caso {
        const char* nombre;
        QString ejecutable, fuentes, ajuste, pagina;
        QString esperado;
    };
    const Caso casos[] = {
        {"instalado, su página", r + "/instalado/bin", r + "/fuentes", r + "/ayuda/orbenta.chm", "ventana.html",
         r + "/instalado/share/cendral/manual/ventana.html"},
        {"instalado, página que falta: el índice", r + "/instalado/bin", r + "/fuentes", {}, "grilla.html",
         r + "/instalado/share/cendral/manual/index.html"},
        {"desde la compilación: el árbol de fuentes", r + "/build/src/app", r + "/fuentes", {}, "grilla.html",
         r + "/fuentes/docs/manual/grilla.html"},
        {"sin página: el índice", r + "/build/src/app", r + "/fuentes", {}, {}, r + "/fuentes/docs/manual/index.html"},
        {"sin manual: el archivo de ayuda del ajuste", r + "/build/src/app", r + "/vacio",
         r + "/ayuda/orbenta.chm", "ventana.html", r + "/ayuda/orbenta.chm"},
        {"nada: vacío", r + "/build/src/app", r + "/vacio", r + "/ayuda/no-esta.chm", "ventana.html", {}},
        {"sin carpetas", {}, {}, {}, "ventana.html", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ayuda::archivoAyuda(c.ejecutable, c.fuentes, c.ajuste, c.pagina), c.esperado) << c.nombre;
}

TEST(ManualAyuda, EachWindowHasItsPageAndTheSourceTreeHoldsThem) {
    EXPECT_EQ(ayuda::paginaDe("FrmControlCendral"), "ventana.html");
    EXPECT_EQ(ayuda::paginaDe("FrmVerificarRecepciones"), "detalle.html");
    EXPECT_EQ(ayuda::paginaDe("otra"), "index.html");
    EXPECT_EQ(ayuda::paginaDe(QString()), "index.html");
    // Every page named is in the manual this program is built with.
    const QString manual = ayuda::carpetaManual(QString(), ayuda::carpetaFuentes());
    ASSERT_FALSE(manual.isEmpty()) << ayuda::carpetaFuentes().toStdString();
    // "x" checks that the fallback page exists as well.
    for (const char* v : {"FrmControlCendral", "FrmVerificarRecepciones", "frmAcceso", "Lib_FrmCons3", "FrmCampos", "x"})
        EXPECT_TRUE(QFileInfo::exists(QDir(manual).filePath(ayuda::paginaDe(v)))) << v;
}

struct AyudaVentana : prueba::BaseTransmisiones {};

TEST_F(AyudaVentana, F1AsksToOpenTheWindowsPageOfTheManual) {
    FrmControlCendral v(sesion);
    ASSERT_TRUE(v.Cargar(parametros()));
    // Cleared after loading, so only what F1 triggers is counted.
    ui.shown.clear();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(v.txtFields(), &f1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, suite::Shown::Document);
    EXPECT_EQ(ui.shown[0].extra, QDir(ayuda::carpetaManual(QCoreApplication::applicationDirPath(),
                                                           ayuda::carpetaFuentes()))
                                     .filePath("ventana.html"));

    // No application to open it: the operator is told, in Spanish.
    ui.documentOpens = false;
    ui.shown.clear();
    QApplication::sendEvent(v.txtFields(), &f1);
    // The failed open still records the document attempt first, then the message.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].kind, suite::Shown::Message);
    EXPECT_TRUE(ui.shown[1].text.startsWith("No hay una aplicación que abra el manual del programa:"));
}

}  // namespace
