// The real-time handlers' number reading (reported once per failing text) and the values taken from
// received sentences by field position.
#include "hydro/NmeaDecoding.h"
#include "survey/GnssSentences.h"
#include "survey/SettingNumbers.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(SettingNumbers, ABadTextIsReportedOnceUntilItChangesAndTheLastValidValueStays) {
    QStringList lines;
    TSettingNumbers numbers([&](const QString& line) { lines << line; });
    bool ok = true;
    EXPECT_EQ(numbers.Float("OffsetA", "abc", 7.5, &ok), 7.5); // nothing valid yet: the fallback
    EXPECT_FALSE(ok);
    EXPECT_EQ(numbers.Float("OffsetA", " 1.25 ", 0, &ok), 1.25);
    EXPECT_TRUE(ok);
    EXPECT_EQ(numbers.Float("OffsetA", "1,5"), 1.25);
    EXPECT_EQ(numbers.Float("OffsetA", "1,5"), 1.25); // same text: no second line
    EXPECT_EQ(numbers.Float("OffsetA", "x"), 1.25);   // a new bad text is reported
    EXPECT_EQ(numbers.Float("OffsetA", "2"), 2.0);
    EXPECT_EQ(numbers.Float("OffsetA", "x"), 2.0); // bad again after a good one: reported again
    EXPECT_EQ(numbers.Int("TrackInterval", "12.5", 500), 500);
    EXPECT_EQ(numbers.Int("TrackInterval", "40"), 40);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "OffsetA: 'abc' is not a valid floating point value");
    EXPECT_EQ(lines[1], "OffsetA: '1,5' is not a valid floating point value");
    EXPECT_EQ(lines[2], "OffsetA: 'x' is not a valid floating point value");
    EXPECT_EQ(lines[3], "OffsetA: 'x' is not a valid floating point value");
    EXPECT_EQ(lines[4], "TrackInterval: '12.5' is not a valid integer value");
}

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

std::string WithChecksum(const std::string& body) {
    return "$" + body + "*" + NmeaChecksumHex(body);
}

TEST(SentenceValues, FieldsAreReadByPositionWithEmptyFieldsKept) {
    struct Case {
        std::string line;
        std::optional<double> heading, speed, rtk;
    };
    const Case cases[] = {
        {"$HEHDT,274.07,T", 274.07, {}, {}},
        {WithChecksum("HEHDT,274.07,T"), 274.07, {}, {}},
        {"$HEHDT,,T", {}, {}, {}},
        // the empty magnetic course does not shift the speed field
        {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", {}, 5.5, {}},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", {}, 5.5, {}},
        {"$GPVTG,054.7,T,,M,,N,010.2,K", {}, {}, {}}, // empty speed: unchanged
        {"$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", {}, 22.4, {}},
        {"$GPRMC,123519,V,,,,,,,230394,,", {}, {}, {}},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,-1.0,084.4,230394,,", {}, {}, {}},
        {WithChecksum("GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,"), {}, {}, 592.3},
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", {}, {}, {}},
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,,M,,", {}, {}, {}},
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,,M,46.9,M,,", {}, {}, {}},
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4", {}, {}, {}}, // cut short
        // a checksum that does not match changes nothing
        {"$HEHDT,274.07,T*00", {}, {}, {}},
        {"$GPVTG,054.7,T,,M,005.5,N,010.2,K*00", {}, {}, {}},
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*00", {}, {}, {}},
        {"$GPGSV,3,1,11,HDT,RMC", {}, {}, {}}, // the type is the address, not any substring
        // beyond a double's range: finite as a long double, infinite as the double the values hold
        {"$GPVTG,054.7,T,,M,1E666,N,010.2,K", {}, {}, {}},
        {"$HEHDT,-1E999,T", {}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TSentenceValues v = ReadSentenceValues(c.line);
        EXPECT_EQ(v.Heading.has_value(), c.heading.has_value());
        if (c.heading && v.Heading) {
            EXPECT_DOUBLE_EQ(*v.Heading, *c.heading);
        }
        EXPECT_EQ(v.SpeedKnots.has_value(), c.speed.has_value());
        if (c.speed && v.SpeedKnots) {
            EXPECT_DOUBLE_EQ(*v.SpeedKnots, *c.speed);
        }
        EXPECT_EQ(v.RTKAntennaHeight.has_value(), c.rtk.has_value());
        if (c.rtk && v.RTKAntennaHeight) {
            EXPECT_NEAR(*v.RTKAntennaHeight, *c.rtk, 1e-9);
        }
    }
}

// The GGAs that the receiver decodes mark the time of its position, with or without a fix.
TEST(SentenceValues, GgaSentencesAreMarkedWithWhetherTheyCarryAPosition) {
    const struct {
        std::string line;
        bool gga, position;
    } cases[] = {
        {"$GNGGA,090535.70,4100.1290592,N,02830.0752888,E,1,09,1.6,46.108,M,37.120,M,,*4D", true, true},
        {"$GNGGA,090535.30,,,,,0,04,99.9,,M,,M,,*4C", true, false}, // fix lost: empty position
        {"$GPGGA,123519.00,0000.000,N,00000.000,E,1,08,0.9,545.4,M,46.9,M,,", true, false}, // 0,0
        {"$GPGGA,123519.00,4807.038,S,01131.000,W,4,08,0.9,545.4", true, true}, // 10 fields: decoded
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08", false, false},         // too few fields
        {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*00", false, false},
        {"$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TSentenceValues v = ReadSentenceValues(c.line);
        EXPECT_EQ(v.Gga, c.gga);
        EXPECT_EQ(v.GgaPosition, c.position);
    }
}

TEST(SentenceValues, FixQualityColours) {
    const std::pair<int, TColor> cases[] = {{0, clRed},  {1, clRed},    {2, clAqua},   {3, clYellow},
                                            {4, clLime}, {5, clYellow}, {-1, clYellow}};
    for (auto [quality, colour] : cases)
        EXPECT_EQ(FixQualityColor(quality), colour) << quality;
}

} // namespace
