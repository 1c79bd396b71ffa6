// The export read back with a real reader: heading row, formats, widths,
// trimmed data, hidden columns left out, the progress window and the messages.
#include "GrillaPrueba.h"
#include "support/LectorLibro.h"
#include "export/ModExportarExcel.h"
#include "suitelib/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ModExportarExcel;
using suite::ScriptedInteraction;
using suite::Shown;

namespace {

// Messages from the export separate their lines with CR LF, so the expected texts below are built
// with this constant.
const QString kCrLf = QStringLiteral("\r\n");

// Widths as the spreadsheet shows them in characters: the file stores them
// with the cell's padding (5 pixels at 7 pixels a character).
double caracteres(double guardado) {
    // The stored width is in characters of 7 pixels; rounding gives the whole pixels the
    // spreadsheet draws.
    const double pixeles = std::round(guardado * 7.0);
    // Example: 1500 twips is 16.67 characters, stored as (16.67 × 7 + 5) / 7 ≈ 17.38; 17.38 × 7
    // rounds to 122 pixels, and (122 − 5) / 7 = 16.71, within one pixel. Under 12 pixels no
    // padding is taken off and a character counts 12 pixels: a stored 1.0 is 7 pixels, read as 7 /
    // 12 = 0.58, near 51 twips (0.57 characters).
    return pixeles >= 12 ? (pixeles - 5) / 7.0 : pixeles / 12.0;
}

// Hidden (0), the 50-twip limit, the default width (-1), blanks around texts,
// an accented heading and a heading with blanks that stay.
GrillaPrueba grillaCompleta() {
    // The 0- and 50-twip columns are left out and the -1 and 51 columns stay, so four of the six
    // reach the sheet. Importe holds "10.00" and " 0005 "; "0005" has leading zeros and is no
    // number, so the column goes out as text and "10.00" keeps its decimals.
    return GrillaPrueba({1500, 0, 50, -1, 2700, 51},
                        {
                            {"Código", "Oculta", "Estrecha", "Defecto", " Nombre ", "Importe"},
                            {"  A01  ", "secreto", "angosta", " def", "Juan Pérez   ", "10.00"},
                            {"B02", "secreto2", "angosta2", "", "   ", " 0005 "},
                        });
}

// An absent reference gives an empty object whose "value" is null, so a blank cell and a cell the
// reader never listed look the same here.
QJsonObject celda(const QJsonObject& libro, const QString& ref) {
    return libro[QStringLiteral("cells")].toObject()[ref].toObject();
}

// SCOPED_TRACE puts the reference on every failure below; the border checks alone would name only
// the side.
void esEncabezado(const QJsonObject& c, const QString& ref) {
    SCOPED_TRACE(ref.toStdString());
    EXPECT_EQ(c["fill_type"].toString(), "solid");
    EXPECT_EQ(c["fill"].toString(), "FFC0C0C0");
    EXPECT_EQ(c["font_color"].toString(), "FF0000FF");
    EXPECT_EQ(c["size"].toDouble(), 8.0);
    for (const char* lado : {"left", "right", "top", "bottom"})
        EXPECT_EQ(c["border"].toObject()[lado].toString(), "thin") << lado;
}

// A data cell has the size-8 text of its column but no fill and no border on any side.
void esDato(const QJsonObject& c, const QString& ref) {
    SCOPED_TRACE(ref.toStdString());
    EXPECT_EQ(c["size"].toDouble(), 8.0);
    EXPECT_TRUE(c["fill"].isNull());
    for (const char* lado : {"left", "right", "top", "bottom"}) EXPECT_TRUE(c["border"].toObject()[lado].isNull());
}

// Checks with EXPECT, so a failed save still returns the reader's object and the caller's own
// checks run; the reader reports a workbook it cannot read through an "error" key.
QJsonObject exportarYLeer(const GrillaExportable& grilla, const QString& archivo, ScriptedInteraction& ui) {
    const ExportResult r = ExportarGrillaEnArchivo(grilla, archivo, ui);
    EXPECT_TRUE(r.saved);
    EXPECT_FALSE(r.opened);
    const QJsonObject libro = lector::leerLibro(archivo);
    EXPECT_FALSE(libro.contains("error")) << libro["error"].toString().toStdString();
    return libro;
}

}  // namespace

TEST(ExportarExcel, HeadingRowDataAndWidthsFollowTheGrid) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    const QString archivo = dir.filePath("grilla.xlsx");
    const ExportResult r = ExportarGrillaEnArchivo(grillaCompleta(), archivo, ui);
    EXPECT_TRUE(r.saved);
    // The result names the file by its absolute path, whatever form the caller passed.
    EXPECT_EQ(r.path, QFileInfo(archivo).absoluteFilePath());
    // 4 of the grid's 6 columns, and its 2 data rows; the heading row is not counted.
    EXPECT_EQ(r.columns, 4);
    EXPECT_EQ(r.rows, 2);
    EXPECT_TRUE(ui.messages().empty());
    // Nothing opened, and nothing but the workbook left in the folder.
    for (const Shown& s : ui.shown) EXPECT_NE(s.kind, Shown::Document);
    // QDir::Hidden also lists dot files, so a leftover temporary file of any name would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grilla.xlsx"});

    const QJsonObject libro = lector::leerLibro(archivo);
    ASSERT_FALSE(libro.contains("error")) << libro["error"].toString().toStdString();
    EXPECT_EQ(libro["sheet"].toString(), "Hoja1");
    // Three rows: the heading and the two data rows.
    EXPECT_EQ(libro["max_row"].toInt(), 3);
    EXPECT_EQ(libro["max_column"].toInt(), 4);
    EXPECT_DOUBLE_EQ(libro["default_row_height"].toDouble(), 11.25);

    // Hidden and 50-twip columns are gone; the rest close up to the left.
    struct Esperado {
        const char* ref;
        QJsonValue valor;
    };
    // B3 is blank from "", C3 from "   " once trimmed; headings are not trimmed, so " Nombre "
    // keeps its blanks.
    const std::vector<Esperado> esperados = {
        {"A1", "Código"}, {"B1", "Defecto"},    {"C1", " Nombre "}, {"D1", "Importe"},
        {"A2", "A01"},    {"B2", "def"},        {"C2", "Juan Pérez"}, {"D2", "10.00"},
        {"A3", "B02"},    {"B3", QJsonValue()}, {"C3", QJsonValue()}, {"D3", "0005"},
    };
    for (const Esperado& e : esperados) EXPECT_EQ(celda(libro, e.ref)["value"], e.valor) << e.ref;
    // Every cell the reader lists is searched, so text from the hidden or narrow columns anywhere
    // in the sheet fails the test.
    for (const QString& ref : libro["cells"].toObject().keys()) {
        const QString valor = celda(libro, ref)["value"].toString();
        EXPECT_FALSE(valor.contains("secreto") || valor.contains("angosta") || valor == "Oculta" ||
                     valor == "Estrecha")
            << ref.toStdString();
    }

    for (const char* ref : {"A1", "B1", "C1", "D1"}) esEncabezado(celda(libro, ref), ref);
    for (const char* ref : {"A2", "B2", "C2", "D2", "A3", "B3", "C3", "D3"}) esDato(celda(libro, ref), ref);

    // Widths in characters are twips / 90; the default width (-1) keeps the
    // spreadsheet's default. Every column, exported or not, has size-8 text.
    const QJsonObject columnas = libro["columns"].toObject();
    // A is 1500 / 90 = 16.67 characters, C is 30, D 0.57; B, with -1, expects 8.43, the
    // spreadsheet's default.
    const std::vector<std::pair<const char*, double>> anchos = {
        {"A", 1500 / 90.0}, {"B", 8.43}, {"C", 2700 / 90.0}, {"D", 51 / 90.0}};
    for (const auto& [letra, ancho] : anchos) {
        const QJsonObject col = columnas[letra].toObject();
        // A tolerance of 1/7 of a character is one pixel.
        EXPECT_NEAR(caracteres(col["width"].toDouble()), ancho, 1 / 7.0) << letra;
        EXPECT_EQ(col["size"].toDouble(), 8.0) << letra;
    }
    // Columns E to 16384, the last one a sheet has, are stored as one range that carries the
    // size-8 text.
    const QJsonObject resto = columnas["E"].toObject();
    EXPECT_EQ(resto["min"].toInt(), 5);
    EXPECT_EQ(resto["max"].toInt(), 16384);
    EXPECT_EQ(resto["size"].toDouble(), 8.0);
}

TEST(ExportarExcel, GridWithOnlyTheHeadingRowGivesTheFormattedHeadingAlone) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    // The hidden ID column is dropped, leaving two; the leading blanks of "  REGISTROS" stay
    // because headings are not trimmed.
    const GrillaPrueba grilla({900, 0, 1800}, {{"TABLA", "ID", "  REGISTROS"}});
    const QJsonObject libro = exportarYLeer(grilla, dir.filePath("solo.xlsx"), ui);
    EXPECT_EQ(libro["max_row"].toInt(), 1);
    EXPECT_EQ(libro["max_column"].toInt(), 2);
    EXPECT_EQ(celda(libro, "A1")["value"].toString(), "TABLA");
    EXPECT_EQ(celda(libro, "B1")["value"].toString(), "  REGISTROS");
    esEncabezado(celda(libro, "A1"), "A1");
    esEncabezado(celda(libro, "B1"), "B1");
    // The progress window opens and closes with nothing to copy.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, Shown::ProgressOpen);
    EXPECT_EQ(ui.shown[0].text, "Exportando a Excel");
    EXPECT_EQ(ui.shown[1].kind, Shown::ProgressClose);
}

TEST(ExportarExcel, ProgressWindowShowsEveryCellBeingCopied) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ui.stopAtUpdate = 1;  // the export goes on whatever the window answers
    long eventos = 0;
    // Counts calls to process events, compared below with the number of cells copied.
    ui.onProcessEvents = [&] { ++eventos; };
    const ExportResult r = ExportarGrillaEnArchivo(grillaCompleta(), dir.filePath("p.xlsx"), ui);
    EXPECT_TRUE(r.saved);

    // Twelve texts, two rows by six columns: hidden and narrow columns are reported too, trimmed,
    // with "" for blank cells.
    const QStringList celdas = {"A01", "secreto", "angosta", "def", "Juan Pérez", "10.00",
                                "B02", "secreto2", "angosta2", "", "", "0005"};
    // Open, twelve updates and close: 14 entries.
    ASSERT_EQ(ui.shown.size(), 2u + celdas.size());
    EXPECT_EQ(ui.shown.front().kind, Shown::ProgressOpen);
    EXPECT_EQ(ui.shown.front().text, "Exportando a Excel");
    EXPECT_EQ(ui.shown.back().kind, Shown::ProgressClose);
    for (qsizetype i = 0; i < celdas.size(); ++i) {
        // The + 1 skips the opening entry.
        const Shown& s = ui.shown[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(s.kind, Shown::ProgressUpdate);
        EXPECT_EQ(s.text, "Exportando a Excel");
        EXPECT_EQ(s.title, "Espere Por Favor");
        EXPECT_EQ(s.extra, celdas[i]);
    }
    EXPECT_EQ(eventos, celdas.size());
    // Stopping was not honoured: every row is in the workbook.
    EXPECT_EQ(celda(lector::leerLibro(r.path), "D3")["value"].toString(), "0005");
}

TEST(ExportarExcel, TextLongerThanACellHoldsIsCutNotLost) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    // 40000 characters, more than the 32767 a cell holds.
    const QString largo = QString(40000, u'x');
    const GrillaPrueba grilla({1000}, {{"NOTA"}, {largo}});
    const QJsonObject libro = exportarYLeer(grilla, dir.filePath("largo.xlsx"), ui);
    // The first 32767 characters are kept, and no message is shown.
    EXPECT_EQ(celda(libro, "A2")["value"].toString(), largo.left(32767));
    EXPECT_TRUE(ui.messages().empty());
}

TEST(ExportarExcel, AnExistingFileIsReplacedWhenNamedExplicitly) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath("salida.xlsx");
    {
        QFile viejo(archivo);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        // Content that cannot be read as a workbook, so reading back "Código" shows the file was
        // replaced.
        viejo.write("no es un libro");
    }
    ScriptedInteraction ui;
    const QJsonObject libro = exportarYLeer(grillaCompleta(), archivo, ui);
    EXPECT_EQ(celda(libro, "A1")["value"].toString(), "Código");
}

TEST(ExportarExcel, AFileThatCannotBeWrittenIsReportedNotPassedOffAsDone) {
    QTemporaryDir dir;
    // A folder that is a plain file: no user, not even root, can write under it.
    const QString noCarpeta = dir.filePath("archivo.txt");
    {
        QFile f(noCarpeta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Creating this file needs "archivo.txt" to be a folder; it is a regular file, so the write
    // fails.
    const QString archivo = noCarpeta + "/salida.xlsx";
    ScriptedInteraction ui;
    const ExportResult r = ExportarGrillaEnArchivo(grillaCompleta(), archivo, ui);
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.opened);
    // Nothing is left at the path after the failure.
    EXPECT_FALSE(QFileInfo::exists(archivo));
    ASSERT_EQ(ui.messages().size(), 1u);
    const Shown m = ui.messages().front();
    // Three lines joined by CR LF, with the path in the platform's separators.
    EXPECT_EQ(m.text, "No se pudo guardar el archivo de Excel:" + kCrLf + QDir::toNativeSeparators(archivo) + kCrLf +
                          "Verifique que la carpeta exista y permita grabar archivos.");
    EXPECT_EQ(m.title, "Aviso al Usuario");
    EXPECT_EQ(m.style, suite::vbOKOnly | suite::vbCritical);
    for (const Shown& s : ui.shown) EXPECT_NE(s.kind, Shown::Document);
}

TEST(ExportarExcel, AGridLargerThanASheetIsRefusedWithAMessage) {
    // Only the counts matter: the export must refuse before reading a cell.
    class GrillaEnorme : public GrillaExportable {
    public:
        int Rows() const override { return 1048577; }  // a heading and one row more than a sheet holds
        int Cols() const override { return 1; }
        long ColWidth(int) const override { return 900; }
        QString TextMatrix(int, int) const override { return "x"; }
        QString TextArray(int) const override { return "x"; }
    };
    QTemporaryDir dir;
    ScriptedInteraction ui;
    const QString archivo = dir.filePath("enorme.xlsx");
    const ExportResult r = ExportarGrillaEnArchivo(GrillaEnorme(), archivo, ui);
    EXPECT_FALSE(r.saved);
    // saved is false and tooLarge is set, and the file is never created.
    EXPECT_TRUE(r.tooLarge);
    EXPECT_FALSE(QFileInfo::exists(archivo));
    // The single entry is the message: the refusal comes before the progress window would open.
    ASSERT_EQ(ui.shown.size(), 1u);  // no progress window either
    const Shown m = ui.messages().front();
    // The limits are written with dots as thousands separators.
    EXPECT_EQ(m.text, "La grilla tiene más filas o columnas de las que admite una hoja de Excel" + kCrLf +
                          "(1.048.576 filas y 16.384 columnas). No se exportó.");
    EXPECT_EQ(m.title, "Aviso al Usuario");
    EXPECT_EQ(m.style, suite::vbOKOnly | suite::vbCritical);
}
