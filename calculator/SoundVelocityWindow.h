// The "Sound Velocity Profile" window: the profile memo (one line per whole metre of depth), its
// load and check buttons and a help memo with an example.
#pragma once

#include "platform/FileDialog.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
namespace varnel {
class TMeridaneWindows;

class TSoundVelocityWindow : public QDialog {
    Q_OBJECT
  public:
    TSoundVelocityWindow(TMeridaneWindows& windows, QWidget* parent = nullptr);

    QPlainTextEdit* mSVP;
    QPushButton* SpeedButton55; // "Load D,SV"
    QPushButton* Button1;       // "Check Data"
    QPushButton* Close;         // "Close"
    QPlainTextEdit* Memo1;      // disabled help text
    // The window's own open dialog ("GPS LOG FILE").
    TFileDialog ProfileDialog;

    // "Load D,SV": replaces the profile's lines by those of a chosen text file (Windows-1254).
    void SpeedButton55Click();
    // "Check Data": deletes lines that are not "depth velocity" and shows the check's message.
    void Button1Click();
    // "Close": hides the window.
    void CloseClick();

  private:
    TMeridaneWindows& windows_;
};

} // namespace varnel
