// TfCanvas: the echogram window ("Acoustic Waterfall"), painted by the main window's echogram timer.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TfCanvas : public QDialog {
  public:
    explicit TfCanvas(TSondaraWindows& windows);

    int DataWidth = 50; // samples shown, at most 200
    int Interval = 100; // echogram timer interval, ms

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
