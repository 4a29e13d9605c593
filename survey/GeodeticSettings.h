// The settings window's geodetic and display settings without the window: their keys in the
// settings file, the display values made from the display tab, the settings summary of the event
// log and the day's geodesy header file.
#pragma once

#include "platform/Color.h"
#include "survey/DisplayValues.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace varnel {

class TIniFile;

inline QString GeodeticSection() {
    return QStringLiteral("GEODETIC_PARAMETERS");
}
inline QString LockSection() {
    return QStringLiteral("LOCK SETTINGS");
}
inline QString LockKey() {
    return QStringLiteral("Lock Settings");
}
inline QString SettingsLockedKey() {
    return QStringLiteral("Settings Locked (true/false)");
}

// The geodetic texts' keys in the order they are restored and saved: the fourteen from
// "SemiMajorAxis" to "False_Northing" (without "Name of Datum").
QStringList GeodeticTextKeys();
// The Lambert texts' keys: "eLCCSP1", "eLCCSP2", "eLCCSF", "eLCCCP", "eLCCM", "eLCCFE", "eLCCFN".
QStringList LambertTextKeys();

// The display tab as the settings file keeps it.
struct TDisplaySettings {
    bool GridVisible = true;
    bool AutoGrid = false;
    QString GridSpacingX = QStringLiteral("100");
    QString GridSpacingY = QStringLiteral("100");
    TColor GridColor = 0xC0C0C0;
    bool ShowDepthLabels = true;
    QString LabelSpacing = QStringLiteral("10");
    QString FontName = QStringLiteral("Arial");
    QString FontSize = QStringLiteral("12");
    TColor TextColor = 0;
    QString EventFontSize = QStringLiteral("24");
    TColor EventTextColor = 0x0000FF;
};

// Reads "GRID_SETTINGS", "DEPTH_LABEL_SETTINGS" and "EVENT_LABEL_SETTINGS"; missing keys and
// booleans or colours that are not numbers give the defaults above.
TDisplaySettings ReadDisplaySettings(const TIniFile& ini);
// Writes them in the tables' order, colours as integers. False when the file cannot be written.
bool WriteDisplaySettings(TIniFile& ini, const TDisplaySettings& settings);
// The display values the settings give: a spacing that is not a number gives 100, the label
// spacing 10, the font sizes 12 and 24.
TDisplayValues DisplayValuesFrom(const TDisplaySettings& settings);

// The values the settings summary names.
struct TSettingsSummary {
    QString GpsPort, GpsBaud, SensorPort, SensorBaud;
    bool SensorEnabled = false;
    QString DatumName;
    bool UseDTP = false;
    QString CentralMeridian, ReferenceLatitude, ScaleFactor, FalseEasting, FalseNorthing;
    bool UseLCC = false;
    QString LCCSP1, LCCSP2;
};
// The seven lines the event log receives when the settings are saved, from "=== SETTINGS SAVED ==="
// to "======================".
QStringList SettingsSummaryLines(const TSettingsSummary& summary);

// The block that one real-time start appends to the geodesy header, made from the stored settings
// (not from the window): stored texts (empty when missing) and booleans (false when missing); `now`
// gives the session start time ("hhnnsszzz"). The Lambert scale factor is not written.
QStringList GeodesyHeaderBlock(const TIniFile& ini, const QDateTime& now);
// The day's geodesy header: logFolder + the date (the clock's) + " Geodesy.txt".
QString GeodesyLogPath(const QString& logFolder, const QDate& date);
// Appends GeodesyHeaderBlock of `now` to the file, which starts with the title "GEODETIC PARAMETERS
// LOG - " + now's date, 40 '=' and an empty line when it does not exist yet. The whole file is rewritten in
// Windows-1254 with CR LF, or not at all: throws std::runtime_error with a readable message
// ("Cannot create file ...") when it cannot be written.
void WriteGeodesyLog(const QString& fileName, const TIniFile& ini, const QDateTime& now);

} // namespace varnel
