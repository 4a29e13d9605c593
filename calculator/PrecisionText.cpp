/*
 * Formats a value in fixed form with the decimals that DistanceDecimals, DegreeDecimals or
 * SecondDecimals read from the precisions at each call.
 */
#include "calculator/PrecisionText.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

namespace varnel {

std::string DistanceText(long double value, const OutputPrecisions& precisions) {
    return FloatToStrFixed(value, DistanceDecimals(precisions));
}

std::string DegreeText(long double value, const OutputPrecisions& precisions) {
    return FloatToStrFixed(value, DegreeDecimals(precisions));
}

std::string ArcSecondText(long double value, const OutputPrecisions& precisions) {
    return FloatToStrFixed(value, SecondDecimals(precisions));
}

} // namespace varnel
