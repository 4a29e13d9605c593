// TfTheme: the theme selection window. Its controls and handlers come with the issue that completes it.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TfTheme : public QDialog {
  public:
    explicit TfTheme(TSondaraWindows& windows);

  private:
    TSondaraWindows& windows_;
};
