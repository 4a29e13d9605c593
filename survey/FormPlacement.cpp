/*
 * Chooses and applies screen places for windows without a stored place. FindFreePlace tries
 * candidate top-left corners: the area's edges, and the points where the frame meets or clears an
 * edge of a watched area, a standing window or the main window. It scores each with a tuple
 * compared element by element and takes the least. TShowPlacer, created as a child of the form,
 * runs PlaceAtShow on each non-spontaneous show. PlaceAtShow records the placed corner in a
 * dynamic property, which PlacedBefore and later shows compare with the current frame.
 */
#include "survey/FormPlacement.h"

#include "survey/MapTick.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <array>
#include <tuple>

namespace varnel {

namespace {

// Sums each overlap on its own, so an area covered by two overlapping rectangles counts twice.
long long CoveredArea(const QRect& frame, const std::vector<QRect>& rects) {
    long long covered = 0;
    for (const QRect& r : rects) {
        const QRect both = frame & r;
        if (!both.isEmpty()) covered += static_cast<long long>(both.width()) * both.height();
    }
    return covered;
}

// Empty rectangles are skipped. Each rectangle is grown by `gap` on every side before the test.
bool Near(const QRect& frame, const std::vector<QRect>& rects, int gap) {
    return std::any_of(rects.begin(), rects.end(), [&](const QRect& r) {
        return !r.isEmpty() && frame.intersects(r.adjusted(-gap, -gap, gap, gap));
    });
}

// The starts (left or top) a frame of `length` may take in [areaStart, areaStart + areaLength): the
// area's edges and every place where the frame meets an edge of `edges` (each as start and end,
// exclusive), with the gap or without.
std::vector<int> Starts(int areaStart, int areaLength, int length,
                        const std::vector<std::pair<int, int>>& edges, int gap) {
    // The greatest start that keeps the frame inside. An area 0..1920 with a frame of 400 gives
    // 1520, and a frame longer than the area gives areaStart.
    const int last = areaStart + std::max(0, areaLength - length);
    std::vector<int> starts{areaStart, last};
    for (const auto& [start, end] : edges)
        for (const int s : {start - length, end, start - gap - length, end + gap, start, end - length})
            if (s >= areaStart && s <= last) starts.push_back(s);
    std::sort(starts.begin(), starts.end());
    // Sorted and deduplicated, so equal starts are scored once.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

const char* const kPlacedAt = "varnelPlacedAt";

// Places its window at each show the program makes (not the window system's own re-shows).
class TShowPlacer : public QObject {
  public:
    TShowPlacer(QWidget& form, std::function<std::optional<QPoint>(const QWidget&)> place)
        : QObject(&form), place_(std::move(place)) {
        form.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only shows the program makes are handled. Returning false lets the show go on.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto& form = static_cast<QWidget&>(*watched);
            PlaceAtShow(form, place_(form));
        }
        return false;
    }

  private:
    std::function<std::optional<QPoint>(const QWidget&)> place_;
};

} // namespace

QString WideStatusBoxText() {
    return OverlayText(StatusText(5, QStringLiteral("12.5"), 24, 10.25, QStringLiteral("-1.25")), true,
                       123.45);
}

QPoint FindFreePlace(const TPlacementScene& scene, const QSize& size, int gap,
                     std::optional<QPoint> preferred) {
    const QRect& area = scene.area;
    // The watched areas by kind, the kind covered last first, and all of them.
    std::array<std::vector<QRect>, kWatchedKinds> watched;
    std::vector<QRect> all;
    for (const TWatchedArea& w : scene.keepClear) {
        // Kinds are stored in reverse, warnings at index 0, so the tuple comparison weighs
        // covering warnings first and the chart's centre last.
        watched[kWatchedKinds - 1 - static_cast<int>(w.what)].push_back(w.rect);
        all.push_back(w.rect);
    }
    using TCovered = std::array<long long, kWatchedKinds>;
    // How much a frame at `at` is in the way, the least first.
    const auto cost = [&](const QPoint& at) {
        const QRect frame(at, size);
        TCovered covered{};
        for (int kind = 0; kind < kWatchedKinds; ++kind)
            covered[kind] = CoveredArea(frame, watched[kind]);
        const bool near = Near(frame, all, gap) || Near(frame, scene.standing, gap);
        const bool onMain = !scene.main.isEmpty() && frame.intersects(scene.main);
        // Lower is better: covered area per kind, then covered standing windows, then the gap,
        // then being on the main window; -x prefers the rightmost, and y the topmost.
        return std::make_tuple(covered, CoveredArea(frame, scene.standing), near, onMain, -at.x(), at.y());
    };
    if (preferred) {
        const QPoint kept = ClampFrame(QRect(*preferred, size), area).topLeft();
        const auto [covered, standing, near, onMain, left, top] = cost(kept);
        // The preferred place, clamped into the area, wins when it covers nothing and keeps the
        // gap, even if it lies on the main window.
        if (covered == TCovered{} && standing == 0 && !near) return kept;
    }
    std::vector<std::pair<int, int>> columns, rows;
    std::vector<QRect> edges = all;
    edges.insert(edges.end(), scene.standing.begin(), scene.standing.end());
    // The main window's edges also give candidate starts, so places just off it are tried.
    if (!scene.main.isEmpty()) edges.push_back(scene.main);
    for (const QRect& r : edges) {
        if (r.isEmpty()) continue;
        columns.emplace_back(r.left(), r.left() + r.width());
        rows.emplace_back(r.top(), r.top() + r.height());
    }
    const std::vector<int> xs = Starts(area.left(), area.width(), size.width(), columns, gap);
    const std::vector<int> ys = Starts(area.top(), area.height(), size.height(), rows, gap);
    // With a strict comparison, the earliest candidate in y-then-x order wins among equal costs.
    QPoint best(xs.front(), ys.front());
    auto bestCost = cost(best);
    for (const int y : ys)
        for (const int x : xs)
            if (const auto c = cost(QPoint(x, y)); c < bestCost) {
                bestCost = c;
                best = QPoint(x, y);
            }
    return best;
}

void PlaceWhenShown(QWidget& form, std::function<std::optional<QPoint>(const QWidget&)> place) {
    new TShowPlacer(form, std::move(place));
}

std::optional<QPoint> PlacedBefore(const QWidget& form) {
    const QVariant placedAt = form.property(kPlacedAt);
    const std::optional<QRect> shown = ShownFrame(form);
    // No place when the window was never placed, is not shown, or its frame has moved from the
    // recorded corner.
    if (!placedAt.isValid() || !shown || shown->topLeft() != placedAt.toPoint()) return std::nullopt;
    return placedAt.toPoint();
}

void PlaceAtShow(QWidget& form, const std::optional<QPoint>& place) {
    const std::optional<QRect> shown = ShownFrame(form);
    const QVariant placedAt = form.property(kPlacedAt);
    // A frame whose corner differs from the recorded one counts as moved by the user and is only
    // kept on the screen.
    const bool movedByUser = shown && placedAt.isValid() && placedAt.toPoint() != shown->topLeft();
    if (!place || movedByUser) {
        KeepOnScreen(form);
        return;
    }
    PlaceFrame(form, *place);
    // The corner is recorded so the next show can tell whether the user has moved the window.
    form.setProperty(kPlacedAt, *place);
}

} // namespace varnel
