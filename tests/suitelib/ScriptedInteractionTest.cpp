/*
 * Tests for ScriptedInteraction, which answers message boxes, prompts and file dialogs from queues
 * the test fills in beforehand, and appends a Shown record for everything it displays to `shown`.
 * messages() returns only the message records, so progress and prompt entries count in `shown` but
 * not there. When a queue runs dry, a message box answers with defaultAnswer of its style, while
 * prompts give no value. Progress updates report a stop request from the update numbered by
 * stopAtUpdate onward. Interaction's base messageBoxWithDetail drops the detail and asks the plain
 * question.
 */
#include "suitelib/ScriptedInteraction.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace suite;

// The button group picks the buttons, vbDefaultButtonN picks the Nth of them, and icon flags such
// as vbCritical or vbQuestion do not change the result. A default button past the last one falls
// back to the first, and vbInformation alone is answered as an OK-only box.
TEST(DefaultAnswer, IsTheStylesDefaultButton) {
    struct Case {
        int style;
        int expected;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore + vbCritical, vbAbort},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbYesNo + vbDefaultButton3, vbYes},  // no third button: the first
        {vbRetryCancel, vbRetry},
        {vbRetryCancel + vbDefaultButton2, vbCancel},
        {vbInformation, vbOK},
    };
    // Streaming the style names the failing row, since all rows share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(defaultAnswer(c.style), c.expected) << c.style;
}

TEST(ScriptedInteraction, AQuestionWithDetailKeepsItsTextAndRecordsTheDetail) {
    ScriptedInteraction ui;
    // Only one answer is queued for two boxes, so the second box must fall back to its default
    // button.
    ui.messageAnswers = {vbYes};
    EXPECT_EQ(ui.messageBoxWithDetail(QStringLiteral("¿Desea eliminar?"), QStringLiteral("Se eliminarán 2 asientos."),
                                      vbYesNo + vbQuestion, QStringLiteral("ATENCIÓN")),
              vbYes);
    // Queue empty: the default button, as for any message.
    EXPECT_EQ(ui.messageBoxWithDetail(QStringLiteral("¿Seguro?"), QString(), vbYesNo + vbDefaultButton2), vbNo);
    // The detail lands in `extra`, while text, style and title are stored as passed.
    const std::vector<Shown> messages = ui.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QStringLiteral("¿Desea eliminar?"));
    EXPECT_EQ(messages[0].extra, QStringLiteral("Se eliminarán 2 asientos."));
    EXPECT_EQ(messages[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(messages[0].title, QStringLiteral("ATENCIÓN"));
    // A null detail is recorded as an empty `extra`, not as a missing record.
    EXPECT_TRUE(messages[1].extra.isEmpty());
}

// An Interaction that only knows plain messages asks the plain question.
TEST(Interaction, WithoutADetailOfItsOwnTheQuestionIsAskedPlain) {
    // The override calls the base Interaction version on purpose; the assertions below show that
    // it routes to the plain message box, still taking the queued answer but recording no detail.
    struct SoloMensajes : ScriptedInteraction {
        int messageBoxWithDetail(const QString& text, const QString& detail, int style, const QString& title) override {
            return Interaction::messageBoxWithDetail(text, detail, style, title);
        }
    } ui;
    ui.messageAnswers = {vbYes};
    EXPECT_EQ(ui.messageBoxWithDetail(QStringLiteral("¿Desea eliminar?"), QStringLiteral("detalle"), vbYesNo,
                                      QStringLiteral("ATENCIÓN")),
              vbYes);
    // Exactly one record means the base version asks once and does not show the detail as a second
    // message.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("¿Desea eliminar?"));
    EXPECT_TRUE(ui.messages()[0].extra.isEmpty());
}

TEST(ScriptedInteraction, RecordsMessagesAndAnswersFromTheQueue) {
    ScriptedInteraction ui;
    ui.messageAnswers = {vbNo};
    EXPECT_EQ(ui.messageBox(QStringLiteral("¿Desea eliminar?"), vbYesNo + vbQuestion, QStringLiteral("ATENCIÓN")),
              vbNo);
    // Queue empty: each box answers with its default button.
    EXPECT_EQ(ui.messageBox(QStringLiteral("Listo"), vbInformation, QStringLiteral("Aviso al Usuario")), vbOK);
    // Trace: the queue is empty and the style is vbYesNo with vbDefaultButton2, so the second
    // button, vbNo, is the answer.
    EXPECT_EQ(ui.messageBox(QStringLiteral("¿Seguro?"), vbYesNo + vbDefaultButton2), vbNo);
    // A progress window is recorded in `shown` but filtered out of messages(), which is why the
    // counts below are 3 and 4.
    ui.progressOpen(QStringLiteral("Anulando Transmision..."));

    const std::vector<Shown> messages = ui.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("¿Desea eliminar?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("ATENCIÓN"));
    EXPECT_EQ(messages[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(messages[1].title, QStringLiteral("Aviso al Usuario"));
    // A message box called without a title records an empty one.
    EXPECT_TRUE(messages[2].title.isEmpty());
    EXPECT_EQ(ui.shown.size(), 4u);
}

// Each prompt kind has its own queue. An empty queue gives std::nullopt for inputBox and openFile,
// but datePrompt gives an empty QString.
TEST(ScriptedInteraction, PromptsAnswerFromTheirQueuesElseCancel) {
    ScriptedInteraction ui;
    ui.inputAnswers = {QStringLiteral("25")};
    ui.dateAnswers = {QStringLiteral("05/03/2007")};
    ui.fileAnswers = {QStringLiteral("/datos/conta.mdb")};

    EXPECT_EQ(ui.inputBox(QStringLiteral("Tamaño"), QStringLiteral("Página"), QStringLiteral("100")),
              QStringLiteral("25"));
    EXPECT_EQ(ui.inputBox(QStringLiteral("Tamaño")), std::nullopt);
    EXPECT_EQ(ui.datePrompt(QStringLiteral("01/01/2007")), QStringLiteral("05/03/2007"));
    EXPECT_EQ(ui.datePrompt(), QString());
    EXPECT_EQ(ui.openFile(QStringLiteral("Buscar Base de Datos"), QStringLiteral("Base de Datos de Microsoft Access |*.MDB")),
              QStringLiteral("/datos/conta.mdb"));
    EXPECT_EQ(ui.openFile(QStringLiteral("Buscar"), QString()), std::nullopt);

    // Every prompt is recorded, answered or not, so indices 0, 2 and 4 are the first call of each
    // kind. An input records its default in `extra`, a date prompt records its starting date in
    // `text`, and a file dialog records its caption in `title` and its filter in `text`.
    ASSERT_EQ(ui.shown.size(), 6u);
    EXPECT_EQ(ui.shown[0].kind, Shown::Input);
    EXPECT_EQ(ui.shown[0].extra, QStringLiteral("100"));
    EXPECT_EQ(ui.shown[2].kind, Shown::Date);
    EXPECT_EQ(ui.shown[2].text, QStringLiteral("01/01/2007"));
    EXPECT_EQ(ui.shown[4].kind, Shown::OpenFile);
    EXPECT_EQ(ui.shown[4].title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(ui.shown[4].text, QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
}

// With stopAtUpdate at 2, update 1 returns false and updates 2 and 3 return true. progressUpdates
// counts all three, and `shown` holds open, three updates and close, five records in all.
TEST(ScriptedInteraction, ProgressStopsFromTheChosenUpdate) {
    ScriptedInteraction ui;
    ui.stopAtUpdate = 2;
    ui.progressOpen(QStringLiteral("Anulando Transmision..."));
    EXPECT_FALSE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("1 de 3")));
    EXPECT_TRUE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("2 de 3"),
                                  QStringLiteral("Error al actualizar registro 2")));
    EXPECT_TRUE(ui.progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("3 de 3")));
    ui.progressClose();
    EXPECT_EQ(ui.progressUpdates, 3);
    ASSERT_EQ(ui.shown.size(), 5u);
    // An update's second argument is recorded as `title` and its optional third as `extra`.
    EXPECT_EQ(ui.shown[2].title, QStringLiteral("2 de 3"));
    EXPECT_EQ(ui.shown[2].extra, QStringLiteral("Error al actualizar registro 2"));
    EXPECT_EQ(ui.shown[4].kind, Shown::ProgressClose);

    int events = 0;
    // processEvents calls the onProcessEvents hook once per call.
    ui.onProcessEvents = [&] { ++events; };
    ui.processEvents();
    EXPECT_EQ(events, 1);
    // documentOpens decides what openDocument returns. The record keeps the path in `extra` and
    // the boolean argument as `style` 1.
    ui.documentOpens = false;
    EXPECT_FALSE(ui.openDocument(QStringLiteral("/tmp/x.xlsx"), true));
    EXPECT_EQ(ui.shown.back().extra, QStringLiteral("/tmp/x.xlsx"));
    EXPECT_EQ(ui.shown.back().style, 1);
}
