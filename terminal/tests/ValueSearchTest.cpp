/*
 * Tests the value search, which reads a number from a received chunk with a scanf-style format,
 * scales it as a times x plus b, and feeds a display box and a running mean. A parameterized suite
 * checks Find case by case. Two tests check how SetFormat's acceptance or refusal turns Find on
 * and off across calls. A table of steps drives Take with one search, box and mean shared across
 * the steps, so each step depends on the ones before it. Smaller tests cover the mean's reset and
 * the line conversion.
 */
#include "terminal/ValueSearch.h"
#include "terminal/TerminalLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using varnel::TRunningMean;
using varnel::TValueOutcome;
using varnel::TValueSearch;

namespace {

// One GGA sentence reused by several cases; its first field after the header is 123519.00, which a
// $GPGGA,%lf format reads.
constexpr const char* kGga = "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// One Find case: the chunk, the search text, the format, the factor a and the offset b as text,
// and the expected box text.
struct SearchCase {
    const char* name;
    std::string chunk;
    std::string search;
    std::string format;
    QString a;
    QString b;
    std::optional<QString> value; // the value box text, or none
};

// Lets gtest print a case by its name alone in failure output.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ValueSearch, FindsTheScaledValue) {
    const SearchCase& c = GetParam();
    TValueSearch search;
    search.SetFormat(c.format);
    const auto found = search.Find(c.chunk, c.search, c.a, c.b);
    // Presence must agree first, because the checks below dereference the value only when both
    // sides have one.
    ASSERT_EQ(found.has_value(), c.value.has_value());
    if (found) {
        EXPECT_EQ(found->Text, *c.value);
        ASSERT_TRUE(found->Shown.has_value());
        // The number must equal the text read back as a double, so Text is the written form of
        // Shown.
        EXPECT_DOUBLE_EQ(*found->Shown, c.value->toDouble());
    }
}

// The last argument names each instance after its name field, so names must be distinct and hold
// only letters, digits and underscores. Worked values: scaled gives 12.5 times 2 plus 0.25 =
// 25.25; a_zero_gives_b gives 0 times x plus 7.5 = 7.5; the GGA time 123519.00 shows as 123519; in
// V=1,5 the %lf stops at the comma and reads 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSearch,
    ::testing::Values(
        SearchCase{"gga_time_field", kGga, "GGA", "$GPGGA,%lf", "1", "0", QString("123519")},
        SearchCase{"scaled", "$SDDPT,12.5,0.3*00\r\n", "DPT", "$SDDPT,%lf", "2", "0.25", QString("25.25")},
        SearchCase{"a_zero_gives_b", kGga, "GGA", "$GPGGA,%lf", "0", "7.5", QString("7.5")},
        SearchCase{"skipped_fields", "$SDDBT,1.0,f,3.25,M*00", "DBT", "$SDDBT,%*[^,],%*[^,],%lf", "1", "0",
                   QString("3.25")},
        SearchCase{"decimal_comma_is_not_a_separator", "V=1,5", "V=", "V=%lf", "1", "0", QString("1")},
        // The GGA sentence follows another: the scan starts at the chunk's first character.
        SearchCase{"match_not_at_start", std::string("$GPRMC,1*00\r\n") + kGga, "GGA", "$GPGGA,%lf", "1", "0",
                   std::nullopt},
        SearchCase{"search_text_absent", kGga, "RMC", "$GPGGA,%lf", "1", "0", std::nullopt},
        SearchCase{"search_is_case_sensitive", kGga, "gga", "$GPGGA,%lf", "1", "0", std::nullopt},
        SearchCase{"empty_search_matches_nothing", kGga, "", "$GPGGA,%lf", "1", "0", std::nullopt},
        SearchCase{"a_not_a_number", kGga, "GGA", "$GPGGA,%lf", "x", "0", std::nullopt},
        SearchCase{"b_not_a_number", kGga, "GGA", "$GPGGA,%lf", "1", "", std::nullopt},
        SearchCase{"format_stores_a_string", kGga, "GGA", "%s", "1", "0", std::nullopt},
        SearchCase{"format_without_conversion", kGga, "GGA", "0", "1", "0", std::nullopt}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Fault guarded: a chunk that holds the search text but not the format's match reused the last x.
TEST(ValueSearch, NoValueWhenTheFormatDoesNotMatchAfterOneThatDid) {
    TValueSearch search;
    ASSERT_EQ(search.SetFormat("$GPGGA,%lf"), "");
    ASSERT_TRUE(search.Find(kGga, "GGA", "1", "0").has_value());
    // This chunk holds GGA but its field is empty, so %lf assigns nothing and no value may come
    // back.
    EXPECT_FALSE(search.Find("$GPGGA,,,*00\r\n", "GGA", "1", "0").has_value());
}

TEST(ValueSearch, RefusedFormatSwitchesTheSearchOffUntilMended) {
    TValueSearch search;
    // A refused format returns a non-empty message, and Find then gives nothing even for the chunk
    // that matched elsewhere.
    EXPECT_NE(search.SetFormat("$GPGGA,%s%lf"), "");
    EXPECT_FALSE(search.FormatError().empty());
    EXPECT_FALSE(search.Find(kGga, "GGA", "1", "0").has_value());
    EXPECT_EQ(search.SetFormat("$GPGGA,%lf"), "");
    EXPECT_TRUE(search.Find(kGga, "GGA", "1", "0").has_value());
}

// Fault guarded: a chunk that held the search text but began inside a sentence (the scan starts at the
// chunk's first character) emptied the value box, and at 115200 baud most chunks begin so: the box
// was empty most of the time. A chunk that gives no x is passed over; the box keeps the last value
// found and the mean counts only values found. Each step follows the one above it.
TEST(ValueSearch, TheBoxAndTheMeanTakeOnlyValuesFound) {
    TValueSearch search;
    ASSERT_EQ(search.SetFormat("$PVAL,%lf"), "");
    using Kind = TValueOutcome::TKind;
    const struct {
        const char* what;
        std::string chunk;
        QString a;
        bool averaging;
        Kind kind;
        QString box;
        int count;
        double mean;
    } steps[] = {
        {"a sentence from the first character", "$PVAL,12.5*1A\r\n", "1", true, Kind::Found, "12.5", 1, 12.5},
        {"holds the search text, begins inside a sentence", "AL,12.7*1C\r\n$PVAL,12.9*1E\r\n$PV", "1", true,
         Kind::Passed, "12.5", 1, 12.5},
        {"the scan assigns nothing: an empty field", "$PVAL,,*00\r\n", "1", true, Kind::Passed, "12.5", 1,
         12.5},
        {"the scan assigns nothing: a line end before the sentence", "\r\n$PVAL,13.1*1B", "1", true,
         Kind::Passed, "12.5", 1, 12.5},
        {"no search text", "$GPGGA,123519.00,4807.038,N*47\r\n", "1", true, Kind::Passed, "12.5", 1, 12.5},
        {"an empty chunk", "", "1", true, Kind::Passed, "12.5", 1, 12.5},
        {"two sentences: the first one's value", "$PVAL,13.5*1A\r\n$PVAL,99*0C\r\n", "1", true, Kind::Found,
         "13.5", 2, 13.0},
        {"a factor that is no number empties the box", "$PVAL,14*2E\r\n", "two", true, Kind::Failed, "", 2,
         13.0},
        {"passed over: the box stays empty", "L,14.2*00\r\n$PVAL", "1", true, Kind::Passed, "", 2, 13.0},
        {"found again", "$PVAL,14.5*1C\r\n", "1", true, Kind::Found, "14.5", 3, 13.5},
        {"found while Average is hidden: the mean starts over", "$PVAL,15*2F", "1", false, Kind::Found, "15",
         0, 0},
        {"passed over while Average is hidden", "5*2F\r\n$PVAL,16*2C", "1", false, Kind::Passed, "15", 0, 0},
        {"the first value once Average shows", "$PVAL,16*2C", "1", true, Kind::Found, "16", 1, 16},
    };
    // The box and the mean live outside the loop and carry over between steps; the box starts at 0
    // until the first value is found.
    QString box = "0";
    TRunningMean mean;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Worked mean: 12.5 and then 13.5 give 13.0 over two samples; 14.5 makes
        // (12.5+13.5+14.5)/3 = 13.5. A Failed step empties the box but leaves the mean. A value
        // found with averaging off resets the mean to zero samples, so a later 16 starts it over
        // at 16.
        const TValueOutcome outcome =
            search.Take(step.chunk, "$PVAL", step.a, "0", step.averaging, box, mean);
        EXPECT_EQ(outcome.Kind, step.kind);
        // Only a Failed outcome carries a failure message.
        EXPECT_EQ(outcome.Failure.empty(), step.kind != Kind::Failed) << outcome.Failure;
        EXPECT_EQ(box.toStdString(), step.box.toStdString());
        EXPECT_EQ(mean.SampleCount, step.count);
        EXPECT_DOUBLE_EQ(mean.RunningMean, step.mean);
    }
}

TEST(RunningMean, AveragesAndResets) {
    TRunningMean mean;
    mean.Add(2);
    mean.Add(4);
    EXPECT_EQ(mean.SampleCount, 2);
    EXPECT_DOUBLE_EQ(mean.RunningMean, 3);
    // 2 and 4 average to 3; Reset drops both, so 10 alone makes the mean 10.
    mean.Reset();
    mean.Add(10);
    EXPECT_EQ(mean.SampleCount, 1);
    EXPECT_DOUBLE_EQ(mean.RunningMean, 10);
}

TEST(TerminalLine, LineEndsBecomeLinesAndTheDateTimeLeads) {
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 45, 12));
    // CR LF, a lone CR and a lone LF each become one newline; with the flag off no date or time is
    // added.
    EXPECT_EQ(varnel::TerminalLine("a\r\nb\rc\n", false, at), "a\nb\nc\n");
    // With the flag on, the date and time lead in year-month-day order, followed by a space.
    EXPECT_EQ(varnel::TerminalLine("$GPGGA", true, at), "2024-03-07 09:45:12 $GPGGA");
    EXPECT_EQ(varnel::TerminalLine("\xC7\xFD", false, at), QString::fromUtf8("Çı")); // Windows-1254
}

} // namespace
