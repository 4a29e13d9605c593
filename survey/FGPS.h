// TFGPS: the device, geodetic and display settings window. Its controls and handlers come with the issue that completes it.
#pragma once

#include <QDialog>

class TSondaraWindows;

class TFGPS : public QDialog {
  public:
    explicit TFGPS(TSondaraWindows& windows);

  private:
    TSondaraWindows& windows_;
};
