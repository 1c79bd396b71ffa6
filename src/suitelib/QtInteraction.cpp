#include "suitelib/QtInteraction.h"

#include "suitelib/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

namespace suite {

namespace {

constexpr const char* kAnswerProperty = "suiteAnswer";
constexpr qint64 kRepaintEveryMs = 100;

QString buttonText(int answer) {
    switch (answer) {
    case vbOK: return QStringLiteral("Aceptar");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("Abortar");
    case vbRetry: return QStringLiteral("Reintentar");
    case vbIgnore: return QStringLiteral("Ignorar");
    case vbYes: return QStringLiteral("Sí");
    case vbNo: return QStringLiteral("No");
    default: return {};
    }
}

QMessageBox::Icon qtIcon(int style) {
    switch (iconOf(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Escape (and the window's close button) gives Cancel when there is one, OK
// on a lone OK, and otherwise the answer that leaves: No, Abort.
int escapeAnswer(const std::vector<int>& answers) {
    for (int wanted : {vbCancel, vbNo, vbAbort})
        for (int a : answers)
            if (a == wanted)
                return a;
    return answers.front();
}

QString titleOrAppName(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QStringList patternsOf(const QString& patterns) {
    QStringList result;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (pattern.isEmpty())
            continue;
        // Windows matched patterns in any case; Linux file names keep theirs.
        for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
            if (!result.contains(variant))
                result << variant;
    }
    return result;
}

}  // namespace

QTranslator* useSpanish(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* translator = new QTranslator(&app);
    // qtbase carries the widgets' own texts; the Debian package
    // qt6-translations-l10n puts it in Qt's translations folder.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString withQtLineBreaks(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QtInteraction::QtInteraction(QWidget* parent) : parent_(parent) {}

QtInteraction::~QtInteraction() = default;

QWidget* QtInteraction::dialogParent() const {
    if (parent_)
        return parent_;
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> QtInteraction::buildMessageBox(const QString& text, int style, const QString& title,
                                                            QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOrAppName(title));
    box->setTextFormat(Qt::PlainText);
    box->setText(withQtLineBreaks(text));
    box->setIcon(qtIcon(style));

    const std::vector<int> answers = answersOf(style);
    const int defaultAnswerOfStyle = defaultAnswer(style);
    const int escape = escapeAnswer(answers);
    for (int answer : answers) {
        // Action role keeps the buttons in the suite's order on every desktop.
        QPushButton* button = box->addButton(buttonText(answer), QMessageBox::ActionRole);
        button->setProperty(kAnswerProperty, answer);
        if (answer == defaultAnswerOfStyle)
            box->setDefaultButton(button);
        if (answer == escape)
            box->setEscapeButton(button);
    }
    return box;
}

std::unique_ptr<QMessageBox> QtInteraction::buildMessageBox(const QString& text, const QString& detail, int style,
                                                            const QString& title, QWidget* parent) {
    std::unique_ptr<QMessageBox> box = buildMessageBox(text, style, title, parent);
    if (detail.isEmpty())
        return box;
    box->setInformativeText(withQtLineBreaks(detail));
    // The informative label guesses its format: a count is no markup.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    return box;
}

int QtInteraction::answerOf(const QMessageBox& box) {
    if (const QAbstractButton* clicked = box.clickedButton()) {
        const QVariant answer = clicked->property(kAnswerProperty);
        if (answer.isValid())
            return answer.toInt();
    }
    if (const QAbstractButton* escape = box.escapeButton())
        return escape->property(kAnswerProperty).toInt();
    return vbCancel;
}

int QtInteraction::messageBox(const QString& text, int style, const QString& title) {
    const std::unique_ptr<QMessageBox> box = buildMessageBox(text, style, title, dialogParent());
    box->exec();
    return answerOf(*box);
}

int QtInteraction::messageBoxWithDetail(const QString& text, const QString& detail, int style, const QString& title) {
    const std::unique_ptr<QMessageBox> box = buildMessageBox(text, detail, style, title, dialogParent());
    box->exec();
    return answerOf(*box);
}

std::optional<QString> QtInteraction::inputBox(const QString& prompt, const QString& title,
                                               const QString& defaultText) {
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(titleOrAppName(title));
    dialog.setLabelText(withQtLineBreaks(prompt));
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtInteraction::datePrompt(const QString& current) {
    DatePromptDialog dialog(current, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.pickedText();
}

QString QtInteraction::qtFilter(const QString& suiteFilter) {
    const QStringList parts = suiteFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = i + 1 < parts.size() ? patternsOf(parts.at(i + 1)) : QStringList();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << (description.isEmpty() ? patterns.join(QLatin1Char(' '))
                                          : description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                                                QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtInteraction::openFile(const QString& title, const QString& filter) {
    const QString chosen = QFileDialog::getOpenFileName(dialogParent(), titleOrAppName(title), QString(),
                                                        qtFilter(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void QtInteraction::progressOpen(const QString& caption) {
    if (!progress_)
        progress_ = std::make_unique<ProgressWindow>();
    if (!progress_->isVisible()) {
        QWidget* active = QApplication::activeWindow();
        beforeProgress_ = active ? active : dialogParent();
    }
    // Closed and opened again in the same turn: the window stays up.
    progressClosing_ = false;
    progress_->start(caption);
    progress_->show();
    progress_->raise();
    QCoreApplication::processEvents();
    sinceRepaint_.start();
}

bool QtInteraction::progressUpdate(const QString& line1, const QString& line2, const QString& line3) {
    if (!progress_ || !progress_->isVisible() || progressClosing_)
        progressOpen(QString());
    progress_->setLines(line1, line2, line3);
    // Repainting on every record would cost more than the work itself; a
    // few times a second is all the eye and the stop button need.
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintEveryMs) {
        QCoreApplication::processEvents();
        sinceRepaint_.start();
    }
    return progress_->stopRequested();
}

// A job that shows a progress window for each of its steps closes it and
// opens it again many times in a row. Taken down and put up each time, the
// window flickers, and each showing is a window the window manager gives the
// keyboard to: its late answers can leave the keyboard with a window already
// gone. So the window goes only when the program is back in its event loop
// without a new job having opened it.
void QtInteraction::progressClose() {
    sinceRepaint_.invalidate();
    if (!progress_ || !progress_->isVisible() || progressClosing_)
        return;
    progressClosing_ = true;
    QTimer::singleShot(0, progress_.get(), [this] {
        if (progressClosing_)
            finishProgressClose();
    });
}

void QtInteraction::finishProgressClose() {
    progressClosing_ = false;
    progress_->takeDown();
    // A parentless window that closes leaves the keyboard nowhere under
    // several window managers: the operator would have to click the main
    // window before typing again. The window worked in gets it back, unless a
    // dialog that came up meanwhile has it (the dialog gives it back itself).
    const QPointer<QWidget> before = beforeProgress_;
    beforeProgress_.clear();
    if (before && before->isVisible() && !QApplication::activeModalWidget()) {
        QWidget* window = before->window();
        window->raise();
        window->activateWindow();
    }
}

void QtInteraction::processEvents() { QCoreApplication::processEvents(); }

// A print preview needs the application's own print dialog, which no
// desktop opener offers: the document is opened and the user prints from it.
bool QtInteraction::openDocument(const QString& path, bool) {
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

}  // namespace suite
