#include "calculator/ReportText.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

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

QString DistanceText(long double metres) {
    return QString::fromStdString(FloatToStrFixed(metres, DistanceDecimals()));
}

QString PointLine(const QString& name, std::initializer_list<long double> values, bool trailingTab) {
    const int decimals = DistanceDecimals();
    QString line = name;
    for (long double v : values) {
        line += QLatin1Char('\t');
        line += QString::fromStdString(FloatToStrFixed(v, decimals));
    }
    if (trailingTab) line += QLatin1Char('\t');
    return line;
}

} // namespace varnel
