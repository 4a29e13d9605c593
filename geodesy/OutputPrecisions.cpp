/*
 * Holds the shared default precisions and turns any precisions object's four decimal texts into
 * integers, calling its virtual text getter again at each call.
 */
#include "geodesy/OutputPrecisions.h"

#include "platform/NumberText.h"

namespace varnel {

const OutputPrecisions& DefaultOutputPrecisions() {
    // A function-local static, built on the first call and shared by every later caller.
    static const OutputPrecisions defaults;
    return defaults;
}

int DistanceDecimals(const OutputPrecisions& precisions) {
    return StrToInt(precisions.UDist());
}
int DegreeDecimals(const OutputPrecisions& precisions) {
    return StrToInt(precisions.UDeg());
}
int MinuteDecimals(const OutputPrecisions& precisions) {
    return StrToInt(precisions.UMin());
}
int SecondDecimals(const OutputPrecisions& precisions) {
    return StrToInt(precisions.USec());
}

} // namespace varnel
