// cendral-cli ... grilla "SELECT ..." [opciones de la grilla], and what it
// shares with exportar and detalle.
#include "app/cli/GrillaCli.h"

#include "app/cli/ConsultaLectura.h"
#include "grid/KvDbGrid.h"
#include "startup/Cierre.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/Text.h"

#include <algorithm>

namespace cli {

namespace {

// The colour the grid paints a cell found on the page shown.
constexpr long kColorEncontrada = FlexGrid::rgb(192, 232, 232);

// Position of `nombre` in the search-field list, without regard to case; -1 when absent.
int posicionCampo(const KvDbGrid& g, const QString& nombre) {
    // The items are the filter bar's search-field list, whose position 0 buscar uses for an empty
    // --campo. The first case-insensitive match wins, so "fecha" finds "FECHA".
    const QStringList& items = g.CboFiltroCampo().items;
    for (int i = 0; i < items.size(); ++i)
        if (suite::equalsNoCase(items[i], nombre)) return i;
    return -1;
}

// The columns the grid shows, for messages.
QString columnasVisibles(const FlexGrid& g) {
    QStringList t;
    // Column 0, the row-number column, is skipped, and so is every column whose width is 0, which
    // the grid hides.
    for (int c = 1; c < g.Cols(); ++c)
        if (g.ColWidth(c) != 0) t << g.TextMatrix(0, c);
    return t.join(QStringLiteral(", "));
}

// Runs the filter bar's search with that scope, field and text. False when
// the field is not a search field (said on `errores`).
bool buscar(KvDbGrid& g, int alcance, const OpcionesGrilla& o, const QString& quien, QTextStream& errores) {
    // The callers pass 2 for the search over all pages and 1 for the current page. The scope is
    // set before the field and the text.
    g.setFind(alcance);
    const int campo = o.campo.isEmpty() ? 0 : posicionCampo(g, o.campo);
    if (campo < 0) {
        QStringList campos = g.CboFiltroCampo().items;
        campos.removeAll(QStringLiteral("Todos"));
        errores << quien << ": no se puede buscar en la columna «" << o.campo << "»; las columnas son: "
                << campos.join(QStringLiteral(", ")) << ".\n";
        return false;
    }
    // The field, then the text, then the search, in the order the bar's controls are used. The
    // grid's own complaints reach the console, where the caller counts them.
    g.chooseSearchField(campo);
    g.setSearchText(o.texto);
    g.search();
    return true;
}

}  // namespace

// Records each message as "title: text" before showing it, so callers can compare mostrados.size()
// before and after a step to learn whether the grid complained during it.
int ConsolaVigilada::messageBox(const QString& text, int style, const QString& title) {
    mostrados << title + QStringLiteral(": ") + text;
    return suite::ConsoleInteraction::messageBox(text, style, title);
}

void imprimirGrilla(const KvDbGrid& grilla, QTextStream& salida) {
    const FlexGrid& g = grilla.MsFlexGrid();
    QList<int> columnas;
    // Unlike columnasVisibles, this includes column 0 when its width is not 0.
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColWidth(c) != 0) columnas << c;
    // A grid without records still shows one empty row: it is not data.
    const int filas = grilla.TotalRegistros() == 0 ? std::min(1, g.Rows()) : g.Rows();
    for (int r = 0; r < filas; ++r) {
        QStringList celdas;
        for (int c : columnas) {
            QString texto = g.TextMatrix(r, c);
            // One line per row, one field per cell, whatever the texts hold.
            texto.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
            celdas << texto;
        }
        salida << celdas.join(QLatin1Char('\t')) << '\n';
    }
    salida.flush();
}

// Pages run from 1 to 32767 (default 1) and the page size from 1 to 2000 (default 100). The first
// broken rule returns false, so only one reason is given.
bool leerOpcionesGrilla(const Argumentos& args, OpcionesGrilla& o, QString* error) {
    if (!args.entero(QStringLiteral("--pagina"), 1, 32767, 1, &o.pagina, error)) return false;
    if (!args.entero(QStringLiteral("--tamano"), 1, 2000, 100, &o.tamano, error)) return false;
    // What counts is the presence of --buscar, so --buscar "" is still a search, with empty text.
    o.buscar = args.tiene(QStringLiteral("--buscar"));
    o.texto = args.valor(QStringLiteral("--buscar"));
    o.campo = args.valor(QStringLiteral("--campo")).trimmed();
    o.enPagina = args.tiene(QStringLiteral("--en-pagina"));
    o.orden = args.valor(QStringLiteral("--orden")).trimmed();
    o.descendente = args.tiene(QStringLiteral("--desc"));
    const auto falta = [&](const char* opcion, const char* requiere) {
        if (error) *error = QStringLiteral("%1 va con %2.").arg(QLatin1String(opcion), QLatin1String(requiere));
        return false;
    };
    // --campo is tested for presence, not value, so even a blank --campo without --buscar is
    // refused.
    if (!o.buscar && args.tiene(QStringLiteral("--campo"))) return falta("--campo", "--buscar TEXTO");
    if (!o.buscar && o.enPagina) return falta("--en-pagina", "--buscar TEXTO");
    if (o.orden.isEmpty() && o.descendente) return falta("--desc", "--orden CAMPO");
    // An --orden made only of blanks is an error of its own, since an empty orden elsewhere means
    // no ordering.
    if (args.tiene(QStringLiteral("--orden")) && o.orden.isEmpty()) {
        if (error) *error = QStringLiteral("--orden necesita el nombre de una columna.");
        return false;
    }
    return true;
}

// The steps act on one grid in sequence, and each sees the rows the earlier ones left, so ordering
// and paging act on the statement the search narrowed.
int cargarGrilla(KvDbGrid& g, ConsolaVigilada& ui, const QString& sql, const OpcionesGrilla& o, const QString& quien,
                 QTextStream& errores) {
    const auto fallo = [&](const QString& motivo) {
        errores << quien << ": " << motivo << '\n' << Qt::flush;
        return static_cast<int>(Fallo);
    };
    const auto huboMensajes = [&](qsizetype antes) { return ui.mostrados.size() > antes; };

    g.setPageSize(o.tamano);
    g.setSQL(sql);
    g.LoadKvDBGrid();
    // The grid has said why on standard error (a refused statement, a database error).
    if (huboMensajes(0) || !g.habilitado()) return fallo(QStringLiteral("no se pudo cargar la consulta."));

    // The search over all pages narrows the statement.
    if (o.buscar && !o.enPagina) {
        const qsizetype antes = ui.mostrados.size();
        // buscar has already written why, so the generic message is not added.
        if (!buscar(g, 2, o, quien, errores)) return Fallo;
        if (huboMensajes(antes)) return fallo(QStringLiteral("no se pudo buscar «%1».").arg(o.texto));
        // A search that finds nothing leaves the window showing every row
        // under a notice; a script would take those rows for the result, so
        // the command's result is the header row alone.
        if (!o.texto.trimmed().isEmpty() && (g.TotalRegistros() == 0 || !g.avisoBusqueda().isEmpty())) {
            errores << quien << ": ningún registro contiene «" << o.texto << "».\n" << Qt::flush;
            g.MsFlexGrid().SetRows(1);
            // Returning Hecho skips the ordering, the paging and the on-page search, yet the
            // caller's callback still runs, so exportar writes a workbook holding the header
            // alone.
            return Hecho;
        }
    }

    // The ordering by one column, as the ordering images do with the current column.
    if (!o.orden.isEmpty()) {
        FlexGrid& f = g.MsFlexGrid();
        int columna = -1;
        // Only visible columns from 1 on are candidates, compared with the header text without
        // regard to case. The loop stops at the first match.
        for (int c = 1; c < f.Cols() && columna < 0; ++c)
            if (f.ColWidth(c) != 0 && suite::equalsNoCase(f.TextMatrix(0, c), o.orden)) columna = c;
        if (columna < 0)
            return fallo(QStringLiteral("no hay una columna «%1» para ordenar; las columnas son: %2.")
                             .arg(o.orden, columnasVisibles(f)));
        const qsizetype antes = ui.mostrados.size();
        // The current column must be set first, because the ordering clicks act on it.
        f.SetCol(columna);
        if (o.descendente) g.ImgOrdenDesc_Click();
        else g.ImgOrdenAsc_Click();
        if (huboMensajes(antes)) return fallo(QStringLiteral("no se pudo ordenar por «%1».").arg(o.orden));
    }

    // Paging happens only when the wanted page is not the current one. Example: with
    // UltimaPagina() 3 and --tamano 100, --pagina 4 fails with "no hay una página 4: la consulta
    // tiene 3 páginas de 100 filas."
    if (o.pagina != g.PaginaActual()) {
        if (o.pagina > g.UltimaPagina())
            return fallo(QStringLiteral("no hay una página %1: la consulta tiene %2 de %3 filas.")
                             .arg(o.pagina)
                             .arg(g.UltimaPagina() == 1 ? QStringLiteral("1 página")
                                                        : QStringLiteral("%1 páginas").arg(g.UltimaPagina()))
                             .arg(o.tamano));
        // choosePage counts from 0, so --pagina 2 chooses index 1.
        g.choosePage(o.pagina - 1);
    }

    // The search on the page shown marks cells; it says where.
    if (o.buscar && o.enPagina) {
        // This runs after paging, so the marks fall on the page that will be printed.
        if (!buscar(g, 1, o, quien, errores)) return Fallo;
        const FlexGrid& f = g.MsFlexGrid();
        QStringList donde;
        // Found cells are known only by their colour. Each is named by its row label from column 0
        // and its column title from row 0.
        for (int r = 1; r < f.Rows(); ++r)
            for (int c = 1; c < f.Cols(); ++c)
                if (f.colorEn(r, c) == kColorEncontrada)
                    donde << QStringLiteral("fila %1, %2").arg(f.TextMatrix(r, 0), f.TextMatrix(0, c));
        // Found or not, the result is only reported on `errores`; the status stays Hecho.
        if (donde.isEmpty())
            errores << quien << ": «" << o.texto << "» no está en la página " << g.PaginaActual() << ".\n";
        else
            errores << quien << ": «" << o.texto << "» está en " << donde.size()
                    << (donde.size() == 1 ? " celda de la página: " : " celdas de la página: ")
                    << donde.join(QStringLiteral("; ")) << ".\n";
    }
    errores.flush();
    return Hecho;
}

// Checks the options, whether the query is empty and whether it only reads, all before opening
// anything, so usage errors never touch the database. Then it opens the database read-only, loads
// the grid, calls `despues` and closes.
int ejecutarConGrilla(Contexto& ctx, const QString& quien, const std::function<int(KvDbGrid&, ConsolaVigilada&)>& despues) {
    OpcionesGrilla opciones;
    QString error;
    if (!leerOpcionesGrilla(ctx.args, opciones, &error)) {
        ctx.errores << quien << ": " << error << "\nMás información: " << quien << " --help\n" << Qt::flush;
        return UsoIncorrecto;
    }
    const QString escrita = ctx.args.posicionales().front();
    if (escrita.trimmed().isEmpty()) {
        ctx.errores << quien << ": la consulta está vacía.\n" << Qt::flush;
        return UsoIncorrecto;
    }
    // These commands read. Anything but one SELECT is refused before the
    // database is even opened (an ATTACH or a VACUUM INTO would write files
    // even through a read-only connection).
    QString motivo;
    // An empty result means the statement was refused, with the reason in motivo.
    const QString sql = consultaDeLectura(escrita, &motivo);
    if (sql.isEmpty()) {
        ctx.errores << quien << ": sólo se admiten consultas SELECT que leen datos; " << motivo
                    << ". No se ejecutó nada.\n"
                    << Qt::flush;
        return UsoIncorrecto;
    }

    // Flushed so the command's own messages come out before anything the console writes.
    ctx.errores.flush();
    // The first argument is the one VentanaCli fills from siATodo. It is false here, so no
    // confirmation is answered Yes automatically.
    ConsolaVigilada ui(false, ctx.archivoEntrada, ctx.archivoErrores);
    ui.setInteractive(ctx.terminal);
    Sesion sesion(ui);
    // And the connection cannot write, whatever a statement says.
    sesion.db().gCnn().SetMode(ado::adModeRead);
    QString conexion;
    if (IniciarSesion(sesion, ctx.parametros, conexion, ado::adUseClient) == ResultadoInicio::Terminar) {
        ctx.errores << quien << ": no se pudo abrir la base de datos.\n" << Qt::flush;
        return Fallo;
    }
    // A reading command leaves the access row of the run alone.
    sesion.idAcceso = 0;
    int estado = Fallo;
    {
        KvDbGrid grilla(sesion.db());
        estado = cargarGrilla(grilla, ui, sql, opciones, quien, ctx.errores);
        // despues runs only after a successful load, and its status replaces Hecho.
        if (estado == Hecho) estado = despues(grilla, ui);
    }
    ctx.errores.flush();
    // Reached on every path once the session has opened, including a failed load.
    CerrarSesion(sesion);
    return estado;
}

QList<OpcionDef> opcionesGrilla() {
    return {{QStringLiteral("--pagina"), true}, {QStringLiteral("--tamano"), true}, {QStringLiteral("--buscar"), true},
            {QStringLiteral("--campo"), true},  {QStringLiteral("--en-pagina"), false}, {QStringLiteral("--orden"), true},
            {QStringLiteral("--desc"), false}};
}

QString ayudaOpcionesGrilla() {
    return QStringLiteral(
        "  --pagina N       la página a mostrar, desde 1 (por omisión 1)\n"
        "  --tamano N       filas por página (por omisión 100)\n"
        "  --buscar TEXTO   busca TEXTO como el botón Buscar de la grilla: sin --en-pagina\n"
        "                   (\"Buscar en todas las Páginas\") deja sólo los registros que lo\n"
        "                   contienen y cuenta las páginas de nuevo\n"
        "  --campo NOMBRE   la columna donde buscar; por omisión, todas (\"Todos\")\n"
        "  --en-pagina      busca sólo en la página mostrada (\"Buscar en Página Actual\"):\n"
        "                   no filtra, señala las celdas que contienen TEXTO\n"
        "  --orden CAMPO    ordena por la columna CAMPO, de menor a mayor\n"
        "  --desc           con --orden, de mayor a menor\n");
}

Comando comandoGrilla() {
    Comando c;
    c.nombre = QStringLiteral("grilla");
    c.sinopsis = QStringLiteral(
        "grilla \"SELECT ...\" [--pagina N] [--tamano N]\n"
        "       [--buscar TEXTO [--campo NOMBRE] [--en-pagina]] [--orden CAMPO [--desc]]");
    c.resumen = QStringLiteral("muestra una página de una consulta, como la grilla paginada");
    c.ayuda = QStringLiteral(
                  "Muestra una página del resultado de una consulta de una sola tabla, como la\n"
                  "grilla paginada de la ventana: cuenta los registros y las páginas, carga la\n"
                  "página pedida y escribe sus celdas (la columna de número de fila y cada columna\n"
                  "visible) separadas por tabuladores, con la línea de títulos primero. La grilla\n"
                  "pagina por la columna clave ID, que la consulta debe incluir.\n"
                  "\n"
                  "La consulta sólo lee: debe ser una sola sentencia SELECT. Cualquier otra cosa\n"
                  "(DELETE, DROP, PRAGMA, ATTACH, VACUUM, SELECT ... INTO, varias sentencias) se\n"
                  "rechaza con estado 2 sin ejecutarse, y la base se abre sólo para lectura.\n"
                  "\n") +
              ayudaOpcionesGrilla() +
              QStringLiteral(
                  "\n"
                  "Ejemplo:\n"
                  "  cendral-cli --db demo.db grilla \"SELECT * FROM MV_TRANSMISIONESLOG\" --pagina 2 --tamano 500\n");
    c.opciones = opcionesGrilla();
    c.minimoPosicionales = c.maximoPosicionales = 1;
    c.nombresPosicionales = {QStringLiteral("la consulta \"SELECT ...\"")};
    c.ejecutar = [](Contexto& ctx) {
        return ejecutarConGrilla(ctx, QStringLiteral("cendral-cli grilla"), [&ctx](KvDbGrid& grilla, ConsolaVigilada&) {
            imprimirGrilla(grilla, ctx.salida);
            return static_cast<int>(Hecho);
        });
    };
    return c;
}

}  // namespace cli
