// Plane geometry of the chart: distance and azimuth between world points, and the run lines planned
// along a drawn route (cross lines at a fixed spacing, or lines parallel to the route).
#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace varnel {

// Straight-line distance between (x1, y1) and (x2, y2), in world units.
double Distance2D(double x1, double y1, double x2, double y2);
// Azimuth from (x1, y1) to (x2, y2) in radians clockwise from +y, in [0, 2π): east π/2, west 3π/2,
// the start point itself 0 (a northing difference of 0 counts as 1e-16).
double Azimuth2D(double x1, double y1, double x2, double y2);

using TRunline = std::vector<QPointF>; // an open polyline
// Lines made at most per route segment (cross lines) or per side (parallel lines): a half-typed
// tiny spacing gives this many and leaves the rest out.
inline constexpr int kMaxRunlinesPerSegment = 100000;

// The spacing or length typed in the run-line window: a decimal number; text that is not a finite
// number, and values of 0 or less, give fallback.
double RunlineValue(const QString& text, double fallback);

// Cross lines: on each segment of at least 0.001 length, at distances 0, S, 2S … (by repeated
// addition) not beyond its end, a line from C + L·n to C − L·n with n the unit left normal. The loop
// also ends when adding S no longer moves along the segment.
std::vector<TRunline> PerpendicularRunlines(const std::vector<QPointF>& route, double spacing, double length);
// Parallel lines at offsets k·S, k = 1 … trunc(L / S): for each k the left line, then the right one,
// each through every vertex moved along its normal (the segment's left normal at the ends, the
// mean of the two neighbouring normals at an inner vertex, made unit when longer than 0.001).
std::vector<TRunline> ParallelRunlines(const std::vector<QPointF>& route, double spacing, double length);

} // namespace varnel
