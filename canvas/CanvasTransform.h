// The mapping of a world window onto a pixel area, as the shapes' Draw receives it.
#pragma once

#include <QPoint>
#include <cmath>

namespace varnel {

// World window Left..Right (x) and Bottom..Top (y) shown on Width x Height pixels.
// Sx = Width / (Right - Left), Sy = Height / (Top - Bottom); a span of exactly 0 counts as 1.
// A world point (x, y) goes to column trunc((x - Left) * Sx) and row trunc((Top - y) * Sy),
// truncated toward zero; results beyond +-1e9 pixels are clamped and NaN gives 0.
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

} // namespace varnel
