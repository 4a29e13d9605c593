/*
 * Checks a scanf-style format guard and the scanner built on it. CheckScanFormat returns an empty
 * string when a format holds literal text, suppressed conversions and exactly the requested number
 * of double-storing conversions; otherwise it returns a message naming the reason. ScanWithFormat
 * refuses such formats with -1 and writes nothing. When it does scan, it returns how many
 * destinations it filled and leaves the rest untouched.
 */
#include "platform/ScanFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Conversions suppressed with '*' never count toward the doubles, whatever their kind, width or
// set. That includes a set opening with ']' or holding '%'. "%%" is a literal percent sign.
TEST(ScanFormatCheck, AllowsLiteralsSuppressedConversionsAndTheGivenDoubles) {
    const struct {
        const char* format;
        int doubles;
    } allowed[] = {
        {"%lf", 1},       {"$GPGGA,%lf", 1},       {"%le", 1},        {"%lg", 1},          {"%lE", 1},
        {"%12lf", 1},     {"  depth = %lf m ", 1}, {"100%% %lf", 1},  {"%*8s%lf", 1},      {"%*d,%lf", 1},
        {"%*lld,%lf", 1}, {"%*[^,],%lf", 1},       {"%*[]x],%lf", 1}, {"%*[%],%lf", 1},    {"%*c%*5c%lf", 1},
        {"%*f%lf", 1},    {"%lf,%lf", 2},          {"%*s", 0},        {"\xC7\xFD %lf", 1}, // Windows-1254
                                                                                           // literal text
    };
    // Streaming the format names the failing row, since every row shares one expectation.
    for (const auto& c : allowed)
        EXPECT_EQ(varnel::CheckScanFormat(c.format, c.doubles), "") << c.format;
    // The sound velocity extraction's default and the formats its detection builds.
    for (const char* format : {"%*23s %lf,%lf", "%lf;%lf", "%*[^,],%lf,%*[^,],%lf",
                               "%*[^\t]\t%*[^\t]\t%lf\t%*[^\t]\t%lf", "%*[^;];%lf;%lf"})
        EXPECT_EQ(varnel::CheckScanFormat(format, 2), "") << format;
}

TEST(ScanFormatCheck, RefusesEveryOtherFormatWithItsReason) {
    const struct {
        const char* format;
        int doubles;
        const char* reason; // a piece of the message
    } refused[] = {
        {"%s", 1, "store something other than a number"},
        {"%lf%s", 1, "\"%s\""},
        {"%c%lf", 1, "\"%c\""},
        {"%5c%lf", 1, "\"%5c\""},
        {"%[a-z]%lf", 1, "\"%[a-z]\""},
        {"%d", 1, "\"%d\""},
        {"%lf%n", 1, "%n"},
        {"%*n%lf", 1, "%n"},
        {"%f", 1, "does not store a double"},  // a float
        {"%Lf", 1, "does not store a double"}, // a long double: too wide for the destination
        {"%llf", 1, "does not store a double"},
        {"%1$lf", 1, "numbered"},
        {"%0lf", 1, "zero width"},
        {"%1234567890lf", 1, "too large"},
        {"%la", 1, "not a known conversion"},
        {"%*as", 1, "not a known conversion"}, // an allocating string for old GNU scanners
        {"%ms", 1, "modifier"},
        {"%*ms%lf", 1, "modifier"},
        {"%q", 1, "modifier"},
        {"%lf%", 1, "unfinished conversion"},
        {"%*[^,%lf", 1, "unfinished set"},
        {"%lf %lf", 1, "exactly 1 floating conversion"},
        {"$GPGGA,", 1, "it holds 0"},
        {"0", 1, "it holds 0"},
        {"%lf", 2, "exactly 2 floating conversions"},
        {"%[^,],%lf,%lf", 2, "\"%[^,]\""},
        {"%*23s %lf,%lf,%lf", 2, "exactly 2 floating conversions"},
        {"%*23s %lf,%lf%n", 2, "%n"},
    };
    // Only a piece of each message is matched, so the wording around the reason may change without
    // breaking the test.
    for (const auto& c : refused) {
        const std::string message = varnel::CheckScanFormat(c.format, c.doubles);
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.format << " -> \"" << message << '"';
    }
    // The explicit length 6 keeps the embedded NUL, so the guard sees "%s" after it. Built from a
    // plain C string, the format would end at the NUL and "%lf" alone would pass.
    EXPECT_NE(varnel::CheckScanFormat(std::string("%lf\0%s", 6), 1), "") << "NUL inside the format";
}

// The result column is 1 or 2 for the doubles assigned and 0 when the literal text or the number
// failed to match, even on empty text. It is -1 when the format is refused or the count does not
// fit the format or the supported destinations.
TEST(ScanWithFormat, ScansWithCNumbersIntoExactlyTheGivenDestinations) {
    const struct {
        const char* text;
        const char* format;
        int count;
        int result;
        double first;
        double second; // -7: not assigned
    } cases[] = {
        {"$GPGGA,123519.00,4807.038,N", "$GPGGA,%lf", 1, 1, 123519, -7},
        {"$GPRMC,1,2", "$GPGGA,%lf", 1, 0, -7, -7},
        {"", "%lf", 1, 0, -7, -7}, // end of text before the conversion
        {"1.5 2.5e1", "%lf %lf", 2, 2, 1.5, 25},
        {"1.5 x", "%lf %lf", 2, 1, 1.5, -7},
        {"a,b,3.25", "%*[^,],%*[^,],%lf", 1, 1, 3.25, -7},
        {"12345", "%3lf", 1, 1, 123, -7},
        {"1,5", "%lf", 1, 1, 1, -7},      // '.' is the only decimal separator, whatever the locale
        {"1.5", "%s", 1, -1, -7, -7},     // refused: nothing scanned
        {"1.5", "%lf", 5, -1, -7, -7},    // more destinations than supported
        {"1.5", "%lf %lf", 1, -1, -7, -7} // more conversions than destinations
    };
    for (const auto& c : cases) {
        // The -7 sentinel shows which slots were written. For example, "1.5 x" with "%lf %lf"
        // returns 1, sets out[0] to 1.5 and leaves out[1] at -7.
        double out[2] = {-7, -7};
        EXPECT_EQ(varnel::ScanWithFormat(c.text, c.format, out, c.count), c.result)
            << c.text << " / " << c.format;
        // The width in "%3lf" limits the digits read, so "12345" yields 123 rather than 12345.
        EXPECT_DOUBLE_EQ(out[0], c.first) << c.text << " / " << c.format;
        EXPECT_DOUBLE_EQ(out[1], c.second) << c.text << " / " << c.format;
    }
}

} // namespace
