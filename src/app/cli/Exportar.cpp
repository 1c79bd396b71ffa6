// cendral-cli ... exportar "SELECT ..." ARCHIVO.xlsx [opciones de la grilla]
#include "app/cli/Comando.h"

namespace cli {

QList<OpcionDef> opcionesGrilla();  // Grilla.cpp
QString ayudaOpcionesGrilla();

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
                  "No abre la planilla.\n"
                  "\n") +
              ayudaOpcionesGrilla() +
              QStringLiteral(
                  "\n"
                  "Ejemplo:\n"
                  "  cendral-cli --db demo.db exportar \"SELECT * FROM MV_TRANSMISIONES\" intercambios.xlsx\n");
    c.opciones = opcionesGrilla();
    c.minimoPosicionales = c.maximoPosicionales = 2;
    c.nombresPosicionales = {QStringLiteral("la consulta \"SELECT ...\""), QStringLiteral("el ARCHIVO.xlsx")};
    c.ejecutar = [](Contexto& ctx) { return comandoPendiente(ctx, QStringLiteral("exportar")); };
    return c;
}

}  // namespace cli
