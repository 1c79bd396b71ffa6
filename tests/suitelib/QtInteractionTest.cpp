/*
 * Checks the Qt widget side of the interaction layer. It covers message boxes built from the
 * suite's style numbers and mapped back to answers, the file-filter translation, the progress
 * window with its stop button and deferred hiding, the date dialog, document opening and the
 * Spanish translation. Calls that block in a modal loop are driven by a zero-delay QTimer, which
 * runs inside that loop, finds the active modal widget, and clicks, accepts or rejects it.
 */
#include "suitelib/QtDialogs.h"
#include "suitelib/QtInteraction.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace suite;

namespace {

// Returns the button texts in the box's own order, which the cases compare with the expected
// sequence.
QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    return texts;
}

QString textOf(QAbstractButton* b) { return b ? b->text() : QStringLiteral("<none>"); }

// The program names itself "Cendral"; the tests do the same for their run.
class AppName {
public:
    // The old name is kept and restored in the destructor, so the change lasts only for the
    // enclosing scope.
    AppName() : old_(QCoreApplication::applicationName()) { QCoreApplication::setApplicationName(QStringLiteral("Cendral")); }
    ~AppName() { QCoreApplication::setApplicationName(old_); }

private:
    QString old_;
};

}  // namespace

// The style adds up a button set, an icon and an optional default-button choice. Without that
// choice the first button is the default. Escape goes to Cancel when present, otherwise to No,
// otherwise to the first button.
TEST(QtMessageBox, ButtonsIconAndDefaultAsTheStyleSays) {
    struct Case {
        int style;
        QStringList buttons;
        QMessageBox::Icon icon;
        const char* defaultButton;
        const char* escapeButton;
    } cases[] = {
        {vbOKOnly, {"Aceptar"}, QMessageBox::NoIcon, "Aceptar", "Aceptar"},
        {vbOKCancel + vbExclamation, {"Aceptar", "Cancelar"}, QMessageBox::Warning, "Aceptar", "Cancelar"},
        {vbAbortRetryIgnore + vbCritical, {"Abortar", "Reintentar", "Ignorar"}, QMessageBox::Critical, "Abortar",
         "Abortar"},
        {vbYesNoCancel + vbQuestion + vbDefaultButton3, {"Sí", "No", "Cancelar"}, QMessageBox::Question, "Cancelar",
         "Cancelar"},
        {vbYesNo + vbQuestion + vbDefaultButton2, {"Sí", "No"}, QMessageBox::Question, "No", "No"},
        {vbRetryCancel + vbInformation, {"Reintentar", "Cancelar"}, QMessageBox::Information, "Reintentar", "Cancelar"},
    };
    for (const Case& c : cases) {
        const auto box = QtInteraction::buildMessageBox(QStringLiteral("texto"), c.style, QStringLiteral("Título"));
        EXPECT_EQ(buttonTexts(*box), c.buttons) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(textOf(box->defaultButton()), QString::fromUtf8(c.defaultButton)) << c.style;
        EXPECT_EQ(textOf(box->escapeButton()), QString::fromUtf8(c.escapeButton)) << c.style;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Título"));
    }
}

// CR LF become newlines, tags are shown literally because the format is plain text, and an empty
// title takes the application name.
TEST(QtMessageBox, PlainTextWithLineBreaksAndTheAppNameAsDefaultTitle) {
    AppName name;
    const auto box = QtInteraction::buildMessageBox(
        QStringLiteral("Verifique las siguientes opciones: \r\n\r\n1) <b>letras</b>"), vbCritical, QString());
    EXPECT_EQ(box->text(), QStringLiteral("Verifique las siguientes opciones: \n\n1) <b>letras</b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Cendral"));
}

// The question stays the main text unchanged and the detail becomes the informative text. The
// label is found by Qt's internal object name to confirm it is also plain text. With no click,
// answerOf gives the escape button's answer, here No.
TEST(QtMessageBox, TheDetailIsTheInformativeTextBelowAnUnchangedQuestion) {
    const QString pregunta = QStringLiteral("Está seguro que desea eliminar la transmisión de datos seleccionada?");
    const auto box = QtInteraction::buildMessageBox(
        pregunta, QStringLiteral("Se devolverán a 0 1.234 registros de 7 tablas.\r\n<b>2</b> registros sin clave."),
        vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("ATENCIÓN"));
    EXPECT_EQ(box->text(), pregunta);
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Se devolverán a 0 1.234 registros de 7 tablas.\n<b>2</b> registros sin clave."));
    const auto* etiqueta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ATENCIÓN"));
    EXPECT_EQ(QtInteraction::answerOf(*box), vbNo);
    // No detail, no informative text.
    EXPECT_TRUE(QtInteraction::buildMessageBox(pregunta, QString(), vbYesNo, QString())->informativeText().isEmpty());
}

// A fresh box per click, so an earlier click cannot carry over. The buttons come in the order Yes,
// No, Cancel.
TEST(QtMessageBox, EachButtonGivesItsAnswer) {
    const int expected[] = {vbYes, vbNo, vbCancel};
    for (int i = 0; i < 3; ++i) {
        const auto box = QtInteraction::buildMessageBox(QStringLiteral("¿Guardar?"), vbYesNoCancel, QString());
        box->buttons().at(i)->click();
        EXPECT_EQ(QtInteraction::answerOf(*box), expected[i]);
    }
    // Closed without a button: the escape button's answer.
    const auto box = QtInteraction::buildMessageBox(QStringLiteral("x"), vbAbortRetryIgnore, QString());
    EXPECT_EQ(QtInteraction::answerOf(*box), vbAbort);
}

// messageBox blocks in a modal loop, so the clicking lambda is queued with zero delay and runs
// inside that loop. It picks the button by its text.
TEST(QtMessageBox, ShownBoxReturnsTheClickedAnswer) {
    QtInteraction ui;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Reintentar"))
                b->click();
    });
    EXPECT_EQ(ui.messageBox(QStringLiteral("Ha ocurrido el Siguiente Error (5) x"), 18, QStringLiteral("t")), vbRetry);
}

// The suite's "name|patterns" pairs become Qt's "name (patterns)" joined by ";;". A pattern with a
// letter extension also gets its other-case twin, "*.*" stays as it is, an empty pattern becomes
// "*", and blanks around the name are dropped.
TEST(QtFileDialog, TranslatesTheSuitesFilter) {
    struct Case {
        const char* suite;
        const char* qt;
    } cases[] = {
        {"Base de Datos de Microsoft Access |*.MDB", "Base de Datos de Microsoft Access (*.MDB *.mdb)"},
        {"Libros|*.xlsx;*.xls|Todos|*.*", "Libros (*.xlsx *.XLSX *.xls *.XLS);;Todos (*.*)"},
        {"Texto|", "Texto (*)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtInteraction::qtFilter(QString::fromUtf8(c.suite)), QString::fromUtf8(c.qt)) << c.suite;
}

// One window object is reused across jobs. Closing hides it and drops its native handle, and the
// next progressOpen shows the same object with a new handle and no stop request. A click on the
// stop button is reported by every update until the close.
TEST(QtProgress, ShowsLinesAndReportsTheStopButton) {
    QtInteraction ui;
    ui.progressOpen(QStringLiteral("Anulando Transmision..."));
    ProgressWindow* window = ui.progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anulando Transmision..."));
    EXPECT_EQ(window->stopButton()->text(), QStringLiteral("Detener"));

    EXPECT_FALSE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("1 de 3")));
    EXPECT_EQ(window->line(1), QStringLiteral("CO_ASIENTOS"));
    EXPECT_EQ(window->line(2), QStringLiteral("1 de 3"));
    // Empty because only two texts were given.
    EXPECT_EQ(window->line(3), QString());

    window->stopButton()->click();
    // Reported at once, even between repaints.
    EXPECT_TRUE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("2 de 3")));
    EXPECT_TRUE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("3 de 3")));
    ui.progressClose();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // Gone with its native window: a late activation cannot name it.
    EXPECT_EQ(window->windowHandle(), nullptr);

    // A new job starts without the old request, in a window shown again.
    ui.progressOpen(QStringLiteral("Exportando a Excel"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->windowHandle(), nullptr);
    EXPECT_FALSE(ui.progressUpdate(QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                                   QStringLiteral("celda")));
    ui.progressClose();
}

// A job with a progress window for each step: one window stays up from the
// first step to the last, taken down once the program is back in its loop.
TEST(QtProgress, ClosedAndOpenedAgainInOneTurnTheWindowStaysUp) {
    // Counts Hide events on the progress window without consuming them, since it returns false.
    struct Contador : QObject {
        int ocultada = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++ocultada;
            return false;
        }
    } contador;
    QtInteraction ui;
    // Each step closes and reopens within the same turn of the event loop. The hide is deferred,
    // so reopening before events run cancels it and the window is never hidden between steps.
    for (int paso = 1; paso <= 3; ++paso) {
        ui.progressOpen(QStringLiteral("Anulando Transmision..."));
        if (paso == 1) ui.progressWindow()->installEventFilter(&contador);
        EXPECT_FALSE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("%1 de 3").arg(paso)));
        ui.progressClose();
    }
    ProgressWindow* window = ui.progressWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(contador.ocultada, 0);
    EXPECT_EQ(window->line(2), QStringLiteral("3 de 3"));

    // Once events run, the pending close takes effect and the window is hidden exactly once.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(contador.ocultada, 1);

    // An update after the close is a new showing.
    ui.progressClose();
    EXPECT_FALSE(ui.progressUpdate(QStringLiteral("CO_CUENTAS"), QStringLiteral("1 de 1")));
    EXPECT_TRUE(window->isVisible());
    ui.progressClose();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// The parentless progress window takes activation when it is shown. When it closes, the window
// that was active before gets activation back and its focus widget gets the keyboard again.
TEST(QtProgress, TheWindowWorkedInHasTheKeyboardBackWhenItCloses) {
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    auto* other = new QLineEdit(&main);
    auto* typed = new QLineEdit(&main);
    layout->addWidget(other);
    layout->addWidget(typed);
    main.show();
    main.activateWindow();
    typed->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);
    ASSERT_EQ(QApplication::focusWidget(), typed);

    QtInteraction ui;  // no parent window: the progress window is parentless
    ui.progressOpen(QStringLiteral("Anulando Transmision..."));
    QApplication::processEvents();
    EXPECT_NE(QApplication::activeWindow(), &main);
    ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("1 de 1"));
    ui.progressClose();
    QApplication::processEvents();

    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), typed);
}

// A text that is not a dd/MM/yyyy date starts the calendar on today. The picked date is answered
// as dd/MM/yyyy, and rejecting the dialog gives an empty string.
TEST(QtDatePrompt, StartsOnTheGivenDateAndAnswersDayMonthYear) {
    DatePromptDialog given(QStringLiteral("05/03/2007"));
    EXPECT_EQ(given.calendar()->selectedDate(), QDate(2007, 3, 5));
    EXPECT_EQ(given.pickedText(), QStringLiteral("05/03/2007"));

    DatePromptDialog none(QStringLiteral("no es fecha"));
    EXPECT_EQ(none.calendar()->selectedDate(), QDate::currentDate());

    QtInteraction ui;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DatePromptDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->calendar()->setSelectedDate(QDate(2026, 12, 8));
        dialog->accept();
    });
    EXPECT_EQ(ui.datePrompt(QStringLiteral("01/01/2026")), QStringLiteral("08/12/2026"));

    // The lambda checks for a modal widget so that a dialog which never appears does not crash the
    // test.
    QTimer::singleShot(0, [] {
        if (auto* dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(ui.datePrompt(QStringLiteral("01/01/2026")), QString());
}

// A path that does not exist is not opened, and openDocument returns false.
TEST(QtDocument, MissingFileIsNotOpened) {
    QtInteraction ui;
    EXPECT_FALSE(ui.openDocument(QStringLiteral("/no/existe/libro.xlsx"), true));
}

TEST(QtSpanish, QtsOwnTextsAndTheCalendarSpeakSpanish) {
    const QLocale before;
    // useSpanish installs Qt's Spanish translation and makes Spanish the default locale. The test
    // removes and deletes the returned translator and restores the locale afterwards, so later
    // tests keep their language.
    QTranslator* translator = useSpanish(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_es.qm: instale qt6-translations-l10n";
    // The edit boxes' context menu.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Deshacer"));
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);

    DatePromptDialog dialog(QStringLiteral("05/03/2007"));
    EXPECT_EQ(dialog.calendar()->locale().monthName(3), QStringLiteral("marzo"));
    // The month button is found by Qt's internal object name, to check the text actually shown and
    // not only the locale's month name.
    auto* month = dialog.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("marzo"));

    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(before);
}
