// cendral-cli ... exportar "SELECT ..." ARCHIVO.xlsx [opciones de la grilla]
#include "app/cli/Comando.h"
#include "app/cli/GrillaCli.h"
#include "export/ModExportarExcel.h"
#include "grid/KvDbGrid.h"
#include "suitelib/ReemplazoArchivo.h"

namespace cli {

namespace {

// Checks the workbook name before anything touches the database, then hands the query and the grid
// options to ejecutarConGrilla. The workbook is written only if the query loaded. The second
// positional word is the file; the first is the query, which ejecutarConGrilla reads itself.
int ejecutarExportar(Contexto& ctx) {
    const QString quien = QStringLiteral("cendral-cli exportar");
    const QString archivo = ctx.args.posicionales().at(1);
    // A name made only of blanks is a usage error (UsoIncorrecto), not a failure, and it is
    // reported before the statement is even checked.
    if (archivo.trimmed().isEmpty()) {
        ctx.errores << quien << ": falta el nombre de la planilla.\n" << Qt::flush;
        return UsoIncorrecto;
    }
    // Said before the query runs: a device, a pipe or a folder of that name
    // is never replaced by the workbook.
    if (const QString motivo = suite::motivoNoEsArchivoComun(archivo); !motivo.isEmpty()) {
        ctx.errores << quien << ": " << motivo << "; no se escribió la planilla.\n" << Qt::flush;
        return Fallo;
    }
    // The lambda runs only after cargarGrilla returned Hecho, and its status becomes the
    // command's. The grid and console it receives are destroyed when ejecutarConGrilla returns.
    return ejecutarConGrilla(ctx, quien, [&](KvDbGrid& grilla, ConsolaVigilada& ui) {
        // The same workbook as the grid's "Exportar a Excel", written where asked and not opened.
        const ModExportarExcel::ExportResult r = ModExportarExcel::ExportarGrillaEnArchivo(grilla.MsFlexGrid(), archivo, ui);
        if (!r.saved) {
            ctx.errores << quien << ": no se escribió la planilla " << archivo << ".\n" << Qt::flush;
            return static_cast<int>(Fallo);
        }
        // The page goes to standard output only once the workbook is saved, so a failed save
        // leaves standard output empty.
        imprimirGrilla(grilla, ctx.salida);
        // The summary uses the saved path and counts, in singular or plural: 1 row and 3 columns
        // gives "1 fila y 3 columnas."
        ctx.errores << "Planilla " << r.path << ": " << r.rows << (r.rows == 1 ? " fila y " : " filas y ") << r.columns
                    << (r.columns == 1 ? " columna.\n" : " columnas.\n") << Qt::flush;
        return static_cast<int>(Hecho);
    });
}

}  // namespace

Comando comandoExportar() {
    Comando c;
    c.nombre = QStringLiteral("exportar");
    c.sinopsis = QStringLiteral(
        "exportar \"SELECT ...\" ARCHIVO.xlsx [--pagina N] [--tamano N]\n"
        "       [--buscar TEXTO [--campo NOMBRE] [--en-pagina]] [--orden CAMPO [--desc]]");
    c.resumen = QStringLiteral("exporta la página de una consulta a una planilla .xlsx");
    c.ayuda = QStringLiteral(
                  "Carga la consulta en la grilla con las mismas opciones que grilla y exporta la\n"
                  "página cargada a la planilla nueva ARCHIVO.xlsx, como el botón \"Exportar a Excel\"\n"
                  "de la grilla. En la salida estándar escribe la página exportada, como grilla.\n"
                  "No abre la planilla. Los números y las fechas de la grilla van a la planilla\n"
                  "como números y como fechas (dd/mm/aaaa); lo demás, como texto.\n"
                  "\n"
                  "La consulta sólo lee, como en grilla: una sola sentencia SELECT.\n"
                  "Si ARCHIVO.xlsx ya existe y es un archivo común, se reemplaza y conserva sus\n"
                  "permisos; una carpeta, un dispositivo, una tubería o un enlace simbólico con ese\n"
                  "nombre no se tocan.\n"
                  "\n") +
              ayudaOpcionesGrilla() +
              QStringLiteral(
                  "\n"
                  "Ejemplo:\n"
                  "  cendral-cli --db demo.db exportar \"SELECT * FROM MV_TRANSMISIONESLOG WHERE NRO=1001\" detalle.xlsx\n");
    c.opciones = opcionesGrilla();
    // Exactly two positional words, in this order: ejecutarConGrilla takes the first as the query
    // and ejecutarExportar the second as the file.
    c.minimoPosicionales = c.maximoPosicionales = 2;
    c.nombresPosicionales = {QStringLiteral("la consulta \"SELECT ...\""), QStringLiteral("el ARCHIVO.xlsx")};
    c.ejecutar = ejecutarExportar;
    return c;
}

}  // namespace cli
