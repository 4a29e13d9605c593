// The "Sound Velocity Profile" window: the profile memo (one line per whole metre of depth), its
// load and check buttons and a help memo with an example.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TMeridaneWindows;

class TfSV : public QDialog {
    Q_OBJECT
  public:
    TfSV(TMeridaneWindows& windows, QWidget* parent = nullptr);

    QPlainTextEdit* mSVP;
    QPushButton* SpeedButton55; // "Load D,SV"
    QPushButton* Button1;       // "Check Data"
    QPushButton* Close;         // "Close"
    QPlainTextEdit* Memo1;      // disabled help text
};
