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
        if (!shape->Visible) continue;
        const TShapeBox s = shape->Bounds();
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
        // A control without area has no aspect: the padded box is used as it is.
        SetFittedWindow(minX, maxX, minY, maxY);
    }
    Dirty = true;
    update();
}

} // namespace varnel
