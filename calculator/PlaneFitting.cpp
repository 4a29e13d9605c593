/*
 * Fits an affine or a similarity plane transformation to a control-point grid by least squares,
 * and applies fitted parameter texts to coordinate grids. A PlaneModel holds what the two fits
 * differ in: the unknowns, the minimum rows, the messages, the title, the matrix builders and the
 * finish step. One Fit routine drives both models: it lists the input, builds the design and
 * observation matrices, solves the normal equations, writes adjusted coordinates and residuals,
 * and lets the model's finish step turn the solution into labels. The appliers parse those labels
 * back into numbers and pass a closed-form forward or reverse mapping to one shared row-conversion
 * loop.
 */
#include "calculator/PlaneFitting.h"

#include "calculator/FitMatrix.h"
#include "calculator/ReportText.h"
#include "geodesy/AngleUnits.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <cmath>
#include <exception>

namespace varnel {
namespace {

// StrToFloat throws on text that is not a number; inside Fit that exception ends up as
// FitStatus::Failed.
long double CellValue(const TGridCells& grid, int col, int row) {
    return StrToFloat(grid.Cell(col, row));
}

// Row 0 is the header, so a grid of r rows holds r − 1 points.
int PointCount(const TGridCells& grid) {
    return grid.RowCount() - 1;
}

// The general-form text used for the parameter labels that the appliers later parse back.
QString General(long double v) {
    return QString::fromStdString(FloatToStr(v));
}

// What the two fits differ in.
struct PlaneModel {
    // The design matrix's column count, which is also the size of the normal matrix that gets
    // inverted.
    int unknowns;
    // Counts the header row: 4 means three points for the affine fit and 3 means two points for
    // the similarity fit.
    int minRows;
    const QString* tooFew;
    const QString* badData;
    const char* title;
    // Each builder returns a raw array with 2n rows, read from the grid's cells.
    long double** (*design)(const TGridCells&);
    long double** (*observations)(const TGridCells&);
    // Labels and their report lines from the solution.
    void (*finish)(const TFitMatrix& x, PlaneFit& fit, QStringList& parameterLines);
};

// The labels are the six solution values in the order A0 to B2, and each report line pairs a name
// with the same text.
void FinishAffine(const TFitMatrix& x, PlaneFit& fit, QStringList& lines) {
    static const char* const kNames[] = {"A0:\t", "A1:\t", "A2:\t", "B0:\t", "B1:\t", "B2:\t"};
    for (int i = 0; i < 6; ++i) {
        fit.labels.append(General(x[i][0]));
        lines.append(QLatin1String(kNames[i]) + fit.labels.back());
    }
}

void FinishSimilarity(const TFitMatrix& x, PlaneFit& fit, QStringList& lines) {
    const long double p2 = x[2][0], p3 = x[3][0];
    const long double theta = p2 == 0 ? kPi / 2 : std::atan(p3 / p2);
    const long double scale = p3 == 0 ? p2 : p3 / std::sin(theta);
    // The label order is X origin, Y origin, rotation in degrees, scale, which
    // ApplySimilarityToGrid reads back as tx, ty, θ and s.
    fit.labels = {General(x[0][0]), General(x[1][0]), General(theta * 180 / kPi), General(scale)};
    static const char* const kNames[] = {"X Origin:\t", "Y origin:\t", "Rotation:\t", "Scl. Fact:\t"};
    for (int i = 0; i < 4; ++i)
        lines.append(QLatin1String(kNames[i]) + fit.labels[i]);
}

const PlaneModel kAffine{6,
                         4,
                         &kAffineTooFewPoints,
                         &kAffineBadData,
                         "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT",
                         BuildAffineDesignMatrix,
                         BuildAffineObservationVector,
                         FinishAffine};
const PlaneModel kSimilarity{4,
                             3,
                             &kSimilarityTooFewPoints,
                             &kSimilarityBadData,
                             "4 PARAMETERS 2-D SIMILARITY TRANSFORMATION CALCULATION REPORT",
                             BuildSimilarityDesignMatrix,
                             BuildSimilarityObservationVector,
                             FinishSimilarity};

// Writes a blank line, the heading and another blank line.
void AppendSection(QStringList& report, const char* title) {
    report << QString() << QLatin1String(title) << QString();
}

PlaneFit Fit(const PlaneModel& model, const TGridCells& grid, const OutputPrecisions& precisions) {
    PlaneFit fit;
    // The row count includes the header, and this check runs before any cell is read, so the
    // report stays empty.
    if (grid.RowCount() < model.minRows) {
        fit.status = FitStatus::TooFewPoints;
        fit.message = *model.tooFew;
        return fit;
    }
    try {
        // Each point gives two observation rows, one for X and one for Y.
        const int n = PointCount(grid), rows = 2 * n, u = model.unknowns;
        QStringList& report = fit.report;
        report << QLatin1String(model.title) << QString()
               << QStringLiteral("INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM") << QString();
        AppendGridListing(report, grid);

        // Unit weights: Aᵀ·P is Aᵀ, so P is never formed.
        const TFitMatrix A(model.design(grid), rows, u);
        const TFitMatrix l(model.observations(grid), rows, 1);
        const TFitMatrix L0(ReadTargetCoordinates2D(grid), rows, 1);
        const TFitMatrix At = Transposed(A);
        const TFitMatrix normal = Product(At, A);
        // A second copy of the product is needed because InvertMatrix works on N's storage;
        // `normal` keeps the uninverted matrix for the InverseHolds check.
        TFitMatrix N = Product(At, A);
        InvertMatrix(N.m(), u);
        if (!InverseHolds(normal, N)) throw std::domain_error("singular normal matrix");
        // x = (AᵀA)⁻¹·Aᵀ·l.
        const TFitMatrix x = Product(N, Product(At, l));
        if (!x.AllFinite()) throw std::domain_error("no finite solution");

        // v = A·x − l. Adding it to the measured targets gives the adjusted targets, so the
        // residual section shows adjusted minus measured.
        const TFitMatrix v = Difference(Product(A, x), l);
        const TFitMatrix adjusted = Sum(L0, v);
        const TFitMatrix residuals = Difference(adjusted, L0);
        // rows − u is the redundancy. Three affine points give 6 rows for 6 unknowns, which is an
        // exact fit, and two similarity points give 4 rows for 4 unknowns; in both cases the
        // coordinate sections are skipped.
        if (rows - u > 0) {
            AppendSection(report, "ADJUSTED COORDINATES");
            for (int i = 0; i < n; ++i)
                report.append(
                    PointLine(grid.Cell(0, i + 1), {adjusted[2 * i][0], adjusted[2 * i + 1][0]}, precisions));
            AppendSection(report, "RESIDUALS OF TARGET COORDINATES");
            for (int i = 0; i < n; ++i)
                report.append(PointLine(grid.Cell(0, i + 1), {residuals[2 * i][0], residuals[2 * i + 1][0]},
                                        precisions));
        }
        AppendSection(report, "TRANSFORMATION PARAMETERS");
        QStringList parameterLines;
        // The finish step fills fit.labels and builds the parameter lines that are appended after
        // the heading.
        model.finish(x, fit, parameterLines);
        report += parameterLines;
        for (int i = 0; i < u; ++i)
            fit.solution.push_back(x[i][0]);
        fit.status = FitStatus::Done;
    } catch (const std::exception&) {
        // Resetting the fit drops any report lines and labels already written before the failure.
        fit = PlaneFit();
        fit.status = FitStatus::Failed;
        fit.message = *model.badData;
    }
    return fit;
}

// Source x, y of a point (columns 1, 2).
void SourcePoint(const TGridCells& grid, int point, long double& x, long double& y) {
    // point + 1 skips the header row.
    x = CellValue(grid, 1, point + 1);
    y = CellValue(grid, 2, point + 1);
}

// A 2n-row design matrix: `fill` sets the X and Y rows of each point from its source x, y.
template <typename Fill> long double** DesignMatrix(const TGridCells& grid, int cols, Fill fill) {
    const int n = PointCount(grid);
    // If a cell throws, the matrix is freed before the exception is rethrown, so Fit still reports
    // Failed and the array is not left allocated.
    long double** a = NewMatrix(2 * n, cols);
    try {
        for (int i = 0; i < n; ++i) {
            long double x = 0, y = 0;
            SourcePoint(grid, i, x, y);
            fill(x, y, a[2 * i], a[2 * i + 1]);
        }
    } catch (...) {
        FreeMatrix(a, 2 * n);
        throw;
    }
    return a;
}

// Columns 3 and 4 are interleaved as X, Y in the same row order as the design matrix.
long double** TargetVector(const TGridCells& grid) {
    const int n = PointCount(grid);
    long double** l = NewMatrix(2 * n, 1);
    try {
        for (int i = 0; i < n; ++i) {
            l[2 * i][0] = CellValue(grid, 3, i + 1);
            l[2 * i + 1][0] = CellValue(grid, 4, i + 1);
        }
    } catch (...) {
        FreeMatrix(l, 2 * n);
        throw;
    }
    return l;
}

// Reads every parameter text; false when one is not a number.
bool ReadParameters(const QStringList& labels, int count, long double* out) {
    // Fewer labels than required fail before any text is parsed.
    if (labels.size() < count) return false;
    for (int i = 0; i < count; ++i)
        if (!TryStrToFloat(labels[i].toStdString(), out[i])) return false;
    return true;
}

// The conversion loop shared by both appliers: `convert` maps (a, b) of one grid to the other's.
template <typename Convert>
bool ConvertRows(const ApplyProgress& bar, const TGridCells& from, TGridCells& to,
                 const OutputPrecisions& precisions, Convert convert) {
    // The decimals are read first, so a bad precision setting returns false before the grid is
    // touched.
    int decimals = 0;
    try {
        decimals = DistanceDecimals(precisions);
    } catch (const std::exception&) {
        return false;
    }
    const int rows = from.RowCount();
    // The receiving grid is resized before any row is converted, so it stays resized if a later
    // row fails.
    to.SetRowCount(rows);
    if (bar) bar(0, rows);
    // r starts at 1 because row 0 is the header and is never written.
    for (int r = 1; r < rows; ++r) {
        long double a = 0, b = 0;
        if (!TryStrToFloat(from.Cell(1, r).toStdString(), a) ||
            !TryStrToFloat(from.Cell(2, r).toStdString(), b))
            return false;
        long double outA = 0, outB = 0;
        convert(a, b, outA, outB);
        // A non-finite result stops the loop; rows written before it stay in place.
        if (!std::isfinite(outA) || !std::isfinite(outB)) return false;
        to.SetCell(0, r, from.Cell(0, r));
        to.SetCell(1, r, QString::fromStdString(FloatToStrFixed(outA, decimals)));
        to.SetCell(2, r, QString::fromStdString(FloatToStrFixed(outB, decimals)));
        to.SetCell(3, r, from.Cell(3, r));
        if (bar) bar(r, rows);
    }
    // The bar returns to 0 only when every row succeeds.
    if (bar) bar(0, rows);
    return true;
}

} // namespace

long double** BuildAffineDesignMatrix(const TGridCells& grid) {
    // The X row holds 1, x, y in columns 0–2 (for A0..A2); the Y row holds them in columns 3–5
    // (for B0..B2).
    return DesignMatrix(grid, 6, [](long double x, long double y, long double* rx, long double* ry) {
        rx[0] = 1, rx[1] = x, rx[2] = y;
        ry[3] = 1, ry[4] = x, ry[5] = y;
    });
}

long double** BuildSimilarityDesignMatrix(const TGridCells& grid) {
    // The X row gives X = p0 + p2·x + p3·y; the Y row gives Y = p1 + p2·y − p3·x.
    return DesignMatrix(grid, 4, [](long double x, long double y, long double* rx, long double* ry) {
        rx[0] = 1, rx[2] = x, rx[3] = y;
        ry[1] = 1, ry[2] = y, ry[3] = -x;
    });
}

// The observation vectors and the L0 used for the adjusted coordinates all read the same target
// columns.
long double** BuildAffineObservationVector(const TGridCells& grid) {
    return TargetVector(grid);
}
long double** BuildSimilarityObservationVector(const TGridCells& grid) {
    return TargetVector(grid);
}
long double** ReadTargetCoordinates2D(const TGridCells& grid) {
    return TargetVector(grid);
}

PlaneFit FitAffine(const TGridCells& controlPoints, const OutputPrecisions& precisions) {
    return Fit(kAffine, controlPoints, precisions);
}
PlaneFit FitSimilarity(const TGridCells& controlPoints, const OutputPrecisions& precisions) {
    return Fit(kSimilarity, controlPoints, precisions);
}

bool ApplyAffineToGrid(int direction, const ApplyProgress& bar, TGridCells& source, TGridCells& target,
                       const QStringList& labels, const OutputPrecisions& precisions) {
    long double p[6];
    if (!ReadParameters(labels, 6, p)) return false;
    const long double A0 = p[0], A1 = p[1], A2 = p[2], B0 = p[3], B1 = p[4], B2 = p[5];
    // D is the determinant of the linear part. A zero or non-finite D means no reverse exists, so
    // it is rejected before either direction runs.
    const long double D = A1 * B2 - A2 * B1;
    if (D == 0 || !std::isfinite(D)) return false;
    if (direction == 12)
        return ConvertRows(bar, source, target, precisions,
                           [&](long double x, long double y, long double& X, long double& Y) {
                               X = A0 + A1 * x + A2 * y;
                               Y = B0 + B1 * x + B2 * y;
                           });
    if (direction == 21)
        return ConvertRows(bar, target, source, precisions,
                           [&](long double X, long double Y, long double& x, long double& y) {
                               // Cramer's rule on the 2×2 system. For example, with A1 = B2 = 2
                               // and the others 0, D = 4, so X = 4 gives x = 2·4 / 4 = 2.
                               x = (B2 * (X - A0) - A2 * (Y - B0)) / D;
                               y = (A1 * (Y - B0) - B1 * (X - A0)) / D;
                           });
    // A direction other than 12 or 21 changes nothing and still returns true.
    return true;
}

bool ApplySimilarityToGrid(int direction, const ApplyProgress& bar, TGridCells& source, TGridCells& target,
                           const QStringList& labels, const OutputPrecisions& precisions) {
    long double p[4];
    if (!ReadParameters(labels, 4, p)) return false;
    // The rotation label is in degrees and is converted to radians here.
    const long double tx = p[0], ty = p[1], theta = p[2] * kPi / 180, s = p[3];
    // c and d recover the p2 and p3 that the fit solved for.
    const long double c = s * std::cos(theta), d = s * std::sin(theta);
    const long double norm = c * c + d * d;
    // norm equals s² in exact arithmetic; the reverse divides by it.
    if (s == 0 || norm == 0 || !std::isfinite(norm)) return false;
    if (direction == 12)
        return ConvertRows(bar, source, target, precisions,
                           [&](long double x, long double y, long double& X, long double& Y) {
                               X = tx + c * x + d * y;
                               Y = ty - d * x + c * y;
                           });
    if (direction == 21)
        // Closed form of the reverse: exact at any rotation, 90° included.
        return ConvertRows(bar, target, source, precisions,
                           [&](long double X, long double Y, long double& x, long double& y) {
                               // For example, with s = 2 and θ = 90°: c ≈ 0, d = 2, norm = 4. The
                               // forward map gives dY = −2x, so x = (−d·dY) / 4 gives back x.
                               const long double dX = X - tx, dY = Y - ty;
                               x = (c * dX - d * dY) / norm;
                               y = (d * dX + c * dY) / norm;
                           });
    return true;
}

} // namespace varnel
