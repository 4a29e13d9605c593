// Sondara's window places: the shared placement rules, and where a window without a stored place
// goes on the screen.
#pragma once

#include "platform/WindowPlacement.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace varnel {

// How far (pixels) first places keep from the chart's centre, where the followed vessel is.
constexpr int kChartCentreClearance = 48;
// The room first places leave between windows and around what they keep clear of.
constexpr int kPlacementGap = 8;

// The chart's status box text at wide usual values (an RTK float fix, two-digit speed and
// satellites, tide, a three-digit depth): the room first places leave for the box.
QString WideStatusBoxText();

// What the surveyor watches, in the order a window that finds no place clear of all of it covers it:
// the chart's centre first, then the menu and the tool bars, the status box, the status bar (where
// the warnings show), the depths, and the warnings standing last.
enum class TWatched { ChartCentre, ToolBar, StatusBox, StatusBar, Depth, Warning };
constexpr int kWatchedKinds = static_cast<int>(TWatched::Warning) + 1;

// One watched area of the screen.
struct TWatchedArea {
    QRect rect;
    TWatched what;
};

// The screen as a window about to be placed meets it (screen coordinates, frames).
struct TPlacementScene {
    QRect area;                          // the screen's available area
    std::vector<TWatchedArea> keepClear; // what the surveyor watches
    std::vector<QRect> standing;         // the windows already on the screen
    QRect main;                          // the main window: places off it come first
};

// The top-left corner of a free place in `scene.area` for a frame of `size`: clear of every
// keep-clear area and standing window by `gap`; among those, one off the main window first, then the
// rightmost, then the topmost. `preferred` (kept inside the area) wins when it is free. Where no place
// is free: the one that covers the least of the warnings, then of the depths, and so on down the
// order of TWatched, then of the standing windows, then keeps the gap. A frame larger than the area
// keeps its top-left corner in it.
QPoint FindFreePlace(const TPlacementScene& scene, const QSize& size, int gap = kPlacementGap,
                     std::optional<QPoint> preferred = std::nullopt);

// Places a window that keeps no stored place, as it shows: at `place` at its first show, and again at
// a later show while it stands where it was placed (`place` then prefers that spot while it is
// free); a window the user has moved keeps its place, kept on the screen. No `place`: kept on the
// screen where it stands.
void PlaceAtShow(QWidget& form, const std::optional<QPoint>& place);
// Places the window by PlaceAtShow each time the program shows it, at the place `place` gives then.
void PlaceWhenShown(QWidget& form, std::function<std::optional<QPoint>(const QWidget&)> place);
// Where PlaceAtShow placed the window, while its frame still stands (or last stood) there.
std::optional<QPoint> PlacedBefore(const QWidget& form);

} // namespace varnel
