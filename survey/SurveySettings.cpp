/*
 * Reads the navigation window's numbers for the live path and joins the device window's grid with
 * the vessel shape. Each number reader hands its text, a caption and a fall-back to
 * TSettingNumbers, which reports text that does not convert. LiveGridSettings copies the device's
 * datum and projection and overwrites the shape fields from the shape window.
 */
#include "survey/SurveySettings.h"

namespace varnel {

// Grid, and any value outside the two named cases, falls through to the grid colour.
TColor TNavigationSettingsValues::TrackColor(TTrackColor color) const {
    switch (color) {
    case TTrackColor::Fixed:
        return TrackFixedColor;
    case TTrackColor::Float:
        return TrackFloatColor;
    case TTrackColor::Grid:
        break;
    }
    return TrackGridColor;
}

int VesselPenWidthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers) {
    return numbers.Int(QStringLiteral("Vessel Width"), n.VesselPenWidth, 2);
}

int TrackPenWidthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers) {
    return numbers.Int(QStringLiteral("Track Width"), n.TrackPenWidth, 2);
}

int TrackTickIntervalOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers) {
    return numbers.Int(QStringLiteral("Track Interval"), n.TrackTickInterval, 20);
}

double ShallowAlarmDepthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers, double previous) {
    return numbers.Float(QStringLiteral("Shallow Water Alarm"), n.ShallowAlarmDepth, previous);
}

std::optional<TGridSettings> LiveGridSettings(const TSurveySettings& settings) {
    if (!settings.Device || !settings.Shape) return std::nullopt;
    // Starts from a copy of the device's grid; only the five shape fields below are replaced.
    TGridSettings t = settings.Device->Grid;
    const TVesselShapeSettings& v = *settings.Shape;
    t.CircleCount = v.Amount;
    t.CircleStep = v.Interval;
    t.FirstRadius = v.Radius;
    t.SideArrow = v.SideArrow;
    t.BowArrow = v.BowArrow;
    return t;
}

} // namespace varnel
