#pragma once
// The two small windows of the Qt interaction: the modeless progress window
// with its stop button, and the calendar of the date prompt.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace suite {

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void start(const QString& caption);
    void setLines(const QString& line1, const QString& line2, const QString& line3);
    bool stopRequested() const { return stopRequested_; }
    QString line(int i) const;  // 1..3, as shown (long texts are shortened)
    QPushButton* stopButton() const { return stop_; }
    // Hides the window and gives up its native window, so that the window
    // system cannot hand the keyboard to it once it is gone.
    void takeDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lines_[3];
    QPushButton* stop_;
    bool stopRequested_ = false;
};

class DatePromptDialog : public QDialog {
    Q_OBJECT
public:
    // Starts on the date `current` names, else today.
    explicit DatePromptDialog(const QString& current, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    // The selected date as dd/mm/yyyy.
    QString pickedText() const;

private:
    QCalendarWidget* calendar_;
};

}  // namespace suite
