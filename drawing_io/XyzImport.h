// The depth colour ramp of the XYZ sounding import (TVarnelCanvas::XYZLoad, XyzImport.cpp).
#pragma once

#include "platform/Color.h"

namespace varnel {

// Colour of `value` on a ramp from red (min) through yellow, green and cyan to blue (max), as
// 0x00BBGGRR. A range that is not positive counts as 1; values outside the range are clamped.
TColor DepthRampColor(double value, double min, double max);

} // namespace varnel
