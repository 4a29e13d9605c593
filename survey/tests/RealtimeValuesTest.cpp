// The real-time handlers' number reading (reported once per failing text), the fix quality's colour and
// the tick.
#include "survey/GnssSentences.h"
#include "survey/SettingNumbers.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// The reporter lambda appends each report to a list, so the end of the test can check how many
// reports there were and in what order. Five are expected: 'abc'; '1,5' only once, though it is
// given twice; 'x'; 'x' again after '2' was accepted; and '12.5' for the integer setting.
TEST(SettingNumbers, ABadTextIsReportedOnceUntilItChangesAndTheLastValidValueStays) {
    QStringList lines;
    TSettingNumbers numbers([&](const QString& line) { lines << line; });
    bool ok = true;
    EXPECT_EQ(numbers.Float("OffsetA", "abc", 7.5, &ok), 7.5); // nothing valid yet: the fallback
    EXPECT_FALSE(ok);
    // Spaces around the number are accepted. The text is valid, so the fallback 0 is not used and
    // ok turns true.
    EXPECT_EQ(numbers.Float("OffsetA", " 1.25 ", 0, &ok), 1.25);
    EXPECT_TRUE(ok);
    // A comma as the decimal sign is rejected. With no fallback given, the last valid value, 1.25,
    // comes back.
    EXPECT_EQ(numbers.Float("OffsetA", "1,5"), 1.25);
    EXPECT_EQ(numbers.Float("OffsetA", "1,5"), 1.25); // same text: no second line
    EXPECT_EQ(numbers.Float("OffsetA", "x"), 1.25);   // a new bad text is reported
    EXPECT_EQ(numbers.Float("OffsetA", "2"), 2.0);
    EXPECT_EQ(numbers.Float("OffsetA", "x"), 2.0); // bad again after a good one: reported again
    // A text with a fraction is not a valid integer, so the fallback 500 is returned.
    EXPECT_EQ(numbers.Int("TrackInterval", "12.5", 500), 500);
    EXPECT_EQ(numbers.Int("TrackInterval", "40"), 40);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "OffsetA: 'abc' is not a valid floating point value");
    EXPECT_EQ(lines[1], "OffsetA: '1,5' is not a valid floating point value");
    EXPECT_EQ(lines[2], "OffsetA: 'x' is not a valid floating point value");
    EXPECT_EQ(lines[3], "OffsetA: 'x' is not a valid floating point value");
    EXPECT_EQ(lines[4], "TrackInterval: '12.5' is not a valid integer value");
}

// Reports are kept per name. The second identical text adds nothing, a different text is reported,
// and after Clear the same text is reported again, giving three lines.
TEST(SettingNumbers, ReportOnceRepeatsOnlyAfterAChangeOrAClear) {
    QStringList lines;
    TSettingNumbers numbers([&](const QString& line) { lines << line; });
    numbers.ReportOnce("Lambert", "Lambert parameters rejected: bits 0x0040");
    numbers.ReportOnce("Lambert", "Lambert parameters rejected: bits 0x0040");
    numbers.ReportOnce("Lambert", "Lambert parameters rejected: bits 0x0001");
    numbers.Clear("Lambert");
    numbers.ReportOnce("Lambert", "Lambert parameters rejected: bits 0x0001");
    EXPECT_EQ(lines.size(), 3);
}

TEST(SentenceValues, FixQualityColours) {
    // Qualities 5 and -1 lie outside 0..4 and get yellow, the same as 3. Qualities 0 and 1 both
    // get red.
    const std::pair<int, TColor> cases[] = {{0, clRed},  {1, clRed},    {2, clAqua},   {3, clYellow},
                                            {4, clLime}, {5, clYellow}, {-1, clYellow}};
    for (auto [quality, colour] : cases)
        EXPECT_EQ(FixQualityColor(quality), colour) << quality;
}

} // namespace
