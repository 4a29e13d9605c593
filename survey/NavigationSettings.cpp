/*
 * Maps the INI sections for navigation, vessel shape and latency to their value structs, and holds
 * the rules these windows apply without a widget. Each read passes a default for every key, so a
 * missing key gives that default. Each write tries every key and reports false if any write
 * failed. The update-rate, fall-back and latency-colour rules turn texts into timer, edit and
 * colour values.
 */
#include "survey/NavigationSettings.h"

#include "platform/IniFile.h"
#include "platform/NumberText.h"

namespace varnel {

QString NavigationSection() {
    return QStringLiteral("NAVIGATION_SETTINGS");
}

TNavigationValues ReadNavigationValues(const TIniFile& ini) {
    const QString s = NavigationSection();
    TNavigationValues d;
    // A second, untouched instance supplies the default for each key, so each read falls back to
    // its own field's default.
    TNavigationValues v;
    v.VesselWidth = ini.ReadString(s, "VesselWidth", d.VesselWidth);
    v.TrackWidth = ini.ReadString(s, "TrackWidth", d.TrackWidth);
    v.TrackInterval = ini.ReadString(s, "TrackInterval", d.TrackInterval);
    v.VesselColor = ini.ReadInteger(s, "VesselColor", d.VesselColor);
    v.ColorTracklines1 = ini.ReadInteger(s, "ColorTracklines1", d.ColorTracklines1);
    v.ColorTracklines0 = ini.ReadInteger(s, "ColorTracklines0", d.ColorTracklines0);
    v.GridColor = ini.ReadInteger(s, "GridColor", d.GridColor);
    v.BackgroundColor = ini.ReadInteger(s, "BackgroundColor", d.BackgroundColor);
    // The key strings are matched exactly against the stored file, so they keep their spelling.
    v.LineOrDot = ini.ReadBool(s, "cLineOrDot", d.LineOrDot);
    v.DepthAlert = ini.ReadString(s, "edDepthAlert", d.DepthAlert);
    v.UpdateRate = ini.ReadString(s, "eUpdateRate", d.UpdateRate);
    return v;
}

bool WriteNavigationValues(TIniFile& ini, const TNavigationValues& v) {
    const QString s = NavigationSection();
    bool ok = ini.WriteString(s, "VesselWidth", v.VesselWidth);
    // The write comes before `&& ok`, so every key is still written after an earlier one failed.
    ok = ini.WriteString(s, "TrackWidth", v.TrackWidth) && ok;
    ok = ini.WriteString(s, "TrackInterval", v.TrackInterval) && ok;
    ok = ini.WriteInteger(s, "VesselColor", v.VesselColor) && ok;
    ok = ini.WriteInteger(s, "ColorTracklines1", v.ColorTracklines1) && ok;
    ok = ini.WriteInteger(s, "ColorTracklines0", v.ColorTracklines0) && ok;
    ok = ini.WriteInteger(s, "GridColor", v.GridColor) && ok;
    ok = ini.WriteInteger(s, "BackgroundColor", v.BackgroundColor) && ok;
    ok = ini.WriteBool(s, "cLineOrDot", v.LineOrDot) && ok;
    ok = ini.WriteString(s, "edDepthAlert", v.DepthAlert) && ok;
    ok = ini.WriteString(s, "eUpdateRate", v.UpdateRate) && ok;
    return ok;
}

TUpdateRate UpdateRateFor(const QString& text) {
    const int rate = StrToInt(text);
    // Rates below 20, 0 included, run at 20 ms and never reach the division. For "250" the result
    // is {250, "40"}; for "1000" it is {1000, "10"}, using integer division.
    if (rate < 20) return {20, QStringLiteral("500")};
    return {rate, QString::number(10000 / rate)};
}

QString EmptyTextFallback(const QString& editName) {
    // The names are matched case-sensitively against the edits' object names, so a renamed edit
    // loses its fall-back and gets an empty text.
    if (editName == QLatin1String("eUpdateRate")) return QStringLiteral("1000");
    if (editName == QLatin1String("TrackInterval") || editName == QLatin1String("edDepthAlert1"))
        return QStringLiteral("0");
    if (editName == QLatin1String("TrackWidth") || editName == QLatin1String("VesselWidth"))
        return QStringLiteral("2");
    return {};
}

QString VesselShapeSection() {
    return QStringLiteral("VESSEL_SHAPE");
}

TVesselShapeTexts ReadVesselShape(const TIniFile& ini) {
    const QString s = VesselShapeSection();
    const auto number = [&](const char* key, double def) {
        // Each value is read as a number and written back out as text, so a stored text is shown
        // in its numeric form rather than as typed.
        return QString::fromStdString(FloatToStr(ini.ReadFloat(s, key, def)));
    };
    TVesselShapeTexts t;
    // The circle count is read as an integer; 2 is its missing-key value.
    t.Amount = QString::number(ini.ReadInteger(s, "Number of circles", 2));
    t.Interval = number("Cirecle offset interval", 10);
    t.Radius = number("Radious of first circle", 10);
    t.BowArrow = number("Arrow length to bow", 100);
    t.SideArrow = number("Left right offset of arrow", 0);
    return t;
}

TVesselShapeTexts DefaultVesselShape() {
    // The braces follow the field order Amount, Interval, Radius, BowArrow, SideArrow. The side
    // arrow therefore defaults to "10" here, while a missing key reads as 0.
    return {"2", "10", "10", "100", "10"};
}

bool WriteVesselShape(TIniFile& ini, const TVesselShapeTexts& t) {
    const QString s = VesselShapeSection();
    // The texts are written as they are, unconverted; ReadVesselShape converts them on the next
    // read.
    bool ok = ini.WriteString(s, "Number of circles", t.Amount);
    ok = ini.WriteString(s, "Cirecle offset interval", t.Interval) && ok;
    ok = ini.WriteString(s, "Radious of first circle", t.Radius) && ok;
    ok = ini.WriteString(s, "Arrow length to bow", t.BowArrow) && ok;
    ok = ini.WriteString(s, "Left right offset of arrow", t.SideArrow) && ok;
    return ok;
}

int ReadLatencyTolerance(const TIniFile& ini) {
    return ini.ReadInteger("LATENCY", "eLatencyTol", 500);
}

bool WriteLatencyTolerance(TIniFile& ini, const QString& text) {
    return ini.WriteString("LATENCY", "eLatencyTol", text);
}

std::optional<TColor> LatencyColor(const QString& current, const QString& tolerance) {
    int c = 0, t = 0;
    // Both texts must parse as integers. For example, "300" against "500" gives clLime, and "500"
    // against "500" gives clRed because the test is strict.
    if (!TryStrToInt(current.toStdString(), c) || !TryStrToInt(tolerance.toStdString(), t))
        return std::nullopt;
    return c < t ? clLime : clRed;
}

} // namespace varnel
