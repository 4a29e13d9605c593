// Meridane's number texts with the output precisions of a units window.
//
// Each call reads the decimals of the precisions given (geodesy/OutputPrecisions.h), so an edit of the
// units window takes effect at the next text; a precision text that is not an integer throws
// EConvertError.
// Decimals outside 0..18 are held to that range by the fixed formatter.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <string>

namespace varnel {

// A length in metres or a plain number, with the distance decimals ("Distance:").
std::string DistanceText(long double value, const OutputPrecisions& precisions);
// Decimal degrees, with the degree decimals ("Degrees:").
std::string DegreeText(long double value, const OutputPrecisions& precisions);
// Arc-seconds (the rotations of the 3-D estimation), with the second decimals ("Second").
std::string ArcSecondText(long double value, const OutputPrecisions& precisions);

} // namespace varnel
