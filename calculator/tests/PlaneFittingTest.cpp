/*
 * Checks the plane-transformation fits (six-parameter affine and four-parameter similarity) and
 * the grid appliers that use their labels. Control points go into a TCellTable with a header in
 * row 0 and points named P1, P2 and so on. The noisy fits are checked against numpy least squares,
 * fed through a Python tool. The rest check the report text line by line, the rules for rotation
 * and scale, badly scaled but regular input, and the status and message for bad input. The
 * appliers are run with 12 from the source table into the target table and with 21 from the target
 * back into the source, and must refuse parameters that cannot be reversed.
 */
#include "calculator/PlaneFitting.h"

#include "geodesy/testing/TestPrecisions.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

using namespace testing;

// Header of every control grid; it fills row 0, so data rows start at 1 and columns 1 to 4 hold x,
// y, X, Y.
const QStringList kHeader{"No", "x", "y", "X", "Y"};

// The grid has five columns; each point's numbers are written with FloatToStr after its generated
// name, so P1 is the first point given.
TCellTable ControlPoints(const std::vector<std::vector<double>>& points) {
    TCellTable grid(5, {kHeader});
    int i = 1;
    for (const auto& p : points) {
        QStringList row{QStringLiteral("P%1").arg(i++)};
        for (double v : p)
            row << QString::fromStdString(FloatToStr(v));
        grid.AddRow(row);
    }
    return grid;
}

// Noisy control points of a plane transformation: local x, y within 5 km, targets in a national grid.
std::vector<std::vector<double>> NoisyPoints(int count, bool similarity) {
    // A fixed seed keeps the points the same on every run; sources and noisy targets are rounded
    // to millimetres and the noise is at most 5 cm.
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> spread(-5000, 5000), noise(-0.05, 0.05);
    std::vector<std::vector<double>> points;
    for (int i = 0; i < count; ++i) {
        const double x = std::round(spread(gen) * 1000) / 1000, y = std::round(spread(gen) * 1000) / 1000;
        double X, Y;
        // The similarity uses one coefficient pair, X with (a, b) and Y with (−b, a); the affine
        // case uses six independent coefficients, so each model fits its own data up to the noise.
        if (similarity) {
            X = 452310.5 + 0.99981 * x + 0.0123 * y;
            Y = 4512000.25 - 0.0123 * x + 0.99981 * y;
        } else {
            X = 452310.5 + 1.0002 * x + 0.0311 * y;
            Y = 4512000.25 - 0.0297 * x + 0.9994 * y;
        }
        points.push_back(
            {x, y, std::round((X + noise(gen)) * 1000) / 1000, std::round((Y + noise(gen)) * 1000) / 1000});
    }
    return points;
}

// numpy's lstsq on the same design: the solution, then the residuals A·x − l (fitted minus given).
std::optional<std::vector<double>> NumpyFit(const TCellTable& grid, bool similarity) {
    // Rows 1 onward are sent as "x y X Y" lines on stdin; the result is the unknowns in label
    // order (A0 A1 A2 B0 B1 B2, or tx ty p2 p3) followed by vX, vY per point, or nullopt when the
    // tool fails.
    std::string input;
    for (int r = 1; r < grid.RowCount(); ++r)
        input += (grid.Cell(1, r) + " " + grid.Cell(2, r) + " " + grid.Cell(3, r) + " " + grid.Cell(4, r))
                     .toStdString() +
                 "\n";
    // Centred coordinates keep lstsq accurate; the shifts are carried back afterwards.
    const std::string script =
        std::string("import sys, numpy as np\n"
                    "p = np.loadtxt(sys.stdin, ndmin=2)\n"
                    "m = p.mean(axis=0); mx, my, mX, mY = m; q = p - m\n"
                    "n = len(p); A = np.zeros((2*n, ") +
        (similarity ? "4" : "6") +
        ")); l = np.zeros(2*n)\n"
        "for i, (x, y, X, Y) in enumerate(q):\n" +
        (similarity ? "    A[2*i] = [1, 0, x, y]; A[2*i+1] = [0, 1, y, -x]\n"
                    : "    A[2*i] = [1, x, y, 0, 0, 0]; A[2*i+1] = [0, 0, 0, 1, x, y]\n") +
        "    l[2*i] = X; l[2*i+1] = Y\n"
        "x = np.linalg.lstsq(A, l, rcond=None)[0]\n"
        "v = A @ x - l\n" +
        (similarity ? "x[0] += mX - x[2]*mx - x[3]*my; x[1] += mY - x[2]*my + x[3]*mx\n"
                    : "x[0] += mX - x[1]*mx - x[2]*my; x[3] += mY - x[4]*mx - x[5]*my\n") +
        "print(' '.join(repr(float(t)) for t in list(x) + list(v)))\n";
    const auto out = RunTool("/usr/bin/python3", {"-c", script}, input);
    if (!out) return std::nullopt;
    // Expects 4 or 6 unknowns plus two residuals for each data row; with 12 points that is 28 or
    // 30 numbers.
    const auto values = ReadNumbers(*out, (similarity ? 4 : 6) + 2 * (grid.RowCount() - 1));
    return std::vector<double>(values.begin(), values.end());
}

// Gives −1 when the title is missing, which is why callers that add 2 check that the result is
// above 1.
int IndexOf(const QStringList& lines, const char* title) {
    return static_cast<int>(lines.indexOf(title));
}

TEST(PlaneFitting, NoisyPointsMatchNumpyLeastSquares) {
    VARNEL_REQUIRE_TOOL("numpy");
    TestPrecisions precisions;
    // Four decimals for distances sets the printed residuals, hence the 0.5e-4 tolerance on them
    // below.
    precisions.dist = "4";
    for (bool similarity : {false, true}) {
        SCOPED_TRACE(similarity ? "similarity" : "affine");
        const TCellTable grid = ControlPoints(NoisyPoints(12, similarity));
        const auto ref = NumpyFit(grid, similarity);
        ASSERT_TRUE(ref) << "the numpy fit failed";
        const PlaneFit fit = similarity ? FitSimilarity(grid, precisions) : FitAffine(grid, precisions);
        ASSERT_EQ(fit.status, FitStatus::Done);
        const size_t u = similarity ? 4 : 6;
        ASSERT_EQ(fit.solution.size(), u);
        for (size_t i = 0; i < u; ++i)
            EXPECT_NEAR(fit.solution[i], (*ref)[i], 1e-12 * std::max(1.0, std::fabs((*ref)[i])))
                << "parameter " << i;
        // Residual lines: "name\tvX\tvY", within the printed decimals.
        const int first = IndexOf(fit.report, "RESIDUALS OF TARGET COORDINATES") + 2;
        ASSERT_GT(first, 1);
        for (int p = 0; p < 12; ++p) {
            const QStringList cells = fit.report[first + p].split('\t');
            ASSERT_EQ(cells.size(), 3);
            EXPECT_EQ(cells[0], QStringLiteral("P%1").arg(p + 1));
            // Residuals come after the u unknowns in pairs, vX at u + 2p and vY at u + 2p + 1.
            EXPECT_NEAR(StrToFloat(cells[1]), (*ref)[u + 2 * p], 0.5e-4 + 1e-9);
            EXPECT_NEAR(StrToFloat(cells[2]), (*ref)[u + 2 * p + 1], 0.5e-4 + 1e-9);
        }
        // Adjusted coordinates are the given ones plus the residuals.
        const int adjusted = IndexOf(fit.report, "ADJUSTED COORDINATES") + 2;
        const QStringList a = fit.report[adjusted].split('\t');
        // Since v = A·x − l is fitted minus given, P1's adjusted X is its given X plus its first
        // residual.
        EXPECT_NEAR(StrToFloat(a[1]), StrToFloat(grid.Cell(3, 1)) + (*ref)[u], 1e-4);
    }
}

// An exactly determined fit, line by line: blank lines after each title, the listing with a TAB
// after every cell, no coordinate sections, the labels in general form.
TEST(PlaneFitting, ExactAffineReportHasParametersOnly) {
    // X = 100 + 2x + 0.5y, Y = −50 + 0.25x + 3y
    const TCellTable grid = ControlPoints({{0, 0, 100, -50}, {4, 0, 108, -49}, {0, 2, 101, -44}});
    const PlaneFit fit = FitAffine(grid, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(fit.status, FitStatus::Done);
    EXPECT_EQ(fit.labels, QStringList({"100", "2", "0.5", "-50", "0.25", "3"}));
    const QStringList expected{"SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT",
                               "",
                               "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM",
                               "",
                               "No\tx\ty\tX\tY\t",
                               "P1\t0\t0\t100\t-50\t",
                               "P2\t4\t0\t108\t-49\t",
                               "P3\t0\t2\t101\t-44\t",
                               "",
                               "TRANSFORMATION PARAMETERS",
                               "",
                               "A0:\t100",
                               "A1:\t2",
                               "A2:\t0.5",
                               "B0:\t-50",
                               "B1:\t0.25",
                               "B2:\t3"};
    EXPECT_EQ(fit.report, expected);
}

// Points symmetric about the origin give a diagonal normal matrix, so p2 and p3 come out exact and
// the rules for the rotation and the scale are met on their boundaries.
TEST(PlaneFitting, SimilarityRotationAndScaleRules) {
    // Targets follow X = tx + p2·x + p3·y and Y = ty − p3·x + p2·y, so the labels must give s·cos
    // θ = p2 and s·sin θ = p3.
    struct Case {
        const char* name;
        double tx, ty, p2, p3;
        QStringList labels; // aa0 aa1 bb0 bb1
    } cases[] = {
        {"p2 = 0: a quarter turn", 10, 20, 0, 2, {"10", "20", "90", "2"}},
        {"p3 = 0: no rotation", -5, 7, 1.5, 0, {"-5", "7", "0", "1.5"}},
        {"p2 < 0: the scale turns negative", 1, 2, -1, 1, {"1", "2", "-45", "-1.4142135623731"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> pts;
        for (auto [x, y] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
            pts.push_back({x, y, c.tx + c.p2 * x + c.p3 * y, c.ty - c.p3 * x + c.p2 * y});
        const TCellTable grid = ControlPoints(pts);
        const PlaneFit fit = FitSimilarity(grid, varnel::DefaultOutputPrecisions());
        ASSERT_EQ(fit.status, FitStatus::Done);
        EXPECT_EQ(fit.labels, c.labels);
        // The labels also close the report, in this order and with these exact captions, including
        // the lower-case "origin".
        EXPECT_EQ(fit.report.mid(fit.report.size() - 4),
                  QStringList({"X Origin:\t" + c.labels[0], "Y origin:\t" + c.labels[1],
                               "Rotation:\t" + c.labels[2], "Scl. Fact:\t" + c.labels[3]}));
        // Overdetermined (8 equations, 4 unknowns): the coordinate sections are there, residuals zero.
        const int res = IndexOf(fit.report, "RESIDUALS OF TARGET COORDINATES");
        ASSERT_GT(res, 0);
        // The first residual line holds P1's name and zero residuals at the printed decimals.
        EXPECT_EQ(fit.report[res + 2], "P1\t0.000\t0.000");
        // The applier reproduces s·cos θ = p2 and s·sin θ = p3 from the labels.
        TCellTable source(4, {{"No", "E", "N", "H"}, {"Q", "3", "-4", "12.5"}}), target(4);
        ASSERT_TRUE(
            ApplySimilarityToGrid(12, {}, source, target, fit.labels, varnel::DefaultOutputPrecisions()));
        EXPECT_NEAR(StrToFloat(target.Cell(1, 1)), c.tx + c.p2 * 3 + c.p3 * -4, 1e-3);
        EXPECT_NEAR(StrToFloat(target.Cell(2, 1)), c.ty - c.p3 * 3 + c.p2 * -4, 1e-3);
    }
}

// Source coordinates of a national grid over a few hundred metres: the normal matrix is badly
// scaled and nearly singular in its raw units, yet regular; the singularity check lets it through.
TEST(PlaneFitting, PointsFarFromTheOriginStillFit) {
    std::vector<std::vector<double>> pts;
    // The points lie some hundreds of metres apart near (452310, 4512000), so the raw normal
    // matrix mixes terms near 1 with terms near 1e13.
    for (auto [dx, dy] :
         {std::pair{0.0, 0.0}, {180.5, 20.25}, {35.75, 240.0}, {210.0, 260.5}, {90.0, 130.0}}) {
        const double x = 452310.5 + dx, y = 4512000.25 + dy;
        pts.push_back({x, y, 500.0 + 0.9999 * x + 0.0002 * y, -300.0 - 0.0001 * x + 1.0001 * y});
    }
    for (bool similarity : {false, true}) {
        const PlaneFit fit = similarity ? FitSimilarity(ControlPoints(pts), varnel::DefaultOutputPrecisions())
                                        : FitAffine(ControlPoints(pts), varnel::DefaultOutputPrecisions());
        EXPECT_EQ(fit.status, FitStatus::Done) << (similarity ? "similarity" : "affine");
        if (!similarity) {
            ASSERT_EQ(fit.solution.size(), 6u);
            // The affine solution must still recover the generating coefficients 0.9999 (A1) and
            // 1.0001 (B2).
            EXPECT_NEAR(fit.solution[1], 0.9999, 1e-9);
            EXPECT_NEAR(fit.solution[5], 1.0001, 1e-9);
        }
    }
}

// Each case fails with labels left empty; TooFewPoints gets the model's too-few message and
// anything else gets its bad-data message.
TEST(PlaneFitting, DegenerateOrUnreadablePointsFail) {
    struct Case {
        const char* name;
        bool similarity;
        std::vector<QStringList> rows;
        FitStatus status;
    } cases[] = {
        {"affine, two points",
         false,
         {{"a", "0", "0", "1", "1"}, {"b", "1", "0", "2", "1"}},
         FitStatus::TooFewPoints},
        {"similarity, one point", true, {{"a", "0", "0", "1", "1"}}, FitStatus::TooFewPoints},
        {"affine, collinear",
         false,
         {{"a", "0", "0", "1", "1"},
          {"b", "1", "1", "2", "2"},
          {"c", "2", "2", "3", "3"},
          {"d", "3", "3", "4", "4"}},
         FitStatus::Failed},
        {"affine, collinear with decimals",
         false,
         {{"a", "452310.125", "4512000.5", "1", "1"},
          {"b", "452410.375", "4512100.75", "2", "2"},
          {"c", "452510.625", "4512201", "3", "3"},
          {"d", "452610.875", "4512301.25", "4", "5"}},
         FitStatus::Failed},
        {"similarity, repeated with decimals",
         true,
         {{"a", "452310.123", "4512000.456", "1.5", "2.5"}, {"b", "452310.123", "4512000.456", "7.25", "3"}},
         FitStatus::Failed},
        {"affine, repeated",
         false,
         {{"a", "1", "2", "1", "1"}, {"b", "1", "2", "1", "1"}, {"c", "1", "2", "1", "1"}},
         FitStatus::Failed},
        {"similarity, repeated",
         true,
         {{"a", "5", "5", "1", "1"}, {"b", "5", "5", "1", "1"}},
         FitStatus::Failed},
        {"affine, an empty row",
         false,
         {{"a", "0", "0", "1", "1"}, {"b", "1", "0", "2", "1"}, {"c", "0", "1", "1", "2"}, {}},
         FitStatus::Failed},
        {"similarity, text in a cell",
         true,
         {{"a", "0", "0", "1", "1"}, {"b", "1", "x", "2", "1"}},
         FitStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellTable grid(5, {kHeader});
        for (const QStringList& r : c.rows)
            grid.AddRow(r);
        const PlaneFit fit = c.similarity ? FitSimilarity(grid, varnel::DefaultOutputPrecisions())
                                          : FitAffine(grid, varnel::DefaultOutputPrecisions());
        EXPECT_EQ(fit.status, c.status);
        EXPECT_TRUE(fit.labels.isEmpty());
        const QString expected = c.status == FitStatus::TooFewPoints
                                     ? (c.similarity ? kSimilarityTooFewPoints : kAffineTooFewPoints)
                                     : (c.similarity ? kSimilarityBadData : kAffineBadData);
        EXPECT_EQ(fit.message, expected);
    }
}

// A four-column grid of name, E, N, H with the header in row 0, used by the applier tests.
TCellTable PlaneGrid(const std::vector<QStringList>& rows) {
    TCellTable g(4, {{"No", "E", "N", "H"}});
    for (const QStringList& r : rows)
        g.AddRow(r);
    return g;
}

// Forward then reverse, the reverse reading the forward's rounded texts; at 90° the closed-form
// reverse keeps the millimetres (dividing by s·cos θ ≈ 1e-16 would not).
TEST(PlaneFitting, AppliersGoForwardAndBack) {
    TestPrecisions precisions;
    precisions.dist = "4";
    const TCellTable points =
        PlaneGrid({{"K1", "1234.5678", "-2345.25", "10.5"}, {"K2", "-800", "99.125", "x"}});
    struct Case {
        const char* name;
        bool similarity;
        QStringList labels;
    } cases[] = {
        {"affine", false, {"452310.5", "1.0002", "0.0311", "4512000.25", "-0.0297", "0.9994"}},
        {"similarity", true, {"1000", "2000", "37.5", "1.00002"}},
        {"similarity at 90 degrees", true, {"452310.5", "4512000.25", "90", "1.5"}},
        {"similarity at -90 degrees, negative scale", true, {"0", "0", "-90", "-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellTable source = points, target(4, {{"No", "E", "N", "H"}});
        std::vector<std::pair<int, int>> progress;
        // Each progress call is recorded so the exact sequence of position and maximum can be
        // compared.
        auto bar = [&](int pos, int max) { progress.emplace_back(pos, max); };
        auto apply = c.similarity ? ApplySimilarityToGrid : ApplyAffineToGrid;
        ASSERT_TRUE(apply(12, bar, source, target, c.labels, precisions));
        // For a three-row table the callback sees positions 0, 1, 2 of 3 and then 0 again at the
        // end.
        EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {0, 3}}));
        // The target ends with the header plus one row per source point, names in column 0.
        EXPECT_EQ(target.RowCount(), 3);
        EXPECT_EQ(target.Row(2)[0], "K2");
        // Column 3 is copied without being read as a number, so "x" passes through.
        EXPECT_EQ(target.Row(2)[3], "x"); // heights are copied as text
        TCellTable back(4);
        // Direction 21 reads the target and writes into back, which starts with no rows given.
        ASSERT_TRUE(apply(21, {}, back, target, c.labels, precisions));
        for (int r = 1; r < 3; ++r)
            for (int col = 1; col <= 2; ++col)
                EXPECT_NEAR(StrToFloat(back.Cell(col, r)), StrToFloat(points.Cell(col, r)), 2e-4)
                    << "row " << r << " column " << col;
        // The reverse writes from row 1 on, so back's row 0 keeps its empty cells and gets no
        // header.
        EXPECT_EQ(back.Row(0), QStringList({"", "", "", ""})); // row 0 is left as it was
    }
}

// Each refusal must leave both tables as they were, in both directions.
TEST(PlaneFitting, AppliersRefuseParametersWithoutReverseAndStopAtBadRows) {
    struct Case {
        const char* name;
        bool similarity;
        QStringList labels;
    } cases[] = {
        {"no parameters yet", false, {"", "", "", "", "", ""}},
        {"a label that is not a number", true, {"1", "2", "abc", "1"}},
        {"affine determinant zero", false, {"0", "1", "2", "0", "2", "4"}},
        {"similarity scale zero", true, {"0", "0", "30", "0"}},
        {"non-finite parameter", false, {"0", "1", "0", "0", "0", "INF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts with nine rows so any write that adds or removes rows would be caught.
        TCellTable source = PlaneGrid({{"a", "1", "2", "0"}}), target(4, 9);
        auto apply = c.similarity ? ApplySimilarityToGrid : ApplyAffineToGrid;
        EXPECT_FALSE(apply(12, {}, source, target, c.labels, DefaultOutputPrecisions()));
        EXPECT_EQ(target.RowCount(), 9); // refused before any change
        EXPECT_FALSE(apply(21, {}, source, target, c.labels, DefaultOutputPrecisions()));
        EXPECT_EQ(source.Cell(1, 1), "1");
    }
    // An empty row stops the conversion; the rows above it stay converted.
    TCellTable source = PlaneGrid({{"a", "1", "2", "0"}, {"b", "", "", ""}, {"c", "3", "4", "0"}}), target(4);
    // Row a converts as 10 + 1·1 + 0·2 = 11; the empty row b stops the run, so row c is never
    // written.
    EXPECT_FALSE(ApplyAffineToGrid(12, {}, source, target, {"10", "1", "0", "20", "0", "1"},
                                   varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(target.Cell(1, 1), "11.000");
    EXPECT_EQ(target.Cell(1, 3), "");
    // Another direction converts nothing.
    TCellTable untouched(4, 2);
    // A direction other than 12 or 21 is not an error: it returns true and writes nothing.
    EXPECT_TRUE(ApplyAffineToGrid(13, {}, source, untouched, {"10", "1", "0", "20", "0", "1"},
                                  varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(untouched.RowCount(), 2);
}

} // namespace
} // namespace varnel
