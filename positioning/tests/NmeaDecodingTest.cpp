// GGA, RMC and VTG taken into the receiver's members and events, fed line by line as the receiver
// decodes them.
#include "hydro/NmeaDecoding.h"
#include "positioning/VarnelSerialGPS.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using varnel::TVarnelSerialGPS;

namespace {

// A line as the receiver takes it: decoded once, then dispatched.
void Dispatch(TVarnelSerialGPS& gps, const std::string& line) {
    // Every line goes through DecodeNmeaSentence and then DispatchSentence, so checksum handling
    // and field splitting are part of what each case checks, not only the sentence handlers.
    gps.DispatchSentence(varnel::DecodeNmeaSentence(line));
}

// One tolerance serves every value. 1e-9 absorbs rounding between expectations written as 48 +
// 7.038 / 60 and the receiver's own arithmetic. A wrong thousandth of a minute, about 1.7e-5
// degrees, still fails.
constexpr double kTol = 1e-9; // degrees, km/h, metres

// The receiver's decoded values and how many events the lines raised.
struct Decoded {
    // The zero defaults match what a receiver holds before any sentence, so a case whose lines are
    // all ignored expects every field and count to be zero.
    double latitude = 0, longitude = 0, altitude = 0, speed = 0, course = 0;
    int fix = 0, satellites = 0;
    // These count calls of OnPosition3DChange and OnSpeedChange. A repeated sentence that changes
    // no value must leave the count unchanged.
    int positionEvents = 0, speedEvents = 0;
};

// Each call builds a new receiver, so values and counts come only from the given lines. The
// members are read once after the last line, so a case checks the final state and not the steps in
// between.
Decoded Decode(const std::vector<std::string>& lines) {
    TVarnelSerialGPS gps;
    Decoded d;
    // The handlers only count calls. The values an event carries are checked in
    // PositionEventCarriesTheNewValues.
    gps.OnPosition3DChange = [&](QObject*, long double, long double, long double) { ++d.positionEvents; };
    gps.OnSpeedChange = [&](QObject*, long double) { ++d.speedEvents; };
    for (const std::string& line : lines)
        Dispatch(gps, line);
    d.latitude = gps.Latitude;
    d.longitude = gps.Longitude;
    d.altitude = gps.Altitude;
    d.speed = gps.Speed;
    d.course = gps.Course;
    d.fix = gps.FixQuality;
    d.satellites = gps.Satellites;
    return d;
}

// Empty time field and no *hh suffix, yet it decodes: latitude kLat, longitude kLon, altitude
// 545.4 m, fix 1 and 8 satellites from field 08.
const std::string kGga = "$GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
// The same fix with S and W, which negates both coordinates: -48.1173 and -11.516666...
const std::string kGgaSouthWest = "$GPGGA,,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,";
// The Checked lines carry a checksum after '*', so the checked path is exercised beside the
// unchecked one.
const std::string kGgaChecked = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// RMC speed is in knots and is stored in km/h: 22.4 × 1.852 = 41.4848, with course 84.4. The Rmc
// case expects position 0, 0, so its latitude and longitude fields are not taken.
const std::string kRmc = "$GPRMC,,A,4807.038,N,01131.000,E,022.4,084.4,,003.1,W";
const std::string kRmcChecked = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
// Speed comes from the field before K (10.2 km/h) and course from the field before T (54.7). The
// knots field 5.5 and the magnetic course 34.4 are left unused, as the Vtg case shows.
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K";
const std::string kVtgChecked = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
constexpr double kLat = 48.1173;            // 48 + 7.038 / 60
constexpr double kLon = 11.0 + 31.0 / 60.0; // 11.516666...

struct DecodeCase {
    const char* name;
    std::vector<std::string> lines;
    Decoded want;
};

// GoogleTest finds this overload by argument-dependent lookup in the same unnamed namespace, so
// failure messages print the case name instead of the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class NmeaDecoding : public ::testing::TestWithParam<DecodeCase> {};

// EXPECT rather than ASSERT, so one failing case reports every mismatching member at once.
TEST_P(NmeaDecoding, MembersAndEvents) {
    const DecodeCase& c = GetParam();
    const Decoded got = Decode(c.lines);
    EXPECT_NEAR(got.latitude, c.want.latitude, kTol);
    EXPECT_NEAR(got.longitude, c.want.longitude, kTol);
    EXPECT_NEAR(got.altitude, c.want.altitude, kTol);
    EXPECT_NEAR(got.speed, c.want.speed, kTol);
    EXPECT_NEAR(got.course, c.want.course, kTol);
    EXPECT_EQ(got.fix, c.want.fix);
    EXPECT_EQ(got.satellites, c.want.satellites);
    EXPECT_EQ(got.positionEvents, c.want.positionEvents);
    EXPECT_EQ(got.speedEvents, c.want.speedEvents);
}

// {latitude, longitude, altitude, speed, course, fix, satellites, position events, speed events}
INSTANTIATE_TEST_SUITE_P(
    Sentences, NmeaDecoding,
    ::testing::Values(
        DecodeCase{"GgaNorthEast", {kGga}, {kLat, kLon, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"GgaRepeatedRaisesOnce", {kGga, kGga}, {kLat, kLon, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"GgaSouthWest", {kGgaSouthWest}, {-kLat, -kLon, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"AnyTalker",
                   {"$GNGGA,,4807.038,N,01131.000,E,4,12,0.9,545.4,M,46.9,M,,"},
                   {kLat, kLon, 545.4, 0, 0, 4, 12, 1, 0}},
        DecodeCase{"EmptyAltitudeKeepsPrevious",
                   {kGga, "$GLGGA,,4808.000,N,01131.000,E,1,08,0.9,,M,46.9,M,,"},
                   {48 + 8.0 / 60, kLon, 545.4, 0, 0, 1, 8, 2, 0}},
        DecodeCase{"GgaCutToNineFieldsIgnored",
                   {"$GPGGA,,4807.038,N,01131.000,E,1,08,0.9"},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        DecodeCase{"FixQualityNotANumberGivesZero",
                   {kGga, "$GPGGA,,4807.038,N,01131.000,E,x,08,0.9,545.4,M,46.9,M,,"},
                   {kLat, kLon, 545.4, 0, 0, 0, 8, 1, 0}},
        DecodeCase{"EmptyFixAndSatellitesKept",
                   {kGga, "$GPGGA,,4807.038,N,01131.000,E,,,0.9,545.4,M,46.9,M,,"},
                   {kLat, kLon, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"GgaWithoutFixGoesToZeroZero",
                   {kGga, "$GPGGA,,,,,,0,00,,,M,,M,,"},
                   {0, 0, 545.4, 0, 0, 0, 0, 2, 0}},
        DecodeCase{"CoordinateWithoutDecimalPoint",
                   {"$GPGGA,,4807,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"},
                   {0, kLon, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"LowerCaseHemisphereReadsTwoDegreeDigits",
                   {"$GPGGA,,4807.038,N,01131.000,w,1,08,0.9,545.4,M,46.9,M,,"},
                   {kLat, 1 + 131.0 / 60, 545.4, 0, 0, 1, 8, 1, 0}},
        DecodeCase{"Rmc", {kRmc}, {0, 0, 0, 41.4848, 84.4, 0, 0, 0, 1}},
        DecodeCase{"RmcCutToEightFieldsIgnored",
                   {"$GPRMC,,A,4807.038,N,01131.000,E,022.4"},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        DecodeCase{
            "VoidRmcStillUpdates", {"$GPRMC,,V,,,,,001.0,270.0,,,"}, {0, 0, 0, 1.852, 270, 0, 0, 0, 1}},
        DecodeCase{"Vtg", {kVtg}, {0, 0, 0, 10.2, 54.7, 0, 0, 0, 1}},
        DecodeCase{"SameSpeedRaisesOnce", {kVtg, kVtg}, {0, 0, 0, 10.2, 54.7, 0, 0, 0, 1}},
        DecodeCase{"EmptyVtgChangesNothing", {kVtg, "$GPVTG,,,,,,,,"}, {0, 0, 0, 10.2, 54.7, 0, 0, 0, 1}},
        DecodeCase{"ShortAndUnhandledSentences",
                   {"$GPGG", "$GPZDA,201530.00,04,07,2002,00,00",
                    "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", "$GPHDT,274.07,T"},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        DecodeCase{"MatchingChecksumsDecoded",
                   {kGgaChecked, kRmcChecked, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48"},
                   {kLat, kLon, 545.4, 10.2, 54.7, 1, 8, 1, 2}},
        // A bit error must not move the vessel: wrong checksums change nothing.
        DecodeCase{"WrongChecksumsIgnored",
                   {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48",
                    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4",
                    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B",
                    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*XX"},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        DecodeCase{"BitErrorInTextIgnored",
                   {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", kVtgChecked,
                    "$GPGGA,123519,4907.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"},
                   {kLat, kLon, 545.4, 10.2, 54.7, 1, 8, 1, 1}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(NmeaDecodingEvents, RmcRaisesSpeedBeforeCourseVtgAfter) {
    TVarnelSerialGPS gps;
    std::vector<double> courseSeenAtSpeedEvent;
    gps.OnSpeedChange = [&](QObject* sender, long double) {
        EXPECT_EQ(sender, &gps);
        courseSeenAtSpeedEvent.push_back(gps.Course);
    };
    Dispatch(gps, kRmc); // course 84.4 is stored after the event
    Dispatch(gps, kVtg); // course 54.7 is stored before the event
    ASSERT_EQ(courseSeenAtSpeedEvent.size(), 2u);
    EXPECT_DOUBLE_EQ(courseSeenAtSpeedEvent[0], 0);
    EXPECT_DOUBLE_EQ(courseSeenAtSpeedEvent[1], 54.7);
}

// The event's three arguments must equal what the sentence stored, here the negated south-west
// coordinates and 545.4 m.
TEST(NmeaDecodingEvents, PositionEventCarriesTheNewValues) {
    TVarnelSerialGPS gps;
    long double lat = 0, lon = 0, alt = 0;
    gps.OnPosition3DChange = [&](QObject*, long double a, long double b, long double c) {
        lat = a;
        lon = b;
        alt = c;
    };
    Dispatch(gps, kGgaSouthWest);
    EXPECT_NEAR(static_cast<double>(lat), -kLat, kTol);
    EXPECT_NEAR(static_cast<double>(lon), -kLon, kTol);
    EXPECT_NEAR(static_cast<double>(alt), 545.4, kTol);
}

// A throwing handler never escapes Dispatch, but it ends the rest of that sentence. GGA stored
// latitude before its event, so latitude holds. RMC stored speed before its event, but the course
// step after the event never ran.
TEST(NmeaDecodingEvents, HandlerExceptionEndsTheSentenceSilently) {
    TVarnelSerialGPS gps;
    gps.OnPosition3DChange = [](QObject*, long double, long double, long double) {
        throw std::runtime_error("handler");
    };
    gps.OnSpeedChange = [](QObject*, long double) { throw std::runtime_error("handler"); };
    EXPECT_NO_THROW(Dispatch(gps, kGga));
    EXPECT_NO_THROW(Dispatch(gps, kRmc));
    EXPECT_NEAR(gps.Latitude, kLat, kTol); // stored before the event
    EXPECT_NEAR(gps.Speed, 41.4848, kTol);
    EXPECT_DOUBLE_EQ(gps.Course, 0); // the RMC's course step did not run
}

} // namespace
