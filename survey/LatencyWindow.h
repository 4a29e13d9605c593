// TLatencyWindow: the latency window. The map timer writes the current and averaged tick durations into it
// while it is visible; the tolerance colours the group lime or red and is stored per keystroke.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;

namespace varnel {

class TSondaraWindows;

class TLatencyWindow : public QDialog {
  public:
    explicit TLatencyWindow(TSondaraWindows& windows);

    QGroupBox* gLatency;
    QLineEdit* eCurrentLatency;  // read-only, written by the map timer
    QLineEdit* eLatencyAveraged; // read-only, written by the map timer
    QLineEdit* eLatencyTol;      // "500"

    // The map timer's current and averaged tick durations, ms.
    void ShowLatency(const QString& current, const QString& averaged);

    void eLatencyTolChange();
    void eCurrentLatencyChange();

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};

} // namespace varnel
