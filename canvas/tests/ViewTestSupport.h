// Helpers of the view tests: a canvas whose world units are pixels, frames rendered offscreen and
// colour probes that allow the one-pixel slack of shape edges.
#pragma once

#include "canvas/VarnelCanvas.h"
#include "platform/ColorQt.h"

#include <QImage>
#include <QRect>
#include <cstdlib>
#include <memory>

namespace varnel::testing {

// The protected handlers, for the tests that drive them directly.
class TTestCanvas : public TVarnelCanvas {
  public:
    using TVarnelCanvas::Resize;
};

// A hidden w x h canvas showing world x 0..w and y 0..h: world (x, y) is pixel (x, h − y).
inline std::unique_ptr<TTestCanvas> PixelCanvas(int w = 400, int h = 300) {
    auto canvas = std::make_unique<TTestCanvas>();
    canvas->resize(w, h);
    canvas->WorldSet(0, h, w, 0);
    return canvas;
}

inline QImage Frame(TVarnelCanvas& canvas) {
    QImage image;
    canvas.RenderFrame(image);
    return image;
}

inline QRgb Rgb(TColor colour) {
    return ToQColor(colour).rgb();
}

inline bool IsColour(const QImage& image, int x, int y, TColor colour) {
    return image.valid(x, y) && image.pixel(x, y) == Rgb(colour);
}

// Whether a pixel of that colour lies within `radius` pixels of (x, y).
inline bool ColourNear(const QImage& image, int x, int y, TColor colour, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (IsColour(image, x + dx, y + dy, colour)) return true;
    return false;
}

inline int CountColour(const QImage& image, const QRect& area, TColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsColour(image, x, y, colour)) ++n;
    return n;
}

// Pixels close to the colour (antialiased text keeps its colour only inside its strokes).
inline int CountColourLike(const QImage& image, const QRect& area, TColor colour, int maxDifference = 90) {
    const QColor want = ToQColor(colour);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                    std::abs(c.blue() - want.blue()) <=
                maxDifference)
                ++n;
        }
    return n;
}

// Pixels that differ clearly from the background colour (text ink, antialiased or not).
inline int CountInk(const QImage& image, const QRect& area, TColor background) {
    const QColor bg = ToQColor(background);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                    std::abs(c.blue() - bg.blue()) >
                150)
                ++n;
        }
    return n;
}

} // namespace varnel::testing
