/*
 * Checks EstimateHelmert against outside references and fixed cases. The cct-made WGS-84 points
 * must give back kLocal, and numpy repeats the least-squares passes for σ0 and the deviations.
 * CartConvert and GeodSolve check the ellipsoidal sections. Hand-built grids pin the report
 * layout, a point on the pole and the failing inputs. DatumParameterText's sign flip is tested
 * last. Report lines are found by their section titles through IndexOf and SectionLine.
 */
#include "calculator/HelmertEstimation.h"

#include "HelmertControlPoints.h"
#include "geodesy/GeodeticEcef.h"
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

// The WGS-84 ellipsoid goes to EstimateHelmert as text, as the datum edits would hold it.
const QString kSemiMajor = "6378137", kInverseFlattening = "298.257223563";

// indexOf returns -1 for a missing title; the cast narrows Qt's size type to int.
int IndexOf(const QStringList& lines, const char* title) {
    return static_cast<int>(lines.indexOf(title));
}

// The section's line for point i, split at TABs.
QStringList SectionLine(const HelmertFit& fit, const char* title, int i) {
    // A missing title gives -1, so the lookup below would read line i of the report; the EXPECT
    // reports this case.
    const int at = IndexOf(fit.report, title);
    EXPECT_GE(at, 0) << title;
    // value() returns an empty string past the end, so a short section gives one empty field
    // instead of an out-of-range read.
    return fit.report.value(at + 1 + i).split('\t');
}

// The labels carry the negated estimate; the datum's parameters are the label texts with the sign
// inverted, and they give back the generating parameters.
TEST(HelmertEstimation, RecoversCctParametersNegatedInLabelsAndSignedForTheDatum) {
    VARNEL_REQUIRE_TOOL("cct");
    // Six decimals for distances and seconds keep the labels' rounding (half a millionth) far
    // below the 0.001 tolerances.
    TestPrecisions precisions;
    precisions.dist = "6";
    precisions.sec = "6";
    const auto local = LocalPoints();
    const auto wgs = CctToWgs(local, kLocal);
    ASSERT_TRUE(wgs.has_value());
    // No noise is added here, so the fit only has to undo cct's exact Helmert.
    const HelmertFit fit = EstimateHelmert(Grid(local, *wgs), kSemiMajor, kInverseFlattening, precisions);
    ASSERT_EQ(fit.status, FitStatus::Done) << fit.message.toStdString();
    ASSERT_EQ(fit.labels.size(), 7);
    // This order (scale, three rotations, three shifts) is the order of the labels and of the
    // seven report lines under the parameters title.
    const double generating[] = {kLocal.ds, kLocal.rx, kLocal.ry, kLocal.rz, kLocal.dx, kLocal.dy, kLocal.dz};
    const double tolerance[] = {0.001, 0.001, 0.001, 0.001, 0.002, 0.002, 0.002}; // ppm, ″, m
    for (int i = 0; i < 7; ++i) {
        // The label holds the negated value, so its negation must match; DatumParameterText flips
        // the sign, so that text matches directly. For example, a scale of 14.25 gives the label
        // "-14.250000" and the datum text "14.250000".
        EXPECT_NEAR(-StrToFloat(fit.labels[i]), generating[i], tolerance[i]) << "label " << i;
        EXPECT_NEAR(StrToFloat(DatumParameterText(fit.labels[i])), generating[i], tolerance[i])
            << "datum " << i;
    }
    // The correct path lands within a millimetre, well inside the tolerance.
    EXPECT_NEAR(fit.estimate[4], kLocal.dx, 0.001);
    // The report's parameter lines carry the label texts with their units.
    const int at = IndexOf(fit.report, "ESTIMATED TRANSFORMATION PARAMETERS");
    ASSERT_GT(at, 0);
    // Lines at+1 to at+7 follow the label order, so the scale comes first and the Z shift last.
    EXPECT_EQ(fit.report[at + 1], "Scale Diff:\t" + fit.labels[0] + " ppm");
    EXPECT_EQ(fit.report[at + 2], "X Rotation:\t" + fit.labels[1] + " ''");
    EXPECT_EQ(fit.report[at + 7], "Z Shifting:\t" + fit.labels[6] + " m");
    EXPECT_EQ(fit.report.back(), "PLEASE TEST THE PARAMETERS BEFORE USE");
}

// numpy repeats the two passes on a column-scaled design (the hat matrix and the residuals do not
// depend on the columns' scale) and gives the estimate, σ0 and the deviations √(σ0²·Q[k][k]).
TEST(HelmertEstimation, SigmaAndDeviationsMatchNumpy) {
    VARNEL_REQUIRE_TOOL("cct");
    VARNEL_REQUIRE_TOOL("numpy");
    TestPrecisions precisions;
    precisions.dist = "6";
    const auto local = LocalPoints();
    const auto wgs = CctToWgs(local, kLocal);
    ASSERT_TRUE(wgs.has_value());
    // With 2 cm of noise the residuals are not zero, so σ0 and the deviations have real values to
    // compare.
    const TCellTable grid = Grid(local, *wgs, 0.02);
    std::string input;
    // Row 0 is the header and column 0 is the point name, so numpy gets six numbers per line: the
    // WGS-84 X, Y and Z, then the local ones.
    for (int r = 1; r < grid.RowCount(); ++r) {
        for (int c = 1; c < 7; ++c)
            input += grid.Cell(c, r).toStdString() + " ";
        input += "\n";
    }
    // The script treats the first three columns as observations and the local coordinates as the
    // design. Its first pass uses s = 1; its second rebuilds the design with the first pass's
    // leading unknown multiplying the rotation columns. Columns are divided by their norms before
    // lstsq and the unknowns are divided back. The row sums of squares of Q from the QR of the
    // normalised design give the hat-matrix diagonal. The output is seven unknowns, then √σ0²,
    // then 3n deviations.
    const char* script = R"(import sys, numpy as np
p = np.loadtxt(sys.stdin, ndmin=2)
l = p[:, 0:3].reshape(-1)
def design(s):
    A = np.zeros((3 * len(p), 7))
    for i, (X, Y, Z) in enumerate(p[:, 3:6]):
        A[3*i] = [X, 0, -s*Z, s*Y, 1, 0, 0]
        A[3*i+1] = [Y, s*Z, 0, -s*X, 0, 1, 0]
        A[3*i+2] = [Z, -s*Y, s*X, 0, 0, 0, 1]
    return A
def solve(A):
    norms = np.linalg.norm(A, axis=0)
    return np.linalg.lstsq(A / norms, l, rcond=None)[0] / norms
x1 = solve(design(1.0))
A = design(x1[0])
x = solve(A)
v = A @ x - l
s0 = v @ v / (len(l) - 7)
Q, _ = np.linalg.qr(A / np.linalg.norm(A, axis=0))
sd = np.sqrt(s0 * np.sum(Q * Q, axis=1))
print(' '.join(repr(float(t)) for t in list(x) + [np.sqrt(s0)] + list(sd)))
)";
    const auto out = RunTool("/usr/bin/python3", {"-c", script}, input);
    ASSERT_TRUE(out) << "the numpy fit failed";
    const int n = grid.RowCount() - 1;
    // For example, six points give 8 + 18 = 26 numbers.
    const auto ref = ReadNumbers(*out, 8 + 3 * n);
    const HelmertFit fit = EstimateHelmert(grid, kSemiMajor, kInverseFlattening, precisions);
    ASSERT_EQ(fit.status, FitStatus::Done);
    // The scale and the rotations, in radians, must agree to 1e-12, and the shifts, in metres, to
    // 1e-5.
    EXPECT_NEAR(fit.estimate[0], ref[0], 1e-12);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(fit.estimate[i], ref[i], 1e-12) << "rotation " << i; // radians
    for (int i = 4; i < 7; ++i)
        EXPECT_NEAR(fit.estimate[i], ref[i], 1e-5) << "shift " << i;
    // This keeps the relative comparisons below from being made against a σ0 near zero.
    EXPECT_GT(fit.sigma0, 0.005);
    // σ0 and the deviations are compared relatively, at 1e-8 and 1e-7 of the reference.
    EXPECT_NEAR(fit.sigma0, ref[7], 1e-8 * ref[7]);
    ASSERT_EQ(fit.deviations.size(), size_t(3 * n));
    for (int k = 0; k < 3 * n; ++k)
        EXPECT_NEAR(fit.deviations[k], ref[8 + k], 1e-7 * ref[8 + k]) << "coordinate " << k;
    // Point index 1 is P2; its Z deviation is number 3·1 + 2 = 5 after the eight leading values.
    // The 0.6e-6 allows the 6-decimal rounding of the printed value.
    const QStringList line = SectionLine(fit, "STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES", 1);
    ASSERT_EQ(line.size(), 4);
    EXPECT_EQ(line[0], "P2");
    EXPECT_NEAR(StrToFloat(line[3]), ref[8 + 5], 0.6e-6);
}

// The ellipsoidal sections: coordinates against CartConvert -r, residuals from GeodSolve's lengths
// of one arc-second at the mean position.
TEST(HelmertEstimation, EllipsoidalSectionsMatchGeographicLib) {
    VARNEL_REQUIRE_TOOL("cct");
    VARNEL_REQUIRE_TOOL("CartConvert");
    VARNEL_REQUIRE_TOOL("GeodSolve");
    TestPrecisions precisions;
    precisions.dist = "6";
    const auto local = LocalPoints();
    const auto wgs = CctToWgs(local, kLocal);
    ASSERT_TRUE(wgs.has_value());
    // Five centimetres of noise makes the adjusted and initial positions differ, so the residual
    // section has nonzero values to check.
    const TCellTable grid = Grid(local, *wgs, 0.05);
    const HelmertFit fit = EstimateHelmert(grid, kSemiMajor, kInverseFlattening, precisions);
    ASSERT_EQ(fit.status, FitStatus::Done);
    const int n = grid.RowCount() - 1;
    std::string adjustedIn, initialIn;
    for (int i = 0; i < n; ++i) {
        const QStringList a = SectionLine(fit, "ADJUSTED WGS-84 ECEF COORDINATES", i);
        // Adjusted points come from the report's ECEF section; initial ones come from grid columns
        // 1–3, the WGS-84 input.
        adjustedIn += (a[1] + " " + a[2] + " " + a[3] + "\n").toStdString();
        initialIn += (grid.Cell(1, i + 1) + " " + grid.Cell(2, i + 1) + " " + grid.Cell(3, i + 1) + "\n")
                         .toStdString();
    }
    // CartConvert -r converts geocentric to geodetic, printed with 9 decimals.
    const auto adjustedRef = RunTool("CartConvert", {"-r", "-p", "9"}, adjustedIn);
    const auto initialRef = RunTool("CartConvert", {"-r", "-p", "9"}, initialIn);
    ASSERT_TRUE(adjustedRef && initialRef);
    const auto adjustedRows = ReadRows(*adjustedRef, 3), initialRows = ReadRows(*initialRef, 3);
    std::string geodIn;
    std::vector<std::array<long double, 6>> read(n); // adjusted then initial φ, λ, h as printed
    for (int i = 0; i < n; ++i) {
        const QStringList a =
            SectionLine(fit, "ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)", i);
        const QStringList b =
            SectionLine(fit, "INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)", i);
        ASSERT_EQ(a.size(), 4);
        ASSERT_EQ(b.size(), 4);
        for (int k = 0; k < 3; ++k) {
            read[i][k] = StrToFloat(a[k + 1]);
            read[i][k + 3] = StrToFloat(b[k + 1]);
            // Latitude and longitude allow half of the 8th decimal plus a little; the height
            // allows half of the 6th decimal plus 1e-6.
            const double tol = k < 2 ? 0.5e-8 + 1e-11 : 0.5e-6 + 1e-6;
            EXPECT_NEAR(read[i][k], adjustedRows[i][k], tol) << "adjusted point " << i << " value " << k;
            EXPECT_NEAR(read[i][k + 3], initialRows[i][k], tol) << "initial point " << i << " value " << k;
        }
        // The mean of the adjusted and initial position is where one arc-second is measured. Each
        // point sends GeodSolve two lines: a step of 1″ north, then a step of 1″ east.
        const long double latM = (read[i][0] + read[i][3]) / 2, lonM = (read[i][1] + read[i][4]) / 2;
        const std::string m = FloatToStrF(latM, TFloatFormat::ffGeneral, 18, 0) + " " +
                              FloatToStrF(lonM, TFloatFormat::ffGeneral, 18, 0);
        geodIn += m + " " + FloatToStrF(latM + 1.0L / 3600, TFloatFormat::ffGeneral, 18, 0) + " " +
                  FloatToStrF(lonM, TFloatFormat::ffGeneral, 18, 0) + "\n";
        geodIn += m + " " + FloatToStrF(latM, TFloatFormat::ffGeneral, 18, 0) + " " +
                  FloatToStrF(lonM + 1.0L / 3600, TFloatFormat::ffGeneral, 18, 0) + "\n";
    }
    const auto geod = RunTool("GeodSolve", {"-i", "-p", "12"}, geodIn);
    ASSERT_TRUE(geod.has_value());
    // s12, the third value, is the length in metres of that arc-second step.
    const auto lengths = ReadRows(*geod, 3); // azi1 azi2 s12
    ASSERT_EQ(lengths.size(), size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        const long double k1 = lengths[2 * i][2], k2 = lengths[2 * i + 1][2];
        const QStringList r = SectionLine(fit, "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)", i);
        ASSERT_EQ(r.size(), 4);
        // Northing residual = Δφ in degrees × 3600 × metres per arc-second. For example, Δφ =
        // 1e-7° is 0.00036″, about 0.011 m at roughly 31 m per arc-second.
        EXPECT_NEAR(StrToFloat(r[1]), (read[i][0] - read[i][3]) * k1 * 3600, 0.5e-6 + 1e-8) << "north " << i;
        EXPECT_NEAR(StrToFloat(r[2]), (read[i][1] - read[i][4]) * k2 * 3600, 0.5e-6 + 1e-8) << "east " << i;
        // The height residual is the plain difference between adjusted and initial height.
        EXPECT_NEAR(StrToFloat(r[3]), read[i][2] - read[i][5], 0.5e-6 + 1e-9) << "height " << i;
    }
}

// Every local X is the WGS-84 X plus 100 m: the fitted shift is −100 and is shown as 100.
TEST(HelmertEstimation, HundredMetreExampleAndReportLayout) {
    const char* wgs[][3] = {{"4208830.512", "2334850.023", "4171267.389"},
                            {"4212830.125", "2331850.75", "4168267.5"},
                            {"4205830.25", "2339850.5", "4172267.125"},
                            {"4209830.75", "2336850.25", "4166267.875"}};
    TCellTable grid(7, {kHeader});
    int i = 0;
    for (const auto& p : wgs) {
        // Only X is moved by 100 m; Y and Z are copied, so the fit should be a pure X shift.
        const QString x = QString::fromStdString(FloatToStr(StrToFloat(std::string_view(p[0])) + 100));
        grid.AddRow({QStringLiteral("N%1").arg(++i), p[0], p[1], p[2], x, p[1], p[2]});
    }
    const HelmertFit fit =
        EstimateHelmert(grid, kSemiMajor, kInverseFlattening, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(fit.status, FitStatus::Done);
    // The default precisions print scale and shifts with 3 decimals and rotations with 4. The
    // shift shows +100 while the estimate is −100, since the labels are negated.
    EXPECT_EQ(fit.labels, QStringList({"0.000", "0.0000", "0.0000", "0.0000", "100.000", "0.000", "0.000"}));
    EXPECT_NEAR(fit.estimate[4], -100, 1e-6);
    // Section titles follow an empty line and are followed directly by their lines.
    const char* const titles[] = {"ADJUSTED WGS-84 ECEF COORDINATES",
                                  "STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES",
                                  "RESIDUALS OF WGS-84 CARTESIAN COORDINATES",
                                  "ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)",
                                  "INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)",
                                  "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)",
                                  "ESTIMATED TRANSFORMATION PARAMETERS"};
    EXPECT_EQ(fit.report.mid(0, 4),
              QStringList({"INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT", "",
                           "INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM",
                           "No\tXwgs\tYwgs\tZwgs\tXloc\tYloc\tZloc\t"}));
    int expectedAt = 3 + 5; // header and four points listed
    for (const char* t : titles) {
        EXPECT_EQ(fit.report.value(expectedAt), "") << t;
        EXPECT_EQ(fit.report.value(expectedAt + 1), t);
        // Each section is an empty line and its title, then one line per point (4 here), or 7
        // parameter lines. The offsets run 8, 14, … 44, then 44 + 2 + 7 = 53 for the last line.
        expectedAt += 2 + (t == titles[6] ? 7 : 4);
    }
    EXPECT_EQ(fit.report.size(), expectedAt + 1);
    // An exact fit prints zero residuals, and the trailing TAB adds an empty last field.
    EXPECT_EQ(SectionLine(fit, "RESIDUALS OF WGS-84 CARTESIAN COORDINATES", 0).join('|'),
              "N1|0.000|0.000|0.000|"); // a TAB after the last residual
    // at+5 is the fifth parameter line, the X shift.
    EXPECT_EQ(fit.report.value(IndexOf(fit.report, "ESTIMATED TRANSFORMATION PARAMETERS") + 5),
              "X Shifting:\t100.000 m");
}

// A control point on the polar axis has no geodetic coordinates: its ellipsoidal lines hold its name.
TEST(HelmertEstimation, PointAtThePoleKeepsItsNameOnly) {
    // Q1 lies on the polar axis; Q2 and Q3 lie on the equator. Local and WGS-84 coordinates are
    // equal, so the fit is exact.
    const char* wgs[][3] = {{"0", "0", "6356752.314"},
                            {"6378137", "0", "0"},
                            {"0", "6378137", "0"},
                            {"4208830.512", "2334850.023", "4171267.389"}};
    TCellTable grid(7, {kHeader});
    int i = 0;
    for (const auto& p : wgs)
        grid.AddRow({QStringLiteral("Q%1").arg(++i), p[0], p[1], p[2], p[0], p[1], p[2]});
    const HelmertFit fit =
        EstimateHelmert(grid, kSemiMajor, kInverseFlattening, varnel::DefaultOutputPrecisions());
    ASSERT_EQ(fit.status, FitStatus::Done);
    // On the pole the ellipsoidal lines hold the name and one TAB, while the residual line holds
    // the name alone.
    EXPECT_EQ(
        SectionLine(fit, "ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)", 0).join('|'),
        "Q1|");
    EXPECT_EQ(
        SectionLine(fit, "INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)", 0).join('|'),
        "Q1|");
    EXPECT_EQ(SectionLine(fit, "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)", 0).join('|'), "Q1");
    EXPECT_EQ(SectionLine(fit, "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)", 1).join('|'),
              "Q2|0.000|0.000|0.000");
}

// Two points give TooFewPoints. Points on one axis or one line, repeated points, an empty row and
// an unreadable inverse flattening give Failed. In every case the labels stay empty and the
// matching message is set.
TEST(HelmertEstimation, DegenerateOrUnreadablePointsFail) {
    struct Case {
        const char* name;
        std::vector<QStringList> rows;
        QString inverseFlattening;
        FitStatus status;
    } cases[] = {
        {"two points",
         {{"a", "1", "2", "3", "1", "2", "3"}, {"b", "4", "5", "6", "4", "5", "6"}},
         kInverseFlattening,
         FitStatus::TooFewPoints},
        {"points on the X axis",
         {{"a", "1000000", "0", "0", "1000000", "0", "0"},
          {"b", "2000000", "0", "0", "2000000", "0", "0"},
          {"c", "4000000", "0", "0", "4000000", "0", "0"}},
         kInverseFlattening,
         FitStatus::Failed},
        {"one point three times",
         {{"a", "4194304", "2097152", "4194304", "4194304", "2097152", "4194304"},
          {"b", "4194304", "2097152", "4194304", "4194304", "2097152", "4194304"},
          {"c", "4194304", "2097152", "4194304", "4194304", "2097152", "4194304"}},
         kInverseFlattening,
         FitStatus::Failed},
        {"collinear, generic",
         {{"a", "4208830.512", "2334850.023", "4171267.389", "4208730.512", "2334950.023", "4171167.389"},
          {"b", "4209830.512", "2335850.023", "4172267.389", "4209730.512", "2335950.023", "4172167.389"},
          {"c", "4211830.512", "2337850.023", "4174267.389", "4211730.512", "2337950.023", "4174167.389"},
          {"d", "4213830.512", "2339850.023", "4176267.389", "4213730.512", "2339950.023", "4176167.389"}},
         kInverseFlattening,
         FitStatus::Failed},
        {"repeated, generic",
         {{"a", "4208830.512", "2334850.023", "4171267.389", "4208730.512", "2334950.023", "4171167.389"},
          {"b", "4208830.512", "2334850.023", "4171267.389", "4208730.512", "2334950.023", "4171167.389"},
          {"c", "4208830.512", "2334850.023", "4171267.389", "4208730.512", "2334950.023", "4171167.389"}},
         kInverseFlattening,
         FitStatus::Failed},
        {"an empty row",
         {{"a", "6378137", "0", "0", "6378137", "0", "0"},
          {"b", "0", "6378137", "0", "0", "6378137", "0"},
          {"c", "0", "0", "6356752", "0", "0", "6356752"},
          {}},
         kInverseFlattening,
         FitStatus::Failed},
        {"an inverse flattening that is not a number",
         {{"a", "6378137", "0", "0", "6378137", "0", "0"},
          {"b", "0", "6378137", "0", "0", "6378137", "0"},
          {"c", "0", "0", "6356752", "0", "0", "6356752"}},
         "abc",
         FitStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellTable grid(7, {kHeader});
        for (const QStringList& r : c.rows)
            grid.AddRow(r);
        const HelmertFit fit =
            EstimateHelmert(grid, kSemiMajor, c.inverseFlattening, varnel::DefaultOutputPrecisions());
        EXPECT_EQ(fit.status, c.status);
        EXPECT_TRUE(fit.labels.isEmpty());
        EXPECT_EQ(fit.message, c.status == FitStatus::TooFewPoints ? kHelmertTooFewPoints : kHelmertBadData);
    }
}

TEST(HelmertEstimation, DatumParameterTextInvertsTheSign) {
    // Negative zero becomes "0.000", a plus sign turns into a minus, exponent form is kept, and
    // zero gets no sign.
    const std::pair<const char*, const char*> cases[] = {
        {"1.234", "-1.234"},   {"-2480.125000", "2480.125000"},
        {"0.000", "0.000"},    {"-0.000", "0.000"},
        {"+2.5", "-2.5"},      {"1E-6", "-1E-6"},
        {"0.0001", "-0.0001"},
    };
    for (const auto& [label, datum] : cases)
        EXPECT_EQ(DatumParameterText(label), datum) << label;
}

} // namespace
} // namespace varnel
