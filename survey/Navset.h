// TNavset: the navigation settings window (vessel, canvas and track display, update rate, alarm).
// Its controls are the live settings the map timer, the depth handler and the echogram read.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TColorBox;
class TSondaraWindows;

class TNavset : public QDialog {
  public:
    explicit TNavset(TSondaraWindows& windows);

    TColorBox* VesselColor;      // navy
    QLineEdit* VesselWidth;      // "2"
    TColorBox* fcadColor;        // white: canvas background
    TColorBox* ColorTracklines1; // green: "track_fix"
    TColorBox* ColorTracklines0; // yellow: "track_float"
    QLineEdit* TrackWidth;       // "2"
    QLineEdit* TrackInterval;    // "20" map ticks
    QLineEdit* eUpdateRate;      // "1000" ms
    QCheckBox* cLineOrDot;       // unchecked: points
    QLineEdit* edDepthAlert1;    // "0.5" m
    TColorBox* GridColor;        // silver: "track_nofix"

  private:
    [[maybe_unused]] TSondaraWindows& windows_;
};
