// Times cendral-cli verificar's check: every reception of the demo database
// at a given scale checked whole, V times on the same file.
//
//   verify_bench [--escala N] [--veces V] [--archivo DEMO.db]
#include "demo/DemoDatabase.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ConsoleInteraction.h"
#include "transmissions/Verificacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int escala = 100, veces = 5;
    QString archivo;
    const QStringList a = app.arguments();
    // Reads the arguments in pairs. An unknown flag is skipped along with its value, and an odd
    // trailing argument is ignored.
    for (qsizetype i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--escala")) escala = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--veces")) veces = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--archivo")) archivo = a[i + 1];
    }
    // The temporary folder, and the demo built in it, are removed on exit. Without --archivo the
    // demo is therefore rebuilt on every run.
    QTemporaryDir carpeta;
    if (archivo.isEmpty()) archivo = carpeta.filePath(QStringLiteral("demo.db"));
    // A given file that already exists is reused. Building the demo is timed apart and kept out of
    // the median.
    if (!QFileInfo::exists(archivo)) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!crearBaseDemo(archivo, escala, &error)) {
            std::fprintf(stderr, "no se pudo crear la base demo: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("demo de escala %d creada en %.1f s\n", escala, t.elapsed() / 1000.0);
    }
    suite::ConsoleInteraction ui(false);
    Sesion sesion(ui);
    QString conexion;
    if (IniciarSesion(sesion, QStringLiteral("@Server=sqlite;@DbName=") + archivo, conexion, ado::adUseClient) ==
        ResultadoInicio::Terminar)
        return 1;
    sesion.idAcceso = 0;
    std::vector<double> ms;
    long recepciones = 0, filas = 0;
    for (int v = 0; v < veces; ++v) {
        QElapsedTimer t;
        t.start();
        // Each repetition checks every reception in the file. An empty result ends the program
        // with 1.
        const auto r = verificacion::verificarRecepciones(sesion.db(), {});
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!r) return 1;
        // Only the last repetition's counts are reported.
        recepciones = r->recepciones;
        filas = static_cast<long>(r->filas.size());
    }
    std::sort(ms.begin(), ms.end());
    // With an even count this takes the upper middle value.
    const double mediana = ms[ms.size() / 2];
    std::printf("%ld recepciones controladas, %ld filas con diferencias\n", recepciones, filas);
    std::printf("mediana %.1f ms (mín. %.1f, máx. %.1f) en %d veces: %.0f recepciones por segundo\n", mediana,
                ms.front(), ms.back(), veces, recepciones / (mediana / 1000.0));
    return 0;
}
