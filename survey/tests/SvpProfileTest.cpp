// The graph editor's profile model: line reading and writing, view ranges, pixel mapping, hit test,
// lasso, mouse drag, wheel zoom and the table rows.
#include "survey/SvpProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using varnel::TSvpPixel;
using varnel::TSVPPoint;
using varnel::TSvpProfile;
using varnel::TSvpRow;

namespace {

// A paint box whose plot area is 400 × 200 pixels inside the margins 60, 20, 20, 40.
TSvpProfile Plot(double minSv, double maxSv, double minDepth, double maxDepth) {
    TSvpProfile m;
    m.Width = 60 + 400 + 20;
    m.Height = 20 + 200 + 40;
    m.MinSV = minSv;
    m.MaxSV = maxSv;
    m.MinDepth = minDepth;
    m.MaxDepth = maxDepth;
    return m;
}

TSvpProfile Loaded(const std::vector<std::string>& lines) {
    TSvpProfile m = Plot(0, 0, 0, 0);
    m.LoadFromStrings(lines);
    return m;
}

TEST(SvpProfile, ReadsProfileLines) {
    struct Case {
        const char* line;
        bool read;
        int depth;
        double velocity;
        int hits;
    } cases[] = {
        {"0,1500.00,3", true, 0, 1500.0, 3},
        {"1,1498.50,2", true, 1, 1498.5, 2},
        {"5,1500", true, 5, 1500.0, 1},           // no count: 1
        {"7,1499.25,0", true, 7, 1499.25, 0},     // a filled metre keeps 0
        {"4,1501.5,abc", true, 4, 1501.5, 1},     // count that is not an integer: 1
        {" 4 , 1501.5 , 2 ", true, 4, 1501.5, 2}, // blanks around fields
        {"4,1501.5,2\r", true, 4, 1501.5, 2},     // CR of a CR LF file
        {"4,1501.5,2,9", true, 4, 1501.5, 2},     // fields beyond the third are not read
        {"-3,1450,1", true, -3, 1450.0, 1},
        {"", false, 0, 0, 0}, // a metre without samples
        {"3", false, 0, 0, 0},
        {"3,,1", false, 0, 0, 0},
        {"x,1500,3", false, 0, 0, 0},
        {"2.5,1500,1", false, 0, 0, 0}, // depth is whole metres
        {"3,1500x,1", false, 0, 0, 0},
        {"3,nan,1", false, 0, 0, 0}, // non-finite velocities never become points
        {"3,inf,1", false, 0, 0, 0},
        {"3,-INF,1", false, 0, 0, 0},
        {"3,1e999,1", false, 0, 0, 0},          // finite as long double, infinite as double
        {"99999999999,1500,1", false, 0, 0, 0}, // depth beyond 32 bits
    };
    for (const Case& c : cases) {
        TSVPPoint p;
        p.Selected = true;
        EXPECT_EQ(varnel::ReadSvpLine(c.line, p), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(p.Depth, c.depth) << c.line;
        EXPECT_DOUBLE_EQ(p.Velocity, c.velocity) << c.line;
        EXPECT_EQ(p.Hits, c.hits) << c.line;
        EXPECT_FALSE(p.Selected) << c.line;
    }
}

TEST(SvpProfile, LoadingReplacesThePointsAndKeepsModified) {
    TSvpProfile m = Loaded({"9,1400,1"});
    m.Modified = true;
    m.LoadFromStrings({"0,1500.00,3", "", "1,1498.50,2", "2,nan,4"});
    ASSERT_EQ(m.Points.size(), 2u);
    EXPECT_EQ(m.Points[0].Depth, 0);
    EXPECT_EQ(m.Points[1].Hits, 2);
    EXPECT_TRUE(m.Modified);
    EXPECT_DOUBLE_EQ(m.MinSV, 1498.5 - 0.5); // span 1.5 widened to 10, 5 % each side
    EXPECT_DOUBLE_EQ(m.MaxSV, 1500.0 + 0.5);

    m.Modified = false;
    m.LoadFromStrings({"", "x"}); // no point at all: the starting ranges stay
    EXPECT_TRUE(m.Points.empty());
    EXPECT_FALSE(m.Modified);
    EXPECT_EQ(m.MinSV, 1600);
    EXPECT_EQ(m.MaxSV, 1300);
    EXPECT_EQ(m.MinDepth, 10000);
    EXPECT_EQ(m.MaxDepth, 0);
}

TEST(SvpProfile, FitRangesLetsTheStartingValuesTakePart) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        double minSv, maxSv, minDepth, maxDepth;
    } cases[] = {
        {"single point: span 10 about it", {"5,1500,1"}, 1499.5, 1500.5, 5, 5},
        {"span 100 gets 5 m/s each side", {"0,1450,1", "100,1550,1"}, 1445, 1555, 0, 100},
        {"all above 1600 still start at 1600", {"0,1650,1", "3,1700,1"}, 1595, 1705, 0, 3},
        {"all below 1300 still end at 1300", {"2,1250,1"}, 1247.5, 1302.5, 2, 2},
        {"depths beyond 0..10000", {"-5,1500,1", "12000,1500,1"}, 1499.5, 1500.5, -5, 12000},
    };
    for (const Case& c : cases) {
        TSvpProfile m = Loaded(c.lines);
        EXPECT_DOUBLE_EQ(m.MinSV, c.minSv) << c.what;
        EXPECT_DOUBLE_EQ(m.MaxSV, c.maxSv) << c.what;
        EXPECT_DOUBLE_EQ(m.MinDepth, c.minDepth) << c.what;
        EXPECT_DOUBLE_EQ(m.MaxDepth, c.maxDepth) << c.what;
    }
    TSvpProfile empty = Plot(1, 2, 3, 4);
    empty.FitRanges();
    EXPECT_EQ(empty.MinSV, 1);
    EXPECT_EQ(empty.MaxDepth, 4);
}

TEST(SvpProfile, PixelMappingTruncatesTowardZero) {
    const TSvpProfile m = Plot(1400, 1600, 0, 100); // 0.5 m/s and 0.5 m per pixel
    struct Case {
        double v;
        int x;
    } xs[] = {
        {1500, 260},
        {1400.9, 61}, // 1.8 px
        {1399.1, 59}, // -1.8 px: toward zero, not down
        {1600, 460},
        {std::numeric_limits<double>::quiet_NaN(), 60},
        {1e300, 60 + 1000000000},
        {-1e300, 60 - 1000000000},
    };
    for (const auto& c : xs)
        EXPECT_EQ(m.SvToX(c.v), c.x) << c.v;
    EXPECT_EQ(m.DepthToY(50), 120);
    EXPECT_EQ(m.DepthToY(-0.9), 19);
    EXPECT_DOUBLE_EQ(m.XToSv(260), 1500);
    EXPECT_DOUBLE_EQ(m.YToDepth(120), 50);

    // zero spans: the margin; zero plot sizes: the minimum
    EXPECT_EQ(Plot(1500, 1500, 7, 7).SvToX(1600), 60);
    EXPECT_EQ(Plot(1500, 1500, 7, 7).DepthToY(9), 20);
    TSvpProfile narrow = m;
    narrow.Width = 80;
    narrow.Height = 60;
    EXPECT_EQ(narrow.XToSv(300), 1400);
    EXPECT_EQ(narrow.YToDepth(300), 0);
    // a single point: its depth lies on the top edge
    TSvpProfile one = Loaded({"12,1500,1"});
    EXPECT_EQ(one.DepthToY(12), one.MarginTop);
}

TEST(SvpProfile, PointAtGrabsUnderEightPixelsTheFirstInOrder) {
    TSvpProfile m = Plot(1400, 1600, 0, 100);
    m.Points = {{50, 1500, 1, false}, {50, 1500, 1, false}, {0, 1400, 1, false}}; // (260,120) twice, (60,20)
    struct Case {
        int x, y, index;
    } cases[] = {
        {260, 120, 0},  {267, 127, 0},  {253, 113, 0}, // 7 pixels either way grabs, the first point
        {268, 120, -1}, {260, 128, -1}, {252, 120, -1}, {260, 112, -1}, {61, 21, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.PointAt(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(SvpProfile, LassoUsesIntegerArithmeticTruncatingTowardZero) {
    TSvpProfile m;
    // triangle (10,10) (110,10) (10,41): at y = 20 the slanted edge lies at x = 10 + 67.74, taken as 77
    m.LassoPath = {{10, 10}, {110, 10}, {10, 41}};
    EXPECT_TRUE(m.PointInLasso(76, 20));
    EXPECT_FALSE(m.PointInLasso(77, 20)); // inside by real arithmetic
    EXPECT_TRUE(m.PointInLasso(11, 11));
    EXPECT_FALSE(m.PointInLasso(9, 20));
    EXPECT_FALSE(m.PointInLasso(20, 5));

    // (100,10) (100,41) (0,41): at y = 20 the edge to (0,41) gives 100 + trunc(-1000 / 31) = 68
    // (flooring would give 67)
    m.LassoPath = {{100, 10}, {100, 41}, {0, 41}};
    EXPECT_FALSE(m.PointInLasso(67, 20));
    EXPECT_TRUE(m.PointInLasso(68, 20));
    EXPECT_TRUE(m.PointInLasso(99, 40));

    m.LassoPath = {{0, 0}, {100, 100}}; // fewer than 3 path points
    EXPECT_FALSE(m.PointInLasso(50, 50));
    m.LassoPath = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
    EXPECT_TRUE(m.PointInLasso(0, 0)); // clamped pixels do not overflow
}

TEST(SvpProfile, SelectInLassoReplacesTheSelection) {
    TSvpProfile m = Plot(1400, 1600, 0, 100);
    m.Points = {
        {50, 1500, 1, false}, {0, 1400, 1, true}, {52, 1502, 1, false}}; // (260,120) (60,20) (264,124)
    m.LassoPath = {{250, 110}, {280, 110}, {280, 130}, {250, 130}};
    EXPECT_EQ(m.SelectInLasso(), 2);
    EXPECT_TRUE(m.Points[0].Selected);
    EXPECT_FALSE(m.Points[1].Selected);
    EXPECT_TRUE(m.Points[2].Selected);
}

TEST(SvpProfile, DragKeepsTheVelocityWithin1300To1700AndRefitsAtRelease) {
    TSvpProfile m = Plot(1200, 1800, 0, 100); // 1.5 m/s per pixel: XToSv(x) = 1200 + (x - 60) × 1.5
    m.Points = {{0, 1450, 1, false}, {50, 1500, 2, false}};
    ASSERT_TRUE(m.MouseDown(262, 118));
    EXPECT_TRUE(m.Dragging);
    EXPECT_EQ(m.DragIndex, 1);
    EXPECT_EQ(m.MouseMove(300, 150), TSvpProfile::TMove::Dragged);
    EXPECT_DOUBLE_EQ(m.Points[1].Velocity, 1560);
    EXPECT_EQ(m.Points[1].Depth, 50);
    EXPECT_TRUE(m.Modified);
    EXPECT_EQ(m.MouseMove(393, 120), TSvpProfile::TMove::Dragged);
    EXPECT_DOUBLE_EQ(m.Points[1].Velocity, 1699.5);
    EXPECT_EQ(m.MouseMove(427, 120), TSvpProfile::TMove::DragHeld); // reads 1750.5
    EXPECT_DOUBLE_EQ(m.Points[1].Velocity, 1699.5);
    EXPECT_EQ(m.MouseMove(126, 120), TSvpProfile::TMove::DragHeld); // reads 1299
    EXPECT_DOUBLE_EQ(m.Points[1].Velocity, 1699.5);
    EXPECT_EQ(m.MouseUp(), -1);
    EXPECT_FALSE(m.Dragging);
    EXPECT_EQ(m.DragIndex, -1);
    EXPECT_DOUBLE_EQ(m.MinSV, 1450 - 0.05 * 249.5); // zoom reset to the data
    EXPECT_DOUBLE_EQ(m.MaxSV, 1699.5 + 0.05 * 249.5);
}

TEST(SvpProfile, LassoPointsAreMoreThanThreePixelsApartAndNeedMoreThanTwo) {
    TSvpProfile m = Plot(1400, 1600, 0, 100);
    m.Points = {{50, 1500, 1, false}, {52, 1502, 1, false}, {60, 1504, 1, false}};
    EXPECT_FALSE(m.MouseDown(200, 100));
    EXPECT_TRUE(m.Lassoing);
    EXPECT_EQ(m.MouseMove(203, 97), TSvpProfile::TMove::LassoHeld);
    EXPECT_EQ(m.MouseMove(204, 100), TSvpProfile::TMove::LassoGrew);
    EXPECT_EQ(m.MouseUp(), -1); // two path points select nothing
    EXPECT_FALSE(m.Lassoing);
    EXPECT_EQ(m.SelectedCount(), 0);
    EXPECT_EQ(m.LassoPath.size(), 2u); // the last path stays

    // around all three: (260,120) (264,124) (268,140)
    m.MouseDown(240, 100);
    EXPECT_EQ(m.LassoPath, (std::vector<TSvpPixel>{{240, 100}}));
    m.MouseMove(300, 100);
    m.MouseMove(300, 160);
    m.MouseMove(240, 160);
    EXPECT_EQ(m.MouseUp(), 3);
    EXPECT_EQ(m.MouseMove(5, 5), TSvpProfile::TMove::Hover);
}

TEST(SvpProfile, WheelZoomKeepsThePointUnderThePointer) {
    TSvpProfile m = Plot(1400, 1600, 0, 100);
    m.Zoom(1, 260, 120); // the middle
    EXPECT_DOUBLE_EQ(m.MinSV, 1410);
    EXPECT_DOUBLE_EQ(m.MaxSV, 1590);
    EXPECT_DOUBLE_EQ(m.MinDepth, 5);
    EXPECT_DOUBLE_EQ(m.MaxDepth, 95);

    m = Plot(1400, 1600, 0, 100);
    m.Zoom(-1, 160, 70); // a quarter across, a quarter down: out ×1.1
    EXPECT_NEAR(m.MinSV, 1450 - 0.25 * 220, 1e-9);
    EXPECT_NEAR(m.MaxSV, 1450 + 0.75 * 220, 1e-9);
    EXPECT_NEAR(m.MinDepth, 25 - 0.25 * 110, 1e-9);

    TSvpProfile twice = Plot(1400, 1600, 0, 100), stepwise = twice;
    twice.Zoom(2, 160, 70);
    stepwise.Zoom(1, 160, 70);
    stepwise.Zoom(1, 160, 70);
    EXPECT_NEAR(twice.MinSV, stepwise.MinSV, 1e-9);
    EXPECT_NEAR(twice.MaxDepth, stepwise.MaxDepth, 1e-9);

    m = Plot(1400, 1600, 0, 100);
    for (int i = 0; i < 100; ++i)
        m.Zoom(1, 260, 120);
    EXPECT_NEAR(m.MaxSV - m.MinSV, 5, 1e-9);
    EXPECT_NEAR(m.MaxDepth - m.MinDepth, 5, 1e-9);
    EXPECT_NEAR(m.XToSv(260), 1500, 1e-9); // still about the middle
}

TEST(SvpProfile, WheelZoomOverAZeroDepthSpanCentresTheDepth) {
    // all points at one depth: MinDepth = MaxDepth, the old zoom divided by 0
    for (int steps : {1, -1, 3}) {
        TSvpProfile m = Plot(0, 0, 0, 0);
        m.LoadFromStrings({"20,1490,1", "20,1510,1"});
        m.Zoom(steps, 100, 200);
        EXPECT_DOUBLE_EQ(m.MinDepth, 17.5) << steps;
        EXPECT_DOUBLE_EQ(m.MaxDepth, 22.5) << steps;
        EXPECT_EQ(m.DepthToY(20), 20 + 100) << steps; // the middle of the plot
        EXPECT_TRUE(std::isfinite(m.MinSV) && std::isfinite(m.MaxSV)) << steps;
    }
}

TEST(SvpProfile, TableRowsApplyAndDelete) {
    TSvpProfile m = Loaded({"12,1498.5,3", "13,1500.004,0"});
    EXPECT_EQ(m.GridRows(), (std::vector<TSvpRow>{{"12", "1498.50", "3"}, {"13", "1500.00", "0"}}));
    EXPECT_EQ(m.NewRow(), (TSvpRow{"14", "1500.00", "0"}));
    EXPECT_EQ(TSvpProfile().NewRow(), (TSvpRow{"0", "1500.00", "0"}));
    TSvpProfile deepest;
    deepest.Points = {{INT_MAX, 1500, 1, false}};
    EXPECT_EQ(deepest.NewRow()[0], "2147483648"); // no overflow; the row then does not convert

    m.Points[0].Selected = true;
    m.ApplyGrid({
        {"0", "1500.00", "3"},
        {"x", "1500", "1"}, // depth does not convert
        {"2", "nan", "1"},  // nor a non-finite velocity
        {"3", "1e999", "1"},
        {"4", "1501,5", "1"},   // decimal point is '.'
        {"5", "1501.5", "abc"}, // hits 1
        {"6", "1502.25", ""},
        {" 7 ", "1503", "-2"}, // no range test here
    });
    ASSERT_EQ(m.Points.size(), 4u);
    EXPECT_EQ(m.SaveToStrings(),
              (std::vector<std::string>{"0,1500.00,3", "5,1501.50,1", "6,1502.25,1", "7,1503.00,-2"}));
    EXPECT_EQ(m.SelectedCount(), 0);
    EXPECT_TRUE(m.Modified);
    EXPECT_DOUBLE_EQ(m.MaxDepth, 7); // refitted

    TSvpProfile none = Loaded({"1,1500,1"});
    none.ApplyGrid({});
    EXPECT_TRUE(none.Points.empty());
    EXPECT_TRUE(none.Modified);
}

TEST(SvpProfile, DeleteRowMovesLaterRowsUpAndKeepsTheOnlyRow) {
    const std::vector<TSvpRow> three = {{"0", "a", "0"}, {"1", "b", "1"}, {"2", "c", "2"}};
    struct Case {
        std::vector<TSvpRow> rows;
        int index;
        std::vector<TSvpRow> after;
    } cases[] = {
        {three, 1, {three[0], three[2]}},
        {three, 0, {three[1], three[2]}},
        {three, 2, {three[0], three[1]}},
        {three, 3, three}, // no such row
        {three, -1, three},
        {{three[1]}, 0, {three[1]}}, // the only row stays
        {{}, 0, {}},
    };
    for (Case& c : cases) {
        varnel::DeleteSvpRow(c.rows, c.index);
        EXPECT_EQ(c.rows, c.after) << c.index;
    }
}

TEST(SvpProfile, DeletedPointsLeaveNoLinesBehind) {
    TSvpProfile m = Loaded({"0,1500,3", "1,1650,1", "2,1501.25,2", "3,1290,1", "4,1502,4"});
    m.Points[1].Selected = m.Points[3].Selected = true;
    m.LassoPath = {{1, 1}, {9, 9}, {1, 9}};
    ASSERT_FALSE(m.Modified);
    m.DeleteSelected();
    EXPECT_EQ(m.SaveToStrings(), (std::vector<std::string>{"0,1500.00,3", "2,1501.25,2", "4,1502.00,4"}));
    EXPECT_TRUE(m.LassoPath.empty());
    EXPECT_TRUE(m.Modified);
    EXPECT_DOUBLE_EQ(m.MaxSV, 1502 + 0.05 * 10); // refitted without the spikes

    EXPECT_TRUE(m.SelectOnly(2));
    EXPECT_TRUE(m.Points[2].Selected);
    EXPECT_EQ(m.SelectedCount(), 1);
    EXPECT_FALSE(m.SelectOnly(3));
    EXPECT_TRUE(m.Points[2].Selected);
}

TEST(SvpProfile, GridValuesAreBoundedAndStepsFollowTheDepthSpan) {
    EXPECT_EQ(varnel::SvpGridValues(1395, 1505, 10).front(), 1390);
    EXPECT_EQ(varnel::SvpGridValues(1395, 1505, 10).back(), 1500);
    EXPECT_EQ(varnel::SvpGridValues(-15, 20, 10), (std::vector<double>{-20, -10, 0, 10, 20}));
    EXPECT_TRUE(varnel::SvpGridValues(1600, 1300, 10).empty());
    // a view zoomed out without end, or beyond the doubles, gives no grid instead of a loop
    EXPECT_TRUE(varnel::SvpGridValues(-1e300, 1e300, 10).empty());
    EXPECT_TRUE(varnel::SvpGridValues(-INFINITY, 0, 10).empty());
    EXPECT_TRUE(varnel::SvpGridValues(NAN, 0, 10).empty());
    EXPECT_EQ(varnel::SvpGridValues(1e17, 1e17 + 160, 10).size(), 17u); // 10 is below a double's step there

    struct Case {
        double span, step;
    } steps[] = {{0, 10}, {200, 10}, {200.5, 50}, {500, 50}, {501, 100}};
    for (const Case& c : steps)
        EXPECT_EQ(varnel::SvpDepthGridStep(c.span), c.step) << c.span;
}

} // namespace
