// TOffsetsWindow: the offsets window. Draft, offsets, sound velocity, tide and the survey's names as typed
// texts; its start button checks them, logs them, stores them and starts real-time mode. The real-time
// survey's settings take the draft, antenna height, sound velocity and tide texts at every change (the
// real-time handlers copy them while the window is hidden).
#pragma once

#include "survey/OffsetValues.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace varnel {

class TSondaraWindows;

// The main window's language flag: true (Turkish) while its hidden label lLanguage is enabled, and
// while there is no main window.
bool TurkishTexts(const TSondaraWindows& windows);

class TOffsetsWindow : public QDialog {
  public:
    explicit TOffsetsWindow(TSondaraWindows& windows);
    ~TOffsetsWindow() override;

    QWidget* pSketch;        // the pole sketch's panel
    QLabel* Image1;          // the sketch: pole, water line T/H, A, B, C
    QLineEdit* OffsetA;      // transducer draft, m
    QLineEdit* OffsetB;      // transducer to antenna, m
    QLineEdit* OffsetC;      // antenna height above the water, m
    QLineEdit* SV;           // sound velocity, m/s
    QLineEdit* TideHt;       // tide height, m
    QLineEdit* Location;     // survey location
    QLineEdit* SurveyBoat;   // name or type of the boat
    QLineEdit* Surveyor;     // name of the surveyor
    QLabel* time;            // the clock, caption "Time" until the first tick
    QPushButton* bSVP;       // "Sound Velocity Profile"; its caption is the sound velocity window's
    QPushButton* BitBtn1;    // "Realtime": the start button
    QPushButton* bNTRIPShow; // "NTRIP Client"
    QPushButton* BitBtn3;    // "Cancel" (Esc)
    QTimer* Timer1;          // the clock, 1000 ms from creation

    // The eight edits' texts as typed.
    TOffsetTexts Texts() const;
    QLineEdit* Edit(TOffsetEdit edit) const;
    // One edit's text as it stands at the call.
    QString Text(TOffsetEdit edit) const;
    // The sound velocity's source as the sound velocity window chose it: the profile locks the edit
    // SV; the button bSVP names the source.
    void ShowSoundVelocitySource(bool profile, const QString& caption);

    // Handlers.
    void ClockTimer();
    void ApplyAndStartClick();
    void FormShow();
    void FormDblClick();
    void CloseClick();
    void FormCloseQuery();
    void bSVPClick();
    void bNTRIPShowClick();
    void OffsetAExit();
    void OffsetBExit();
    void OffsetCExit();
    void SVExit();
    void TideHtExit();

    // Shows or hides the window; the live survey's settings follow (see TOffsetSettings::Shown).
    void setVisible(bool visible) override;
    // Stores the edits' texts, the offsets the survey goes on with, under their keys in the settings
    // file (also at every real-time start and at the program's close, so a restart finds them); false
    // when the file cannot be written.
    bool StoreOffsets();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The live survey's offsets from the edits.
    void WriteSettings();
    // The exit check of a numeric edit: a text that does not convert shows the conversion error's own
    // message and takes the focus back.
    void NumericExit(QLineEdit* edit);
    // StoreOffsets, a failure told in the message window.
    void StoreOffsetsOrTell();

    TSondaraWindows& windows_;
};

} // namespace varnel
