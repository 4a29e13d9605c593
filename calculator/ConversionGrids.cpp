#include "calculator/ConversionGrids.h"

#include "geodesy/AngleUnits.h"
#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// How many numbers (up to three) stand at the start of an angle text.
int LeadingNumbers(const QString& text) {
    long double values[3];
    return ScanLongDoubles(StringToAnsiStd(text), values, 3, true);
}

} // namespace

void SetGridHeader(TStringGridModel& grid, const QString& caption) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = caption.split(blanks, Qt::SkipEmptyParts);
    const int n = std::min({static_cast<int>(words.size()), 12, grid.ColCount()});
    for (int i = 0; i < n; ++i)
        grid.SetCells(i, 0, words[i]);
}

void ClearGrid(TStringGridModel& grid) {
    grid.BeginUpdate();
    for (int row = 1; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetCells(col, row, QString());
    grid.SetRowCount(9);
    grid.EndUpdate();
}

void RenumberPointIds(TStringGridModel& grid) {
    grid.BeginUpdate();
    for (int row = 1; row < grid.RowCount(); ++row)
        grid.SetCells(0, row, QString::number(row));
    grid.EndUpdate();
}

void CycleAngleFormatOfGrid(TStringGridModel& grid, const OutputPrecisions& precisions) {
    if (grid.RowCount() <= 1) return;
    const int form = std::max(LeadingNumbers(grid.Cells(2, 1)), LeadingNumbers(grid.Cells(1, 1)));
    if (form == 0) return;
    const auto convert = [form, &precisions](const QString& text) -> QString {
        const long double degrees = ParseDms(StringToAnsiStd(text));
        if (form == 3) return QString::fromStdString(FloatToStrFixed(degrees, 9));
        // Reduced to 15 significant digits first, so a value read from a rounded text formats back
        // to the same digits.
        const long double reduced = StrToFloat(FloatToStr(degrees));
        return AnsiToString(FormatDms(reduced, form == 2 ? "DMS" : "DM", precisions));
    };
    // All texts are computed before any is written: a conversion error leaves the grid whole.
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(grid.RowCount() - 1) * 2);
    for (int row = 1; row < grid.RowCount(); ++row) {
        texts.push_back(convert(grid.Cells(1, row)));
        texts.push_back(convert(grid.Cells(2, row)));
    }
    grid.BeginUpdate();
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetCells(1, row, texts[static_cast<size_t>(row - 1) * 2]);
        grid.SetCells(2, row, texts[static_cast<size_t>(row - 1) * 2 + 1]);
    }
    grid.EndUpdate();
}

} // namespace varnel
