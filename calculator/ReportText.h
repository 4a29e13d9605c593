// Lines of the calculation reports that the fits share: the listing of a control-point grid and
// the per-point lines of coordinates, residuals and deviations in metres.
#pragma once

#include "calculator/GridCells.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace varnel {

// Every row of the grid, header included: each cell's text followed by a TAB.
void AppendGridListing(QStringList& report, const TGridCells& grid);

// A length in metres in fixed form with the distance decimals of the output precisions (throws
// EConvertError when that setting is not an integer).
QString DistanceText(long double metres);

// "name\tv1\tv2..." with each value as DistanceText; a TAB after the last value with trailingTab.
QString PointLine(const QString& name, std::initializer_list<long double> values, bool trailingTab = false);

} // namespace varnel
