// Each rounding against the text it stands for: the number it gives is the one that text reads back
// as (or, written, one whose fixed text is that text), and it refuses where the text does not read
// as a finite number.
#include "geodesy/Rounding.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace varnel {
namespace {

// One value to round, with the reason it is in the list; the reason is printed when a check on it
// fails.
struct Value {
    long double value;
    const char* why;
};

// Poles, signed zeros, ties at the last decimal kept, more digits than a text holds, values whose
// texts switch to exponent form, one beyond a double's range and the non-finite ones. The points
// test takes three neighbouring entries at a time, so the order also decides which values share a
// point.
const Value kValues[] = {
    {90, "north pole"},
    {-90, "south pole"},
    {180, "antimeridian"},
    {-180, "antimeridian, west"},
    {0, "zero"},
    {-0.0L, "negative zero"},
    {-0.0000000049L, "rounds to a zero with 8 decimals"},
    {41.123456785L, "a tie at the 9th decimal"},
    {15.000000005L, "a tie at the 9th decimal"},
    {0.1234567890123456789L, "more digits than any text holds"},
    {12.345678901234567890123L, "more digits than any text holds"},
    {1e-300L, "tiny"},
    {2e7L, "far easting"},
    {-9999999.9995L, "far northing, a tie at the 3rd decimal"},
    {1e15L, "16 integer digits"},
    {1e20L, "exponent form in fixed text"},
    {-1e300L, "exponent form in both texts"},
    {1e4000L, "beyond a double"},
    {INFINITY, "not finite"},
    {NAN, "not a number"},
};

// Decimal counts from none up to more than a double's digits, for the fixed texts.
constexpr int kDecimals[] = {0, 2, 3, 8, 12, 15, 18, 20};

// What `text` reads back as, and whether it reads as one finite number.
bool ReadText(const std::string& text, long double& out) {
    // True only when the text reads as exactly one number.
    return ScanLongDoubles(text, &out, 1, true) == 1;
}

// Compares the ten bytes that hold an x87 extended value and leaves out the padding after them.
// Unlike ==, this tells -0 from 0.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

TEST(Rounding, EachChoiceGivesWhatItsTextReadsBackAs) {
    for (const Value& c : kValues) {
        const long double v = c.value;
        long double out = 0, expected = 0;
        // None hands the value on unchanged. A NaN need not keep its bits, so any NaN passes for a
        // NaN.
        ASSERT_TRUE(TRounding::None().Angle(v, out)) << c.why;
        EXPECT_TRUE(SameBits(out, v) || (std::isnan(v) && std::isnan(out))) << c.why;

        // GeneralText must refuse exactly where FloatToStr's text does not read back, such as
        // infinity, NaN and 1e4000.
        const bool general = ReadText(FloatToStr(v), expected);
        ASSERT_EQ(TRounding::GeneralText().Distance(v, out), general) << c.why;
        if (general) EXPECT_TRUE(SameBits(out, expected)) << c.why;

        for (const int d : kDecimals) {
            const std::string fixed = FloatToStrFixed(v, d);
            const bool readable = ReadText(fixed, expected);
            // read is checked only through its angle methods and written only through its distance
            // ones. Each gets d where it is checked and d + 1 in the other place, so a rounding
            // that took the wrong count would give a different text.
            const TRounding read = TRounding::FixedText(d, d + 1),
                            written = TRounding::FixedWritten(d + 1, d);
            ASSERT_EQ(read.Angle(v, out), readable) << c.why << " " << d;
            if (readable) {
                EXPECT_TRUE(SameBits(out, expected)) << c.why << " " << d;
                // Passed on as its general-form text reads back.
                long double passed = 0, again = 0;
                // Passing on works like writing the rounded number in general form and reading it
                // again. The rounding refuses where that text does not read.
                ASSERT_EQ(read.AngleAsGeneralText(out, passed), ReadText(FloatToStr(out), again)) << c.why;
                EXPECT_TRUE(SameBits(passed, again)) << c.why << " " << d;
            }
            // A written rounding need not give the read-back bits. It only has to give a number
            // whose fixed text with d decimals matches, so 41.123456785 may keep its extra digits.
            ASSERT_EQ(written.Distance(v, out), readable) << c.why << " " << d;
            if (readable)
                EXPECT_EQ(FloatToStrFixed(out, d), FloatToStrFixed(expected, d)) << c.why << " " << d;
            // Both kinds write the same fixed text, whichever number they hand on.
            EXPECT_EQ(read.AngleText(v), fixed);
            EXPECT_EQ(written.DistanceText(v), fixed);
        }
        EXPECT_EQ(TRounding::None().AngleText(v), FloatToStr(v));
        EXPECT_EQ(TRounding::GeneralText().DistanceText(v), FloatToStr(v));

        // Sondara's step: 8 degree decimals, 2 distance decimals.
        const TRounding sondara = TRounding::SondaraFixed();
        // SondaraFixed ignores the precisions: 8 decimals for angles, 2 for distances.
        const bool angle = ReadText(FloatToStrFixed(v, 8), expected);
        ASSERT_EQ(sondara.Angle(v, out), angle) << c.why;
        if (angle) EXPECT_TRUE(SameBits(out, expected)) << c.why;
        const bool distance = ReadText(FloatToStrFixed(v, 2), expected);
        ASSERT_EQ(sondara.Distance(v, out), distance) << c.why;
        if (distance) EXPECT_TRUE(SameBits(out, expected)) << c.why;
    }
}

// A point handed on: each number as Distance rounds it, false as soon as one is not; into doubles,
// each is what ScanDoubles reads from the text the rounding stands for.
TEST(Rounding, PointsRoundAsTheirNumbersAndReadAsDoubles) {
    const TRounding kinds[] = {TRounding::None(), TRounding::GeneralText(), TRounding::FixedText(8, 3),
                               TRounding::FixedWritten(8, 3), TRounding::SondaraFixed()};
    constexpr size_t kCount = sizeof kValues / sizeof kValues[0];
    for (const TRounding& r : kinds) {
        // Sliding windows of three neighbouring values: 20 values give 18 points.
        for (size_t i = 0; i + 2 < kCount; ++i) {
            const long double point[3] = {kValues[i].value, kValues[i + 1].value, kValues[i + 2].value};
            long double out[3], each[3];
            bool all = true;
            // The loop stops at the first refusal. Distances must agree with that: true only when
            // all three are accepted.
            for (int k = 0; k < 3 && all; ++k)
                all = r.Distance(point[k], each[k]);
            ASSERT_EQ(r.Distances(point, out), all) << kValues[i].why;
            if (all)
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(SameBits(out[k], each[k])) << kValues[i + k].why;

            for (int k = 0; k < 3; ++k) {
                const long double v = point[k];
                double angle = 0, distance = 0, expected = 0;
                // The double overloads. The expected double is what ScanDoubles reads from the
                // same text, not the long double result cast down.
                const bool angleRead = r.Angle(v, angle), distanceRead = r.Distance(v, distance);
                // None accepts everything and only narrows to double. NaN is skipped because it
                // never compares equal.
                if (r.Kind() == TRounding::TKind::None) {
                    EXPECT_TRUE(angleRead && distanceRead);
                    if (!std::isnan(v)) EXPECT_EQ(distance, static_cast<double>(v)) << kValues[i + k].why;
                    continue;
                }
                const bool general = r.Kind() == TRounding::TKind::GeneralText;
                // GeneralText writes general form for both angles and distances. The fixed kinds,
                // Sondara included, use their own decimal counts.
                const std::string angleText =
                    general ? FloatToStr(v) : FloatToStrFixed(v, r.DegreeDecimals());
                const std::string distanceText =
                    general ? FloatToStr(v) : FloatToStrFixed(v, r.DistanceDecimals());
                ASSERT_EQ(angleRead, ScanDoubles(angleText, &expected, 1, true) == 1) << kValues[i + k].why;
                if (angleRead) EXPECT_EQ(angle, expected) << kValues[i + k].why;
                ASSERT_EQ(distanceRead, ScanDoubles(distanceText, &expected, 1, true) == 1)
                    << kValues[i + k].why;
                if (distanceRead) EXPECT_EQ(distance, expected) << kValues[i + k].why;
            }
        }
        // A double point: each number as its text reads as a double.
        const long double point[3] = {4201234.56789012345L, -1e-300L, 2e7L};
        double out[3], expected = 0;
        // All three numbers are finite and within a double's range, so every kind accepts the
        // point, and each number matches a single Distance call.
        ASSERT_TRUE(r.Distances(point, out));
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(r.Distance(point[k], expected));
            EXPECT_EQ(out[k], expected);
        }
    }
}

// Sondara's step takes degrees as ConvertAngleUnit "D" does (× 180 ÷ π), the others by one
// multiplication: the last bit differs for some angles, and each keeps its own.
TEST(Rounding, SondaraTakesItsOwnDegrees) {
    // Counts the angles where the two degree conversions differ in some bit.
    int differ = 0;
    for (const long double radians : {kPi / 2, -kPi / 2, 0.0L, -0.0L, 0.71561234567L, -2.9L, 1e-20L, 3.1L}) {
        const long double sondara = TRounding::SondaraFixed().Degrees(radians);
        // Sondara's degrees match ConvertAngleUnit "D" bit for bit. Every other kind matches
        // RadiansToDegrees.
        EXPECT_TRUE(SameBits(sondara, ConvertAngleUnit(radians, "D"))) << static_cast<double>(radians);
        for (const TRounding r : {TRounding::None(), TRounding::GeneralText(), TRounding::FixedText(8, 3),
                                  TRounding::FixedWritten(8, 3)})
            EXPECT_TRUE(SameBits(r.Degrees(radians), RadiansToDegrees(radians)))
                << static_cast<double>(radians);
        differ += !SameBits(sondara, RadiansToDegrees(radians));
    }
    // If the two conversions never differed, the checks above could not tell them apart.
    EXPECT_GT(differ, 0) << "the two conversions should differ somewhere, or this test shows nothing";
    // A geodetic point's text as the step writes it.
    const GeodeticRadians g{0.71561234567L, -0.5L, -12.345L};
    // Tab-separated, with latitude, then longitude in 8 decimals and the height in 2.
    EXPECT_EQ(TRounding::SondaraFixed().GeodeticText(g),
              FloatToStrFixed(ConvertAngleUnit(g.latitude, "D"), 8) + '\t' +
                  FloatToStrFixed(ConvertAngleUnit(g.longitude, "D"), 8) + '\t' +
                  FloatToStrFixed(g.height, 2));
}

TEST(Rounding, DecimalsComeFromThePrecisions) {
    // The decimal counts arrive as text settings and are read as integers when the rounding is
    // built.
    testing::TestPrecisions precisions;
    precisions.deg = "5";
    precisions.dist = "1";
    const TRounding read = TRounding::FixedText(precisions), written = TRounding::FixedWritten(precisions);
    EXPECT_EQ(read.Kind(), TRounding::TKind::FixedText);
    EXPECT_EQ(written.Kind(), TRounding::TKind::FixedWritten);
    for (const TRounding& r : {read, written}) {
        EXPECT_EQ(r.DegreeDecimals(), 5);
        EXPECT_EQ(r.DistanceDecimals(), 1);
    }
    // A decimals setting that is not an integer throws, the degrees' first.
    precisions.dist = "x";
    EXPECT_THROW(TRounding::FixedText(precisions), EConvertError);
    EXPECT_THROW(TRounding::FixedWritten(precisions), EConvertError);
    // Both settings are now bad. The message must name 'y', which shows the degree setting is read
    // before the distance one.
    precisions.deg = "y";
    try {
        TRounding::FixedText(precisions);
        FAIL() << "no throw";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find('y'), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace varnel
