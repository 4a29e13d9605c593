/*
 * Pins down the angle helpers: degree–radian conversion by unit letter, reading
 * degrees-minutes-seconds text, writing it with precisions taken from an OutputPrecisions object,
 * and the round trip between the two. The table-driven tests carry a reason for each case, which
 * is printed on failure. Cases marked mended cover negative angles with a zero degrees part, whose
 * sign must survive in both directions.
 */
#include "geodesy/AngleUnits.h"

#include "geodesy/testing/TestPrecisions.h"
#include "platform/ConvertError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace varnel {
namespace {

// "r" or "R" turns degrees into radians and "d" or "D" turns radians into degrees; exact equality
// ties the result to π rounded to double.
TEST(AngleUnits, ConvertsWithPiRoundedToDouble) {
    // The conversion uses π as a double (3.141592653589793), not the extended-precision π.
    const long double doublePi = static_cast<double>(std::numbers::pi_v<long double>);
    EXPECT_EQ(ConvertAngleUnit(180, "r"), doublePi);
    EXPECT_EQ(ConvertAngleUnit(180, "R"), doublePi);
    EXPECT_NE(ConvertAngleUnit(180, "r"), std::numbers::pi_v<long double>);
    // The double π converts back to exactly 180, so the two directions use the same π.
    EXPECT_EQ(ConvertAngleUnit(doublePi, "d"), 180);
    EXPECT_EQ(ConvertAngleUnit(doublePi / 2, "D"), 90);
}

// Only the exact single letters are units: padding, two letters or whole words give 0 rather than
// an error.
TEST(AngleUnits, UnknownUnitGivesZero) {
    for (const char* unit : {"x", "rad", "deg", "", "rr", " r", "Rd"})
        EXPECT_EQ(ConvertAngleUnit(1, unit), 0) << unit;
}

struct DmsCase {
    const char* text;
    long double degrees;
    const char* why;
};

// "41 30 36" reads as 41 + 30/60 + 36/3600 = 41.51, and "-41 30 36" as −41 − 0.5 − 0.01 = −41.51.
TEST(AngleUnits, ParseDmsReadsDegreesMinutesSeconds) {
    const DmsCase cases[] = {
        {"41 30 36", 41.51L, "three numbers"},
        {"-41 30 36", -41.51L, "negative degrees subtract minutes and seconds"},
        {"41 30", 41.5L, "two numbers"},
        {"41.5", 41.5L, "one number"},
        {"41\t30\t36", 41.51L, "tab separated"},
        {"  41 30 36 trailing text", 41.51L, "leading blanks; text after the third number ignored"},
        {"41 30 36 99", 41.51L, "a fourth number is not read"},
        {"41 30x36", 41.5L, "reading stops at the first character that cannot continue a number"},
        {"-0 30 0", -0.5L, "mended: the sign of a \"-0\" degrees part is kept"},
        {"-0 30", -0.5L, "mended: \"-0\" with minutes only"},
        {"-0.0 0 36", -0.01L, "mended: \"-0.0\" is negative too"},
        {"0 30 0", 0.5L, "plain zero degrees stay positive"},
        {"N41", 0, "no leading number"},
        {"", 0, "empty text"},
        {"nan 30 0", 0, "a non-finite degrees number is unreadable"},
        {"inf", 0, "infinity is unreadable"},
        {"41 nan", 41, "reading stops at a non-finite number"},
    };
    // The 1e-15 tolerance allows for 41.51 and similar values having no exact binary form.
    for (const DmsCase& c : cases)
        EXPECT_NEAR(ParseDms(c.text), c.degrees, 1e-15L) << c.text << ": " << c.why;
}

struct FormatCase {
    long double degrees;
    const char* form;
    const char* text;
    const char* why;
};

// Parts are separated by two blanks. The defaults give 4 second decimals and 6 minute decimals.
// 41.99999999999 has seconds of 59.99999996, which round to 60.0000 and carry into 42 0 0.
TEST(AngleUnits, FormatDmsWritesTwoBlankSeparatedParts) {
    const FormatCase cases[] = {
        {-41.51L, "DMS", "-41  30  36.0000", "minutes and seconds unsigned, 4 second decimals"},
        {41.51L, "dms", "41  30  36.0000", "lower-case form"},
        {41.5L, "DM", "41  30.000000", "6 minute decimals"},
        {41.5L, "dm", "41  30.000000", "lower-case form"},
        {0, "DMS", "0  0  0.0000", "zero"},
        {0.5L, "DMS", "0  30  0.0000", "positive below one degree"},
        {-0.5L, "DMS", "-0  30  0.0000", "mended: the sign survives a zero degrees part"},
        {-0.5L, "DM", "-0  30.000000", "mended: the same in the minutes form"},
        {-1e-9L, "DMS", "-0  0  0.0000", "mended: a tiny negative angle keeps its sign"},
        {41.99999999999L, "DMS", "42  0  0.0000",
         "seconds that round to 60 carry into the minutes and degrees"},
        {-41.99999999999L, "DMS", "-42  0  0.0000", "the carry goes away from zero for negative angles"},
        {-0.99999999999L, "DMS", "-1  0  0.0000", "carry out of a \"-0\" degrees part"},
        {41.0 + 30.0 / 60 + 59.99996L / 3600, "DMS", "41  31  0.0000", "carry into the minutes only"},
        {10.99999999999L, "DM", "11  0.000000", "minutes that round to 60 carry into the degrees"},
        {179.25L, "DMS", "179  15  0.0000", "large angle"},
        {41.5L, "D", "", "unknown form"},
        {41.5L, "Dms", "", "forms match in one case only"},
        {41.5L, "", "", "empty form"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatDms(c.degrees, c.form, varnel::DefaultOutputPrecisions()), c.text) << c.why;
}

TEST(AngleUnits, FormatDmsReadsBackWithItsSign) {
    // Mended: angles between -1° and 0 lost their sign on the way through text.
    for (long double degrees : {-0.25L, -0.999L, -0.001L, 0.001L, -179.5L, 89.999L, -41.51L, 12.3456789L}) {
        // Tolerance is half a unit of the fourth second decimal, converted to degrees (about
        // 1.4e-8), plus 1e-15; the DM case uses half a unit of the sixth minute decimal.
        EXPECT_NEAR(ParseDms(FormatDms(degrees, "DMS", varnel::DefaultOutputPrecisions())), degrees,
                    0.5e-4L / 3600 + 1e-15L)
            << static_cast<double>(degrees);
        EXPECT_NEAR(ParseDms(FormatDms(degrees, "DM", varnel::DefaultOutputPrecisions())), degrees,
                    0.5e-6L / 60 + 1e-15L)
            << static_cast<double>(degrees);
    }
}

// 41.51 in DM with min "0" is 30.6 minutes, written as "31" with no decimal point. Precision text
// with blanks is accepted, while "4.5" or an empty string throws EConvertError, but only when that
// form reads it.
TEST(AngleUnits, FormatDmsReadsThePrecisionsAtEveryCall) {
    testing::TestPrecisions precisions;
    precisions.sec = "2";
    precisions.min = "0";
    EXPECT_EQ(FormatDms(41.51L, "DMS", precisions), "41  30  36.00");
    EXPECT_EQ(FormatDms(41.51L, "DM", precisions), "41  31");
    precisions.sec = " 1 ";
    EXPECT_EQ(FormatDms(41.51L, "DMS", precisions), "41  30  36.0");
    precisions.sec = "4.5";
    EXPECT_THROW(FormatDms(41.51L, "DMS", precisions), EConvertError);
    EXPECT_EQ(FormatDms(41.51L, "DM", precisions), "41  31") << "only the form's own precision is read";
    EXPECT_EQ(FormatDms(41.51L, "x", precisions), "") << "an unknown form reads no precision";
    precisions.min = "";
    EXPECT_THROW(FormatDms(41.51L, "dm", precisions), EConvertError);
}

// NAN comes back as "NAN" in each part; infinity and 1e30 only have to produce some text.
TEST(AngleUnits, FormatDmsOfNonFiniteValuesIsText) {
    // No undefined behaviour (no integer conversion of the value): the parts are written as the formatter
    // does.
    EXPECT_EQ(FormatDms(NAN, "DMS", varnel::DefaultOutputPrecisions()), "NAN  NAN  NAN");
    EXPECT_FALSE(FormatDms(INFINITY, "DM", varnel::DefaultOutputPrecisions()).empty());
    EXPECT_FALSE(FormatDms(1e30L, "DMS", varnel::DefaultOutputPrecisions()).empty());
}

} // namespace
} // namespace varnel
