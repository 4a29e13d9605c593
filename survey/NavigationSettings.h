// The stored values of the navigation settings, vessel shape and latency windows, and their rules that
// need no window: the update rate's timer and track interval, the empty-text fall-backs, the latency
// colour.
#pragma once

#include "platform/Color.h"

#include <QString>
#include <optional>

namespace varnel {

class TIniFile;

// [NAVIGATION_SETTINGS], in the order the keys are read and written; missing keys give these values
// (a first start draws no black on black, and its track colours stand out on the white background
// as they are drawn: olive for the float track and grey for the other positions keep the hues of
// yellow and silver, which the chart would draw as black and as a faint line).
struct TNavigationValues {
    QString VesselWidth = QStringLiteral("3");
    QString TrackWidth = QStringLiteral("3");
    QString TrackInterval = QStringLiteral("20");
    TColor VesselColor = clNavy;
    TColor ColorTracklines1 = clGreen;
    TColor ColorTracklines0 = clOlive;
    TColor GridColor = clGray;
    TColor BackgroundColor = clWhite;
    bool LineOrDot = true;
    QString DepthAlert = QStringLiteral("1");
    QString UpdateRate = QStringLiteral("20");
};
QString NavigationSection();
TNavigationValues ReadNavigationValues(const TIniFile& ini);
// False when the file cannot be written.
bool WriteNavigationValues(TIniFile& ini, const TNavigationValues& values);

// What a changed update rate text sets: the map timer interval (ms) and the track interval text
// (10000 / rate, a segment about every 10 s). A rate below 20 (0 too) runs at 20 ms with "500".
// A text that is not an integer throws EConvertError.
struct TUpdateRate {
    int TimerInterval;
    QString TrackInterval;
};
TUpdateRate UpdateRateFor(const QString& text);

// The text an emptied navigation edit gets (by object name: "eUpdateRate" "1000", "TrackInterval" "0",
// "TrackWidth" and "VesselWidth" "2", "edDepthAlert1" "0"); empty for any other name.
QString EmptyTextFallback(const QString& editName);

// [VESSEL_SHAPE]: the five texts, read as numbers and shown in the shortest form (a text that is not
// a number reads as the missing-key value: 2, 10, 10, 100 and 0 for the side arrow).
struct TVesselShapeTexts {
    QString Amount, Interval, Radius, BowArrow, SideArrow;
};
QString VesselShapeSection();
TVesselShapeTexts ReadVesselShape(const TIniFile& ini);
TVesselShapeTexts DefaultVesselShape(); // "2", "10", "10", "100", "10"
bool WriteVesselShape(TIniFile& ini, const TVesselShapeTexts& texts);

// [LATENCY] "eLatencyTol": the stored integer, 500 when missing or not a number.
int ReadLatencyTolerance(const TIniFile& ini);
bool WriteLatencyTolerance(TIniFile& ini, const QString& text);
// clLime when current < tolerance, else clRed; none when either text is not an
// integer (the colour stays as it was).
std::optional<TColor> LatencyColor(const QString& current, const QString& tolerance);

} // namespace varnel
