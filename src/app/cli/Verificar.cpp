// cendral-cli ... verificar [--desde DD/MM/AAAA] [--hasta DD/MM/AAAA]
#include "app/cli/Comando.h"
#include "export/LibroExcel.h"
#include "startup/Cierre.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ConsoleInteraction.h"
#include "suitelib/Text.h"
#include "transmissions/Verificacion.h"

namespace cli {

namespace {

// The prefix of every message this command writes.
const QString kQuien = QStringLiteral("cendral-cli verificar");

// A day typed by the operator; false, with a message, when it is not a date.
bool leerDia(Contexto& ctx, const QString& opcion, std::optional<QDate>& dia) {
    // An absent option leaves `dia` empty, meaning no bound on that side, and is not an error.
    if (!ctx.args.tiene(opcion)) return true;
    const QString texto = ctx.args.valor(opcion).trimmed();
    // Only the date part of the parsed value is kept.
    const std::optional<QDateTime> fecha = suite::parseDate(texto);
    if (!fecha) {
        ctx.errores << kQuien << ": " << opcion << " debe ser una fecha DD/MM/AAAA: «" << texto << "».\n" << Qt::flush;
        return false;
    }
    dia = fecha->date();
    return true;
}

// The header titles, in the order celdas gives the fields and escribirLibro's tipos gives their
// cell types; the three must stay aligned.
const QStringList kTitulos = {QStringLiteral("Recepcion"),         QStringLiteral("Fecha"),
                               QStringLiteral("Tabla"),             QStringLiteral("TC"),
                               QStringLiteral("Registros"),         QStringLiteral("Importe"),
                               QStringLiteral("RegistrosEnviados"), QStringLiteral("ImporteEnviado")};

QStringList celdas(const verificacion::FilaDiferente& f) {
    // Every field is passed as text; escribirLibro decides each cell's type.
    return {f.recepcion, f.fecha, f.tabla, f.tc, f.registros, f.importe, f.registrosEnviados, f.importeEnviado};
}

// The same lines as a workbook: codes, counts and amounts as numbers, the
// day as a date. False, with a message, when it could not be written.
bool escribirLibro(Contexto& ctx, const QString& archivo, const std::vector<verificacion::FilaDiferente>& filas) {
    using exportacion::TipoCelda;
    // One type per column of kTitulos: Recepcion, Registros, Importe and the two sent columns are
    // numbers, Fecha is a date, and Tabla and TC are text.
    const TipoCelda tipos[] = {TipoCelda::Numero, TipoCelda::Fecha,  TipoCelda::Texto,  TipoCelda::Texto,
                               TipoCelda::Numero, TipoCelda::Numero, TipoCelda::Numero, TipoCelda::Numero};
    // The header row counts too, so at most kFilasMaximas - 1 differences fit. Nothing is created
    // when they do not.
    if (static_cast<long>(filas.size()) + 1 > exportacion::LibroExcel::kFilasMaximas) {
        ctx.errores << kQuien << ": las diferencias no caben en una hoja; no se escribió " << archivo << ".\n";
        return false;
    }
    exportacion::LibroExcel libro(archivo);
    // An invalid workbook skips the writing and goes straight to the message, with its motivo when
    // it has one.
    if (libro.valido()) {
        // Eight widths, one per title.
        libro.FormatearEncabezados(kTitulos, {1100, 1100, 2600, 600, 1200, 1500, 1900, 1900});
        // Row 1 holds the titles, so data starts at row 2. Columns are 1-based, hence col + 1.
        int fila = 2;
        for (const verificacion::FilaDiferente& f : filas) {
            const QStringList c = celdas(f);
            for (int col = 0; col < c.size(); ++col) libro.Escribir(fila, col + 1, c[col], tipos[col]);
            ++fila;
        }
        if (libro.Guardar()) return true;
    }
    // Not flushed here; ejecutarVerificar flushes `errores` before closing the session.
    ctx.errores << kQuien << ": no se pudo escribir " << archivo
                << (libro.motivo().isEmpty() ? QString() : QStringLiteral(": ") + libro.motivo()) << ".\n";
    return false;
}

int ejecutarVerificar(Contexto& ctx) {
    verificacion::Periodo periodo;
    // Both dates are parsed before they are compared; a bad one has already been reported.
    if (!leerDia(ctx, QStringLiteral("--desde"), periodo.desde) || !leerDia(ctx, QStringLiteral("--hasta"), periodo.hasta))
        return UsoIncorrecto;
    // Checked only when both bounds are given. Equal dates are allowed and select a single day.
    if (periodo.desde && periodo.hasta && *periodo.desde > *periodo.hasta) {
        ctx.errores << kQuien << ": la fecha --desde es posterior a --hasta.\n" << Qt::flush;
        return UsoIncorrecto;
    }

    // Flushed so the command's messages come out before anything the console writes.
    ctx.errores.flush();
    suite::ConsoleInteraction ui(false, ctx.archivoEntrada, ctx.archivoErrores);
    ui.setInteractive(ctx.terminal);
    Sesion sesion(ui);
    // A check only reads: the connection cannot write.
    sesion.db().gCnn().SetMode(ado::adModeRead);
    QString conexion;
    if (IniciarSesion(sesion, ctx.parametros, conexion, ado::adUseClient) == ResultadoInicio::Terminar) {
        ctx.errores << kQuien << ": no se pudo abrir la base de datos.\n" << Qt::flush;
        return Fallo;
    }
    // A reading command leaves the access row of the run alone.
    sesion.idAcceso = 0;
    // An empty optional means the receptions could not be read: the status is Fallo and nothing
    // goes to standard output.
    const std::optional<verificacion::Resultado> r = verificacion::verificarRecepciones(sesion.db(), periodo);
    int estado = Fallo;
    if (!r) {
        ctx.errores << kQuien << ": no se pudieron leer las recepciones.\n";
    } else {
        // The title line is printed even when no row differs.
        ctx.salida << kTitulos.join(QLatin1Char('\t')) << '\n';
        for (const verificacion::FilaDiferente& f : r->filas) ctx.salida << celdas(f).join(QLatin1Char('\t')) << '\n';
        ctx.salida.flush();
        // The summary goes to `errores`, so standard output holds only the table.
        ctx.errores << "Recepciones controladas: " << r->recepciones << "; con diferencias: " << r->conDiferencias
                    << "; filas con diferencias: " << r->filas.size() << ".\n";
        // No differing row gives Hecho, otherwise Diferencias. A workbook that cannot be written
        // turns either into Fallo. With --xlsx the workbook is written even when there are no
        // rows, holding the titles alone.
        estado = r->filas.empty() ? Hecho : Diferencias;
        if (ctx.args.tiene(QStringLiteral("--xlsx")) &&
            !escribirLibro(ctx, ctx.args.valor(QStringLiteral("--xlsx")), r->filas))
            estado = Fallo;
    }
    ctx.errores.flush();
    // Closing runs on every path once the session has opened.
    CerrarSesion(sesion);
    return estado;
}

}  // namespace

// Three optional options, each taking a value.
Comando comandoVerificar() {
    Comando c;
    c.nombre = QStringLiteral("verificar");
    c.sinopsis = QStringLiteral("verificar [--desde DD/MM/AAAA] [--hasta DD/MM/AAAA] [--xlsx ARCHIVO]");
    c.resumen = QStringLiteral("controla todas las recepciones de un período");
    c.ayuda = QStringLiteral(
        "Controla cada recepción del período (las no anuladas) entera, como el detalle\n"
        "controla una: en cada tabla, los registros y el importe recibidos contra los que\n"
        "informó quien envió, como números (10 y 10,00 son el mismo importe; un valor vacío\n"
        "sólo es igual a otro vacío).\n"
        "\n"
        "Por cada fila que difiere escribe una línea en la salida estándar, con las columnas\n"
        "Recepcion, Fecha, Tabla, TC, Registros, Importe, RegistrosEnviados e\n"
        "ImporteEnviado separadas por tabuladores, después de la línea de títulos. En la\n"
        "salida de errores, un resumen: recepciones controladas, con diferencias y filas\n"
        "con diferencias. No cambia nada: la base se abre sólo para leer.\n"
        "\n"
        "  --desde DD/MM/AAAA   sólo las recepciones de ese día en adelante\n"
        "  --hasta DD/MM/AAAA   sólo las recepciones hasta ese día, inclusive\n"
        "  --xlsx ARCHIVO       escribe además las mismas líneas en un libro de cálculo\n"
        "                       (.xlsx), con los números como números y la fecha como\n"
        "                       fecha; un archivo con ese nombre se reemplaza\n"
        "\n"
        "Estado de salida:\n"
        "  0  todas las recepciones coinciden\n"
        "  1  no se pudo abrir la base, leer las recepciones o escribir el libro\n"
        "  2  uso incorrecto\n"
        "  3  alguna recepción tiene diferencias\n"
        "\n"
        "Ejemplo:\n"
        "  cendral-cli --db demo.db verificar --desde 01/03/2026 --hasta 31/03/2026\n");
    c.opciones = {{QStringLiteral("--desde"), true}, {QStringLiteral("--hasta"), true}, {QStringLiteral("--xlsx"), true}};
    c.ejecutar = ejecutarVerificar;
    return c;
}

}  // namespace cli
