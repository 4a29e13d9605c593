// The progress window of long operations: show, range 0..n, a position every (n div 100 + 1)
// items, hide. Each new position lets the window system's events through (no user input), so the
// window is exposed and the bar painted while the job runs on the main thread; closing the window
// by hand only hides it and a later step does not show it again.
#pragma once

#include <QDialog>

class QProgressBar;
namespace varnel {
class TMeridaneWindows;

class TProgressWindow : public QDialog {
    Q_OBJECT
  public:
    TProgressWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

    // Shows the window (not modal) with the range 0..n and lets it appear, without handling input.
    void Start(int n);
    // Sets the position to i when i is a multiple of (n div 100 + 1), n being Start's size, and
    // lets the bar paint.
    void Step(int i);
    // Sets the final position and hides the window.
    void Finish(int position);

    QProgressBar* progbar;

  private:
    int size_ = 0;
};

} // namespace varnel
