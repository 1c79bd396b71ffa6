// The files cendral-cli names and writes: the database of --db as given, the
// workbook and the demo database only over regular files, the workbook's
// numbers and dates, and what a failed connection prints.
#include "BaseDePrueba.h"
#include "app/cli/Comando.h"
#include "support/CorrerCli.h"
#include "support/LectorLibro.h"
#include "support/TempDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// Each test gets a temporary folder for its files and another one set as CENDRAL_HOME. TearDown
// restores the previous value, or unsets the variable if it was not set.
struct ArchivosCli : ::testing::Test {
    QTemporaryDir carpeta;
    QTemporaryDir casa;  // the program folder
    // These members are initialised when the fixture is constructed, before SetUp overwrites the
    // variable.
    const bool habiaCasa = qEnvironmentVariableIsSet("CENDRAL_HOME");
    const QByteArray casaAnterior = qgetenv("CENDRAL_HOME");
    void SetUp() override { qputenv("CENDRAL_HOME", casa.path().toLocal8Bit()); }
    void TearDown() override {
        if (habiaCasa) qputenv("CENDRAL_HOME", casaAnterior);
        else qunsetenv("CENDRAL_HOME");
    }
    QString ruta(const char* nombre) const { return carpeta.filePath(QString::fromUtf8(nombre)); }
    // stat follows links. A failed stat gives 0, which never matches 0640 or S_ISREG.
    static mode_t modo(const QString& archivo) {
        struct stat st {};
        return ::stat(QFile::encodeName(archivo).constData(), &st) == 0 ? st.st_mode : 0;
    }
};

TEST_F(ArchivosCli, TheDatabaseOfDbIsTheFileNamedEqualsSignsIncluded) {
    // The two databases differ only by '=' in their names, and each stores its own name in CUAL.
    for (const char* nombre : {"x=y.db", "xy.db"}) {
        pruebas::Base base(ruta(nombre));
        base.ejecutar("CREATE TABLE CUAL (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(10))");
        base.ejecutar(QStringLiteral("INSERT INTO CUAL VALUES (1, '%1')").arg(QString::fromUtf8(nombre)));
    }
    const ResultadoCli r = correrCli({"--db", ruta("x=y.db"), "grilla", "SELECT ID, NOMBRE FROM CUAL"});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString() << r.mostrados.toStdString();
    EXPECT_EQ(r.salida.split('\n').value(1), "1\t1\tx=y.db");

    // Names the parameter string would read as something else are refused, not opened.
    for (const QString& nombre : {QStringLiteral(" x=y.db"), QStringLiteral("x=y.db "), ruta("@Usuario/a.db"),
                                  ruta("b@Password=c.db")}) {
        // A leading or trailing space, or '@' in the name, is refused as wrong usage instead of
        // being opened.
        const ResultadoCli no = correrCli({"--db", nombre, "grilla", "SELECT ID FROM CUAL"});
        EXPECT_EQ(no.estado, cli::UsoIncorrecto) << nombre.toStdString();
        EXPECT_TRUE(no.errores.contains("no se puede pasar en la cadena de parámetros")) << no.errores.toStdString();
    }
}

TEST_F(ArchivosCli, AFailedConnectionSaysItWillNotRetry) {
    const ResultadoCli r = correrCli({"--db", ruta("no-existe.db"), "grilla", "SELECT ID FROM CUAL"});
    EXPECT_EQ(r.estado, cli::Fallo);
    // The file not found first, the engine's codes after it.
    EXPECT_TRUE(r.mostrados.startsWith("Error de Conexion a Base de Datos: No se encuentra el archivo de base de datos '" +
                                       ruta("no-existe.db") + "'.\n Estado de Sql: "))
        << r.mostrados.toStdString();
    // The message ends by saying it will not retry, and it asks nothing.
    EXPECT_TRUE(r.mostrados.endsWith("\nNo se reintentará la conexión.\n")) << r.mostrados.toStdString();
    EXPECT_FALSE(r.mostrados.contains("Desea")) << r.mostrados.toStdString();
    EXPECT_TRUE(r.errores.contains("no se pudo abrir la base de datos.")) << r.errores.toStdString();
    // The failed open does not create the file.
    EXPECT_FALSE(QFileInfo::exists(ruta("no-existe.db")));
}

// A FIFO and a folder sit where the workbook or the demo database would go. Each call must fail,
// print nothing to the output, and leave both untouched.
TEST_F(ArchivosCli, WorkbookAndDemoDatabaseAreWrittenOnlyOverRegularFiles) {
    const QString fifo = ruta("tuberia");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dir = ruta("carpeta");
    ASSERT_TRUE(QDir().mkdir(dir));
    const QString consulta = QStringLiteral("SELECT * FROM MV_TRANSMISIONES");
    // The command's words and a part of the error message it must print.
    struct Caso {
        QStringList palabras;
        QString dice;
    };
    const std::vector<Caso> casos = {
        {{"--db", pruebas::demoCompartida(), "exportar", consulta, fifo},
         QStringLiteral("«%1» es una tubería con nombre (FIFO), no un archivo común; no se escribió la planilla.").arg(fifo)},
        {{"--db", pruebas::demoCompartida(), "exportar", consulta, dir},
         QStringLiteral("«%1» es una carpeta, no un archivo común; no se escribió la planilla.").arg(dir)},
        {{"demo", fifo, "--reemplazar"},
         QStringLiteral("«%1» es una tubería con nombre (FIFO), no un archivo común; no se escribe").arg(fifo)},
        {{"demo", dir, "--reemplazar"}, QStringLiteral("«%1» es una carpeta, no un archivo común;").arg(dir)},
        {{"demo", fifo}, QStringLiteral("«%1» es una tubería con nombre (FIFO)").arg(fifo)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabras.join(' ').toStdString());
        const ResultadoCli r = correrCli(c.palabras);
        EXPECT_EQ(r.estado, cli::Fallo);
        EXPECT_TRUE(r.errores.contains(c.dice)) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
    }
    struct stat st {};
    // lstat checks the FIFO itself, without following a link.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).isEmpty());
    // Only the two entries remain, so no temporary or partial file was left beside them.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"carpeta", "tuberia"}));
}

// Both files are created beforehand with mode 0640, and each command must replace its file while
// keeping that mode.
TEST_F(ArchivosCli, AReplacedFileKeepsItsPermissions) {
    const QString base = ruta("demo.db");
    const QString libro = ruta("libro.xlsx");
    for (const QString& archivo : {base, libro}) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(archivo).constData(), 0640), 0);
    }
    ResultadoCli r = correrCli({"demo", base, "--reemplazar"});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    // Masking with 07777 keeps the permission bits and drops the file type.
    EXPECT_EQ(modo(base) & 07777, 0640u);
    r = correrCli({"--db", base, "exportar", "SELECT * FROM MV_TRANSMISIONESLOG", libro});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    EXPECT_EQ(modo(libro) & 07777, 0640u);
    EXPECT_TRUE(S_ISREG(modo(libro)));
}

TEST_F(ArchivosCli, TheWorkbookHoldsAmountsThatAddUpAndRealDates) {
    const QString libro = ruta("detalle.xlsx");
    const ResultadoCli r = correrCli({"--db", pruebas::demoCompartida(), "exportar",
                                      "SELECT Nro, Tabla, TC, Fecha, Registros, Importe FROM MV_TRANSMISIONESLOG "
                                      "WHERE NRO='1001' AND TIPO='T'",
                                      libro});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    const QStringList lineas = r.salida.split('\n', Qt::SkipEmptyParts);
    // 38 lines are the heading plus 37 rows, which appear in the sheet as rows 2 to 38.
    ASSERT_EQ(lineas.size(), 38);
    ASSERT_EQ(lineas[0], "\tNro\tTabla\tTC\tFecha\tRegistros\tImporte");

    const QJsonObject leido = lector::leerLibro(libro);
    ASSERT_FALSE(leido.contains("error")) << leido["error"].toString().toStdString();
    const QJsonObject celdas = leido["cells"].toObject();
    // The layout: the row number, then the statement's columns from column A.
    EXPECT_EQ(celdas["G1"].toObject()["value"].toString(), "Importe");
    pruebas::Base base(pruebas::demoCompartida());
    const double total =
        base.valor("SELECT SUM(Importe) FROM MV_TRANSMISIONESLOG WHERE NRO='1001' AND TIPO='T'").toDouble();
    double suma = 0;
    for (int fila = 2; fila <= 38; ++fila) {
        SCOPED_TRACE(fila);
        const auto c = [&](char col) { return celdas[QStringLiteral("%1%2").arg(col).arg(fila)].toObject(); };
        EXPECT_EQ(c('A')["type"].toString(), "n");
        EXPECT_EQ(c('B')["type"].toString(), "n");
        EXPECT_EQ(c('B')["value"].toInt(), 1001);
        EXPECT_EQ(c('C')["type"].toString(), "s");
        EXPECT_EQ(c('E')["type"].toString(), "d");
        EXPECT_EQ(c('E')["number_format"].toString(), "dd/mm/yyyy");
        EXPECT_EQ(c('F')["type"].toString(), "n");
        EXPECT_EQ(c('G')["type"].toString(), "n");
        const QStringList celdasTexto = lineas[fila - 1].split('\t');
        EXPECT_EQ(c('C')["value"].toString(), celdasTexto[2]);
        // The first ten characters of the date cell's ISO value, reformatted as dd/MM/yyyy, must
        // equal the printed date.
        EXPECT_EQ(QDate::fromString(c('E')["value"].toString().left(10), Qt::ISODate).toString("dd/MM/yyyy"),
                  celdasTexto[4]);
        EXPECT_DOUBLE_EQ(c('G')["value"].toDouble(), celdasTexto[6].toDouble());
        suma += c('G')["value"].toDouble();
    }
    // The sum of the cells must match the database total within half a cent.
    EXPECT_NEAR(suma, total, 0.005);
    EXPECT_GT(total, 0);
}

TEST_F(ArchivosCli, ASearchThatFindsNothingExportsTheHeadingRowAlone) {
    const QString libro = ruta("nada.xlsx");
    const ResultadoCli r = correrCli({"--db", pruebas::demoCompartida(), "exportar",
                                      "SELECT Nro, Tabla, Importe FROM MV_TRANSMISIONESLOG WHERE NRO='1001'", libro,
                                      "--buscar", "no está en ninguna fila"});
    ASSERT_EQ(r.estado, cli::Hecho) << r.errores.toStdString();
    // The output holds only the heading row.
    EXPECT_EQ(r.salida, "\tNro\tTabla\tImporte\n");
    EXPECT_TRUE(r.errores.contains("ningún registro contiene «no está en ninguna fila»")) << r.errores.toStdString();
    const QJsonObject leido = lector::leerLibro(libro);
    ASSERT_FALSE(leido.contains("error")) << leido["error"].toString().toStdString();
    // The sheet has one row, with Importe in D after the row number, Nro and Tabla.
    EXPECT_EQ(leido["max_row"].toInt(), 1);
    EXPECT_EQ(leido["cells"].toObject()["D1"].toObject()["value"].toString(), "Importe");
}

}  // namespace
