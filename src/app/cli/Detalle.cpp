// cendral-cli ... detalle CODIGO [--tipo LETRA]
#include "app/cli/Comando.h"

namespace cli {

Comando comandoDetalle() {
    Comando c;
    c.nombre = QStringLiteral("detalle");
    c.sinopsis = QStringLiteral("detalle CODIGO [--tipo LETRA]");
    c.resumen = QStringLiteral("muestra el detalle por tabla de un intercambio y controla las recepciones");
    c.ayuda = QStringLiteral(
        "Muestra el detalle por tabla del intercambio CODIGO (MV_TRANSMISIONESLOG) como lo\n"
        "muestra la grilla de la ventana al elegirlo en la lista: su primera página, de 100\n"
        "filas, con la columna de número de fila y las columnas visibles, separadas por\n"
        "tabuladores, después de la línea de títulos.\n"
        "\n"
        "Para una transmisión, una retransmisión o un envío de maestros, las columnas son\n"
        "Transmision, Tabla, TC, Fecha, Registros e Importe. Para una recepción se agregan\n"
        "Recepcion, RegistrosEnviados e ImporteEnviado, y se controla cada fila de la\n"
        "página: si los registros o el importe recibidos difieren, como texto, de los que\n"
        "informó quien envió, avisa en la salida de errores con el mensaje de la ventana\n"
        "(\"Aviso al Usuario: Se detectaron diferencias en la recepción!!!\") y el comando\n"
        "termina con estado 3.\n"
        "\n"
        "  --tipo LETRA   la clase del intercambio: T transmisión, R retransmisión,\n"
        "                 M maestros, cualquier otra letra recepción. Sin esta opción se\n"
        "                 toma la del intercambio CODIGO de la lista (sin los anulados); hace\n"
        "                 falta cuando dos intercambios de distinta clase tienen el mismo código.\n"
        "\n"
        "Ejemplos:\n"
        "  cendral-cli --db demo.db detalle 1003\n"
        "  cendral-cli --db demo.db detalle 5002 --tipo E\n");
    c.opciones = {{QStringLiteral("--tipo"), true}};
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("el CODIGO del intercambio")};
    c.ejecutar = [](Contexto& ctx) { return comandoPendiente(ctx, QStringLiteral("detalle")); };
    return c;
}

}  // namespace cli
