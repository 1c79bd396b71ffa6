#pragma once
// What listar, detalle and eliminar share: the window's logic opened on the
// command's database without a window, and the exchange of its list that
// carries a given code.
#include "app/cli/Comando.h"
#include "startup/Sesion.h"
#include "suitelib/ConsoleInteraction.h"
#include "transmissions/ControlCendral.h"

namespace cli {

// The session over the command's console and the window's logic
// (ControlCendral or a subclass of it), as the window has them before its
// load. Destroyed in the reverse order: logic, session, console.
template <class Consola = suite::ConsoleInteraction, class Control = ControlCendral>
class VentanaCli {
public:
    // `siATodo`: the console answers Yes to every confirmation (--si).
    explicit VentanaCli(Contexto& ctx, bool siATodo = false)
        : ctx_(ctx), ui(siATodo, ctx.archivoEntrada, ctx.archivoErrores), sesion(ui), control(sesion) {
        // What the command wrote must come out before anything the console writes.
        ctx_.errores.flush();
        ui.setInteractive(ctx.terminal);
    }

    // The window's load on the command's database. False, after saying
    // "no se pudo abrir la base de datos.", when no connection was opened.
    bool abrir(const QString& quien) {
        if (control.Cargar(ctx_.parametros)) return true;
        ctx_.errores << quien << ": no se pudo abrir la base de datos.\n" << Qt::flush;
        return false;
    }

    // The window's unload after the command's messages; `estado` passes through.
    int terminar(int estado) {
        ctx_.errores.flush();
        control.Descargar();
        return estado;
    }

private:
    Contexto& ctx_;

public:
    Consola ui;
    Sesion sesion;
    Control control;
};

// The exchanges of the loaded list with the code `codigo` (compared as numbers
// when both are numbers, else as trimmed texts) and, when `etiqueta` is not
// empty, of that kind. `indice` is the first in the order the list shows
// them, -1 when there is none. When they are of several kinds, `varias` is
// true and `errores` has asked for --tipo, listing them: removing or showing
// the wrong one is not for the tool to guess.
struct IntercambioBuscado {
    int indice = -1;
    bool varias = false;
};
IntercambioBuscado buscarIntercambio(const ControlCendral& control, const QString& codigo, const QString& etiqueta,
                                     const QString& quien, QTextStream& errores);

}  // namespace cli
