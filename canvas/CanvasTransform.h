// The mapping of a world window onto a pixel area, as the shapes' Draw receives it.
#pragma once

#include <QPoint>
#include <cmath>

namespace varnel {

// World window Left..Right (x) and Bottom..Top (y) shown on Width x Height pixels.
// Sx = Width / (Right - Left), Sy = Height / (Top - Bottom); a span of exactly 0 counts as 1.
// A world point (x, y) goes to column trunc((x - Left) * Sx) and row trunc((Top - y) * Sy),
// truncated toward zero. The pixel is computed in double and clamped to +-1e9 before it becomes
// an int (NaN gives 0), and the pixel size is only ever multiplied: a control of no width or
// height maps everything to 0 and never divides by zero.
struct TCanvasTransform {
    double Left = 0.0;
    double Right = 1000.0;
    double Top = 1000.0;
    double Bottom = 0.0;
    int Width = 1;
    int Height = 1;
    double Sx = 1.0 / 1000.0;
    double Sy = 1.0 / 1000.0;

    TCanvasTransform() = default;
    TCanvasTransform(double left, double right, double top, double bottom, int width, int height)
        : Left(left), Right(right), Top(top), Bottom(bottom), Width(width), Height(height) {
        double spanX = right - left;
        double spanY = top - bottom;
        Sx = width / (spanX == 0.0 ? 1.0 : spanX);
        Sy = height / (spanY == 0.0 ? 1.0 : spanY);
    }

    static int TruncPixel(double v) {
        if (std::isnan(v)) return 0;
        if (v > 1e9) return 1000000000;
        if (v < -1e9) return -1000000000;
        return static_cast<int>(v);
    }
    int PixelX(double x) const { return TruncPixel((x - Left) * Sx); }
    int PixelY(double y) const { return TruncPixel((Top - y) * Sy); }
    QPoint Pixel(double x, double y) const { return QPoint(PixelX(x), PixelY(y)); }
};

// Widens the box minX..maxX x minY..maxY about its centre to the aspect (width / height) `aspect`:
// when the box is relatively wider its height grows to width / aspect, otherwise its width grows
// to height x aspect. A height of 0 or less counts as 1. `aspect` must be positive and finite.
inline void FitToAspect(double& minX, double& maxX, double& minY, double& maxY, double aspect) {
    const double w = maxX - minX;
    double h = maxY - minY;
    if (h <= 0) h = 1.0;
    if (w / h > aspect) {
        const double cy = (minY + maxY) / 2.0;
        const double newH = w / aspect;
        minY = cy - newH / 2.0;
        maxY = cy + newH / 2.0;
    } else {
        const double cx = (minX + maxX) / 2.0;
        const double newW = h * aspect;
        minX = cx - newW / 2.0;
        maxX = cx + newW / 2.0;
    }
}

} // namespace varnel
