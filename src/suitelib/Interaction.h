#pragma once
// Every message, question, prompt, file dialog and progress window of the
// program goes through this service, so a test can see exactly what was shown
// and choose the answer. Implementations: QtInteraction (the program),
// ScriptedInteraction (tests), ConsoleInteraction (cendral-cli).
#include <QString>
#include <optional>
#include <vector>

namespace suite {

// Message-box style: a button set + an icon + a default button, as the suite numbers them.
enum MsgStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0xF0; }
inline int defaultButtonOf(int style) { return style & 0xF00; }

// The answers of a style's buttons, in the order the suite shows them
// (vbAbortRetryIgnore: 3, 4, 5). An unknown button set is OK alone.
std::vector<int> answersOf(int style);
// The answer a message box gives by its default button (the first button
// when the style names a default the set does not have).
int defaultAnswer(int style);

class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows `text` with the buttons and icon of `style` under `title`
    // (empty title: the application's title). Returns the answer 1..7.
    virtual int messageBox(const QString& text, int style = vbOKOnly, const QString& title = {}) = 0;
    // The same message with `detail` in smaller print below it (what the
    // answer would do, counted beforehand). The text itself is not changed.
    // An Interaction that cannot show a detail asks the plain question.
    virtual int messageBoxWithDetail(const QString& text, const QString& detail, int style = vbOKOnly,
                                     const QString& title = {}) {
        (void)detail;
        return messageBox(text, style, title);
    }
    // An input box; nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                            const QString& defaultText = {}) = 0;
    // A calendar; the picked date as dd/mm/yyyy, or empty when none was picked.
    virtual QString datePrompt(const QString& current = {}) = 0;
    // A file-open dialog; nullopt when cancelled. `filter` is in the suite's
    // "Description |*.EXT" form, several pairs separated by "|".
    virtual std::optional<QString> openFile(const QString& title, const QString& filter) = 0;

    // The progress window: open before the first update, close after the last.
    virtual void progressOpen(const QString& caption) = 0;
    // Returns true when the user asked to stop.
    virtual bool progressUpdate(const QString& line1, const QString& line2 = {}, const QString& line3 = {}) = 0;
    virtual void progressClose() = 0;

    // Lets pending user-interface events run (the suite's DoEvents).
    virtual void processEvents() {}
    // Opens a document with the desktop's application for it; false when none could.
    virtual bool openDocument(const QString& path, bool printPreview) = 0;
};

}  // namespace suite
