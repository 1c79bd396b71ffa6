/*
 * Tests the LibUtilidades, LibProgreso and LibDialogoArchivo helpers, each built on a
 * ScriptedInteraction reference, so results are checked through the answers queued and the records
 * it leaves in `shown`. LibCampos is tested against real Qt widgets and keyboard focus instead.
 * Most helpers are checked with tables of inputs and expected outputs.
 */
#include "suitelib/ScriptedInteraction.h"
#include "suitelib/SuiteLib.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace suite;

// DialogoError returns only vbRetry, vbIgnore or vbAbort; any other answer, including 0, becomes
// vbAbort, and with no answer queued the default first button also gives vbAbort. The trailing
// space of the description is trimmed in the text. The title is source, " - ", routine, then the
// fixed suffix. Style 18 is vbAbortRetryIgnore (2) plus vbCritical (16).
TEST(DialogoError, ShowsTheErrorAndMapsTheAnswer) {
    const ado::AdoError error(3265, QStringLiteral("Item cannot be found in the collection. "),
                              QStringLiteral("ADODB.Recordset"));
    struct Case {
        std::deque<int> answers;
        int expected;
    } cases[] = {
        {{vbRetry}, vbRetry}, {{vbIgnore}, vbIgnore}, {{vbAbort}, vbAbort}, {{vbOK}, vbAbort},
        {{vbCancel}, vbAbort}, {{vbYes}, vbAbort},    {{vbNo}, vbAbort},    {{0}, vbAbort},
        {{}, vbAbort},  // nobody answers: the default button, Abortar
    };
    for (const Case& c : cases) {
        ScriptedInteraction ui;
        ui.messageAnswers = c.answers;
        LibUtilidades util(ui);
        EXPECT_EQ(util.DialogoError(error, {}, QStringLiteral("AbrirRecordset")), c.expected);
        ASSERT_EQ(ui.messages().size(), 1u);
        const Shown shown = ui.messages()[0];
        EXPECT_EQ(shown.text,
                  QStringLiteral("Ha ocurrido el Siguiente Error (3265) Item cannot be found in the collection."));
        EXPECT_EQ(shown.title, QStringLiteral("ADODB.Recordset - AbrirRecordset Aviso al operador!!! "));
        EXPECT_EQ(shown.style, 18);
    }
}

// Without a routine the " - " part is dropped. A negative error number is printed as is, with its
// sign.
TEST(DialogoError, WithoutRoutineTheTitleIsTheSourceAlone) {
    ScriptedInteraction ui;
    LibUtilidades util(ui);
    util.DialogoError(ado::AdoError(-2147217873L, QStringLiteral("Violación de clave"), QStringLiteral("SQLOLEDB")));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("SQLOLEDB Aviso al operador!!! "));
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217873) Violación de clave"));
}

TEST(LibUtilidades, TextAndValueHelpers) {
    ScriptedInteraction ui;
    const LibUtilidades util(ui);

    // A missing trailing separator is added, and it is a backslash when the path uses backslashes.
    // A path that already ends in one is kept, and an empty path becomes "./".
    EXPECT_EQ(util.NormalizarCarpeta(QStringLiteral("/opt/cendral")), QStringLiteral("/opt/cendral/"));
    EXPECT_EQ(util.NormalizarCarpeta(QStringLiteral("/opt/cendral/")), QStringLiteral("/opt/cendral/"));
    EXPECT_EQ(util.NormalizarCarpeta(QStringLiteral("C:\\APP")), QStringLiteral("C:\\APP\\"));
    EXPECT_EQ(util.NormalizarCarpeta(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(util.NormalizarCarpeta(QString()), QStringLiteral("./"));

    // A null QVariant, even one typed as double, becomes an empty QString; non-null values pass
    // through unchanged.
    EXPECT_EQ(util.NullSafe(QVariant()).toString(), QString());
    EXPECT_EQ(util.NullSafe(QVariant()).typeId(), QMetaType::QString);
    EXPECT_EQ(util.NullSafe(QVariant(QMetaType::fromType<double>())).typeId(), QMetaType::QString);
    EXPECT_EQ(util.NullSafe(QVariant(42)).toInt(), 42);

    // Every occurrence of each listed character is removed, here NUL and U+00FF; one to three
    // characters are accepted.
    const QString record = QStringLiteral("MV_TRANS") + QChar(0) + QChar(0xFF) + QStringLiteral("MISIONES") + QChar(0);
    EXPECT_EQ(util.QuitarCaracteres(record, QChar(0), QChar(0xFF)), QStringLiteral("MV_TRANSMISIONES"));
    EXPECT_EQ(util.QuitarCaracteres(QStringLiteral("a-b.c/d"), QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/')),
              QStringLiteral("abcd"));
    EXPECT_EQ(util.QuitarCaracteres(QStringLiteral("a-b"), QLatin1Char('-')), QStringLiteral("ab"));

    // Each occurrence is replaced, adjacent ones included, so "||" gives ",,". Searching for an
    // empty string leaves the text unchanged.
    EXPECT_EQ(util.Reemplazar(QStringLiteral("A|B||C"), QStringLiteral("|"), QStringLiteral(",")),
              QStringLiteral("A,B,,C"));
    EXPECT_EQ(util.Reemplazar2(QStringLiteral("SELECT * FROM V_MA_ARTICULOS"), QStringLiteral("V_MA_ARTICULOS"),
                               QStringLiteral("VT_MA_ARTICULOS")),
              QStringLiteral("SELECT * FROM VT_MA_ARTICULOS"));
    EXPECT_EQ(util.Reemplazar(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

    // Counts tokens separated by spaces, ignoring leading, trailing and repeated spaces, so a
    // string of only spaces gives 0.
    EXPECT_EQ(util.CantidadPalabras(QStringLiteral("  LEN ( x )  ")), 4);
    EXPECT_EQ(util.CantidadPalabras(QStringLiteral("LEN")), 1);
    EXPECT_EQ(util.CantidadPalabras(QStringLiteral("   ")), 0);

    // With a width, text is padded with spaces or cut to that length, and a null value becomes
    // that many spaces. Without a width it is returned unchanged.
    EXPECT_EQ(util.TextoDisplay(QVariant(QStringLiteral("ABC"))), QStringLiteral("ABC"));
    EXPECT_EQ(util.TextoDisplay(QVariant(QStringLiteral("ABC")), 5), QStringLiteral("ABC  "));
    EXPECT_EQ(util.TextoDisplay(QVariant(QStringLiteral("ABCDEFG")), 3), QStringLiteral("ABC"));
    EXPECT_EQ(util.TextoDisplay(QVariant(), 2), QStringLiteral("  "));
}

// Either '.' or ',' can be the decimal mark. When both appear the last one is decimal
// ("1.234,56"), and a mark repeated alone is a thousands separator ("1.234.567"). Results are
// rounded to four decimals (12.34567 gives 12.3457, 0.00004 gives 0), spaces are trimmed,
// exponents are accepted, and unreadable text gives 0.
TEST(LibUtilidades, NumbersFromText) {
    ScriptedInteraction ui;
    const LibUtilidades util(ui);
    struct Amount {
        const char* text;
        double expected;
    } amounts[] = {
        {"1234.56", 1234.56},  {"1234,56", 1234.56},    {"1.234,56", 1234.56}, {"1,234.56", 1234.56},
        {"1.234.567", 1234567}, {"12.34567", 12.3457},  {"-5,5", -5.5},        {"abc", 0},
        {"", 0},               {" 7 ", 7},              {"0.00004", 0},        {"2,5e3", 2500},
    };
    for (const Amount& a : amounts)
        EXPECT_DOUBLE_EQ(util.TextoAImporte(QString::fromUtf8(a.text)), a.expected) << a.text;

    struct Whole {
        const char* text;
        long long expected;
    } wholes[] = {{"12", 12}, {"12.4", 12}, {"12.5", 12}, {"13.5", 14}, {"-2.6", -3}, {"3abc", 3}, {"abc", 0}};
    for (const Whole& w : wholes)
        EXPECT_EQ(util.TextoAEntero(QString::fromUtf8(w.text)), w.expected) << w.text;
}

// The field's current text is offered as the starting date, and the answer is written back into
// the field through the reference, even when it is empty.
TEST(LibUtilidades, DatePromptPutsThePickedDateInTheText) {
    ScriptedInteraction ui;
    ui.dateAnswers = {QStringLiteral("05/03/2007"), QString()};
    const LibUtilidades util(ui);
    QString field = QStringLiteral("01/01/2007");
    EXPECT_EQ(util.PedirFecha(field), QStringLiteral("05/03/2007"));
    EXPECT_EQ(field, QStringLiteral("05/03/2007"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("01/01/2007"));
    // A prompt left without a date empties the field.
    EXPECT_EQ(util.PedirFecha(field), QString());
    EXPECT_EQ(field, QString());
}

// Actualizar overwrites `cancel` with the update's stop request, so the caller's true becomes
// false on the first update. A second Cerrar adds no record, leaving four: open, two updates,
// close.
TEST(LibProgreso, ForwardsAndReportsTheStopRequest) {
    ScriptedInteraction ui;
    ui.stopAtUpdate = 2;
    LibProgreso progreso(ui);
    progreso.Abrir(QStringLiteral("Exportando a Excel"), false);
    EXPECT_TRUE(progreso.abierto());
    bool cancel = true;
    progreso.Actualizar(cancel, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                        QStringLiteral("celda"));
    EXPECT_FALSE(cancel);
    progreso.Actualizar(cancel, QStringLiteral("Exportando a Excel"));
    EXPECT_TRUE(cancel);
    progreso.Cerrar();
    progreso.Cerrar();  // closing twice shows nothing more
    EXPECT_FALSE(progreso.abierto());

    ASSERT_EQ(ui.shown.size(), 4u);
    EXPECT_EQ(ui.shown[0].kind, Shown::ProgressOpen);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Exportando a Excel"));
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("Espere Por Favor"));
    EXPECT_EQ(ui.shown[1].extra, QStringLiteral("celda"));
    EXPECT_EQ(ui.shown[3].kind, Shown::ProgressClose);
}

// Updating a closed progress window opens it first, so the open record comes before the update.
TEST(LibProgreso, UpdateBeforeOpenOpensTheWindow) {
    ScriptedInteraction ui;
    LibProgreso progreso(ui);
    bool cancel = false;
    progreso.Actualizar(cancel, QStringLiteral("CO_ASIENTOS"));
    EXPECT_TRUE(progreso.abierto());
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, Shown::ProgressOpen);
    EXPECT_EQ(ui.shown[1].kind, Shown::ProgressUpdate);
}

// Mostrar passes the title and filter to the file dialog. The second call finds the queue empty,
// sets Cancelado and clears the name chosen before.
TEST(LibDialogoArchivo, ChosenFileOrCancelled) {
    ScriptedInteraction ui;
    ui.fileAnswers = {QStringLiteral("/datos/CONTA.MDB")};
    LibDialogoArchivo dlg(ui);
    dlg.SetTitulo(QStringLiteral("Buscar Base de Datos"));
    dlg.SetFiltro(QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    dlg.Mostrar();
    EXPECT_FALSE(dlg.Cancelado());
    EXPECT_EQ(dlg.NombreArchivo(), QStringLiteral("/datos/CONTA.MDB"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));

    dlg.Mostrar();
    EXPECT_TRUE(dlg.Cancelado());
    EXPECT_EQ(dlg.NombreArchivo(), QString());
}

// Control characters become QChar 0 except backspace (8), which is kept; printable ones, including
// ñ and space, pass through. A null widget is accepted.
TEST(LibCampos, KeyFilterDropsControlCharactersButBackspace) {
    const LibCampos campos;
    struct Case {
        char16_t typed;
        char16_t expected;
    } cases[] = {{u'a', u'a'}, {u'5', u'5'}, {u'/', u'/'}, {u'ñ', u'ñ'}, {u' ', u' '},
                 {8, 8},       {13, 0},      {9, 0},       {27, 0},      {0x7F, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(campos.FiltroTecla(nullptr, QChar(c.typed)), QChar(c.expected)) << int(c.typed);
}

// Key code 13 moves focus to the next visible field, skipping the hidden one, while other codes
// leave it. The test is skipped where the platform gives no focus, because the check would then be
// meaningless.
TEST(LibCampos, EnterMovesToTheNextField) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* hidden = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(hidden);
    layout->addWidget(second);
    hidden->hide();
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "the platform gives no keyboard focus";

    const LibCampos campos;
    campos.CampoKeyDown(65);  // any other key leaves the focus where it is
    EXPECT_EQ(QApplication::focusWidget(), first);
    campos.CampoKeyDown(13);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Only checks that the call completes on this window.
    campos.InicializarCampos(&window);  // nothing visible, nothing harmful
}
