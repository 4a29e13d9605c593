// Operations on the conversion grids' cells: headers, clearing, point numbering and the angle-format
// cycle of the geographic grids. Row 0 is the header; columns 1 and 2 of a geographic grid hold
// latitude and longitude as D, DM or DMS text (one, two or three blank-separated numbers, the sign
// on the degrees).
#pragma once

#include "calculator/StringGridModel.h"
#include "geodesy/OutputPrecisions.h"

#include <QString>

namespace varnel {

// Headers of the control-point grids.
inline const QString kControlPointHeader = QStringLiteral("No X(E)old Y(N)old  X(E)new Y(N)new");
inline const QString kHelmertPointHeader = QStringLiteral("No Xwgs Ywgs Zwgs Xloc Yloc Zloc");

// Splits `caption` at white space and writes its first twelve words into the header cells from
// column 0 on, as far as the grid has columns; cells beyond keep their text. A word is written
// whole, whatever its length.
void SetGridHeader(TStringGridModel& grid, const QString& caption);

// Empties rows 1 to RowCount − 1, then sets RowCount to 9 (the header and eight empty rows).
void ClearGrid(TStringGridModel& grid);

// Writes "1", "2", … into column 0 of rows 1 to RowCount − 1, empty rows included.
void RenumberPointIds(TStringGridModel& grid);

// Turns every angle of columns 1 and 2 into the next form D → DM → DMS → D. The form of row 1
// (the larger count of leading numbers in its two angle cells) chooses the step; each row converts
// from its own text with ParseDms, an empty cell as 0. DMS → D writes 9 fixed decimals; the other
// steps write FormatDms texts with the minute or second decimals of `precisions`. Nothing changes
// for a grid without data rows or whose row 1 holds no number in either angle cell. One repaint.
void CycleAngleFormatOfGrid(TStringGridModel& grid, const OutputPrecisions& precisions);

} // namespace varnel
