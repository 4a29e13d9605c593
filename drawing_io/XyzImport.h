// The XYZ sounding import into a canvas and its depth colour ramp (XyzImport.cpp).
#pragma once

#include "platform/Color.h"

#include <QString>

namespace varnel {

class TVarnelCanvas;

// Adds the x y z soundings of a text file on `layer`, coloured by depth over zMin..zMax (both 0:
// the data's range), as filled cells when they lie on a regular grid, else as points. False when
// nothing was added.
bool XYZLoad(TVarnelCanvas& canvas, const QString& file, int layer, double zMin, double zMax);

// Colour of `value` on a ramp from red (min) through yellow, green and cyan to blue (max), as
// 0x00BBGGRR. A range that is not positive counts as 1; values outside the range are clamped.
TColor DepthRampColor(double value, double min, double max);

} // namespace varnel
