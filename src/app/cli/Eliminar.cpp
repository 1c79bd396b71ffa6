// cendral-cli ... eliminar CODIGO [--tipo LETRA] [--si]
#include "app/cli/Comando.h"

namespace cli {

int ejecutarEliminar(Contexto& ctx);  // CmdEliminar.cpp

Comando comandoEliminar() {
    Comando c;
    c.nombre = QStringLiteral("eliminar");
    c.sinopsis = QStringLiteral("eliminar CODIGO [--tipo LETRA] [--si | --simular]");
    c.resumen = QStringLiteral("elimina un intercambio; una transmisión queda anulada");
    c.ayuda = QStringLiteral(
        "Elimina el intercambio CODIGO como el botón BORRAR de la ventana, después de la\n"
        "misma confirmación (\"ATENCIÓN\"). Eliminar una transmisión la anula: los\n"
        "registros que llevan su número en la columna TRANSMISION vuelven a 0, para que la\n"
        "próxima transmisión los envíe de nuevo, y la transmisión deja de aparecer en la\n"
        "lista. Eliminar una retransmisión o un envío de maestros no cambia ningún dato,\n"
        "como advierte la confirmación.\n"
        "\n"
        "El progreso se muestra en la salida de errores, tabla por tabla. Ctrl+C detiene la\n"
        "anulación: los registros ya procesados quedan en 0 y la transmisión sigue en la\n"
        "lista; el mismo comando, repetido, termina el trabajo.\n"
        "\n"
        "Si una tabla no se puede leer o algún registro no se puede volver a 0 (un disco\n"
        "lleno, una página dañada), las demás tablas se procesan igual, pero la transmisión\n"
        "no se marca anulada y sigue en la lista: un aviso nombra las tablas, cuántos\n"
        "registros conservan el número y el motivo. Resuelta la causa, el mismo comando\n"
        "termina el trabajo. Los registros sin valores de clave nunca se actualizan; se\n"
        "nombran en el aviso y no impiden marcar la transmisión.\n"
        "\n"
        "Estado de salida:\n"
        "  0  hecho\n"
        "  1  no se hizo, se respondió No, se detuvo, o la transmisión no quedó anulada\n"
        "  2  uso incorrecto\n"
        "  4  transmisión anulada, pero con registros sin valores de clave que conservan su\n"
        "     número: hay que revisarlos\n"
        "\n"
        "La anulación confirma sus cambios por grupos: cada 20000 registros o cada\n"
        "segundo, lo que llegue antes. Con la variable de entorno CENDRAL_ANULACION_GRUPO=N\n"
        "confirma cada N registros (N entero mayor que 0), sin contar el tiempo.\n"
        "\n"
        "  --tipo LETRA   la clase del intercambio: T transmisión, R retransmisión,\n"
        "                 M maestros, cualquier otra letra recepción. Sin esta opción se\n"
        "                 toma la del intercambio CODIGO de la lista (sin los anulados).\n"
        "  --si           responde Sí a la confirmación. Sin esta opción se pregunta en la\n"
        "                 terminal; sin terminal la respuesta es No, no se cambia nada y el\n"
        "                 comando termina con estado 1.\n"
        "  --simular      no cambia nada (la base se abre sólo para leer) y dice qué\n"
        "                 haría la eliminación. Para una transmisión, una línea por tabla\n"
        "                 con TABLA, A ANULAR (registros que volverían a 0; en\n"
        "                 AUX_MV_APLICACION_TR, aplicaciones que se eliminarían), SIN CLAVE\n"
        "                 (registros sin valores de clave, que no se pueden cambiar) y\n"
        "                 MOTIVO (una tabla que no se puede leer o a la que le falta una\n"
        "                 columna clave; el estado de salida es entonces 4). Para una\n"
        "                 recepción, los asientos que se borrarían. No pide confirmación.\n"
        "\n"
        "Ejemplos:\n"
        "  cendral-cli --db demo.db eliminar 1001 --simular\n"
        "  cendral-cli --db demo.db eliminar 1001 --si\n");
    c.opciones = {{QStringLiteral("--tipo"), true}, {QStringLiteral("--si"), false}, {QStringLiteral("--simular"), false}};
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("el CODIGO del intercambio")};
    c.ejecutar = ejecutarEliminar;
    return c;
}

}  // namespace cli
