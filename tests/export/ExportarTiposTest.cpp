// Numbers and dates go into the workbook as such, text as text, with the
// layout of the heading row unchanged; and the file is written only over a
// regular file, which keeps its permissions.
#include "GrillaPrueba.h"
#include "support/LectorLibro.h"
#include "export/ModExportarExcel.h"
#include "export/TipoCelda.h"
#include "suitelib/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ModExportarExcel;
using exportacion::TipoCelda;
using suite::ScriptedInteraction;

namespace {

// Same lookup as in the export test: an absent reference gives an empty object with a null value.
QJsonObject celda(const QJsonObject& libro, const QString& ref) {
    return libro[QStringLiteral("cells")].toObject()[ref].toObject();
}

TEST(TipoCelda, ReadsNumbersAndDatesAsTheGridWritesThem) {
    // Accepted: an optional minus, no leading zeros but a lone 0, and a point with digits on both
    // sides; "10.00" reads as 10, and fifteen digits still pass.
    const QList<QPair<QString, double>> numeros = {
        {"0", 0}, {"7", 7}, {"-5", -5}, {"108776.33", 108776.33}, {"0.5", 0.5}, {"10.00", 10},
        {"123456789012345", 123456789012345.0}, {"-0.000001", -0.000001}};
    for (const auto& [texto, valor] : numeros) {
        const auto n = exportacion::numeroDeTexto(texto);
        ASSERT_TRUE(n.has_value()) << texto.toStdString();
        EXPECT_DOUBLE_EQ(*n, valor) << texto.toStdString();
    }
    // Refused: empty text, leading zeros, a plus sign, an exponent, a comma, a point at either
    // end, a blank after the minus, letters, sixteen or more digits, a date and a trailing
    // newline.
    for (const char* texto : {"", "0012", "00", "+5", "1e3", "1.234,5", "1,5", ".5", "5.", "- 5", "12a",
                              "1234567890123456", "12345678901234567890", "Verdadero", "02/03/2026", "12\n"})
        EXPECT_FALSE(exportacion::numeroDeTexto(QString::fromUtf8(texto)).has_value()) << texto;

    // Day first: "02/03/2026" is 2 March.
    const auto f = exportacion::fechaDeTexto("02/03/2026");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->dia, QDate(2026, 3, 2));
    EXPECT_FALSE(f->conHora);
    // With " hh:mm:ss" after the date, the time is kept and conHora is set.
    const auto fh = exportacion::fechaDeTexto("31/12/1999 23:59:58");
    ASSERT_TRUE(fh.has_value());
    EXPECT_EQ(fh->dia, QDate(1999, 12, 31));
    EXPECT_EQ(fh->hora, QTime(23, 59, 58));
    EXPECT_TRUE(fh->conHora);
    // Refused: a day the month lacks, a one-digit day or month, ISO order, a two-digit year, a
    // 1899 date, hour 25, a time without seconds, a time alone and any trailing character.
    for (const char* texto : {"31/02/2026", "2/3/2026", "2026-03-02", "02/03/26", "01/01/1899", "02/03/2026 25:00:00",
                              "02/03/2026 10:30", "12:00:00", "02/03/2026x", "02/03/2026\n"})
        EXPECT_FALSE(exportacion::fechaDeTexto(QString::fromUtf8(texto)).has_value()) << texto;

    // A column's type comes from all its texts; blanks do not count.
    const QList<QPair<QStringList, TipoCelda>> columnas = {
        {{"1001", "", "-3.5"}, TipoCelda::Numero},
        {{"02/03/2026", "15/03/2026 10:30:00", ""}, TipoCelda::Fecha},
        {{"0012", "15"}, TipoCelda::Texto},
        {{"FC", "12"}, TipoCelda::Texto},
        {{"", ""}, TipoCelda::Texto},
        {{"02/03/2026", "7"}, TipoCelda::Texto},
    };
    // observar takes each text and tipo gives the result. Blanks are skipped, and an all-blank
    // column is text. One text of another kind makes the whole column text: "0012" has leading
    // zeros, "FC" is no number, and a date beside "7" mixes two kinds. A date with a time and a
    // plain date both count as dates.
    for (const auto& [textos, tipo] : columnas) {
        exportacion::TipoDeColumna t;
        for (const QString& s : textos) t.observar(s);
        EXPECT_EQ(t.tipo(), tipo) << textos.join('|').toStdString();
    }
}

TEST(ExportarExcel, NumbersAndDatesAreWrittenAsSuchAndTextStaysText) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    // Columns as the grid shows a page: the row number, a code that must keep
    // its zeros, a number, an amount, a date, a date with time, a text that
    // happens to hold digits in some rows, a 20-digit code, the hidden key.
    const GrillaPrueba grilla({400, 900, 900, 1200, 1100, 1800, 700, 1900, 0},
                              {
                                  {"", "Codigo", "Nro", "Importe", "Fecha", "Alta", "TC", "Cuenta", "ID"},
                                  {"1", "0012", "1001", "108776.33", "02/03/2026", "02/03/2026 10:30:00", "12",
                                   "12345678901234567890", "1"},
                                  {"2", "0100", "1002", " -5 ", "", "28/02/2026", "FC", "98765432109876543210", "2"},
                                  {"3", "7", "", "0.5", "31/12/2025", "", "", "", "3"},
                              });
    const QString archivo = dir.filePath("tipos.xlsx");
    const ExportResult r = ExportarGrillaEnArchivo(grilla, archivo, ui);
    // reason is printed when the save fails, to show why.
    ASSERT_TRUE(r.saved) << r.reason.toStdString();
    const QJsonObject libro = lector::leerLibro(archivo);
    ASSERT_FALSE(libro.contains("error")) << libro["error"].toString().toStdString();
    EXPECT_EQ(libro["max_row"].toInt(), 4);
    // Nine grid columns less the hidden ID, whose width is 0.
    EXPECT_EQ(libro["max_column"].toInt(), 8);

    struct Esperado {
        const char* ref;
        const char* tipo;  // openpyxl's data type
        QJsonValue valor;
        const char* formato;
    };
    // B's "0012" and "0100" make the column text, so "7" stays a string; D's " -5 " is trimmed to
    // -5; F mixes dates with and without a time, and each cell gets the format of its own text;
    // G's "FC" keeps "12" a string; H has 20 digits, more than the 15 a number may have.
    const std::vector<Esperado> esperados = {
        {"A2", "n", 1, "General"},
        {"B2", "s", "0012", "General"},
        {"B4", "s", "7", "General"},
        {"C2", "n", 1001, "General"},
        {"C3", "n", 1002, "General"},
        {"D2", "n", 108776.33, "General"},
        {"D3", "n", -5, "General"},
        {"D4", "n", 0.5, "General"},
        {"E2", "d", "2026-03-02T00:00:00", "dd/mm/yyyy"},
        {"E4", "d", "2025-12-31T00:00:00", "dd/mm/yyyy"},
        {"F2", "d", "2026-03-02T10:30:00", "dd/mm/yyyy hh:mm:ss"},
        {"F3", "d", "2026-02-28T00:00:00", "dd/mm/yyyy"},
        {"G2", "s", "12", "General"},
        {"G3", "s", "FC", "General"},
        {"H2", "s", "12345678901234567890", "General"},
    };
    // Each cell is checked for type, value, number format, size-8 text and no fill.
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.ref);
        const QJsonObject c = celda(libro, e.ref);
        EXPECT_EQ(c["type"].toString(), e.tipo);
        EXPECT_EQ(c["value"], e.valor);
        EXPECT_EQ(c["number_format"].toString(), e.formato);
        EXPECT_EQ(c["size"].toDouble(), 8.0);
        EXPECT_TRUE(c["fill"].isNull());
    }
    // Blank cells stay blank, in every kind of column.
    for (const char* ref : {"E3", "F4", "C4", "G4", "H4"}) EXPECT_TRUE(celda(libro, ref)["value"].isNull()) << ref;
    // The heading row keeps its texts and its format.
    for (const char* ref : {"B1", "C1", "D1", "E1"}) {
        // Headings stay strings with grey fill and blue font, even over number and date columns.
        const QJsonObject c = celda(libro, ref);
        EXPECT_EQ(c["type"].toString(), "s") << ref;
        EXPECT_EQ(c["fill"].toString(), "FFC0C0C0") << ref;
        EXPECT_EQ(c["font_color"].toString(), "FF0000FF") << ref;
        EXPECT_EQ(c["size"].toDouble(), 8.0) << ref;
    }
    EXPECT_EQ(celda(libro, "D1")["value"].toString(), "Importe");
}

// ---- where the workbook may be written ----

struct Destino : ::testing::Test {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    // Two 900-twip columns and one data row: a grid that saves without trouble, so any refusal
    // comes from the destination alone.
    const GrillaPrueba grilla{{900, 900}, {{"TABLA", "REGISTROS"}, {"MV_ASIENTOS", "12"}}};

    // Exports to `archivo`, which must be refused with `clase` in the message.
    void rechaza(const QString& archivo, const QString& clase) {
        // Cleared so that the message count and the single-entry check see only this export.
        ui.shown.clear();
        const ExportResult r = ExportarGrillaEnArchivo(grilla, archivo, ui);
        EXPECT_FALSE(r.saved);
        ASSERT_EQ(ui.messages().size(), 1u);
        // The path appears twice, on its own line and inside « », followed by the kind of entry
        // found there.
        EXPECT_EQ(ui.messages().front().text,
                  QStringLiteral("No se pudo guardar el archivo de Excel:\r\n%1\r\n«%1» es %2, no un archivo común; "
                                 "no se reemplazó.")
                      .arg(archivo, clase));
        // No progress window, no file left beside it.
        EXPECT_EQ(ui.shown.size(), 1u);
    }
};

TEST_F(Destino, DevicesPipesFoldersAndLinksAreNeverReplaced) {
    const QString fifo = dir.filePath("tuberia.xlsx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString carpeta = dir.filePath("carpeta.xlsx");
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const QString real = dir.filePath("real.xlsx");
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    const QString enlace = dir.filePath("enlace.xlsx");
    // The link's target is a regular file; the link is still refused, and the target is left
    // alone.
    ASSERT_TRUE(QFile::link(real, enlace));

    rechaza(fifo, "una tubería con nombre (FIFO)");
    rechaza(carpeta, "una carpeta");
    rechaza(enlace, "un enlace simbólico");

    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("datos"));
    // QDir::System lists the FIFO and QDir::Hidden any dot file, so the four names alone show that
    // nothing was written beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              QStringList({"carpeta.xlsx", "enlace.xlsx", "real.xlsx", "tuberia.xlsx"}));
}

TEST_F(Destino, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes) {
    const QString viejo = dir.filePath("viejo.xlsx");
    {
        QFile f(viejo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // The old file gets 0640, which the replacing export must keep.
    ASSERT_EQ(::chmod(QFile::encodeName(viejo).constData(), 0640), 0);
    ASSERT_TRUE(ExportarGrillaEnArchivo(grilla, viejo, ui).saved);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(viejo).constData(), &st), 0);
    // 07777 keeps only the permission bits and drops the file type.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(celda(lector::leerLibro(viejo), "A2")["value"].toString(), "MV_ASIENTOS");

    // umask returns the previous mask, which is restored before any ASSERT can end the test, so
    // later tests keep it.
    const mode_t mascara = ::umask(027);
    const QString nuevo = dir.filePath("nuevo.xlsx");
    const bool guardado = ExportarGrillaEnArchivo(grilla, nuevo, ui).saved;
    ::umask(mascara);
    ASSERT_TRUE(guardado);
    ASSERT_EQ(::stat(QFile::encodeName(nuevo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0666 less the umask, not a temporary file's 0600
    // Neither export showed a message.
    EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
