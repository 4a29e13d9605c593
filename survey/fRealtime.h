// TfRealtime: the real-time panel beside the chart (GNSS status, depths, view switch, shortcuts).
// The state of the chart-only view is btHide's image index: 0 normal view, 1 chart-only view.
#pragma once

#include <QDialog>

class QLabel;
class QToolButton;
class TSondaraWindows;

class TfRealtime : public QDialog {
  public:
    explicit TfRealtime(TSondaraWindows& windows);

    QToolButton* btHide;          // "Hide Window"
    QToolButton* btOpenLogFolder; // "Open Log Folder"
    QLabel* lDepthHi;             // "---" until a depth is shown
    QLabel* lDepthLo;

    int btHideImageIndex() const { return hideImageIndex_; }
    void SetBtHideImageIndex(int index);

    // Handlers.
    void btHideClick();
    void btOpenLogFolderClick();

  private:
    TSondaraWindows& windows_;
    int hideImageIndex_ = 0;
};
