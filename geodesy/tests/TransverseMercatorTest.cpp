#include "geodesy/TransverseMercator.h"
#include "geodesy/TextRoutines.h"

#include "geodesy/testing/TestDatums.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

using namespace testing;

const std::string kUtm35 = "27 0 0.9996 500000 0";
const std::string kWgsEllipsoid = "6378137 0.0033528106647474";

TEST(TransverseMercator, CentralMeridianAtReferenceLatitudeIsTheFalseOrigin) {
    EXPECT_EQ(TmForward("35 27", "27 35 0.9996 500000 100", kWgsEllipsoid), "500000 100");
    EXPECT_EQ(TmForward("-12.5 -63", "-63 -12.5 1 200000 -5000", "6378388 0.003367003367003367"),
              "200000 -5000");
}

TEST(TransverseMercator, UnreadableTextsGiveZero) {
    struct Case {
        std::string point, projection, ellipsoid;
        const char* why;
    } cases[] = {
        {"41", kUtm35, kWgsEllipsoid, "one point number"},
        {"", kUtm35, kWgsEllipsoid, "empty point"},
        {"N41 E29", kUtm35, kWgsEllipsoid, "no leading number"},
        {"nan 29", kUtm35, kWgsEllipsoid, "mended: non-finite point number"},
        {"41 -inf", kUtm35, kWgsEllipsoid, "mended: infinite point number"},
        {"41 29", "27 0 0.9996 500000", kWgsEllipsoid, "mended: projection text of four numbers"},
        {"41 29", "", kWgsEllipsoid, "mended: empty projection text"},
        {"41 29", kUtm35, "6378137", "mended: ellipsoid text of one number"},
        {"41 29", kUtm35, "", "mended: empty ellipsoid text"},
        {"41 29", kUtm35, "6378137 nan", "mended: non-finite flattening"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TmForward(c.point, c.projection, c.ellipsoid), "0") << c.why;
        EXPECT_EQ(TmInverse(c.point, c.projection, c.ellipsoid), "0") << c.why;
    }
}

TEST(TransverseMercator, EllipsoidTextOfTwoEllipsoidsUsesTheFirst) {
    const std::string two = kWgsEllipsoid + " 6378388 0.003367";
    EXPECT_EQ(TmForward("41 29", kUtm35, two), TmForward("41 29", kUtm35, kWgsEllipsoid));
    EXPECT_NE(TmForward("41 29", kUtm35, two), TmForward("41 29", kUtm35, "6378388 0.003367"));
    EXPECT_EQ(TmInverse("668208 4540684", kUtm35, two), TmInverse("668208 4540684", kUtm35, kWgsEllipsoid));
}

TEST(TransverseMercator, DegenerateParametersGiveTextWithoutFault) {
    // Each gives unusable numbers; none may crash or run into undefined behaviour.
    struct Case {
        const char* point;
        const char* projection;
        const char* ellipsoid;
    } cases[] = {
        {"90 29", "27 0 0.9996 500000 0", "6378137 0.0033528106647474"},     // tan φ at the pole
        {"668208 4540684", "27 0 0 500000 0", "6378137 0.0033528106647474"}, // zero scale factor
        {"41 29", "27 0 0.9996 500000 0", "0 0"},                            // no ellipsoid
        {"41 29", "27 0 0.9996 500000 0", "6378137 1"},                      // e = 1
        {"41 29", "27 0 0.9996 500000 0", "6378137 5"},                      // e² < 0
        {"1e300 -1e300", "1e300 1e300 1e300 1e300 1e300", "1e300 1e-300"},   // overflow
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TmForward(c.point, c.projection, c.ellipsoid).empty())
            << c.point << " | " << c.ellipsoid;
        EXPECT_FALSE(TmInverse(c.point, c.projection, c.ellipsoid).empty())
            << c.point << " | " << c.ellipsoid;
    }
}

TEST(TransverseMercator, InverseUndoesForwardWithinTheZone) {
    // The forward and inverse series are separate truncations; within ±3° of the central meridian
    // the round trip lands within 2 mm on the ground (1e-8° of latitude is 1.1 mm).
    const long double metresPerDegree = 111320;
    for (long double latitude : {-80.0L, -41.5L, 0.0L, 12.25L, 41.0L, 60.0L, 84.0L})
        for (long double offset : {-3.0L, -1.5L, 0.0L, 2.0L, 3.0L}) {
            const std::string point = FloatToStr(latitude) + " " + FloatToStr(27 + offset);
            const auto back =
                ReadNumbers(TmInverse(TmForward(point, kUtm35, kWgsEllipsoid), kUtm35, kWgsEllipsoid), 2);
            const long double cosLatitude = std::cos(latitude * std::numbers::pi_v<long double> / 180);
            EXPECT_NEAR(back[0] * metresPerDegree, latitude * metresPerDegree, 0.002L) << point;
            EXPECT_NEAR(back[1] * metresPerDegree * cosLatitude,
                        (27 + offset) * metresPerDegree * cosLatitude, 0.002L)
                << point;
        }
}

// Grid points where the inverse series does not converge gave latitudes and longitudes wrong by tens
// of degrees, written like any other ("139843.639 9995031.016": 20.008°, 104.55° where PROJ's cct
// gives 86.776°, -74.600°). They are refused: within 10° of the central meridian a point converts,
// beyond it, past either pole or next to a pole off the central meridian it gives "0".
TEST(TransverseMercator, InverseRefusesPointsTheSeriesCannotConvert) {
    const std::string projection = "15 0 0.9996 500000 0";
    const std::string bessel = "6377397.155 " + FloatToStr(1 / 299.1528128L);
    const char* const refused[] = {
        "139843.639 9995031.016", // 86.776°, -74.600° (cct)
        "500000 10010000",        // past the north pole (9996855 m)
        "500000 -10010000",       // past the south pole
        "510000 9990000",         // 10 km off the central meridian, 7 km from the pole: 83° of longitude
        "2500000 4000000",        // 2000 km east at 36°: 22°
        "-1500000 0",             // 2000 km west on the equator: 17.6°
        "1e30 0",
    };
    for (const char* point : refused)
        EXPECT_EQ(TmInverse(point, projection, bessel), "0") << point;
    // Near the limit on either side, in both hemispheres; the pole on the central meridian. The
    // forward refuses the points beyond the limit too: their grid points are GeographicLib's exact
    // projection (TransverseMercatorProj -e 6377397.155 1/299.1528128 -l 15, false easting added).
    const struct {
        long double latitude, offset;
        bool converts;
        const char* exactGrid; // beyond the limit
    } edges[] = {{0, 9.5L, true, ""},       {0, 10.5L, false, "1674891.1303 0"},
                 {45, -9.5L, true, ""},     {45, -10.5L, false, "-327444.4341 5036360.8489"},
                 {-80, 9.5L, true, ""},     {-80, 10.5L, false, "702454.8646 -8898940.1457"},
                 {89.9L, 9.5L, true, ""},   {89.9L, -10.5L, false, "497965.6106 9985878.8334"},
                 {-89.99L, 9.5L, true, ""}, {-89.99L, 10.5L, false, "500203.4390 -9995757.7633"}};
    for (const auto& e : edges) {
        const std::string geographic = FloatToStr(e.latitude) + " " + FloatToStr(15 + e.offset);
        std::string grid = TmForward(geographic, projection, bessel);
        if (!e.converts) {
            EXPECT_EQ(grid, "0") << geographic;
            grid = e.exactGrid;
        }
        const std::string back = TmInverse(grid, projection, bessel);
        SCOPED_TRACE(geographic + " -> " + grid + " -> " + back);
        ASSERT_EQ(back != "0", e.converts);
        if (!e.converts) continue;
        // Within the series' own reach there (under 1.3 m, 1e-5° of latitude).
        const auto v = ReadNumbers(back, 2);
        EXPECT_NEAR(v[0], e.latitude, 1e-5L);
        EXPECT_NEAR(v[1], 15 + e.offset,
                    2e-5L / std::cos(e.latitude * std::numbers::pi_v<long double> / 180));
    }
    const auto pole = ReadNumbers(TmInverse("500000 9996855.4", projection, bessel), 2);
    EXPECT_NEAR(pole[0], 90, 1e-5L);
    EXPECT_EQ(pole[1], 15);
}

// λ − λ₀ went into the series as it stands, while the datum step gives longitudes in (−180°, 180°]:
// with a central meridian next to 180° every point on the other side came out wrong by millions of
// kilometres ("-1517888196.753 -7466506003.307" for 17.5° S 179.5° W in UTM zone 60).
TEST(TransverseMercator, ForwardAcrossTheAntimeridianAsCct) {
    const std::string utm60 = "177 0 0.9996 500000 0", utm1 = "-177 0 0.9996 500000 0";
    // cct +proj=utm +zone=60 (or 1), PROJ's exact projection; 3.5° from the central meridian the
    // series keeps within 2 mm of it.
    const struct {
        const std::string& projection;
        const char* point;
        long double easting, northing;
        const char* what;
    } rows[] = {
        {utm60, "-17.5 -179.5", 871740.0289L, -1938286.1958L, "zone 60, Fiji typed west of 180°"},
        {utm60, "-17.5 180.5", 871740.0289L, -1938286.1958L, "zone 60, typed east of 180°"},
        {utm60, "17.5 -179.5", 871740.0289L, 1938286.1958L, "zone 60, mirrored north"},
        {utm1, "-17.5 179.5", 128259.9711L, -1938286.1958L, "zone 1, typed east of 180°"},
        {utm1, "-17.5 -180.5", 128259.9711L, -1938286.1958L, "zone 1, typed west of -180°"},
        {utm1, "17.5 179.5", 128259.9711L, 1938286.1958L, "zone 1, mirrored north"},
        {"-183 0 0.9996 500000 0", "-17.5 -179.5", 871740.0289L, -1938286.1958L,
         "zone 60's meridian as -183"},
    };
    const std::string datum = DatumText(kWgs84, kWgs84);
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.what) + ": " + r.point);
        const auto text = ReadNumbers(TmForward(r.point, r.projection, kWgsEllipsoid), 2);
        EXPECT_NEAR(text[0], r.easting, 0.002L);
        EXPECT_NEAR(text[1], r.northing, 0.002L);
        // Through the datum step, as the page and the batch convert (its 8 decimals: 1.1 mm).
        const auto shifted =
            ReadNumbers(GeodeticToTm(r.point, datum, r.projection, kWgsEllipsoid + " " + kWgsEllipsoid,
                                     varnel::DefaultOutputPrecisions()),
                        2);
        EXPECT_NEAR(shifted[0], r.easting, 0.003L);
        EXPECT_NEAR(shifted[1], r.northing, 0.003L);
    }
}

// The forward series never refused a point, though it is off by 0.57 m at 10.5° from the central
// meridian, 6.9 m at 15°, 949 m at 30° and 174 km at 60°, and next to a pole by as much as the
// longitude difference makes it (607 m at 89.99°, 179° off), points the inverse refuses. It takes the
// inverse's domain: each point converts or is refused as the inverse treats its exact grid point.
TEST(TransverseMercator, ForwardConvertsWhereTheInverseDoes) {
    const std::string utm33 = "15 0 0.9996 500000 0";
    // GeographicLib's exact projection (TransverseMercatorProj -l 15, false easting added); the
    // tolerance is what the series is off there, with room.
    const struct {
        long double latitude, longitude;
        bool converts;
        long double easting, northing, tolerance;
        const char* what;
    } rows[] = {
        {45, 18, true, 736446.0261L, 4987329.5047L, 0.002L, "3° east at 45°"},
        {45, 24.5L, true, 1248736.6786L, 5027045.5988L, 0.15L, "9.5° east at 45°"},
        {0, 24.5L, true, 1562022.6314L, 0, 0.3L, "9.5° east on the equator, where the series is worst"},
        {45, 25.5L, false, 1327544.6021L, 5036872.2915L, 0, "10.5° east at 45°"},
        {0, 4.5L, false, -675027.5658L, 0, 0, "10.5° west on the equator"},
        {30, 30, false, 1955008.5026L, 3415413.8500L, 0, "15° east"},
        {60, 75, false, 3463041.3999L, 8201969.1339L, 0, "60° east"},
        {-45, 0, false, -682109.3293L, -5093638.2073L, 0, "15° west in the south"},
        {89.99L, 15, true, 500000, 9996848.4500L, 0.001L, "next to the north pole on the meridian"},
        {89.99L, 24.5L, true, 500184.2745L, 9996863.7620L, 0.001L, "next to the north pole, 9.5° off"},
        {89.99L, 60, false, 500789.4798L, 9997175.4632L, 0, "next to the north pole, 45° off"},
        {89.99L, -166, false, 500019.4855L, 9999081.2660L, 0, "next to the north pole, 179° off"},
        {-89.99L, 15, true, 500000, -9996848.4500L, 0.001L, "next to the south pole on the meridian"},
        {-89.99L, 5.5L, true, 499815.7255L, -9996863.7620L, 0.001L, "next to the south pole, 9.5° off"},
        {-89.99L, 45, false, 500558.2465L, -9996998.0317L, 0, "next to the south pole, 30° off"},
        {-89.99L, -164, false, 499980.5145L, -9999081.2660L, 0, "next to the south pole, 179° off"},
        {90, 55, true, 500000, 9997964.9430L, 0.001L, "the north pole typed 40° off: it has no longitude"},
        {-90, -100, true, 500000, -9997964.9430L, 0.001L, "the south pole typed 115° off"},
    };
    for (const auto& r : rows) {
        const std::string point = FloatToStr(r.latitude) + " " + FloatToStr(r.longitude);
        const std::string exact = FloatToStr(r.easting) + " " + FloatToStr(r.northing);
        SCOPED_TRACE(std::string(r.what) + ": " + point);
        EXPECT_EQ(TmInverse(exact, utm33, kWgsEllipsoid) != "0", r.converts) << "the inverse of " << exact;
        const std::string grid = TmForward(point, utm33, kWgsEllipsoid);
        if (!r.converts) {
            EXPECT_EQ(grid, "0");
            continue;
        }
        const auto v = ReadNumbers(grid, 2);
        EXPECT_NEAR(v[0], r.easting, r.tolerance);
        EXPECT_NEAR(v[1], r.northing, r.tolerance);
        EXPECT_NE(TmInverse(grid, utm33, kWgsEllipsoid), "0");
    }
}

TEST(TransverseMercator, ForwardThenInverseOverTheDomain) {
    // Every point within 9.9° of the central meridian converts and comes back; the two series are
    // separate truncations, so the round trip is off by up to 2 mm within 3°, 1.4 cm within 5°,
    // 0.37 m within 8° and 1.7 m within 9.9° (measured on a million points).
    const std::string utm33 = "15 0 0.9996 500000 0";
    std::mt19937 random(67);
    std::uniform_real_distribution<double> latitude(-89.99, 89.99), offset(-9.9, 9.9);
    const long double metresPerDegree = 111320;
    for (int i = 0; i < 20000; ++i) {
        const long double lat = latitude(random), off = offset(random);
        const std::string point = FloatToStr(lat) + " " + FloatToStr(15 + off);
        const std::string grid = TmForward(point, utm33, kWgsEllipsoid);
        ASSERT_NE(grid, "0") << point;
        const std::string back = TmInverse(grid, utm33, kWgsEllipsoid);
        ASSERT_NE(back, "0") << point << " -> " << grid;
        const auto v = ReadNumbers(back, 2);
        const long double a = std::fabs(off);
        const long double tolerance = a <= 3 ? 0.002L : a <= 5 ? 0.02L : a <= 8 ? 0.4L : 2;
        const long double cosLatitude = std::cos(lat * std::numbers::pi_v<long double> / 180);
        EXPECT_NEAR(v[0] * metresPerDegree, lat * metresPerDegree, tolerance) << point;
        EXPECT_NEAR(v[1] * metresPerDegree * cosLatitude, (15 + off) * metresPerDegree * cosLatitude,
                    tolerance)
            << point;
    }
}

// The first terms that our series leaves out (A⁷ in the easting, A⁸ in the northing), in metres:
// how far it may part from PROJ's approximate series, which keeps them.
long double OmittedTerms(long double latitude, long double offset) {
    const long double phi = latitude * std::numbers::pi_v<long double> / 180;
    const long double a = std::cos(phi) * offset * std::numbers::pi_v<long double> / 180;
    const long double t = std::tan(phi) * std::tan(phi);
    const long double n = 6378137 / std::sqrt(1 - 0.00669438L * std::sin(phi) * std::sin(phi));
    const long double easting =
        n * std::pow(std::fabs(a), 7) / 5040 * std::fabs(61 - 479 * t + 179 * t * t - t * t * t);
    const long double northing = n * std::fabs(std::tan(phi)) * std::pow(a, 8) / 40320 *
                                 std::fabs(1385 - 3111 * t + 543 * t * t - t * t * t);
    return easting + northing;
}

TEST(TransverseMercator, FarFromTheCentralMeridianFollowsPROJsApproximateSeries) {
    VARNEL_REQUIRE_TOOL("cct");
    struct Point {
        long double latitude, offset;
    };
    std::vector<Point> points;
    // 9.9°: from about 9.97° on the forward refuses the point.
    for (long double latitude : {-70.0L, -41.0L, 0.0L, 20.0L, 41.0L, 70.0L})
        for (long double offset : {-8.0L, -5.0L, 4.0L, 6.0L, 9.9L})
            points.push_back({latitude, offset});
    std::string input;
    for (const Point& p : points)
        input += FloatToStr(27 + p.offset) + " " + FloatToStr(p.latitude) + " 0\n";
    const auto output = RunTool("cct",
                                {"-d", "6", "+proj=tmerc", "+approx", "+lon_0=27", "+k=0.9996", "+x_0=500000",
                                 "+a=6378137", "+f=0.0033528106647474"},
                                input);
    ASSERT_TRUE(output.has_value());
    const auto rows = ReadRows(*output, 2);
    ASSERT_EQ(rows.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const auto ours = ReadNumbers(
            TmForward(FloatToStr(p.latitude) + " " + FloatToStr(27 + p.offset), kUtm35, kWgsEllipsoid), 2);
        // PROJ's meridian arc and series differ from ours by under 2 mm near the zone; beyond, by
        // the terms we leave out (taken 1.5 times for the terms after them).
        const long double tolerance = 0.002L + 1.5L * OmittedTerms(p.latitude, p.offset);
        const std::string where =
            "latitude " + FloatToStr(p.latitude) + ", " + FloatToStr(p.offset) + "° from CM";
        EXPECT_NEAR(ours[0], rows[i][0], tolerance) << where;
        EXPECT_NEAR(ours[1], rows[i][1], tolerance) << where;
    }
}

// The grid datum: Hayford with its shift; Meridane's ellipsoid text lists the grid side first.
const std::string kGridEllipsoids = std::string(kHayford.n[0]) + " " + kHayford.n[1] + " " + kWgsEllipsoid;

std::vector<std::string> TmercArgs(const Datum& d) {
    std::vector<std::string> s{"+proj=tmerc", "+lon_0=27", "+lat_0=0", "+k=0.9996", "+x_0=500000", "+y_0=0"};
    Append(s, EllipsoidArgs(d));
    return s;
}

const char* const kZonePoints[] = {"41.015137 28.97953", "36.5 25", "42 29.9", "38.2 24.1", "40 27"};

TEST(TransverseMercator, GeodeticToTmMatchesPROJ) {
    VARNEL_REQUIRE_TOOL("cct");
    std::vector<std::string> args{"-d", "6", "+proj=pipeline"};
    Append(args, CartStep(kWgs84));
    Append(args, DatumSteps(kWgs84, kHayford));
    Append(args, CartStep(kHayford, true));
    args.push_back("+step");
    Append(args, TmercArgs(kHayford)); // PROJ's exact projection
    std::string input;
    for (const char* p : kZonePoints) {
        const auto v = ReadNumbers(p, 2);
        input += FloatToStr(v[1]) + " " + FloatToStr(v[0]) + " 0\n";
    }
    const auto output = RunTool("cct", args, input);
    ASSERT_TRUE(output.has_value());
    const auto rows = ReadRows(*output, 2);
    ASSERT_EQ(rows.size(), std::size(kZonePoints));
    const std::string datum = DatumText(kWgs84, kHayford);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto ours = ReadNumbers(
            GeodeticToTm(kZonePoints[i], datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()),
            2);
        // The datum step's 8 decimals (0.6 mm) and the series within the zone (1 mm).
        EXPECT_NEAR(ours[0], rows[i][0], 0.003L) << kZonePoints[i];
        EXPECT_NEAR(ours[1], rows[i][1], 0.003L) << kZonePoints[i];
    }
}

TEST(TransverseMercator, TmToGeodeticMatchesPROJ) {
    VARNEL_REQUIRE_TOOL("cct");
    std::vector<std::string> args{"-d", "11", "+proj=pipeline", "+step", "+inv"};
    Append(args, TmercArgs(kHayford));
    Append(args, CartStep(kHayford));
    Append(args, DatumSteps(kHayford, kWgs84));
    Append(args, CartStep(kWgs84, true));
    const char* grid[] = {"668208 4540684", "410000 4040000", "500000 4650000", "750000 4430000"};
    std::string input;
    for (const char* p : grid)
        input += std::string(p) + " 0\n";
    const auto output = RunTool("cct", args, input);
    ASSERT_TRUE(output.has_value());
    const auto rows = ReadRows(*output, 2);
    ASSERT_EQ(rows.size(), std::size(grid));
    const std::string datum = DatumText(kHayford, kWgs84);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto ours = ReadNumbers(
            TmToGeodetic(grid[i], datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()), 2);
        // The inverse series within the zone (1e-8°) and the datum step's 8 decimals.
        EXPECT_NEAR(ours[0], rows[i][1], 3e-8L) << grid[i];
        EXPECT_NEAR(ours[1], rows[i][0], 3e-8L) << grid[i];
    }
}

TEST(TransverseMercator, DatumRoutinesGiveZeroWhenAStepFails) {
    const std::string datum = DatumText(kWgs84, kHayford);
    EXPECT_EQ(GeodeticToTm("41", datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()), "0");
    EXPECT_EQ(GeodeticToTm("41 nan", datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()), "0");
    EXPECT_EQ(GeodeticToTm("41 29", "", kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()), "0")
        << "mended: empty datum text";
    EXPECT_EQ(GeodeticToTm("41 29", datum, "27 0", kGridEllipsoids, varnel::DefaultOutputPrecisions()), "0")
        << "mended: short projection text";
    EXPECT_EQ(GeodeticToTm("90 29", DatumText(kWgs84, kWgs84), kUtm35, kGridEllipsoids,
                           varnel::DefaultOutputPrecisions()),
              "0")
        << "the pole has no geodetic text";
    EXPECT_EQ(TmToGeodetic("668208", datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()), "0");
    EXPECT_EQ(TmToGeodetic("668208 4540684", datum, kUtm35, "6378388", varnel::DefaultOutputPrecisions()),
              "0")
        << "mended: short ellipsoid text";
    EXPECT_EQ(TmToGeodetic("668208 4540684", datum.substr(0, 20), kUtm35, kGridEllipsoids,
                           varnel::DefaultOutputPrecisions()),
              "0");
}

// GeodeticToTm projects the datum step's text (8 decimals) rewritten in general form.
TEST(TransverseMercator, GeodeticToTmProjectsTheDatumStepsText) {
    const std::string datum = DatumText(kWgs84, kWgs84);
    EXPECT_EQ(GeodeticToTm("41.5 29.25", datum, kUtm35, kGridEllipsoids, varnel::DefaultOutputPrecisions()),
              TmForward("41.5 29.25", kUtm35, kGridEllipsoids));
}

// The object built from numbers is the one its texts read as; numbers that are not finite give one
// that refuses every point with their bit, and a point outside the series is refused as outside,
// unless the series holds nowhere (a scale factor of 0).
TEST(TransverseMercator, BuiltFromNumbersAsFromItsTextsRefusingWithItsBits) {
    const TTmProjection numbers(TTmNumbers{6378137, 0.0033528106647474L, 27, 0, 0.9996L, 500000, 0});
    const std::optional<TTmProjection> texts = TTmProjection::Read(kUtm35, kWgsEllipsoid);
    ASSERT_TRUE(texts && numbers.Status() && texts->Status());
    long double e1 = 0, n1 = 0, e2 = 0, n2 = 0, lat = 0, lon = 0;
    ASSERT_TRUE(numbers.Forward(41.25L, 29.5L, e1, n1));
    ASSERT_TRUE(texts->Forward(41.25L, 29.5L, e2, n2));
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(n1, n2);
    ASSERT_TRUE(numbers.Reverse(e1, n1, lat, lon));
    EXPECT_NEAR(static_cast<double>(lat), 41.25, 1e-8); // the series within a millimetre
    EXPECT_NEAR(static_cast<double>(lon), 29.5, 1e-8);
    EXPECT_EQ(numbers.Convergence(41.25L, 29.5L),
              static_cast<double>(TmGridConvergence(6378137, 0.0033528106647474, 27, 41.25, 29.5)));

    const struct {
        TTmNumbers numbers;
        long double latitude, longitude;
        unsigned bits;
        const char* what;
    } cases[] = {
        {{6378137, 0.0033528106647474L, 27, 0, 0.9996L, 500000, 0}, 41, 45, kTmOutsideError, "18° east"},
        {{6378137, 0.0033528106647474L, 27, 0, 0, 500000, 0}, 41, 28, kTmNowhereError, "scale factor 0"},
        {{6378137, NAN, 27, 0, 0.9996L, 500000, 0}, 41, 28, kTmParametersError, "flattening not a number"},
        {{6378137, 0.0033528106647474L, 27, 0, INFINITY, 500000, 0},
         41,
         28,
         kTmParametersError,
         "infinite scale factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTmProjection tm(c.numbers);
        long double e = -1, n = -1;
        const TProjectionResult r = tm.Forward(c.latitude, c.longitude, e, n);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.Bits(), c.bits);
        EXPECT_EQ(e, -1); // untouched
        EXPECT_EQ(tm.Status().Bits(), c.bits == kTmParametersError ? kTmParametersError : 0u);
    }
}

} // namespace
} // namespace varnel
