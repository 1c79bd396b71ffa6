/*
 * Implements Interaction for tests without any window. Each call first appends a Shown record to
 * `shown`, then answers from its own queue by popping the front. An empty queue gives a fixed
 * reply: the style's default for messages, cancel for inputs and files, empty text for dates.
 * progressUpdate counts its calls so a test can request a stop at a chosen update.
 */
#include "suitelib/ScriptedInteraction.h"

namespace suite {

namespace {
// The next scripted answer; none left is a cancel. The text is moved out and
// the optional built afresh: GCC 12 took a copy of the whole optional for
// possibly uninitialised when optimising.
std::optional<QString> takeAnswer(std::deque<std::optional<QString>>& answers) {
    // A queued nullopt stands for a cancel and still uses up its slot, so the answers after it
    // keep their order.
    if (answers.empty() || !answers.front().has_value()) {
        if (!answers.empty()) answers.pop_front();
        return std::nullopt;
    }
    QString text = std::move(*answers.front());
    answers.pop_front();
    return text;
}
}  // namespace

// Keeps the order in which they were shown, including those recorded by messageBoxWithDetail.
std::vector<Shown> ScriptedInteraction::messages() const {
    std::vector<Shown> result;
    for (const Shown& s : shown)
        if (s.kind == Shown::Message)
            result.push_back(s);
    return result;
}

int ScriptedInteraction::messageBox(const QString& text, int style, const QString& title) {
    shown.push_back({Shown::Message, text, title, style, {}});
    // Nothing is popped here, so later answers queued by the test are not shifted.
    if (messageAnswers.empty())
        return defaultAnswer(style);
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

int ScriptedInteraction::messageBoxWithDetail(const QString& text, const QString& detail, int style,
                                              const QString& title) {
    const int answer = messageBox(text, style, title);
    // messageBox has just appended this message's record, so back() is it.
    shown.back().extra = detail;
    return answer;
}

std::optional<QString> ScriptedInteraction::inputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText) {
    shown.push_back({Shown::Input, prompt, title, 0, defaultText});
    return takeAnswer(inputAnswers);
}

QString ScriptedInteraction::datePrompt(const QString& current) {
    shown.push_back({Shown::Date, current, {}, 0, {}});
    if (dateAnswers.empty())
        return {};
    QString answer = dateAnswers.front();
    dateAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedInteraction::openFile(const QString& title, const QString& filter) {
    shown.push_back({Shown::OpenFile, filter, title, 0, {}});
    return takeAnswer(fileAnswers);
}

void ScriptedInteraction::progressOpen(const QString& caption) {
    shown.push_back({Shown::ProgressOpen, caption, {}, 0, {}});
}

bool ScriptedInteraction::progressUpdate(const QString& line1, const QString& line2, const QString& line3) {
    shown.push_back({Shown::ProgressUpdate, line1, line2, 0, line3});
    ++progressUpdates;
    // With stopAtUpdate 3, updates 1 and 2 return false and update 3 and every later one return
    // true.
    return stopAtUpdate > 0 && progressUpdates >= stopAtUpdate;
}

void ScriptedInteraction::progressClose() { shown.push_back({Shown::ProgressClose, {}, {}, 0, {}}); }

void ScriptedInteraction::processEvents() {
    if (onProcessEvents)
        onProcessEvents();
}

bool ScriptedInteraction::openDocument(const QString& path, bool printPreview) {
    // The preview flag is stored in `style` as 1 or 0, and the path in `extra`.
    shown.push_back({Shown::Document, {}, {}, printPreview ? 1 : 0, path});
    return documentOpens;
}

}  // namespace suite
