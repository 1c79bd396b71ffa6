// cendral-cli demo (ARCHIVO | --parametros "CADENA") [--escala N] [--reemplazar]
#include "ado/AdoError.h"
#include "ado/Connection.h"
#include "app/cli/Comando.h"
#include "demo/DemoDatabase.h"
#include "startup/Inicio.h"
#include "suitelib/ReemplazoArchivo.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace cli {

namespace {

// Usage synopsis that follows each usage-error message in this file, so the reason is always
// followed by the full command line to type.
const QString kUso = QStringLiteral("Uso: cendral-cli demo (ARCHIVO | --parametros \"CADENA\") [--escala N] [--reemplazar]\n");

// Writes the summary to the error stream, not to standard output; the elapsed milliseconds are
// divided by 1000 and shown with two decimals, so 1500 ms prints as "1.50".
void escribirResumen(Contexto& ctx, const QString& donde, const demo::ResumenDemo& r, const QElapsedTimer& reloj) {
    ctx.errores << QStringLiteral("Base de demostración creada en %1 (escala %2): %3 intercambios, %4 filas de detalle, "
                                  "%5 registros en las tablas con transmisión (%6 transmitidos), %7 s.\n")
                       .arg(donde)
                       .arg(r.escala)
                       .arg(r.intercambios)
                       .arg(r.filasLog)
                       .arg(r.registros)
                       .arg(r.marcados)
                       .arg(QString::number(reloj.elapsed() / 1000.0, 'f', 2))
                << Qt::flush;
}

// The schema script as statements for a server: SQLite's NOCASE goes, the
// server's rewrite gives text its case-insensitive collation.
QStringList sentenciasEsquema() {
    // Removes each " COLLATE NOCASE" together with the blanks before it, in any letter case; "\b"
    // keeps a longer word that only starts with NOCASE from matching, so "nombre TEXT COLLATE
    // NOCASE," becomes "nombre TEXT,".
    static const QRegularExpression nocase(QStringLiteral("\\s+COLLATE\\s+NOCASE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A statement ends only at a ";" that closes its line (spaces or tabs may follow before the
    // line break or the end of the text), so a ";" inside a line does not split it; split() drops
    // the matched ";" and line break.
    static const QRegularExpression fin(QStringLiteral(";[ \\t]*(\\r?\\n|$)"));
    QString script = demo::esquemaSql();
    script.remove(nocase);
    QStringList sentencias;
    // Each piece loses the lines whose trimmed text starts with "--" and is kept trimmed only if
    // something is left, so the tail after the last ";" or a piece of only comments gives no
    // statement; a comment after code on the same line stays.
    for (const QString& parte : script.split(fin)) {
        QString sinComentarios;
        for (const QString& linea : parte.split(u'\n'))
            if (!linea.trimmed().startsWith(QLatin1String("--"))) sinComentarios += linea + u'\n';
        if (!sinComentarios.trimmed().isEmpty()) sentencias << sinComentarios.trimmed();
    }
    return sentencias;
}

// A value of the SQLite file as the server's column takes it. SQLite keeps
// whatever a column is given: the demo's one amount typed as text with a
// decimal comma ("10,00") is the number it stands for on a server, which
// would refuse the text.
QVariant valorParaServidor(const ado::Field& campo) {
    // Only text in a column typed as one of these seven numeric kinds is converted; a null, a
    // non-text value or a value of any other column type is returned as it came.
    const QVariant v = campo.Value();
    const bool numerico = campo.Type() == ado::adNumeric || campo.Type() == ado::adDouble ||
                          campo.Type() == ado::adDecimal || campo.Type() == ado::adCurrency ||
                          campo.Type() == ado::adInteger || campo.Type() == ado::adSmallInt ||
                          campo.Type() == ado::adBigInt;
    if (!numerico || v.isNull() || v.typeId() != QMetaType::QString) return v;
    bool ok = false;
    // The decimal comma becomes a point before parsing, so "10,00" gives 10.0; text that still
    // does not parse, such as "abc", becomes a null value rather than the text.
    const double n = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The demo on a database server: written first to a SQLite file of its own
// (the generator's fast road), then copied table by table in one transaction,
// so that a failure leaves the server as it was.
int demoEnServidor(Contexto& ctx, int escala, bool reemplazar) {
    const QString quien = QStringLiteral("cendral-cli demo");
    const QString servidor = LeerParametro(ctx.parametros, QStringLiteral("@Server"));
    const QString base = LeerParametro(ctx.parametros, QStringLiteral("@DbName"));
    // Blank values count as missing: "@Server= ;" is refused as if @Server were absent.
    if (servidor.trimmed().isEmpty() || base.trimmed().isEmpty()) {
        ctx.errores << quien << ": la cadena de parámetros debe nombrar @Server y @DbName.\n" << kUso << Qt::flush;
        return UsoIncorrecto;
    }
    // The "pg:" prefix is matched in any case, and what follows it is what the final summary names
    // as the server.
    if (!servidor.trimmed().startsWith(QLatin1String("pg:"), Qt::CaseInsensitive)) {
        ctx.errores << quien << ": la demostración se escribe en un archivo (demo ARCHIVO) o en un servidor "
                    << "PostgreSQL (@Server=pg:SERVIDOR[:PUERTO]).\n" << kUso << Qt::flush;
        return UsoIncorrecto;
    }
    // @Usuario and @Password are optional here; when absent they enter the string as empty values.
    const QString cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=%3;Pwd=%4;")
                               .arg(servidor, base, LeerParametro(ctx.parametros, QStringLiteral("@Usuario")),
                                    LeerParametro(ctx.parametros, QStringLiteral("@Password")));
    // The timer starts before connecting, so the time in the summary covers the connection, the
    // SQLite generation and the whole copy.
    QElapsedTimer reloj;
    reloj.start();
    ado::Connection cnn;
    try {
        cnn.Open(cadena);
    } catch (const ado::AdoError& e) {
        ctx.errores << quien << ": no se pudo conectar con la base «" << base << "»: " << e.Description() << '\n'
                    << Qt::flush;
        return Fallo;
    }
    const QStringList tablas = demo::tablasDemo();
    const QStringList vistas = demo::vistasDemo();
    try {
        // Any table or view in the current schema counts, not only the demo's; a null or empty
        // result is taken as 0, so the base is treated as empty.
        auto existentes = cnn.Execute(QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()"));
        const long long cuantas = existentes && !existentes->Eof() ? existentes->Fields(0).Value().toLongLong() : 0;
        if (cuantas > 0 && !reemplazar) {
            ctx.errores << quien << ": "
                        << QStringLiteral("la base «%1» ya tiene %2 tablas; no se tocó. ").arg(base).arg(cuantas)
                        << "Use --reemplazar para escribir en ella las tablas de la demostración.\n"
                        << Qt::flush;
            return Fallo;
        }
    } catch (const ado::AdoError& e) {
        ctx.errores << quien << ": " << e.Description() << '\n' << Qt::flush;
        return Fallo;
    }

    // The temporary folder and the SQLite file in it are removed when `carpeta` leaves scope, at
    // every return below. When the folder could not be made, `error` is still empty, which picks
    // the folder message.
    QTemporaryDir carpeta;
    QString error;
    demo::ResumenDemo r;
    const QString archivo = carpeta.filePath(QStringLiteral("demo.db"));
    if (!carpeta.isValid() || !crearBaseDemo(archivo, escala, &error, false, &r)) {
        ctx.errores << quien << ": " << (error.isEmpty() ? QStringLiteral("no se pudo crear la carpeta temporal.") : error)
                    << '\n' << Qt::flush;
        return Fallo;
    }
    ado::Connection origen;
    try {
        // The source is opened read-only, and the transaction on the server starts only after it
        // opens, so a failure to open the source leaves nothing to undo.
        origen.SetMode(ado::adModeRead);
        origen.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(archivo));
        cnn.BeginTrans();
        // Views go before tables and both lists go in reverse order, so objects listed later,
        // which may depend on earlier ones, are dropped first; CASCADE drops anything else that
        // depends on them.
        if (reemplazar) {  // only the demo's own tables and views; anything else in the base stays
            for (auto it = vistas.crbegin(); it != vistas.crend(); ++it)
                cnn.Execute(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(*it));
            for (auto it = tablas.crbegin(); it != tablas.crend(); ++it)
                cnn.Execute(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(*it));
        }
        // The schema is created inside the same transaction as the rows, so a rollback in
        // PostgreSQL also removes the tables it created.
        for (const QString& sentencia : sentenciasEsquema()) cnn.Execute(sentencia);
        for (const QString& tabla : tablas) {
            // Tables are copied in the order of tablasDemo(); one that gives no result or no
            // columns is skipped and the copy goes on.
            auto filas = origen.Execute(QStringLiteral("SELECT * FROM %1").arg(tabla));
            if (!filas || filas->FieldCount() == 0) continue;
            QStringList columnas, marcas;
            for (int i = 0; i < filas->FieldCount(); ++i) {
                // Each column name is wrapped in brackets with any "]" doubled, so a name a]b
                // becomes [a]]b]; one "?" per column keeps values and placeholders in the same
                // order.
                columnas << u'[' + QString(filas->FieldInfoAt(i).name).replace(u']', QStringLiteral("]]")) + u']';
                marcas << QStringLiteral("?");
            }
            const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            // The progress line ends in "\r", so on a terminal the next table name or the summary
            // writes over it.
            ctx.errores << tabla << "...\r" << Qt::flush;
            // One parameterized INSERT per row, with the values converted by valorParaServidor in
            // column order.
            for (; !filas->Eof(); filas->MoveNext()) {
                QVariantList valores;
                for (int i = 0; i < filas->FieldCount(); ++i) valores << valorParaServidor(filas->Fields(i));
                cnn.ExecuteWithParameters(insertar, valores);
            }
        }
        // Commits only after every table has been copied; any AdoError before this point goes to
        // the rollback below.
        cnn.CommitTrans();
    } catch (const ado::AdoError& e) {
        // The rollback has its own try so that its failure (for instance when BeginTrans itself
        // threw) does not hide the error being reported.
        try {
            cnn.RollbackTrans();
        } catch (const ado::AdoError&) {  // the transaction may never have started
        }
        ctx.errores << quien << ": no se pudo escribir la demostración en «" << base << "»: " << e.Description()
                    << "\nLa base quedó como estaba.\n" << Qt::flush;
        return Fallo;
    }
    // mid(3) drops "pg:", so "pg:localhost:5432" is named as "localhost:5432".
    escribirResumen(ctx, QStringLiteral("la base «%1» de %2").arg(base, servidor.trimmed().mid(3)), r, reloj);
    return Hecho;
}

int ejecutarDemo(Contexto& ctx) {
    const QString quien = QStringLiteral("cendral-cli demo");
    QString error;
    int escala = 1;
    // An invalid or out-of-range --escala is a usage error, reported with the reason from the
    // parser followed by the usage line.
    if (!ctx.args.entero(QStringLiteral("--escala"), 1, demo::escalaMaxima, 1, &escala, &error)) {
        ctx.errores << quien << ": " << error << '\n' << kUso << Qt::flush;
        return UsoIncorrecto;
    }
    const bool reemplazar = ctx.args.tiene(QStringLiteral("--reemplazar"));
    const QStringList posicionales = ctx.args.posicionales();
    // A non-empty parameter string selects the server; giving a file name as well is a usage error
    // rather than a choice of one.
    if (!ctx.parametros.isEmpty()) {
        if (!posicionales.isEmpty()) {
            ctx.errores << quien << ": indique un ARCHIVO o --parametros, no los dos.\n" << kUso << Qt::flush;
            return UsoIncorrecto;
        }
        return demoEnServidor(ctx, escala, reemplazar);
    }
    if (posicionales.isEmpty()) {
        ctx.errores << quien << ": falta el nombre del ARCHIVO (o --parametros \"CADENA\").\n" << kUso << Qt::flush;
        return UsoIncorrecto;
    }
    const QString archivo = posicionales.front();
    // Checked before the existence test, so not even --reemplazar lets a folder, device, pipe or
    // link be written over; an empty reason means the path is acceptable.
    if (const QString motivo = suite::motivoNoEsArchivoComun(archivo); !motivo.isEmpty()) {
        ctx.errores << quien << ": " << motivo << "; no se escribe una base de datos en su lugar.\n" << Qt::flush;
        return Fallo;
    }
    // Without --reemplazar an existing file is left untouched and the status is Fallo, not a usage
    // error.
    if (!reemplazar && QFileInfo::exists(archivo)) {
        ctx.errores << quien << ": " << QStringLiteral("el archivo «%1» ya existe; no se reemplazó. ").arg(archivo)
                    << "Use --reemplazar para escribirlo de nuevo.\n"
                    << Qt::flush;
        return Fallo;
    }
    QElapsedTimer reloj;
    reloj.start();
    demo::ResumenDemo r;
    // --reemplazar is passed on, so the generator is the one that replaces an existing file.
    if (!crearBaseDemo(archivo, escala, &error, reemplazar, &r)) {
        ctx.errores << quien << ": " << error << '\n' << Qt::flush;
        return Fallo;
    }
    escribirResumen(ctx, archivo, r, reloj);
    return Hecho;
}

}  // namespace

// Builds the command's description for the dispatcher; the help text takes the largest allowed
// scale from demo::escalaMaxima, so it follows any change of that limit.
Comando comandoDemo() {
    Comando c;
    c.nombre = QStringLiteral("demo");
    c.sinopsis = QStringLiteral("demo (ARCHIVO | --parametros \"CADENA\") [--escala N] [--reemplazar]");
    c.resumen = QStringLiteral("crea una base de demostración en un archivo SQLite o en PostgreSQL");
    c.ayuda = QStringLiteral(
        "Crea en ARCHIVO una base SQLite de demostración de \"Distribuidora del Sur S.A.\"\n"
        "con todas las tablas que el programa lee o escribe: transmisiones,\n"
        "retransmisiones, envíos de maestros y recepciones de varias fechas de 2026,\n"
        "con su detalle por tabla (algunas recepciones con diferencias, algunos\n"
        "intercambios anulados), los registros que llevan el número de transmisión,\n"
        "cuentas, artículos, clientes, los usuarios admin (administrador) y operador, y\n"
        "la configuración de las consultas. La misma escala da siempre el mismo contenido.\n"
        "\n"
        "  --escala N     multiplica el volumen por N, de 1 a %1 (por omisión 1): unas\n"
        "                 1.000 filas de detalle y 100 registros de la transmisión más\n"
        "                 grande por unidad; con 1000, alrededor de un millón de filas.\n"
        "  --reemplazar   escribe ARCHIVO de nuevo si ya existe. Sin esta opción un\n"
        "                 archivo existente no se toca y el comando termina con estado 1.\n"
        "                 El archivo anterior se reemplaza sólo cuando el nuevo está completo,\n"
        "                 y conserva sus permisos. Sólo se reemplaza un archivo común: una\n"
        "                 carpeta, un dispositivo, una tubería o un enlace simbólico no se tocan.\n"
        "\n"
        "Con --parametros \"@Server=pg:SERVIDOR[:PUERTO];@DbName=BASE;@Usuario=...;@Password=...\"\n"
        "crea las mismas tablas y datos en la base BASE de un servidor PostgreSQL, en una\n"
        "sola transacción: si algo falla, la base queda como estaba. Una base que ya\n"
        "tiene tablas no se toca sin --reemplazar; con --reemplazar se reemplazan sólo\n"
        "las tablas y vistas de la demostración.\n"
        "\n"
        "Al terminar escribe un resumen de una línea en la salida de errores.\n"
        "\n"
        "Para abrir la ventana sobre la base creada:\n"
        "  cendral \"@Server=sqlite;@DbName=ARCHIVO;@Usuario=admin;\"\n"
        "\n"
        "Ejemplos:\n"
        "  cendral-cli demo demo.db\n"
        "  cendral-cli demo grande.db --escala 1000 --reemplazar\n"
        "  cendral-cli demo --parametros \"@Server=pg:localhost:5432;@DbName=conta;@Usuario=juan;@Password=...\"\n")
                  .arg(demo::escalaMaxima);
    // --escala takes a value (N) and --reemplazar is a plain switch.
    c.opciones = {{QStringLiteral("--escala"), true}, {QStringLiteral("--reemplazar"), false}};
    // No positional is required, since the server form takes none; ejecutarDemo itself reports a
    // missing ARCHIVO when there is no parameter string.
    c.minimoPosicionales = 0;
    c.maximoPosicionales = 1;
    // Lets --parametros reach ctx.parametros, which is what selects demoEnServidor.
    c.aceptaParametros = true;
    c.nombresPosicionales = {QStringLiteral("el nombre del ARCHIVO")};
    // ejecutarDemo opens its own connections: the SQLite file through the generator, or the server
    // and the temporary source in demoEnServidor.
    c.usaBase = false;
    c.ejecutar = ejecutarDemo;
    return c;
}

}  // namespace cli
