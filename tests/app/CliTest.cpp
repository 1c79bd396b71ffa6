// cendral-cli's shared parser, its dispatcher, its help and the demo command.
#include "app/cli/Comando.h"
#include "support/CorrerCli.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// Option table for the parser tests. The bool says whether the option takes a value, so
// --reemplazar is a flag and the other two need one.
const QList<cli::OpcionDef> kOpciones = {{"--escala", true}, {"--reemplazar", false}, {"--buscar", true}};

}  // namespace

TEST(CliArgumentos, ReconoceOpcionesYPosicionales) {
    struct Caso {
        QStringList palabras;
        QStringList posicionales;
        QString escala;     // value of --escala ("-" when absent)
        QString buscar;     // value of --buscar ("-" when absent)
        bool reemplazar;
    };
    // A value may follow as the next word or after "=", and a repeated option keeps its last
    // value. A value-taking option swallows the next word even if it looks like an option
    // (--reemplazar, -5). A lone "-" and "-12" stay positional. Only the first "=" splits, so
    // --buscar=a=b gives "a=b". After "--" every word is positional, and one word with spaces
    // stays one positional.
    const std::vector<Caso> casos = {
        {{"a.db", "--escala", "5", "b"}, {"a.db", "b"}, "5", "-", false},
        {{"--escala=7", "x"}, {"x"}, "7", "-", false},
        {{"--reemplazar", "x", "--escala", "1", "--escala", "3"}, {"x"}, "3", "-", true},
        {{"--buscar", "--reemplazar"}, {}, "-", "--reemplazar", false},
        {{"--buscar", "-5", "-", "-12"}, {"-", "-12"}, "-", "-5", false},
        {{"--buscar=a=b"}, {}, "-", "a=b", false},
        {{"x", "--", "--escala", "-h"}, {"x", "--escala", "-h"}, "-", "-", false},
        {{"SELECT * FROM T WHERE A = 'x y'"}, {"SELECT * FROM T WHERE A = 'x y'"}, "-", "-", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabras.join(' ').toStdString());
        cli::Argumentos a;
        QString error;
        ASSERT_TRUE(a.analizar(c.palabras, kOpciones, &error)) << error.toStdString();
        EXPECT_EQ(a.posicionales(), c.posicionales);
        // Absent options map to "-", so one comparison checks both presence and value.
        EXPECT_EQ(a.tiene("--escala") ? a.valor("--escala") : "-", c.escala);
        EXPECT_EQ(a.tiene("--buscar") ? a.valor("--buscar") : "-", c.buscar);
        EXPECT_EQ(a.tiene("--reemplazar"), c.reemplazar);
    }
}

TEST(CliArgumentos, RechazaElUsoIncorrecto) {
    // A single-dash word such as -x is refused, while -12 and "-" were accepted above. A flag
    // given "=si" and a value option left at the end are errors too.
    const QList<QPair<QStringList, QString>> casos = {
        {{"--otra"}, "opción desconocida «--otra»"},
        {{"-x"}, "opción desconocida «-x»"},
        {{"--reemplazar=si"}, "no lleva valor"},
        {{"x", "--escala"}, "falta el valor de la opción --escala"},
    };
    for (const auto& [palabras, mensaje] : casos) {
        cli::Argumentos a;
        QString error;
        EXPECT_FALSE(a.analizar(palabras, kOpciones, &error)) << palabras.join(' ').toStdString();
        EXPECT_TRUE(error.contains(mensaje)) << error.toStdString();
    }
    // Whole numbers within bounds, or the default when absent.
    const QList<QPair<QString, int>> enteros = {{"", 4}, {"1", 1}, {"10", 10}, {" 7 ", 7}, {"0", -1},
                                                {"11", -1}, {"dos", -1}, {"2.5", -1}, {"", -1}};
    for (qsizetype i = 0; i < enteros.size(); ++i) {
        const auto& [texto, esperado] = enteros[i];
        cli::Argumentos a;
        // Only index 0 leaves --escala out, which is why two items share the empty text with
        // different results.
        const bool ausente = i == 0;
        ASSERT_TRUE(a.analizar(ausente ? QStringList{} : QStringList{"--escala", texto}, kOpciones, nullptr));
        int n = 0;
        QString error;
        // Called with bounds 1 and 10 and default 4; it returns true on success. Out of range 0
        // and 11, and non-integers such as "dos" and "2.5", all get the same bounds message.
        EXPECT_EQ(a.entero("--escala", 1, 10, 4, &n, &error), esperado >= 0) << texto.toStdString();
        if (esperado >= 0) {
            EXPECT_EQ(n, esperado);
        } else {
            EXPECT_TRUE(error.contains("entre 1 y 10")) << error.toStdString();
        }
    }
}

TEST(CliDespachador, ElUsoIncorrectoTerminaConEstado2) {
    // Global options come before the command, but a command may also take --db after it. --db or
    // --parametros given twice, in either place, is refused. demo takes neither, and its --escala
    // is bounded 1 to 10000 rather than the 1 to 10 used above.
    const QList<QPair<QStringList, QString>> casos = {
        {{}, "falta el comando"},
        {{"nada"}, "comando desconocido «nada»"},
        {{"--xx", "listar"}, "opción desconocida «--xx»"},
        {{"--db"}, "falta el valor de la opción --db"},
        {{"--db", "x.db"}, "falta el comando"},
        {{"demo"}, "falta el nombre del ARCHIVO"},
        {{"demo", "a.db", "b.db"}, "sobra el argumento «b.db»"},
        {{"demo", "x.db", "--escala", "0"}, "--escala debe ser un número entero entre 1 y 10000"},
        {{"demo", "x.db", "--escala", "dos"}, "--escala debe ser un número entero"},
        {{"demo", "x.db", "--escala"}, "falta el valor de la opción --escala"},
        {{"--db", "x.db", "demo", "y.db"}, "no usa --db ni --parametros"},
        {{"demo", "y.db", "--parametros", "@Server=sqlite"}, "indique un ARCHIVO o --parametros, no los dos"},
        {{"demo", "--parametros", "@Server=sqlite;@DbName=x.db"}, "o en un servidor PostgreSQL"},
        {{"demo", "--parametros", "@Server=pg:localhost"}, "debe nombrar @Server y @DbName"},
        {{"listar"}, "indique la base con --db ARCHIVO o --parametros"},
        {{"--db", "a.db", "listar", "--db", "b.db"}, "una sola vez"},
        {{"--db", "a.db", "--parametros", "@Server=x", "listar"}, "una sola vez"},
        {{"--db", "a;b.db", "listar"}, "no puede estar vacío ni contener «;»"},
        {{"listar", "--db", "x.db", "--nada"}, "opción desconocida «--nada»"},
        {{"listar", "--db", "x.db", "sobra"}, "sobra el argumento «sobra»"},
        {{"detalle", "--db", "x.db"}, "falta el CODIGO del intercambio"},
        {{"grilla", "--db", "x.db", "--pagina"}, "falta el valor de la opción --pagina"},
        {{"exportar", "--db", "x.db", "SELECT * FROM T"}, "falta el ARCHIVO.xlsx"},
        {{"eliminar", "--db", "x.db", "1001", "--si=no"}, "no lleva valor"},
    };
    for (const auto& [palabras, mensaje] : casos) {
        SCOPED_TRACE(palabras.join(' ').toStdString());
        const ResultadoCli r = correrCli(palabras);
        // Each case exits with UsoIncorrecto, puts its message in errores and nothing in salida.
        EXPECT_EQ(r.estado, cli::UsoIncorrecto);
        EXPECT_TRUE(r.errores.contains(mensaje)) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
    }
}

TEST(CliAyuda, DescribeCadaComandoYSusOpciones) {
    // Every command and option of the headless tool, as the design lists them.
    const QList<QPair<QString, QStringList>> comandos = {
        {"demo", {"ARCHIVO", "--escala", "--reemplazar"}},
        {"listar", {"--fecha"}},
        {"detalle", {"CODIGO", "--tipo"}},
        {"grilla", {"SELECT", "--pagina", "--tamano", "--buscar", "--campo", "--en-pagina", "--orden", "--desc"}},
        {"exportar", {"SELECT", "ARCHIVO.xlsx", "--pagina", "--tamano", "--buscar", "--campo", "--en-pagina", "--orden", "--desc"}},
        {"eliminar", {"CODIGO", "--tipo", "--si", "--simular"}},
        {"verificar", {"--desde", "--hasta", "--xlsx"}},
        {"auditoria", {"--desde", "--hasta"}},
    };
    // General help is reachable by --help, by -h, and after global options. It must name the
    // global options, the exit statuses and every command set off by spaces.
    for (const QStringList& pedido : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--db", "x.db", "--help"}}) {
        const ResultadoCli general = correrCli(pedido);
        EXPECT_EQ(general.estado, cli::Hecho);
        for (const char* texto : {"--db ARCHIVO", "--parametros \"CADENA\"", "Estado de salida", "3  detalle", "--si"})
            EXPECT_TRUE(general.salida.contains(texto)) << texto;
        for (const auto& c : comandos) EXPECT_TRUE(general.salida.contains("  " + c.first + " ")) << c.first.toStdString();
    }
    // Ties this list to the registry, so a command added to cli::comandos without being listed
    // here fails the test.
    ASSERT_EQ(cli::comandos().size(), comandos.size());
    for (const auto& [nombre, opciones] : comandos) {
        SCOPED_TRACE(nombre.toStdString());
        // Each command's help is asked for both ways: after the command with --help, and after
        // global options with -h.
        for (const QStringList& pedido : {QStringList{nombre, "--help"}, QStringList{"--db", "x.db", nombre, "-h"}}) {
            const ResultadoCli r = correrCli(pedido);
            EXPECT_EQ(r.estado, cli::Hecho);
            EXPECT_TRUE(r.salida.startsWith("Uso: cendral-cli ")) << r.salida.toStdString();
            EXPECT_TRUE(r.salida.contains(" " + nombre + " ")) << r.salida.toStdString();
            for (const QString& o : opciones) EXPECT_TRUE(r.salida.contains(o)) << o.toStdString();
            for (const char* falta : {"no disponible", "pendiente", "todavía"})
                EXPECT_FALSE(r.salida.contains(QString::fromUtf8(falta), Qt::CaseInsensitive)) << falta;
            EXPECT_FALSE(r.salida.contains("TODO"));
        }
    }
    // Every option a command accepts is explained in its help.
    for (const cli::Comando& c : cli::comandos())
        for (const cli::OpcionDef& o : c.opciones) EXPECT_TRUE(c.ayuda.contains(o.nombre)) << c.nombre.toStdString() << ' ' << o.nombre.toStdString();
}

TEST(CliDemo, CreaLaBaseYNoReemplazaSinPermiso) {
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("demo.db");
    ResultadoCli r = correrCli({"demo", archivo});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    // The creation message goes to errores, leaving salida empty, and is exactly one line.
    EXPECT_TRUE(r.salida.isEmpty());
    EXPECT_TRUE(r.errores.startsWith("Base de demostración creada en " + archivo + " (escala 1): ")) << r.errores.toStdString();
    EXPECT_EQ(r.errores.count('\n'), 1);
    ASSERT_TRUE(QFile::exists(archivo));

    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    // A second run without --reemplazar must fail, mention --reemplazar, and leave the file byte
    // for byte as it was.
    r = correrCli({"demo", archivo, "--escala", "2"});
    EXPECT_EQ(r.estado, cli::Fallo);
    EXPECT_TRUE(r.errores.contains("ya existe")) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("--reemplazar"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();

    // The flag may come before the file, and --escala may use the "=" form.
    r = correrCli({"demo", "--reemplazar", archivo, "--escala=2"});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("(escala 2)"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), antes);
    // Replacing leaves no extra or hidden file beside demo.db.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"demo.db"});

    // A path inside a folder that does not exist is a failure (Fallo), not a usage error.
    r = correrCli({"demo", carpeta.filePath("no/existe/demo.db")});
    EXPECT_EQ(r.estado, cli::Fallo);
    EXPECT_TRUE(r.errores.contains("no existe")) << r.errores.toStdString();
}
