// TEchogramWindow: the echogram window ("Acoustic Waterfall"). The main window's echogram timer adds one
// sample per DrawEchogram; the window paints the stored history in its paint event.
#pragma once

#include "survey/Echogram.h"

#include <QDialog>

namespace varnel {

class TSondaraWindows;

class TEchogramWindow : public QDialog {
  public:
    explicit TEchogramWindow(TSondaraWindows& windows);

    int DataWidth = 50; // samples shown, 1..200
    int Interval = 100; // echogram timer interval, ms, at least 20
    // Kept for the whole run: hiding and stopping keep it.
    TEchogramHistory History;

    // Appends depth as the newest of `count` samples and repaints with the range defaults.
    void DrawEchogram(double depth, double defaultTop, double defaultBottom, int count);
    // Where the current depth is written: the box in the bottom-right corner (window coordinates).
    QRect DepthBox() const;

    // Handlers.
    void FormShow();
    void FormCloseQuery();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    TSondaraWindows& windows_;
    double defaultTop_ = 0, defaultBottom_ = 50;
    int count_ = 50;
};

} // namespace varnel
