/*
 * Implements the suite's Interaction for a terminal: messages, questions and progress go to the
 * error stream, and answers come from the input stream, the --si flag, or a table of decided
 * questions. Both message-box calls go through ask(), which first closes any progress line, so
 * text never lands on a half-drawn bar. Progress is throttled and redrawn in place. The SIGINT
 * handler set at the first progressOpen turns Ctrl+C into progressUpdate's return value, until
 * endWork restores the previous handler.
 */
#include "suitelib/ConsoleInteraction.h"

#include "suitelib/Text.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <unistd.h>

namespace suite {

namespace {

// Written by the signal handler and read by progressUpdate, hence volatile sig_atomic_t.
volatile std::sig_atomic_t g_stopRequested = 0;

// First Ctrl+C asks the work to stop; a second one ends the program as usual.
extern "C" void onInterrupt(int sig) {
    if (g_stopRequested) {
        // With the default action restored, re-raising ends the process the way an unhandled
        // Ctrl+C would.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopRequested = 1;
}

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

QString answerWord(int answer) {
    switch (answer) {
    // The bracketed letter is only a hint: askOnTerminal strips the brackets and matches the reply
    // as a prefix of the whole word.
    case vbOK: return QStringLiteral("[A]ceptar");
    case vbCancel: return QStringLiteral("[C]ancelar");
    case vbAbort: return QStringLiteral("[A]bortar");
    case vbRetry: return QStringLiteral("[R]eintentar");
    case vbIgnore: return QStringLiteral("[I]gnorar");
    case vbYes: return QStringLiteral("[S]í");
    case vbNo: return QStringLiteral("[N]o");
    default: return {};
    }
}

bool contains(const std::vector<int>& answers, int a) {
    return std::find(answers.begin(), answers.end(), a) != answers.end();
}

// The answer that changes nothing, for a question nobody can answer.
int safeAnswer(const std::vector<int>& answers) {
    // The preference order is No, Cancel, Abort; a set with none of them, such as OK alone, gets
    // its first answer.
    for (int a : {vbNo, vbCancel, vbAbort})
        if (contains(answers, a))
            return a;
    return answers.front();
}

QString titleOrAppName(const QString& title) {
    if (!title.isEmpty())
        return title;
    const QString app = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return app.isEmpty() ? QStringLiteral("Cendral") : app;
}

}  // namespace

// Questions reach the terminal only when the input stream is a tty; the bar is redrawn in place
// only when the error stream is one.
ConsoleInteraction::ConsoleInteraction(bool answerYes, std::FILE* in, std::FILE* err)
    : answerYes_(answerYes), interactive_(in && ::isatty(::fileno(in))), errIsTerminal_(err && ::isatty(::fileno(err))),
      in_(in), err_(err) {}

ConsoleInteraction::~ConsoleInteraction() {
    progressClose();
    endWork();
}

void ConsoleInteraction::write(const QString& text) {
    if (!err_)
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), err_);
    std::fflush(err_);
}

std::optional<QString> ConsoleInteraction::readLine() {
    if (!in_)
        return std::nullopt;
    QByteArray line;
    char buffer[256];
    // fgets takes at most 255 characters per call, so a longer line arrives in pieces that are
    // joined here up to the newline; a last line without one is still returned.
    while (std::fgets(buffer, sizeof buffer, in_)) {
        line += buffer;
        if (line.endsWith('\n'))
            break;
    }
    if (line.isEmpty())
        return std::nullopt;  // end of input
    return QString::fromLocal8Bit(line).trimmed();
}

int ConsoleInteraction::askOnTerminal(const std::vector<int>& answers) {
    QStringList words;
    for (int a : answers)
        words << answerWord(a);
    for (;;) {
        write(words.join(QStringLiteral(" / ")) + QStringLiteral("? "));
        const std::optional<QString> line = readLine();
        if (!line)
            return safeAnswer(answers);
        const QString reply = line->toLower();
        // An empty reply asks again; only end of input leaves the loop without a match.
        if (reply.isEmpty())
            continue;
        for (int a : answers) {
            const QString word = answerWord(a).remove(QLatin1Char('[')).remove(QLatin1Char(']')).toLower();
            // The first answer in style order whose word starts with the reply wins: with
            // Abort/Retry/Ignore, "a" gives Abortar, and any reply starting with "s" means Yes.
            if (word.startsWith(reply) || (a == vbYes && reply.startsWith(QLatin1Char('s'))) ||
                (a == vbYes && reply == QLatin1String("si")))
                return a;
        }
    }
}

namespace {
// The suite breaks lines with CR LF, and a few messages with a bare CR, which
// a terminal would take as "back to the start of the line" and overwrite.
QString forTerminal(QString text) {
    // CR LF is replaced first; replacing bare CR first would turn "a\r\nb" into two line breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
}  // namespace

namespace {

// Questions a console cannot follow up. Answering Yes to the connection's
// "try again?" shows the access dialog, and a console has none: the question
// is not asked, and its sentence gives way to what was decided.
struct Decided {
    const char* title;
    int style;
    int answer;
    const char* statement;
};
constexpr Decided kDecided[] = {
    {"Error de Conexion a Base de Datos", vbYesNo, vbNo, "No se reintentará la conexión."},
};

const Decided* decidedQuestion(int style, const QString& title) {
    for (const Decided& d : kDecided)
        if ((style & 0xF) == d.style && equalsNoCase(title.trimmed(), QString::fromUtf8(d.title)))
            return &d;
    return nullptr;
}

// `text` (already with terminal line breaks) without its closing question line.
QString withoutQuestion(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Example: "No hay conexión.\n¿Reintentar?\n\n" loses its blank lines and then the question
    // line, leaving "No hay conexión."; a last line without "?" is kept.
    if (!lines.isEmpty() && lines.last().contains(QLatin1Char('?')))
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

int ConsoleInteraction::messageBox(const QString& text, int style, const QString& title) {
    return ask(text, QString(), style, title);
}

int ConsoleInteraction::messageBoxWithDetail(const QString& text, const QString& detail, int style,
                                             const QString& title) {
    return ask(text, detail, style, title);
}

int ConsoleInteraction::ask(const QString& text, const QString& detail, int style, const QString& title) {
    endProgressLine();
    const QString detailLines = detail.isEmpty() ? QString() : forTerminal(detail) + QLatin1Char('\n');
    if (const Decided* d = decidedQuestion(style, title)) {
        QString shown = withoutQuestion(forTerminal(text));
        if (!shown.isEmpty())
            shown += QLatin1Char('\n');
        write(titleOrAppName(title).trimmed() + QStringLiteral(": ") + shown + detailLines +
              QString::fromUtf8(d->statement) + QLatin1Char('\n'));
        return d->answer;
    }
    const QString shown = forTerminal(text);
    write(titleOrAppName(title).trimmed() + QStringLiteral(": ") + shown + QLatin1Char('\n') + detailLines);

    const std::vector<int> answers = answersOf(style);
    if (answers.size() == 1)
        return answers.front();
    // --si answers a confirmation: Yes, or OK where the choice is OK/Cancel.
    if (answerYes_) {
        if (contains(answers, vbYes))
            return vbYes;
        if (contains(answers, vbOK))
            return vbOK;
    }
    if (interactive_)
        return askOnTerminal(answers);
    // With no terminal and no --si, the answer is the one that changes nothing, the same as at end
    // of input.
    return safeAnswer(answers);
}

std::optional<QString> ConsoleInteraction::inputBox(const QString& prompt, const QString& title,
                                                    const QString& defaultText) {
    endProgressLine();
    if (!interactive_)
        return std::nullopt;
    const QString shown = forTerminal(prompt);
    write(titleOrAppName(title).trimmed() + QStringLiteral(": ") + shown +
          (defaultText.isEmpty() ? QString() : QStringLiteral(" [") + defaultText + QLatin1Char(']')) +
          QStringLiteral(" "));
    const std::optional<QString> line = readLine();
    if (!line)
        return std::nullopt;
    // An empty line accepts the default text; end of input cancels.
    return line->isEmpty() ? defaultText : *line;
}

QString ConsoleInteraction::datePrompt(const QString&) {
    endProgressLine();
    if (!interactive_)
        return {};
    for (;;) {
        write(QStringLiteral("Fecha (dd/mm/aaaa, vacío para ninguna): "));
        const std::optional<QString> line = readLine();
        if (!line || line->isEmpty())
            return {};
        // A text parseDate rejects asks again; an accepted one comes back as dd/MM/yyyy.
        if (const auto date = parseDate(*line))
            return date->date().toString(QStringLiteral("dd/MM/yyyy"));
        write(QStringLiteral("No es una fecha válida.\n"));
    }
}

std::optional<QString> ConsoleInteraction::openFile(const QString& title, const QString&) {
    endProgressLine();
    if (!interactive_)
        return std::nullopt;
    write(titleOrAppName(title).trimmed() + QStringLiteral(": "));
    const std::optional<QString> line = readLine();
    if (!line || line->isEmpty())
        return std::nullopt;
    return *line;
}

void ConsoleInteraction::progressOpen(const QString&) {
    endProgressLine();
    if (!handlerInstalled_) {
        // A new work; between the tables of one work a stop request stands.
        g_stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        // If sigaction fails, handlerInstalled_ stays false and the next progressOpen tries again;
        // previous_ keeps the old handler for endWork to restore.
        handlerInstalled_ = ::sigaction(SIGINT, &action, &previous_) == 0;
    }
    progressOpen_ = true;
    // Clearing the last table makes the first update of this bar draw at once.
    lastTable_.clear();
    lastDraw_ = {};
}

bool ConsoleInteraction::progressUpdate(const QString& line1, const QString& line2, const QString&) {
    if (!progressOpen_)
        progressOpen(QString());
    const auto now = std::chrono::steady_clock::now();
    // An update draws when the table name changes or 100 ms have passed since the last draw;
    // otherwise it is kept as pending, for endProgressLine to draw.
    if (line1 != lastTable_ || now - lastDraw_ >= kRedrawEvery) {
        drawProgress(line1, line2);
        lastDraw_ = now;
        pending_ = false;
    } else {
        pendingLine1_ = line1;
        pendingLine2_ = line2;
        pending_ = true;
    }
    // True asks the caller to stop; it stays true until endWork.
    return g_stopRequested != 0;
}

void ConsoleInteraction::drawProgress(const QString& line1, const QString& line2) {
    const bool newTable = line1 != lastTable_;
    lastTable_ = line1;
    if (!errIsTerminal_) {
        // A log file gets one line per table, not a redrawn bar.
        if (newTable) {
            write(line1 + QLatin1Char('\n'));
        }
        return;
    }
    // "n de m" gives the bar its length; another second line is shown as it is.
    static const QRegularExpression nOfM(QStringLiteral(R"(^\s*(\d+)\s+de\s+(\d+)\s*$)"));
    QString bar;
    if (const auto m = nOfM.match(line2); m.hasMatch() && m.captured(2).toLongLong() > 0) {
        // Example: "5 de 20" gives 0.25, so 7 of 30 cells are filled (7.5 truncated). "25 de 20"
        // is capped to a full bar, and a total of 0 shows no bar.
        const double part = std::min(1.0, m.captured(1).toDouble() / m.captured(2).toDouble());
        const int filled = static_cast<int>(part * kBarWidth);
        bar = QStringLiteral(" [") + QString(filled, QLatin1Char('#')) +
              QString(kBarWidth - filled, QLatin1Char('.')) + QStringLiteral("] ");
    } else if (!line2.isEmpty()) {
        bar = QStringLiteral(" ");
    }
    // A carriage return plus the ANSI erase-to-end-of-line sequence redraws the line in place, so
    // a shorter text leaves nothing of a longer one.
    write(QStringLiteral("\r\x1b[K") + line1 + bar + line2.trimmed());
    progressDrawn_ = true;
}

void ConsoleInteraction::endProgressLine() {
    // The bar is left showing where the work stood, not its last redraw.
    if (pending_ && progressDrawn_)
        drawProgress(pendingLine1_, pendingLine2_);
    pending_ = false;
    if (progressDrawn_)
        write(QStringLiteral("\n"));
    progressDrawn_ = false;
}

void ConsoleInteraction::progressClose() {
    endProgressLine();
    progressOpen_ = false;
}

void ConsoleInteraction::endWork() {
    if (handlerInstalled_) {
        ::sigaction(SIGINT, &previous_, nullptr);
        handlerInstalled_ = false;
    }
    g_stopRequested = 0;
}

void ConsoleInteraction::processEvents() {
    // Events are processed only when an application object exists; without one the call does
    // nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// No desktop to open it with: the tool itself says where the file is.
bool ConsoleInteraction::openDocument(const QString&, bool) { return false; }

}  // namespace suite
