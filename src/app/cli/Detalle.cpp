// cendral-cli ... detalle CODIGO [--tipo LETRA]
#include "app/cli/GrillaCli.h"
#include "app/cli/VentanaCli.h"
#include "transmissions/TiposIntercambio.h"

namespace cli {

namespace {

const QString kQuien = QStringLiteral("cendral-cli detalle");
// Must equal, character for character, the warning the control shows for a reception with
// differences: it is the only message accepted after the detail is shown.
const QString kAvisoDiferencias = QStringLiteral("Aviso al Usuario: Se detectaron diferencias en la recepción!!!");

// The window's detail display, driven without a window: the exchange of the
// list with that code (or the code and kind given), its first page printed,
// status 3 when the check of the whole reception found differences.
int ejecutarDetalle(Contexto& ctx) {
    // The command declares exactly one positional below, which is why front() is read without a
    // check; only surrounding blanks are removed.
    const QString codigo = ctx.args.posicionales().front().trimmed();
    const bool conTipo = ctx.args.tiene(QStringLiteral("--tipo"));
    const QString tipo = ctx.args.valor(QStringLiteral("--tipo")).trimmed();
    if (codigo.isEmpty()) {
        ctx.errores << kQuien << ": falta el CODIGO del intercambio.\n" << Qt::flush;
        return UsoIncorrecto;
    }
    // The value is trimmed first, so " T " passes while "TR" or an empty value is refused.
    if (conTipo && tipo.size() != 1) {
        ctx.errores << kQuien << ": --tipo lleva una letra: T, R, M u otra para una recepción.\n" << Qt::flush;
        return UsoIncorrecto;
    }

    // After a successful abrir every return goes through ventana.terminar, which receives the
    // status to end with.
    VentanaCli<ConsolaVigilada> ventana(ctx);
    if (!ventana.abrir(kQuien)) return Fallo;
    ConsolaVigilada& ui = ventana.ui;
    ControlCendral& control = ventana.control;

    qsizetype antes = 0;  // the messages before the detail's own
    // With --tipo the list is never loaded: a bare item with the kind's label in column 1 and the
    // code in column 2 is enough for MostrarDetalle.
    if (conTipo) {
        // The kind said: no need of the list (an annulled exchange shows too).
        ItemLista item;
        item.SubItems[1] = tipoPorLetra(tipo).etiqueta;
        item.SubItems[2] = codigo;
        // Counted just before showing, so messages from opening the base or loading the list are
        // not taken as failures of the detail.
        antes = ui.mostrados.size();
        control.MostrarDetalle(&item);
    } else {
        control.CargarTransmisiones();
        if (control.cargaFallida()) {
            ctx.errores << kQuien << ": no se pudo leer la lista de intercambios.\n";
            return ventana.terminar(Fallo);
        }
        // An empty kind lets a match of any kind count; when several match, buscarIntercambio has
        // already written why, so only the status is set here.
        const IntercambioBuscado buscado = buscarIntercambio(control, codigo, QString(), kQuien, ctx.errores);
        if (buscado.varias) return ventana.terminar(UsoIncorrecto);
        if (buscado.indice < 0) {
            ctx.errores << kQuien << ": la lista no tiene ningún intercambio con el código " << codigo
                        << " (los anulados no se listan; con --tipo se muestra igual).\n";
            return ventana.terminar(Fallo);
        }
        // As a click on it in the window.
        antes = ui.mostrados.size();
        control.ClickItem(buscado.indice);
    }

    // Any message but the reception's warning means the detail could not be read.
    for (qsizetype i = antes; i < ui.mostrados.size(); ++i) {
        // For example, if the only new message is kAvisoDiferencias, the grid is still printed and
        // the status becomes Diferencias; any other text stops before printing.
        if (ui.mostrados[i] != kAvisoDiferencias) {
            ctx.errores << kQuien << ": no se pudo leer el detalle del intercambio " << codigo << ".\n";
            return ventana.terminar(Fallo);
        }
    }
    // The grid goes to standard output while every message goes to the error stream, so the output
    // can be redirected as data.
    imprimirGrilla(control.KvDbGrid1(), ctx.salida);
    // Diferencias is chosen from the control's own check of the whole reception, not from the
    // presence of the warning message.
    return ventana.terminar(control.diferenciasRecepcion() ? Diferencias : Hecho);
}

}  // namespace

// Describes the command for the dispatcher: one positional code and a valued --tipo option.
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
        "Recepcion, RegistrosEnviados e ImporteEnviado, y se controla la recepción entera,\n"
        "no sólo la página mostrada: si en alguna fila los registros o el importe recibidos\n"
        "difieren, como números (10 y 10,00 son el mismo importe; un valor vacío sólo es\n"
        "igual a otro vacío), de los que informó quien envió, avisa en la salida de errores\n"
        "con el mensaje de la ventana (\"Aviso al Usuario: Se detectaron diferencias en la\n"
        "recepción!!!\") y el comando termina con estado 3.\n"
        "\n"
        "  --tipo LETRA   la clase del intercambio: T transmisión, R retransmisión,\n"
        "                 M maestros, cualquier otra letra recepción. Sin esta opción se\n"
        "                 toma la del intercambio CODIGO de la lista (sin los anulados); hace\n"
        "                 falta cuando dos intercambios de distinta clase tienen el mismo código.\n"
        "                 Con esta opción el intercambio no necesita estar en la lista: se\n"
        "                 muestra también el detalle de uno anulado.\n"
        "\n"
        "Ejemplos:\n"
        "  cendral-cli --db demo.db detalle 1003\n"
        "  cendral-cli --db demo.db detalle 5002 --tipo E\n");
    // --tipo takes a value: the letter that is checked in ejecutarDetalle.
    c.opciones = {{QStringLiteral("--tipo"), true}};
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("el CODIGO del intercambio")};
    c.ejecutar = ejecutarDetalle;
    return c;
}

}  // namespace cli
