// Lambert conformal conic: forward against PROJ (cs2cs +proj=lcc), inverse back to the start point,
// the parameter checks and the state the two records share.
#include "positioning/LambertConformalConic.h"
#include "platform/testing/ReferenceTool.h"
#include "positioning/TextRoutines.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace varnel;

namespace {

// Checks the Lambert conformal conic routines on radians and the projection objects on degrees.
// Forward results are compared with what PROJ's cs2cs prints for the same parameters, and every
// inverse must return the starting point. One TLambertRecords value holds both a one-parallel and
// a two-parallel record, and every two-parallel setter call also writes its equivalent
// one-parallel projection into the other record, so the tests read both records back. Setters
// return the cone constant n and report refused arguments as error bits, and a refused call must
// leave the records as they were.
constexpr double kDeg = 3.141592653589793 / 180;
// WGS-84 semi-major axis in metres and flattening; the flattening goes to PROJ as its reciprocal,
// the +rf term.
constexpr double kWgsA = 6378137.0;
constexpr double kWgsF = 1 / 298.257223563;

// Grid coordinates in metres, as both PROJ and the forward routines give them.
struct GridPoint {
    double easting = 0, northing = 0;
};

// Projects (latitude, longitude) points in degrees with PROJ; empty when cs2cs fails.
std::vector<GridPoint> ProjLcc(const QStringList& lccParameters, double a, double f,
                               const std::vector<std::pair<double, double>>& points) {
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    // Without cs2cs on the search path the result is empty, and the caller's size check then
    // fails.
    if (cs2cs.isEmpty()) return {};
    // Both ellipsoid terms carry 17 significant digits, so PROJ parses the same doubles the
    // routines get; the same ellipsoid is given to the source and to the target.
    const QString ellipsoid = QStringLiteral("+a=%1 +rf=%2").arg(a, 0, 'g', 17).arg(1 / f, 0, 'g', 17);
    // -f %.9f prints each output number with nine decimals, far finer than the 1e-6 m tolerance
    // the results are held to.
    QStringList args{QStringLiteral("-f"), QStringLiteral("%.9f"), QStringLiteral("+proj=longlat")};
    args << ellipsoid.split(QLatin1Char(' ')) << QStringLiteral("+to") << QStringLiteral("+proj=lcc")
         << lccParameters << ellipsoid.split(QLatin1Char(' ')) << QStringLiteral("+no_defs");
    QByteArray input;
    // cs2cs reads longitude first, so each (latitude, longitude) pair is written swapped, one
    // point per line.
    for (const auto& [lat, lon] : points)
        input += QByteArray::number(lon, 'g', 17) + ' ' + QByteArray::number(lat, 'g', 17) + '\n';
    QProcess proj;
    proj.start(cs2cs, args);
    proj.write(input);
    // Closing the write side ends cs2cs's input so it can finish; after 20 s of waiting the result
    // is empty.
    proj.closeWriteChannel();
    if (!proj.waitForFinished(20000)) return {};
    std::vector<GridPoint> out;
    std::istringstream lines(proj.readAllStandardOutput().toStdString());
    GridPoint p;
    double z = 0;
    // Each output line holds easting, northing and a height; the height goes into z and is
    // dropped, and reading stops at the first line that does not parse, so a failed point shortens
    // the result.
    while (lines >> p.easting >> p.northing >> z)
        out.push_back(p);
    return out;
}

// Puts the two-parallel record back on the values a fresh TLambertRecords holds: φ₀ 45°, λ₀ 0,
// parallels 40° and 50°, false easting and northing 0.
void SetStartTwoParallels(TLambertRecords& records) {
    Lcc2SetParameters(records, kWgsA, kWgsF, 45 * kDeg, 0, 40 * kDeg, 50 * kDeg, 0, 0);
}

} // namespace

// The records before any setter call.
TEST(Lambert, StartValuesBeforeAnySetter) {
    // A default-constructed value already holds both start projections, and the getters report
    // them without any setter call.
    TLambertRecords records;
    double a, f, phi0, lambda0, fe, fn, k0, phi1, phi2;
    Lcc1GetParameters(records, a, f, phi0, lambda0, fe, fn, k0);
    EXPECT_EQ(a, 6378137.0);
    EXPECT_EQ(f, 0.0033528106647474805);
    EXPECT_DOUBLE_EQ(phi0, 45 * kDeg);
    EXPECT_EQ(k0, 1.0);
    Lcc2GetParameters(records, a, f, phi0, lambda0, phi1, phi2, fe, fn);
    EXPECT_DOUBLE_EQ(phi1, 40 * kDeg);
    EXPECT_DOUBLE_EQ(phi2, 50 * kDeg);
    EXPECT_DOUBLE_EQ(phi0, 45 * kDeg);
    // The one-parallel start projection is φ₀ = 45°, k₀ = 1 on WGS-84.
    GridPoint p;
    // A zero return means no error bits; the origin latitude on the central meridian falls on the
    // false origin, here 0, 0.
    ASSERT_EQ(Lcc1Forward(records, 45 * kDeg, 0, p.easting, p.northing), 0u);
    EXPECT_EQ(p.easting, 0);
    EXPECT_NEAR(p.northing, 0, 1e-6);
}

TEST(Lambert, TwoParallelSetterDerivesTheStartValues) {
    TLambertRecords records;
    // All bits set beforehand, so the check below shows the setter writes 0 rather than leaving
    // the value alone.
    unsigned errors = 0xFFFF;
    const double n = Lcc2SetParameters(records, kWgsA, 0.0033528106647474805, 45 * kDeg, 0, 40 * kDeg,
                                       50 * kDeg, 0, 0, &errors);
    EXPECT_EQ(errors, 0u);
    EXPECT_NEAR(n, 0.7080207451636, 1e-13);
    double a, f, lat0, lambda0, fe, fn, k0;
    Lcc1GetParameters(records, a, f, lat0, lambda0, fe, fn, k0);
    // For a one-parallel projection n equals sin φ₀, and sin 0.78669154 rad is 0.7080207, the n
    // checked above.
    EXPECT_NEAR(lat0, 0.78669154042193, 1e-14);
    EXPECT_NEAR(k0, 0.99620424745181, 1e-14);
    // The equivalent origin lies about 0.074° north of the 45° given to the setter, and a false
    // northing of about 8.2 km keeps that 45° point at northing 0.
    EXPECT_NEAR(fn, 8204.2214438468, 1e-9);
}

// One row of the PROJ comparison: the projection in degrees and proj, the matching +proj=lcc
// terms. k0 is not passed to the two-parallel setter, and phi1 and phi2 are not passed to the
// one-parallel one.
struct LccCase {
    const char* name;
    bool twoParallels;
    double a, f;
    double phi0, lambda0, phi1, phi2, k0, fe, fn; // degrees, scale factor, metres
    QStringList proj;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const LccCase& c, std::ostream* os) {
    *os << c.name;
}

class LambertVersusProj : public ::testing::TestWithParam<LccCase> {};

TEST_P(LambertVersusProj, ForwardToAMicrometreInverseToANanodegree) {
    TLambertRecords records;
    VARNEL_REQUIRE_TOOL("cs2cs");
    const LccCase& c = GetParam();
    std::vector<std::pair<double, double>> points; // latitude, longitude in degrees
    // Points centre on the mean of the parallels for two-parallel cases, e.g. (37 + 41) / 2 = 39,
    // otherwise on the origin latitude.
    const double lat0 = c.twoParallels ? (c.phi1 + c.phi2) / 2 : c.phi0;
    // A central meridian of 200 becomes -160, so the points span longitudes -170 to -148 instead
    // of going past 180.
    const double lon0 = c.lambda0 > 180 ? c.lambda0 - 360 : c.lambda0;
    // Sixteen points, from 6° south to 5° north and from 10° west to 12° east of the centre, the
    // centre itself included.
    for (double dLat : {-6.0, 0.0, 0.7, 5.0})
        for (double dLon : {-10.0, 0.0, 3.3, 12.0})
            points.emplace_back(lat0 + dLat, lon0 + dLon);
    const std::vector<GridPoint> want = ProjLcc(c.proj, c.a, c.f, points);
    // An empty or short PROJ result stops the test here before any point is compared.
    ASSERT_EQ(want.size(), points.size());

    unsigned errors = 0xFFFF;
    if (c.twoParallels)
        Lcc2SetParameters(records, c.a, c.f, c.phi0 * kDeg, c.lambda0 * kDeg, c.phi1 * kDeg, c.phi2 * kDeg,
                          c.fe, c.fn, &errors);
    else
        Lcc1SetParameters(records, c.a, c.f, c.phi0 * kDeg, c.lambda0 * kDeg, c.fe, c.fn, c.k0, &errors);
    ASSERT_EQ(errors, 0u);
    // Both pairs of routines share one signature, so each conditional yields a single function
    // pointer for the loop.
    auto forward = c.twoParallels ? Lcc2Forward : Lcc1Forward;
    auto inverse = c.twoParallels ? Lcc2Inverse : Lcc1Inverse;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [lat, lon] = points[i];
        GridPoint got;
        ASSERT_EQ(forward(records, lat * kDeg, lon * kDeg, got.easting, got.northing), 0u)
            << lat << " " << lon;
        EXPECT_NEAR(got.easting, want[i].easting, 1e-6) << lat << " " << lon;
        EXPECT_NEAR(got.northing, want[i].northing, 1e-6) << lat << " " << lon;
        double phi = 0, lambda = 0;
        // The inverse starts from the computed grid point, not PROJ's, so it tests the round trip
        // of these routines alone.
        ASSERT_EQ(inverse(records, got.easting, got.northing, phi, lambda), 0u) << lat << " " << lon;
        EXPECT_NEAR(phi / kDeg, lat, 1e-9) << lat << " " << lon;
        // remainder by 360 folds a longitude returned in another turn, e.g. 200° against -160°, to
        // a difference of 0.
        EXPECT_NEAR(std::remainder(lambda / kDeg - lon, 360.0), 0, 1e-9) << lat << " " << lon;
    }
}

// The trailing lambda names each instance after its case's name field. The one-parallel rows give
// PROJ lat_1 equal to lat_0 together with k_0.
INSTANTIATE_TEST_SUITE_P(
    Projections, LambertVersusProj,
    ::testing::Values(
        LccCase{"TwoParallelsNorth",
                true,
                kWgsA,
                kWgsF,
                39,
                35,
                37,
                41,
                1,
                500000,
                0,
                {"+lat_1=37", "+lat_2=41", "+lat_0=39", "+lon_0=35", "+x_0=500000", "+y_0=0"}},
        LccCase{"OneParallelWithScale",
                false,
                6378137,
                1 / 298.257222101,
                46.5,
                3,
                0,
                0,
                0.99987742,
                700000,
                6600000,
                {"+lat_1=46.5", "+lat_0=46.5", "+lon_0=3", "+k_0=0.99987742", "+x_0=700000", "+y_0=6600000"}},
        // South of the equator the cone opens the other way (n < 0).
        LccCase{"TwoParallelsSouth",
                true,
                6378249.145,
                1 / 293.465,
                -25,
                25,
                -30,
                -20,
                1,
                1000000,
                2000000,
                {"+lat_1=-30", "+lat_2=-20", "+lat_0=-25", "+lon_0=25", "+x_0=1000000", "+y_0=2000000"}},
        // A central meridian above 180° is taken as its equivalent west of Greenwich.
        LccCase{"CentralMeridianAbove180",
                false,
                kWgsA,
                kWgsF,
                60,
                200,
                0,
                0,
                1,
                0,
                0,
                {"+lat_1=60", "+lat_0=60", "+lon_0=-160", "+k_0=1", "+x_0=0", "+y_0=0"}},
        // One parallel given twice: the latitude of origin plays no part.
        LccCase{"SameParallelTwice",
                true,
                kWgsA,
                kWgsF,
                10,
                -75,
                33,
                33,
                1,
                200000,
                100000,
                {"+lat_1=33", "+lat_0=33", "+lon_0=-75", "+k_0=1", "+x_0=200000", "+y_0=100000"}}),
    [](const ::testing::TestParamInfo<LccCase>& info) { return std::string(info.param.name); });

TEST(Lambert, OriginProjectsOntoTheFalseOrigin) {
    TLambertRecords records;
    // The one-parallel origin must land on the false origin exactly; the two-parallel origin below
    // is only held to 1e-9 m.
    Lcc1SetParameters(records, kWgsA, kWgsF, 41 * kDeg, 29 * kDeg, 500000, 250000, 0.9996);
    GridPoint p;
    ASSERT_EQ(Lcc1Forward(records, 41 * kDeg, 29 * kDeg, p.easting, p.northing), 0u);
    EXPECT_EQ(p.easting, 500000);
    EXPECT_EQ(p.northing, 250000);

    // The same records are reused, so this call also replaces the one-parallel record with the
    // equivalent of 37° and 41°.
    Lcc2SetParameters(records, kWgsA, kWgsF, 39 * kDeg, 35 * kDeg, 37 * kDeg, 41 * kDeg, 500000, 0);
    ASSERT_EQ(Lcc2Forward(records, 39 * kDeg, 35 * kDeg, p.easting, p.northing), 0u);
    EXPECT_NEAR(p.easting, 500000, 1e-9);
    EXPECT_NEAR(p.northing, 0, 1e-9);
    double phi, lambda;
    ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, p.easting, p.northing), 0u);
    ASSERT_EQ(Lcc2Inverse(records, p.easting, p.northing, phi, lambda), 0u);
    EXPECT_NEAR(phi / kDeg, 40, 1e-9);
    EXPECT_NEAR(lambda / kDeg, 36, 1e-9);
}

TEST(Lambert, RejectedParametersChangeNothing) {
    TLambertRecords records;
    // Each row gives one or more bad arguments and the exact error bits they must raise; the other
    // arguments are valid.
    struct Case {
        const char* what;
        double a, inverseFlattening, phi0Deg, lambda0, k0;
        unsigned bits;
    } cases[] = {
        {"origin latitude 0", kWgsA, 298.257223563, 0, 0, 1, kLcc1OriginLatitudeError},
        {"origin latitude 90", kWgsA, 298.257223563, 90, 0, 1, kLcc1OriginLatitudeError},
        {"scale factor 0.2", kWgsA, 298.257223563, 45, 0, 0.2, kLcc1ScaleFactorError},
        {"inverse flattening 200", kWgsA, 200, 45, 0, 1, kLcc1InverseFlatteningError},
        {"semi-major axis 0", 0, 298.257223563, 45, 0, 1, kLcc1SemiMajorAxisError},
        {"central meridian -4", kWgsA, 298.257223563, 45, -4, 1, kLcc1CentralMeridianError},
        {"not a number", kWgsA, 298.257223563, NAN, 0, NAN, kLcc1OriginLatitudeError | kLcc1ScaleFactorError},
    };
    // A valid projection first: every refused call must return this n0 and leave φ₀ 52°, k₀ 0.99
    // and false easting 10 in place. λ₀ is in radians here and in the rows, so -4 lies below -π.
    const double n0 = Lcc1SetParameters(records, kWgsA, kWgsF, 52 * kDeg, 0.1, 10, 20, 0.99);
    for (const Case& c : cases) {
        unsigned errors = 0;
        // False easting and northing are 0 in every row, so a refused call that still wrote them
        // would show in fe.
        const double n = Lcc1SetParameters(records, c.a, 1 / c.inverseFlattening, c.phi0Deg * kDeg, c.lambda0,
                                           0, 0, c.k0, &errors);
        // The NaN row expects two bits, so each check sets its own bit, and NaN fails both the
        // latitude and the scale factor check.
        EXPECT_EQ(errors, c.bits) << c.what;
        // A refused call returns the cone constant already in force, compared exactly.
        EXPECT_EQ(n, n0) << c.what;
        double a, f, phi0, lambda0, fe, fn, k0;
        Lcc1GetParameters(records, a, f, phi0, lambda0, fe, fn, k0);
        EXPECT_EQ(phi0, 52 * kDeg) << c.what;
        EXPECT_EQ(k0, 0.99) << c.what;
        EXPECT_EQ(fe, 10) << c.what;
    }
}

TEST(Lambert, RejectedTwoParallelSetsChangeNothing) {
    TLambertRecords records;
    // A row may expect several bits: both parallels at 0 also count as opposite parallels.
    struct Case {
        const char* what;
        double inverseFlattening, phi0, phi1, phi2, lambda0; // degrees
        unsigned bits;
    } cases[] = {
        {"opposite parallels", 298.257223563, 0, 30, -30, 0, kLcc2OppositeParallelsError},
        {"both parallels zero", 298.257223563, 0, 0, 0, 0,
         kLcc2ZeroParallelsError | kLcc2OppositeParallelsError},
        {"origin latitude 90", 298.257223563, 90, 30, 40, 0, kLcc2OriginLatitudeError},
        {"first parallel 91", 298.257223563, 45, 91, 40, 0, kLcc2FirstParallelError},
        {"second parallel -90", 298.257223563, 45, 30, -90, 0, kLcc2SecondParallelError},
        {"central meridian 400", 298.257223563, 45, 30, 40, 400, kLcc2CentralMeridianError},
        {"inverse flattening 400", 400, 45, 30, 40, 0, kLcc2InverseFlatteningError},
        // The equivalent one-parallel projection would stand on the equator, which it cannot: the
        // setter used to accept this and leave the one-parallel record on the previous projection.
        {"equivalent on the equator", 298.257223563, 45, 0, 1e-10, 0, kLcc2EquivalentError},
    };
    const double n0 =
        Lcc2SetParameters(records, kWgsA, kWgsF, 39 * kDeg, 35 * kDeg, 37 * kDeg, 41 * kDeg, 500000, 0);
    // One grid point is projected before the refused calls and must come out bit for bit the same
    // after each, so the two-parallel record may not change at all.
    GridPoint before;
    ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, before.easting, before.northing), 0u);
    for (const Case& c : cases) {
        unsigned errors = 0;
        // False easting 0 in every row, against 500000 before, so a partial write would show in
        // fe.
        const double n = Lcc2SetParameters(records, kWgsA, 1 / c.inverseFlattening, c.phi0 * kDeg,
                                           c.lambda0 * kDeg, c.phi1 * kDeg, c.phi2 * kDeg, 0, 0, &errors);
        EXPECT_EQ(errors, c.bits) << c.what;
        EXPECT_EQ(n, n0) << c.what;
        double a, f, phi0, lambda0, phi1, phi2, fe, fn;
        Lcc2GetParameters(records, a, f, phi0, lambda0, phi1, phi2, fe, fn);
        EXPECT_EQ(phi1, 37 * kDeg) << c.what;
        EXPECT_EQ(fe, 500000) << c.what;
        GridPoint after;
        ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, after.easting, after.northing), 0u);
        EXPECT_EQ(after.easting, before.easting) << c.what;
        EXPECT_EQ(after.northing, before.northing) << c.what;
    }
    SetStartTwoParallels(records);
}

TEST(Lambert, ForwardAndInverseRanges) {
    TLambertRecords records;
    // With the origin at 45° north n is positive, so the cone's apex is the north pole and the
    // south pole lies infinitely far away.
    Lcc1SetParameters(records, kWgsA, kWgsF, 45 * kDeg, 0, 1000, 2000, 1);
    const double halfPi = 90 * kDeg;
    // The rows probe the limits: latitude may not pass π/2 (1.6 does) nor be the far pole, and
    // longitude must stay between -π and 2π, which -3.2 and 6.3 both leave.
    struct Case {
        const char* what;
        double phi, lambda;
        unsigned bits;
    } cases[] = {
        {"far pole", -halfPi, 0, kLcc1LatitudeError},
        {"beyond the pole", 1.6, 0, kLcc1LatitudeError},
        {"longitude below -pi", 0.5, -3.2, kLcc1LongitudeError},
        {"longitude above 2 pi", 0.5, 6.3, kLcc1LongitudeError},
        {"not a number", NAN, NAN, kLcc1LatitudeError | kLcc1LongitudeError},
    };
    for (const Case& c : cases) {
        GridPoint p{-1, -1};
        EXPECT_EQ(Lcc1Forward(records, c.phi, c.lambda, p.easting, p.northing), c.bits) << c.what;
        EXPECT_EQ(p.easting, -1) << c.what; // outputs untouched
        EXPECT_EQ(p.northing, -1) << c.what;
    }

    // The near pole is the apex of the cone, and the inverse of the apex is that pole.
    GridPoint apex, origin;
    // At the apex any longitude, here 0.3 rad, gives the same point, and its easting is the false
    // easting 1000.
    ASSERT_EQ(Lcc1Forward(records, halfPi, 0.3, apex.easting, apex.northing), 0u);
    ASSERT_EQ(Lcc1Forward(records, 45 * kDeg, 0, origin.easting, origin.northing), 0u);
    EXPECT_EQ(apex.easting, 1000);
    double phi = 0, lambda = 1;
    ASSERT_EQ(Lcc1Inverse(records, apex.easting, apex.northing, phi, lambda), 0u);
    // The inverse returns the pole exactly with longitude 0; the 0.3 given to the forward cannot
    // be recovered from the apex.
    EXPECT_EQ(phi, halfPi);
    EXPECT_EQ(lambda, 0);

    // Longitudes past pi wrap: 3.5 rad is 3.5 - 2 pi.
    GridPoint wrapped, direct;
    ASSERT_EQ(Lcc1Forward(records, 0.7, 3.5, wrapped.easting, wrapped.northing), 0u);
    // 3.5 - 2π is about -2.783 rad; both inputs must land on the same grid point within a
    // micrometre.
    ASSERT_EQ(Lcc1Forward(records, 0.7, 3.5 - 2 * 3.141592653589793, direct.easting, direct.northing), 0u);
    EXPECT_NEAR(wrapped.easting, direct.easting, 1e-6);
    EXPECT_NEAR(wrapped.northing, direct.northing, 1e-6);

    double untouched = -1;
    // A point 4.1e7 m from the false origin is refused, with separate bits for easting and
    // northing; on refusal neither output is written, so untouched stays -1 though it is passed
    // for both.
    EXPECT_EQ(Lcc1Inverse(records, 1000 + 4.1e7, 2000, untouched, untouched), kLcc1EastingError);
    EXPECT_EQ(Lcc1Inverse(records, 1000, 2000 - 4.1e7, untouched, untouched), kLcc1NorthingError);
    EXPECT_EQ(untouched, -1);
}

// Every two-parallel call puts the equivalent projection into the one-parallel record.
TEST(Lambert, TwoParallelCallsSetTheOneParallelProjection) {
    TLambertRecords records;
    Lcc2SetParameters(records, kWgsA, kWgsF, 39 * kDeg, 35 * kDeg, 37 * kDeg, 41 * kDeg, 500000, 0);
    GridPoint two, one;
    ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, two.easting, two.northing), 0u);
    // Right after the two-parallel setter the one-parallel record holds the equivalent projection,
    // so both forwards agree exactly.
    ASSERT_EQ(Lcc1Forward(records, 40 * kDeg, 36 * kDeg, one.easting, one.northing), 0u);
    EXPECT_EQ(one.easting, two.easting);
    EXPECT_EQ(one.northing, two.northing);

    // A one-parallel setter call replaces only the one-parallel record.
    Lcc1SetParameters(records, kWgsA, kWgsF, 45 * kDeg, 0, 0, 0, 1);
    ASSERT_EQ(Lcc1Forward(records, 40 * kDeg, 36 * kDeg, one.easting, one.northing), 0u);
    EXPECT_NE(one.easting, two.easting);
    ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, one.easting, one.northing),
              0u); // the two-parallel record is kept
    EXPECT_EQ(one.easting, two.easting);
    SetStartTwoParallels(records);
}

// The objects in degrees give what the routines on radians give; numbers they refuse give an object
// that refuses every point with the setter's bits; the convergence is −n (λ − λ₀).
TEST(Lambert, TheObjectsInDegreesAsTheRoutinesOnRadians) {
    TLambertRecords records;
    Lcc2SetParameters(records, kWgsA, kWgsF, 39 * kDeg, 35 * kDeg, 37 * kDeg, 41 * kDeg, 500000, 0);
    // The same projection as the records above, given in degrees.
    const TLcc2Projection two(kWgsA, kWgsF, 39, 35, 37, 41, 500000, 0);
    ASSERT_TRUE(two.Status());
    GridPoint want;
    ASSERT_EQ(Lcc2Forward(records, 40 * kDeg, 36 * kDeg, want.easting, want.northing), 0u);
    // The objects take and return long double; the comparisons narrow to double.
    long double e = 0, n = 0, lat = 0, lon = 0;
    ASSERT_TRUE(two.Forward(40, 36, e, n));
    EXPECT_NEAR(static_cast<double>(e), want.easting, 1e-6);
    EXPECT_NEAR(static_cast<double>(n), want.northing, 1e-6);
    ASSERT_TRUE(two.Reverse(e, n, lat, lon));
    EXPECT_NEAR(static_cast<double>(lat), 40, 1e-9);
    EXPECT_NEAR(static_cast<double>(lon), 36, 1e-9);
    // Convergence in degrees is −n (λ − λ₀): 36 − 35 = 1°, so the result is −n.
    EXPECT_DOUBLE_EQ(two.Convergence(40, 36), -two.ConeConstant() * 1.0);
    // -179 − 35 = −214°, folded across 180° to 146°.
    EXPECT_DOUBLE_EQ(two.Convergence(40, -179), -two.ConeConstant() * 146.0); // across 180°

    // k₀ 5 is refused, so kLcc1ScaleFactorError comes back from Status, Forward and Reverse alike.
    const TLcc1Projection badScale(kWgsA, kWgsF, 39, 35, 0, 0, 5);
    EXPECT_EQ(badScale.Status().Bits(), kLcc1ScaleFactorError);
    EXPECT_EQ(badScale.Forward(40, 36, e, n).Bits(), kLcc1ScaleFactorError);
    EXPECT_EQ(badScale.Reverse(0, 0, lat, lon).Bits(), kLcc1ScaleFactorError);
    // Parallels 30 and -30 lie symmetric about the equator.
    const TLcc2Projection opposite(kWgsA, kWgsF, 0, 35, 30, -30, 0, 0);
    EXPECT_EQ(opposite.Forward(40, 36, e, n).Bits(), kLcc2OppositeParallelsError);
    const TLcc1Projection one(kWgsA, kWgsF, 39, 35, 0, 0, 1);
    EXPECT_EQ(one.Forward(-90, 36, e, n).Bits(), kLcc1LatitudeError); // the pole away from the apex
}
