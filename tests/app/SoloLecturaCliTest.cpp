// grilla and exportar only read: anything but one SELECT is refused before
// the database is opened, and the connection they open cannot write.
#include "app/cli/Comando.h"
#include "app/cli/ConsultaLectura.h"
#include "support/CorrerCli.h"
#include "support/TempDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::correrCli;
using testsupport::ResultadoCli;

// consultaDeLectura returns the statement to run, or an empty QString with the reason in motivo.
// The accepted cases show several rules. A ";" inside a string literal or after a "--" comment
// does not split statements. Quoted identifiers such as [Update] and "Into" are not keywords. A
// comment may come before SELECT. A trailing ";" is cut together with anything after it that is
// only comments or further semicolons, leaving "SELECT ID FROM T " with its space.
TEST(ConsultaLectura, OneSelectAndNothingElse) {
    // What runs: the statement as written, without its closing ";".
    const QList<QPair<QString, QString>> lecturas = {
        {"SELECT * FROM MV_TRANSMISIONES", "SELECT * FROM MV_TRANSMISIONES"},
        {"  select ID, Log FROM MV_TRANSMISIONES WHERE Log = 'DELETE FROM X; DROP TABLE Y' ",
         "  select ID, Log FROM MV_TRANSMISIONES WHERE Log = 'DELETE FROM X; DROP TABLE Y' "},
        {"SELECT [Update], \"Into\" FROM T -- ; DELETE FROM T", "SELECT [Update], \"Into\" FROM T -- ; DELETE FROM T"},
        {"/* nota */ SELECT ID FROM T WHERE ID IN (SELECT ID FROM U);",
         "/* nota */ SELECT ID FROM T WHERE ID IN (SELECT ID FROM U)"},
        {"SELECT ID FROM T ;  -- fin\n;", "SELECT ID FROM T "},
    };
    for (const auto& [sql, sentencia] : lecturas) {
        QString motivo;
        EXPECT_EQ(cli::consultaDeLectura(sql, &motivo), sentencia) << sql.toStdString();
        // On success the reason must stay empty.
        EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
    }

    // The first word is taken after leading comments, so "-- SELECT\nDELETE" starts with DELETE.
    // WITH and "(" are refused even though they could read. Any text after a ";", even after ";;",
    // is a second statement. Without a ";", DELETE, INTO, exec or UPDATE anywhere outside strings
    // and comments is refused. Blank text, or only a comment, counts as empty.
    const QList<QPair<QString, QString>> rechazos = {
        {"DELETE FROM MV_TRANSMISIONES", "empieza con «DELETE»"},
        {"DROP TABLE MV_TRANSMISIONES", "empieza con «DROP»"},
        {"PRAGMA journal_mode=WAL", "empieza con «PRAGMA»"},
        {"ATTACH DATABASE 'x.db' AS x", "empieza con «ATTACH»"},
        {"VACUUM INTO '/tmp/copia.db'", "empieza con «VACUUM»"},
        {"WITH c AS (SELECT 1) SELECT * FROM c", "empieza con «WITH»"},
        {"(SELECT 1)", "empieza con «(»"},
        {"-- SELECT\nDELETE FROM T", "empieza con «DELETE»"},
        {"SELECT 1; DELETE FROM T", "más de una sentencia"},
        {"SELECT 1;; PRAGMA query_only=0", "más de una sentencia"},
        {"SELECT ID FROM T; SELECT 2", "más de una sentencia"},
        // SQL Server runs a batch without ";", and SELECT INTO creates a table.
        {"SELECT 1 AS ID DELETE FROM T", "contiene «DELETE»"},
        {"SELECT * INTO COPIA FROM T", "contiene «INTO»"},
        {"SELECT * FROM T exec('x')", "contiene «exec»"},
        {"SELECT * FROM T FOR UPDATE", "contiene «UPDATE»"},
        {"   ", "está vacía"},
        {"-- nada", "está vacía"},
    };
    for (const auto& [sql, motivo] : rechazos) {
        QString dicho;
        // A refusal returns a null QString, not the original text.
        EXPECT_EQ(cli::consultaDeLectura(sql, &dicho), QString()) << sql.toStdString();
        EXPECT_TRUE(dicho.contains(motivo)) << sql.toStdString() << " -> " << dicho.toStdString();
    }
}

// The program folder is kept apart from the database's folder, so archivos() sees only files that
// a command creates next to the database.
struct SoloLectura : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir casa;  // the program folder, apart from the database's
    const bool habiaCasa = qEnvironmentVariableIsSet("CENDRAL_HOME");
    const QByteArray casaAnterior = qgetenv("CENDRAL_HOME");

    void SetUp() override {
        qputenv("CENDRAL_HOME", casa.path().toLocal8Bit());
        base.exec({"CREATE TABLE MV_TRANSMISIONES (ID INTEGER PRIMARY KEY, Tipo VARCHAR(1), Log NVARCHAR(100))",
                   "INSERT INTO MV_TRANSMISIONES VALUES (1, 'T', 'uno')",
                   "INSERT INTO MV_TRANSMISIONES VALUES (2, 'R', 'dos')"});
    }
    void TearDown() override {
        if (habiaCasa) qputenv("CENDRAL_HOME", casaAnterior);
        else qunsetenv("CENDRAL_HOME");
    }
    // An empty array when the file cannot be opened, just as in the other files' helper.
    QByteArray huella() const {
        QFile f(base.path());
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    // Hidden files are listed too, so a journal or SQLite -wal/-shm file created beside the
    // database would show up as a change.
    QStringList archivos() const { return QDir(base.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }
};

TEST_F(SoloLectura, StatementsThatWriteAreRefusedAndNothingChanges) {
    const QString carpeta = base.folder();
    const QString libro = QDir(carpeta).filePath("libro.xlsx");
    // ATTACH and VACUUM INTO name files in the database's own folder. If either ran, otra.db or
    // copia.db would appear in archivos().
    const QStringList hostiles = {
        "DELETE FROM MV_TRANSMISIONES",
        "DROP TABLE MV_TRANSMISIONES",
        "PRAGMA journal_mode=WAL",
        QStringLiteral("ATTACH DATABASE '%1' AS otra").arg(QDir(carpeta).filePath("otra.db")),
        QStringLiteral("VACUUM INTO '%1'").arg(QDir(carpeta).filePath("copia.db")),
        "SELECT * FROM MV_TRANSMISIONES; DELETE FROM MV_TRANSMISIONES",
        "SELECT * FROM MV_TRANSMISIONES; PRAGMA query_only=0; DELETE FROM MV_TRANSMISIONES",
        "SELECT ID FROM MV_TRANSMISIONES DELETE FROM MV_TRANSMISIONES",
        "SELECT * INTO COPIA FROM MV_TRANSMISIONES",
    };
    const QByteArray antes = huella();
    const QStringList archivosAntes = archivos();
    for (const QString& sql : hostiles) {
        // Every statement goes through both grilla and exportar. exportar's workbook path is also
        // in the watched folder, so a refused export must not create libro.xlsx either.
        for (const QStringList& palabras : {QStringList{"grilla", sql}, QStringList{"exportar", sql, libro}}) {
            SCOPED_TRACE((palabras.first() + ": " + sql).toStdString());
            const ResultadoCli r = correrCli(QStringList{"--db", base.path()} + palabras);
            // Refusal is a usage error, and the message says that nothing was executed.
            EXPECT_EQ(r.estado, cli::UsoIncorrecto);
            EXPECT_TRUE(r.errores.contains("sólo se admiten consultas SELECT que leen datos;")) << r.errores.toStdString();
            EXPECT_TRUE(r.errores.contains("No se ejecutó nada.")) << r.errores.toStdString();
            EXPECT_TRUE(r.salida.isEmpty());
            EXPECT_EQ(huella(), antes);
            EXPECT_EQ(archivos(), archivosAntes);
        }
    }
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM MV_TRANSMISIONES"), "2");
}

// The connection comes from --parametros, and @IdAcceso=7 names an open CONTROL_ACCESO row with
// EGRESO NULL. A reading command must leave that row open and the file's hash unchanged. A
// trailing ";" on the query is accepted.
TEST_F(SoloLectura, AReadingCommandOpensTheDatabaseWithoutWritingIt) {
    // An access row number in the parameters: a reading command does not close it.
    base.exec({"CREATE TABLE CONTROL_ACCESO (ID INTEGER PRIMARY KEY, EGRESO VARCHAR(20))",
               "INSERT INTO CONTROL_ACCESO VALUES (7, NULL)"});
    const QByteArray conAcceso = huella();
    const QStringList archivosAntes = archivos();
    ResultadoCli r = correrCli({"--parametros", "@Server=sqlite;@DbName=" + base.path() + ";@IdAcceso=7", "grilla",
                                "SELECT ID, Tipo, Log FROM MV_TRANSMISIONES;"});
    EXPECT_EQ(r.estado, cli::Hecho) << r.errores.toStdString() << r.mostrados.toStdString();
    // The grid output has an extra first column, with an empty title, holding a row number (1, 2)
    // before the selected ID, Tipo and Log.
    EXPECT_EQ(r.salida, "\tID\tTipo\tLog\n1\t1\tT\tuno\n2\t2\tR\tdos\n");
    EXPECT_EQ(huella(), conAcceso);
    EXPECT_EQ(archivos(), archivosAntes);
    EXPECT_EQ(base.scalar("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL"), "1");
}

}  // namespace
