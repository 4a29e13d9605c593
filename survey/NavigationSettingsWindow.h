// TNavigationSettingsWindow: the navigation settings window (vessel, canvas and track display, update rate,
// alarm). Its controls write the live survey's navigation settings at every change, which the map timer
// and the depth handler read; the accessors below give the same values at the moment of the call.
#pragma once

#include "platform/Color.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QShowEvent;
class QCloseEvent;
class QHideEvent;

namespace varnel {

class TColorBox;

class TSondaraWindows;
class TUpDownEdit;

enum class TTrackColor;

class TNavigationSettingsWindow : public QDialog {
  public:
    explicit TNavigationSettingsWindow(TSondaraWindows& windows);
    ~TNavigationSettingsWindow() override;

    TColorBox* VesselColor;      // navy
    TUpDownEdit* VesselWidth;    // "2", 0..15
    TColorBox* fcadColor;        // white: canvas background
    TColorBox* ColorTracklines1; // green: "track_fix"
    TColorBox* ColorTracklines0; // olive: "track_float"
    TUpDownEdit* TrackWidth;     // "2", 0..15
    TUpDownEdit* TrackInterval;  // "20" map ticks, 0..500
    TUpDownEdit* eUpdateRate;    // "1000" ms, 100..5000 in steps of 100
    QCheckBox* cLineOrDot;       // unchecked: points
    QLineEdit* edDepthAlert1;    // "0.5" m
    TColorBox* GridColor;        // grey: "track_nofix"

    // The live settings. A number that does not convert is reported once under its caption through
    // the settings numbers and gives the fall-back shown (the numbers as the live survey's settings
    // hold them).
    TColor CanvasColor() const;    // fcadColor
    TColor VesselPenColor() const; // VesselColor
    int VesselPenWidth() const;    // VesselWidth; 2
    TColor TrackColor(TTrackColor color) const;
    bool TrackAsLines() const;      // cLineOrDot: lines, else points
    int TrackPenWidth() const;      // TrackWidth; 2
    QString TrackWidthText() const; // TrackWidth as typed
    int TrackTickInterval() const;  // TrackInterval, map ticks; 20
    // edDepthAlert1, m; `previous` while it does not convert.
    double ShallowAlarmDepth(double previous) const;

    // Sets the controls from [NAVIGATION_SETTINGS]; an edit's change handler runs when its text changes.
    void LoadSettings();
    // Writes every key from the controls; false when the settings file cannot be written.
    bool SaveSettings();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The live survey's navigation settings from the controls.
    void WriteSettings();
    void EditChanged(QLineEdit* edit);
    void eUpdateRateChange();
    void fcadColorChange();

    TSondaraWindows& windows_;
};

} // namespace varnel
