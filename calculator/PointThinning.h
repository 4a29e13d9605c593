// The projected grid's points thinned to a minimum planar spacing: the first point, every point at
// least the spacing from the last one kept, and the grid's last row when it holds a point.
#pragma once

#include "calculator/StringGridModel.h"
#include "calculator/TempMemo.h"

#include <QString>

namespace varnel {

inline const QString kSpacingMessage = QStringLiteral("Spacing must be greater than 0");
inline const QString kSpacingNotFiniteMessage =
    QStringLiteral("Spacing must be a finite number greater than 0");

// √((x2 − x1)² + (y2 − y1)²), computed in extended precision.
double PlanarDistance(double x1, double y1, double x2, double y2);

// The thinned list's name: `savedPath` with its extension replaced by ".spaced.<spacing>m.txt",
// the spacing with one decimal ("track.csv", 5 → "track.spaced.5.0m.txt").
QString SpacedFileName(const QString& savedPath, double spacing);

struct TThinning {
    enum TStatus { NoRows, BadSpacing, Saved, WriteFailed } status = NoRows;
    int written = 0;     // lines written
    int reducedFrom = 0; // RowCount − 1
    QString path;        // the thinned list
    // The message to show: the spacing warning, the count saved, or why the file was not written;
    // empty for a grid without data rows.
    QString message;
};

// Builds the list in `memo` (emptied first): columns 0 to 3 of each kept row joined by TAB, and
// writes it whole to SpacedFileName(savedPath, spacing), CR LF, Windows-1254. Rows whose easting or
// northing cell is empty are passed over; a cell that is not a number (row 1's even when empty)
// throws EConvertError before anything is written.
TThinning SaveThinnedBySpacing(double spacing, const TStringGridModel& grid, TTempMemo& memo,
                               const QString& savedPath);

} // namespace varnel
