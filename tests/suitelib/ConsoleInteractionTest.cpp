/*
 * Checks the console form of the message boxes, prompts and progress window, with a Console
 * fixture feeding typed text from one temporary file and capturing standard error in another. A
 * question is answered by the yes flag, by a line read when the console is interactive, or
 * otherwise by a fixed safe answer, and the connection-retry question is never asked at all.
 * Opening progress installs the console's own SIGINT handler so Ctrl+C acts as the stop button.
 * endWork or destruction puts the previous handler back, and a second Ctrl+C while a request is
 * still pending kills the process.
 */
#include "suitelib/ConsoleInteraction.h"

#include <QCoreApplication>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>

using namespace suite;

namespace {

// A console whose terminal is two temporary files: what the "user" types and
// what the program writes on standard error.
class Console {
public:
    // in_ receives the typed text and is rewound so the console reads it from the start, and err_
    // collects everything written. Files from tmpfile are removed when they are closed.
    explicit Console(const char* typed = "", bool yes = false, bool interactive = false)
        : in_(std::tmpfile()), err_(std::tmpfile()) {
        std::fputs(typed, in_);
        std::rewind(in_);
        ui_ = std::make_unique<ConsoleInteraction>(yes, in_, err_);
        ui_->setInteractive(interactive);
    }
    // The console is reset first because it still holds both FILE pointers.
    ~Console() {
        ui_.reset();
        std::fclose(in_);
        std::fclose(err_);
    }
    ConsoleInteraction& ui() { return *ui_; }
    // Flushes err_ and rereads it from the start, so each call returns everything written so far,
    // not only what came since the last call. The bytes are decoded with the local 8-bit encoding.
    QString written() {
        std::fflush(err_);
        std::rewind(err_);
        QByteArray bytes;
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, err_)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(n));
        return QString::fromLocal8Bit(bytes);
    }

private:
    std::FILE* in_;
    std::FILE* err_;
    std::unique_ptr<ConsoleInteraction> ui_;
};

// Set only by the test's own SIGINT handler. It is volatile sig_atomic_t so the write made in the
// handler is seen after raise returns.
volatile std::sig_atomic_t g_testHandlerRan = 0;
extern "C" void testHandler(int) { g_testHandlerRan = 1; }

}  // namespace

// Each message becomes "title: text" and a newline, with both CR LF and a bare CR turned into a
// newline.
TEST(ConsoleInteraction, MessagesGoToStandardErrorWithTheirTitle) {
    Console console;
    EXPECT_EQ(console.ui().messageBox(QStringLiteral("Se detectaron diferencias en la recepción!!!"),
                                      vbInformation, QStringLiteral("Aviso al Usuario")),
              vbOK);
    EXPECT_EQ(console.ui().messageBox(QStringLiteral("línea 1\r\nlínea 2"), vbOKOnly, QStringLiteral("ATENCIÓN")),
              vbOK);
    // The connection question breaks its lines with a bare CR.
    EXPECT_EQ(console.ui().messageBox(QStringLiteral("Numero de Error: 1\rDescripcion: x"), vbOKOnly, QStringLiteral("T")),
              vbOK);
    EXPECT_EQ(console.written(), QStringLiteral("Aviso al Usuario: Se detectaron diferencias en la recepción!!!\n"
                                                "ATENCIÓN: línea 1\nlínea 2\n"
                                                "T: Numero de Error: 1\nDescripcion: x\n"));
}

// Without a terminal the safe answer is given without reading: No for Yes/No and Yes/No/Cancel,
// Abort for Abort/Retry/Ignore, and Cancel for Retry/Cancel. The yes flag answers Yes or OK even
// when the second button is the default, but it does not answer Abort/Retry/Ignore boxes. On a
// terminal blank lines are skipped, case and accent do not matter, and end of input counts as No.
TEST(ConsoleInteraction, QuestionsAnsweredByFlagTerminalOrTheSafeAnswer) {
    struct Case {
        const char* name;
        int style;
        bool yes;
        bool interactive;
        const char* typed;
        int expected;
    } cases[] = {
        {"no terminal", vbYesNo + vbQuestion, false, false, "s\n", vbNo},
        {"--si", vbYesNo + vbQuestion + vbDefaultButton2, true, false, "", vbYes},
        {"--si on OK/Cancel", vbOKCancel, true, false, "", vbOK},
        {"typed s", vbYesNo, false, true, "s\n", vbYes},
        {"typed sí", vbYesNo, false, true, "Sí\n", vbYes},
        {"typed n", vbYesNo, false, true, "n\n", vbNo},
        {"blank then n", vbYesNo, false, true, "\n\nn\n", vbNo},
        {"end of input", vbYesNo, false, true, "", vbNo},
        {"errors without terminal", vbAbortRetryIgnore + vbCritical, false, false, "", vbAbort},
        {"--si does not answer errors", vbAbortRetryIgnore + vbCritical, true, false, "", vbAbort},
        {"typed r", vbAbortRetryIgnore, false, true, "r\n", vbRetry},
        {"typed i", vbAbortRetryIgnore, false, true, "i\n", vbIgnore},
        {"yes/no/cancel without terminal", vbYesNoCancel, false, false, "", vbNo},
        {"retry/cancel without terminal", vbRetryCancel, false, false, "", vbCancel},
    };
    // A new Console per case, so each reads only its own typed text.
    for (const Case& c : cases) {
        Console console(c.typed, c.yes, c.interactive);
        EXPECT_EQ(console.ui().messageBox(QStringLiteral("¿Desea continuar?"), c.style, QStringLiteral("ATENCIÓN")),
                  c.expected)
            << c.name;
    }
}

// A Yes/No box under this title is answered No in every mode. The title loses its leading blank,
// the trailing retry question is replaced by a line stating the decision, and the typed "s" is
// never read.
TEST(ConsoleInteraction, TheConnectionRetryIsNotAskedAndSaysWhatWasDecided) {
    // The text of a failed connection, lines broken with a bare CR as the suite does.
    const QString text = QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: No se "
                                        "encuentra el archivo\rCodigo Nativo: 0\r - Desea Intentarlo Nuevamente??? ");
    const QString expected = QStringLiteral("Error de Conexion a Base de Datos:  Estado de Sql: 08001\n"
                                            "Numero de Error: -2147467259\nDescripcion: No se encuentra el archivo\n"
                                            "Codigo Nativo: 0\nNo se reintentará la conexión.\n");
    struct Case {
        const char* name;
        bool yes;
        bool interactive;
    } cases[] = {{"no terminal", false, false}, {"--si", true, false}, {"terminal", false, true}};
    for (const Case& c : cases) {
        Console console("s\n", c.yes, c.interactive);
        EXPECT_EQ(console.ui().messageBox(text, vbYesNo + vbCritical, QStringLiteral(" Error de Conexion a Base de Datos")),
                  vbNo)
            << c.name;
        // Nothing asked, nothing read: the console has no access dialog to retry with.
        EXPECT_EQ(console.written(), expected) << c.name;
    }
    // Another Yes/No question under another title is still a question.
    Console other("s\n", false, true);
    EXPECT_EQ(other.ui().messageBox(QStringLiteral("¿Desea Intentarlo Nuevamente?"), vbYesNo, QStringLiteral("ATENCIÓN")),
              vbYes);
    EXPECT_TRUE(other.written().startsWith(QStringLiteral("ATENCIÓN: ¿Desea Intentarlo Nuevamente?\n")));
}

// The detail is printed under the question, with CR LF turned into newlines, and a terminal then
// gets the prompt after it. With the yes flag no prompt is printed.
TEST(ConsoleInteraction, TheDetailIsPrintedUnderTheQuestionBeforeTheAnswer) {
    struct Case {
        const char* name;
        bool yes;
        bool interactive;
        const char* typed;
        int expected;
        QString written;
    } cases[] = {
        {"--si", true, false, "", vbYes,
         QStringLiteral("ATENCIÓN: ¿Desea eliminar?\nSe eliminarán 2 asientos.\nSin efecto.\n")},
        {"terminal", false, true, "n\n", vbNo,
         QStringLiteral("ATENCIÓN: ¿Desea eliminar?\nSe eliminarán 2 asientos.\nSin efecto.\n[S]í / [N]o? ")},
    };
    for (const Case& c : cases) {
        Console console(c.typed, c.yes, c.interactive);
        EXPECT_EQ(console.ui().messageBoxWithDetail(QStringLiteral("¿Desea eliminar?"),
                                                    QStringLiteral("Se eliminarán 2 asientos.\r\nSin efecto."), vbYesNo,
                                                    QStringLiteral("ATENCIÓN")),
                  c.expected)
            << c.name;
        EXPECT_EQ(console.written(), c.written) << c.name;
    }
}

// Without a terminal every prompt gives its empty answer and no document opens. On a terminal an
// empty line takes the input box's default, and the date prompt rejects 31/02/2007 and turns
// "5/3/07" into "05/03/2007".
TEST(ConsoleInteraction, PromptsNeedATerminal) {
    Console none;
    EXPECT_EQ(none.ui().inputBox(QStringLiteral("Tamaño")), std::nullopt);
    EXPECT_EQ(none.ui().datePrompt(), QString());
    EXPECT_EQ(none.ui().openFile(QStringLiteral("Buscar"), QStringLiteral("x|*.MDB")), std::nullopt);
    EXPECT_FALSE(none.ui().openDocument(QStringLiteral("/tmp/libro.xlsx"), true));

    Console typed("\n31/02/2007\n5/3/07\n", false, true);
    EXPECT_EQ(typed.ui().inputBox(QStringLiteral("Tamaño"), QString(), QStringLiteral("100")), QStringLiteral("100"));
    EXPECT_EQ(typed.ui().datePrompt(), QStringLiteral("05/03/2007"));  // the impossible date is asked again
}

TEST(ConsoleInteraction, ProgressLinesAndCtrlCAsTheStopButton) {
    // The test's own handler is installed first, so it can tell whether a raised SIGINT went to
    // the console's handler or to the one that was in place before.
    struct sigaction mine {};
    mine.sa_handler = testHandler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGINT, &mine, &before), 0);

    {
        Console console;
        console.ui().progressOpen(QStringLiteral("Anulando Transmision..."));
        EXPECT_FALSE(console.ui().progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("1 de 2")));
        std::raise(SIGINT);
        // The first Ctrl+C during a job becomes a stop request, reported by the next
        // progressUpdate and by every later update in that job.
        EXPECT_EQ(g_testHandlerRan, 0);  // the progress window's handler took it
        EXPECT_TRUE(console.ui().progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("2 de 2")));
        EXPECT_TRUE(console.ui().progressUpdate(QStringLiteral("CO_DETALLE"), QStringLiteral("1 de 1")));
        console.ui().progressClose();
        // Not a terminal: one line per table, no redrawn bar.
        EXPECT_EQ(console.written(), QStringLiteral("CO_ASIENTOS\nCO_DETALLE\n"));

        // Work over: Ctrl+C goes back to whoever had it.
        console.ui().endWork();
        std::raise(SIGINT);
        EXPECT_EQ(g_testHandlerRan, 1);

        // The next job starts without the old request.
        console.ui().progressOpen(QStringLiteral("Exportando a Excel"));
        // endWork dropped the request, so the next job's first update reports no stop.
        EXPECT_FALSE(console.ui().progressUpdate(QStringLiteral("Exportando a Excel")));
    }  // destroyed while open: the handler is put back too

    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    // After the console is gone the test's own handler is in place again. The handler from before
    // the test is then restored, so later tests are unaffected.
    EXPECT_EQ(now.sa_handler, testHandler);
    sigaction(SIGINT, &before, nullptr);
}

// Closing the progress window does not hand SIGINT back: the console's handler stays installed
// between tables until endWork or destruction. A request raised between tables is reported by the
// next job's first update.
TEST(ConsoleInteraction, CtrlCBetweenTablesIsStillAStopRequest) {
    struct sigaction mine {};
    mine.sa_handler = testHandler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGINT, &mine, &before), 0);
    g_testHandlerRan = 0;
    {
        Console console;
        // The annulment opens and closes the bar once per table.
        console.ui().progressOpen(QStringLiteral("Anulando Transmision..."));
        EXPECT_FALSE(console.ui().progressUpdate(QStringLiteral("CO_ASIENTOS"), QStringLiteral("1 de 1")));
        console.ui().progressClose();
        std::raise(SIGINT);  // between tables: still the stop button
        EXPECT_EQ(g_testHandlerRan, 0);
        console.ui().progressOpen(QStringLiteral("Anulando Transmision..."));
        EXPECT_TRUE(console.ui().progressUpdate(QStringLiteral("CO_DETALLE"), QStringLiteral("1 de 1")));
        console.ui().progressClose();
    }  // destroyed: the handler is put back
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, testHandler);
    sigaction(SIGINT, &before, nullptr);
}

// Runs in a child process. A Ctrl+C between tables leaves a pending request, and a second one
// after the next open ends the process by SIGINT, so exit(0) is never reached.
TEST(ConsoleInteraction, SecondCtrlCEndsTheProgram) {
    EXPECT_EXIT(
        {
            std::FILE* in = std::tmpfile();
            std::FILE* err = std::tmpfile();
            ConsoleInteraction ui(false, in, err);
            ui.progressOpen(QStringLiteral("Anulando Transmision..."));
            ui.progressClose();
            std::raise(SIGINT);
            ui.progressOpen(QStringLiteral("Anulando Transmision..."));
            std::raise(SIGINT);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}
