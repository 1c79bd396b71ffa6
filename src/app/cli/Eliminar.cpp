// cendral-cli ... eliminar CODIGO [--tipo LETRA] [--si | --simular]: what
// BORRAR does to that exchange of the list, through the window's own logic.
#include "app/cli/VentanaCli.h"
#include "suitelib/Text.h"
#include "transmissions/EliminarSeleccion.h"
#include "transmissions/SimulacionAnulacion.h"
#include "transmissions/TiposIntercambio.h"

#include <limits>

namespace cli {

namespace {

const QString kQuien = QStringLiteral("cendral-cli eliminar");

// The window's logic, keeping what its deletion did.
class ControlConsola : public ControlCendral {
public:
    using ControlCendral::ControlCendral;
    // Holds the outcome only after EliminarSeleccion has run; read it only when `eliminado` is
    // true.
    ResultadoEliminacion resultado;
    // Stays false when BORRAR never reaches the deletion, as after a No at the confirmation;
    // ejecutarEliminar then ends with Fallo.
    bool eliminado = false;
    // Copied from ejecutarEliminar before the window opens; the defaults apply when the variable
    // is not set.
    AjustesAnulacion ajustes;

    // Called by the window logic once BORRAR is confirmed; every call overwrites the previous
    // result.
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
    // Unset leaves the default grouping (by record count and by time) untouched.
    if (!qEnvironmentVariableIsSet(kVariableGrupo)) return true;
    const QString texto = qEnvironmentVariable(kVariableGrupo).trimmed();
    bool ok = false;
    // The trimmed text must be a whole number: "500" gives groups of 500, while "0", "-3", "1.5",
    // "abc" or an empty value are refused.
    const int n = texto.toInt(&ok);
    if (!ok || n < 1) {
        ctx.errores << kQuien << ": " << kVariableGrupo << " debe ser un número entero mayor que 0: «" << texto
                    << "».\n"
                    << Qt::flush;
        return false;
    }
    ajustes.registrosPorGrupo = n;
    // The largest int of milliseconds means the clock never closes a group, so only the record
    // count does.
    ajustes.milisegundosPorGrupo = std::numeric_limits<int>::max();
    return true;
}

// Turns the deletion's outcome into the exit status and writes the message for it on the error
// stream; the state is checked first, then whether it was a reception, then the annulment's
// details.
int informar(Contexto& ctx, const ResultadoEliminacion& r, const ItemLista& item) {
    const QString codigo = item.codigo();
    switch (r.estado) {
    case ResultadoEliminacion::Rechazada:
        ctx.errores << kQuien << ": no se eliminó el intercambio " << codigo << "; no se cambió nada.\n";
        return Fallo;
    // Both outcomes get the same message and status, since neither says that nothing changed.
    case ResultadoEliminacion::SinHacer:
    case ResultadoEliminacion::Fallida:
        ctx.errores << kQuien << ": no se pudo eliminar el intercambio " << codigo << ".\n";
        return Fallo;
    case ResultadoEliminacion::Hecha:
        break;
    }
    // A reception is either fully deleted or reported as unchanged; its result has no annulment
    // part to read.
    if (r.recepcion) {
        if (!r.recepcionBorrada) {
            ctx.errores << kQuien << ": no se pudo eliminar la recepción " << codigo << "; no se cambió nada.\n";
            return Fallo;
        }
        ctx.errores << "Recepción " << codigo << " eliminada, con los asientos que trajo.\n";
        return Hecho;
    }
    // The list was never walked, as for a retransmission or a master send: nothing changed and
    // that is success.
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
    // Records may already be at 0 even though the mark failed; the status is Fallo so the run can
    // be repeated.
    if (!a.marcada) {
        ctx.errores << kQuien << ": " << hecho << ", pero la transmisión " << codigo
                    << " no se marcó como anulada y sigue en la lista.\n";
        return Fallo;
    }
    ctx.errores << "Transmisión " << codigo << " anulada: " << hecho << ".\n";
    // Records without key values keep the number but do not stop the mark, so the status is
    // HechoConAvisos instead of Fallo.
    return a.sinClave == 0 ? Hecho : HechoConAvisos;
}

// --simular: what the deletion of `item` would do, read on a connection that
// cannot write.
int simular(Contexto& ctx, Sesion& sesion, const ItemLista& item) {
    // The kind comes from the item's label, so the simulation follows the kind of the exchange
    // that was found.
    const TipoIntercambio& clase = tipoPorEtiqueta(item.tipo());
    const QString codigo = item.codigo().trimmed();
    // The code was already checked as an integer in ejecutarEliminar; here it is narrowed to long
    // for the counting functions.
    const long numero = static_cast<long>(codigo.toLongLong());
    if (clase.recepcion()) {
        const std::optional<long> asientos = asientosDeRecepcion(sesion.db(), numero);
        const std::optional<long> propias = filasDeRecepcion(sesion.db(), numero);
        // If either count is missing the simulation fails instead of printing a partial table.
        if (!asientos || !propias) {
            ctx.errores << kQuien << ": no se pudieron contar los asientos de la recepción " << codigo << ".\n";
            return Fallo;
        }
        // The table goes to standard output, the sentence to the error stream; with 1 row it says
        // "su fila", with 3 it says "sus 3 filas".
        ctx.salida << "TABLA\tA ELIMINAR\n"
                   << "MV_ASIENTOS\t" << *asientos << "\n"
                   << "MV_TRANSMISIONES\t" << *propias << "\n";
        ctx.errores << "Simulación: eliminar la recepción " << codigo << " borraría " << *asientos
                    << " asientos que trajo y "
                    << (*propias == 1 ? QStringLiteral("su fila") : QStringLiteral("sus %1 filas").arg(*propias))
                    << " de MV_TRANSMISIONES. No se cambió nada.\n";
        return Hecho;
    }
    // The header is printed before the kind check, so a retransmission or master send gives a
    // header and no rows.
    ctx.salida << "TABLA\tA ANULAR\tSIN CLAVE\tMOTIVO\n";
    // Only a transmission (kind "T", compared ignoring case) changes records when deleted, so only
    // it is simulated table by table.
    if (!suite::equalsNoCase(clase.tipo, QStringLiteral("T"))) {
        ctx.errores << "Simulación: " << item.tipo() << ' ' << codigo << ": no se modificaría ningún dato.\n";
        return Hecho;
    }
    const SimulacionAnulacion s = simularAnulacion(sesion.db(), numero);
    bool sinLeer = false;
    for (const TablaSimulada& t : s.tablas) {
        ctx.salida << t.tabla << '\t' << t.registros << '\t' << t.sinClave << '\t' << t.motivo << '\n';
        // Any table with a reason (one that cannot be read or lacks a key column) makes the status
        // HechoConAvisos.
        sinLeer = sinLeer || !t.motivo.isEmpty();
    }
    ctx.errores << "Simulación: anular la transmisión " << codigo << " volvería a 0 " << s.registros
                << " registros, eliminaría " << s.aplicaciones << " aplicaciones enviadas";
    if (s.sinClave > 0) ctx.errores << " y dejaría sin cambiar " << s.sinClave << " registros";
    ctx.errores << ". No se cambió nada.\n";
    return sinLeer ? HechoConAvisos : Hecho;
}

int ejecutarEliminar(Contexto& ctx) {
    // The code is checked here as well, because both the simulation and the search use it as a
    // number.
    const QString texto = ctx.args.posicionales().front().trimmed();
    bool esNumero = false;
    // The whole trimmed text must be an integer: "1001" passes, "1001a" or "" does not.
    texto.toLongLong(&esNumero);
    if (!esNumero) {
        ctx.errores << kQuien << ": el CODIGO debe ser un número entero: «" << texto << "».\n"
                    << "Uso: cendral-cli (--db ARCHIVO | --parametros \"CADENA\") eliminar CODIGO [--tipo LETRA] [--si | --simular]\n"
                    << Qt::flush;
        return UsoIncorrecto;
    }
    const bool conTipo = ctx.args.tiene(QStringLiteral("--tipo"));
    const QString tipo = ctx.args.valor(QStringLiteral("--tipo")).trimmed();
    // Trimmed first: " M " is accepted, "TR" is refused.
    if (conTipo && tipo.size() != 1) {
        ctx.errores << kQuien << ": --tipo lleva una letra: T, R, M u otra para una recepción.\n" << Qt::flush;
        return UsoIncorrecto;
    }

    AjustesAnulacion ajustes;
    // Read before the window opens, so a bad value stops the run before any connection is made.
    if (!leerGrupo(ctx, ajustes)) return UsoIncorrecto;

    // Whether --si was given is passed to the window together with the context; the console
    // interaction asks for the confirmation.
    VentanaCli<suite::ConsoleInteraction, ControlConsola> ventana(ctx, ctx.args.tiene(QStringLiteral("--si")));
    Sesion& sesion = ventana.sesion;
    ControlConsola& control = ventana.control;
    const bool simulacion = ctx.args.tiene(QStringLiteral("--simular"));
    // A simulation cannot change anything, whatever a statement says.
    if (simulacion) sesion.db().gCnn().SetMode(ado::adModeRead);
    // Copied before abrir, so the control holds the settings by the time BORRAR can run.
    control.ajustes = ajustes;
    if (!ventana.abrir(kQuien)) return Fallo;
    // Nor does it write the run's access row.
    if (simulacion) sesion.idAcceso = 0;
    control.CargarTransmisiones();

    // With --tipo the search is narrowed to that kind's label; without it an empty label lets any
    // kind match.
    const QString etiqueta = conTipo ? tipoPorLetra(tipo).etiqueta : QString();
    const IntercambioBuscado buscado = buscarIntercambio(control, texto, etiqueta, kQuien, ctx.errores);
    if (buscado.varias) return ventana.terminar(UsoIncorrecto);
    if (buscado.indice < 0) {
        ctx.errores << kQuien << ": la lista no tiene ningún intercambio " << (conTipo ? etiqueta + " " : QString())
                    << "con el código " << texto << " (los anulados no se listan).\n";
        return ventana.terminar(Fallo);
    }
    const int elegido = buscado.indice;
    // Reads control.items() on each call, so after the list is reloaded it gives the new item at
    // that position, not the old one.
    const auto item = [&](int i) -> const ItemLista& { return control.items()[static_cast<size_t>(i)]; };

    if (simulacion) {
        // The simulation returns before any selection is made, so BORRAR is never pressed.
        const int estado = simular(ctx, sesion, item(elegido));
        ctx.salida.flush();
        return ventana.terminar(estado);
    }

    // BORRAR acts on the selected item, so the selection must be made before the button.
    control.Seleccionar(elegido);
    // The deletion loads the list again: keep the exchange as it was listed.
    const ItemLista itemEliminado = item(elegido);
    // Flushed so the earlier messages come out before the confirmation question and the progress.
    ctx.errores.flush();
    control.BotonHerramienta(QStringLiteral("BORRAR"));
    ventana.ui.endWork();
    // Stays Fallo when the deletion never ran, as when the confirmation is answered No.
    int estado = Fallo;
    if (control.eliminado) estado = informar(ctx, control.resultado, itemEliminado);
    return ventana.terminar(estado);
}

}  // namespace

// Describes the command for the dispatcher: one code, a valued --tipo and two switches.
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
    // Only --tipo takes a value; --si and --simular are plain switches.
    c.opciones = {{QStringLiteral("--tipo"), true}, {QStringLiteral("--si"), false}, {QStringLiteral("--simular"), false}};
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("el CODIGO del intercambio")};
    c.ejecutar = ejecutarEliminar;
    return c;
}

}  // namespace cli
