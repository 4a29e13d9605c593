#include "geodesy/GeodeticEcef.h"

#include "geodesy/AngleUnits.h"

#include "geodesy/testing/TestPrecisions.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>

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
        const Geodetic back = ReadGeodetic(EcefToGeodetic(xyz[0], xyz[1], xyz[2], kA, kF));
        EXPECT_NEAR(back.latitude, p.latitude, 0.5e-8L) << static_cast<double>(p.latitude);
        EXPECT_NEAR(back.longitude, p.longitude, 0.5e-8L) << static_cast<double>(p.longitude);
        EXPECT_NEAR(back.height, p.height, 0.5e-3L) << static_cast<double>(p.height);
    }
}

TEST(GeodeticEcef, EcefToGeodeticWritesTheOutputPrecisions) {
    EXPECT_EQ(EcefToGeodetic(kA, 0, 0, kA, kF), "0.00000000\t0.00000000\t0.000");
    EXPECT_EQ(EcefToGeodetic(-kA, 0, 0, kA, kF), "0.00000000\t180.00000000\t0.000")
        << "longitude in (-180, 180]";
    EXPECT_EQ(EcefToGeodetic(0, -kA - 10, 0, kA, kF), "0.00000000\t-90.00000000\t10.000");

    testing::TestPrecisions precisions;
    precisions.deg = "3";
    precisions.dist = "0";
    EXPECT_EQ(EcefToGeodetic(0, kA + 1.4L, 0, kA, kF), "0.000\t90.000\t1");
    precisions.deg = "x";
    EXPECT_THROW(EcefToGeodetic(kA, 0, 0, kA, kF), EConvertError);
    precisions.deg = "3";
    precisions.dist = "1.0";
    EXPECT_THROW(EcefToGeodetic(kA, 0, 0, kA, kF), EConvertError);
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
        EXPECT_EQ(EcefToGeodetic(c.x, c.y, c.z, c.a, c.f), "") << c.why;
}

TEST(GeodeticEcef, IterationSharedWithOtherFormats) {
    // The iteration behind EcefToGeodetic, without a round limit, for a routine that formats its own way.
    GeodeticRadians g;
    ASSERT_TRUE(IterateEcefToGeodetic(4000000, 3000000, 3500000, kA, kF, 0, g));
    long double xyz[3];
    const std::string ecef = GeodeticToEcef(ConvertAngleUnit(g.latitude, "D"),
                                            ConvertAngleUnit(g.longitude, "D"), g.height, kA, kF);
    ASSERT_EQ(ScanLongDoubles(ecef, xyz, 3), 3);
    EXPECT_NEAR(xyz[0], 4000000, 1e-6L);
    EXPECT_NEAR(xyz[1], 3000000, 1e-6L);
    EXPECT_NEAR(xyz[2], 3500000, 1e-6L);
    EXPECT_FALSE(IterateEcefToGeodetic(0, 0, 6000000, kA, kF, 0, g));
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
