// TSurveySettings: what the live survey reads from the settings windows, as one value. Each window
// writes its part when its controls change (and once when it is created); the live handlers read it
// instead of the windows' controls. A number typed as text keeps its text and what it reads as, so a
// text that does not convert is still reported when the live path reads it, not when it is typed.
#pragma once

#include "platform/Color.h"
#include "survey/DeviceSettings.h"
#include "survey/MapTick.h"
#include "survey/SettingNumbers.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace varnel {

// The offsets window's numbers that the live survey uses.
struct TOffsetSettings {
    TSettingText OffsetA; // transducer draft, m
    TSettingText OffsetC; // antenna height above the water, m
    TSettingText SV;      // sound velocity, m/s
    TSettingText TideHt;  // tide height, m
    // The window is shown: its values are being edited, and the live copies wait until it is hidden.
    bool Shown = false;
};

// The device settings window's: the depth telegram, the sensor and gyro switches, the projection
// choice and the datum and projection texts (the vessel shape's texts are the shape window's).
struct TDeviceSettingsValues {
    QString TelegramType;   // e.g. "NMEA DPT"
    QString TelegramFormat; // its scan format
    bool SensorOn = false;
    bool GyroOn = false; // the heading comes from the gyro sentence
    TProjectionKind Projection = TProjectionKind::TransverseMercator;
    TGridSettings Grid; // datum and projection (the vessel shape's fields stay empty)
    // The two port tabs: as the apply reads them, and their texts.
    TPortTabValues GpsPort, SensorPort;
    TPortTabTexts GpsPortTexts, SensorPortTexts;
};

// The sound velocity window's: the profile's column (one velocity per line, line k for k metres) and
// whether the depths are corrected with it instead of the single value.
struct TSvpSettings {
    bool UseProfile = false;
    QStringList Column;
};

// The vessel shape window's five numbers: the circle count an integer, the others metres.
struct TVesselShapeSettings {
    TSettingText Amount, Interval, Radius, BowArrow, SideArrow;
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
    std::optional<TSvpSettings> Svp;
};

// The datum and projection of the device settings with the vessel shape; none while either is missing.
std::optional<TGridSettings> LiveGridSettings(const TSurveySettings& settings);

} // namespace varnel
