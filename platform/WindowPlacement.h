// Where a window stands on the screen: the frame (title bar and border included) kept inside the
// screen's available area, stored in and restored from the settings file, section = the window's
// object name: "WindowState" (0 normal, 1 minimised, 2 maximised), "Left" and "Top" of the frame,
// "Width" and "Height" of the window's inside.
//
// A window manager frames a window only after it is mapped, so a position asked for before that can
// land off by the title bar, or at a place of the window manager's own. A placed window keeps the
// place it was sent to until the user moves it: what the window system reports decides whether a
// move is the window manager's (undone) or the user's (kept), never how soon it comes. The frame it
// had while shown is kept, so a hidden window stores that one.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace varnel {

// `frame` moved into `area`: a left (top) edge at or beyond the area's right (bottom) edge goes to
// the area's left (top); then a frame past the right or bottom edge moves back in, and one left of
// or above the area moves to its edge. A frame larger than the area keeps its top-left corner (the
// title bar) in it. The size is not changed.
QRect ClampFrame(const QRect& frame, const QRect& area);

// The largest inside size a window may take in `area` with `decoration` around it (at least 1×1).
QSize LargestInside(const QRect& area, const QMargins& decoration);

// The top-left corner that centres a frame of `size` on `area` (a frame larger than the area keeps
// its top-left corner inside it).
QPoint CentredIn(const QRect& area, const QSize& size);

// The available area (without panels and docks) of the screen that holds `point`, else of the
// primary screen; 1×1 without a screen.
QRect ScreenAreaAt(const QPoint& point);
// The primary screen's available area (1×1 without a screen).
QRect ScreenArea();

// The frame's margins around a window's inside: its own once it has been framed, else those of a
// framed window of the program, else none.
QMargins Decoration(const QWidget& form);
// What a title bar may take before a window manager has framed any window of the program.
constexpr int kTitleBarAllowance = 32;
// The window's inside on the screen once it stands where it was sent: its frame's place plus its
// decoration (before any window is framed, kTitleBarAllowance above the inside).
QRect InsideOnScreen(const QWidget& form);
// A window's outer size: its frame once shown, else its size (its size hint while it was never
// sized) plus the decoration `decoration` adds.
QSize FrameSize(const QWidget& form, const QMargins& decoration = QMargins());
// The window's frame on the screen: now while it is shown, else the last one it had while shown;
// at the place it was sent to until the user moves it; nothing for a window that was never shown.
std::optional<QRect> ShownFrame(const QWidget& form);
// Whether the window is shown but not yet mapped in its frame (exposed): before the window manager
// has framed it, also again after it was hidden. Its place then is its inside's, or one the window
// manager takes it through while it frames it (it can report the frame's margins before its place).
bool AwaitsFrame(const QWidget& form);

// Moves the window's frame to `topLeft`, now and again once the window manager has framed it.
void PlaceFrame(QWidget& form, const QPoint& topLeft);
// Moves the window's frame to the centre of `area`, kept inside the screen.
void CentreOn(QWidget& form, const QRect& area);
// Keeps the window's size within its screen's available area and moves its frame into it.
void KeepOnScreen(QWidget& form);
// Shows the window with or without its frame, its frame's top-left corner where it was.
void SetFrameless(QWidget& form, bool frameless);

// Writes the five keys ("%i") of a window that has been shown; a window never shown keeps what the
// file holds. False when the settings file cannot be written.
bool SaveFormPlacement(const QWidget& form, const QString& iniFile);
// Reads the section: "WindowState" 2 maximises and stops; otherwise Left and Top (default 0) and,
// when withSize is 1, Width and Height (default: the current size). A section that holds neither
// Left nor Top (a first start) places the window at `firstStart` when one is given. The frame is then
// kept inside `area` (default: the available area of the screen it lands on), its size no larger.
void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile,
                          std::optional<QPoint> firstStart = std::nullopt,
                          std::optional<QRect> area = std::nullopt);

} // namespace varnel
