#pragma once
// The headless tool's Interaction: messages on standard error as
// "TITULO: texto", confirmations answered by --si or on the terminal,
// progress as a bar on standard error with Ctrl+C as the stop button.
#include "suitelib/Interaction.h"

#include <chrono>
#include <csignal>
#include <cstdio>

namespace suite {

class ConsoleInteraction : public Interaction {
public:
    // `answerYes`: the --si flag. Questions are asked on the terminal only
    // when `in` is one; otherwise the answer is the one that changes nothing.
    // The connection's retry question is never asked (a retry needs the
    // access dialog): it is answered No and printed with that decision in
    // place of the question.
    explicit ConsoleInteraction(bool answerYes = false, std::FILE* in = stdin, std::FILE* err = stderr);
    ~ConsoleInteraction() override;
    ConsoleInteraction(const ConsoleInteraction&) = delete;
    ConsoleInteraction& operator=(const ConsoleInteraction&) = delete;

    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }

    int messageBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    // The detail is printed on the lines after the text, before any answer.
    int messageBoxWithDetail(const QString& text, const QString& detail, int style = vbOKOnly,
                             const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {}) override;
    QString datePrompt(const QString& current = {}) override;
    std::optional<QString> openFile(const QString& title, const QString& filter) override;
    void progressOpen(const QString& caption) override;
    bool progressUpdate(const QString& line1, const QString& line2 = {}, const QString& line3 = {}) override;
    // Closes the bar; Ctrl+C stays a stop request until endWork, since a
    // work may open and close the bar once per table.
    void progressClose() override;
    // The work is over: Ctrl+C goes back to whoever had it before the first
    // progressOpen, and the next work starts without the old stop request.
    // The destructor does it too.
    void endWork();
    void processEvents() override;
    bool openDocument(const QString& path, bool printPreview) override;

private:
    void write(const QString& text);
    int ask(const QString& text, const QString& detail, int style, const QString& title);
    std::optional<QString> readLine();
    int askOnTerminal(const std::vector<int>& answers);
    void drawProgress(const QString& line1, const QString& line2);
    void endProgressLine();

    bool answerYes_;
    bool interactive_;
    bool errIsTerminal_;
    std::FILE* in_;
    std::FILE* err_;

    bool progressOpen_ = false;
    bool handlerInstalled_ = false;
    struct sigaction previous_ {};
    bool progressDrawn_ = false;
    QString lastTable_;
    QString pendingLine1_, pendingLine2_;  // an update not drawn yet
    bool pending_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace suite
