// Depth telegrams without a window: the type table against the C library's sscanf, refused formats,
// channels without a value, the correction for sound velocity and draft, the profile line and the
// shallow-water alarm.
#include "survey/DepthTelegram.h"
#include "survey/DeviceSettings.h"

#include <QStringList>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>

using namespace varnel;

namespace {

// sscanf in the C locale, whatever the process's; EOF counts as 0 values.
int CScan(const std::string& line, const std::string& format, double& a, double& b) {
    // newlocale builds a separate "C" locale and uselocale switches only this thread to it, so
    // sscanf reads '.' as the decimal point whatever the process locale says; the previous locale
    // is put back before the object is freed.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t old = uselocale(c);
    const int n = std::sscanf(line.c_str(), format.c_str(), &a, &b);
    uselocale(old);
    freelocale(c);
    // Clamping EOF to 0 lets a taken line that scans nothing match ReadDepthTelegram's Count of 0;
    // -1 is left for refused formats, which never reach this helper.
    return n < 0 ? 0 : n;
}

// One table row: the type looked up by name, an optional format that replaces the type's own, the
// telegram line, whether the type must take it, and a label for the trace.
struct TypeCase {
    const char* type;
    const char* format; // nullptr: the type's own
    std::string line;
    bool taken;
    const char* what;
};

// The head is 7 characters of "$ODC,B," plus 35 'X', 42 in all, and it carries the ",B," marker
// that "$ODC,12.5" lacks.
const std::string kOdcHead = "$ODC,B," + std::string(35, 'X'); // 42 characters without blanks

// Counts and values are checked against the C library's own sscanf on the same line and format,
// not against numbers written by hand.
TEST(DepthTelegram, TypeTableScansAsTheCLibraryDoes) {
    const TypeCase cases[] = {
        {"Varnel HXV", nullptr, "$VRHXV00,12.34,12.60", true, "depth and battery"},
        {"Varnel HXV", nullptr, "$VRHXV00,12.34", true, "no battery value"},
        {"Varnel HXV", nullptr, "$HXV,12.34,12.60", true, "%*8s swallows the comma: nothing"},
        {"Varnel HXV", nullptr, "$VRHXV00,,12.60", true, "empty depth field stops the scan"},
        {"Varnel HXV", nullptr, "$SDDPT,10.0,0.5", false, "no marker"},
        {"NMEA DPT", nullptr, "$SDDPT,10.0,0.5*6F", true, "depth"},
        {"NMEA DPT", nullptr, "$GPDPT,003.5", true, "leading zeros"},
        {"NMEA DPT", nullptr, "$SDDPT,,0.5", true, "empty field"},
        {"NMEA DBT", nullptr, "$SDDBT,32.8,f,10.0,M,5.5,F*2A", true, "metres after feet"},
        {"NMEA DBT", nullptr, "$SDDBT,,f,10.0,M,,F", true, "empty feet field stops the scan"},
        {"Varnel XDR HI", nullptr, "$PVXDHI1,12.34", true, "high"},
        {"Varnel XDR LO", nullptr, "$PVXDHI1,12.34,$PVXDLO1,14.56", true, "low"},
        {"Varnel XDR LO", nullptr, "$PVXDHI1,12.34", false, "no XDLO marker"},
        {"Varnel XDR H/L", nullptr, "$PVXDHI1,12.34,$PVXDLO1,14.56", true, "high and low"},
        {"Varnel XDR H/L", nullptr, "$PVXDHI1,12.34,$PVXDLO1,", true, "high only"},
        {"ODC HI", nullptr, kOdcHead + ",12.5", true, "42-character head"},
        {"ODC HI", nullptr, "$ODC,12.5", false, "no ,B, marker"},
        {"OTHER", "%*s %lf", "DEPTH 7.25", true, "the user's format"},
        {"OTHER", "%*s %lf", "garbage", true, "every line is taken; nothing scanned"},
    };
    // For each row: look up the type, choose the format, read the line, check Taken, then compare
    // the count and values of taken lines with CScan.
    for (const TypeCase& c : cases) {
        // Every failure in this iteration is tagged with type, line and label, so the failing row
        // can be told apart.
        SCOPED_TRACE(std::string(c.type) + ": " + c.line + " (" + c.what + ")");
        const TSBESTelegramType* type = FindSBESTelegramType(c.type);
        // A name missing from the type table stops the test here, before the null type is
        // dereferenced.
        ASSERT_NE(type, nullptr);
        const std::string format = c.format ? c.format : type->Format;
        const TTelegramValues v = ReadDepthTelegram(c.line, c.type, format);
        EXPECT_EQ(v.Taken, c.taken);
        // A line that is not taken has nothing scanned to compare.
        if (!c.taken) continue;
        // The -1 starting values are read only where sscanf assigned them, as n guards below.
        double a = -1, b = -1;
        const int n = CScan(c.line, format, a, b);
        // ASSERT, so the value checks below never run against a count that already differs.
        ASSERT_EQ(v.Count, n);
        // The values in the type's order.
        std::optional<double> first, second;
        const std::string t = c.type;
        if (t == "Varnel HXV") {
            first = v.RawHi;
            second = v.Battery;
        } else if (t == "Varnel XDR LO") {
            first = v.RawLo;
            EXPECT_FALSE(v.RawHi);
        } else if (t == "Varnel XDR H/L") {
            first = v.RawHi;
            second = v.RawLo;
        } else {
            first = v.RawHi;
            EXPECT_FALSE(v.RawLo);
        }
        // A field is present exactly when sscanf converted that many values; a taken line that
        // scans nothing leaves both fields empty.
        EXPECT_EQ(first.has_value(), n >= 1);
        EXPECT_EQ(second.has_value(), n >= 2);
        if (n >= 1) {
            // Exact equality, not a tolerance: the value must be the very double the C library's
            // conversion gives.
            EXPECT_EQ(*first, a);
        }
        if (n >= 2) {
            EXPECT_EQ(*second, b);
        }
    }
}

// A format ReadDepthTelegram refuses is still taken, but Count is -1 with a FormatError, unlike a
// format that merely scans zero values.
TEST(DepthTelegram, EveryBuiltInFormatPassesAndRefusedFormatsScanNothing) {
    for (const TSBESTelegramType& type : SBESTelegramTypes()) {
        // Entries without a built-in format have nothing to check here.
        if (!type.Format) continue;
        // The line carries a fragment of each type's marker; only that the format is not refused
        // is checked, not what it scans.
        const TTelegramValues v = ReadDepthTelegram("HXV DPT DBT XDHI XDLO ,B,", type.Item, type.Format);
        EXPECT_GE(v.Count, 0) << type.Item << ": " << v.FormatError;
    }
    // The refused rows cover a %s conversion, a %n, three assigned doubles and an empty format.
    const struct {
        const char* type;
        const char* format;
        const char* line;
    } refused[] = {
        {"NMEA DPT", "%s", "$SDDPT,10.0"},
        {"NMEA DPT", "%*6s,%lf%n", "$SDDPT,10.0"},
        {"NMEA DPT", "%lf,%lf,%lf", "$SDDPT,1,2,3"},
        {"OTHER", "", "12.5"}, // "OTHER" with the emptied edit
    };
    // Each refused format must still take the line, report Count -1 with a reason, and set no
    // value at all.
    for (const auto& r : refused) {
        const TTelegramValues v = ReadDepthTelegram(r.line, r.type, r.format);
        EXPECT_TRUE(v.Taken) << r.format;
        EXPECT_EQ(v.Count, -1) << r.format;
        EXPECT_FALSE(v.FormatError.empty()) << r.format;
        EXPECT_FALSE(v.RawHi || v.RawLo || v.Battery) << r.format;
    }
    // A format that assigns fewer values than the type carries: the missing ones are no values.
    const TTelegramValues hxv = ReadDepthTelegram("$VRHXV00,12.34,12.60", "Varnel HXV", "%*8s,%lf");
    // With "%*8s,%lf" only the depth is assigned, so Battery stays empty although the line carries
    // 12.60.
    EXPECT_EQ(hxv.Count, 1);
    EXPECT_EQ(hxv.RawHi, 12.34);
    EXPECT_FALSE(hxv.Battery);
    // A text that is no type takes no line.
    EXPECT_FALSE(ReadDepthTelegram("$SDDPT,10.0", "NMEA XYZ", "%*6s,%lf").Taken);
}

// ChannelDepth gives a depth only for a present, finite, non-zero value.
TEST(DepthTelegram, ZeroAndNonFiniteValuesAreNoDepth) {
    EXPECT_FALSE(ChannelDepth(std::nullopt));
    EXPECT_FALSE(ChannelDepth(0.0));
    // -0.0 compares equal to 0.0, so it is no depth either.
    EXPECT_FALSE(ChannelDepth(-0.0));
    EXPECT_FALSE(ChannelDepth(std::nan("")));
    // HUGE_VAL is positive infinity and is refused like NaN.
    EXPECT_FALSE(ChannelDepth(HUGE_VAL));
    EXPECT_EQ(ChannelDepth(0.01), 0.01);
    // sscanf's %lf accepts "nan", so the line yields one value, which ChannelDepth then refuses.
    const TTelegramValues v = ReadDepthTelegram("$SDDPT,nan", "NMEA DPT", "%*6s,%lf");
    ASSERT_EQ(v.Count, 1);
    EXPECT_FALSE(ChannelDepth(v.RawHi));
}

// The expected depths fit raw × SV / 1500 + draft: 10.0 × 1530 / 1500 = 10.2, plus 0.5 gives 10.7.
TEST(DepthCorrection, SoundVelocityAndDraftTable) {
    TSettingNumbers numbers;
    const struct {
        // An empty trueHi, trueLo or svUsed means no corrected value is expected.
        std::optional<double> rawHi, rawLo, draft;
        double sv;
        std::optional<double> trueHi, trueLo, svUsed;
        const char* what;
    } cases[] = {
        {10.0, std::nullopt, 0.5, 1500, 10.5, std::nullopt, 1500, "DPT 10.0, SV 1500, draft 0.5"},
        {10.0, std::nullopt, 0.5, 1530, 10.7, std::nullopt, 1530, "SV 1530"},
        {10.0, 20.0, 0.5, 1500, 10.5, 20.5, 1500, "both channels"},
        {std::nullopt, 20.0, 0.5, 1500, std::nullopt, 20.5, 1500,
         "XDR LO: the high channel stays without depth"},
        {10.0, std::nullopt, std::nullopt, 1500, std::nullopt, std::nullopt, std::nullopt, "no draft"},
        {10.0, std::nullopt, 0.5, 0, std::nullopt, std::nullopt, std::nullopt, "no sound velocity"},
        {10.0, std::nullopt, 0.5, std::nan(""), std::nullopt, std::nullopt, std::nullopt,
         "NaN sound velocity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the fixed velocity is set; every other member of the source keeps its default.
        TSoundVelocitySource source;
        source.SoundVelocity = c.sv;
        const TDepthCorrection r = CorrectDepths(c.rawHi, c.rawLo, c.draft, source, numbers);
        // ASSERT, so the dereferences below only happen when a depth is present.
        ASSERT_EQ(r.TrueHi.has_value(), c.trueHi.has_value());
        ASSERT_EQ(r.TrueLo.has_value(), c.trueLo.has_value());
        if (c.trueHi) {
            // The tolerance covers the inexact binary result of scaling by SV / 1500.
            EXPECT_NEAR(*r.TrueHi, *c.trueHi, 1e-12);
        }
        if (c.trueLo) {
            EXPECT_NEAR(*r.TrueLo, *c.trueLo, 1e-12);
        }
        EXPECT_EQ(r.SoundVelocityUsed, c.svUsed);
        // The draft counts as used exactly when a velocity was used, so a failed correction
        // reports neither.
        EXPECT_EQ(r.DraftUsed.has_value(), c.svUsed.has_value());
        EXPECT_EQ(r.NoDraft, !c.draft);
    }
}

TEST(DepthCorrection, ProfileGivesEachChannelItsLineAndBadLinesGiveNoVelocity) {
    QStringList lines;
    // Every line the correction reports is collected here and checked at the end of the test.
    TSettingNumbers numbers([&](const QString& line) { lines << line; });
    QStringList column;
    for (int k = 0; k < 20; ++k)
        column << QString::number(1400 + k); // line k: 1400 + k m/s
    column[3] = QStringLiteral("abc");
    column[4] = QStringLiteral("-1");
    TSoundVelocitySource source{1500, true, &column};
    // 12.4 takes line 12, 12.5 line 13; the logged velocity is the high channel's.
    TDepthCorrection c = CorrectDepths(12.4, 12.5, 0.0, source, numbers);
    EXPECT_NEAR(*c.TrueHi, 12.4 * 1412 / 1500, 1e-12);
    EXPECT_NEAR(*c.TrueLo, 12.5 * 1413 / 1500, 1e-12);
    EXPECT_EQ(c.SoundVelocityUsed, 1412);
    // Past the last line: the last line, reported once.
    c = CorrectDepths(50.0, std::nullopt, 0.0, source, numbers);
    EXPECT_NEAR(*c.TrueHi, 50.0 * 1419 / 1500, 1e-12);
    // The result is unchecked; this second depth past the end is there to show, through the report
    // count below, that the overrun is reported once.
    CorrectDepths(60.0, std::nullopt, 0.0, source, numbers);
    // A line that is no number (reported) and one that is not above 0: no velocity, no depth.
    c = CorrectDepths(3.0, 4.0, 0.0, source, numbers);
    EXPECT_FALSE(c.TrueHi);
    EXPECT_FALSE(c.TrueLo);
    EXPECT_TRUE(c.NoSoundVelocity);
    EXPECT_FALSE(c.SoundVelocityUsed);
    EXPECT_FALSE(c.DraftUsed);
    // An empty column.
    const QStringList empty;
    // An empty column has no line for any depth, so there is no velocity, and no report is added.
    c = CorrectDepths(3.0, std::nullopt, 0.0, {1500, true, &empty}, numbers);
    EXPECT_FALSE(c.TrueHi);
    EXPECT_TRUE(c.NoSoundVelocity);
    // Two reports in all: the overrun, made once for 50.0 and 60.0, and the 'abc' line.
    ASSERT_EQ(lines.size(), 2) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains("20 lines")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "SV Column line 3: 'abc' is not a valid floating point value");
}

// Shallow when depth ≤ alarm with the button down, Normal when deeper, None with the button up or
// no depth; 2.0 against 2.0 is Shallow.
TEST(DepthAlarm, AtOrAboveTheAlarmDepthOnlyWithTheButtonDown) {
    const struct {
        std::optional<double> depth;
        double alarm;
        bool down;
        TDepthAlarm verdict;
    } cases[] = {
        {2.0, 2.0, true, TDepthAlarm::Shallow}, {2.01, 2.0, true, TDepthAlarm::Normal},
        {1.0, 2.0, false, TDepthAlarm::None},   {std::nullopt, 2.0, true, TDepthAlarm::None},
        {0.5, 0.5, true, TDepthAlarm::Shallow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepthAlarmFor(c.depth, c.alarm, c.down), c.verdict)
            << c.depth.value_or(-1) << " " << c.down;
    // Only the type that fills just the low channel follows it; H/L, which fills both, does not.
    EXPECT_TRUE(FollowsLowChannel("Varnel XDR LO"));
    EXPECT_FALSE(FollowsLowChannel("Varnel XDR H/L"));
}

} // namespace
