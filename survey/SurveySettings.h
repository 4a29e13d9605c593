// TSurveySettings: what the live survey reads from the settings windows, as one value. Each window
// writes its part when its controls change (and once when it is created); the live handlers read it
// instead of the windows' controls. A number typed as text keeps its text and what it reads as, so a
// text that does not convert is still reported when the live path reads it, not when it is typed.
#pragma once

#include "platform/Color.h"
#include "survey/MapTick.h"
#include "survey/SettingNumbers.h"

#include <QString>
#include <optional>

namespace varnel {

// A number typed as text: the text, and the number it reads as (class-library rules, blanks around
// it ignored) or the conversion error's message ("'abc' is not a valid floating point value").
struct TSettingText {
    QString Text;
    std::optional<double> Value;
    QString Error; // empty when Value holds the number
};
// The text read as a floating-point number (StrToFloat rules).
TSettingText FloatSetting(const QString& text);
// The text read as an integer (StrToInt rules).
TSettingText IntSetting(const QString& text);

// The offsets window's numbers that the live survey uses.
struct TOffsetSettings {
    TSettingText OffsetA; // transducer draft, m
    TSettingText OffsetC; // antenna height above the water, m
    TSettingText SV;      // sound velocity, m/s
    TSettingText TideHt;  // tide height, m
};

// The device settings window's: the depth telegram, the sensor and gyro switches, the projection
// choice and the datum and projection texts (the vessel shape's texts are the shape window's).
struct TDeviceSettingsValues {
    QString TelegramType;   // e.g. "NMEA DPT"
    QString TelegramFormat; // its scan format
    bool SensorOn = false;
    bool GyroOn = false;             // the heading comes from the gyro sentence
    bool Lambert = false;            // Lambert conformal conic, else transverse Mercator
    bool LambertOneParallel = false; // Lambert with one standard parallel
    TGridTexts Grid;                 // datum and projection texts as typed
};

// The vessel shape window's five texts as typed.
struct TVesselShapeSettings {
    QString Amount, Interval, Radius, BowArrow, SideArrow;
};

// The navigation settings window's: vessel pen, canvas, track rule and the shallow-water alarm.
struct TNavigationSettingsValues {
    TColor CanvasColor = 0;
    TColor VesselPenColor = 0;
    TSettingText VesselPenWidth; // integer
    TColor TrackFixedColor = 0, TrackFloatColor = 0, TrackGridColor = 0;
    bool TrackAsLines = false;
    TSettingText TrackPenWidth;     // integer
    TSettingText TrackTickInterval; // integer, map ticks
    TSettingText ShallowAlarmDepth; // m
    TColor TrackColor(TTrackColor color) const;
};

// The navigation numbers as the live path reads them: a text that does not convert is reported under
// the caption named through `numbers`, and the last valid value (else the fall-back) stays in use.
int VesselPenWidthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers);    // "Vessel Width"; 2
int TrackPenWidthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers);     // "Track Width"; 2
int TrackTickIntervalOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers); // "Track Interval"; 20
// "Shallow Water Alarm", m; `previous` before any valid text.
double ShallowAlarmDepthOf(const TNavigationSettingsValues& n, TSettingNumbers& numbers, double previous);

// One part per settings window; a part is none while its window does not exist.
struct TSurveySettings {
    std::optional<TOffsetSettings> Offsets;
    std::optional<TDeviceSettingsValues> Device;
    std::optional<TVesselShapeSettings> Shape;
    std::optional<TNavigationSettingsValues> Navigation;
};

// The grid texts of the device settings with the vessel shape's texts; none while either is missing.
std::optional<TGridTexts> GridTextsOf(const TSurveySettings& settings);

} // namespace varnel
