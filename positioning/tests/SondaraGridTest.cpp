// Sondara's grid object against the text steps it replaces: easting, northing and convergence equal to
// the bit, and the same refusals, for the serial captures' positions, a table of edge positions and a
// sweep of the globe, on Transverse Mercator and both Lambert forms.
#include "positioning/SondaraGrid.h"

#include "hydro/NmeaDecoding.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "platform/testing/SerialCaptures.h"
#include "positioning/SondaraProjections.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace varnel;

namespace {

using TFailure = TSondaraGridPoint::TFailure;

// A grid as Sondara's settings give it: the texts the grid cache joins and the numbers it reads.
struct TGridCase {
    const char* what;
    std::string datum, ellipsoid, projection;
    double a, f, centralMeridian; // the local ellipsoid and the TM central meridian (degrees)
    double lcc[7]; // parallel 1, parallel 2 (rad), scale factor, origin latitude, CM (rad), FE, FN
};

constexpr double kDeg = kPiDouble / 180;
const std::string kWgs = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 ";

const TGridCase kGrids[] = {
    {"International 1924 with a shift, rotations and a scale; TM at 27 E, Lambert 36/42 N",
     kWgs + "6378388 0.0033670033670034 2.5 0.8 -1.6 2.4 -87 -98 -121",
     "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
     "27 0 1 500000 0",
     6378388,
     0.0033670033670034,
     27,
     {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}},
    {"WGS-84 unshifted; TM at 57 W with the southern false northing, Lambert 30/40 S",
     kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
     "6378137.0 0.0033528106647474 6378137 0.0033528106647474",
     "-57 0 0.9996 500000 10000000",
     6378137,
     0.0033528106647474,
     -57,
     {-30 * kDeg, -40 * kDeg, 1.0, -35 * kDeg, -60 * kDeg, 200000, 300000}},
    {"Lambert rejected: origin latitude 0 (one parallel), opposite parallels (two)",
     kWgs + "6378388 0.0033670033670034 0 0 0 0 -87 -98 -121",
     "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
     "27 0 1 500000 0",
     6378388,
     0.0033670033670034,
     27,
     {30 * kDeg, -30 * kDeg, 0.9999, 0.0, 35 * kDeg, 1000000, 500000}},
    {"Datum text with a word in place of the last shift: no point is shifted",
     kWgs + "6378388 0.0033670033670034 0 0 0 0 -87 -98 x",
     "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
     "27 0 1 500000 0",
     6378388,
     0.0033670033670034,
     27,
     {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}},
    {"TM projection text that does not read (four numbers)",
     kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
     "6378137.0 0.0033528106647474 6378137 0.0033528106647474",
     "27 0 0.9996 500000",
     6378137,
     0.0033528106647474,
     27,
     {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}},
};

enum class TKind { Tm, LambertOne, LambertTwo };
constexpr TKind kKinds[] = {TKind::Tm, TKind::LambertOne, TKind::LambertTwo};

// The grid position through the text steps, as the map tick computed it before it held a grid object:
// the position written in general form into Sondara's datum and TM text steps, their results read
// back, and the Lambert parameters set into the process-wide records at every point.
TSondaraGridPoint ThroughTexts(const TGridCase& g, TKind kind, double latitude, double longitude,
                               double altitude) {
    TSondaraGridPoint out;
    if (kind == TKind::Tm) {
        out.Failure = TFailure::TmNumber;
        const long double convergence =
            TMScaleAndConvergence("GrdConv", g.a, g.f, latitude, longitude, g.centralMeridian, 0, 1, 0, 0);
        double grid[2];
        const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude);
        if (!std::isfinite(convergence) ||
            ScanDoubles(sondara::GeodeticToTm(point, g.datum, g.projection, g.ellipsoid), grid, 2, true) < 2)
            return out;
        out.Failure = TFailure::None;
        out.Easting = grid[0];
        out.Northing = grid[1];
        out.Convergence = static_cast<double>(convergence);
        return out;
    }
    const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude);
    double local[3];
    if (ScanDoubles(sondara::TransformGeodeticDatum("BLH", point, g.datum), local, 3, true) < 3) {
        out.Failure = TFailure::DatumShift;
        return out;
    }
    const bool one = kind == TKind::LambertOne;
    const double* p = g.lcc;
    unsigned errors = 0;
    const double n = one ? Lcc1SetParameters(g.a, g.f, p[3], p[4], p[5], p[6], p[2], &errors)
                         : Lcc2SetParameters(g.a, g.f, p[3], p[4], p[0], p[1], p[5], p[6], &errors);
    double e = 0, nn = 0;
    if (errors == 0)
        errors = one ? Lcc1Forward(local[0] * kPiDouble / 180.0, local[1] * kPiDouble / 180.0, e, nn)
                     : Lcc2Forward(local[0] * kPiDouble / 180.0, local[1] * kPiDouble / 180.0, e, nn);
    if (errors != 0 || !std::isfinite(e) || !std::isfinite(nn) || !std::isfinite(n)) {
        out.Failure = TFailure::LambertRejected;
        out.LambertErrors = errors;
        return out;
    }
    out.Easting = e;
    out.Northing = nn;
    out.Convergence = -n * (local[1] - p[4] * 180.0 / kPiDouble);
    return out;
}

TSondaraGrid GridOf(const TGridCase& g) {
    TSondaraGrid grid(g.datum);
    grid.SetTransverseMercator(g.projection, g.ellipsoid, g.a, g.f, g.centralMeridian);
    grid.SetLambert(g.a, g.f, g.lcc);
    return grid;
}

TSondaraGridPoint OnNumbers(const TSondaraGrid& grid, TKind kind, double latitude, double longitude,
                            double altitude) {
    return kind == TKind::Tm ? grid.TransverseMercator(latitude, longitude)
                             : grid.Lambert(kind == TKind::LambertOne, latitude, longitude, altitude);
}

struct TPosition {
    double latitude, longitude, altitude;
    std::string what;
};

std::string Bits(double v) {
    return std::to_string(std::bit_cast<std::uint64_t>(v));
}

// Compares the object with the text steps on every grid, kind and position; returns how many
// positions each failure class took, so a caller can see that its table reaches them.
std::vector<int> ExpectSameAsTexts(const std::vector<TPosition>& positions) {
    std::vector<int> reached(4, 0);
    for (const TGridCase& g : kGrids) {
        const TSondaraGrid grid = GridOf(g);
        for (TKind kind : kKinds)
            for (const TPosition& p : positions) {
                const TSondaraGridPoint want = ThroughTexts(g, kind, p.latitude, p.longitude, p.altitude);
                const TSondaraGridPoint got = OnNumbers(grid, kind, p.latitude, p.longitude, p.altitude);
                ++reached[static_cast<int>(want.Failure)];
                const std::string where = std::string(g.what) + ", kind " +
                                          std::to_string(static_cast<int>(kind)) + ", " + p.what + " (" +
                                          FloatToStr(p.latitude) + " " + FloatToStr(p.longitude) + " " +
                                          FloatToStr(p.altitude) + ")";
                EXPECT_EQ(static_cast<int>(got.Failure), static_cast<int>(want.Failure)) << where;
                EXPECT_EQ(got.LambertErrors, want.LambertErrors) << where;
                if (want.Failure != TFailure::None || got.Failure != TFailure::None) continue;
                // Bit patterns, so that -0 and the last bit count.
                EXPECT_EQ(Bits(got.Easting), Bits(want.Easting)) << where;
                EXPECT_EQ(Bits(got.Northing), Bits(want.Northing)) << where;
                EXPECT_EQ(Bits(got.Convergence), Bits(want.Convergence)) << where;
            }
    }
    return reached;
}

// The positions the receiver's state takes from the GGA sentences of a capture, as the live survey
// gets them; `words` leading words (a raw log's date and time stamp) are skipped on each line.
std::vector<TPosition> CapturePositions(const std::string& name, int words) {
    TNmeaState state;
    std::vector<TPosition> out;
    for (std::string line : varnel::testing::SerialCaptureLines(name)) {
        for (int i = 0; i < words; ++i)
            line.erase(0, line.find(' ') + 1);
        const TNmeaSentence sentence = DecodeNmeaSentence(line);
        ApplyNmeaSentence(sentence, state);
        if (sentence.GgaPosition())
            out.push_back({state.Latitude, state.Longitude, state.Altitude, name + ": " + line});
    }
    return out;
}

} // namespace

TEST(SondaraGrid, SerialCapturePositionsAsTheTextSteps) {
    std::vector<TPosition> positions = CapturePositions("gnss-rtk-run-10hz.nmea", 0);
    const size_t run = positions.size();
    const std::vector<TPosition> stamped = CapturePositions("merge-gnss-stamped.log", 2);
    positions.insert(positions.end(), stamped.begin(), stamped.end());
    ASSERT_GT(run, 40u);
    ASSERT_GT(positions.size(), run + 5);
    ExpectSameAsTexts(positions);
}

TEST(SondaraGrid, EdgePositionsAsTheTextSteps) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const std::vector<TPosition> positions = {
        {41.0020576116667, 28.501131500000002, 41.25, "many digits beyond the 15 of the general text"},
        {41.123456789012345, 28.987654321098765, 592.345678901234, "17 significant digits everywhere"},
        {-33.8688197, 151.2092955, 58.0, "south and east, far from every central meridian"},
        {-34.6037, -58.3816, 25.0, "south and west, next to the southern grid's meridian"},
        {40.7128, -74.006, -30.5, "north and west, below the ellipsoid"},
        {38.2, 33.1, 0, "inside the northern Lambert zone"},
        {41.7, 37.9, 12345.678, "a high altitude"},
        {37.1, 52.0, 0, "25 degrees east of the TM central meridian"},
        {10.0, -150.0, 0, "on the far side of the globe"},
        {89.9999999, 12.3, 0, "a tenth of a microdegree from the north pole"},
        {-89.99999, -45.0, 0, "next to the south pole"},
        {90.0, 0.0, 0, "the north pole"},
        {-90.0, 180.0, 0, "the south pole on the antimeridian"},
        {-0.0, 27.5, 0, "-0 latitude"},
        {41.0, -0.0, -0.0, "-0 longitude and altitude"},
        {1e-7, 2.5e-6, 1e-5, "numbers whose general text has an exponent"},
        {1e-300, 27.0, 0, "a latitude of 1E-300"},
        {41.0, 29.0, 1e300, "an altitude of 1E300: no finite ECEF point"},
        {1e300, 29.0, 0, "a latitude of 1E300"},
        {nan, 29.0, 0, "a latitude that is not a number"},
        {41.0, inf, 0, "an infinite longitude"},
        {41.0, 29.0, -inf, "an infinite altitude"},
        {0.0, 0.0, 0.0, "the origin (0,0, no position to the live survey)"},
        {95.0, 400.0, 0, "latitude past the pole, longitude past a turn"},
    };
    const std::vector<int> reached = ExpectSameAsTexts(positions);
    // The table reaches every outcome: a position, each refusal.
    for (int failure = 0; failure < 4; ++failure)
        EXPECT_GT(reached[failure], 0) << "failure class " << failure;
}

TEST(SondaraGrid, SweepOfTheGlobeAsTheTextSteps) {
    // Positions with all their digits, spread over the globe and the altitudes a launch meets.
    std::vector<TPosition> positions;
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (int i = 0; i < 1500; ++i) {
        const double latitude = -89.9 + 179.8 * next();
        const double longitude = -180 + 360 * next();
        positions.push_back({latitude, longitude, -50 + 700 * next(), "sweep " + std::to_string(i)});
    }
    ExpectSameAsTexts(positions);
}

TEST(SondaraGrid, ProjectionsNotSetAreRefused) {
    const TSondaraGrid grid(kGrids[0].datum);
    EXPECT_FALSE(grid.HasTransverseMercator());
    EXPECT_FALSE(grid.HasLambert());
    EXPECT_EQ(grid.TransverseMercator(41, 29).Failure, TFailure::TmNumber);
    EXPECT_EQ(grid.Lambert(true, 41, 29, 0).Failure, TFailure::LambertRejected);
}
