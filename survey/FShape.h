// TFShape: the vessel shape window. Its controls and handlers come with the issue that completes it.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TFShape : public QDialog {
  public:
    explicit TFShape(TSondaraWindows& windows);

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
