#include "terminal/ValueSearch.h"
#include "terminal/TerminalLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using varnel::TRunningMean;
using varnel::TValueSearch;

namespace {

constexpr const char* kGga = "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

struct SearchCase {
    const char* name;
    std::string chunk;
    std::string search;
    std::string format;
    QString a;
    QString b;
    std::optional<QString> value; // the value box text, or none
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ValueSearch, FindsTheScaledValue) {
    const SearchCase& c = GetParam();
    TValueSearch search;
    search.SetFormat(c.format);
    const auto found = search.Find(c.chunk, c.search, c.a, c.b);
    ASSERT_EQ(found.has_value(), c.value.has_value());
    if (found) {
        EXPECT_EQ(found->Text, *c.value);
        ASSERT_TRUE(found->Shown.has_value());
        EXPECT_DOUBLE_EQ(*found->Shown, c.value->toDouble());
    }
}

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
    EXPECT_FALSE(search.Find("$GPGGA,,,*00\r\n", "GGA", "1", "0").has_value());
}

TEST(ValueSearch, RefusedFormatSwitchesTheSearchOffUntilMended) {
    TValueSearch search;
    EXPECT_NE(search.SetFormat("$GPGGA,%s%lf"), "");
    EXPECT_FALSE(search.FormatError().empty());
    EXPECT_FALSE(search.Find(kGga, "GGA", "1", "0").has_value());
    EXPECT_EQ(search.SetFormat("$GPGGA,%lf"), "");
    EXPECT_TRUE(search.Find(kGga, "GGA", "1", "0").has_value());
}

TEST(RunningMean, AveragesAndResets) {
    TRunningMean mean;
    mean.Add(2);
    mean.Add(4);
    EXPECT_EQ(mean.SampleCount, 2);
    EXPECT_DOUBLE_EQ(mean.RunningMean, 3);
    mean.Reset();
    mean.Add(10);
    EXPECT_EQ(mean.SampleCount, 1);
    EXPECT_DOUBLE_EQ(mean.RunningMean, 10);
}

TEST(TerminalLine, LineEndsBecomeLinesAndTheDateTimeLeads) {
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 45, 12));
    EXPECT_EQ(varnel::TerminalLine("a\r\nb\rc\n", false, at), "a\nb\nc\n");
    EXPECT_EQ(varnel::TerminalLine("$GPGGA", true, at), "2024-03-07 09:45:12 $GPGGA");
    EXPECT_EQ(varnel::TerminalLine("\xC7\xFD", false, at), QString::fromUtf8("Çı")); // Windows-1254
}

} // namespace
