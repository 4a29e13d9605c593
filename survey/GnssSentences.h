// The colour of a GNSS fix quality, as the real-time panel's receiver box shows it. The values taken
// from a received line (heading, speed in knots, RTK antenna height) come decoded with the line
// (hydro/NmeaDecoding.h).
#pragma once

#include "platform/Color.h"

namespace varnel {

// Group box colour of the fix quality: 0 and 1 red, 2 aqua, 4 lime, any other yellow.
TColor FixQualityColor(int quality);

} // namespace varnel
