// TfJoystick: the battery window; pBattery's caption is the voltage of the last "Varnel HXV" telegram.
#pragma once

#include <QDialog>

class QLabel;
class TSondaraWindows;

class TfJoystick : public QDialog {
  public:
    explicit TfJoystick(TSondaraWindows& windows);

    QLabel* pBattery; // empty at first

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
