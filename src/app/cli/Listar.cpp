// cendral-cli ... listar [--fecha DD/MM/AAAA]
#include "app/cli/VentanaCli.h"

namespace cli {

namespace {

// The same list load as the window's [F9] Cargar, driven without a window.
int ejecutarListar(Contexto& ctx) {
    const QString quien = QStringLiteral("cendral-cli listar");
    VentanaCli<> ventana(ctx);
    // abrir has already reported the failure to open the database.
    if (!ventana.abrir(quien)) return Fallo;
    ControlCendral& control = ventana.control;
    // The date text is passed as typed, and only when the option is present.
    if (ctx.args.tiene(QStringLiteral("--fecha"))) control.setFecha(ctx.args.valor(QStringLiteral("--fecha")));
    control.CargarTransmisiones();
    // Read before Descargar, which runs on both outcomes. After a failed load nothing, not even
    // the titles, reaches standard output.
    const bool fallida = control.cargaFallida();
    if (!fallida) {
        // The six visible columns, in load order (the window sorts only what it shows).
        QStringList titulos;
        // Columns 1 to 6 of the control's column list give the titles, and the same indexes of
        // each item's SubItems give the cells; index 0 is never printed.
        for (int c = 1; c <= 6; ++c) titulos << control.columnas()[static_cast<size_t>(c)].titulo;
        ctx.salida << titulos.join(QLatin1Char('\t')) << '\n';
        // items() is walked in load order, not in the order ordenVisible gives the window.
        for (const ItemLista& item : control.items()) {
            QStringList celdas;
            for (int c = 1; c <= 6; ++c) celdas << item.SubItems[static_cast<size_t>(c)];
            ctx.salida << celdas.join(QLatin1Char('\t')) << '\n';
        }
        ctx.salida.flush();
    }
    // The unload comes before the error message and before returning, whatever the load did.
    control.Descargar();
    if (fallida) {
        ctx.errores << quien << ": no se pudo leer la lista de intercambios.\n" << Qt::flush;
        return Fallo;
    }
    return Hecho;
}

}  // namespace

// One option, --fecha, which takes a value.
Comando comandoListar() {
    Comando c;
    c.nombre = QStringLiteral("listar");
    c.sinopsis = QStringLiteral("listar [--fecha DD/MM/AAAA]");
    c.resumen = QStringLiteral("lista los intercambios, como la lista de la ventana");
    c.ayuda = QStringLiteral(
        "Lista los intercambios de MV_TRANSMISIONES que no están anulados, ordenados por\n"
        "fecha y hora, como la lista de la ventana después de [F9] Cargar: una línea por\n"
        "intercambio con las columnas TIPO, CÓDIGO, FECHA, HORA, REGISTROS y RESPONSABLE,\n"
        "separadas por tabuladores, después de la línea de títulos.\n"
        "\n"
        "TIPO es \"Transmisión\" (T), \"ReTransmisión\" (R), \"Maestros\" (M) o \"Recepción\"\n"
        "(cualquier otra letra). REGISTROS y RESPONSABLE son los del envío para las\n"
        "transmisiones y retransmisiones, y los de la recepción para los maestros y las\n"
        "recepciones. Un valor nulo se muestra como una celda vacía.\n"
        "\n"
        "  --fecha DD/MM/AAAA   sólo los intercambios de esa fecha. Un texto que no es una\n"
        "                       fecha lista todos los intercambios, como en la ventana.\n"
        "\n"
        "Ejemplo:\n"
        "  cendral-cli --db demo.db listar --fecha 03/03/2026\n");
    c.opciones = {{QStringLiteral("--fecha"), true}};
    c.ejecutar = ejecutarListar;
    return c;
}

}  // namespace cli
