// The echogram without a window: history, depth range and margin, scale step and labels, columns and
// profile in pixels, the current-depth box, the count limits and the sensor watchdog.
#include "survey/Echogram.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEchogramHistory HistoryOf(std::initializer_list<double> depths, int count = 50) {
    TEchogramHistory h;
    for (double d : depths)
        h.Push(d, count);
    return h;
}

QStringList Labels(const TEchogramLayout& l) {
    QStringList labels;
    for (const TEchogramLine& line : l.ScaleLines)
        labels << line.Label;
    return labels;
}

TEST(Echogram, RangeWithMarginAndItsScale) {
    TEchogramHistory h = HistoryOf({10.0, 10.2, 10.4, 10.6, 10.8});
    TEchogramLayout l = EchogramLayout(h, 50, 0, 50, 374, 92);
    EXPECT_EQ(l.Range.Valid, 5);
    EXPECT_NEAR(l.Range.Top, 9.7, 1e-12); // margin 0.3, not 0.08
    EXPECT_NEAR(l.Range.Bottom, 11.1, 1e-12);
    EXPECT_NEAR(l.Range.Span, 1.4, 1e-12);
    EXPECT_DOUBLE_EQ(l.ScaleStep, 0.5); // 0.35 rounds up to 0.5
    EXPECT_EQ(Labels(l), QStringList({"10.0m", "10.5m", "11.0m"}));
    EXPECT_EQ(l.ScaleLines[0].Row, static_cast<int>((10.0 - 9.7) * 92 / 1.4));

    // Three valid samples: the defaults 0..50, step 20 (12.5 rounds up), no decimals.
    h = HistoryOf({10.0, 10.2, 10.4});
    l = EchogramLayout(h, 50, 0, 50, 374, 92);
    EXPECT_EQ(l.Range.Top, 0);
    EXPECT_EQ(l.Range.Bottom, 50);
    EXPECT_EQ(l.ScaleStep, 20);
    EXPECT_EQ(Labels(l), QStringList({"0m", "20m", "40m"}));
    // All depths equal: the defaults too.
    h = HistoryOf({7, 7, 7, 7, 7});
    EXPECT_EQ(EchogramLayout(h, 50, 0, 50, 374, 92).Range.Bottom, 50);
    // The top never above 0.
    h = HistoryOf({0.1, 0.2, 0.3, 0.4});
    EXPECT_EQ(EchogramLayout(h, 50, 0, 50, 374, 92).Range.Top, 0);
}

TEST(Echogram, ScaleStepsAreOneTwoTwoAndAHalfFiveAndTen) {
    const struct {
        double span, step;
        int decimals;
    } cases[] = {
        {4.0, 1, 0},   {8.0, 2, 0},    {10.0, 2.5, 0}, {20.0, 5, 0},  {24.0, 10, 0},
        {1.4, 0.5, 1}, {0.36, 0.1, 1}, {0.2, 0.05, 2}, {50.0, 20, 0}, {400.0, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EchogramScaleStep(c.span), c.step, c.step * 1e-12) << c.span;
        EXPECT_EQ(EchogramScaleDecimals(EchogramScaleStep(c.span)), c.decimals) << c.span;
    }
}

TEST(Echogram, ColumnsProfileAndTheBreakAtANoDepthSample) {
    // Samples 46..49 (count 50): 10, 0, 11, 12 with the defaults 0..50 (three valid).
    TEchogramHistory h = HistoryOf({10, 0, 11, 12});
    const TEchogramLayout l = EchogramLayout(h, 50, 0, 50, 374, 92);
    EXPECT_DOUBLE_EQ(l.ColumnWidth, 7.48);
    ASSERT_EQ(l.Columns.size(), 3u);
    EXPECT_EQ(l.Columns[0].X0, static_cast<int>(46 * 7.48));
    EXPECT_EQ(l.Columns[0].X1, static_cast<int>(47 * 7.48));
    EXPECT_EQ(l.Columns[0].Row, static_cast<int>(10.0 * 92 / 50));
    EXPECT_EQ(l.Columns[1].X0, static_cast<int>(48 * 7.48)); // 47 has no depth: no column
    // One profile segment: 48 to 49; the 0 sample breaks the line between 46 and 48.
    ASSERT_EQ(l.Profile.size(), 1u);
    EXPECT_EQ(l.Profile[0].X0, static_cast<int>(48.5 * 7.48));
    EXPECT_EQ(l.Profile[0].X1, static_cast<int>(49.5 * 7.48));
    EXPECT_EQ(h.Row[47], 0);
    // The newest depth's box, and its leader from row 22 down to H − 28.
    EXPECT_TRUE(l.DepthBox);
    EXPECT_EQ(l.DepthText, "12.0m");
    EXPECT_TRUE(l.Leader);
    EXPECT_EQ(l.LeaderX, 374 - 40);
    EXPECT_EQ(l.LeaderBottom, 92 - 28);
    // A newest sample without depth: no box.
    h.Push(0, 50);
    EXPECT_FALSE(EchogramLayout(h, 50, 0, 50, 374, 92).DepthBox);
}

TEST(Echogram, NarrowWindowAndCountLimits) {
    TEchogramHistory h = HistoryOf({10, 11, 12, 13, 14});
    const TEchogramLayout l = EchogramLayout(h, 50, 0, 50, 30, 92);
    EXPECT_EQ(l.ColumnWidth, 1.0); // narrower than the count: 1 pixel each, the newest beyond the edge
    EXPECT_EQ(l.Columns.back().X0, 49);
    // A newest row near the bottom (row 83 of 92): no leader; the box stays.
    TEchogramHistory shallow = HistoryOf({0.5, 0.6, 0.7, 30});
    const TEchogramLayout top = EchogramLayout(shallow, 50, 0, 50, 374, 92);
    EXPECT_TRUE(top.DepthBox);
    EXPECT_EQ(top.LeaderTop, 83);
    EXPECT_FALSE(top.Leader);
    // Counts beyond the history are kept within 1..200; the interval at least 20 ms.
    EXPECT_EQ(ClampDataWidth(0), 1);
    EXPECT_EQ(ClampDataWidth(-5), 1);
    EXPECT_EQ(ClampDataWidth(500), 200);
    EXPECT_EQ(ClampEchogramInterval(0), 20);
    EXPECT_EQ(ClampEchogramInterval(100), 100);
    TEchogramHistory big;
    big.Push(5, 1000); // no write past the history
    EXPECT_EQ(big.Depth[199], 5);
    big.Push(6, 0);
    EXPECT_EQ(big.Depth[0], 6);
    EXPECT_NO_THROW(EchogramLayout(big, 0, 0, 50, 0, 0));
    // A depth that is not finite is stored as no depth.
    big.Push(std::numeric_limits<double>::infinity(), 200);
    EXPECT_EQ(big.Depth[199], 0);
}

TEST(Echogram, WatchdogFiresOncePerSilence) {
    TLiveState live;
    EXPECT_FALSE(SensorWatchdogExpired(live, 100000)); // not started
    live.SensorStartTick = 1000;
    EXPECT_FALSE(SensorWatchdogExpired(live, 6000)); // 5000 ms: not more
    live.SensorSeen = true;
    EXPECT_TRUE(SensorWatchdogExpired(live, 6001));
    EXPECT_TRUE(live.SensorWatchdogFired);
    EXPECT_FALSE(live.SensorSeen);
    EXPECT_FALSE(SensorWatchdogExpired(live, 20000)); // once
    // A telegram feeds it; the next silence fires again.
    live.LastSensorTick = 20000;
    live.SensorWatchdogFired = false;
    EXPECT_FALSE(SensorWatchdogExpired(live, 25000));
    EXPECT_TRUE(SensorWatchdogExpired(live, 25001));
}

} // namespace
