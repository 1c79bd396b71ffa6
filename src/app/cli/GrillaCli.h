#pragma once
// What grilla, exportar and detalle share: the console messages counted as
// they pass, the grid's options of the command line applied to a loaded
// grid the way the operator would use its bars, and the page printed. The
// grilla command itself lives in GrillaCli.cpp too.
#include "app/cli/Comando.h"
#include "suitelib/ConsoleInteraction.h"

#include <QStringList>
#include <functional>

class KvDbGrid;

namespace cli {

// The console Interaction, keeping the messages it has shown ("TITULO: texto").
class ConsolaVigilada : public suite::ConsoleInteraction {
public:
    using suite::ConsoleInteraction::ConsoleInteraction;
    int messageBox(const QString& text, int style = suite::vbOKOnly, const QString& title = {}) override;
    QStringList mostrados;
};

// Writes the cells the grid shows, as tab-separated lines with the header row
// first: the row-number column and every column whose width is not 0. A grid
// without records gives the header line alone.
void imprimirGrilla(const KvDbGrid& grilla, QTextStream& salida);

// The grid options read from the command line.
struct OpcionesGrilla {
    int pagina = 1;
    int tamano = 100;
    bool buscar = false;
    QString texto;
    QString campo;  // empty: "Todos"
    bool enPagina = false;
    QString orden;  // empty: the statement's own order
    bool descendente = false;
};

// The options of the paged grid, shared by grilla and exportar, and their help lines.
QList<OpcionDef> opcionesGrilla();
QString ayudaOpcionesGrilla();

// Reads --pagina, --tamano, --buscar, --campo, --en-pagina, --orden and
// --desc; false with the reason in `error` when they make no sense.
bool leerOpcionesGrilla(const Argumentos& args, OpcionesGrilla& opciones, QString* error);

// Loads `sql` into the grid with those options, in the order an operator
// would: the search over all pages, the ordering, the page, then the search
// on the page shown. Returns Hecho, or Fallo after saying why on `errores`
// (a load or search the grid refused, a column or page that is not there).
// A search over all pages that finds nothing says so and leaves the grid
// with its header row alone.
int cargarGrilla(KvDbGrid& grilla, ConsolaVigilada& ui, const QString& sql, const OpcionesGrilla& opciones,
                 const QString& quien, QTextStream& errores);

// grilla and exportar: reads the grid options, opens the database of the
// command line, loads the statement (the first positional word) with those
// options and hands the grid to `despues`, whose status is the command's.
int ejecutarConGrilla(Contexto& ctx, const QString& quien,
                      const std::function<int(KvDbGrid&, ConsolaVigilada&)>& despues);

}  // namespace cli
