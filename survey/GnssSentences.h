// The fix quality's colour and the tick counter of Sondara's GNSS handling. What the sentence handler
// takes from a received line (heading, speed in knots, RTK antenna height) comes decoded with the line
// (hydro/NmeaDecoding.h).
#pragma once

#include "platform/Color.h"

namespace varnel {

// Group box colour of the fix quality: 0 and 1 red, 2 aqua, 4 lime, any other yellow.
TColor FixQualityColor(int quality);

} // namespace varnel
