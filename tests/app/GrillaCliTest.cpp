// cendral-cli grilla, exportar and detalle: the grid's page and the exchange
// detail printed, the workbook written, the exit statuses.
#include "BaseDePrueba.h"
#include "app/cli/Comando.h"
#include "support/CorrerCli.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Holds the outcome of one CLI run: the exit status, standard output split into lines, and
// standard error.
struct Resultado {
    int estado;
    QStringList lineas;  // standard output
    QString errores;     // standard error: the command's own lines and the messages shown
};

// Splits standard output on '\n' and drops the empty piece a final newline leaves. So "a\nb\n"
// gives two lines, and empty output gives none. The shown messages come before the command's own
// error lines.
Resultado correr(const QStringList& palabras) {
    const testsupport::ResultadoCli r = testsupport::correrCli(palabras);
    QStringList lineas = r.salida.split('\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return {r.estado, lineas, r.mostrados + r.errores};
}

QStringList columna(const Resultado& r, int c) {
    QStringList t;
    for (qsizetype i = 1; i < r.lineas.size(); ++i) t << r.lineas[i].split('\t').value(c);
    return t;
}

// This detail query of transmission 1001 is shared by several tests; it fills a single page of 100
// rows.
const QString kDetalleT = QStringLiteral(
    "SELECT Nro as Transmision, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='1001' AND "
    "TIPO='T'");

// The fixture points CENDRAL_HOME at a temporary folder for each test, then restores the earlier
// value, or unsets the variable if it was not set.
struct GrillaCli : ::testing::Test {
    QTemporaryDir carpeta;
    // Both members are read when the fixture is constructed, before SetUp overwrites the variable.
    const bool habiaCasa = qEnvironmentVariableIsSet("CENDRAL_HOME");
    const QByteArray casaAnterior = qgetenv("CENDRAL_HOME");
    // Start-up writes consultas.kvr in the program folder: a private one here.
    void SetUp() override { qputenv("CENDRAL_HOME", carpeta.path().toLocal8Bit()); }
    void TearDown() override {
        if (habiaCasa) qputenv("CENDRAL_HOME", casaAnterior);
        else qunsetenv("CENDRAL_HOME");
    }
    // Every call runs against the shared demo database through --db.
    Resultado cli(QStringList palabras) { return correr(QStringList{"--db", pruebas::demoCompartida()} + palabras); }
};

TEST_F(GrillaCli, PrintsThePageTheGridShows) {
    // Page 2 at size 3 covers rows 4 to 6, so the output is the header plus three lines.
    const Resultado r = cli({"grilla", "SELECT * FROM MV_TRANSMISIONESLOG", "--pagina", "2", "--tamano", "3"});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    ASSERT_EQ(r.lineas.size(), 4);
    // The row numbers first, then every column but the hidden key the grid adds.
    EXPECT_EQ(r.lineas[0], "\tID\tNro\tNroRecep\tTIPO\tTabla\tTC\tFecha\tRegistros\tImporte\tRegistrosEnviados\tImporteEnviado");
    // Row numbers count across pages, so page 2 starts at 4. Here the ID column happens to match
    // them.
    EXPECT_EQ(columna(r, 0), QStringList({"4", "5", "6"}));
    EXPECT_EQ(columna(r, 1), QStringList({"4", "5", "6"}));
    EXPECT_EQ(columna(r, 7), QStringList({"02/03/2026", "02/03/2026", "02/03/2026"}));  // dates as the grid shows them
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();
}

// The search runs over every page, limited to the TABLA column, with the result sorted by
// Registros in descending order. The first page at size 4 then holds four V_MV_STOCK rows.
TEST_F(GrillaCli, SearchOrderAndPageAsTheBarsDoThem) {
    // All pages narrowed to one table, ordered by Registros descending.
    Resultado r = cli({"grilla", "SELECT Nro as Transmision, Tabla, Registros FROM MV_TRANSMISIONESLOG WHERE TIPO='T'",
                       "--buscar", "stock", "--campo", "TABLA", "--orden", "registros", "--desc", "--tamano", "4"});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    ASSERT_EQ(r.lineas.size(), 5);
    EXPECT_EQ(columna(r, 2), QStringList(4, "V_MV_STOCK"));
    const QStringList registros = columna(r, 3);
    // Checks that each Registros value is no greater than the one above it.
    for (qsizetype i = 1; i < registros.size(); ++i) EXPECT_GE(registros[i - 1].toInt(), registros[i].toInt());

    // Nothing matches (a quote included): the header alone, and a word on standard error.
    r = cli({"grilla", kDetalleT, "--buscar", "D'ARCY"});
    // A search with no match still exits with Hecho.
    EXPECT_EQ(r.estado, cli::Hecho);
    EXPECT_EQ(r.lineas, QStringList({"\tTransmision\tTabla\tTC\tFecha\tRegistros\tImporte"}));
    EXPECT_TRUE(r.errores.contains("ningún registro contiene «D'ARCY»")) << r.errores.toStdString();

    // On the page shown: the page as it is, the found cells named.
    const Resultado sin = cli({"grilla", kDetalleT, "--tamano", "5", "--pagina", "2"});
    // With --en-pagina the output is the page unchanged, and the matches are reported only on
    // standard error. Page 2 at size 5 starts at row 6.
    r = cli({"grilla", kDetalleT, "--tamano", "5", "--pagina", "2", "--buscar", "ccosto", "--en-pagina"});
    EXPECT_EQ(r.estado, cli::Hecho);
    EXPECT_EQ(r.lineas, sin.lineas);
    EXPECT_EQ(columna(r, 0).first(), "6");
    EXPECT_TRUE(r.errores.contains("«ccosto» está en 1 celda de la página: fila 6, Tabla.")) << r.errores.toStdString();
}

// For each refusal, the test checks the expected status, a fragment of the message on standard
// error, and empty standard output.
TEST_F(GrillaCli, RefusalsAndWrongUsage) {
    struct Caso {
        QStringList palabras;
        int estado;
        const char* dice;
    };
    // The cases with cli::UsoIncorrecto come from options used wrongly or without their partner
    // option. The cases with cli::Fallo come from the query, the data or the file being written.
    const std::vector<Caso> casos = {
        {{"grilla", kDetalleT, "--pagina", "3"}, cli::Fallo, "no hay una página 3: la consulta tiene 1 página de 100 filas."},
        {{"grilla", kDetalleT, "--orden", "Nada"}, cli::Fallo, "no hay una columna «Nada» para ordenar"},
        {{"grilla", kDetalleT, "--buscar", "x", "--campo", "Nada"}, cli::Fallo, "no se puede buscar en la columna «Nada»"},
        {{"grilla", kDetalleT, "--buscar", "ayer", "--campo", "Fecha"}, cli::Fallo, "Aviso al Usuario: Debe Ingresar un Formato de Fecha Válido."},
        {{"grilla", "SELECT Nro FROM MV_TRANSMISIONESLOG a JOIN MV_TRANSMISIONES b ON a.Nro = b.transmision"}, cli::Fallo,
         "no admite la palabra reservada ''JOIN''"},
        {{"grilla", "SELECT Nro FROM NO_EXISTE"}, cli::Fallo, "no se pudo cargar la consulta."},
        {{"grilla", kDetalleT, "--desc"}, cli::UsoIncorrecto, "--desc va con --orden CAMPO."},
        {{"grilla", kDetalleT, "--en-pagina"}, cli::UsoIncorrecto, "--en-pagina va con --buscar TEXTO."},
        {{"grilla", kDetalleT, "--tamano", "0"}, cli::UsoIncorrecto, "--tamano"},
        {{"exportar", kDetalleT, "/no/existe/carpeta/x.xlsx"}, cli::Fallo, "no se escribió la planilla"},
    };
    for (const Caso& c : casos) {
        const Resultado r = cli(c.palabras);
        EXPECT_EQ(r.estado, c.estado) << c.palabras.join(' ').toStdString() << "\n" << r.errores.toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.dice))) << c.dice << "\n" << r.errores.toStdString();
        EXPECT_TRUE(r.lineas.isEmpty()) << c.dice;
    }
}

TEST_F(GrillaCli, ExportWritesTheWorkbookOfThePage) {
    const QString libro = carpeta.filePath("detalle.xlsx");
    // The export also prints the page, and that output must equal what grilla prints for the same
    // page size.
    const Resultado r = cli({"exportar", kDetalleT, libro, "--tamano", "5"});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    EXPECT_EQ(r.lineas, cli({"grilla", kDetalleT, "--tamano", "5"}).lineas);
    QFile f(libro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must begin with the "PK" signature that every .xlsx, as a zip, starts with.
    EXPECT_EQ(f.read(2), QByteArray("PK"));  // a zip, as every .xlsx
    // The size of 5 caps the workbook at five rows, as the message reports.
    EXPECT_TRUE(r.errores.contains(QStringLiteral("Planilla %1: 5 filas").arg(libro))) << r.errores.toStdString();
}

// For each code, the test checks the status, the number of rows, how often the reception warning
// appears, the header for its kind, and that every row carries the code.
TEST_F(GrillaCli, DetailOfEachKindWithTheReceptionCheck) {
    const QString aviso = QStringLiteral("Aviso al Usuario: Se detectaron diferencias en la recepción!!!");
    struct Caso {
        QStringList palabras;
        int estado;
        int filas;
        bool avisa;
    };
    // 5005 still warns even though the difference lies past the first printed page. 1005 is found
    // only when its kind is given.
    const std::vector<Caso> casos = {
        {{"1001"}, cli::Hecho, 37, false},
        {{"1004"}, cli::Hecho, 44, false},
        {{"5001"}, cli::Hecho, 6, false},
        {{"5002"}, cli::Diferencias, 7, true},
        {{"5004"}, cli::Hecho, 7, false},             // 10 and 10,00: the same amount
        {{"5005"}, cli::Diferencias, 100, true},      // the difference is past the first page
        {{"1005", "--tipo", "T"}, cli::Hecho, 18, false},  // annulled: only with its kind
        {{"5006", "--tipo", "E"}, cli::Hecho, 6, false},
    };
    for (const Caso& c : casos) {
        const Resultado r = cli(QStringList{"detalle"} + c.palabras);
        const std::string que = c.palabras.join(' ').toStdString() + "\n" + r.errores.toStdString();
        EXPECT_EQ(r.estado, c.estado) << que;
        // The expected line count is the row count plus one for the header.
        ASSERT_EQ(r.lineas.size(), c.filas + 1) << que;
        EXPECT_EQ(r.errores.count(aviso), c.avisa ? 1 : 0) << que;
        // In this data, every code starting with 5 is a reception.
        const bool recepcion = c.palabras.first().startsWith('5');
        EXPECT_EQ(r.lineas[0], recepcion ? "\tTransmision\tRecepcion\tTabla\tTC\tFecha\tRegistros\tImporte\tRegistrosEnviados\tImporteEnviado"
                                         : "\tTransmision\tTabla\tTC\tFecha\tRegistros\tImporte") << que;
        // The code sits in the Recepcion column (2) for receptions and in the Transmision column
        // (1) otherwise.
        EXPECT_EQ(columna(r, recepcion ? 2 : 1), QStringList(c.filas, c.palabras.first())) << que;
    }
    const Resultado r = cli({"detalle", "5002"});
    // In this row of 5002, Registros is 11 against 12 RegistrosEnviados.
    EXPECT_EQ(r.lineas[5], "5\t3001\t5002\tV_MV_CPTE_OBSERV\tFC\t02/03/2026\t11\t0\t12\t0");

    // Not in the list, or a kind that is not a letter.
    Resultado no = cli({"detalle", "1005"});
    EXPECT_EQ(no.estado, cli::Fallo);
    EXPECT_TRUE(no.errores.contains("la lista no tiene ningún intercambio con el código 1005")) << no.errores.toStdString();
    // A kind of two letters is rejected as wrong usage.
    no = cli({"detalle", "1001", "--tipo", "TT"});
    EXPECT_EQ(no.estado, cli::UsoIncorrecto);
}

// Code 7 exists both as a transmission (T) and as a reception (E). Without --tipo the command
// refuses with UsoIncorrecto and lists both kinds to choose from.
TEST_F(GrillaCli, DetailOfACodeOfTwoKindsNeedsTheKind) {
    testsupport::TempDb base;
    // The test builds a database holding only the two tables the detail command reads in this
    // test.
    base.exec({
        "CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1) NOT NULL, transmision INTEGER NOT NULL, Fecha DATE, "
        "Hora VARCHAR(8), registros_enviados INTEGER, registros_recibidos INTEGER, responsable_envio NVARCHAR(50), "
        "responsable_recepcion NVARCHAR(50), Log NVARCHAR(2000), ANULADO SMALLINT)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('T', 7, '2024-03-05', '10:00:00', 1, NULL, 'Juan', NULL, '', 0)",
        "INSERT INTO MV_TRANSMISIONES VALUES ('E', 7, '2024-03-06', '09:00:00', NULL, 1, NULL, 'Luis', '', 0)",
        "CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, TIPO VARCHAR(1), "
        "Tabla VARCHAR(50), TC VARCHAR(4), Fecha DATE, Registros INTEGER, Importe DECIMAL(18,2), "
        "RegistrosEnviados INTEGER, ImporteEnviado DECIMAL(18,2))",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (1, 7, 0, 'T', 'MV_ASIENTOS', 'FC', '2024-03-05', 1, 10, NULL, NULL)",
        "INSERT INTO MV_TRANSMISIONESLOG VALUES (2, 3, 7, 'R', 'MV_ASIENTOS', 'FC', '2024-03-04', 2, 10, 2, 10)",
    });
    // The test calls correr directly, not cli, so that it uses its own database rather than the
    // demo.
    Resultado r = correr({"--db", base.path(), "detalle", "7"});
    EXPECT_EQ(r.estado, cli::UsoIncorrecto);
    EXPECT_TRUE(r.errores.contains("--tipo T  Transmisión")) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("--tipo E  Recepción")) << r.errores.toStdString();
    EXPECT_TRUE(r.lineas.isEmpty());

    // With E, only the log row whose NroRecep is 7 and whose TIPO is 'R' is printed, and its ISO
    // date is shown as 04/03/2024.
    r = correr({"--db", base.path(), "detalle", "7", "--tipo", "E"});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    EXPECT_EQ(r.lineas, QStringList({"\tTransmision\tRecepcion\tTabla\tTC\tFecha\tRegistros\tImporte\tRegistrosEnviados\tImporteEnviado",
                                     "1\t3\t7\tMV_ASIENTOS\tFC\t04/03/2024\t2\t10\t2\t10"}));
}

}  // namespace
