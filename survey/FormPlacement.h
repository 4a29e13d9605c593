// Sondara's window places: the shared placement rules, and the first-start places over the chart.
#pragma once

#include "platform/WindowPlacement.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace varnel {

// How far (pixels) first-start places keep from the chart's centre, where the followed vessel is.
constexpr int kChartCentreClearance = 48;

// The chart's status box text at wide usual values (an RTK float fix, two-digit speed and
// satellites, tide, a three-digit depth): the room first-start places leave for the box.
QString WideStatusBoxText();

// First-start places for windows that sit over the main window's chart `chart` (screen coordinates;
// the tool bars lie outside it): in columns from the chart's right edge leftwards, each filled from
// the chart's top down, `gap` pixels between and around the frames; a frame that would pass the
// chart's bottom starts the next column. A frame that would cover the chart's centre (within
// kChartCentreClearance) goes into columns from the chart's left edge instead, unless it covers the
// centre there too. A frame over `statusBox` (the chart's box of vessel values) or over one of
// `standing` (windows already on the screen), `gap` around each, goes below it in its column or into
// the next column, on either side; when no column keeps clear of them all, it keeps clear of the box
// alone, and only when no column keeps clear of the box does a frame lie over it. No place lies left
// of or above the chart.
std::vector<QPoint> TileOnChart(const QRect& chart, const std::vector<QSize>& frames, int gap,
                                const QRect& statusBox = QRect(), const std::vector<QRect>& standing = {});

} // namespace varnel
