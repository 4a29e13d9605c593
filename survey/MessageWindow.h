// TMessageWindow: the short-lived notice window for device events. Showing it starts a 4 s countdown after
// which it hides; showing it while visible does not restart the countdown. Lines accumulate across
// shows; a click in the memo hides the window and clears it. It shows without taking the focus.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTimer;

namespace varnel {

class TSondaraWindows;

class TMessageWindow : public QDialog {
  public:
    explicit TMessageWindow(TSondaraWindows& windows);

    QPlainTextEdit* Msg;
    QTimer* Timer1; // 4000 ms, runs only while the window is visible

    // What callers do for a notice: show the window, then append the line.
    void ShowLine(const QString& line);
    // Appends the line without showing the window.
    void AppendLine(const QString& line);

    // Handlers.
    void FormShow();
    void FormHide();
    void HideTimer();
    void MsgClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};

} // namespace varnel
