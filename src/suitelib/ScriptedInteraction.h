#pragma once
// Interaction for tests: records everything shown and answers from a queue.
#include "suitelib/Interaction.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace suite {

struct Shown {
    enum Kind { Message, Input, Date, OpenFile, ProgressOpen, ProgressUpdate, ProgressClose, Document } kind;
    QString text;   // message text, prompt, file-dialog filter, progress caption or first line, date prompt's current text
    QString title;  // title, or the second progress line
    int style = 0;  // message style; for Document 1 when a print preview was asked
    QString extra;  // message's detail; input box's default text; third progress line; document path
};

class ScriptedInteraction : public Interaction {
public:
    // Answers, consumed in order. When the message queue is empty the answer
    // is the style's default button (OK, Yes, Abort... as the buttons say).
    std::deque<int> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;   // empty queue: cancel
    std::deque<QString> dateAnswers;                   // empty queue: ""
    std::deque<std::optional<QString>> fileAnswers;    // empty queue: cancel
    // Return true from the Nth progress update (1-based); 0 never.
    long stopAtUpdate = 0;
    bool documentOpens = true;
    std::function<void()> onProcessEvents;

    std::vector<Shown> shown;
    long progressUpdates = 0;

    std::vector<Shown> messages() const;  // only the message boxes

    int messageBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    // Recorded as a message with the detail in `extra`, answered as messageBox.
    int messageBoxWithDetail(const QString& text, const QString& detail, int style = vbOKOnly,
                             const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {}) override;
    QString datePrompt(const QString& current = {}) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    void progressOpen(const QString& caption) override;
    bool progressUpdate(const QString& line1, const QString& line2 = {}, const QString& line3 = {}) override;
    void progressClose() override;
    void processEvents() override;
    bool openDocument(const QString& path, bool printPreview) override;
};

}  // namespace suite
