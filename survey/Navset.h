// TNavset: the navigation settings window (vessel, canvas and track display, update rate, alarm).
// Its controls are the live settings the map timer, the depth handler and the echogram read.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QShowEvent;
class QCloseEvent;
class QHideEvent;
class TColorBox;

namespace varnel {
class TSondaraWindows;
} // namespace varnel
class TUpDownEdit;

class TNavset : public QDialog {
  public:
    explicit TNavset(varnel::TSondaraWindows& windows);

    TColorBox* VesselColor;      // navy
    TUpDownEdit* VesselWidth;    // "2", 0..15
    TColorBox* fcadColor;        // white: canvas background
    TColorBox* ColorTracklines1; // green: "track_fix"
    TColorBox* ColorTracklines0; // yellow: "track_float"
    TUpDownEdit* TrackWidth;     // "2", 0..15
    TUpDownEdit* TrackInterval;  // "20" map ticks, 0..500
    TUpDownEdit* eUpdateRate;    // "1000" ms, 100..5000 in steps of 100
    QCheckBox* cLineOrDot;       // unchecked: points
    QLineEdit* edDepthAlert1;    // "0.5" m
    TColorBox* GridColor;        // silver: "track_nofix"

    // Sets the controls from [NAVIGATION_SETTINGS]; an edit's change handler runs when its text changes.
    void LoadSettings();
    // Writes every key from the controls; false when the settings file cannot be written.
    bool SaveSettings();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void EditChanged(QLineEdit* edit);
    void eUpdateRateChange();
    void fcadColorChange();

    varnel::TSondaraWindows& windows_;
};
