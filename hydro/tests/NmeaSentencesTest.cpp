// The NMEA field split, the checksum, the coordinates and the GGA fields by meaning, without a receiver.
#include "hydro/NmeaDecoding.h"
#include "platform/testing/SerialCaptures.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

using namespace varnel;

namespace {

TEST(NmeaFields, SplitKeepsEmptyFields) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(SplitNmeaFields(""), V{""});
    EXPECT_EQ(SplitNmeaFields("$GPGGA,,"), (V{"$GPGGA", "", ""}));
    EXPECT_EQ(SplitNmeaFields(",a,"), (V{"", "a", ""}));
    // Fields by position, as RMC, VTG and HDT readers take them.
    const V rmc = SplitNmeaFields("$GPRMC,,V,,,,,001.0,270.0,,,");
    ASSERT_EQ(rmc.size(), 12u);
    EXPECT_EQ(rmc[2], "V");
    EXPECT_EQ(rmc[8], "270.0");
    EXPECT_EQ(SplitNmeaFields("a*b", '*'), (V{"a", "b"}));
}

TEST(NmeaFields, CoordinateToDegrees) {
    struct Case {
        const char* value;
        const char* hemisphere;
        long double degrees;
    } cases[] = {
        {"4807.038", "N", 48.1173L},
        {"4807.038", "S", -48.1173L},
        {"01131.000", "E", 11 + 31.0L / 60},
        {"01131.000", "W", -(11 + 31.0L / 60)},
        {"01131.000", "w", 1 + 131.0L / 60}, // case-sensitive: read as a latitude
        {"4807.038", "", 48.1173L},
        {"4807", "N", 0}, // no decimal point
        {"4.5", "N", 0},  // point before position 3
        {"", "N", 0},
        {"48x7.0", "N", 48}, // minutes that do not convert give 0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(NmeaCoordToDegrees(c.value, c.hemisphere)),
                    static_cast<double>(c.degrees), 1e-12)
            << c.value << " " << c.hemisphere;
}

TEST(NmeaChecksum, MatchMismatchAndAbsent) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", true}, // lower-case hex
        {"!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C", true},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", true}, // no checksum
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48*", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4G", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NmeaChecksumOk(c.line), c.ok) << c.line;
}

// The digits the check compares are the ones the NTRIP client's GGA carries.
TEST(NmeaChecksum, HexDigits) {
    EXPECT_EQ(NmeaChecksumHex("GPGGA"), "56");
    EXPECT_EQ(NmeaChecksumHex(""), "00");
    EXPECT_EQ(NmeaChecksumHex("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), "48");
}

// The GGA fields by position; a sentence cut short leaves the later ones empty, and the address is
// not looked at.
TEST(NmeaGga, FieldsByMeaning) {
    const TGgaSentence g = ReadGgaFields(
        SplitNmeaFields("$GNGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,37.1,M,1.0,0001"));
    EXPECT_EQ(g.Time, "094512.00");
    EXPECT_EQ(g.Latitude, "4059.1234");
    EXPECT_EQ(g.LatitudeHemisphere, "N");
    EXPECT_EQ(g.Longitude, "02901.5678");
    EXPECT_EQ(g.LongitudeHemisphere, "E");
    EXPECT_EQ(g.Quality, "4");
    EXPECT_EQ(g.Satellites, "12");
    EXPECT_EQ(g.Hdop, "0.8");
    EXPECT_EQ(g.Altitude, "45.3");
    EXPECT_EQ(g.Separation, "37.1");

    const TGgaSentence cut =
        ReadGgaFields(SplitNmeaFields("$GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3"));
    EXPECT_EQ(cut.Altitude, "45.3");
    EXPECT_EQ(cut.Separation, "");
    const TGgaSentence none = ReadGgaFields(SplitNmeaFields(""));
    EXPECT_EQ(none.Time, "");
    EXPECT_EQ(none.Quality, "");
}

// A receiver's run at 10 Hz as it sent it: every sentence carries a matching checksum, and its GGAs
// read by meaning follow the fix from RTK fixed through float and the lost fix to autonomous.
TEST(NmeaGga, ACapturedRunReadSentenceBySentence) {
    const std::vector<std::string> lines = varnel::testing::SerialCaptureLines("gnss-rtk-run-10hz.nmea");
    ASSERT_EQ(lines.size(), 186u);
    std::string qualities;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const size_t star = line.find('*');
        ASSERT_NE(star, std::string::npos);
        EXPECT_TRUE(NmeaChecksumOk(line));
        const auto fields = SplitNmeaFields(std::string_view(line).substr(0, star));
        if (fields[0] != "$GNGGA") continue;
        const TGgaSentence g = ReadGgaFields(fields);
        qualities += g.Quality;
        EXPECT_EQ(g.Latitude.empty(), g.Quality == "0");
        EXPECT_EQ(g.Altitude.empty(), g.Quality == "0");
        EXPECT_EQ(g.Time.size(), 9u);
    }
    EXPECT_EQ(qualities, std::string(47, '4') + std::string(6, '5') + "0000" + "111");
}

} // namespace
