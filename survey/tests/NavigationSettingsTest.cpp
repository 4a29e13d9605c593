// Stored values and rules of the navigation settings, vessel shape and latency windows.
#include "survey/NavigationSettings.h"
#include "platform/ConvertError.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// Members are built in declaration order, so dir exists before path asks it for a file path, and
// path is set before ini is constructed from it; the file itself need not exist yet.
class StoredSettings : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Returns the raw bytes of the ini file, or an empty array when it cannot be opened, for
    // example before anything has been written.
    QByteArray Text() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString path = dir.filePath("Sondara.INI");
    TIniFile ini{path};
};

TEST_F(StoredSettings, NavigationKeysMissingValuesAndRoundTrip) {
    // On an empty directory every key is missing, so each field shows the value used for a missing
    // key.
    const TNavigationValues missing = ReadNavigationValues(ini);
    EXPECT_EQ(missing.VesselWidth, "3");
    EXPECT_EQ(missing.TrackWidth, "3");
    EXPECT_EQ(missing.TrackInterval, "20");
    // Mended: missing colours are those of the window's design, not black on black, with track
    // colours that stand out on the white background.
    EXPECT_EQ(missing.VesselColor, clNavy);
    EXPECT_EQ(missing.BackgroundColor, clWhite);
    EXPECT_EQ(missing.ColorTracklines1, clGreen);
    EXPECT_EQ(missing.ColorTracklines0, clOlive);
    EXPECT_EQ(missing.GridColor, clGray);
    EXPECT_TRUE(missing.LineOrDot);
    EXPECT_EQ(missing.DepthAlert, "1");
    EXPECT_EQ(missing.UpdateRate, "20");

    TNavigationValues v;
    v.VesselWidth = "4";
    v.TrackInterval = "7";
    v.VesselColor = clNavy;
    v.GridColor = 0xC0C0C0;
    v.BackgroundColor = clBlack; // a stored black stays black
    v.LineOrDot = false;
    v.DepthAlert = "2.5";
    v.UpdateRate = "1000";
    ASSERT_TRUE(WriteNavigationValues(ini, v));
    // The values are read back through a new TIniFile on the same path rather than through ini.
    const TNavigationValues back = ReadNavigationValues(TIniFile(path));
    EXPECT_EQ(back.VesselWidth, "4");
    EXPECT_EQ(back.TrackInterval, "7");
    EXPECT_EQ(back.VesselColor, clNavy);
    EXPECT_EQ(back.GridColor, 0xC0C0C0);
    EXPECT_EQ(back.BackgroundColor, clBlack);
    EXPECT_FALSE(back.LineOrDot);
    EXPECT_EQ(back.DepthAlert, "2.5");
    EXPECT_EQ(back.UpdateRate, "1000");
    const QByteArray text = Text();
    const char* order[] = {"VesselWidth=",      "TrackWidth=",       "TrackInterval=", "VesselColor=",
                           "ColorTracklines1=", "ColorTracklines0=", "GridColor=",     "BackgroundColor=",
                           "cLineOrDot=",       "edDepthAlert=",     "eUpdateRate="};
    // Checks that the keys follow the section header in the listed order: each search starts at
    // the previous key's position, and a key that is absent (-1) or found earlier fails.
    qsizetype at = text.indexOf("[NAVIGATION_SETTINGS]");
    ASSERT_GE(at, 0);
    for (const char* key : order) {
        const qsizetype next = text.indexOf(key, at);
        EXPECT_GT(next, at) << key;
        at = next;
    }
}

TEST(UpdateRate, TimerIntervalAndTrackInterval) {
    // Each case is the typed text, the expected timer interval in ms and the expected track
    // interval text. "19", "0" and "-5" give the same result as "20", so rates below 20 act as 20;
    // "20000" keeps 20000 and gives a track interval of "0".
    const std::tuple<const char*, int, const char*> cases[] = {
        {"1000", 1000, "10"}, {"20", 20, "500"}, {"2000", 2000, "5"}, {"3000", 3000, "3"},
        {"19", 20, "500"},    {"0", 20, "500"},  {"-5", 20, "500"},   {"20000", 20000, "0"},
    };
    for (auto [text, timer, track] : cases) {
        const TUpdateRate r = UpdateRateFor(text);
        EXPECT_EQ(r.TimerInterval, timer) << text;
        EXPECT_EQ(r.TrackInterval, track) << text;
    }
    // Text that is not an integer, "12.5" included, throws instead of being clamped.
    EXPECT_THROW(UpdateRateFor("fast"), EConvertError);
    EXPECT_THROW(UpdateRateFor("12.5"), EConvertError);

    // The text each named control takes when it is emptied; GridColor's is the empty string.
    const std::pair<const char*, const char*> fallbacks[] = {{"eUpdateRate", "1000"}, {"TrackInterval", "0"},
                                                             {"TrackWidth", "2"},     {"VesselWidth", "2"},
                                                             {"edDepthAlert1", "0"},  {"GridColor", ""}};
    for (auto [name, text] : fallbacks)
        EXPECT_EQ(EmptyTextFallback(name), text) << name;
}

TEST_F(StoredSettings, VesselShapeKeysAsSpelledAndNumbersInShortestForm) {
    TVesselShapeTexts missing = ReadVesselShape(ini);
    EXPECT_EQ(missing.Amount, "2");
    EXPECT_EQ(missing.Interval, "10");
    EXPECT_EQ(missing.Radius, "10");
    EXPECT_EQ(missing.BowArrow, "100");
    EXPECT_EQ(missing.SideArrow, "0"); // a missing key is 0, "Default" gives 10

    // DefaultVesselShape differs from the missing-key values only where checked here: its side
    // arrow is 10, not 0.
    ASSERT_TRUE(WriteVesselShape(ini, DefaultVesselShape()));
    const QByteArray text = Text();
    for (const char* line :
         {"Number of circles=2", "Cirecle offset interval=10", "Radious of first circle=10",
          "Arrow length to bow=100", "Left right offset of arrow=10"})
        EXPECT_TRUE(text.contains(line)) << line;

    TVesselShapeTexts typed = DefaultVesselShape();
    // "12.50" is written as typed and read back in its shortest form, "12.5"; "long" does not
    // convert, so it reads as the missing-key 100.
    typed.Radius = "12.50";
    typed.BowArrow = "long";
    ASSERT_TRUE(WriteVesselShape(ini, typed));
    const TVesselShapeTexts back = ReadVesselShape(TIniFile(path));
    EXPECT_EQ(back.Radius, "12.5");
    EXPECT_EQ(back.BowArrow, "100"); // not a number: the missing-key value
}

TEST_F(StoredSettings, LatencyToleranceAndColour) {
    // The tolerance is 500 when the key is missing, and again when the stored text, such as "7x",
    // is not an integer.
    EXPECT_EQ(ReadLatencyTolerance(ini), 500);
    ASSERT_TRUE(WriteLatencyTolerance(ini, "75"));
    EXPECT_EQ(ReadLatencyTolerance(TIniFile(path)), 75);
    ASSERT_TRUE(WriteLatencyTolerance(ini, "7x")); // stored as typed, read back as the default
    EXPECT_EQ(ReadLatencyTolerance(TIniFile(path)), 500);

    // Each case is current latency, tolerance and expected colour: below the tolerance is lime,
    // equal or above is red ("500" against "500"), and an empty or non-integer text on either
    // side, such as "4.5", gives no colour.
    const std::tuple<const char*, const char*, std::optional<TColor>> cases[] = {
        {"499", "500", clLime}, {"500", "500", clRed}, {"501", "500", clRed}, {"0", "1", clLime},
        {"12", "", {}},         {"", "500", {}},       {"3", "4.5", {}},
    };
    for (auto [current, tolerance, colour] : cases)
        EXPECT_EQ(LatencyColor(current, tolerance), colour) << current << " / " << tolerance;
}

} // namespace
