// TfSVPGraph: the sound velocity graph editor. Its controls and handlers come with the issue that completes it.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TfSVPGraph : public QDialog {
  public:
    explicit TfSVPGraph(TSondaraWindows& windows);

  private:
    TSondaraWindows& windows_;
};
