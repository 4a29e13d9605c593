// The live survey's settings: each number keeps its text and what the text reads as, and a text that
// does not convert is reported when the live path reads it, as reading the text itself reports it.
#include "survey/SurveySettings.h"
#include "survey/SettingNumbers.h"

#include <gtest/gtest.h>
#include <vector>

using namespace varnel;

namespace {

enum class Kind { Float, Int };

struct FieldCase {
    const char* field; // the settings field the text is typed into
    Kind kind;
    const char* text;
    std::optional<double> value; // none: the text does not convert
    const char* error;           // the conversion error's message when it does not
};

const FieldCase kCases[] = {
    // Offsets: metres and m/s, decimal point whatever the locale, blanks around ignored.
    {"OffsetA", Kind::Float, "0.50", 0.5, ""},
    {"OffsetA", Kind::Float, " -1.25 ", -1.25, ""},
    {"OffsetA", Kind::Float, "1,5", std::nullopt, "'1,5' is not a valid floating point value"},
    {"OffsetA", Kind::Float, "1.5m", std::nullopt, "'1.5m' is not a valid floating point value"},
    {"OffsetC", Kind::Float, "2", 2.0, ""},
    {"OffsetC", Kind::Float, "", std::nullopt, "'' is not a valid floating point value"},
    {"SV", Kind::Float, "1500", 1500.0, ""},
    {"SV", Kind::Float, "1.5E3", 1500.0, ""},
    {"SV", Kind::Float, "fast", std::nullopt, "'fast' is not a valid floating point value"},
    {"TideHt", Kind::Float, "-0.35", -0.35, ""},
    {"TideHt", Kind::Float, "0.3.5", std::nullopt, "'0.3.5' is not a valid floating point value"},
    // Datum and projection: decimals; the vessel shape's circle count an integer.
    {"SemiMajorAxis", Kind::Float, "6378137", 6378137.0, ""},
    {"SemiMajorAxis", Kind::Float, "", std::nullopt, "'' is not a valid floating point value"},
    {"CentralMeridian", Kind::Float, "27", 27.0, ""},
    {"ScaleFactor", Kind::Float, "0,9996", std::nullopt, "'0,9996' is not a valid floating point value"},
    {"CircleCount", Kind::Int, "2", 2.0, ""},
    {"CircleCount", Kind::Int, "2.5", std::nullopt, "'2.5' is not a valid integer value"},
    // Navigation: integers for widths and the track interval, metres for the alarm.
    {"VesselPenWidth", Kind::Int, "2", 2.0, ""},
    {"VesselPenWidth", Kind::Int, "2.5", std::nullopt, "'2.5' is not a valid integer value"},
    {"TrackPenWidth", Kind::Int, " 15 ", 15.0, ""},
    {"TrackPenWidth", Kind::Int, "", std::nullopt, "'' is not a valid integer value"},
    {"TrackTickInterval", Kind::Int, "500", 500.0, ""},
    {"TrackTickInterval", Kind::Int, "x20", std::nullopt, "'x20' is not a valid integer value"},
    {"ShallowAlarmDepth", Kind::Float, "0.5", 0.5, ""},
    {"ShallowAlarmDepth", Kind::Float, "deep", std::nullopt, "'deep' is not a valid floating point value"},
};

TSettingText Parse(const FieldCase& c) {
    return c.kind == Kind::Float ? FloatSetting(QString::fromUtf8(c.text))
                                 : IntSetting(QString::fromUtf8(c.text));
}

TEST(SurveySettings, EachFieldKeepsItsTextAndWhatItReadsAs) {
    for (const FieldCase& c : kCases) {
        const TSettingText s = Parse(c);
        const std::string what = std::string(c.field) + " \"" + c.text + "\"";
        EXPECT_EQ(s.Text, QString::fromUtf8(c.text)) << what;
        EXPECT_EQ(s.Value.has_value(), c.value.has_value()) << what;
        if (s.Value && c.value) EXPECT_DOUBLE_EQ(*s.Value, *c.value) << what;
        EXPECT_EQ(s.Error, QString::fromUtf8(c.error)) << what;
    }
}

// The live path reads the parse state as it read the text: the same numbers, the same last valid value
// while a text does not convert, one report per failing text and again after a valid one.
TEST(SurveySettings, ReadingTheParseStateReportsAsReadingTheText) {
    std::vector<QString> fromTexts, fromSettings;
    TSettingNumbers byText([&](const QString& line) { fromTexts.push_back(line); });
    TSettingNumbers bySetting([&](const QString& line) { fromSettings.push_back(line); });
    for (const FieldCase& c : kCases) {
        const QString label = QString::fromLatin1(c.field);
        const TSettingText s = Parse(c);
        // Each text read three times, as per sentence: reported once.
        for (int i = 0; i < 3; ++i) {
            bool okText = false, okSetting = false;
            double a = 0, b = 0;
            if (c.kind == Kind::Float) {
                a = byText.Float(label, s.Text, -7.0, &okText);
                b = bySetting.Float(label, s, -7.0, &okSetting);
            } else {
                a = byText.Int(label, s.Text, -7, &okText);
                b = bySetting.Int(label, s, -7, &okSetting);
            }
            EXPECT_EQ(a, b) << c.field << " \"" << c.text << "\"";
            EXPECT_EQ(okText, okSetting) << c.field << " \"" << c.text << "\"";
            EXPECT_EQ(okSetting, c.value.has_value()) << c.field << " \"" << c.text << "\"";
            EXPECT_EQ(bySetting.Reported(label), byText.Reported(label)) << c.field;
        }
    }
    EXPECT_EQ(fromSettings, fromTexts);
    // The table's bad texts, each reported once, under its field's label.
    ASSERT_EQ(fromSettings.size(), 12u);
    EXPECT_EQ(fromSettings.front(), "OffsetA: '1,5' is not a valid floating point value");
    EXPECT_EQ(fromSettings.back(), "ShallowAlarmDepth: 'deep' is not a valid floating point value");
}

TEST(SurveySettings, ABadTextKeepsTheLastValidValueUntilItIsMended) {
    TSettingNumbers numbers;
    EXPECT_DOUBLE_EQ(numbers.Float("A", FloatSetting("abc"), 9.0), 9.0) << "none valid yet: the fall-back";
    EXPECT_EQ(numbers.Reported("A"), "A: 'abc' is not a valid floating point value");
    EXPECT_DOUBLE_EQ(numbers.Float("A", FloatSetting("0.75"), 9.0), 0.75);
    EXPECT_TRUE(numbers.Reported("A").isEmpty());
    EXPECT_DOUBLE_EQ(numbers.Float("A", FloatSetting("0,8"), 9.0), 0.75) << "the last valid value";
    EXPECT_EQ(numbers.Int("Track Interval", IntSetting("x"), 20), 20);
    EXPECT_EQ(numbers.Int("Track Interval", IntSetting("7"), 20), 7);
}

TEST(SurveySettings, TheGridNeedsTheDeviceSettingsAndTheVesselShape) {
    TSurveySettings settings;
    EXPECT_FALSE(LiveGridSettings(settings));
    settings.Device = TDeviceSettingsValues{};
    settings.Device->Grid.SemiMajorAxis = FloatSetting("6378137");
    settings.Device->Grid.CentralMeridian = FloatSetting("27");
    EXPECT_FALSE(LiveGridSettings(settings)) << "no vessel shape yet";
    settings.Shape = TVesselShapeSettings{IntSetting("2"), FloatSetting("10"), FloatSetting("15"),
                                          FloatSetting("100"), FloatSetting("12")};
    const std::optional<TGridSettings> t = LiveGridSettings(settings);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->SemiMajorAxis.Value, 6378137.0);
    EXPECT_EQ(t->CentralMeridian.Text, "27");
    EXPECT_EQ(t->CircleCount.Value, 2.0);
    EXPECT_EQ(t->CircleStep.Value, 10.0);
    EXPECT_EQ(t->FirstRadius.Value, 15.0);
    EXPECT_EQ(t->BowArrow.Value, 100.0);
    EXPECT_EQ(t->SideArrow.Value, 12.0);
}

// The grid texts read as the settings hold them: the circle count as an integer, every other field
// as a decimal, each keeping its text.
TEST(SurveySettings, GridTextsKeepTheirParseStates) {
    TGridTexts texts;
    texts.Flattening = " 298.257223563 ";
    texts.LccFalseNorthing = "5e5";
    texts.CircleCount = "3.0";
    texts.BowArrow = "3.0";
    const TGridSettings s = GridSettingsOf(texts);
    EXPECT_EQ(s.Flattening.Text, " 298.257223563 ");
    EXPECT_DOUBLE_EQ(*s.Flattening.Value, 298.257223563);
    EXPECT_EQ(s.LccFalseNorthing.Value, 500000.0);
    EXPECT_EQ(s.CircleCount.Error, "'3.0' is not a valid integer value");
    EXPECT_EQ(s.BowArrow.Value, 3.0);
    EXPECT_EQ(s.SemiMajorAxis.Error, "'' is not a valid floating point value");
}

TEST(SurveySettings, TrackColoursByFixQuality) {
    TNavigationSettingsValues n;
    n.TrackFixedColor = clGreen;
    n.TrackFloatColor = clOlive;
    n.TrackGridColor = clGray;
    EXPECT_EQ(n.TrackColor(TTrackColor::Fixed), clGreen);
    EXPECT_EQ(n.TrackColor(TTrackColor::Float), clOlive);
    EXPECT_EQ(n.TrackColor(TTrackColor::Grid), clGray);
}

} // namespace
