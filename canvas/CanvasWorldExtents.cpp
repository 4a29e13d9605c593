// Fitting the world window to the drawing.
#include "canvas/VarnelCanvas.h"

#include <algorithm>

namespace varnel {

void TVarnelCanvas::WorldExtents() {
    auto setDefault = [this] {
        WorldLeft = 0.0;
        WorldRight = 1000.0;
        WorldBottom = 0.0;
        WorldTop = 1000.0;
    };
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    int counted = 0;
    constexpr double kLimit = 1e15;
    for (const auto& shape : Shapes) {
        const TVShape& s = *shape;
        if (!s.Visible) continue;
        // Written as positive tests so that a NaN bound leaves the shape out.
        const bool inside = s.MinX >= -kLimit && s.MaxX <= kLimit && s.MinY >= -kLimit && s.MaxY <= kLimit &&
                            s.MinX <= s.MaxX && s.MinY <= s.MaxY;
        if (!inside) continue;
        minX = std::min(minX, s.MinX);
        maxX = std::max(maxX, s.MaxX);
        minY = std::min(minY, s.MinY);
        maxY = std::max(maxY, s.MaxY);
        ++counted;
    }
    if (counted == 0 || minX >= maxX || minY >= maxY) {
        setDefault();
    } else {
        const double marginX = (maxX - minX) * 0.05;
        const double marginY = (maxY - minY) * 0.05;
        minX -= marginX;
        maxX += marginX;
        minY -= marginY;
        maxY += marginY;
        const double h = height() <= 0 ? 1.0 : height();
        const double aspect = width() / h;
        const double w = maxX - minX;
        double ht = maxY - minY;
        if (ht <= 0) ht = 1.0;
        if (w / ht > aspect) {
            const double cy = (minY + maxY) / 2.0;
            const double newH = w / aspect;
            minY = cy - newH / 2.0;
            maxY = cy + newH / 2.0;
        } else {
            const double cx = (minX + maxX) / 2.0;
            const double newW = ht * aspect;
            minX = cx - newW / 2.0;
            maxX = cx + newW / 2.0;
        }
        WorldLeft = minX;
        WorldRight = maxX;
        WorldBottom = minY;
        WorldTop = maxY;
    }
    Dirty = true;
    update();
}

} // namespace varnel
