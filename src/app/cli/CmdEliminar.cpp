// cendral-cli ... eliminar CODIGO [--tipo LETRA] [--si]: what BORRAR does to
// that exchange of the list, through the window's own logic.
#include "app/cli/Comando.h"
#include "startup/Sesion.h"
#include "suitelib/ConsoleInteraction.h"
#include "suitelib/Text.h"
#include "transmissions/ControlCendral.h"
#include "transmissions/TiposIntercambio.h"
#include "transmissions/EliminarSeleccion.h"
#include "transmissions/SimulacionAnulacion.h"

#include <limits>
#include <vector>

namespace cli {

namespace {

// Every message this command writes on standard error starts with this prefix.
const QString kQuien = QStringLiteral("cendral-cli eliminar");

// The window's logic, keeping what its deletion did.
class ControlConsola : public ControlCendral {
public:
    using ControlCendral::ControlCendral;
    // Filled only by `EliminarSeleccion`. `eliminado` tells `ejecutarEliminar` whether the
    // deletion ran at all; while it is false, `resultado` means nothing and the exit status stays
    // `Fallo`.
    ResultadoEliminacion resultado;
    bool eliminado = false;
    // Copied in by `ejecutarEliminar` before `Cargar`, so the deletion runs with the group size
    // read from the environment.
    AjustesAnulacion ajustes;

    // Runs the deletion of the selected exchange with this console's settings and keeps its result
    // for `informar`, instead of leaving it to the window.
    void EliminarSeleccion() override {
        resultado = EliminarIntercambioSeleccionado(*this, ajustes);
        eliminado = true;
    }
    // No grid to fill here.
    void MostrarDetalle(const ItemLista*) override {}
};

const char* const kVariableGrupo = "CENDRAL_ANULACION_GRUPO";

// CENDRAL_ANULACION_GRUPO=N commits the annulment every N records (and no
// longer also on a clock), so a stop or a failure leaves whole groups of a
// known size. False, with a message, when the value is not a positive number.
bool leerGrupo(Contexto& ctx, AjustesAnulacion& ajustes) {
    // Unset: the defaults of `AjustesAnulacion` stay as they are.
    if (!qEnvironmentVariableIsSet(kVariableGrupo)) return true;
    const QString texto = qEnvironmentVariable(kVariableGrupo).trimmed();
    bool ok = false;
    const int n = texto.toInt(&ok);
    // `toInt` fails on an empty or non-numeric text; `n < 1` catches "0" and negatives. Both are
    // wrong usage.
    if (!ok || n < 1) {
        ctx.errores << kQuien << ": " << kVariableGrupo << " debe ser un número entero mayor que 0: «" << texto
                    << "».\n"
                    << Qt::flush;
        return false;
    }
    ajustes.registrosPorGrupo = n;
    // The clock limit is pushed to the largest int, so only the record count closes a group. For
    // example, N=500 commits after records 500, 1000, and so on.
    ajustes.milisegundosPorGrupo = std::numeric_limits<int>::max();
    return true;
}

// Turns the deletion's result into an exit status and a message on standard error. `Rechazada` and
// `SinHacer`/`Fallida` give different wording but the same `Fallo`.
int informar(Contexto& ctx, const ResultadoEliminacion& r, const ItemLista& item) {
    const QString codigo = item.codigo();
    switch (r.estado) {
    case ResultadoEliminacion::Rechazada:
        ctx.errores << kQuien << ": no se eliminó el intercambio " << codigo << "; no se cambió nada.\n";
        return Fallo;
    case ResultadoEliminacion::SinHacer:
    case ResultadoEliminacion::Fallida:
        ctx.errores << kQuien << ": no se pudo eliminar el intercambio " << codigo << ".\n";
        return Fallo;
    case ResultadoEliminacion::Hecha:
        break;
    }
    // A reception either is removed with its entries (`Hecho`) or nothing changed (`Fallo`);
    // annulment counts do not apply.
    if (r.recepcion) {
        if (!r.recepcionBorrada) {
            ctx.errores << kQuien << ": no se pudo eliminar la recepción " << codigo << "; no se cambió nada.\n";
            return Fallo;
        }
        ctx.errores << "Recepción " << codigo << " eliminada, con los asientos que trajo.\n";
        return Hecho;
    }
    // An exchange whose annulment never ran changed no data and still counts as done.
    if (!r.anulacion.recorrida) {
        ctx.errores << QStringLiteral("%1 %2: no se modificó ningún dato.\n").arg(r.etiqueta, codigo);
        return Hecho;
    }
    const ResultadoAnulacion& a = r.anulacion;
    // A stop, and records that keep the number, were told in the
    // annulment's own message ("Aviso al Operador: ...").
    if (a.detenida) return Fallo;
    const QString hecho = QStringLiteral("%1 registros volvieron a 0 y se eliminaron %2 aplicaciones enviadas")
                              .arg(a.registros)
                              .arg(a.aplicaciones);
    // Records were already changed, but the transmission stays in the list unmarked, so this is
    // reported as a failure after the counts.
    if (!a.marcada) {
        ctx.errores << kQuien << ": " << hecho << ", pero la transmisión " << codigo
                    << " no se marcó como anulada y sigue en la lista.\n";
        return Fallo;
    }
    ctx.errores << "Transmisión " << codigo << " anulada: " << hecho << ".\n";
    // Records left without their key (`sinClave`) give exit 4 instead of 0, so scripts can tell
    // the operator has records to check.
    return a.sinClave == 0 ? Hecho : HechoConAvisos;
}

// --simular: what the deletion of `item` would do, read on a connection that
// cannot write.
int simular(Contexto& ctx, Sesion& sesion, const ItemLista& item) {
    // Only counts and reads; no branch here calls the deletion.
    const TipoIntercambio& clase = tipoPorEtiqueta(item.tipo());
    const QString codigo = item.codigo().trimmed();
    // The item was chosen because its trimmed code parsed to the requested number, so this
    // conversion gives that same number.
    const long numero = static_cast<long>(codigo.toLongLong());
    // Receptions: the entries they brought and their own rows in `MV_TRANSMISIONES` are counted,
    // with one table row each. When either count has no value, the simulation fails.
    if (clase.recepcion()) {
        const std::optional<long> asientos = asientosDeRecepcion(sesion.db(), numero);
        const std::optional<long> propias = filasDeRecepcion(sesion.db(), numero);
        if (!asientos || !propias) {
            ctx.errores << kQuien << ": no se pudieron contar los asientos de la recepción " << codigo << ".\n";
            return Fallo;
        }
        ctx.salida << "TABLA\tA ELIMINAR\n"
                   << "MV_ASIENTOS\t" << *asientos << "\n"
                   << "MV_TRANSMISIONES\t" << *propias << "\n";
        ctx.errores << "Simulación: eliminar la recepción " << codigo << " borraría " << *asientos
                    << " asientos que trajo y "
                    << (*propias == 1 ? QStringLiteral("su fila") : QStringLiteral("sus %1 filas").arg(*propias))
                    << " de MV_TRANSMISIONES. No se cambió nada.\n";
        return Hecho;
    }
    ctx.salida << "TABLA\tA ANULAR\tSIN CLAVE\tMOTIVO\n";
    // Only type T is annulled. Any other non-reception class gets the title line alone and a
    // message that no data would change.
    if (!suite::equalsNoCase(clase.tipo, QStringLiteral("T"))) {
        ctx.errores << "Simulación: " << item.tipo() << ' ' << codigo << ": no se modificaría ningún dato.\n";
        return Hecho;
    }
    // One output row per table. A table with a non-empty `motivo` sets `sinLeer`, which turns the
    // result into exit 4 even though nothing failed.
    const SimulacionAnulacion s = simularAnulacion(sesion.db(), numero);
    bool sinLeer = false;
    for (const TablaSimulada& t : s.tablas) {
        ctx.salida << t.tabla << '\t' << t.registros << '\t' << t.sinClave << '\t' << t.motivo << '\n';
        sinLeer = sinLeer || !t.motivo.isEmpty();
    }
    ctx.errores << "Simulación: anular la transmisión " << codigo << " volvería a 0 " << s.registros
                << " registros, eliminaría " << s.aplicaciones << " aplicaciones enviadas";
    // The part about records left unchanged is added only when there are some.
    if (s.sinClave > 0) ctx.errores << " y dejaría sin cambiar " << s.sinClave << " registros";
    ctx.errores << ". No se cambió nada.\n";
    return sinLeer ? HechoConAvisos : Hecho;
}

}  // namespace

// Checks the code, `--tipo` and the group variable before opening anything. It then loads the
// list, picks the single exchange to act on, and either simulates or presses BORRAR. Every return
// after a successful `Cargar` calls `Descargar` first.
int ejecutarEliminar(Contexto& ctx) {
    const QString texto = ctx.args.posicionales().front().trimmed();
    bool esNumero = false;
    // The code is compared as a number, so the list codes match after trimming; for example, "007"
    // and "7" both give 7.
    const qlonglong numero = texto.toLongLong(&esNumero);
    if (!esNumero) {
        ctx.errores << kQuien << ": el CODIGO debe ser un número entero: «" << texto << "».\n"
                    << "Uso: cendral-cli (--db ARCHIVO | --parametros \"CADENA\") eliminar CODIGO [--tipo LETRA] [--si | --simular]\n"
                    << Qt::flush;
        return UsoIncorrecto;
    }
    const bool conTipo = ctx.args.tiene(QStringLiteral("--tipo"));
    const QString tipo = ctx.args.valor(QStringLiteral("--tipo")).trimmed();
    // `--tipo` without a value, or with more than one character, is wrong usage.
    if (conTipo && tipo.size() != 1) {
        ctx.errores << kQuien << ": --tipo lleva una letra: T, R, M u otra para una recepción.\n" << Qt::flush;
        return UsoIncorrecto;
    }

    AjustesAnulacion ajustes;
    // An invalid `CENDRAL_ANULACION_GRUPO` stops the run with exit 2 before any connection is
    // made.
    if (!leerGrupo(ctx, ajustes)) return UsoIncorrecto;

    // `errores` must be flushed before `archivoErrores` goes to `ConsoleInteraction`, or buffered
    // text could come out after what it writes.
    ctx.errores.flush();
    // `--si` is handed to the console interaction as the answer to confirmations. `setInteractive`
    // uses whether standard input is a terminal.
    suite::ConsoleInteraction ui(ctx.args.tiene(QStringLiteral("--si")), ctx.archivoEntrada, ctx.archivoErrores);
    ui.setInteractive(ctx.terminal);
    Sesion sesion(ui);
    const bool simulacion = ctx.args.tiene(QStringLiteral("--simular"));
    // A simulation cannot change anything, whatever a statement says.
    if (simulacion) sesion.db().gCnn().SetMode(ado::adModeRead);
    // Built on the same session whose connection mode was just set, so a simulation loads through
    // a read-only connection.
    ControlConsola control(sesion);
    control.ajustes = ajustes;
    if (!control.Cargar(ctx.parametros)) {
        ctx.errores << kQuien << ": no se pudo abrir la base de datos.\n" << Qt::flush;
        return Fallo;
    }
    // Nor does it write the run's access row.
    if (simulacion) sesion.idAcceso = 0;
    // The list must be loaded before candidates are searched: only exchanges it shows can be
    // chosen.
    control.CargarTransmisiones();

    // The exchanges of the list with that code, in the order it shows them.
    std::vector<int> candidatos;
    // Walks the list in its visible order, so the first candidate is the first one the list shows.
    // With `--tipo`, only items whose label matches the label of that letter are kept.
    for (int i : control.ordenVisible()) {
        const ItemLista& item = control.items()[static_cast<size_t>(i)];
        bool ok = false;
        if (item.codigo().trimmed().toLongLong(&ok) == numero && ok &&
            (!conTipo || suite::equalsNoCase(item.tipo(), tipoPorLetra(tipo).etiqueta)))
            candidatos.push_back(i);
    }
    const auto item = [&](int i) -> const ItemLista& { return control.items()[static_cast<size_t>(i)]; };
    int elegido = -1;
    // No match prints the reason here and leaves `elegido` at -1, which ends below with `Fallo`.
    if (candidatos.empty()) {
        ctx.errores << kQuien << ": la lista no tiene ningún intercambio " << (conTipo ? tipoPorLetra(tipo).etiqueta + " " : QString())
                    << "con el código " << texto << " (los anulados no se listan).\n";
    } else {
        elegido = candidatos.front();
        // If any candidate differs in class from the first, all candidates are listed with the
        // `--tipo` letter that selects each, and nothing is deleted (exit 2). For example, code 12
        // listed as both a transmission and a reception gives two lines.
        for (int i : candidatos) {
            if (suite::equalsNoCase(item(i).tipo(), item(elegido).tipo())) continue;
            // Deleting the wrong one cannot be undone: the operator must say which.
            ctx.errores << kQuien << ": el código " << texto
                        << " corresponde a intercambios de varias clases; indique cuál con --tipo:\n";
            for (int c : candidatos)
                ctx.errores << "  --tipo " << tipoPorEtiqueta(item(c).tipo()).letra << "  " << item(c).tipo() << "  "
                            << item(c).SubItems[3] << ' ' << item(c).SubItems[4] << '\n';
            ctx.errores << Qt::flush;
            control.Descargar();
            return UsoIncorrecto;
        }
    }
    // Reached only when no candidate matched.
    if (elegido < 0) {
        ctx.errores << Qt::flush;
        control.Descargar();
        return Fallo;
    }

    // The simulation ends here: it never selects the item or presses BORRAR.
    if (simulacion) {
        const int estado = simular(ctx, sesion, item(elegido));
        ctx.salida.flush();
        ctx.errores.flush();
        control.Descargar();
        return estado;
    }

    control.Seleccionar(elegido);
    // The deletion loads the list again: keep the exchange as it was listed.
    const ItemLista itemEliminado = item(elegido);
    ctx.errores.flush();
    // Goes through the same button path as the window, confirmations included. If that path ends
    // without reaching `EliminarSeleccion`, `eliminado` stays false and the status below stays
    // `Fallo`.
    control.BotonHerramienta(QStringLiteral("BORRAR"));
    ui.endWork();
    int estado = Fallo;
    if (control.eliminado) estado = informar(ctx, control.resultado, itemEliminado);
    ctx.errores.flush();
    // The connection is released after the report, so nothing in `informar` needs the list any
    // more.
    control.Descargar();
    return estado;
}

}  // namespace cli
