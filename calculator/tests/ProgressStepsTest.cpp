#include "calculator/ProgressSteps.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The positions a loop over n items sets: every multiple of (n div 100 + 1).
TEST(ProgressSteps, PositionsForSomeSizes) {
    struct Case {
        int n;
        int interval;
        int count; // positions among 0..n-1
        int last;
    };
    const Case cases[] = {
        {1, 1, 1, 0},     // a single item: position 0
        {100, 2, 50, 98}, // 100 div 100 + 1 = 2
        {101, 2, 51, 100},
        {250, 3, 84, 249},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(varnel::ProgressInterval(c.n), c.interval) << c.n;
        std::vector<int> positions;
        for (int i = 0; i < c.n; ++i)
            if (varnel::IsProgressStep(i, c.n)) positions.push_back(i);
        ASSERT_EQ(static_cast<int>(positions.size()), c.count) << c.n;
        EXPECT_EQ(positions.back(), c.last) << c.n;
    }
    EXPECT_EQ(varnel::ProgressInterval(0), 1); // an empty job divides by nothing
}

} // namespace
