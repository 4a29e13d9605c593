// The operation objects and the text routines on them against the straightforward computation
// (UncachedPipeline.h), byte for byte, under each rounding that stands for a text: random points over
// the whole globe with datum texts that change in runs, and edge points.
#include "geodesy/Helmert.h"
#include "geodesy/Rounding.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"

#include "geodesy/testing/TestDatums.h"
#include "geodesy/testing/UncachedPipeline.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

using namespace testing;

const std::string kProjection = "27 0 0.9996 500000 0";
const std::string kEllipsoid = "6378388 0.003367003367003367";

// Datum texts: realistic shifts, rotations of degrees, all zero, large values, and parameters whose
// general-form text no longer reads as a double (every point gives "0").
std::vector<std::string> DatumTexts() {
    return {
        DatumText(kWgs84, kHayford),
        DatumText(kHayford, kBessel),
        DatumText(kBessel, kTwisted),
        DatumText(kTwisted, kWgs84),
        "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
        "6378137 0 0 0 0 0 0 0 0 6378137 0 0 0 0 0 0 0 0",
        "6378137 0.0033528106647474 1e5 1e6 -2e6 3e6 1e7 -1e7 5e6 "
        "6378388 0.003367003367003367 -9e5 -1e6 2e6 -3e6 -1e7 1e7 -5e6",
        "6378137 0.0033528106647474 -1000000 0 0 0 0 0 0 6378137 0.0033528106647474 0 0 0 0 0 0 0",
        "6378137 0.0033528106647474 1.7976931348623157e308 0 0 0 0 0 0 "
        "6378388 0.003367003367003367 0 0 0 0 0 0 0",
        "1e300 2 0 0 0 0 0 0 0 1e-300 0.5 0 0 0 0 0 0 0",
        // The same failures on the second datum, which the ECEF pipeline applies first.
        "6378388 0.003367003367003367 0 0 0 0 0 0 0 "
        "6378137 0.0033528106647474 0 0 0 1.7976931348623157e308 0 0 0",
        "6378388 0.003367003367003367 0 0 0 0 0 0 0 6378137 0.0033528106647474 0 0 0 0 0 0 1e400",
    };
}

// A point's numbers as a converter's text holds them: general form or all 17 digits.
std::string Text(std::mt19937_64& random, double v) {
    if (random() % 2) return FloatToStr(v);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The numbers a routine finds for results that are only written: their fixed texts with the
// decimals of the default precisions are those of the numbers the uncached text reads as.
template <size_t N>
void ExpectWrittenAsText(bool read, const long double (&v)[N], const std::string& text,
                         const int (&decimals)[N]) {
    long double expected[N];
    const bool readable = ScanLongDoubles(text, expected, N, true) == static_cast<int>(N);
    ASSERT_EQ(read, readable) << "[" << text << "]";
    for (size_t i = 0; i < N && readable; ++i)
        ASSERT_EQ(FloatToStrFixed(v[i], decimals[i]), FloatToStrFixed(expected[i], decimals[i]))
            << "[" << text << "] number " << i;
}

constexpr int kAngleDecimals[2] = {8, 8};
constexpr int kBlhDecimals[3] = {8, 8, 3};
// The roundings of the default precisions' texts: read back, and only written.
const TRounding kFixed = TRounding::FixedText(varnel::DefaultOutputPrecisions());
const TRounding kWritten = TRounding::FixedWritten(varnel::DefaultOutputPrecisions());

// The N numbers a routine finds without its result text: those the uncached text reads as.
template <size_t N> void ExpectReadAsText(bool read, const long double (&v)[N], const std::string& text) {
    long double expected[N];
    const bool readable = ScanLongDoubles(text, expected, N, true) == static_cast<int>(N);
    ASSERT_EQ(read, readable) << "[" << text << "]";
    for (size_t i = 0; i < N && readable; ++i)
        ASSERT_EQ(std::memcmp(&v[i], &expected[i], 10), 0) << "[" << text << "] number " << i;
}

std::string JoinTabs(const long double (&v)[3]) {
    return FloatToStr(v[0]) + '\t' + FloatToStr(v[1]) + '\t' + FloatToStr(v[2]);
}

// Angles of a datum step passed on as the next step reads their general-form texts.
bool PassOn(const TRounding& rounding, const long double (&angles)[2], long double (&out)[2]) {
    return rounding.AngleAsGeneralText(angles[0], out[0]) && rounding.AngleAsGeneralText(angles[1], out[1]);
}

bool ReadBackBoth(const long double (&v)[2], long double (&out)[2]) {
    return ReadBackGeneral(v[0], out[0]) && ReadBackGeneral(v[1], out[1]);
}

const TTmProjection& Tm() {
    static const TTmProjection tm = *TTmProjection::Read(kProjection, kEllipsoid);
    return tm;
}

void ExpectSameTmToGeodetic(const std::string& grid, const std::string& datum) {
    const std::string text =
        uncached::TmToGeodetic(grid, datum, kProjection, kEllipsoid, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(TmToGeodetic(grid, datum, kProjection, kEllipsoid, varnel::DefaultOutputPrecisions()), text)
        << "[" << grid << "] [" << datum << "]";
    // The grid point's numbers as read: the fixed texts read back and passed on, and written.
    long double point[2];
    if (ScanLongDoubles(grid, point, 2, true) != 2) return;
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    long double angles[2], v[2];
    ExpectReadAsText(shift && UnprojectAndShift(Tm(), *shift, point, kFixed, angles) &&
                         PassOn(kFixed, angles, v),
                     v, text);
    ExpectWrittenAsText(shift && UnprojectAndShift(Tm(), *shift, point, kWritten, v), v, text,
                        kAngleDecimals);
}

// A text that reads as exactly these doubles; empty where `plain` asks for plain decimals (the
// routines read an ECEF point of them on its own) and a number needs an exponent.
std::string ExactText(const double* v, int count, bool plain) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v[i]);
        if (plain && std::strpbrk(buf, "eEnN")) return "";
        text += (i ? " " : "") + std::string(buf);
    }
    return text;
}

// Every pipeline on one point: the objects and the text routines must agree with the uncached texts
// byte for byte.
void ExpectSame(const std::string& geographic, const std::string& ecef, const std::string& datum) {
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    long double blh[3], xyz[3];
    double point[3];
    const std::string geographicText =
        uncached::TransformGeodeticDatum("BLH", geographic, datum, varnel::DefaultOutputPrecisions());
    const bool geographicRead = ScanDoubles(geographic, point, 3, true) == 3;
    ExpectReadAsText(geographicRead && shift && shift->Forward(point, kFixed, blh), blh, geographicText);
    const std::string ecefText =
        uncached::TransformEcefDatum("BLH", ecef, datum, varnel::DefaultOutputPrecisions());
    ExpectReadAsText(shift && shift->Reverse(ecef, kFixed, blh), blh, ecefText);
    for (const char* mode : {"BLH", "XYZ"}) {
        ASSERT_EQ(
            TransformGeodeticDatum(mode, geographic, datum, varnel::DefaultOutputPrecisions()),
            uncached::TransformGeodeticDatum(mode, geographic, datum, varnel::DefaultOutputPrecisions()))
            << mode << " [" << geographic << "] [" << datum << "]";
        ASSERT_EQ(TransformEcefDatum(mode, ecef, datum, varnel::DefaultOutputPrecisions()),
                  uncached::TransformEcefDatum(mode, ecef, datum, varnel::DefaultOutputPrecisions()))
            << mode << " [" << ecef << "] [" << datum << "]";
    }
    // The XYZ results unrounded are what the texts write, read back as general text what they read as.
    const std::string ecefXyz =
        uncached::TransformEcefDatum("XYZ", ecef, datum, varnel::DefaultOutputPrecisions());
    if (shift && shift->ReverseXyz(ecef, TRounding::None(), xyz))
        ASSERT_EQ(JoinTabs(xyz), ecefXyz) << "[" << ecef << "]";
    else
        ASSERT_EQ(ecefXyz, "0") << "[" << ecef << "]";
    ExpectReadAsText(shift && shift->ReverseXyz(ecef, TRounding::GeneralText(), xyz), xyz, ecefXyz);

    const std::string tm =
        uncached::GeodeticToTm(geographic, datum, kProjection, kEllipsoid, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(GeodeticToTm(geographic, datum, kProjection, kEllipsoid, varnel::DefaultOutputPrecisions()), tm)
        << "[" << geographic << "] [" << datum << "]";
    long double grid[2], v[2];
    double withHeight[3];
    ExpectReadAsText(ScanDoubles(geographic + " 0", withHeight, 3, true) == 3 && shift &&
                         ShiftAndProject(*shift, Tm(), withHeight, kFixed, grid) && ReadBackBoth(grid, v),
                     v, tm);

    // The objects on points already read: what the texts of exactly those numbers give.
    if (geographicRead) {
        const std::string geographicXyz =
            uncached::TransformGeodeticDatum("XYZ", geographic, datum, varnel::DefaultOutputPrecisions());
        if (shift && shift->ForwardXyz(point, TRounding::None(), xyz))
            ASSERT_EQ(JoinTabs(xyz), geographicXyz) << "[" << geographic << "]";
        else
            ASSERT_EQ(geographicXyz, "0") << "[" << geographic << "]";
        ExpectReadAsText(shift && shift->ForwardXyz(point, TRounding::GeneralText(), xyz), xyz,
                         geographicXyz);
        ExpectWrittenAsText(shift && shift->Forward(point, kWritten, blh), blh, geographicText, kBlhDecimals);
        ExpectWrittenAsText(shift && shift->Forward(point, kWritten, v), v, geographicText, kAngleDecimals);
        const double angles[3] = {point[0], point[1], 0};
        const std::string two = ExactText(angles, 2, false);
        ExpectReadAsText(
            shift && ShiftAndProject(*shift, Tm(), angles, kFixed, grid) && ReadBackBoth(grid, v), v,
            uncached::GeodeticToTm(two, datum, kProjection, kEllipsoid, varnel::DefaultOutputPrecisions()));
    }
    if (ScanDoubles(ecef, point, 3, true) == 3) {
        const std::string plain = ExactText(point, 3, true);
        if (plain.empty()) return;
        ExpectWrittenAsText(
            shift && shift->Reverse(point, kWritten, blh), blh,
            uncached::TransformEcefDatum("BLH", plain, datum, varnel::DefaultOutputPrecisions()),
            kBlhDecimals);
        ExpectReadAsText(
            shift && shift->ReverseXyz(point, TRounding::GeneralText(), xyz), xyz,
            uncached::TransformEcefDatum("XYZ", plain, datum, varnel::DefaultOutputPrecisions()));
    }
}

// A million points in an optimised build; under the sanitizers, whose build runs the suite, fewer
// (the benchmark checks its million too). VARNEL_PIPELINE_POINTS sets the number.
size_t RandomPointCount() {
    if (const char* n = std::getenv("VARNEL_PIPELINE_POINTS")) return std::strtoul(n, nullptr, 10);
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
    return 3000;
#else
    return 1000000;
#endif
}

TEST(PipelineObjects, RandomPointsGiveTheUncachedTexts) {
    const std::vector<std::string> datums = DatumTexts();
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> latitude(-90, 90), longitude(-180, 180), height(-10000, 10000),
        ecef(-7e6, 7e6);
    const size_t count = RandomPointCount();
    size_t datum = 0;
    for (size_t i = 0; i < count; ++i) {
        if (random() % 64 == 0) datum = random() % datums.size(); // runs of one text, then a change
        const double p[3] = {latitude(random), longitude(random), height(random)};
        const std::string geographic =
            Text(random, p[0]) + ' ' + Text(random, p[1]) + ' ' + Text(random, p[2]);
        const std::string xyz = Text(random, ecef(random)) + '\t' + Text(random, ecef(random)) + '\t' +
                                Text(random, ecef(random));
        ExpectSame(geographic, xyz, datums[datum]);
    }
}

// Survey points in the latitude bands where the trigonometry takes different paths (arguments
// below and beyond π/4 and their multiples), both hemispheres, with the decimals a converter writes.
TEST(PipelineObjects, LatitudeBandsGiveTheUncachedTexts) {
    const std::string datums[] = {DatumText(kWgs84, kHayford), DatumText(kHayford, kBessel),
                                  DatumText(kBessel, kWgs84)};
    const double bands[][2] = {{0, 15}, {36, 42}, {45, 60}, {60, 75}};
    std::mt19937_64 random(29);
    const size_t count = RandomPointCount();
    for (const auto& band : bands) {
        std::uniform_real_distribution<double> latitude(band[0], band[1]), longitude(-180, 180),
            height(-50, 3000);
        for (size_t i = 0; i < count; ++i) {
            const double sign = i % 2 ? -1 : 1;
            const std::string geographic = FloatToStrFixed(sign * latitude(random), 8) + ' ' +
                                           FloatToStrFixed(longitude(random), 8) + ' ' +
                                           FloatToStrFixed(height(random), 3);
            long double v[3];
            ScanLongDoubles(geographic, v, 3);
            const std::string ecef = GeodeticToEcef(v[0], v[1], v[2], 6378388, 0.003367003367003367L);
            ExpectSame(geographic, ecef, datums[i % 3]);
            const std::string grid = TmForward(geographic, kProjection, kEllipsoid);
            ExpectSameTmToGeodetic(grid, datums[i % 3]);
        }
    }
}

TEST(PipelineObjects, EdgePointsGiveTheUncachedTexts) {
    const char* const geographic[] = {
        "90 0 0",
        "-90 0 0",
        "90 180 10000",
        "-90 -180 -10000",
        "0 180 0",
        "0 -180 0",
        "41 180 10000",
        "-41 -180 -10000",
        "0 0 0",
        "1e-300 1e-300 0",
        "89.9999999999999 179.999999999999 -10000",
        "41 29", // two numbers: "0"
        "41 29 0 junk",
        "41 29 -0.001",
        "-41.5 -29.25 -120.5",
        "41 29x",
        "41 29 nan",
        "41 29 inf",
        "1e400 0 0",
        "",
        "-0 -0 -0",
    };
    const char* const ecef[] = {
        "6378137 0 0",
        "0 0 6356752.314",
        "0 0 -6356752.314",
        "0 0 0",
        "-6378137 0 0",
        "0 -6378137 0",
        "1e-9 1e-9 1e-9",
        "1e20 -1e20 1e20",
        "4208830.512 2334850.023 4171267.389",
        "4208830 2334850",      // two numbers
        "1 2 3 4 5 6 7 8 9 10", // ten numbers of its own
        "1 2 3 4 5",            // the datum's numbers fill in after these
        "NAN 0 0",
        "1.7976931348623157e308 0 0",
        // Plain decimals, read alone, and texts that only look like them.
        "+4208830. -.5 0004171267.389",
        "  4208830.512\t2334850.023\n4171267.389\r ",
        "4208830.512 2334850.023 4171267.389x",
        "4208830.512 2334850.023 4171267.3e",
        "4208830.512 2334850.023 4171267.3e1",
        "4208830.512 2334850.023 4171267.3.9",
        "4208830.512 2334850.023 -",
        "4208830.512 2334850.023 .",
        "4208830.512 2334850.023 +-1",
        "4208830.512 2334850.023 0x10",
        "4208830.512 2334850.023 4171267.389 1.5", // a fourth number of its own
        "4208830.512,2334850.023,4171267.389",
        "-0 -0 -0",
    };
    for (const std::string& datum : DatumTexts()) {
        for (const char* g : geographic)
            ExpectSame(g, "4208830.512 2334850.023 4171267.389", datum);
        for (const char* e : ecef)
            ExpectSame("41 29 0", e, datum);
        ExpectSame("41 29 0", "4208830 2334850 " + std::string(400, '9'), datum); // beyond a double
    }
    for (const char* grid : {"500000 4500000", "0 0", "1e300 1e300", "500000", "x", "500000 nan", ""})
        for (const std::string& datum : DatumTexts())
            ExpectSameTmToGeodetic(grid, datum);
    // Texts that do not hold 18 numbers.
    for (const char* datum : {"", "6378137 0.0033528106647474 0 0 0", "x"})
        ExpectSame("41 29 0", "4208830 2334850 4171267", datum);
}

// Helmert7 builds its matrices on the stack: same texts as the allocating computation.
TEST(PipelineObjects, Helmert7GivesTheUncachedTexts) {
    for (const char* text :
         {"4208830.512 2334850.023 4171267.389 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7",
          "6378137 0 0 0 0 0 1 0 0 0", "1000 -2000 3000 25 3600 -7200 10800 1000 -2000 500",
          "6378137 0 0 -1000000 0 0 0 0 0 0", "1 2 3 4 5 6 7 8 9"})
        for (const char* mode : {"WGS", "Local"})
            EXPECT_EQ(Helmert7(mode, text), uncached::Helmert7(mode, text)) << mode << " " << text;
}

} // namespace
} // namespace varnel
