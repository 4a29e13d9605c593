/*
 * Maps a GNSS fix quality number to one of four colours; any number not listed falls to yellow.
 */
#include "survey/GnssSentences.h"

namespace varnel {

TColor FixQualityColor(int quality) {
    switch (quality) {
    case 0:
    case 1:
        return clRed;
    case 2:
        return clAqua;
    case 4:
        return clLime;
    default:
        return clYellow;
    }
}

} // namespace varnel
