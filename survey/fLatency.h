// TfLatency: the latency window. Its controls and handlers come with the issue that completes it.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TfLatency : public QDialog {
  public:
    explicit TfLatency(TSondaraWindows& windows);

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
