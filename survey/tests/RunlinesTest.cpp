// Plane distance and azimuth, and run lines against plain geometry.
#include "survey/Runlines.h"
#include "platform/Pi.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace varnel;

namespace {

constexpr double kTol = 1e-9; // world units or radians

TEST(PlaneGeometry, DistanceAndAzimuthClockwiseFromNorth) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2, distance, azimuth;
    } cases[] = {
        {"north", 10, 10, 10, 20, 10, 0},
        {"east", 0, 0, 5, 0, 5, kPiDouble / 2},
        {"south", 0, 0, 0, -3, 3, kPiDouble},
        {"west", 0, 0, -5, 0, 5, 3 * kPiDouble / 2},
        {"north-east", 0, 0, 1, 1, std::sqrt(2.0), kPiDouble / 4},
        {"south-east", 0, 0, 1, -1, std::sqrt(2.0), 3 * kPiDouble / 4},
        {"north-west", 0, 0, -1, 1, std::sqrt(2.0), 7 * kPiDouble / 4},
        {"the start point itself", 7, 7, 7, 7, 0, 0},
        {"3-4-5 from an offset origin", 100, 200, 103, 204, 5, std::atan2(3.0, 4.0)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Distance2D(c.x1, c.y1, c.x2, c.y2), c.distance, kTol) << c.name;
        const double a = Azimuth2D(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(a, c.azimuth, kTol) << c.name;
        EXPECT_GE(a, 0.0) << c.name;
        EXPECT_LT(a, 2 * kPiDouble) << c.name;
    }
}

TEST(Runlines, TypedValuesFallBackWhenNotAPositiveFiniteNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"25", 25}, {" 2.5 ", 2.5}, {"0", 10},   {"-3", 10},  {"abc", 10},
                 {"", 10},   {"1e-9", 1e-9}, {"INF", 10}, {"NAN", 10}, {"1e-300", 1e-300}};
    for (const auto& c : cases)
        EXPECT_EQ(RunlineValue(c.text, 10.0), c.expected) << c.text;
}

// Each cross line's midpoint lies on its segment, the line is perpendicular to it, 2·L long, and its
// first point is on the left of the direction of travel.
void ExpectCrossLine(const TRunline& line, QPointF a, QPointF b, double along, double length) {
    ASSERT_EQ(line.size(), 2u);
    const QPointF dir = (b - a) / Distance2D(a.x(), a.y(), b.x(), b.y());
    const QPointF mid = (line[0] + line[1]) / 2.0;
    const QPointF expectedMid = a + along * dir;
    EXPECT_NEAR(mid.x(), expectedMid.x(), 1e-6);
    EXPECT_NEAR(mid.y(), expectedMid.y(), 1e-6);
    const QPointF span = line[0] - line[1];
    EXPECT_NEAR(span.x() * dir.x() + span.y() * dir.y(), 0.0, 1e-6); // perpendicular
    EXPECT_NEAR(Distance2D(line[0].x(), line[0].y(), line[1].x(), line[1].y()), 2 * length, 1e-6);
    const double cross = dir.x() * (line[0].y() - mid.y()) - dir.y() * (line[0].x() - mid.x());
    EXPECT_GT(cross, 0.0); // first point on the left
}

TEST(Runlines, CrossLinesStandOnTheRouteAtEverySpacingFromEachSegmentStart) {
    // 25 m east then 20 m north-west-ish: lines at 0, 10, 20 on the first, 0, 10, 20 on the second.
    const std::vector<QPointF> route{{1000, 2000}, {1025, 2000}, {1013, 2016}};
    const auto lines = PerpendicularRunlines(route, 10, 100);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i)
        ExpectCrossLine(lines[i], route[0], route[1], 10.0 * i, 100);
    for (int i = 0; i < 3; ++i)
        ExpectCrossLine(lines[3 + i], route[1], route[2], 10.0 * i, 100);
    // The first line of a straight east-going route: from (x, y + L) to (x, y − L).
    EXPECT_EQ(lines[0][0], QPointF(1000, 2100));
    EXPECT_EQ(lines[0][1], QPointF(1000, 1900));
}

TEST(Runlines, CrossLinesEdgeCases) {
    // A segment that is an exact multiple of the spacing gets a line on its end vertex too.
    EXPECT_EQ(PerpendicularRunlines({{0, 0}, {30, 0}}, 10, 5).size(), 4u);
    // Segments shorter than 0.001 get none; identical points draw nothing.
    EXPECT_TRUE(PerpendicularRunlines({{5, 5}, {5, 5}}, 10, 100).empty());
    EXPECT_EQ(PerpendicularRunlines({{0, 0}, {0.0005, 0}, {0, 20}}, 10, 1).size(), 3u);
    EXPECT_TRUE(PerpendicularRunlines({{0, 0}}, 10, 100).empty());
}

TEST(Runlines, ParallelLinesAtMultiplesOfTheSpacingOnBothSides) {
    const std::vector<QPointF> route{{0, 0}, {50, 0}, {100, 0}};
    const auto lines = ParallelRunlines(route, 10, 35);
    ASSERT_EQ(lines.size(), 6u); // 10, 20, 30 on each side, left first
    for (int k = 1; k <= 3; ++k) {
        for (const QPointF& p : lines[2 * (k - 1)])
            EXPECT_NEAR(p.y(), 10.0 * k, kTol);
        for (const QPointF& p : lines[2 * (k - 1) + 1])
            EXPECT_NEAR(p.y(), -10.0 * k, kTol);
        EXPECT_EQ(lines[2 * (k - 1)].size(), route.size());
    }
    // A length under the spacing draws no line.
    EXPECT_TRUE(ParallelRunlines(route, 10, 9.99).empty());
}

TEST(Runlines, ParallelLinesAtCornersAndDegenerateRoutes) {
    // A right-angle corner: the inner vertex moves along the unit mean normal, not lengthened.
    const auto corner = ParallelRunlines({{0, 0}, {10, 0}, {10, 10}}, 1, 1);
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_NEAR(corner[0][1].x(), 10 - std::sqrt(0.5), kTol);
    EXPECT_NEAR(corner[0][1].y(), std::sqrt(0.5), kTol);
    // A route that turns back on itself: both lines pass through the turning vertex.
    const auto back = ParallelRunlines({{0, 0}, {10, 0}, {0, 0}}, 2, 2);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[0][1].x(), 10, kTol);
    EXPECT_NEAR(back[0][1].y(), 0, kTol);
    // Two identical points: the offset lines coincide with the route.
    const auto same = ParallelRunlines({{5, 5}, {5, 5}}, 1, 3);
    ASSERT_EQ(same.size(), 6u);
    for (const auto& line : same)
        for (const QPointF& p : line)
            EXPECT_EQ(p, QPointF(5, 5));
}

TEST(Runlines, TinySpacingsEndAndStayBounded) {
    // A half-typed spacing must not hang or overflow: at most the cap of lines per segment or side.
    struct Case {
        const char* name;
        double spacing;
    } cases[] = {{"1e-9", 1e-9}, {"1e-300", 1e-300}};
    const std::vector<QPointF> route{{0, 0}, {25, 0}};
    for (const auto& c : cases) {
        const auto cross = PerpendicularRunlines(route, c.spacing, 100);
        EXPECT_EQ(cross.size(), static_cast<std::size_t>(kMaxRunlinesPerSegment)) << c.name;
        const auto parallel = ParallelRunlines(route, c.spacing, 100);
        EXPECT_EQ(parallel.size(), 2u * kMaxRunlinesPerSegment) << c.name;
    }
}

} // namespace
