// The world window: world/pixel conversion, pan, zoom, the fit to the control's aspect on resize,
// and the background colour with its contrast rule.
#include "canvas/VarnelCanvas.h"

#include <QResizeEvent>
#include <cmath>

namespace varnel {

// Built afresh on each call from the current window and widget size, so conversions follow a
// resize at once.
TCanvasTransform TVarnelCanvas::ViewTransform() const {
    return TCanvasTransform(WorldLeft, WorldRight, WorldTop, WorldBottom, width(), height());
}

// Returns false and leaves aspect untouched when either side is zero or less.
bool TVarnelCanvas::ControlAspect(double& aspect) const {
    if (width() <= 0 || height() <= 0) return false;
    aspect = static_cast<double>(width()) / height();
    return true;
}

// With a 200 x 100 control (aspect 2) and the box 0..100 x 0..100, the width grows to 200, giving
// x −50 .. 150.
void TVarnelCanvas::SetFittedWindow(double left, double right, double bottom, double top) {
    double aspect = 0.0;
    if (ControlAspect(aspect)) FitToAspect(left, right, bottom, top, aspect);
    WorldLeft = left;
    WorldRight = right;
    WorldBottom = bottom;
    WorldTop = top;
}

void TVarnelCanvas::WorldToScreen(double x, double y, int& px, int& py) const {
    const TCanvasTransform view = ViewTransform();
    px = view.PixelX(x);
    py = view.PixelY(y);
}

// Undoes WorldToScreen without truncation; a widget of no width or height divides by 1 instead.
void TVarnelCanvas::ScreenToWorld(int px, int py, double& x, double& y) const {
    const double w = width() <= 0 ? 1.0 : width();
    const double h = height() <= 0 ? 1.0 : height();
    x = WorldLeft + px * (GetWorldWidth() / w);
    y = WorldTop - py * (GetWorldHeight() / h);
}

double TVarnelCanvas::GetWorldWidth() const {
    return WorldRight - WorldLeft;
}

double TVarnelCanvas::GetWorldHeight() const {
    return WorldTop - WorldBottom;
}

int TVarnelCanvas::WorldToAbsX(double x) const {
    return ViewTransform().PixelX(x);
}

int TVarnelCanvas::WorldToAbsY(double y) const {
    return ViewTransform().PixelY(y);
}

void TVarnelCanvas::WorldSet(double left, double top, double right, double bottom) {
    WorldLeft = left;
    WorldTop = top;
    WorldRight = right;
    WorldBottom = bottom;
    Dirty = true;
    update();
}

void TVarnelCanvas::WorldPan(double dx, double dy) {
    WorldLeft += dx;
    WorldRight += dx;
    WorldBottom += dy;
    WorldTop += dy;
    Dirty = true;
    update();
}

// The factor is the share to shrink by, with the point (x, y) kept at its relative place: on
// window 0..100 with x = 25 and factor 0.5, f = 0.5, newW = 50 and x runs 12.5 .. 62.5.
void TVarnelCanvas::WorldZoom(int, double factor, double x, double y) {
    double f = 1.0 - factor;
    if (std::isnan(f)) f = 1.0;
    if (f <= 0) f = 0.1;
    if (f > 10) f = 10.0;
    double w = GetWorldWidth();
    double h = GetWorldHeight();
    if (w <= 0) w = 1.0;
    if (h <= 0) h = 1.0;
    const double newW = f * w;
    // The height follows the control's aspect; a control without area keeps the window's own.
    double aspect = 0.0;
    const double newH = ControlAspect(aspect) ? newW / aspect : f * h;
    const double rx = (x - WorldLeft) / w;
    const double ry = (y - WorldBottom) / h;
    WorldLeft = x - newW * rx;
    WorldRight = x + newW * (1.0 - rx);
    WorldBottom = y - newH * ry;
    WorldTop = y + newH * (1.0 - ry);
    Dirty = true;
    update();
}

// Uses repaint so the new background shows at once, not at the next queued update.
void TVarnelCanvas::SetBackColor(TColor color) {
    if (color == BackColor) return;
    BackColor = color;
    Dirty = true;
    repaint();
}

// Integer luminance 0..255: a dark colour on dark ground becomes white and a bright one on bright
// ground becomes black; a channel difference sum under 60 picks by the background.
TColor TVarnelCanvas::GetContrastColor(TColor color) const {
    auto luminance = [](TColor c) {
        return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
    };
    const int lc = luminance(color);
    const int lb = luminance(BackColor);
    if (lc < 50 && lb < 50) return clWhite;
    if (lc > 200 && lb > 200) return clBlack;
    const int difference = std::abs(GetRValue(color) - GetRValue(BackColor)) +
                           std::abs(GetGValue(color) - GetGValue(BackColor)) +
                           std::abs(GetBValue(color) - GetBValue(BackColor));
    if (difference < 60) return lb > 128 ? clBlack : clWhite;
    return color;
}

// The fit only ever widens one span, so the window stays at least as large as before.
void TVarnelCanvas::Resize() {
    SetFittedWindow(WorldLeft, WorldRight, WorldBottom, WorldTop);
    Dirty = true;
}

void TVarnelCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The handler runs before the re-fit, so it still sees the previous window.
    if (OnResize) OnResize(this);
    Resize();
}

} // namespace varnel
