// How long a received position stands for the vessel's: the bound from the receiver's own GGA
// interval, the first GGA, a forgotten receiver and the status text of a missing position.
#include "survey/PositionAge.h"

#include <gtest/gtest.h>
#include <vector>

using namespace varnel;

namespace {

TEST(PositionAge, TheBoundFollowsTheGgaIntervalLastSeen) {
    const struct {
        const char* receiver;
        std::vector<long long> ggas; // ticks of the GGAs received, ms
        long long bound;             // ms
    } cases[] = {
        {"1 Hz: 2.5 s, so every row between two GGAs has its position", {0, 1000, 2000}, 2500},
        {"10 Hz: 0.25 s raised to the 2 s floor", {0, 100, 200, 300}, 2000},
        {"5 Hz", {0, 200, 400}, 2000},
        {"0.5 Hz", {10000, 12000}, 5000},
        {"0.2 Hz", {0, 5000, 10000}, 12500},
        {"irregular: a late GGA widens the bound", {0, 100, 200, 1600}, 3500},
        {"irregular: the next one narrows it again", {0, 100, 200, 1600, 1700}, 2000},
        {"irregular: 2.5 times 999 ms", {0, 999}, 2497},
        {"first GGA: no interval yet", {5000}, 2000},
        {"two GGAs in one read", {0, 1000, 1000}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiver);
        TPositionAge age;
        EXPECT_FALSE(age.Recent(c.ggas.front())) << "no GGA yet";
        for (long long tick : c.ggas)
            age.NoteGga(tick, QDateTime(), true);
        const long long last = c.ggas.back();
        EXPECT_EQ(age.Bound(), c.bound);
        EXPECT_TRUE(age.Recent(last));
        EXPECT_TRUE(age.Recent(last + c.bound)) << "as old as the bound";
        EXPECT_FALSE(age.Recent(last + c.bound + 1)) << "older than the bound";
        EXPECT_TRUE(age.Recent(last - 50)) << "a clock that went back counts as age 0";
    }
}

TEST(PositionAge, AForgottenReceiverHasNoPositionUntilItsNextGgaWhichCountsAsAFirstOne) {
    TPositionAge age;
    for (long long tick : {0, 5000, 10000})
        age.NoteGga(tick, QDateTime(), true);
    ASSERT_EQ(age.Bound(), 12500);
    age.Forget();
    EXPECT_FALSE(age.Recent(10000));
    EXPECT_EQ(age.Bound(), TPositionAge::kMinimumBound);
    // After a silence of a minute the first GGA gives no interval of a minute.
    age.NoteGga(70000, QDateTime(), true);
    EXPECT_EQ(age.Bound(), 2000);
    EXPECT_TRUE(age.Recent(72000));
    EXPECT_FALSE(age.Recent(72001));
}

TEST(PositionAge, TheMissingTextNamesTheTimeOfTheLastPosition) {
    const QDate day(2024, 5, 1);
    TPositionAge age;
    EXPECT_EQ(age.MissingText(), "No position");
    age.NoteGga(0, QDateTime(day, QTime(9, 5, 30, 900)), false); // a GGA without a fix
    EXPECT_EQ(age.MissingText(), "No position");
    EXPECT_FALSE(age.LastPositionTime().isValid());
    age.NoteGga(100, QDateTime(day, QTime(9, 5, 31, 0)), true);
    age.NoteGga(200, QDateTime(day, QTime(9, 5, 31, 100)), true);
    age.NoteGga(300, QDateTime(day, QTime(9, 5, 32, 200)), false); // the fix lost
    EXPECT_EQ(age.MissingText(), "No position since 09:05:31");
    EXPECT_EQ(age.LastPositionTime(), QDateTime(day, QTime(9, 5, 31, 100)));
    age.Forget(); // the time stays through a silence
    EXPECT_EQ(age.MissingText(), "No position since 09:05:31");
    age.NoteGga(400, QDateTime(day, QTime(14, 0, 7)), true);
    EXPECT_EQ(age.MissingText(), "No position since 14:00:07");
}

} // namespace
