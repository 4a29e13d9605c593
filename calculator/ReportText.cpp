/*
 * Builds shared report lines. The grid listing ends every cell with a TAB, and ReportColumnStops
 * turns TAB-separated lines into column stops.
 */
#include "calculator/ReportText.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace varnel {

void AppendGridListing(QStringList& report, const TGridCells& grid) {
    const int rows = grid.RowCount(), cols = grid.ColCount();
    for (int r = 0; r < rows; ++r) {
        QString line;
        for (int c = 0; c < cols; ++c) {
            line += grid.Cell(c, r);
            line += QLatin1Char('\t');
        }
        report.append(line);
    }
}

QString PointLine(const QString& name, std::initializer_list<long double> values,
                  const OutputPrecisions& precisions, bool trailingTab) {
    // The decimals are read once per line and applied to every value in it.
    const int decimals = DistanceDecimals(precisions);
    QString line = name;
    for (long double v : values) {
        line += QLatin1Char('\t');
        line += QString::fromStdString(FloatToStrFixed(v, decimals));
    }
    if (trailingTab) line += QLatin1Char('\t');
    return line;
}

QList<double> ReportColumnStops(const QStringList& lines,
                                const std::function<double(const QString&)>& advance, double gap) {
    QList<double> widest; // of each column followed by a TAB
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The last field is never counted, because no TAB follows it.
        for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
            if (widest.size() <= k) widest.append(0);
            widest[k] = std::max(widest[k], advance(fields[k]));
        }
    }
    QList<double> stops;
    double x = 0;
    // For example, with advance equal to the text length, gap 2, and lines "a\tbb\t" and "ccc\td":
    // the column widths are 3 and 2, so the stops are 5 and 9.
    for (double width : widest) {
        x += width + gap;
        stops.append(x);
    }
    return stops;
}

} // namespace varnel
