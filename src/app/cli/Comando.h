#pragma once
// One command of cendral-cli and what it receives. main.cpp only hands the
// words of the command line to ejecutarCli, which picks the command, parses
// its arguments with the shared parser and runs it. A command lives in its
// own file (Demo.cpp, Listar.cpp, ...; grilla in GrillaCli.cpp) as a function
// returning its Comando.
#include "app/cli/Argumentos.h"

#include <QList>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace cli {

// Exit status of the tool.
enum Salida : int {
    Hecho = 0,          // done
    Fallo = 1,          // failed or declined, with a Spanish message on standard error
    UsoIncorrecto = 2,  // wrong usage
    Diferencias = 3,    // `detalle` found differences in a reception
    HechoConAvisos = 4, // done, with records the operator must look at (named on standard error)
};

struct Contexto {
    Argumentos args;       // the words after the command name, parsed against its options
    QString parametros;    // the window's parameter string, from --db or --parametros (empty for demo)
    QTextStream& salida;   // standard output: tables only
    QTextStream& errores;  // standard error: messages, progress, summaries
    // The files behind the streams, for suite::ConsoleInteraction. Flush
    // `errores` before handing `archivoErrores` to anything that writes on it.
    std::FILE* archivoEntrada = stdin;
    std::FILE* archivoErrores = stderr;
    bool terminal = false;  // standard input is a terminal: confirmations may be asked there
};

struct Comando {
    QString nombre;
    QString sinopsis;   // the usage after "cendral-cli ", e.g. "demo ARCHIVO [--escala N]"
    QString resumen;    // one line for the general help
    QString ayuda;      // the rest of "cendral-cli COMANDO --help", after the usage
    QList<OpcionDef> opciones;  // besides --help (and --db, --parametros when usaBase)
    int minimoPosicionales = 0;
    int maximoPosicionales = 0;
    QStringList nombresPosicionales;  // for "falta ..." messages: {"ARCHIVO"}
    bool usaBase = true;              // needs --db or --parametros
    bool aceptaParametros = false;    // without usaBase: may still be given --parametros (demo on a server)
    std::function<int(Contexto&)> ejecutar;
};

// The commands, one file each, in the order the general help lists them.
Comando comandoDemo();
Comando comandoListar();
Comando comandoDetalle();
Comando comandoGrilla();
Comando comandoExportar();
Comando comandoEliminar();
const QList<Comando>& comandos();

QString ayudaGeneral();
QString ayudaComando(const Comando& c);

// Runs the tool on `palabras` (the command line without the program's name)
// and returns the exit status.
int ejecutarCli(const QStringList& palabras, QTextStream& salida, QTextStream& errores, bool terminal = false,
                std::FILE* archivoEntrada = stdin, std::FILE* archivoErrores = stderr);

}  // namespace cli
