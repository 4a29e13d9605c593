// TBatteryWindow: the battery window; pBattery's caption is the voltage of the last "Varnel HXV" telegram.
// It hides itself within a second while another telegram type is chosen, and never shows itself.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace varnel {

class TSondaraWindows;

class TBatteryWindow : public QDialog {
  public:
    explicit TBatteryWindow(TSondaraWindows& windows);

    QLabel* pBattery; // empty at first
    QTimer* Timer1;   // 1000 ms, runs from creation

    // The last telegram's voltage text.
    void ShowBattery(const QString& volts);

    void HideWithoutBatteryTimer();

  private:
    TSondaraWindows& windows_;
};

} // namespace varnel
