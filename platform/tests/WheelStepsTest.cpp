/*
 * Tests TWheelSteps::Add, which turns mouse-wheel deltas into whole steps of 120 units each. It
 * carries the leftover units forward and drops them when the direction reverses.
 */
#include "platform/WheelSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct WheelCase {
    const char* name;
    std::vector<int> deltas;
    std::vector<int> steps; // steps returned per delta
};

TEST(WheelSteps, NotchesAccumulateAndReversalDropsTheRemainder) {
    // Tracing "reversal drops the forward remainder": 100 leaves 100 and gives 0. Then -100
    // reverses, so the 100 is dropped and -100 remains, giving 0. Then -20 makes -120, giving -1.
    const WheelCase cases[] = {
        {"whole notches", {120, -120, 240}, {1, -1, 2}},
        {"15-unit pieces make one step at the eighth",
         {15, 15, 15, 15, 15, 15, 15, 15},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {"remainder carries forward", {100, 100, 100}, {0, 1, 1}},
        {"reversal drops the forward remainder", {100, -100, -20}, {0, 0, -1}},
        {"reversal after a backward remainder", {-90, 60, 60}, {0, 0, 1}},
        {"a large delta makes several steps", {-600}, {-5}},
        {"zero changes nothing", {60, 0, 60}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        // A fresh wheel per case keeps one case's remainder from carrying into the next.
        varnel::TWheelSteps wheel;
        std::vector<int> got;
        for (int d : c.deltas)
            got.push_back(wheel.Add(d));
        EXPECT_EQ(got, c.steps) << c.name;
    }
}

} // namespace
