// The dispatcher of cendral-cli: the global options, the choice of command,
// its arguments and the general help.
#include "app/cli/Comando.h"
#include "startup/Inicio.h"

#include <exception>

namespace cli {

namespace {

// Prefixed to the usage line of every command with `usaBase`.
const QString kUsoBase = QStringLiteral("(--db ARCHIVO | --parametros \"CADENA\") ");

// Whether the window's reader gives back exactly the SQLite file `archivo`
// from `parametros`, and nothing else: a name it would read differently must
// not open (or annul) another database.
bool cadenaDevuelve(const QString& parametros, const QString& archivo) {
    // The string built from `--db` is read back with the window's own `LeerParametro`. The server
    // must be exactly "sqlite" and the database name exactly the given file.
    if (LeerParametro(parametros, QStringLiteral("@Server")) != QLatin1String("sqlite")) return false;
    if (LeerParametro(parametros, QStringLiteral("@DbName")) != archivo) return false;
    // Any user, password or access item that a file name smuggled into the string makes it
    // refused, even when server and name match.
    for (const char* clave : {"@Usuario", "@Password", "@IdAcceso"})
        if (!LeerParametro(parametros, QLatin1String(clave)).isEmpty()) return false;
    return true;
}

bool esAyuda(const QString& p) { return p == QLatin1String("--help") || p == QLatin1String("-h"); }

// Commands that need a database show the `--db`/`--parametros` alternative before their synopsis.
QString lineaUso(const Comando& c) { return QStringLiteral("cendral-cli ") + (c.usaBase ? kUsoBase : QString()) + c.sinopsis; }

// Always returns `UsoIncorrecto`. The list of command names is added only when there is no usage
// line and the reason mentions "comando". For example, "comando desconocido «x»." gets the list,
// while an error inside a known command gets that command's usage line instead.
int usoIncorrecto(QTextStream& errores, const QString& quien, const QString& motivo, const QString& uso) {
    errores << quien << ": " << motivo << '\n';
    if (!uso.isEmpty()) errores << "Uso: " << uso << '\n';
    if (uso.isEmpty() && motivo.contains(QLatin1String("comando"))) {
        QStringList nombres;
        for (const Comando& c : comandos()) nombres << c.nombre;
        errores << "Comandos: " << nombres.join(QStringLiteral(", ")) << ".\n";
    }
    errores << "Más información: cendral-cli --help\n" << Qt::flush;
    return UsoIncorrecto;
}

}  // namespace

Comando comandoVerificar();
Comando comandoAuditoria();

// Built once, on the first call, and kept for the life of the program. Its order is the order
// `ayudaGeneral` lists the commands.
const QList<Comando>& comandos() {
    static const QList<Comando> lista = {comandoDemo(),   comandoListar(),   comandoDetalle(),
                                         comandoGrilla(), comandoExportar(), comandoEliminar(),
                                         comandoVerificar(), comandoAuditoria()};
    return lista;
}

// The same usage line as the error messages, followed by the command's own text.
QString ayudaComando(const Comando& c) { return QStringLiteral("Uso: ") + lineaUso(c) + QStringLiteral("\n\n") + c.ayuda; }

QString ayudaGeneral() {
    QString texto = QStringLiteral(
        "cendral-cli: Control de Transmisión y Recepción de Información Contable, sin ventanas.\n"
        "Hace lo mismo que la ventana, para guiones, servidores por SSH y mediciones.\n"
        "\n"
        "Uso:\n"
        "  cendral-cli demo (ARCHIVO | --parametros \"CADENA\") [--escala N] [--reemplazar]\n"
        "  cendral-cli (--db ARCHIVO | --parametros \"CADENA\") COMANDO [ARGUMENTOS] [OPCIONES]\n"
        "  cendral-cli COMANDO --help\n"
        "  cendral-cli --help\n"
        "\n"
        "Comandos:\n");
    // A width of -10 left-justifies the name in ten columns. For example, "demo" is followed by
    // six spaces before its summary.
    for (const Comando& c : comandos()) texto += QStringLiteral("  %1%2\n").arg(c.nombre, -10).arg(c.resumen);
    texto += QStringLiteral(
        "\n"
        "La base de datos:\n"
        "  --db ARCHIVO           abre el archivo SQLite ARCHIVO; equivale a\n"
        "                         --parametros \"@Server=sqlite;@DbName=ARCHIVO\"\n"
        "  --parametros \"CADENA\"  la cadena de parámetros de la ventana: elementos @Server=,\n"
        "                         @DbName=, @Usuario= y @Password= separados por \";\".\n"
        "                         @Server=pg:SERVIDOR[:PUERTO] abre la base @DbName de un\n"
        "                         servidor PostgreSQL por su controlador ODBC.\n"
        "                         Una contraseña escrita en la línea de órdenes queda a la\n"
        "                         vista de los demás usuarios del equipo.\n"
        "  Pueden ir antes o después del comando.\n"
        "\n"
        "Salida:\n"
        "  Las tablas van a la salida estándar, en líneas de columnas separadas por\n"
        "  tabuladores, con la línea de títulos primero. Los mensajes que la ventana\n"
        "  mostraría van a la salida de errores como \"TITULO: texto\"; el progreso, como\n"
        "  una barra con la tabla en curso y \"n de m\". Ctrl+C equivale al botón de\n"
        "  detener. Las confirmaciones se responden con --si; sin esa opción se preguntan\n"
        "  en la terminal, y sin terminal la respuesta es No.\n"
        "\n"
        "Estado de salida:\n"
        "  0  hecho\n"
        "  1  falló o se respondió No (con un mensaje en la salida de errores)\n"
        "  2  uso incorrecto\n"
        "  3  detalle o verificar encontraron diferencias en una recepción\n"
        "  4  hecho, con registros que hay que revisar (eliminar: se nombran en la salida\n"
        "     de errores)\n");
    return texto;
}

// Global options are read first, then the command name, then the command's own arguments. The
// database is settled from both places, the positional count is checked, and only then is the
// command run. Every refusal before running is exit 2 through `usoIncorrecto`.
int ejecutarCli(const QStringList& palabras, QTextStream& salida, QTextStream& errores, bool terminal,
                std::FILE* archivoEntrada, std::FILE* archivoErrores) {
    const QString yo = QStringLiteral("cendral-cli");
    if (palabras.isEmpty())
        return usoIncorrecto(errores, yo, QStringLiteral("falta el comando."), QString());

    // Global options before the command.
    const QList<OpcionDef> globales = {{QStringLiteral("--db"), true}, {QStringLiteral("--parametros"), true}};
    QStringList antes, resto;
    qsizetype i = 0;
    // Stops at the first word not starting with "-", which is taken as the command. A help word
    // met before that prints the general help and exits 0.
    for (; i < palabras.size(); ++i) {
        const QString& p = palabras[i];
        if (esAyuda(p)) {
            salida << ayudaGeneral() << Qt::flush;
            return Hecho;
        }
        if (!p.startsWith(QLatin1Char('-'))) break;
        // For "--db=x" this gives "--db"; for "--db" it is the word itself.
        const QString nombre = p.section(QLatin1Char('='), 0, 0);
        if (nombre != QLatin1String("--db") && nombre != QLatin1String("--parametros"))
            return usoIncorrecto(errores, yo, QStringLiteral("opción desconocida «%1» antes del comando.").arg(nombre),
                                 QString());
        antes << p;
        // In the two-word form the next word is taken as the value whatever it looks like, even if
        // it starts with "-". A "--db" at the very end gets no value, and `analizar` reports it.
        if (!p.contains(QLatin1Char('=')) && i + 1 < palabras.size()) antes << palabras[++i];
    }
    Argumentos global;
    QString error;
    if (!global.analizar(antes, globales, &error)) return usoIncorrecto(errores, yo, error, QString());
    // Every word was a global option: there is no command.
    if (i >= palabras.size()) return usoIncorrecto(errores, yo, QStringLiteral("falta el comando."), QString());

    const QString nombre = palabras[i];
    const Comando* cmd = nullptr;
    for (const Comando& c : comandos())
        if (c.nombre == nombre) cmd = &c;
    if (!cmd) return usoIncorrecto(errores, yo, QStringLiteral("comando desconocido «%1».").arg(nombre), QString());
    const QString quien = yo + QLatin1Char(' ') + cmd->nombre;
    resto = palabras.mid(i + 1);
    // A help word after the command wins over any other error, so "eliminar --help" works without
    // a code. Words after "--" are not options, so a help word there does not count.
    for (const QString& p : resto) {
        if (p == QLatin1String("--")) break;
        if (esAyuda(p)) {
            salida << ayudaComando(*cmd) << Qt::flush;
            return Hecho;
        }
    }

    QList<OpcionDef> validas = cmd->opciones;
    validas += globales;  // accepted after the command too, to be refused below when not used
    // The context's fields are filled in declaration order: `args`, `parametros`, `salida`,
    // `errores`, `archivoEntrada`, `archivoErrores`, `terminal`.
    Contexto ctx{Argumentos(), QString(), salida, errores, archivoEntrada, archivoErrores, terminal};
    if (!ctx.args.analizar(resto, validas, &error)) return usoIncorrecto(errores, quien, error, lineaUso(*cmd));

    // The database: --db or --parametros, once, before or after the command.
    QStringList db, parametros;
    // Collects the database options from before and after the command. For example, `--db a.db`
    // before and `--parametros` after gives two, which the checks below refuse.
    for (const Argumentos* a : {&global, &ctx.args}) {
        if (a->tiene(QStringLiteral("--db"))) db << a->valor(QStringLiteral("--db"));
        if (a->tiene(QStringLiteral("--parametros"))) parametros << a->valor(QStringLiteral("--parametros"));
    }
    // A command without `usaBase` may take exactly one `--parametros` and no `--db` when
    // `aceptaParametros` is set. Any other database option is refused with a reason that matches
    // what was given.
    if (!cmd->usaBase && cmd->aceptaParametros && db.isEmpty() && parametros.size() == 1)
        ctx.parametros = parametros.front();
    else if (!cmd->usaBase && db.size() + parametros.size() > 0)
        return usoIncorrecto(errores, quien,
                             cmd->aceptaParametros && db.isEmpty()
                                 ? QStringLiteral("indique la base una sola vez, con --parametros.")
                                 : QStringLiteral("este comando no usa --db ni --parametros."),
                             lineaUso(*cmd));
    if (cmd->usaBase) {
        if (db.size() + parametros.size() == 0)
            return usoIncorrecto(errores, quien, QStringLiteral("indique la base con --db ARCHIVO o --parametros \"CADENA\"."),
                                 lineaUso(*cmd));
        if (db.size() + parametros.size() > 1)
            return usoIncorrecto(errores, quien, QStringLiteral("indique la base una sola vez, con --db o con --parametros."),
                                 lineaUso(*cmd));
        if (!db.isEmpty()) {
            // The parameter string separates its items with ";": a file name
            // holding one could not be told apart from the next item.
            if (db.front().trimmed().isEmpty() || db.front().contains(QLatin1Char(';')))
                return usoIncorrecto(errores, quien,
                                     QStringLiteral("el nombre del archivo de --db no puede estar vacío ni contener «;»."),
                                     lineaUso(*cmd));
            // The same string the general help gives as equivalent to `--db`.
            ctx.parametros = QStringLiteral("@Server=sqlite;@DbName=") + db.front();
            if (!cadenaDevuelve(ctx.parametros, db.front()))
                return usoIncorrecto(errores, quien,
                                     QStringLiteral("el nombre del archivo «%1» no se puede pasar en la cadena de "
                                                    "parámetros: no puede empezar ni terminar con blancos ni contener "
                                                    "«@Usuario», «@Password» o «@IdAcceso».")
                                         .arg(db.front()),
                                     lineaUso(*cmd));
        } else {
            ctx.parametros = parametros.front();
        }
    }

    // With too few positionals, the name of the first missing one is shown. For example, a command
    // needing {"ARCHIVO"} and given none says "falta ARCHIVO."; a list without that index falls
    // back to "un argumento".
    const qsizetype n = ctx.args.posicionales().size();
    if (n < cmd->minimoPosicionales) {
        const QString falta = cmd->nombresPosicionales.value(n, QStringLiteral("un argumento"));
        return usoIncorrecto(errores, quien, QStringLiteral("falta %1.").arg(falta), lineaUso(*cmd));
    }
    // Names the first extra word, at index `maximoPosicionales`.
    if (n > cmd->maximoPosicionales)
        return usoIncorrecto(errores, quien,
                             QStringLiteral("sobra el argumento «%1».").arg(ctx.args.posicionales()[cmd->maximoPosicionales]),
                             lineaUso(*cmd));

    int estado = Fallo;
    // An exception from a command becomes a message and exit 1, so the tool always returns one of
    // its own statuses.
    try {
        estado = cmd->ejecutar(ctx);
    } catch (const std::exception& e) {
        errores << quien << ": " << QString::fromUtf8(e.what()) << '\n';
        estado = Fallo;
    }
    // Both streams are flushed on every path that runs a command, whatever it returned.
    salida.flush();
    errores.flush();
    return estado;
}

}  // namespace cli
