// cendral-cli: the window's logic without windows. Everything but reading the
// command line lives in the app library (Comandos.cpp dispatches).
#include "app/cli/Comando.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cendral-cli"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    return cli::ejecutarCli(QCoreApplication::arguments().mid(1), salida, errores, isatty(fileno(stdin)) != 0);
}
