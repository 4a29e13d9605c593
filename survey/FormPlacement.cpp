#include "survey/FormPlacement.h"

#include <algorithm>

namespace varnel {

namespace {

// One side of the chart filled with columns: from the right edge leftwards, or from the left edge
// rightwards.
struct TChartSide {
    bool fromRight;
    int edge;        // the current column's outer edge: its right (exclusive) or its left
    int top;         // where the next frame in the column starts
    int columnWidth; // the widest frame in the column so far

    // Where `frame` goes, and the side as it stands after it.
    QPoint Place(const QRect& chart, const QSize& frame, int gap, TChartSide& after) const {
        after = *this;
        if (after.columnWidth > 0 && after.top + frame.height() > chart.top() + chart.height() - gap) {
            after.edge += fromRight ? -(after.columnWidth + gap) : after.columnWidth + gap;
            after.top = chart.top() + gap;
            after.columnWidth = 0;
        }
        const int left =
            fromRight
                ? std::max(chart.left(), after.edge - frame.width())
                : std::max(chart.left(), std::min(after.edge, chart.left() + chart.width() - frame.width()));
        const QPoint at(left, std::max(chart.top(), after.top));
        after.top += frame.height() + gap;
        after.columnWidth = std::max(after.columnWidth, frame.width());
        return at;
    }
};

} // namespace

std::vector<QPoint> TileOnChart(const QRect& chart, const std::vector<QSize>& frames, int gap) {
    const int clear = kChartCentreClearance;
    const QRect centre(chart.center() - QPoint(clear, clear), QSize(2 * clear + 1, 2 * clear + 1));
    TChartSide right{true, chart.left() + chart.width() - gap, chart.top() + gap, 0};
    TChartSide left{false, chart.left() + gap, chart.top() + gap, 0};
    std::vector<QPoint> places;
    for (const QSize& frame : frames) {
        TChartSide rightAfter{}, leftAfter{};
        const QPoint onRight = right.Place(chart, frame, gap, rightAfter);
        if (!QRect(onRight, frame).intersects(centre)) {
            places.push_back(onRight);
            right = rightAfter;
            continue;
        }
        // Over the centre (the followed vessel) on the right: the left side, when that keeps clear.
        const QPoint onLeft = left.Place(chart, frame, gap, leftAfter);
        if (!QRect(onLeft, frame).intersects(centre)) {
            places.push_back(onLeft);
            left = leftAfter;
        } else {
            places.push_back(onRight);
            right = rightAfter;
        }
    }
    return places;
}

} // namespace varnel
