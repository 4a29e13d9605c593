#include "survey/FormPlacement.h"

#include "survey/MapTick.h"

#include <algorithm>
#include <optional>

namespace varnel {

namespace {

// One side of the chart filled with columns: from the right edge leftwards, or from the left edge
// rightwards.
struct TChartSide {
    bool fromRight;
    int edge;        // the current column's outer edge: its right (exclusive) or its left
    int top;         // where the next frame in the column starts
    int columnWidth; // the widest frame in the column so far

    void NextColumn(const QRect& chart, int gap) {
        edge += fromRight ? -(columnWidth + gap) : columnWidth + gap;
        top = chart.top() + gap;
        columnWidth = 0;
    }

    // Where `frame` goes, and the side as it stands after it. A frame over one of `avoid` goes below
    // it in its column, else into the next column; nothing when no column on the chart keeps clear.
    std::optional<QPoint> Place(const QRect& chart, const QSize& frame, int gap,
                                const std::vector<QRect>& avoid, TChartSide& after) const {
        after = *this;
        const int bottom = chart.top() + chart.height() - gap;
        for (;;) {
            if (after.columnWidth > 0 && after.top + frame.height() > bottom) after.NextColumn(chart, gap);
            const int left =
                fromRight ? std::max(chart.left(), after.edge - frame.width())
                          : std::max(chart.left(),
                                     std::min(after.edge, chart.left() + chart.width() - frame.width()));
            const QPoint at(left, std::max(chart.top(), after.top));
            const auto over = std::find_if(avoid.begin(), avoid.end(), [&](const QRect& r) {
                return !r.isEmpty() && QRect(at, frame).intersects(r);
            });
            if (over == avoid.end()) {
                after.top = at.y() + frame.height() + gap;
                after.columnWidth = std::max(after.columnWidth, frame.width());
                return at;
            }
            after.top = over->top() + over->height();
            if (after.top + frame.height() <= bottom) continue;
            after.columnWidth = std::max(after.columnWidth, frame.width());
            after.NextColumn(chart, gap);
            // The next column starts beside what was in the way, not across it.
            after.edge =
                fromRight ? std::min(after.edge, over->left()) : std::max(after.edge, over->right() + 1);
            const bool offChart = fromRight ? after.edge - frame.width() < chart.left()
                                            : after.edge + frame.width() > chart.left() + chart.width();
            if (offChart) return std::nullopt;
        }
    }
};

} // namespace

QString WideStatusBoxText() {
    return OverlayText(StatusText(5, QStringLiteral("12.5"), 24, 10.25, QStringLiteral("-1.25")), true,
                       123.45);
}

std::vector<QPoint> TileOnChart(const QRect& chart, const std::vector<QSize>& frames, int gap,
                                const QRect& statusBox, const std::vector<QRect>& standing) {
    const int clear = kChartCentreClearance;
    const QRect centre(chart.center() - QPoint(clear, clear), QSize(2 * clear + 1, 2 * clear + 1));
    const auto grown = [gap](const QRect& r) {
        return r.isEmpty() ? QRect() : r.adjusted(-gap, -gap, gap, gap);
    };
    // What a frame keeps clear of, the most first: the status box and the standing windows, the box
    // alone, nothing.
    std::vector<QRect> all{grown(statusBox)};
    for (const QRect& r : standing)
        all.push_back(grown(r));
    const std::vector<QRect> boxOnly{grown(statusBox)};
    const std::vector<QRect>* avoids[] = {&all, &boxOnly, nullptr};
    TChartSide right{true, chart.left() + chart.width() - gap, chart.top() + gap, 0};
    TChartSide left{false, chart.left() + gap, chart.top() + gap, 0};
    std::vector<QPoint> places;
    for (const QSize& frame : frames) {
        const auto clearOfCentre = [&](const std::optional<QPoint>& at) {
            return at && !QRect(*at, frame).intersects(centre);
        };
        for (const std::vector<QRect>* avoid : avoids) {
            const std::vector<QRect> none;
            const std::vector<QRect>& keepClear = avoid ? *avoid : none;
            TChartSide rightAfter{}, leftAfter{};
            const std::optional<QPoint> onRight = right.Place(chart, frame, gap, keepClear, rightAfter);
            if (clearOfCentre(onRight)) {
                places.push_back(*onRight);
                right = rightAfter;
                break;
            }
            // Over the centre (the followed vessel) on the right: the left side, when that keeps clear.
            const std::optional<QPoint> onLeft = left.Place(chart, frame, gap, keepClear, leftAfter);
            if (clearOfCentre(onLeft) || (onLeft && !onRight)) {
                places.push_back(*onLeft);
                left = leftAfter;
                break;
            }
            if (onRight) { // on the right even over the centre
                places.push_back(*onRight);
                right = rightAfter;
                break;
            }
        }
    }
    return places;
}

} // namespace varnel
