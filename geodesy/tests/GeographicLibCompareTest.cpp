// The geodetic routines against GeographicLib: exact geocentric conversion, the Krüger series
// transverse Mercator (accurate to nanometres within the zone) and the geodesic inverse.
#include "geodesy/GeodeticEcef.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "geodesy/Vincenty.h"

#include "geodesy/testing/TestPrecisions.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

struct Ellipsoid {
    const char* name;
    double a, f;
    const char* fText; // f as the ellipsoid texts carry it
};

const Ellipsoid kEllipsoids[] = {
    {"WGS-84", 6378137, 1 / 298.257223563, "0.0033528106647474"},
    {"International 1924", 6378388, 1 / 297.0, "0.003367003367003367"},
    {"Bessel 1841", 6377397.155, 1 / 299.1528128, "0.0033427731821748"},
};

struct Geographic {
    double latitude, longitude, height;
};

// Points over the whole globe, both hemispheres, heights from below the geoid to GNSS orbit.
std::vector<Geographic> GlobePoints() {
    std::vector<Geographic> points{{0, 0, 0},           {90, 0, 0},         {-90, 45, 100},
                                   {41, 29, 38.5},      {-33.9, 151.2, 20}, {51.5, -0.13, 1200},
                                   {-54.8, -68.3, -30}, {10, 120, 0},       {-10, -120, 5000},
                                   {0, 180, 0},         {89.99, 10, 1e4},   {-25, -90, 20200000}};
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> latitude(-90, 90), longitude(-180, 180), height(-500, 9000);
    for (int i = 0; i < 200; ++i)
        points.push_back({latitude(random), longitude(random), height(random)});
    return points;
}

TEST(GeographicLib, GeodeticToEcefMatchesGeocentric) {
    for (const Ellipsoid& e : kEllipsoids) {
        const GeographicLib::Geocentric reference(e.a, e.f);
        for (const Geographic& p : GlobePoints()) {
            double x, y, z;
            reference.Forward(p.latitude, p.longitude, p.height, x, y, z);
            const auto ours =
                testing::ReadNumbers(GeodeticToEcef(p.latitude, p.longitude, p.height, e.a, e.f), 3);
            // 15 significant digits: 1e-8 m at Earth's radius, 3e-8 m at orbit radius.
            const long double tolerance = 1e-7L;
            EXPECT_NEAR(ours[0], x, tolerance) << e.name << " " << p.latitude << " " << p.longitude;
            EXPECT_NEAR(ours[1], y, tolerance) << e.name << " " << p.latitude << " " << p.longitude;
            EXPECT_NEAR(ours[2], z, tolerance) << e.name << " " << p.latitude << " " << p.longitude;
        }
    }
}

TEST(GeographicLib, EcefToGeodeticMatchesGeocentric) {
    testing::TestPrecisions precisions;
    precisions.deg = "12";
    precisions.dist = "7";
    for (const Ellipsoid& e : kEllipsoids) {
        const GeographicLib::Geocentric reference(e.a, e.f);
        for (const Geographic& p : GlobePoints()) {
            if (std::fabs(p.latitude) == 90) continue; // the polar axis has no geodetic text
            double x, y, z, latitude, longitude, height;
            reference.Forward(p.latitude, p.longitude, p.height, x, y, z);
            reference.Reverse(x, y, z, latitude, longitude, height);
            const auto ours = testing::ReadNumbers(EcefToGeodetic(x, y, z, e.a, e.f, precisions), 3);
            // 12 printed decimals. The iteration stops once the latitude moves by 1e-12 rad; the
            // height, p / cos φ − N, magnifies what is left by tan φ: 2e-5 m at 89.99°, far below
            // the millimetre that is printed by default.
            EXPECT_NEAR(ours[0], latitude, 1e-11L) << e.name << " " << p.latitude << " " << p.longitude;
            EXPECT_NEAR(ours[1], longitude, 1e-11L) << e.name << " " << p.latitude << " " << p.longitude;
            EXPECT_NEAR(ours[2], height, 1e-4L) << e.name << " " << p.latitude << " " << p.longitude;
        }
    }
}

TEST(GeographicLib, TmForwardAndInverseWithinTheZone) {
    // Snyder's series within ±3° of the central meridian, against the Krüger series: forward within
    // 2 mm (measured worst 1 mm, northing near ±84°), inverse within 2e-8° (≤ 2.2 mm).
    for (const Ellipsoid& e : kEllipsoids) {
        const std::string ellipsoid = FloatToStr(e.a) + " " + e.fText;
        const double f = testing::ReadNumbers(e.fText, 1)[0];
        struct Zone {
            double cm, rl, k0, fe, fn;
        } zones[] = {{27, 0, 0.9996, 500000, 0}, {-63, 0, 0.9996, 500000, 10000000}, {30, 35, 1, 0, 100}};
        for (const Zone& z : zones) {
            const GeographicLib::TransverseMercator reference(e.a, f, z.k0);
            const std::string projection = FloatToStr(z.cm) + " " + FloatToStr(z.rl) + " " +
                                           FloatToStr(z.k0) + " " + FloatToStr(z.fe) + " " + FloatToStr(z.fn);
            double x0, y0;
            reference.Forward(z.cm, z.rl, z.cm, x0, y0); // northing of the reference latitude
            for (double latitude = -84; latitude <= 84; latitude += 6)
                for (double offset : {-3.0, -2.0, -0.5, 0.0, 1.0, 2.5, 3.0}) {
                    double x, y;
                    reference.Forward(z.cm, latitude, z.cm + offset, x, y);
                    const std::string where = std::string(e.name) + " CM " + FloatToStr(z.cm) + " at " +
                                              FloatToStr(latitude) + " " + FloatToStr(z.cm + offset);
                    const auto grid =
                        testing::ReadNumbers(TmForward(FloatToStr(latitude) + " " + FloatToStr(z.cm + offset),
                                                       projection, ellipsoid),
                                             2);
                    EXPECT_NEAR(grid[0], z.fe + x, 0.002) << where;
                    EXPECT_NEAR(grid[1], z.fn + y - y0, 0.002) << where;

                    const auto geographic =
                        testing::ReadNumbers(TmInverse(FloatToStr(z.fe + x) + " " + FloatToStr(z.fn + y - y0),
                                                       projection, ellipsoid),
                                             2);
                    EXPECT_NEAR(geographic[0], latitude, 2e-8) << where;
                    EXPECT_NEAR(geographic[1], z.cm + offset, 2e-8) << where;
                }
        }
    }
}

// The forward series converted every point, off by metres to kilometres past 10° from the central
// meridian. Over the globe it converts just where the inverse converts the exact grid point, and
// there keeps within 1.5 mm of the exact projection up to 3° from the meridian, 4 mm up to 5°, 9 cm
// up to 8° and 0.41 m up to its limit of about 10° (measured worst: 1.0 mm, 3.3 mm, 8.5 cm, 0.39 m).
TEST(GeographicLib, TmForwardConvertsWhereTheInverseConvertsTheExactPoint) {
    const double f = 1 / 298.257223563;
    const GeographicLib::TransverseMercatorExact exact(6378137, f, 0.9996);
    const std::string projection = "15 0 0.9996 500000 0", ellipsoid = "6378137 0.0033528106647474";
    std::mt19937 random(20260615);
    std::uniform_real_distribution<double> latitude(-89.99, 89.99), longitude(-180, 180), near(-12, 12);
    int converted = 0, refused = 0;
    for (int i = 0; i < 20000; ++i) {
        // Half over the globe, half within 12° of the central meridian.
        const double lat = latitude(random), lon = i % 2 ? longitude(random) : 15 + near(random);
        double x, y;
        exact.Forward(15, lat, lon, x, y);
        const std::string point = FloatToStr(lat) + " " + FloatToStr(lon);
        const std::string grid = TmForward(point, projection, ellipsoid);
        const bool inverseConverts =
            TmInverse(FloatToStr(500000 + x) + " " + FloatToStr(y), projection, ellipsoid) != "0";
        ASSERT_EQ(grid != "0", inverseConverts) << point;
        if (grid == "0") {
            ++refused;
            continue;
        }
        ++converted;
        const double offset = std::fabs(std::remainder(lon - 15, 360.0));
        const double tolerance = offset <= 3 ? 0.0015 : offset <= 5 ? 0.004 : offset <= 8 ? 0.09 : 0.41;
        const auto v = testing::ReadNumbers(grid, 2);
        EXPECT_NEAR(v[0], 500000 + x, tolerance) << point;
        EXPECT_NEAR(v[1], y, tolerance) << point;
    }
    EXPECT_GT(converted, 5000);
    EXPECT_GT(refused, 5000);
}

TEST(GeographicLib, TmForwardExampleOfUtmZone35) {
    // Latitude 41°, longitude 29° in zone 35 (CM 27°): 668208 m east, 4540684 m north, to the metre.
    const GeographicLib::TransverseMercator reference(6378137, 1 / 298.257223563, 0.9996);
    double x, y;
    reference.Forward(27, 41, 29, x, y);
    const auto ours =
        testing::ReadNumbers(TmForward("41 29", "27 0 0.9996 500000 0", "6378137 0.0033528106647474"), 2);
    EXPECT_EQ(std::round(ours[0]), std::round(500000 + x));
    EXPECT_EQ(std::round(ours[1]), std::round(y));
    EXPECT_EQ(std::round(ours[0]), 668208);
    EXPECT_EQ(std::round(ours[1]), 4540684);
}

TEST(GeographicLib, VincentyMatchesTheGeodesicInverse) {
    // Vincenty's series for A and B are truncated: about 0.1 mm on the longest lines that still
    // converge. Pairs closer than 5° to antipodal are left out (the iteration does not settle).
    const GeographicLib::Geodesic wgs84(6378137, 1 / 298.257223563);
    struct Pair {
        double lat1, lon1, lat2, lon2;
        const char* why;
    } pairs[] = {
        {0, 0, 0, 1, "1° along the equator"},      {0, 0, 0, 120, "a third of the equator: σ above 90°"},
        {41, 29, 41.0000000898, 29, "1 cm north"}, {41, 29, 41, 29.000000119, "1 cm east"},
        {41, 29, 41, 29, "the same point"},        {-33.9, 151.2, 51.5, -0.13, "Sydney to London"},
        {89, 0, 89, 180, "across the pole"},       {-90, 0, 90, 0, "pole to pole"},
        {10, -120, -30, 30, "long diagonal"},      {60, 10, 60.5, 11, "short line at high latitude"},
    };
    for (const Pair& p : pairs) {
        double s12;
        wgs84.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
        EXPECT_NEAR(VincentyInverse(6378137, 1 / 298.257223563L, p.lat1, p.lon1, p.lat2, p.lon2), s12, 1e-4L)
            << p.why;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> latitude(-89, 89), longitude(-180, 180);
    for (int i = 0; i < 2000; ++i) {
        const double lat1 = latitude(random), lon1 = longitude(random), lat2 = latitude(random),
                     lon2 = longitude(random);
        double s12;
        if (wgs84.Inverse(lat1, lon1, lat2, lon2, s12) > 175) continue;
        EXPECT_NEAR(VincentyInverse(6378137, 1 / 298.257223563L, lat1, lon1, lat2, lon2), s12, 1e-4L)
            << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
    }
}

} // namespace
} // namespace varnel
