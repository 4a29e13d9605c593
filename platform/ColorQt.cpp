/*
 * Maps TColor to QColor and back. clNone and clDefault are tested before ColorToRGB resolves
 * system colours, and full transparency is the only way back to clNone.
 */
#include "platform/ColorQt.h"

namespace varnel {

QColor ToQColor(TColor color) {
    if (color == clNone) return QColor(Qt::transparent);
    if (color == clDefault) return QColor(Qt::black);
    TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color) {
    if (color.alpha() == 0) return clNone;
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace varnel
