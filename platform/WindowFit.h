// Windows sized for the fonts they meet: a control is at least as wide as its text needs, a window
// at least as large as its content's minimum, and texts keep a readable contrast on the colours the
// programs give them.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace varnel {

// Contrast ratio of two colours by their relative luminance (sRGB): 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The ratio below which a text is hard to read on its background.
constexpr double kReadableContrast = 4.5;
// The ratio a line or a symbol needs to stand out on its background.
constexpr double kLineContrast = 3.0;
// `preferred` when it reaches kReadableContrast on `background`; otherwise the same hue made darker
// (on a light background) or lighter (on a dark one) until it does, at the end black or white.
QColor ReadableOn(const QColor& background, const QColor& preferred);

// Gives `widget` its own background colour, filled, with its text colour made readable on it.
void PaintBackground(QWidget* widget, const QColor& background);

// The same, and the colour behind its text area (an edit's or a memo's) too.
void PaintBackgroundAndBase(QWidget* widget, const QColor& background);

// Keeps `control` wide enough for `text` (its longest usual text, which it may not hold yet): the
// text's advance in the control's font plus the style's margins for that kind of control.
void ReserveTextWidth(QWidget* control, const QString& text);

// The room a window system's title bar takes beside the caption: the window's icon, its buttons and
// the margins (a window without buttons still gets the icon and the same margins on some systems).
constexpr int kTitleBarFurniture = 120;
// The width a window needs for its whole caption in the title bar: the caption's advance in the
// application's bold font plus kTitleBarFurniture; 0 for an empty or blank caption and for a
// window without a frame.
int CaptionWidth(const QWidget* window);

// Widens every label, button, check box, edit, combo box, list and tab bar inside `window` that is
// narrower than its text needs, shows all page tabs, then grows the window to its content's minimum and its
// caption's width; a window of fixed size stays fixed, at the larger size. Sizes that fit stay as they are.
void FitToContent(QWidget* window);

// Fits every window of the application to its content each time it is shown (FitToContent), so a
// text set before showing counts. Installs itself once per application; later calls do nothing.
void FitWindowsWhenShown();

} // namespace varnel
