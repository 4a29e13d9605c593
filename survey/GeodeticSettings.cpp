/*
 * Moves the survey's geodetic and display settings between the settings file, plain values and
 * text. The display tab's twelve values are read from and written to three sections of a TIniFile,
 * then turned into numeric display values, with fallbacks for text that is not a number. The
 * geodesy header block is built from the stored geodetic section rather than from any window.
 * WriteGeodesyLog reads the whole day's log file, adds the block and writes the file back. None of
 * the functions keep state between calls.
 */
#include "survey/GeodeticSettings.h"

#include "platform/AnsiText.h"
#include "platform/DateTimeText.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SurveyFolders.h"
#include "survey/SurveyFiles.h"

#include <QFile>
#include <stdexcept>

namespace varnel {

// The order of this list is the order in which the texts are restored and saved. "Name of Datum",
// "Use DTP" and "Use Projection" are not in it; GeodesyHeaderBlock reads them by name.
QStringList GeodeticTextKeys() {
    return {"SemiMajorAxis",
            "InverseFlattening",
            "X_Rotation",
            "Y_Rotation",
            "Z_Rotation",
            "X_Shift",
            "Y_Shift",
            "Z_Shift",
            "Scale_PPM",
            "Central_Meridian",
            "Reference_Latitude",
            "Scale_Factor",
            "False_Easting",
            "False_Northing"};
}

// GeodesyHeaderBlock reads these same key names from the geodetic section, all but "eLCCSF".
QStringList LambertTextKeys() {
    return {"eLCCSP1", "eLCCSP2", "eLCCSF", "eLCCCP", "eLCCM", "eLCCFE", "eLCCFN"};
}

namespace {

// Section names of the display tab. The depth and event label sections both use the keys
// "FontSize" and "TextColor", so only the section tells the two apart.
const QString kGrid = QStringLiteral("GRID_SETTINGS");
const QString kDepthLabels = QStringLiteral("DEPTH_LABEL_SETTINGS");
const QString kEventLabels = QStringLiteral("EVENT_LABEL_SETTINGS");

// Formats a boolean as "Yes" or "No" for the settings summary and the header block.
QString YesNo(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

// Each read passes the field's own initializer as its default, so a missing key keeps the
// TDisplaySettings default. For example, with no GRID_SETTINGS section GridSpacingX stays "100"
// and GridColor stays 0xC0C0C0. Spacings and font sizes are kept as text here and are only parsed
// in DisplayValuesFrom.
TDisplaySettings ReadDisplaySettings(const TIniFile& ini) {
    TDisplaySettings s;
    s.GridVisible = ini.ReadBool(kGrid, QStringLiteral("GridVisible"), s.GridVisible);
    s.AutoGrid = ini.ReadBool(kGrid, QStringLiteral("AutoGrid"), s.AutoGrid);
    s.GridSpacingX = ini.ReadString(kGrid, QStringLiteral("GridSpacingX"), s.GridSpacingX);
    s.GridSpacingY = ini.ReadString(kGrid, QStringLiteral("GridSpacingY"), s.GridSpacingY);
    s.GridColor = ini.ReadInteger(kGrid, QStringLiteral("GridColor"), s.GridColor);
    s.ShowDepthLabels = ini.ReadBool(kDepthLabels, QStringLiteral("ShowDepthLabels"), s.ShowDepthLabels);
    s.LabelSpacing = ini.ReadString(kDepthLabels, QStringLiteral("LabelSpacing"), s.LabelSpacing);
    s.FontName = ini.ReadString(kDepthLabels, QStringLiteral("FontName"), s.FontName);
    s.FontSize = ini.ReadString(kDepthLabels, QStringLiteral("FontSize"), s.FontSize);
    s.TextColor = ini.ReadInteger(kDepthLabels, QStringLiteral("TextColor"), s.TextColor);
    s.EventFontSize = ini.ReadString(kEventLabels, QStringLiteral("FontSize"), s.EventFontSize);
    s.EventTextColor = ini.ReadInteger(kEventLabels, QStringLiteral("TextColor"), s.EventTextColor);
    return s;
}

// Every write is tried even after one fails: ok comes after &&, so a false ok never short-circuits
// the next write. The result is false if any single write returned false.
bool WriteDisplaySettings(TIniFile& ini, const TDisplaySettings& s) {
    bool ok = true;
    ok = ini.WriteBool(kGrid, QStringLiteral("GridVisible"), s.GridVisible) && ok;
    ok = ini.WriteBool(kGrid, QStringLiteral("AutoGrid"), s.AutoGrid) && ok;
    ok = ini.WriteString(kGrid, QStringLiteral("GridSpacingX"), s.GridSpacingX) && ok;
    ok = ini.WriteString(kGrid, QStringLiteral("GridSpacingY"), s.GridSpacingY) && ok;
    ok = ini.WriteInteger(kGrid, QStringLiteral("GridColor"), s.GridColor) && ok;
    ok = ini.WriteBool(kDepthLabels, QStringLiteral("ShowDepthLabels"), s.ShowDepthLabels) && ok;
    ok = ini.WriteString(kDepthLabels, QStringLiteral("LabelSpacing"), s.LabelSpacing) && ok;
    ok = ini.WriteString(kDepthLabels, QStringLiteral("FontName"), s.FontName) && ok;
    ok = ini.WriteString(kDepthLabels, QStringLiteral("FontSize"), s.FontSize) && ok;
    ok = ini.WriteInteger(kDepthLabels, QStringLiteral("TextColor"), s.TextColor) && ok;
    ok = ini.WriteString(kEventLabels, QStringLiteral("FontSize"), s.EventFontSize) && ok;
    ok = ini.WriteInteger(kEventLabels, QStringLiteral("TextColor"), s.EventTextColor) && ok;
    return ok;
}

TDisplayValues DisplayValuesFrom(const TDisplaySettings& s) {
    // number converts the text through std::string and StrToFloatDef. GridSpacingX "abc" gives
    // GridStepX 100.0, and "25" gives 25.0. The fallbacks match the TDisplaySettings initializers,
    // so a fresh settings file and an unparseable one show the same grid and labels.
    const auto number = [](const QString& text, double def) {
        return static_cast<double>(StrToFloatDef(text.toStdString(), def));
    };
    TDisplayValues v;
    v.ShowGrid = s.GridVisible;
    v.AutoScaleGrid = s.AutoGrid;
    v.GridStepX = number(s.GridSpacingX, 100.0);
    v.GridStepY = number(s.GridSpacingY, 100.0);
    v.GridLineColor = s.GridColor;
    v.DepthLabelsVisible = s.ShowDepthLabels;
    v.DepthLabelSpacing = number(s.LabelSpacing, 10.0);
    v.DepthLabelFontName = s.FontName;
    // Font sizes are parsed as integers with StrToIntDef, not with the float helper used for the
    // spacings.
    v.DepthLabelFontSize = StrToIntDef(s.FontSize.toStdString(), 12);
    v.DepthLabelColor = s.TextColor;
    v.EventLabelFontSize = StrToIntDef(s.EventFontSize.toStdString(), 24);
    v.EventLabelColor = s.EventTextColor;
    return v;
}

// Ports and bauds are inserted as given, so empty fields give lines such as "GPS: Port=, Baud=".
// The LCC line prints "Enabled" or "Disabled" instead of Yes/No.
QStringList SettingsSummaryLines(const TSettingsSummary& s) {
    return {
        QStringLiteral("=== SETTINGS SAVED ==="),
        QStringLiteral("GPS: Port=") + s.GpsPort + QStringLiteral(", Baud=") + s.GpsBaud,
        QStringLiteral("Sensor: Port=") + s.SensorPort + QStringLiteral(", Baud=") + s.SensorBaud +
            QStringLiteral(", Enabled=") + YesNo(s.SensorEnabled),
        QStringLiteral("Datum: ") + s.DatumName + QStringLiteral(", DTP=") + YesNo(s.UseDTP),
        QStringLiteral("TM: CM=") + s.CentralMeridian + QStringLiteral(", RefLat=") + s.ReferenceLatitude +
            QStringLiteral(", SF=") + s.ScaleFactor + QStringLiteral(", FE=") + s.FalseEasting +
            QStringLiteral(", FN=") + s.FalseNorthing,
        QStringLiteral("LCC: ") + (s.UseLCC ? QStringLiteral("Enabled") : QStringLiteral("Disabled")) +
            QStringLiteral(", SP1=") + s.LCCSP1 + QStringLiteral(", SP2=") + s.LCCSP2,
        QStringLiteral("======================"),
    };
}

// Every value comes from the stored geodetic section through the two lambdas. text gives an empty
// string for a missing key, and yesNo prints "No" for one. The block ends with a 40-dash rule
// between empty lines, which keeps successive session blocks in one file apart.
QStringList GeodesyHeaderBlock(const TIniFile& ini, const QDateTime& now) {
    const QString section = GeodeticSection();
    const auto text = [&](const char* key) {
        return ini.ReadString(section, QString::fromLatin1(key), QString());
    };
    const auto yesNo = [&](const char* key) {
        return YesNo(ini.ReadBool(section, QString::fromLatin1(key), false));
    };
    const QString comma = QStringLiteral(", ");
    return {
        QStringLiteral("=== SESSION START: ") + QString::fromStdString(FormatDateTime("hhnnsszzz", now)) +
            QStringLiteral(" ==="),
        QString(),
        QStringLiteral("--- ELLIPSOID ---"),
        QStringLiteral("Semi-Major Axis: ") + text("SemiMajorAxis"),
        QStringLiteral("Inverse Flattening: ") + text("InverseFlattening"),
        QString(),
        QStringLiteral("--- DATUM TRANSFORMATION ---"),
        QStringLiteral("Name of Datum: ") + text("Name of Datum"),
        QStringLiteral("Use DTP: ") + yesNo("Use DTP"),
        QStringLiteral("X/Y/Z Rotation: ") + text("X_Rotation") + comma + text("Y_Rotation") + comma +
            text("Z_Rotation"),
        QStringLiteral("X/Y/Z Shift: ") + text("X_Shift") + comma + text("Y_Shift") + comma + text("Z_Shift"),
        QStringLiteral("Scale PPM: ") + text("Scale_PPM"),
        QString(),
        QStringLiteral("--- TRANSVERSE MERCATOR ---"),
        QStringLiteral("Use TM: ") + yesNo("Use Projection"),
        QStringLiteral("CM: ") + text("Central_Meridian") + QStringLiteral(", Ref Lat: ") +
            text("Reference_Latitude") + QStringLiteral(", SF: ") + text("Scale_Factor"),
        QStringLiteral("FE: ") + text("False_Easting") + QStringLiteral(", FN: ") + text("False_Northing"),
        QString(),
        QStringLiteral("--- LAMBERT CONFORMAL CONIC ---"),
        QStringLiteral("Use LCC: ") + yesNo("cbUseLCCProjection"),
        QStringLiteral("SP1: ") + text("eLCCSP1") + QStringLiteral(", SP2: ") + text("eLCCSP2"),
        QStringLiteral("CP: ") + text("eLCCCP") + QStringLiteral(", CM: ") + text("eLCCM"),
        QStringLiteral("FE: ") + text("eLCCFE") + QStringLiteral(", FN: ") + text("eLCCFN"),
        QString(),
        QString(40, QLatin1Char('-')),
        QString(),
    };
}

// No separator is added, so logFolder must already end with one; the date text comes from
// DateString.
QString GeodesyLogPath(const QString& logFolder, const QDate& date) {
    return logFolder + DateString(date) + QStringLiteral(" Geodesy.txt");
}

// The file is read whole and written whole: its old lines are kept in memory, the new block is
// appended, and SaveLinesToFile writes the full list in a single call.
void WriteGeodesyLog(const QString& fileName, const TIniFile& ini, const QDateTime& now) {
    QStringList lines;
    QFile existing(fileName);
    if (existing.exists()) {
        // An existing file that cannot be opened throws before anything is written, with Qt's
        // error text in the message.
        if (!existing.open(QIODevice::ReadOnly))
            throw std::runtime_error("Cannot open file \"" + fileName.toStdString() + "\". " +
                                     existing.errorString().toStdString());
        QString text = AnsiToString(existing.readAll());
        // CR LF becomes LF, and one trailing newline is dropped before splitting, so no empty last
        // line is made: "A\r\nB\r\n" becomes "A\nB", which is two lines. An existing empty file
        // gives no lines and gets no title.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        if (!text.isEmpty()) lines = text.split(QLatin1Char('\n'));
    } else {
        // A new file starts with the title, a 40-character '=' rule and an empty line. The date
        // comes from now, the same time the block's session start uses.
        lines << QStringLiteral("GEODETIC PARAMETERS LOG - ") + DateString(now.date())
              << QString(40, QLatin1Char('=')) << QString();
    }
    lines += GeodesyHeaderBlock(ini, now);
    if (!SaveLinesToFile(fileName, lines))
        throw std::runtime_error("Cannot create file \"" + fileName.toStdString() +
                                 "\". The geodesy header was not written.");
}

} // namespace varnel
