// Lines of the calculation reports that the fits share: the listing of a control-point grid and
// the per-point lines of coordinates, residuals and deviations in metres.
#pragma once

#include "calculator/GridCells.h"
#include "geodesy/OutputPrecisions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace varnel {

// Every row of the grid, header included: each cell's text followed by a TAB.
void AppendGridListing(QStringList& report, const TGridCells& grid);

// "name\tv1\tv2..." with each value in fixed form with the distance decimals of `precisions` (throws
// EConvertError when that setting is not an integer); a TAB after the last value with trailingTab.
QString PointLine(const QString& name, std::initializer_list<long double> values,
                  const OutputPrecisions& precisions, bool trailingTab = false);

// Where the columns of TAB-separated report lines start (pixels from the line's start), so that each
// heading and its values line up: column k + 1 starts `gap` after the widest field of column k in any
// line, a field counting when a TAB follows it. `advance` is a text's width in the report's font.
// Empty when no line holds a TAB.
QList<double> ReportColumnStops(const QStringList& lines,
                                const std::function<double(const QString&)>& advance, double gap);

} // namespace varnel
