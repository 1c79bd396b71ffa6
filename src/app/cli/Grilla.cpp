// cendral-cli ... grilla "SELECT ..." [opciones de la grilla]
#include "app/cli/Comando.h"
#include "app/cli/GrillaCli.h"

namespace cli {

// The options of the paged grid, shared by grilla and exportar.
QList<OpcionDef> opcionesGrilla() {
    // Each pair is an option and whether it takes a value. --en-pagina and --desc are bare flags;
    // the other five take the word that follows. leerOpcionesGrilla reads exactly these names.
    return {{QStringLiteral("--pagina"), true}, {QStringLiteral("--tamano"), true}, {QStringLiteral("--buscar"), true},
            {QStringLiteral("--campo"), true},  {QStringLiteral("--en-pagina"), false}, {QStringLiteral("--orden"), true},
            {QStringLiteral("--desc"), false}};
}

// The defaults stated here, page 1 and 100 rows, are the ones leerOpcionesGrilla applies, so
// changing either side needs the other.
QString ayudaOpcionesGrilla() {
    return QStringLiteral(
        "  --pagina N       la página a mostrar, desde 1 (por omisión 1)\n"
        "  --tamano N       filas por página (por omisión 100)\n"
        "  --buscar TEXTO   busca TEXTO como el botón Buscar de la grilla: sin --en-pagina\n"
        "                   (\"Buscar en todas las Páginas\") deja sólo los registros que lo\n"
        "                   contienen y cuenta las páginas de nuevo\n"
        "  --campo NOMBRE   la columna donde buscar; por omisión, todas (\"Todos\")\n"
        "  --en-pagina      busca sólo en la página mostrada (\"Buscar en Página Actual\"):\n"
        "                   no filtra, señala las celdas que contienen TEXTO\n"
        "  --orden CAMPO    ordena por la columna CAMPO, de menor a mayor\n"
        "  --desc           con --orden, de mayor a menor\n");
}

// Builds the grilla command: one query, loaded with the grid options and printed as the page
// shown, with nothing written to a file.
Comando comandoGrilla() {
    Comando c;
    c.nombre = QStringLiteral("grilla");
    c.sinopsis = QStringLiteral(
        "grilla \"SELECT ...\" [--pagina N] [--tamano N]\n"
        "       [--buscar TEXTO [--campo NOMBRE] [--en-pagina]] [--orden CAMPO [--desc]]");
    c.resumen = QStringLiteral("muestra una página de una consulta, como la grilla paginada");
    c.ayuda = QStringLiteral(
                  "Muestra una página del resultado de una consulta de una sola tabla, como la\n"
                  "grilla paginada de la ventana: cuenta los registros y las páginas, carga la\n"
                  "página pedida y escribe sus celdas (la columna de número de fila y cada columna\n"
                  "visible) separadas por tabuladores, con la línea de títulos primero. La grilla\n"
                  "pagina por la columna clave ID, que la consulta debe incluir.\n"
                  "\n"
                  "La consulta sólo lee: debe ser una sola sentencia SELECT. Cualquier otra cosa\n"
                  "(DELETE, DROP, PRAGMA, ATTACH, VACUUM, SELECT ... INTO, varias sentencias) se\n"
                  "rechaza con estado 2 sin ejecutarse, y la base se abre sólo para lectura.\n"
                  "\n") +
              ayudaOpcionesGrilla() +
              QStringLiteral(
                  "\n"
                  "Ejemplo:\n"
                  "  cendral-cli --db demo.db grilla \"SELECT * FROM MV_TRANSMISIONESLOG\" --pagina 2 --tamano 500\n");
    // Shares its option list with exportar, so both commands accept the same grid options.
    c.opciones = opcionesGrilla();
    // Exactly one positional word, the query, which ejecutarConGrilla reads as the first
    // positional.
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("la consulta \"SELECT ...\"")};
    // Every refusal and failure is reported inside ejecutarConGrilla before this lambda runs. Here
    // the loaded page is only printed and the console goes unused, so the lambda's status is
    // always Hecho.
    c.ejecutar = [](Contexto& ctx) {
        return ejecutarConGrilla(ctx, QStringLiteral("cendral-cli grilla"), [&ctx](KvDbGrid& grilla, ConsolaVigilada&) {
            imprimirGrilla(grilla, ctx.salida);
            return static_cast<int>(Hecho);
        });
    };
    return c;
}

}  // namespace cli
