// Sound velocity: each program's ranges, profile lines and correction, side by side.
#include "hydro/SoundVelocity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace varnel;

namespace {

TEST(DepthCorrection, ProfileLineRoundsHalfUpAndClampsTheEnds) {
    const struct {
        double depth;
        int lines, line;
        bool clamped;
    } cases[] = {
        {12.4, 30, 12, false}, {12.5, 30, 13, false}, {0.2, 30, 0, false},   {29.4, 30, 29, false},
        {29.5, 30, 29, true},  {-3.0, 30, 0, true},   {1e300, 30, 29, true}, {5.0, 0, -1, false},
    };
    for (const auto& c : cases) {
        bool clamped = !c.clamped;
        EXPECT_EQ(ProfileLine(c.depth, c.lines, &clamped), c.line) << c.depth;
        EXPECT_EQ(clamped, c.clamped) << c.depth;
    }
}

TEST(LogMerge, ProfileCheck) {
    struct Row {
        std::vector<std::string> profile;
        std::string message;
        std::vector<std::string> after;
    };
    const Row rows[] = {
        {{"0\t1485.84", "1\t1485.68", "2 1600", "3 1300"},
         "All looking good.",
         {"0\t1485.84", "1\t1485.68", "2 1600", "3 1300"}},
        {{"0 1485.84", "2 1485.68"}, "Depth 1m missing", {"0 1485.84", "2 1485.68"}},
        {{"Depth SV", "0 1485.84", "", "1 1485", "2 1485", "3 1299.9", "x"},
         "Check sound velocity at depth 3m.",
         {"0 1485.84", "1 1485", "2 1485", "3 1299.9", "x"}},
        {{"0 1600.01"}, "Check sound velocity at depth 0m.", {"0 1600.01"}},
        {{"1 1500"}, "Depth 0m missing", {"1 1500"}},
        {{"", "title"}, "All looking good.", {}},
    };
    for (const Row& r : rows) {
        std::vector<std::string> lines = r.profile;
        EXPECT_EQ(CheckProfile(lines), r.message);
        EXPECT_EQ(lines, r.after);
    }
}

// Sondara keeps 1300..1700 (ends allowed for a value, strictly inside for the column), Meridane
// 1300..1600; NaN is neither held nor outside, as the comparisons it replaced gave.
TEST(SoundVelocity, EachProgramsLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(kSondaraVelocityLimits.Holds(1300));
    EXPECT_TRUE(kSondaraVelocityLimits.Holds(1700));
    EXPECT_FALSE(kSondaraVelocityLimits.HoldsInside(1700));
    EXPECT_TRUE(kSondaraVelocityLimits.Outside(1700.1));
    EXPECT_FALSE(kSondaraVelocityLimits.Outside(1650));
    EXPECT_TRUE(kMeridaneVelocityLimits.Outside(1650));
    EXPECT_FALSE(kMeridaneVelocityLimits.Outside(1600));
    EXPECT_TRUE(kSondaraCastVelocityRange.Holds(1350));
    EXPECT_FALSE(kSondaraCastVelocityRange.Holds(1349.99));
    for (const TVelocityRange& r :
         {kSondaraVelocityLimits, kSondaraCastVelocityRange, kMeridaneVelocityLimits}) {
        EXPECT_FALSE(r.Holds(nan));
        EXPECT_FALSE(r.HoldsInside(nan));
        EXPECT_FALSE(r.Outside(nan));
    }
}

// raw × v / 1500: Sondara in double, Meridane in long double from a single-precision velocity; the
// profile line of a half metre differs between the two rules.
TEST(SoundVelocity, CorrectionAndRoundingOfEachProgram) {
    EXPECT_DOUBLE_EQ(SoundVelocityCorrected(15, 1520), 15.2);
    const float v = 1485.84f;
    EXPECT_EQ(MergeSoundVelocityCorrected(12.5L, v), 12.5L * static_cast<long double>(v) / 1500);
    const std::vector<std::string> profile = {"0 1400", "1 1410", "2 1420", "3 1430"};
    EXPECT_EQ(ProfileLine(2.5, 4), 3);
    EXPECT_EQ(ProfileVelocity(profile, 2.5, 1500), 1420.0f); // halves to even: line 2
    EXPECT_EQ(ProfileLine(1.5, 4), 2);
    EXPECT_EQ(ProfileVelocity(profile, 1.5, 1500), 1420.0f);
    EXPECT_EQ(ProfileLine(9, 4), 3);                       // Sondara: the last line
    EXPECT_EQ(ProfileVelocity(profile, 9, 1500), 1500.0f); // Meridane: the fixed velocity
}

} // namespace
