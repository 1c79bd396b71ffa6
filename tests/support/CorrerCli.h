#pragma once
// A cendral-cli command run inside the test's process, its three outputs kept.
// Header-only: only the test programs that link the command line include it.
#include "app/cli/Comando.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace testsupport {

struct ResultadoCli {
    int estado = -1;
    QString salida;     // standard output
    QString errores;    // standard error: the command's own lines
    QString mostrados;  // the messages the database layer showed (a console's standard error)
};

inline ResultadoCli correrCli(const QStringList& palabras) {
    ResultadoCli r;
    QTextStream out(&r.salida), err(&r.errores);
    // The messages go to a scratch file, not the test's stderr.
    std::FILE* mensajes = std::tmpfile();
    r.estado = cli::ejecutarCli(palabras, out, err, false, stdin, mensajes);
    out.flush();
    err.flush();
    std::fflush(mensajes);
    std::rewind(mensajes);
    QFile archivo;
    if (archivo.open(mensajes, QIODevice::ReadOnly)) r.mostrados = QString::fromUtf8(archivo.readAll());
    archivo.close();
    std::fclose(mensajes);
    return r;
}

}  // namespace testsupport
