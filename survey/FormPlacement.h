// A window's state, position and size in the settings file, section = the window's object name:
// "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Top", "Width", "Height".
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace varnel {

struct TFormPlacement {
    int Left = 0;
    int Top = 0;
};

// Left and Top below 0 become 0; then at or beyond the screen's width (height) 0. Right and bottom
// edges are not checked.
TFormPlacement ClampPlacement(TFormPlacement placement, QSize screen);

// Writes the five keys ("%i"). False when the settings file cannot be written.
bool SaveFormPlacement(const QWidget& form, const QString& iniFile);
// Reads the section: "WindowState" 2 maximises and stops; otherwise Left and Top (default 0) and,
// when withSize is 1, Width and Height (default: the current size), clamped to the primary screen.
// A section that holds neither Left nor Top (a first start) places the window at `firstStart` when
// one is given.
void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile,
                          std::optional<QPoint> firstStart = std::nullopt);

// The top-left corner that centres a frame of `size` on `area` (a frame larger than the area keeps
// its top-left corner inside it).
QPoint CentredIn(const QRect& area, const QSize& size);
// A window's outer size: its frame once shown, else its size (its size hint while it was never
// sized) plus the decoration `decoration` adds.
QSize FrameSize(const QWidget& form, const QSize& decoration = QSize());
// Moves the window's frame to the centre of `area`.
void CentreOn(QWidget& form, const QRect& area);
// The primary screen's available area (1×1 without a screen).
QRect ScreenArea();

// First-start places for windows that sit over the main window's chart `chart` (screen coordinates;
// the tool bars lie outside it): in columns from the chart's right edge leftwards, each filled from
// the chart's top down, `gap` pixels between and around the frames; a frame that would pass the
// chart's bottom starts the next column. No place lies left of or above the chart.
std::vector<QPoint> TileOnChart(const QRect& chart, const std::vector<QSize>& frames, int gap);

} // namespace varnel
