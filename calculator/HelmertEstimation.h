// Estimation of the seven parameters of a 3-D Helmert transformation from control points known in
// WGS-84 and in a local datum (ECEF, metres), and its calculation report.
//
// Model: Xwgs = T + s·R·Xloc with R = R3(rz)·R2(ry)·R1(rx) (coordinate frame), the model of the
// datum's transformation to WGS-84. Unit weights; linearised about zero rotation and solved twice,
// the second time with the first pass's scale; no further iteration. The control-point grid has
// the header in row 0 and one point per further row: name, Xwgs, Ywgs, Zwgs, Xloc, Yloc, Zloc.
#pragma once

#include "calculator/GridCells.h"
#include "calculator/PlaneFitting.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace varnel {

struct HelmertFit {
    FitStatus status = FitStatus::Failed;
    QString message; // the warning to show when not Done
    // The texts of the labels scale, rx, ry, rz, dx, dy, dz: the estimate negated, in ppm,
    // arc-seconds and metres, fixed with the distance (scale, shifts) and seconds decimals.
    QStringList labels;
    QStringList report;
    // The estimate s, rx, ry, rz (radians), tx, ty, tz (metres), σ0 and the standard deviations of
    // the adjusted coordinates (X, Y, Z of point 1, then of point 2, ...).
    std::array<long double, 7> estimate{};
    long double sigma0 = 0;
    std::vector<long double> deviations;
};

inline const QString kHelmertTooFewPoints = kAffineTooFewPoints;
inline const QString kHelmertBadData = kAffineBadData;

// semiMajorAxis and inverseFlattening are the texts of the ellipsoid of the report's ellipsoidal
// sections. Fewer than 3 points: TooFewPoints. A cell or ellipsoid text that is not a number, a
// normal matrix whose inverse is not finite (collinear or repeated points) or a non-finite
// estimate: Failed, with no labels. A point at a pole (no geodetic coordinates) gets its name
// alone in the ellipsoidal residuals. Texts and labels carry the decimals of `precisions`.
HelmertFit EstimateHelmert(const TGridCells& controlPoints, const QString& semiMajorAxis,
                           const QString& inverseFlattening, const OutputPrecisions& precisions);

// 3n × 7 design matrix about (s, rx, ry, rz), angles in radians: column 0 is R·Xloc, columns 1–3
// s·∂(R·Xloc)/∂(rx, ry, rz), columns 4–6 the shifts. The caller frees it with FreeMatrix.
long double** BuildHelmertDesignMatrix(const TGridCells& grid, long double s, long double rx, long double ry,
                                       long double rz);
// 3n × 1: WGS-84 X, Y, Z of point 1, then of point 2, ... (both read the grid alike).
long double** BuildHelmertObservationVector(const TGridCells& grid);
long double** ReadHelmertInitialCoordinates(const TGridCells& grid);

// A label's text in the datum's to-WGS-84 sense, for "Set As New Datum": the sign inverted, and no
// sign for a text whose digits are all zero.
QString DatumParameterText(const QString& labelText);

} // namespace varnel
