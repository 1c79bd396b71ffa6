#include "suitelib/QtDialogs.h"

#include "suitelib/Text.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace suite {

namespace {
constexpr int kProgressWidth = 440;
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    // Application-modal though modeless to the caller: the work goes on in
    // the caller's loop, and meanwhile no other window can start a second
    // job or close the session under it. Only "Detener" stays reachable.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    for (QLabel*& label : lines_) {
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    stop_ = new QPushButton(QStringLiteral("Detener"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop_);
    layout->addLayout(buttons);
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
    setFixedWidth(kProgressWidth);
}

void ProgressWindow::start(const QString& caption) {
    setWindowTitle(caption.isEmpty() ? QCoreApplication::applicationName() : caption);
    stopRequested_ = false;
    for (QLabel* label : lines_)
        label->clear();
}

void ProgressWindow::setLines(const QString& line1, const QString& line2, const QString& line3) {
    const QString texts[3] = {line1, line2, line3};
    const int room = kProgressWidth - 2 * layout()->contentsMargins().left();
    for (int i = 0; i < 3; ++i) {
        QString t = texts[i];
        t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines_[i]->setText(lines_[i]->fontMetrics().elidedText(t, Qt::ElideRight, room));
    }
}

// A window manager gives the keyboard to a window it has just mapped a moment
// later; when a short job's window is hidden before that answer is read, the
// toolkit takes the late answer for the hidden window and sends it every key
// the operator types next, while the main window looks active. Without a
// native window there is nothing for that answer to name. The next show()
// makes a new one.
void ProgressWindow::takeDown() {
    hide();
    destroy();
}

QString ProgressWindow::line(int i) const { return i >= 1 && i <= 3 ? lines_[i - 1]->text() : QString(); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Closing the window is asking to stop; the caller closes it when done.
    stopRequested_ = true;
    event->ignore();
}

DatePromptDialog::DatePromptDialog(const QString& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Fecha"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(true);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    const std::optional<QDateTime> given = parseDate(current);
    calendar_->setSelectedDate(given ? given->date() : QDate::currentDate());

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
}

QString DatePromptDialog::pickedText() const { return calendar_->selectedDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace suite
