// TOffsets: the offsets window (draft, antenna height, sound velocity, tide). The real-time handlers
// copy its edits while it is hidden.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TSondaraWindows;

class TOffsets : public QDialog {
  public:
    explicit TOffsets(TSondaraWindows& windows);

    QLineEdit* OffsetA; // transducer draft, m
    QLineEdit* SV;      // sound velocity, m/s
    QLineEdit* OffsetC; // antenna height above the water, m
    QLineEdit* TideHt;  // tide height, m
    QPushButton* bSVP;  // "Sound Velocity Profile"

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
