// Where the export puts its workbook, what it calls it, and how it is opened.
#include "GrillaPrueba.h"
#include "support/LectorLibro.h"
#include "export/ModExportarExcel.h"
#include "suitelib/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ModExportarExcel;
using suite::ScriptedInteraction;
using suite::Shown;

namespace {

// A home of our own, so the user's documents folder is one the test owns.
class CarpetaDocumentos : public ::testing::Test {
protected:
    // Saves each variable in kVariables along with whether it was set. It then moves HOME and
    // XDG_CONFIG_HOME into the temporary folder and removes XDG_DOCUMENTS_DIR, so QStandardPaths
    // places the documents folder inside it. The ASSERT stops the test if the folder resolves
    // anywhere else.
    void SetUp() override {
        ASSERT_TRUE(casa_.isValid());
        for (const char* v : kVariables) guardadas_.push_back({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
        qputenv("HOME", QFile::encodeName(casa_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa_.filePath("config")));
        qunsetenv("XDG_DOCUMENTS_DIR");
        documentos_ = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        ASSERT_TRUE(documentos_.startsWith(casa_.path())) << documentos_.toStdString();
    }
    // Puts each variable back: the saved value if it was set, removed if it was not, so a variable
    // that was unset is not left set to an empty value.
    void TearDown() override {
        for (const auto& g : guardadas_) {
            if (g.estaba)
                qputenv(g.nombre, g.valor);
            else
                qunsetenv(g.nombre);
        }
    }

    // Every variable the tests change must be listed here, or TearDown will not restore it.
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "CENDRAL_HOME"};
    struct Guardada {
        const char* nombre;
        QByteArray valor;
        bool estaba;
    };
    std::vector<Guardada> guardadas_;
    QTemporaryDir casa_;
    QString documentos_;
};

// The cell " MV_CUENTAS " is padded; the workbook test reads it back from A2 as "MV_CUENTAS". The
// second column's width, 0, is one that ColumnaExportada rejects.
const GrillaPrueba kGrilla({1200, 0}, {{"TABLA", "ID"}, {" MV_CUENTAS ", "7"}});

}  // namespace

// The documents folder does not exist yet, so the export must create it. The name is the table, an
// eight-digit date and a six-digit time. The last two entries shown must be the progress close
// followed by the document, with style 1 when print preview is asked for.
TEST_F(CarpetaDocumentos, WorkbookGoesToTheDocumentsFolderUnderTableAndTimeAndIsOpened) {
    ASSERT_FALSE(QFileInfo::exists(documentos_));  // created when missing
    ScriptedInteraction ui;
    const ExportResult r = ExportarGrilla(kGrilla, true, ui, "MV_TRANSMISIONESLOG");
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), documentos_);
    EXPECT_TRUE(QRegularExpression(R"(^MV_TRANSMISIONESLOG_\d{8}_\d{6}\.xlsx$)")
                    .match(QFileInfo(r.path).fileName())
                    .hasMatch())
        << r.path.toStdString();
    EXPECT_EQ(lector::leerLibro(r.path)["cells"].toObject()["A2"].toObject()["value"].toString(), "MV_CUENTAS");

    // Opened after the progress window closed, asking for the print preview.
    ASSERT_FALSE(ui.shown.empty());
    const Shown& abierto = ui.shown.back();
    EXPECT_EQ(abierto.kind, Shown::Document);
    EXPECT_EQ(abierto.extra, r.path);
    EXPECT_EQ(abierto.style, 1);
    EXPECT_EQ(ui.shown[ui.shown.size() - 2].kind, Shown::ProgressClose);
    EXPECT_TRUE(ui.messages().empty());

    // A second export in the same second keeps the first workbook.
    const ExportResult otra = ExportarGrilla(kGrilla, false, ui, "MV_TRANSMISIONESLOG");
    ASSERT_TRUE(otra.saved);
    EXPECT_NE(otra.path, r.path);
    EXPECT_TRUE(QFileInfo::exists(r.path));
    EXPECT_EQ(ui.shown.back().style, 0);  // no print preview asked
}

// With documentOpens false, the workbook is still saved but opened is false. Exactly one
// OK-and-information message then gives the path, after a CRLF and with native separators.
TEST_F(CarpetaDocumentos, WhenNothingCanOpenTheWorkbookTheUserIsToldWhereItIs) {
    ScriptedInteraction ui;
    ui.documentOpens = false;
    const ExportResult r = ExportarGrilla(kGrilla, false, ui, "MV_TRANSMISIONES");
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(QFileInfo::exists(r.path));
    ASSERT_EQ(ui.messages().size(), 1u);
    const Shown m = ui.messages().front();
    EXPECT_EQ(m.text, "El archivo se guardó en:\r\n" + QDir::toNativeSeparators(r.path));
    EXPECT_EQ(m.title, "Aviso al Usuario");
    EXPECT_EQ(m.style, suite::vbOKOnly | suite::vbInformation);
}

TEST_F(CarpetaDocumentos, TableNamesCannotLeadTheWorkbookOutOfTheFolder) {
    ScriptedInteraction ui;
    // The table name carries "../../" and an absolute path, yet the workbook still lands directly
    // in the documents folder.
    const ExportResult r = ExportarGrilla(kGrilla, false, ui, "../../" + casa_.path() + "/x");
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), documentos_);
}

// HOME is a plain file, so no documents folder can be made below it. The program-folder variable
// then decides where the workbook goes.
TEST_F(CarpetaDocumentos, WithoutAUsableDocumentsFolderTheWorkbookGoesToTheProgramFolder) {
    // A home that is a plain file: its documents folder cannot be made.
    const QString archivo = casa_.filePath("casa.txt");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("HOME", QFile::encodeName(archivo));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(archivo + "/config"));
    const QString programa = casa_.filePath("programa");
    qputenv("CENDRAL_HOME", QFile::encodeName(programa));

    ScriptedInteraction ui;
    const ExportResult r = ExportarGrilla(kGrilla, false, ui, "MV_TRANSMISIONES");
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), QDir(programa).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(r.path));
}

// Each run of unsafe characters becomes one underscore, with none left at either end, while
// underscores that are part of the name stay, as "_PRIVADA_" shows. Accented letters are kept.
// "[dbo].[Facturas]" gives "dbo_Facturas", and an empty result falls back to "Exportacion".
TEST(NombreArchivo, TableNameReducedToASafeFileName) {
    const QDateTime momento(QDate(2026, 12, 13), QTime(10, 15, 0));
    struct Caso {
        QString tabla;
        QString nombre;
    };
    const std::vector<Caso> casos = {
        {"MV_TRANSMISIONESLOG", "MV_TRANSMISIONESLOG_20261213_101500.xlsx"},
        {"../../etc/passwd", "etc_passwd_20261213_101500.xlsx"},
        {"[dbo].[Facturas]", "dbo_Facturas_20261213_101500.xlsx"},
        {"C:\\Datos\\T:1", "C_Datos_T_1_20261213_101500.xlsx"},
        {"Código Año", "Código_Año_20261213_101500.xlsx"},
        {"_PRIVADA_", "_PRIVADA__20261213_101500.xlsx"},
        {"", "Exportacion_20261213_101500.xlsx"},
        {"/", "Exportacion_20261213_101500.xlsx"},
    };
    for (const Caso& c : casos) EXPECT_EQ(NombreArchivo(c.tabla, momento), c.nombre) << c.tabla.toStdString();
    // The 200-character table part is cut to 64, and the suffix "_yyyymmdd_hhmmss.xlsx" adds
    // 1+8+1+6+5 = 21 characters.
    EXPECT_EQ(NombreArchivo(QString(200, u'T'), momento).size(), 64 + 21);
}

TEST(RutaLibre, TakenNamesGetANumber) {
    QTemporaryDir dir;
    // A free name comes back unchanged. With T_1.xlsx and T_1_2.xlsx taken, the next free name is
    // T_1_3.xlsx, so numbering starts at 2.
    EXPECT_EQ(RutaLibre(dir.path(), "T_1.xlsx"), dir.filePath("T_1.xlsx"));
    for (const char* ocupado : {"T_1.xlsx", "T_1_2.xlsx"}) {
        QFile f(dir.filePath(ocupado));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(RutaLibre(dir.path(), "T_1.xlsx"), dir.filePath("T_1_3.xlsx"));
}

// Widths up to 50 are hidden, including 0 and -2. -1 is the default width and is exported, as are
// 51 and anything wider.
TEST(ColumnaExportada, HiddenUpTo50TwipsDefaultWidthExported) {
    for (long ancho : {-1L, 51L, 1440L}) EXPECT_TRUE(ColumnaExportada(ancho)) << ancho;
    for (long ancho : {0L, 50L, -2L}) EXPECT_FALSE(ColumnaExportada(ancho)) << ancho;
}
