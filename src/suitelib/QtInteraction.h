#pragma once
// The program's Interaction: Qt dialogs with the suite's Spanish buttons.
#include "suitelib/Interaction.h"

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

class QCoreApplication;
class QMessageBox;
class QTranslator;
class QWidget;

namespace suite {

class ProgressWindow;

class QtInteraction : public Interaction {
public:
    // Dialogs are centred on `parent`, else on the active window.
    explicit QtInteraction(QWidget* parent = nullptr);
    ~QtInteraction() override;

    void setParentWindow(QWidget* parent) { parent_ = parent; }

    int messageBox(const QString& text, int style = vbOKOnly, const QString& title = {}) override;
    // The detail is the box's informative text.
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

    // The message box messageBox() shows, built but not shown: text, title,
    // icon, buttons in the suite's order with their Spanish texts, default
    // and escape buttons.
    static std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int style, const QString& title,
                                                        QWidget* parent = nullptr);
    // The same with `detail` as its informative text (plain text, as the text is).
    static std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, const QString& detail, int style,
                                                        const QString& title, QWidget* parent = nullptr);
    // The answer (1..7) of the button that closed `box`; the escape button's
    // when none was clicked.
    static int answerOf(const QMessageBox& box);
    // "Desc |*.MDB|Desc2|*.a;*.b" -> "Desc (*.MDB *.mdb);;Desc2 (*.a *.A *.b *.B)".
    static QString qtFilter(const QString& suiteFilter);

    ProgressWindow* progressWindow() const { return progress_.get(); }

private:
    QWidget* dialogParent() const;
    void finishProgressClose();

    QPointer<QWidget> parent_;
    std::unique_ptr<ProgressWindow> progress_;
    // The window the operator worked in when the progress window came up.
    QPointer<QWidget> beforeProgress_;
    // progressClose() was called: the window goes at the next turn of the
    // event loop unless opened again before.
    bool progressClosing_ = false;
    QElapsedTimer sinceRepaint_;
};

// Spanish for what Qt itself shows (calendar names, edit menus, file
// dialogs): Spanish as the default locale, and Qt's own Spanish translations
// installed on `app`. Returns the installed translator (owned by `app`), or
// null when Qt's Spanish translations are not on this machine.
QTranslator* useSpanish(QCoreApplication& app);

// The text as a Qt widget shows it: the suite's "\r\n" breaks become "\n".
QString withQtLineBreaks(const QString& text);

}  // namespace suite
