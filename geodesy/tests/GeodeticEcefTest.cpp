#include "geodesy/GeodeticEcef.h"

#include "geodesy/AngleUnits.h"

#include "geodesy/TextRoutines.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace varnel {
namespace {

constexpr long double kA = 6378137, kF = 1 / 298.257223563L;

struct Geodetic {
    long double latitude, longitude, height;
};

Geodetic ReadGeodetic(const std::string& text) {
    long double v[3] = {NAN, NAN, NAN};
    EXPECT_EQ(ScanLongDoubles(text, v, 3), 3) << text;
    return {v[0], v[1], v[2]};
}

// A point gives the same texts whatever ellipsoids came before it: three of them in turn, the same a
// with another f, and a zero of either sign.
TEST(GeodeticEcef, ResultsDoNotDependOnTheEllipsoidsBefore) {
    const long double ellipsoids[][2] = {{kA, kF},
                                         {6378388, 1 / 297.0L},
                                         {6377397.155L, 1 / 299.1528128L},
                                         {kA, 1 / 297.0L},
                                         {0.0L, kF},
                                         {-0.0L, kF},
                                         {kA, 0},
                                         {kA, -0.0L}};
    const long double point[3] = {41.5L, 29.25L, 120.5L};
    const auto texts = [&](int e) {
        const long double a = ellipsoids[e][0], f = ellipsoids[e][1];
        const std::string ecef = GeodeticToEcef(point[0], point[1], point[2], a, f);
        long double xyz[3];
        ScanLongDoubles(ecef, xyz, 3);
        return ecef + " | " + EcefToGeodetic(xyz[0], xyz[1], xyz[2], a, f, DefaultOutputPrecisions());
    };
    const int count = static_cast<int>(std::size(ellipsoids));
    std::vector<std::string> alone;
    for (int e = 0; e < count; ++e) {
        texts((e + 1) % count); // another ellipsoid just before
        alone.push_back(texts(e));
    }
    for (int round = 0; round < 3; ++round)
        for (int e = 0; e < count; ++e)
            for (int other : {(e + round + 1) % count, (e + 2 * round + 3) % count}) {
                texts(other);
                EXPECT_EQ(texts(e), alone[static_cast<size_t>(e)]) << "ellipsoid " << e << " after " << other;
            }
}

TEST(GeodeticEcef, EquatorAndPole) {
    EXPECT_EQ(GeodeticToEcef(0, 0, 0, kA, kF), "6378137\t0\t0");
    long double xyz[3];
    ASSERT_EQ(ScanLongDoubles(GeodeticToEcef(90, 0, 0, kA, kF), xyz, 3), 3);
    // At the pole X is of rounding size (π is rounded to double) and Z is the polar radius a(1 − f).
    EXPECT_LT(std::fabs(xyz[0]), 1e-9L);
    EXPECT_EQ(xyz[1], 0);
    EXPECT_NEAR(xyz[2], kA * (1 - kF), 1e-8L);
}

TEST(GeodeticEcef, RoundTripKeepsThePrintedDecimals) {
    // Latitudes and longitudes in all four quadrants, ±120° included, and a range of heights: the
    // geodetic text comes back within half a unit of its last printed decimal.
    const Geodetic points[] = {
        {41.015137L, 28.979530L, 38.5L},
        {-33.8688L, 151.2093L, 0},
        {51.5L, -0.1278L, 1200},
        {-54.8L, -68.3L, -30},
        {10, 120, 0},
        {-10, -120, 5000},
        {89.5L, 45, 0},
        {-89.5L, -135, 20200000},
        {0, 180, 0},
        {0.000001L, -179.999999L, 1},
        {60, 90, -6000},
        {-25, -90, 100},
    };
    for (const Geodetic& p : points) {
        long double xyz[3];
        ASSERT_EQ(ScanLongDoubles(GeodeticToEcef(p.latitude, p.longitude, p.height, kA, kF), xyz, 3), 3);
        const Geodetic back =
            ReadGeodetic(EcefToGeodetic(xyz[0], xyz[1], xyz[2], kA, kF, varnel::DefaultOutputPrecisions()));
        EXPECT_NEAR(back.latitude, p.latitude, 0.5e-8L) << static_cast<double>(p.latitude);
        EXPECT_NEAR(back.longitude, p.longitude, 0.5e-8L) << static_cast<double>(p.longitude);
        EXPECT_NEAR(back.height, p.height, 0.5e-3L) << static_cast<double>(p.height);
    }
}

TEST(GeodeticEcef, EcefToGeodeticWritesTheOutputPrecisions) {
    EXPECT_EQ(EcefToGeodetic(kA, 0, 0, kA, kF, varnel::DefaultOutputPrecisions()),
              "0.00000000\t0.00000000\t0.000");
    EXPECT_EQ(EcefToGeodetic(-kA, 0, 0, kA, kF, varnel::DefaultOutputPrecisions()),
              "0.00000000\t180.00000000\t0.000")
        << "longitude in (-180, 180]";
    EXPECT_EQ(EcefToGeodetic(0, -kA - 10, 0, kA, kF, varnel::DefaultOutputPrecisions()),
              "0.00000000\t-90.00000000\t10.000");

    testing::TestPrecisions precisions;
    precisions.deg = "3";
    precisions.dist = "0";
    EXPECT_EQ(EcefToGeodetic(0, kA + 1.4L, 0, kA, kF, precisions), "0.000\t90.000\t1");
    precisions.deg = "x";
    EXPECT_THROW(EcefToGeodetic(kA, 0, 0, kA, kF, precisions), EConvertError);
    precisions.deg = "3";
    precisions.dist = "1.0";
    EXPECT_THROW(EcefToGeodetic(kA, 0, 0, kA, kF, precisions), EConvertError);
}

TEST(GeodeticEcef, DegenerateLatitudeGivesEmptyText) {
    struct Case {
        long double x, y, z, a, f;
        const char* why;
    } cases[] = {
        {0, 0, 6000000, kA, kF, "on the polar axis, north"},
        {0, 0, -6356752, kA, kF, "on the polar axis, south"},
        {0, 0, 0, kA, kF, "the origin"},
        {1e-6L, 0, 6356752, kA, kF, "a hair off the polar axis"},
        {NAN, 0, 0, kA, kF, "not a number"},
        {kA, 0, 0, 0, kF, "zero semi-major axis"},
        {kA, 0, 0, kA, 3, "flattening without an ellipse"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EcefToGeodetic(c.x, c.y, c.z, c.a, c.f, varnel::DefaultOutputPrecisions()), "") << c.why;
}

TEST(GeodeticEcef, IterationSharedWithOtherFormats) {
    // The iteration behind EcefToGeodetic, without a round limit, for a routine that formats its own way.
    GeodeticRadians g;
    ASSERT_TRUE(TEllipsoidEcef(kA, kF).Reverse(4000000, 3000000, 3500000, g, true, 0));
    long double xyz[3];
    const std::string ecef = GeodeticToEcef(ConvertAngleUnit(g.latitude, "D"),
                                            ConvertAngleUnit(g.longitude, "D"), g.height, kA, kF);
    ASSERT_EQ(ScanLongDoubles(ecef, xyz, 3), 3);
    EXPECT_NEAR(xyz[0], 4000000, 1e-6L);
    EXPECT_NEAR(xyz[1], 3000000, 1e-6L);
    EXPECT_NEAR(xyz[2], 3500000, 1e-6L);
    EXPECT_FALSE(TEllipsoidEcef(kA, kF).Reverse(0, 0, 6000000, g, true, 0));
}

// The iteration as the rounds run from latitude 0 and height 0, at most 100 rounds, and the height
// at the last latitude: the reference that the start near the answer must agree with.
bool IterateFromZero(long double X, long double Y, long double Z, long double a, long double f,
                     GeodeticRadians& out) {
    const long double e2 = f * (2 - f);
    const long double p = std::sqrt(X * X + Y * Y);
    long double phi = 0, previous = 1e-9L, h = 0;
    for (int round = 0; round < 100 && std::fabs(phi - previous) > 1e-12L; ++round) {
        previous = phi;
        const long double n = a / std::sqrt(1 - e2 * std::sin(previous) * std::sin(previous));
        phi = std::atan((Z / p) / (1 - e2 * n / (n + h)));
        if (!(std::fabs(std::cos(phi)) > 1e-10L)) return false;
        h = p / std::cos(phi) - a / std::sqrt(1 - std::sin(phi) * std::sin(phi) * e2);
    }
    // The height along the normal, which the last latitude digits leave as it is.
    h = p * std::cos(phi) + Z * std::sin(phi) - a * std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    out = {phi, EquatorialAngle(X, Y), h};
    return true;
}

// One more round from a result, with the height the rounds take (p / cos − n): how far the
// latitude moves.
long double NextRoundChange(long double X, long double Y, long double Z, const GeodeticRadians& g) {
    const long double e2 = kF * (2 - kF);
    const long double p = std::sqrt(X * X + Y * Y);
    const long double n = kA / std::sqrt(1 - e2 * std::sin(g.latitude) * std::sin(g.latitude));
    const long double h = p / std::cos(g.latitude) - n;
    return std::fabs(std::atan((Z / p) / (1 - e2 * n / (n + h))) - g.latitude);
}

TEST(GeodeticEcef, StartNearTheAnswerAgreesWithTheRoundsFromZero) {
    // Hard points: poles and their caps, the equator, points next to the polar axis, the centre
    // of the earth, heights of -6,000 km and +40,000 km. Both iterations fail together or agree
    // within one unit of the printed decimals (8 on degrees, 3 on metres); the result is a fixed
    // point to the stopping step.
    struct Point {
        long double latitude, longitude, height;
    };
    std::vector<Point> points;
    for (const long double latitude : {-90.0L, -89.9999L, -89.5L, -75.0L, -45.0L, -1e-9L, 0.0L, 1e-9L, 0.5L,
                                       15.0L, 38.0L, 52.5L, 67.0L, 85.0L, 89.0L, 89.9L, 89.99999L, 90.0L})
        for (const long double height :
             {-6000000.0L, -1000000.0L, -100.0L, 0.0L, 900.0L, 100000.0L, 40000000.0L})
            for (const long double longitude : {0.0L, 120.0L, -120.0L, 180.0L})
                points.push_back({latitude, longitude, height});
    struct Xyz {
        long double x, y, z;
    };
    std::vector<Xyz> xyzs;
    for (const Point& p : points) {
        long double xyz[3];
        TEllipsoidEcef(kA, kF).Forward(p.latitude, p.longitude, p.height, xyz);
        xyzs.push_back({xyz[0], xyz[1], xyz[2]});
    }
    // Next to the polar axis and near the centre: p from 0 to 100 m.
    for (const long double p : {0.0L, 1e-9L, 1e-3L, 1.0L, 100.0L})
        for (const long double z : {6356752.0L, -6356752.0L, 0.0L, 1.0L, 1e6L})
            xyzs.push_back({p, 0, z});
    for (const Xyz& c : xyzs) {
        GeodeticRadians ours, reference;
        const bool ok = TEllipsoidEcef(kA, kF).Reverse(c.x, c.y, c.z, ours, true, 100);
        const std::string where = "X " + FloatToStr(c.x) + " Y " + FloatToStr(c.y) + " Z " + FloatToStr(c.z);
        ASSERT_EQ(ok, IterateFromZero(c.x, c.y, c.z, kA, kF, reference)) << where;
        if (!ok) continue;
        EXPECT_NEAR(ConvertAngleUnit(ours.latitude, "D"), ConvertAngleUnit(reference.latitude, "D"), 1e-8L)
            << where;
        EXPECT_EQ(ours.longitude, reference.longitude) << where;
        EXPECT_NEAR(ours.height, reference.height, 1e-3L) << where;
        EXPECT_LE(NextRoundChange(c.x, c.y, c.z, ours), 1e-12L) << where;
    }
}

// On the polar caps the height came from p / cos φ − n, which the last latitude digits move by
// millimetres within 10 km of the pole and by decimetres 10 cm from the axis: the round trip keeps
// every height to a micrometre up to the axis, in both hemispheres.
TEST(GeodeticEcef, HeightsOnThePolarCapsSurviveTheRoundTrip) {
    for (const long double latitude : {89.45L, 89.9L, 89.99L, 89.995L, 89.999L, 89.9999L, 89.999999L})
        for (const long double sign : {1.0L, -1.0L})
            for (const long double height : {-5000.0L, 0.0L, 430.25L, 10000.0L, 1000000.0L})
                for (const long double longitude : {0.0L, 119.0L, -160.4L}) {
                    long double xyz[3];
                    TEllipsoidEcef(kA, kF).Forward(sign * latitude, longitude, height, xyz);
                    GeodeticRadians g;
                    ASSERT_TRUE(TEllipsoidEcef(kA, kF).Reverse(xyz[0], xyz[1], xyz[2], g, true, 100));
                    EXPECT_NEAR(g.height, height, 1e-6L)
                        << static_cast<double>(sign * latitude) << " " << static_cast<double>(longitude);
                    EXPECT_NEAR(ConvertAngleUnit(g.latitude, "D"), sign * latitude, 1e-11L);
                }
}

TEST(GeodeticEcef, OneRoundNearTheSurface) {
    // From Bowring's start one round meets the stopping step for points within 10 km of the
    // ellipsoid below the polar caps: a limit of one round gives the unlimited result.
    for (long double latitude = -89; latitude <= 89; latitude += 0.731L)
        for (const long double height : {-10000.0L, 0.0L, 900.0L, 10000.0L}) {
            long double xyz[3];
            TEllipsoidEcef(kA, kF).Forward(latitude, 15.25L, height, xyz);
            GeodeticRadians one, unlimited;
            ASSERT_TRUE(TEllipsoidEcef(kA, kF).Reverse(xyz[0], xyz[1], xyz[2], one, true, 1));
            ASSERT_TRUE(TEllipsoidEcef(kA, kF).Reverse(xyz[0], xyz[1], xyz[2], unlimited, true, 0));
            EXPECT_EQ(one.latitude, unlimited.latitude) << static_cast<double>(latitude);
            EXPECT_EQ(one.height, unlimited.height) << static_cast<double>(latitude);
            EXPECT_NEAR(ConvertAngleUnit(one.latitude, "D"), latitude, 1e-12L);
            EXPECT_NEAR(one.height, height, 1e-6L);
        }
}

TEST(GeodeticEcef, EquatorialAngleCoversTheFullCircle) {
    const long double pi = kPi;
    EXPECT_EQ(EquatorialAngle(1, 0), 0);
    EXPECT_EQ(EquatorialAngle(0, 1), pi / 2);
    EXPECT_EQ(EquatorialAngle(0, -1), -pi / 2);
    EXPECT_EQ(EquatorialAngle(-1, 0), pi);
    EXPECT_EQ(EquatorialAngle(-1, -0.0L), pi) << "(-180°, 180°]";
    EXPECT_NEAR(EquatorialAngle(-1, 1), 3 * pi / 4, 1e-18L);
    EXPECT_NEAR(EquatorialAngle(-1, -1), -3 * pi / 4, 1e-18L);
    EXPECT_EQ(EquatorialAngle(0, 0), 0);
}

} // namespace
} // namespace varnel
