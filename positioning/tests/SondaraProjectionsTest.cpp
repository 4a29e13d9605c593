// Sondara's pipeline steps: the fixed-decimal ECEF-to-geodetic step, the projection on the second
// ellipsoid of the ellipsoid text, and the grid convergence.
#include "positioning/TextRoutines.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/testing/TestDatums.h"
#include "geodesy/testing/UncachedPipeline.h"
#include "platform/NumberText.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace varnel;

namespace {

constexpr double kWgsA = 6378137.0;
constexpr double kWgsF = 0.0033528106647474;
const std::string kProjection = "27 0 0.9996 500000 0";

} // namespace

TEST(TMProject, ProjectsOnTheSecondEllipsoidOfTheText) {
    const std::string point = "41 29";
    const std::string ellipsoid = "6378137.0 0.0033528106647474 6378388 0.003367";
    const std::string projected = TMProject(point, kProjection, ellipsoid);
    EXPECT_EQ(projected, TmForward(point, kProjection, "6378388 0.003367"));
    EXPECT_NE(projected, TmForward(point, kProjection, ellipsoid)); // which takes the first pair

    // A first word longer than 20 characters shifts what is read: "%*20s %*20s" takes it as two.
    EXPECT_EQ(TMProject(point, kProjection, "637813700000000000000123 0.0033528106647474 6378388 0.003367"),
              TmForward(point, kProjection, "0.0033528106647474 6378388"));

    struct Unreadable {
        const char* point;
        const char* ellipsoid;
    } cases[] = {{"41", "6378137 0.00335 6378388 0.003367"}, // one number in the point
                 {"41 29", "6378137 0.00335"},               // no second ellipsoid
                 {"41 29", ""}};
    for (const Unreadable& c : cases)
        EXPECT_EQ(TMProject(c.point, kProjection, c.ellipsoid), "0") << c.ellipsoid;
}

TEST(EcefToGeodeticFixed, EightAndTwoDecimals) {
    EXPECT_EQ(EcefToGeodeticFixed(6378137, 0, 0, kWgsA, kWgsF), "0.00000000\t0.00000000\t0.00");

    struct Case {
        long double latitude, longitude, height;
        const char* text;
    } cases[] = {
        {41.012345678L, 29.0L, 123.456L, "41.01234568\t29.00000000\t123.46"},
        {-33.5L, 120.0L, -20.0L, "-33.50000000\t120.00000000\t-20.00"},      // south, east of 90°
        {12.25L, -120.0L, 4000.004L, "12.25000000\t-120.00000000\t4000.00"}, // west of -90°
        {89.9L, -45.0L, 0.0L, "89.90000000\t-45.00000000\t0.00"},
    };
    for (const Case& c : cases) {
        long double xyz[3];
        ASSERT_EQ(ScanLongDoubles(GeodeticToEcef(c.latitude, c.longitude, c.height, kWgsA, kWgsF), xyz, 3),
                  3);
        EXPECT_EQ(EcefToGeodeticFixed(xyz[0], xyz[1], xyz[2], kWgsA, kWgsF), c.text);
    }
}

// On the polar axis the iteration has no answer: it ends at once with the empty text.
TEST(EcefToGeodeticFixed, PolarAxisAndOriginGiveTheEmptyText) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EcefToGeodeticFixed(0, 0, 6356752.314, kWgsA, kWgsF), "");
    EXPECT_EQ(EcefToGeodeticFixed(0, 0, -6356752.314, kWgsA, kWgsF), "");
    EXPECT_EQ(EcefToGeodeticFixed(1e-9L, 0, 6356752.314, kWgsA, kWgsF), "");
    EXPECT_EQ(EcefToGeodeticFixed(0, 0, 0, kWgsA, kWgsF), "");
    EXPECT_EQ(EcefToGeodeticFixed(NAN, 0, 0, kWgsA, kWgsF), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SondaraPipeline, WgsToLocalGrid) {
    // WGS-84 to itself: the grid of Transverse Mercator CM 27 on WGS-84.
    const std::string wgs = "6378137 0.0033528106647474 0 0 0 0 0 0 0 ";
    const std::string datum = wgs + wgs;
    const std::string ellipsoid = "6378137.0 0.0033528106647474 6378137.0 0.0033528106647474";
    EXPECT_EQ(sondara::TransformGeodeticDatum("BLH", "41 29 0", datum), "41.00000000\t29.00000000\t0.00");
    long double en[2];
    ASSERT_EQ(ScanLongDoubles(sondara::GeodeticToTm("41 29", datum, kProjection, ellipsoid), en, 2), 2);
    EXPECT_NEAR(static_cast<double>(en[0]), 668208, 1);
    EXPECT_NEAR(static_cast<double>(en[1]), 4540684, 1);
    EXPECT_EQ(sondara::GeodeticToTm("41", datum, kProjection, ellipsoid), "0");

    // To a local datum on the international ellipsoid: projected on that ellipsoid, so the grid
    // differs from the one on WGS-84 by the datum shift and the ellipsoid.
    const std::string local = "6378388 0.003367003367 0 0 0 0 -87 -98 -121";
    const std::string toLocal = wgs + local;
    const std::string localEllipsoid = "6378137.0 0.0033528106647474 6378388 0.003367003367";
    long double local2[2];
    ASSERT_EQ(
        ScanLongDoubles(sondara::GeodeticToTm("41 29", toLocal, kProjection, localEllipsoid), local2, 2), 2);
    EXPECT_GT(std::hypot(static_cast<double>(local2[0] - en[0]), static_cast<double>(local2[1] - en[1])), 50);
    EXPECT_LT(std::hypot(static_cast<double>(local2[0] - en[0]), static_cast<double>(local2[1] - en[1])),
              500);
}

namespace {

// Sondara's steps as plain texts: the geodetic step's fixed text, read back and written in general
// form for TMProject.
std::string FixedStepText(long double X, long double Y, long double Z, long double a, long double f,
                          const OutputPrecisions&) {
    GeodeticRadians g;
    if (!TEllipsoidEcef(a, f).Reverse(X, Y, Z, g)) return "";
    return FloatToStrFixed(ConvertAngleUnit(g.latitude, "D"), 8) + '\t' +
           FloatToStrFixed(ConvertAngleUnit(g.longitude, "D"), 8) + '\t' + FloatToStrFixed(g.height, 2);
}

std::string TextDatum(const std::string& point, const std::string& datum) {
    return varnel::testing::uncached::TransformGeodeticDatum("BLH", point, datum, DefaultOutputPrecisions(),
                                                             FixedStepText);
}

std::string TextGeodeticToTm(const std::string& point, const std::string& datum,
                             const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    if (ScanLongDoubles(TextDatum(point + " 0", datum), p, 2, true) < 2) return "0";
    return TMProject(FloatToStr(p[0]) + ' ' + FloatToStr(p[1]), projection, ellipsoid);
}

// Sondara's datum and grid steps on the objects, and its text steps, against the text pipeline.
void ExpectSondaraTexts(double latitude, double longitude, const std::string& datum,
                        const std::string& ellipsoid) {
    const std::string point = FloatToStr(latitude) + ' ' + FloatToStr(longitude);
    ASSERT_EQ(sondara::TransformGeodeticDatum("BLH", point + " 0", datum), TextDatum(point + " 0", datum))
        << point << " [" << datum << "]";
    const std::string text = TextGeodeticToTm(point, datum, kProjection, ellipsoid);
    ASSERT_EQ(sondara::GeodeticToTm(point, datum, kProjection, ellipsoid), text)
        << point << " [" << datum << "]";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    const std::optional<TTmProjection> tm = ReadGridProjection(kProjection, ellipsoid);
    const double p[3] = {latitude, longitude, 0};
    long double grid[2];
    const bool converted = shift && tm && ShiftAndProject(*shift, *tm, p, TRounding::SondaraFixed(), grid);
    ASSERT_EQ(converted ? FloatToStr(grid[0]) + ' ' + FloatToStr(grid[1]) : "0", text) << point;
}

} // namespace

// The map tick's and the rows' grid position: random points over the globe and in the survey bands,
// and edge points (poles, signed zeros, the antimeridian, far eastings), on datums with shifts,
// rotations of degrees, and parameters that do not read back.
TEST(SondaraPipeline, ObjectsGiveTheTextPipelinesBytes) {
    using namespace varnel::testing;
    const std::string wgsEllipsoid = "6378137 0.0033528106647474 ";
    const std::pair<std::string, std::string> datums[] = {
        {DatumText(kWgs84, kWgs84), wgsEllipsoid + "6378137 0.0033528106647474"},
        {DatumText(kWgs84, kHayford), wgsEllipsoid + "6378388 0.003367003367003367"},
        {DatumText(kWgs84, kBessel), wgsEllipsoid + "6377397.155 0.0033427731821748"},
        {DatumText(kWgs84, kTwisted), wgsEllipsoid + "6378137 0.003352810681182319"},
        {"6378137 0.0033528106647474 0 0 0 0 0 0 0 6378388 0.003367 0 0 0 1e400 0 0 0",
         wgsEllipsoid + "6378388 0.003367"},
        {DatumText(kWgs84, kHayford), "x"},
    };
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> anyLatitude(-90, 90), anyLongitude(-180, 180), band(36, 42),
        near(24, 30);
    for (const auto& [datum, ellipsoid] : datums) {
        for (int i = 0; i < 300; ++i) {
            ExpectSondaraTexts(anyLatitude(random), anyLongitude(random), datum, ellipsoid);
            ExpectSondaraTexts(band(random), near(random), datum, ellipsoid);
        }
        for (const auto& [lat, lon] : {std::pair{90.0, 0.0},
                                       {-90.0, 27.0},
                                       {0.0, 0.0},
                                       {-0.0, -0.0},
                                       {41.0, 180.0},
                                       {-41.0, -180.0},
                                       {41.123456785, 29.000000005},
                                       {0.0, 90.0},
                                       {60.0, 45.0},
                                       {1e-300, 1e-300},
                                       {89.99999999, 27.0}})
            ExpectSondaraTexts(lat, lon, datum, ellipsoid);
    }
}

TEST(TMScaleAndConvergence, ExamplesAndModes) {
    const double f = 1 / 298.257223563;
    EXPECT_EQ(TMScaleAndConvergence("GrdConv", kWgsA, f, 41, 27, 27, 0, 0.9996, 500000, 0), 0);
    EXPECT_NEAR(
        static_cast<double>(TMScaleAndConvergence("GrdConv", kWgsA, f, 41, 30, 27, 0, 0.9996, 500000, 0)),
        -1.9692, 5e-5);
    EXPECT_NEAR(
        static_cast<double>(TMScaleAndConvergence("GrdConv", kWgsA, f, 41, 24, 27, 0, 0.9996, 500000, 0)),
        1.9692, 5e-5);
    for (const char* mode : {"", "grdconv", "GrdConv ", "Conv"})
        EXPECT_EQ(TMScaleAndConvergence(mode, kWgsA, f, 41, 30, 27, 0, 0.9996, 500000, 0), 0) << mode;
}

// The longitude difference went into Redfearn's series as it stands: across the antimeridian it was
// near 360° and the convergence came out in thousands of degrees.
TEST(TMScaleAndConvergence, AcrossTheAntimeridian) {
    const double f = 1 / 298.257223563;
    // GeographicLib's exact projection (TransverseMercatorProj -l 177 -k 0.9996): γ and k; the
    // convergence has the opposite sign of γ.
    const struct {
        double latitude, longitude, centralMeridian, convergence, scale;
        const char* what;
    } rows[] = {
        {-17.5, -179.5, 177, 1.0536846360, 1.0013090345, "zone 60, 3.5° east across 180°"},
        {-17.5, 180.5, 177, 1.0536846360, 1.0013090345, "zone 60, typed east of 180°"},
        {17.5, -179.5, 177, -1.0536846360, 1.0013090345, "zone 60, mirrored north"},
        {-17.5, 179.5, -177, -1.0536846360, 1.0013090345, "zone 1, 3.5° west across 180°"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_NEAR(static_cast<double>(TMScaleAndConvergence("GrdConv", kWgsA, f, r.latitude, r.longitude,
                                                              r.centralMeridian, 0, 0.9996, 500000, 0)),
                    r.convergence, 1e-7);
        EXPECT_NEAR(static_cast<double>(TMScaleAndConvergence("PtScFac", kWgsA, f, r.latitude, r.longitude,
                                                              r.centralMeridian, 0, 0.9996, 500000, 0)),
                    r.scale, 1e-8);
    }
}
