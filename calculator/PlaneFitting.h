// Least-squares fits of plane transformations to control points, and their appliers to grids.
//
// Affine:     X = A0 + A1·x + A2·y,  Y = B0 + B1·x + B2·y.
// Similarity: X = p0 + p2·x + p3·y,  Y = p1 − p3·x + p2·y, shown as tx = p0, ty = p1, the rotation θ
//             (degrees) and the scale s with s·cos θ = p2 and s·sin θ = p3.
// A control-point grid has the header in row 0 and one point per further row: name, source x, y,
// target X, Y. Unit weights, normal equations in extended precision, inverted by Gauss-Jordan
// without pivoting (geodesy/LongDoubleMatrix.h).
#pragma once

#include "calculator/GridCells.h"
#include "geodesy/OutputPrecisions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace varnel {

enum class FitStatus {
    Done,
    TooFewPoints, // nothing was read; the caller changes nothing else
    Failed,       // a cell that is not a number, or points that give no unique solution
};

struct PlaneFit {
    FitStatus status = FitStatus::Failed;
    QString message;                   // the warning to show when not Done
    QStringList labels;                // A0 .. B2, or aa0, aa1, bb0, bb1 (general form)
    QStringList report;                // the calculation report's lines
    std::vector<long double> solution; // A0 .. B2, or p0 .. p3
};

inline const QString kAffineTooFewPoints =
    QStringLiteral("Warning: There is no solution; \nThe minimum control points required are 3.");
inline const QString kSimilarityTooFewPoints =
    QStringLiteral("Warning: There is no solution; \nThe minimum control points required are 2.");
inline const QString kAffineBadData = QStringLiteral(
    "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.");
inline const QString kSimilarityBadData = QStringLiteral(
    "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 2 pares of points.");
inline const QString kApplyFailure =
    QStringLiteral("Please first calculate the transformation\nparameters. Than load a file into the cells.");

// The fits. Fewer than 3 (affine) or 2 (similarity) points: TooFewPoints. A cell that is not a
// number, a normal matrix whose inverse is not finite (collinear or repeated points) or a
// non-finite solution: Failed, with no labels. The report's coordinate sections are written only
// when the points overdetermine the fit, with the distance decimals of `precisions`.
PlaneFit FitAffine(const TGridCells& controlPoints, const OutputPrecisions& precisions);
PlaneFit FitSimilarity(const TGridCells& controlPoints, const OutputPrecisions& precisions);

// Matrices of the fits (2n rows for n points, point i owning rows 2(i−1) and 2(i−1)+1); the caller
// frees them with FreeMatrix. They read the grid's cells with StrToFloat (EConvertError).
long double** BuildAffineDesignMatrix(const TGridCells& grid);      // 2n × 6
long double** BuildSimilarityDesignMatrix(const TGridCells& grid);  // 2n × 4
long double** BuildAffineObservationVector(const TGridCells& grid); // 2n × 1, target X, Y
long double** BuildSimilarityObservationVector(const TGridCells& grid);
long double** ReadTargetCoordinates2D(const TGridCells& grid);

// Progress of an applier: the position and the maximum of the bar.
using ApplyProgress = std::function<void(int position, int maximum)>;

// Converts the rows of a plane-coordinate grid (name, E, N, height) with the parameters' texts:
// direction 12 every row of `source` into `target`, 21 every row of `target` back into `source`,
// any other value nothing. The receiving grid gets the other's row count; names and heights are
// copied, E and N written with the distance decimals of `precisions`; row 0 and further columns stay. False
// at the first parameter or cell that is not a number, and before any change when the parameters admit no
// reverse (a zero determinant or scale) or are not finite; the rows converted before a failing row stay. The
// progress goes from 0 to the row count and back to 0.
bool ApplyAffineToGrid(int direction, const ApplyProgress& bar, TGridCells& source, TGridCells& target,
                       const QStringList& labels /* A0 A1 A2 B0 B1 B2 */, const OutputPrecisions& precisions);
bool ApplySimilarityToGrid(int direction, const ApplyProgress& bar, TGridCells& source, TGridCells& target,
                           const QStringList& labels /* aa0 aa1 bb0 bb1 */,
                           const OutputPrecisions& precisions);

} // namespace varnel
