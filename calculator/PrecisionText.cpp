#include "calculator/PrecisionText.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

namespace varnel {

std::string DistanceText(long double value) {
    return FloatToStrFixed(value, DistanceDecimals());
}

std::string DegreeText(long double value) {
    return FloatToStrFixed(value, DegreeDecimals());
}

std::string ArcSecondText(long double value) {
    return FloatToStrFixed(value, SecondDecimals());
}

} // namespace varnel
