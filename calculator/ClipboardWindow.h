// The coordinate clipboard "Varnel Meridane Clipboard": three edits holding the coordinates of
// the last copied panel, closed with "Dismiss".
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QLineEdit;
class QPushButton;
namespace varnel {
class TMeridaneWindows;
} // namespace varnel

namespace varnel {

// The snap distance of the clipboard window, pixels.
constexpr int kScreenSnapDistance = 10;
// Where a window frame `frame` goes when it snaps to the edges of `area` (the screen's available
// area): a side within `distance` pixels of the matching edge, inside or outside, moves onto it (left
// and top before right and bottom); otherwise the frame stays. Returns the frame's new top-left.
QPoint SnappedToEdges(const QRect& frame, const QRect& area, int distance);

class TClipboardWindow : public QDialog {
    Q_OBJECT
  public:
    TClipboardWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1; // "Dismiss"

    // Copies a panel's three edits into Edit1..Edit3; a panel without a third edit (null) puts a
    // single blank into Edit3. The window is neither shown nor hidden.
    void Copy(const QLineEdit* first, const QLineEdit* second, const QLineEdit* third);
    // Pastes Edit1..Edit3 into a panel's edits (a null third is skipped); nothing while any of the
    // three holds the empty text.
    void Paste(QLineEdit* first, QLineEdit* second, QLineEdit* third) const;

    void BitBtn1Click(); // hides the window

  protected:
    // Snaps the window to the screen's edges where the window system lets a program place it.
    void moveEvent(QMoveEvent* event) override;
    // Centred on the main window when first shown; shown again, where the user left it.
    void showEvent(QShowEvent* event) override;

  private:
    bool snapping_ = false;
};

} // namespace varnel
