#include "platform/Color.h"

namespace varnel {

TColor ColorToRGB(TColor color) {
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u) return color;
    switch (color & 0xFF) {
    case 0x05:
        return clWhite; // window
    case 0x08:
        return clBlack; // window text
    case 0x0D:
        return RGB(0, 120, 215); // highlight
    case 0x0E:
        return clWhite; // highlight text
    case 0x0F:
        return RGB(240, 240, 240); // button face
    case 0x10:
        return RGB(160, 160, 160); // button shadow
    case 0x12:
        return clBlack; // button text
    default:
        return RGB(240, 240, 240);
    }
}

} // namespace varnel
