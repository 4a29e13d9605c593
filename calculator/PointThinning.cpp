/*
 * Thins the grid's points by planar spacing into a memo and saves it under a name derived from the
 * saved path. Row 1 is always kept. Each later row with both coordinate cells filled is kept when
 * it lies at least the spacing from the last kept point. The final row is added when it was not
 * kept already and its easting cell is filled.
 */
#include "calculator/PointThinning.h"

#include "calculator/FileFilters.h"
#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <cmath>

namespace varnel {
namespace {

// Columns 0 to 3 joined by TAB, each converted with StringToAnsiStd.
std::string RowLine(const TStringGridModel& grid, int row) {
    std::string line;
    for (int col = 0; col < 4; ++col) {
        if (col > 0) line += '\t';
        line += StringToAnsiStd(grid.Cells(col, row));
    }
    return line;
}

} // namespace

double PlanarDistance(double x1, double y1, double x2, double y2) {
    // The differences are taken in long double before squaring.
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

QString SpacedFileName(const QString& savedPath, double spacing) {
    std::string suffix = ".spaced.";
    AppendFixedC(suffix, spacing, 1);
    suffix += "m.txt";
    return ChangeFileExt(savedPath, QString::fromLatin1(suffix));
}

TThinning SaveThinnedBySpacing(double spacing, const TStringGridModel& grid, TTempMemo& memo,
                               const QString& savedPath) {
    TThinning result;
    memo.Clear();
    if (grid.RowCount() <= 1) return result;
    // NaN fails both isfinite and spacing <= 0, so it gets the not-finite message; −∞ gets the
    // plain one.
    if (!std::isfinite(spacing) || spacing <= 0) {
        result.status = TThinning::BadSpacing;
        result.message = spacing <= 0 ? kSpacingMessage : kSpacingNotFiniteMessage;
        return result;
    }
    memo.Add(RowLine(grid, 1));
    // Row 1 is parsed with no emptiness check.
    double lastE = static_cast<double>(StrToFloat(grid.Cells(1, 1)));
    double lastN = static_cast<double>(StrToFloat(grid.Cells(2, 1)));
    int lastKept = 1;
    const int last = grid.RowCount() - 1;
    for (int row = 2; row <= last; ++row) {
        const QString e = grid.Cells(1, row);
        const QString n = grid.Cells(2, row);
        if (e.isEmpty() || n.isEmpty()) continue;
        const double x = static_cast<double>(StrToFloat(e));
        const double y = static_cast<double>(StrToFloat(n));
        // Distance is measured from the last kept point, not the previous row. For example, with
        // spacing 5 and eastings 0, 3, 6, 7 on one northing, 0 and 6 are kept, and 7 is then added
        // as the final row.
        if (PlanarDistance(lastE, lastN, x, y) >= spacing) {
            memo.Add(RowLine(grid, row));
            lastKept = row;
            lastE = x;
            lastN = y;
        }
    }
    // The final row is added even when it is closer than the spacing.
    if (lastKept != last && !grid.Cells(1, last).isEmpty()) memo.Add(RowLine(grid, last));

    result.path = SpacedFileName(savedPath, spacing);
    result.written = memo.Count();
    // This counts every data row, including those skipped for empty cells.
    result.reducedFrom = last;
    if (!memo.SaveToFile(result.path)) {
        result.status = TThinning::WriteFailed;
        result.message = QStringLiteral("Cannot create file \"%1\".").arg(result.path);
        return result;
    }
    result.status = TThinning::Saved;
    result.message = QStringLiteral("Saved %1 points (reduced from %2) to:\n%3")
                         .arg(result.written)
                         .arg(result.reducedFrom)
                         .arg(result.path);
    return result;
}

} // namespace varnel
