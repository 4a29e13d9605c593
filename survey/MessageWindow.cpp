/*
 * Builds the notice window as a read-only memo filling a margin-less layout, with a 4000 ms timer
 * whose timeout hides the window. A non-spontaneous show starts the timer and a non-spontaneous
 * hide stops it, so the countdown fires once per show. A mouse release on the memo's viewport
 * hides the window and clears the memo.
 */
#include "survey/MessageWindow.h"

#include <QEvent>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel {

TMessageWindow::TMessageWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("FMsg"));
    setWindowTitle(QStringLiteral("Message Window"));
    // The Tool flag and WA_ShowWithoutActivating let the window appear over the others while the
    // focus stays where it was.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation)); // its own icon
    resize(413, 192);
    Msg = new QPlainTextEdit(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setReadOnly(true);
    Msg->setFocusPolicy(Qt::NoFocus);
    Msg->setFont(QFont(QStringLiteral("MS Sans Serif")));
    // Mouse events on a QPlainTextEdit arrive at its viewport, not at the edit itself, so the
    // click filter is installed there.
    Msg->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Msg);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    // The timer is not single-shot; it fires once only because the hide this causes runs FormHide,
    // which stops it.
    connect(Timer1, &QTimer::timeout, this, [this] { HideTimer(); });
}

void TMessageWindow::ShowLine(const QString& line) {
    show();
    AppendLine(line);
}

void TMessageWindow::AppendLine(const QString& line) {
    Msg->appendPlainText(line);
}

void TMessageWindow::FormShow() {
    Timer1->start();
}

void TMessageWindow::FormHide() {
    Timer1->stop();
}

void TMessageWindow::HideTimer() {
    hide();
}

void TMessageWindow::MsgClick() {
    hide();
    Msg->clear();
}

void TMessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised; only
    // shows the program asks for start the countdown.
    if (!event->spontaneous()) FormShow();
}

void TMessageWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) FormHide();
}

bool TMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    // The base filter's result is still returned, so the click is acted on without being taken
    // from the viewport here.
    if (watched == Msg->viewport() && event->type() == QEvent::MouseButtonRelease) MsgClick();
    return QDialog::eventFilter(watched, event);
}

} // namespace varnel
