#include "geodesy/OutputPrecisions.h"

#include "platform/NumberText.h"

namespace varnel {
namespace {

const OutputPrecisions kDefaults;
const OutputPrecisions* current = &kDefaults;

} // namespace

void SetOutputPrecisions(const OutputPrecisions* source) {
    current = source ? source : &kDefaults;
}

int DistanceDecimals() {
    return StrToInt(current->UDist());
}
int DegreeDecimals() {
    return StrToInt(current->UDeg());
}
int MinuteDecimals() {
    return StrToInt(current->UMin());
}
int SecondDecimals() {
    return StrToInt(current->USec());
}

} // namespace varnel
