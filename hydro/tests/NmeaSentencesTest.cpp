// The NMEA field split, the checksum, the coordinates, the GGA fields by meaning, and the one decoding of
// each sentence that both the receiver's state and Sondara's sentence handler read, without a receiver.
#include "hydro/NmeaDecoding.h"
#include "platform/testing/SerialCaptures.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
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

std::string WithChecksum(const std::string& body) {
    return "$" + body + "*" + NmeaChecksumHex(body);
}

TEST(NmeaSentence, FieldsAreReadByPositionWithEmptyFieldsKept) {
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
        const TNmeaSentence v = DecodeNmeaSentence(c.line);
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
TEST(NmeaSentence, GgaSentencesAreMarkedWithWhetherTheyCarryAPosition) {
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
        const TNmeaSentence v = DecodeNmeaSentence(c.line);
        EXPECT_EQ(v.Gga(), c.gga);
        EXPECT_EQ(v.GgaPosition(), c.position);
    }
}

// What the receiver's state takes from a line, by the state after it (no sentence before it).
struct TTaken {
    double latitude = 0, speed = 0, course = 0;
    int fix = 0;
};

TTaken Taken(const TNmeaSentence& sentence) {
    TNmeaState state;
    ApplyNmeaSentence(sentence, state);
    return {state.Latitude, state.Speed, state.Course, state.FixQuality};
}

// One rule for the sentence type feeds the receiver's state and Sondara's values alike: a line that
// starts with '$', whose characters 4 to 6 (after the two-letter talker) name the type. Mended: Sondara's
// values took the type from the last three characters of the address of any line, so they were read
// from lines that the receiver never decodes ("GPGGA" without '$', "$GGA" without a talker) and not
// from a GGA that it does decode ("$GPGGAX").
TEST(NmeaSentence, OneTypeRuleForTheReceiverAndSondara) {
    const std::string gga = "GGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,";
    const struct {
        std::string line;
        TNmeaType type;
        bool taken;   // the receiver's state takes a position, a speed or a course from it
        bool sondara; // Sondara's handler reads a heading, a speed or an antenna height from it
    } cases[] = {
        {"$GP" + gga, TNmeaType::GGA, true, true},
        {"$GN" + gga, TNmeaType::GGA, true, true},                // any talker
        {"$GPGGAX," + gga.substr(4), TNmeaType::GGA, true, true}, // characters 4 to 6
        {"GP" + gga, TNmeaType::None, false, false},              // no '$': no sentence
        {"$" + gga, TNmeaType::None, false, false},               // no talker: the type would be "A,1"
        {"$IIGGA", TNmeaType::GGA, false, false},                 // the type alone: too few fields for either
        {"$GPG", TNmeaType::None, false, false},                  // shorter than 6 characters
        {"$HEHDT,274.07,T", TNmeaType::HDT, false, true},
        {"HEHDT,274.07,T", TNmeaType::None, false, false},
        {"$HDT,274.07,T", TNmeaType::None, false, false},
        {"!HEHDT,274.07,T", TNmeaType::None, false, false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", TNmeaType::VTG, true, true},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", TNmeaType::None, false, false},
        {"$VTG,054.7,T,034.4,M,005.5,N,010.2,K", TNmeaType::None, false, false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", TNmeaType::RMC, true, true},
        {"$RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", TNmeaType::None, false, false},
        {"$GPGSV,3,1,11,HDT,RMC", TNmeaType::None, false, false}, // the type, not any substring
        {"$GPZDA,201530.00,04,07,2002,00,00", TNmeaType::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TNmeaSentence v = DecodeNmeaSentence(c.line);
        EXPECT_EQ(v.Type, c.type);
        const TTaken t = Taken(v);
        EXPECT_EQ(t.latitude != 0 || t.speed != 0 || t.course != 0, c.taken);
        EXPECT_EQ(v.Heading || v.SpeedKnots || v.RTKAntennaHeight, c.sondara);
        // A GGA that Sondara marks as decoded is one whose position the state takes.
        EXPECT_EQ(v.GgaPosition(), c.type == TNmeaType::GGA && t.latitude != 0);
    }
}

// The receiver's values and Sondara's come from the same fields with their own number rules: the
// receiver reads a field that does not convert as 0 and needs the sentence's fields through its last
// one; Sondara's values need a number and nothing else, from as many fields as the sentence has.
TEST(NmeaSentence, EachValueKeepsItsReadingRule) {
    struct Case {
        const char* line;
        bool complete;
        std::optional<double> speedKmh, speedKnots, course;
        std::optional<int> fix;
        std::optional<double> rtk;
    };
    const Case cases[] = {
        {"$GPRMC,,A,4807.038,N,01131.000,E,022.4,084.4,,003.1,W", true, 22.4 * 1.852, 22.4, 84.4, {}, {}},
        {"$GPRMC,,A,4807.038,N,01131.000,E,022.4", false, {}, 22.4, {}, {}, {}}, // 8 fields
        {"$GPRMC,,A,4807.038,N,01131.000,E,x,084.4,,003.1,W", true, 0, {}, 84.4, {}, {}},
        {"$GPRMC,,A,4807.038,N,01131.000,E,-1.0,084.4,,,", true, -1.852, {}, 84.4, {}, {}},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", true, 10.2, 5.5, 54.7, {}, {}},
        {"$GPVTG,054.7,T,034.4,M,005.5,N", false, {}, 5.5, {}, {}, {}}, // 7 fields
        {"$GPVTG,,,,,,,,", true, {}, {}, {}, {}, {}},
        {"$GPGGA,,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", true, {}, {}, {}, 4, 592.3},
        {"$GPGGA,,4807.038,N,01131.000,E,4.0,08,0.9,545.4,M,46.9,M,,", true, {}, {}, {}, 0, 592.3},
        {"$GPGGA,,4807.038,N,01131.000,E,x,08,0.9,545.4,M,46.9,M,,", true, {}, {}, {}, 0, {}},
        {"$GPGGA,,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,", true, {}, {}, {}, {}, {}},
        {"$GPGGA,,4807.038,N,01131.000,E,4,08,0.9", false, {}, {}, {}, {}, {}}, // 9 fields
    };
    const auto same = [](const std::optional<double>& got, const std::optional<double>& want) {
        EXPECT_EQ(got.has_value(), want.has_value());
        if (got && want) {
            EXPECT_NEAR(*got, *want, 1e-9);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TNmeaSentence v = DecodeNmeaSentence(c.line);
        EXPECT_EQ(v.Complete, c.complete);
        same(v.Speed, c.speedKmh);
        same(v.SpeedKnots, c.speedKnots);
        same(v.Course, c.course);
        EXPECT_EQ(v.FixQuality, c.fix);
        same(v.RTKAntennaHeight, c.rtk);
    }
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
