/*
 * Estimates a seven-parameter 3-D Helmert transformation by least squares from a control-point
 * grid and writes its text report. The local helpers build the rotation factors and their angle
 * derivatives, which BuildHelmertDesignMatrix chains into a 3n × 7 design matrix, while
 * ReadColumns turns three grid columns into a 3n × 1 vector. EstimateHelmert solves twice through
 * Solve, first about unit scale and then with the first pass's scale. It then derives σ0, the
 * coordinate deviations and the adjusted points, converts the adjusted and observed points to
 * geodetic form through Geodetic, and turns the estimate into negated labels. DatumParameterText
 * later flips a label's sign back for the datum.
 */
#include "calculator/HelmertEstimation.h"

#include "calculator/FitMatrix.h"
#include "calculator/ReportText.h"
#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/OutputPrecisions.h"
#include "geodesy/Vincenty.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace varnel {
namespace {

using Mat3 = long double[3][3];

// out must not be the same array as a or b, because it is written while they are still being read;
// Chain keeps a separate temporary for this reason.
void Multiply3(const Mat3 a, const Mat3 b, Mat3 out) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

// R1, R2, R3 of the coordinate-frame convention and their derivatives by the angle.
void R1(long double c, long double s, Mat3 m) {
    const Mat3 r = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
// Each derivative is its rotation differentiated entry by entry with c = cos and s = sin: c
// becomes −s, s becomes c, and the fixed row and column become zero.
void R1d(long double c, long double s, Mat3 m) {
    const Mat3 r = {{0, 0, 0}, {0, -s, c}, {0, -c, -s}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void R2(long double c, long double s, Mat3 m) {
    const Mat3 r = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void R2d(long double c, long double s, Mat3 m) {
    const Mat3 r = {{-s, 0, -c}, {0, 0, 0}, {c, 0, -s}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void R3(long double c, long double s, Mat3 m) {
    const Mat3 r = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void R3d(long double c, long double s, Mat3 m) {
    const Mat3 r = {{-s, c, 0}, {-c, -s, 0}, {0, 0, 0}};
    std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}

// R3·R2·R1 with the given factors.
void Chain(const Mat3 r3, const Mat3 r2, const Mat3 r1, Mat3 out) {
    // t holds R3·R2 apart from out, so that neither product writes into one of its own inputs.
    Mat3 t;
    Multiply3(r3, r2, t);
    Multiply3(t, r1, out);
}

// Reads three adjacent columns of every point row (row 1 on) into a 3n × 1 matrix, X, Y, Z per
// point. If a cell fails to parse, the matrix is freed before rethrowing, so the caller owns it
// only when the function returns normally.
long double** ReadColumns(const TGridCells& grid, int firstColumn) {
    const int n = grid.RowCount() - 1;
    long double** m = NewMatrix(3 * n, 1);
    try {
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                m[3 * i + k][0] = StrToFloat(grid.Cell(firstColumn + k, i + 1));
    } catch (...) {
        FreeMatrix(m, 3 * n);
        throw;
    }
    return m;
}

// x = N⁻¹·(Aᵀ·l) with N = Aᵀ·A inverted in place; N keeps the inverse.
TFitMatrix Solve(const TFitMatrix& A, const TFitMatrix& At, const TFitMatrix& l, TFitMatrix& N) {
    // The normal matrix is formed twice: one copy is inverted in place, and the other stays
    // untouched so InverseHolds can check the inverse against it.
    const TFitMatrix normal = Product(At, A);
    N = Product(At, A);
    InvertMatrix(N.m(), N.rows());
    if (!InverseHolds(normal, N)) throw std::domain_error("singular normal matrix");
    TFitMatrix x = Product(N, Product(At, l));
    if (!x.AllFinite()) throw std::domain_error("no finite solution");
    return x;
}

// Geodetic text of an ECEF point (EcefToGeodetic's) and the three numbers it reads as; false
// (numbers unread) at a pole.
bool Geodetic(long double X, long double Y, long double Z, long double a, long double f,
              const OutputPrecisions& precisions, QString& text, long double* blh) {
    GeodeticRadians g;
    // Reverse fails at a pole; the text is cleared so the report line carries the name alone, and
    // blh is left unwritten.
    if (!TEllipsoidEcef(a, f).Reverse(X, Y, Z, g)) {
        text.clear();
        return false;
    }
    const TRounding rounding = TRounding::FixedText(precisions);
    text = QString::fromStdString(rounding.GeodeticText(g));
    long double v[3];
    // The text is kept even when the rounded numbers cannot be read back; the false result then
    // keeps this point out of the ellipsoidal residuals.
    if (!rounding.Geodetic(g, v)) return false;
    std::copy(v, v + 3, blh);
    return true;
}

// The parameters' labels in fixed form with FloatToStrFixed's 20 digits.
constexpr int kLabelPrecision = 20;

} // namespace

long double** BuildHelmertDesignMatrix(const TGridCells& grid, long double s, long double rx, long double ry,
                                       long double rz) {
    const long double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
                      cz = std::cos(rz), sz = std::sin(rz);
    Mat3 r1, r2, r3, d1, d2, d3;
    R1(cx, sx, r1), R2(cy, sy, r2), R3(cz, sz, r3);
    R1d(cx, sx, d1), R2d(cy, sy, d2), R3d(cz, sz, d3);
    Mat3 R, dRx, dRy, dRz;
    // By the product rule, each derivative by one angle replaces only that angle's factor in the
    // chain. Worked at zero angles: every rotation is the identity and dRx is R1d(1, 0), so for a
    // point (X, Y, Z) column 1 holds s times (0, Z, −Y).
    Chain(r3, r2, r1, R);
    Chain(r3, r2, d1, dRx);
    Chain(r3, d2, r1, dRy);
    Chain(d3, r2, r1, dRz);
    const Mat3* columns[4] = {&R, &dRx, &dRy, &dRz};

    const int n = grid.RowCount() - 1;
    long double** a = NewMatrix(3 * n, 7);
    try {
        for (int i = 0; i < n; ++i) {
            const long double p[3] = {StrToFloat(grid.Cell(4, i + 1)), StrToFloat(grid.Cell(5, i + 1)),
                                      StrToFloat(grid.Cell(6, i + 1))};
            for (int axis = 0; axis < 3; ++axis) {
                long double* row = a[3 * i + axis];
                for (int c = 0; c < 4; ++c) {
                    const Mat3& m = *columns[c];
                    const long double v = m[axis][0] * p[0] + m[axis][1] * p[1] + m[axis][2] * p[2];
                    // Column 0 is left unscaled because its unknown is the scale itself; the
                    // rotation columns carry s because s multiplies R in the model.
                    row[c] = c == 0 ? v : s * v;
                }
                // Each axis row has a 1 under its own shift: X rows under column 4, Y rows under
                // 5, Z rows under 6.
                row[4 + axis] = 1;
            }
        }
    } catch (...) {
        FreeMatrix(a, 3 * n);
        throw;
    }
    return a;
}

long double** BuildHelmertObservationVector(const TGridCells& grid) {
    return ReadColumns(grid, 1);
}
long double** ReadHelmertInitialCoordinates(const TGridCells& grid) {
    // Reads the same columns 1–3 as the observation vector, so L0 and l hold equal values.
    return ReadColumns(grid, 1);
}

HelmertFit EstimateHelmert(const TGridCells& grid, const QString& semiMajorAxis,
                           const QString& inverseFlattening, const OutputPrecisions& precisions) {
    HelmertFit fit;
    // The header counts as a row, so 4 rows are 3 points: 9 equations for 7 unknowns, leaving 2
    // degrees of freedom.
    if (grid.RowCount() < 4) {
        fit.status = FitStatus::TooFewPoints;
        fit.message = kHelmertTooFewPoints;
        return fit;
    }
    try {
        const int n = grid.RowCount() - 1, rows = 3 * n;
        QStringList& report = fit.report;
        report << QStringLiteral("INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT")
               << QString() << QStringLiteral("INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM");
        AppendGridListing(report, grid);

        // Unit weights: Aᵀ·P is Aᵀ and vᵀ·P·v is vᵀ·v, so P is never formed.
        const TFitMatrix L0(ReadHelmertInitialCoordinates(grid), rows, 1);
        const TFitMatrix l(BuildHelmertObservationVector(grid), rows, 1);
        TFitMatrix N;
        long double firstScale = 0;
        {
            // First pass, about unit scale and zero rotation. Only its scale is kept; N is
            // overwritten by the second Solve.
            const TFitMatrix A(BuildHelmertDesignMatrix(grid, 1, 0, 0, 0), rows, 7);
            const TFitMatrix x1 = Solve(A, Transposed(A), l, N);
            firstScale = x1[0][0];
        }
        // The second pass rebuilds the rotation columns with that scale, and its x is the reported
        // estimate. Both passes are linearised at zero angles, so the estimated rotations are
        // never fed back into R.
        const TFitMatrix A(BuildHelmertDesignMatrix(grid, firstScale, 0, 0, 0), rows, 7);
        const TFitMatrix At = Transposed(A);
        const TFitMatrix x = Solve(A, At, l, N);

        // v is A·x − l, so the adjusted values l + v equal A·x.
        const TFitMatrix v = Difference(Product(A, x), l);
        const long double vv = Product(Transposed(v), v)[0][0];
        // The redundancy is 3n − 7; for example, 4 points give 12 − 7 = 5.
        const long double variance = vv / (rows - 7);
        // Only the diagonal of Q = (A·N⁻¹)·Aᵀ, each element summed as the full product would.
        const TFitMatrix AN = Product(A, N);
        fit.deviations.resize(rows);
        // Each deviation is the square root of σ0² times the k-th diagonal element, which is
        // summed over the 7 unknowns without forming the 3n × 3n matrix.
        for (int k = 0; k < rows; ++k) {
            long double q = 0;
            for (int j = 0; j < 7; ++j)
                q += AN[k][j] * At[j][k];
            fit.deviations[k] = std::sqrt(variance * q);
        }
        // L0 and l read the same cells, so adjusted is l + v and the residuals come out equal to
        // v.
        const TFitMatrix adjusted = Sum(L0, v);
        const TFitMatrix residuals = Difference(adjusted, L0);
        auto name = [&](int i) { return grid.Cell(0, i + 1); };

        report << QString() << QStringLiteral("ADJUSTED WGS-84 ECEF COORDINATES");
        for (int i = 0; i < n; ++i)
            report.append(PointLine(
                name(i), {adjusted[3 * i][0], adjusted[3 * i + 1][0], adjusted[3 * i + 2][0]}, precisions));
        report << QString() << QStringLiteral("STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES");
        for (int i = 0; i < n; ++i)
            report.append(PointLine(
                name(i), {fit.deviations[3 * i], fit.deviations[3 * i + 1], fit.deviations[3 * i + 2]},
                precisions));
        report << QString() << QStringLiteral("RESIDUALS OF WGS-84 CARTESIAN COORDINATES");
        for (int i = 0; i < n; ++i)
            report.append(PointLine(name(i),
                                    {residuals[3 * i][0], residuals[3 * i + 1][0], residuals[3 * i + 2][0]},
                                    precisions, true));

        // The ellipsoid texts are read only here, after the Cartesian sections are written; any
        // failure that reaches the catch discards the partial report along with everything else.
        const long double a = StrToFloat(semiMajorAxis), f = 1 / StrToFloat(inverseFlattening);
        std::vector<long double> adjustedBlh(3 * n), initialBlh(3 * n);
        // Per-point flags, false when Geodetic gave no readable numbers for the adjusted or the
        // initial point.
        std::vector<char> adjustedRead(n), initialRead(n);
        QStringList adjustedLines, initialLines;
        for (int i = 0; i < n; ++i) {
            QString text;
            adjustedRead[i] = Geodetic(adjusted[3 * i][0], adjusted[3 * i + 1][0], adjusted[3 * i + 2][0], a,
                                       f, precisions, text, &adjustedBlh[3 * i]);
            adjustedLines.append(name(i) + QLatin1Char('\t') + text);
            // The initial geodetic points come from the observed WGS-84 coordinates l; text is
            // reused and overwritten by each call.
            initialRead[i] = Geodetic(l[3 * i][0], l[3 * i + 1][0], l[3 * i + 2][0], a, f, precisions, text,
                                      &initialBlh[3 * i]);
            initialLines.append(name(i) + QLatin1Char('\t') + text);
        }
        report << QString()
               << QStringLiteral("ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)")
               << adjustedLines;
        report << QString()
               << QStringLiteral("INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)")
               << initialLines;
        report << QString() << QStringLiteral("RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)");
        for (int i = 0; i < n; ++i) {
            if (!adjustedRead[i] || !initialRead[i]) {
                report.append(name(i));
                continue;
            }
            const long double* adj = &adjustedBlh[3 * i];
            const long double* ini = &initialBlh[3 * i];
            // The differences are in the angle unit that Geodetic returns (decimal degrees, by the
            // section headings) and in metres for the height.
            const long double dLat = ini[0] - adj[0], dLon = ini[1] - adj[1], dH = ini[2] - adj[2];
            const long double latM = (ini[0] + adj[0]) / 2, lonM = (ini[1] + adj[1]) / 2;
            // k1 and k2 are the Vincenty distances spanned by one arc-second of latitude and of
            // longitude at the mean point, so an angle difference times 3600 times k gives metres.
            // The negation makes each residual adjusted minus initial.
            const long double k1 = VincentyInverse(a, f, latM, lonM, latM + 1.0L / 3600, lonM);
            const long double k2 = VincentyInverse(a, f, latM, lonM, latM, lonM + 1.0L / 3600);
            report.append(PointLine(name(i), {-dLat * k1 * 3600, -dLon * k2 * 3600, -dH}, precisions));
        }

        // The estimate is copied before the variance check; a throw there resets the whole fit
        // anyway.
        for (int i = 0; i < 7; ++i)
            fit.estimate[i] = x[i][0];
        // At least 9 rows reach this point, so rows − 7 is positive, but vv itself can still be
        // non-finite.
        if (!std::isfinite(variance)) throw std::domain_error("no finite variance");
        fit.sigma0 = std::sqrt(variance);

        // Shown negated: the labels and the report carry the opposite of the estimate.
        const int dist = DistanceDecimals(precisions), sec = SecondDecimals(precisions);
        const long double toSeconds = 180 / kPi * 3600;
        // Worked example: s = 1.000002 gives (s − 1)·10⁶ = 2 ppm, shown as −2; rx = 1e−6 rad gives
        // about 0.2063″, also shown negated.
        fit.labels = {FixedQText(-((x[0][0] - 1) * 1000000), dist, kLabelPrecision),
                      FixedQText(-(x[1][0] * toSeconds), sec, kLabelPrecision),
                      FixedQText(-(x[2][0] * toSeconds), sec, kLabelPrecision),
                      FixedQText(-(x[3][0] * toSeconds), sec, kLabelPrecision),
                      FixedQText(-x[4][0], dist, kLabelPrecision),
                      FixedQText(-x[5][0], dist, kLabelPrecision),
                      FixedQText(-x[6][0], dist, kLabelPrecision)};
        static const char* const kNames[] = {"Scale Diff:\t", "X Rotation:\t", "Y Rotation:\t",
                                             "Z Rotation:\t", "X Shifting:\t", "Y Shifting:\t",
                                             "Z Shifting:\t"};
        static const char* const kUnits[] = {" ppm", " ''", " ''", " ''", " m", " m", " m"};
        report << QString() << QStringLiteral("ESTIMATED TRANSFORMATION PARAMETERS");
        for (int i = 0; i < 7; ++i)
            report.append(QLatin1String(kNames[i]) + fit.labels[i] + QLatin1String(kUnits[i]));
        report.append(QStringLiteral("PLEASE TEST THE PARAMETERS BEFORE USE"));
        fit.status = FitStatus::Done;
    } catch (const std::exception&) {
        // The report and labels gathered so far are dropped together with the estimate; only the
        // status and the message remain.
        fit = HelmertFit();
        fit.status = FitStatus::Failed;
        fit.message = kHelmertBadData;
    }
    return fit;
}

// Strips one leading sign, then decides from the digits alone whether the value is zero. Worked:
// "-0.50" gives "0.50", "1.2" gives "-1.2", "+3" gives "-3", and "-0.000" gives "0.000".
QString DatumParameterText(const QString& labelText) {
    QString t = labelText.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    bool nonZero = false;
    for (QChar c : t) {
        // Digits after an exponent mark are not examined, so "0.0E+5" counts as zero and gets no
        // sign.
        if (c == QLatin1Char('E') || c == QLatin1Char('e')) break;
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) nonZero = true;
    }
    if (!nonZero || negative) return t;
    return QLatin1Char('-') + t;
}

} // namespace varnel
