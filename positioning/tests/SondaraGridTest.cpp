// Sondara's grid object against the text steps it replaces: easting, northing and convergence equal to
// the bit, and the same refusals, for the serial captures' positions, a table of edge positions and a
// sweep of the globe, on Transverse Mercator and both Lambert forms; and against PROJ's values for a
// table of positions, datum shift included.
#include "positioning/SondaraGrid.h"

#include "hydro/NmeaDecoding.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "platform/testing/SerialCaptures.h"
#include "positioning/testing/SondaraTextSteps.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace varnel;
using varnel::testing::GridPositionThroughTexts;
using varnel::testing::TGridKind;
using varnel::testing::TSondaraGridTexts;

namespace {

using TFailure = TSondaraGridPoint::TFailure;

// A grid as Sondara's settings give it: the texts the grid cache joins and the numbers it reads.
struct TGridCase {
    const char* what;
    TSondaraGridTexts texts;
};

constexpr double kDeg = kPiDouble / 180;
const std::string kWgs = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 ";

const TGridCase kGrids[] = {
    {"International 1924 with a shift, rotations and a scale; TM at 27 E, Lambert 36/42 N",
     {kWgs + "6378388 0.0033670033670034 2.5 0.8 -1.6 2.4 -87 -98 -121",
      "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
      "27 0 1 500000 0",
      6378388,
      0.0033670033670034,
      27,
      {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}}},
    {"WGS-84 unshifted; TM at 57 W with the southern false northing, Lambert 30/40 S",
     {kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
      "6378137.0 0.0033528106647474 6378137 0.0033528106647474",
      "-57 0 0.9996 500000 10000000",
      6378137,
      0.0033528106647474,
      -57,
      {-30 * kDeg, -40 * kDeg, 1.0, -35 * kDeg, -60 * kDeg, 200000, 300000}}},
    {"Lambert rejected: origin latitude 0 (one parallel), opposite parallels (two)",
     {kWgs + "6378388 0.0033670033670034 0 0 0 0 -87 -98 -121",
      "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
      "27 0 1 500000 0",
      6378388,
      0.0033670033670034,
      27,
      {30 * kDeg, -30 * kDeg, 0.9999, 0.0, 35 * kDeg, 1000000, 500000}}},
    {"Datum text with a word in place of the last shift: no point is shifted",
     {kWgs + "6378388 0.0033670033670034 0 0 0 0 -87 -98 x",
      "6378137.0 0.0033528106647474 6378388 0.0033670033670034",
      "27 0 1 500000 0",
      6378388,
      0.0033670033670034,
      27,
      {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}}},
    {"TM scale factor 0: no position projects, none is told to lie outside the series' reach",
     {kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
      "6378137.0 0.0033528106647474 6378137 0.0033528106647474",
      "27 0 0 500000 0",
      6378137,
      0.0033528106647474,
      27,
      {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}}},
    {"TM projection text that does not read (four numbers)",
     {kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
      "6378137.0 0.0033528106647474 6378137 0.0033528106647474",
      "27 0 0.9996 500000",
      6378137,
      0.0033528106647474,
      27,
      {36 * kDeg, 42 * kDeg, 0.9999, 39 * kDeg, 35 * kDeg, 1000000, 500000}}},
};

using TKind = TGridKind;
constexpr TKind kKinds[] = {TKind::Tm, TKind::LambertOne, TKind::LambertTwo};

TSondaraGrid GridOf(const TGridCase& c) {
    const TSondaraGridTexts& g = c.texts;
    TSondaraGrid grid(TDatumShift::Read(g.datum));
    // Texts that do not read give a projection that refuses every point.
    const std::optional<TTmProjection> tm = ReadGridProjection(g.projection, g.ellipsoid);
    grid.Set(TProjectionKind::TransverseMercator,
             std::make_shared<TTmProjection>(tm ? *tm : TTmProjection(TTmNumbers{NAN})));
    const double* p = g.lcc;
    grid.Set(TProjectionKind::LambertOneParallel,
             std::make_shared<TLcc1Projection>(
                 TLcc1Projection::FromRadians(g.a, g.f, p[3], p[4], p[5], p[6], p[2])));
    grid.Set(TProjectionKind::LambertTwoParallels,
             std::make_shared<TLcc2Projection>(
                 TLcc2Projection::FromRadians(g.a, g.f, p[3], p[4], p[0], p[1], p[5], p[6])));
    return grid;
}

TSondaraGridPoint OnNumbers(const TSondaraGrid& grid, TKind kind, double latitude, double longitude,
                            double altitude) {
    const TProjectionKind projection = kind == TKind::Tm           ? TProjectionKind::TransverseMercator
                                       : kind == TKind::LambertOne ? TProjectionKind::LambertOneParallel
                                                                   : TProjectionKind::LambertTwoParallels;
    return grid.Project(projection, latitude, longitude, altitude);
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
    std::vector<int> reached(5, 0);
    for (const TGridCase& g : kGrids) {
        const TSondaraGrid grid = GridOf(g);
        for (TKind kind : kKinds)
            for (const TPosition& p : positions) {
                const TSondaraGridPoint want =
                    GridPositionThroughTexts(g.texts, kind, p.latitude, p.longitude, p.altitude);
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
    for (int failure = 0; failure < 5; ++failure)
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
    const TSondaraGrid grid(TDatumShift::Read(kGrids[0].texts.datum));
    for (TProjectionKind kind : {TProjectionKind::TransverseMercator, TProjectionKind::LambertOneParallel,
                                 TProjectionKind::LambertTwoParallels}) {
        EXPECT_FALSE(grid.Has(kind));
        EXPECT_EQ(grid.Project(kind, 41, 29, 0).Failure, TFailure::NotSet);
    }
}

TEST(SondaraGrid, GridPositionsOfTheTextStepsBeforeTheObject) {
    // What the text steps gave before the grid object and the shared geodesy's objects existed
    // (written here as exact binary values), so that a change below both sides shows too. Grids 0
    // and 1 of kGrids; the serial captures' first positions, both hemispheres, far from the central
    // meridian, next to the pole, -0 and exponents. Since then the Transverse Mercator refuses the
    // positions 10° or more from its central meridian, and the Lambert convergence takes λ − λ₀
    // within ±180° (Sydney on grid 1: −148.8° from the meridian, no longer 211.2°).
    struct Case {
        int grid;
        TKind kind;
        double latitude, longitude, altitude;
        TFailure failure;
        double easting, northing, convergence;
    };
    const Case cases[] = {
        {0, TKind::Tm, 41.00205761166667, 28.501131500000002, 41.25, TFailure::None, 0x1.31dc22369f11cp+19,
         0x1.153ab20f8f158p+22, -0x1.f8521ab30c878p-1},
        {0, TKind::Tm, 40.98353900000000, 29.009464833333334, 78.15, TFailure::None, 0x1.46c45dd807688p+19,
         0x1.152800362d415p+22, -0x1.5175c63451e55p+0},
        {0, TKind::Tm, -33.8688197, 151.2092955, 58.0, TFailure::TmOutside, 0, 0, 0},
        {0, TKind::Tm, -34.6037, -58.3816, 25.0, TFailure::TmOutside, 0, 0, 0},
        {0, TKind::Tm, 37.1, 52.0, 0, TFailure::TmOutside, 0, 0, 0},
        {0, TKind::Tm, 89.9999999, 12.3, 0, TFailure::TmOutside, 0, 0, 0},
        {0, TKind::Tm, -0.0, 27.5, 0, TFailure::None, 0x1.0f60f3eeb2516p+19, 0x1.60a386d5f65c5p+7, 0x0p+0},
        {0, TKind::Tm, 1e-7, 2.5e-6, 1e-5, TFailure::TmOutside, 0, 0, 0},
        {0, TKind::LambertOne, 41.00205761166667, 28.501131500000002, 41.25, TFailure::None,
         0x1.bae03357be9eap+18, 0x1.6a4d229639aep+19, 0x1.05b3f28af18cbp+2},
        {0, TKind::LambertOne, 40.98353900000000, 29.009464833333334, 78.15, TFailure::None,
         0x1.e46ea375a1c87p+18, 0x1.67ddf1efaf5b8p+19, 0x1.e27574d9e2a29p+1},
        {0, TKind::LambertOne, -33.8688197, 151.2092955, 58.0, TFailure::None, 0x1.1e7c3400bf52dp+24,
         0x1.6dd276669d176p+21, -0x1.24876eb0a1c31p+6},
        {0, TKind::LambertOne, -34.6037, -58.3816, 25.0, TFailure::None, -0x1.cae4399a571d1p+23,
         -0x1.46f28d5fff5c4p+20, 0x1.d61fa4e42184bp+5},
        {0, TKind::LambertOne, 37.1, 52.0, 0, TFailure::None, 0x1.31917f221deb5p+21, 0x1.a3ead615acd6p+18,
         -0x1.565d7629c8807p+3},
        {0, TKind::LambertOne, 89.9999999, 12.3, 0, TFailure::None, 0x1.e947e2ec6f901p+19,
         0x1.ff7790947120fp+22, -0x1.17e654c2cac36p+4},
        {0, TKind::LambertOne, -0.0, 27.5, 0, TFailure::None, -0x1.e5d20e8010ecp+14, -0x1.f4f2050613e96p+21,
         0x1.2e07af7210fb3p+2},
        {0, TKind::LambertOne, 1e-7, 2.5e-6, 1e-5, TFailure::None, -0x1.c3a66508f3108p+21,
         -0x1.8a7b4dddd8a66p+21, 0x1.6067608af7513p+4},
        {0, TKind::LambertTwo, 41.00205761166667, 28.501131500000002, 41.25, TFailure::None,
         0x1.bb8efbba4f188p+18, 0x1.6a27c75852e78p+19, 0x1.05d31ababba71p+2},
        {0, TKind::LambertTwo, 40.98353900000000, 29.009464833333334, 78.15, TFailure::None,
         0x1.e50fc7e66fb5p+18, 0x1.67b9374814e88p+19, 0x1.e2aee53d8091ep+1},
        {0, TKind::LambertTwo, -33.8688197, 151.2092955, 58.0, TFailure::None, 0x1.1e2c34d47e081p+24,
         0x1.6e51d7b64e046p+21, -0x1.24aa426540d25p+6},
        {0, TKind::LambertTwo, -34.6037, -58.3816, 25.0, TFailure::None, -0x1.ca621f935b5d5p+23,
         -0x1.4542c2354fa08p+20, 0x1.d6579d53e1be3p+5},
        {0, TKind::LambertTwo, 37.1, 52.0, 0, TFailure::None, 0x1.3156622ee0b2cp+21, 0x1.a41155e466bcp+18,
         -0x1.568638c5ddd39p+3},
        {0, TKind::LambertTwo, 89.9999999, 12.3, 0, TFailure::None, 0x1.e946b8ce671f6p+19,
         0x1.fea2f692ef462p+22, -0x1.1807a78ce3b54p+4},
        {0, TKind::LambertTwo, -0.0, 27.5, 0, TFailure::None, -0x1.d4e2e7f88c4cp+14, -0x1.f44bea7a203acp+21,
         0x1.2e2ba4b8f0c0fp+2},
        {0, TKind::LambertTwo, 1e-7, 2.5e-6, 1e-5, TFailure::None, -0x1.c308c67b2caa6p+21,
         -0x1.89e57c271a888p+21, 0x1.6091551cfc41ep+4},
        {1, TKind::Tm, 41.00205761166667, 28.501131500000002, 41.25, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, 40.98353900000000, 29.009464833333334, 78.15, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, -33.8688197, 151.2092955, 58.0, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, -34.6037, -58.3816, 25.0, TFailure::None, 0x1.6c916024ef847p+18, 0x1.7896d0af57644p+22,
         -0x1.91c59d9b17e71p-1},
        {1, TKind::Tm, 37.1, 52.0, 0, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, 89.9999999, 12.3, 0, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, -0.0, 27.5, 0, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::Tm, 1e-7, 2.5e-6, 1e-5, TFailure::TmOutside, 0, 0, 0},
        {1, TKind::LambertOne, 41.00205761166667, 28.501131500000002, 41.25, TFailure::None,
         0x1.efbd628eb6536p+23, 0x1.057c3f644064ap+22, 0x1.9618e93d47c21p+5},
        {1, TKind::LambertOne, 40.98353900000000, 29.009464833333334, 78.15, TFailure::None,
         0x1.f1a5e6d746b6ap+23, 0x1.004c177620ff8p+22, 0x1.986e0ada77fe4p+5},
        {1, TKind::LambertOne, -33.8688197, 151.2092955, 58.0, TFailure::None, -0x1.131566d06ede1p+23,
         -0x1.ec747bb6b3cdfp+22, -0x1.555f11fc75428p+6},
        {1, TKind::LambertOne, -34.6037, -58.3816, 25.0, TFailure::None, 0x1.5447a49667ebp+18,
         0x1.4eba870777b2p+18, 0x1.db47016dbfcb9p-1},
        {1, TKind::LambertOne, 37.1, 52.0, 0, TFailure::None, 0x1.11cfeba382057p+24, -0x1.f4ccccb06f24p+17,
         0x1.00f65596cc049p+6},
        {1, TKind::LambertOne, 89.9999999, 12.3, 0, TFailure::None, 0x1.3f3a33b9f3bp+40,
         0x1.69347fb8b01b5p+40, 0x1.4bc1b13e93499p+5},
        {1, TKind::LambertOne, -0.0, 27.5, 0, TFailure::None, 0x1.3c47378696211p+23, -0x1.530bd18dc9eep+18,
         0x1.9180e5bb9ec72p+5},
        {1, TKind::LambertOne, 1e-7, 2.5e-6, 1e-5, TFailure::None, 0x1.d4a37152f4363p+22,
         0x1.ffe1587f7daep+20, 0x1.1351134fbe254p+5},
        {1, TKind::LambertTwo, 41.00205761166667, 28.501131500000002, 41.25, TFailure::None,
         0x1.ee3a82e1173cfp+23, 0x1.03f9dad19c31cp+22, 0x1.969fbfecd102fp+5},
        {1, TKind::LambertTwo, 40.98353900000000, 29.009464833333334, 78.15, TFailure::None,
         0x1.f020ee6f2584p+23, 0x1.fd9866f42d5b4p+21, 0x1.98f5a7cec6707p+5},
        {1, TKind::LambertTwo, -33.8688197, 151.2092955, 58.0, TFailure::None, -0x1.11b424e2f739p+23,
         -0x1.eaf0ced78d1e6p+22, -0x1.55d06ae69d19bp+6},
        {1, TKind::LambertTwo, -34.6037, -58.3816, 25.0, TFailure::None, 0x1.53bb3d26c35a2p+18,
         0x1.4e91a9272ffcp+18, 0x1.dbe4d07d63ec9p-1},
        {1, TKind::LambertTwo, 37.1, 52.0, 0, TFailure::None, 0x1.10e52008567c4p+24, -0x1.086db07e375p+18,
         0x1.014ba7a458ccp+6},
        {1, TKind::LambertTwo, 89.9999999, 12.3, 0, TFailure::None, 0x1.4311d426f674ap+40,
         0x1.6cdc9fc404fe1p+40, 0x1.4c2fd8e5190b1p+5},
        {1, TKind::LambertTwo, -0.0, 27.5, 0, TFailure::None, 0x1.3b24ce2098374p+23, -0x1.571731e51406p+18,
         0x1.920635f0cabecp+5},
        {1, TKind::LambertTwo, 1e-7, 2.5e-6, 1e-5, TFailure::None, 0x1.d30e406501676p+22,
         0x1.fd84123ba5088p+20, 0x1.13ac7d8314e24p+5},
    };
    for (const Case& c : cases) {
        const TSondaraGridPoint p =
            OnNumbers(GridOf(kGrids[c.grid]), c.kind, c.latitude, c.longitude, c.altitude);
        const std::string where = std::string(kGrids[c.grid].what) + ", kind " +
                                  std::to_string(static_cast<int>(c.kind)) + ", " + FloatToStr(c.latitude) +
                                  " " + FloatToStr(c.longitude);
        ASSERT_EQ(static_cast<int>(p.Failure), static_cast<int>(c.failure)) << where;
        EXPECT_EQ(Bits(p.Easting), Bits(c.easting)) << where;
        EXPECT_EQ(Bits(p.Northing), Bits(c.northing)) << where;
        EXPECT_EQ(Bits(p.Convergence), Bits(c.convergence)) << where;
    }
}

// Easting, northing and convergence from PROJ 9.1 (not from this code), so that a fault in the datum
// shift or a projection shows; grids 0 and 1 of kGrids. Remade with, for grid 0:
//   cct -d 6 +proj=pipeline +step +proj=cart +ellps=WGS84
//       +step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +rx=0.8 +ry=-1.6 +rz=2.4 +s=2.5
//             +convention=coordinate_frame +exact
//       +step +inv +proj=cart +a=6378388 +rf=297 +step <projection> +a=6378388 +rf=297
// fed "longitude latitude height 0" (height 0 for TM, as the grid takes it), and for grid 1 (WGS-84
// unshifted) `cct -d 6 <projection> +ellps=WGS84`. Projections:
//   grid 0 TM      +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=500000 +y_0=0
//   grid 0 one     +proj=lcc +lat_1=39 +lat_0=39 +lon_0=35 +k_0=0.9999 +x_0=1000000 +y_0=500000
//   grid 0 two     +proj=lcc +lat_1=36 +lat_2=42 +lat_0=39 +lon_0=35 +x_0=1000000 +y_0=500000
//   grid 1 TM      +proj=tmerc +lat_0=0 +lon_0=-57 +k=0.9996 +x_0=500000 +y_0=10000000
//   grid 1 one     +proj=lcc +lat_1=-35 +lat_0=-35 +lon_0=-60 +k_0=1 +x_0=200000 +y_0=300000
//   grid 1 two     +proj=lcc +lat_1=-30 +lat_2=-40 +lat_0=-35 +lon_0=-60 +x_0=200000 +y_0=300000
// Convergence: −"Convergence" of `proj -V <projection> <ellipsoid>`, for Lambert at the local
// position (the datum pipeline alone, cct -d 10), for TM at the WGS-84 position on the local
// ellipsoid, where the grid takes it. The grid rounds the local position to 8 decimals of a degree
// (0.6 mm at most, times the scale, 2.2 for Sydney on grid 0's northern cone) and its TM series is
// within a millimetre up to 2° from the central meridian: 2 mm; proj prints 8 decimals: 2E-8°.
TEST(SondaraGrid, GridPositionsAsProj) {
    const struct {
        int grid;
        TKind kind;
        double latitude, longitude, altitude;
        double easting, northing, convergence;
    } rows[] = {
        {0, TKind::Tm, 41.00205761166667, 28.501131500000002, 41.25, 626401.069065, 4542124.515274,
         -0.98500141},
        {0, TKind::Tm, 40.983539, 29.009464833333334, 78.15, 669218.932209, 4540928.053192, -1.31820334},
        {0, TKind::Tm, -0.0, 27.5, 0, 555783.623404, 176.319150, 0.00000000},
        {0, TKind::LambertOne, 41.00205761166667, 28.501131500000002, 41.25, 453504.801815, 741993.080456,
         4.08910812},
        {0, TKind::LambertOne, 40.983539, 29.009464833333334, 78.15, 496058.553987, 737007.560842,
         3.76920949},
        {0, TKind::LambertOne, 38.2, 33.1, 0, 833677.927750, 413092.430142, 1.19501290},
        {0, TKind::LambertOne, 41.7, 37.9, 12345.678, 1241690.986494, 803902.589041, -1.82568333},
        {0, TKind::LambertOne, 37.1, 52.0, 0, 2503215.892088, 429995.345009, -10.69890889},
        {0, TKind::LambertOne, 40.7128, -74.006, -30.5, -6165308.402384, 5578132.529221, 68.59871779},
        {0, TKind::LambertOne, -33.8688197, 151.2092955, 58.0, 18775092.002396, 2996814.799785, -73.13225818},
        {0, TKind::LambertTwo, 41.00205761166667, 28.501131500000002, 41.25, 454203.932832, 741694.229150,
         4.09100979},
        {0, TKind::LambertTwo, 40.983539, 29.009464833333334, 78.15, 496703.123372, 736713.727883,
         3.77096239},
        {0, TKind::LambertTwo, 38.2, 33.1, 0, 833887.509332, 413202.971319, 1.19556865},
        {0, TKind::LambertTwo, 41.7, 37.9, 12345.678, 1241380.802078, 803517.119213, -1.82653237},
        {0, TKind::LambertTwo, 37.1, 52.0, 0, 2501324.273319, 430149.342002, -10.70388450},
        {0, TKind::LambertTwo, 40.7128, -74.006, -30.5, -6154394.699509, 5573365.044486, 68.63062015},
        {0, TKind::LambertTwo, -33.8688197, 151.2092955, 58.0, 18754612.829526, 3000890.963697, -73.16626890},
        {1, TKind::Tm, -34.6037, -58.3816, 25.0, 373317.502255, 6170036.171295, -0.78471081},
        {1, TKind::LambertOne, -34.6037, -58.3816, 25.0, 348446.571680, 342762.109831, 0.92827610},
        {1, TKind::LambertOne, -33.8688197, 151.2092955, 58.0, -9013939.407096, -8068382.928420,
         -85.34284205},
        {1, TKind::LambertOne, -0.0, 27.5, 0, 10363803.762864, -347183.274279, 50.18793818},
        {1, TKind::LambertTwo, -34.6037, -58.3816, 25.0, 347884.955491, 342598.643017, 0.92948009},
        {1, TKind::LambertTwo, -33.8688197, 151.2092955, 58.0, -8968722.443292, -8043571.710499,
         -85.45353279},
        {1, TKind::LambertTwo, -0.0, 27.5, 0, 10326631.063661, -351324.779607, 50.25303257},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(kGrids[r.grid].what) + ", kind " + std::to_string(static_cast<int>(r.kind)) +
                     ", " + FloatToStr(r.latitude) + " " + FloatToStr(r.longitude));
        const TSondaraGridPoint p =
            OnNumbers(GridOf(kGrids[r.grid]), r.kind, r.latitude, r.longitude, r.altitude);
        ASSERT_EQ(static_cast<int>(p.Failure), static_cast<int>(TFailure::None));
        EXPECT_NEAR(p.Easting, r.easting, 0.002);
        EXPECT_NEAR(p.Northing, r.northing, 0.002);
        EXPECT_NEAR(p.Convergence, r.convergence, 2e-8);
    }
}

// Across the antimeridian the Transverse Mercator convergence took a longitude difference near 360°
// (thousands of degrees) and the Lambert convergence −n (λ − λ₀) one of −359.5° (108° in place of
// 0.15°); a position the Transverse Mercator series cannot project was given a grid position wrong by
// kilometres. WGS-84 unshifted; UTM zone 60 south and Lambert with parallels 15° S and 20° S on 180°.
TEST(SondaraGrid, AcrossTheAntimeridianAsCctAndGeographicLib) {
    TSondaraGrid grid(TDatumShift::Read(kWgs + "6378137 0.0033528106647474 0 0 0 0 0 0 0"));
    grid.Set(TProjectionKind::TransverseMercator,
             std::make_shared<TTmProjection>(
                 TTmNumbers{6378137, 0.0033528106647474L, 177, 0, 0.9996L, 500000, 10000000}));
    grid.Set(TProjectionKind::LambertTwoParallels,
             std::make_shared<TLcc2Projection>(6378137, 0.0033528106647474, -17.5, 180, -15, -20, 500000,
                                               1000000));
    // Easting and northing: cct +proj=utm +zone=60 +south and +proj=lcc +lat_1=-15 +lat_2=-20
    // +lat_0=-17.5 +lon_0=180 +x_0=500000 +y_0=1000000 (the series within 4 mm 5° from the central
    // meridian; the datum step's 8 decimals 1.1 mm). Convergence: −γ of GeographicLib's
    // TransverseMercatorProj -l 177 and ConicProj -c -15 -20 -l 180.
    const struct {
        TKind kind;
        double latitude, longitude;
        double easting, northing, convergence;
        const char* what;
    } rows[] = {
        {TKind::Tm, -17.5, -179.5, 871740.0289, 8061713.8042, 1.0536846360, "TM, 3.5° east across 180°"},
        {TKind::Tm, -17.5, 178.5, 659250.4333, 8064504.1535, 0.4511541853, "TM, 1.5° east, west of 180°"},
        {TKind::Tm, -16, -178, 1035538.3735, 8224611.8960, 1.3814892652, "TM, 5° east across 180°"},
        {TKind::LambertTwo, -17.5, -179.5, 553049.4232, 999930.3724, 0.1504018074, "Lambert, 0.5° east"},
        {TKind::LambertTwo, -17.5, 178.5, 340853.1924, 999373.3546, -0.4512054223, "Lambert, 1.5° west"},
        {TKind::LambertTwo, -16, -178, 713935.5599, 1164738.7236, 0.6016072298, "Lambert, 2° east"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.what) + " " + FloatToStr(r.latitude) + " " + FloatToStr(r.longitude));
        const TSondaraGridPoint p = OnNumbers(grid, r.kind, r.latitude, r.longitude, 0);
        ASSERT_EQ(static_cast<int>(p.Failure), static_cast<int>(TFailure::None));
        EXPECT_NEAR(p.Easting, r.easting, 0.005);
        EXPECT_NEAR(p.Northing, r.northing, 0.005);
        EXPECT_NEAR(p.Convergence, r.convergence, 1e-7);
    }
    // 17° and 60° west of the central meridian, 179° off next to the pole: the series would be off
    // by metres to kilometres.
    for (const auto& [latitude, longitude] : {std::pair{-17.5, 160.0}, {-17.5, 117.0}, {-89.99, -4.0}})
        EXPECT_EQ(static_cast<int>(OnNumbers(grid, TKind::Tm, latitude, longitude, 0).Failure),
                  static_cast<int>(TFailure::TmOutside))
            << latitude << " " << longitude;
}
