#include "survey/SurveySettings.h"

#include "platform/ConvertError.h"
#include "platform/NumberText.h"

namespace varnel {

namespace {

template <typename Convert> TSettingText Parsed(const QString& text, Convert convert) {
    TSettingText s;
    s.Text = text;
    try {
        s.Value = static_cast<double>(convert(text));
    } catch (const EConvertError& e) {
        s.Error = QString::fromStdString(e.what());
    }
    return s;
}

} // namespace

TSettingText FloatSetting(const QString& text) {
    return Parsed(text, [](const QString& t) { return StrToFloat(t); });
}

TSettingText IntSetting(const QString& text) {
    return Parsed(text, [](const QString& t) { return StrToInt(t); });
}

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

std::optional<TGridTexts> GridTextsOf(const TSurveySettings& settings) {
    if (!settings.Device || !settings.Shape) return std::nullopt;
    TGridTexts t = settings.Device->Grid;
    const TVesselShapeSettings& v = *settings.Shape;
    t.CircleCount = v.Amount;
    t.CircleStep = v.Interval;
    t.FirstRadius = v.Radius;
    t.SideArrow = v.SideArrow;
    t.BowArrow = v.BowArrow;
    return t;
}

} // namespace varnel
