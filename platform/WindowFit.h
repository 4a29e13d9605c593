// Windows sized for the fonts they meet: a control is at least as wide as its text needs, a window
// at least as large as its content's minimum, and texts keep a readable contrast on the colours the
// programs give them.
#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

namespace varnel {

// Contrast ratio of two colours by their relative luminance (sRGB): 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The ratio below which a text is hard to read on its background.
constexpr double kReadableContrast = 4.5;
// The ratio a line or a symbol needs to stand out on its background.
constexpr double kLineContrast = 3.0;
// A colour chosen for a background keeps this factor above the ratio it needs there, so it still
// reads where a style paints the background a shade off or a screen of fewer colours shows it so
// (#00FC00 for #00FF00): texts aim at 4.95:1, lines at 3.3:1.
constexpr double kContrastMargin = 1.1;
// `preferred` when it reaches `ratio` on `background`; otherwise the same hue made darker (on a light
// background) or lighter (on a dark one) until it does, at the end black or white.
QColor ContrastingOn(const QColor& background, const QColor& preferred, double ratio);
// A text colour on `background`: ContrastingOn with kReadableContrast and the margin.
QColor ReadableOn(const QColor& background, const QColor& preferred);
// A line's or a symbol's colour on `background`: ContrastingOn with kLineContrast and the margin.
QColor LineColourOn(const QColor& background, const QColor& preferred);
// A text colour for `button` measured on its face as its style paints it now (a style shades a
// button's face, lighter at the top): `preferred` when it reaches kReadableContrast with the margin
// on every pixel of the face behind the text, else the same hue darker or lighter until it does, at
// the end black or white, whichever reads better there.
QColor ReadableOnFace(QAbstractButton* button, const QColor& preferred);
// Gives `label`'s text `preferred`, made readable on the window colour it lies on (ReadableOn), and
// again whenever its palette changes (a style applied while the program runs).
void KeepTextReadable(QWidget* label, const QColor& preferred);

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
