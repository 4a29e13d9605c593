// Angle units and degrees-minutes-seconds texts.
#pragma once

#include "geodesy/OutputPrecisions.h"
#include "platform/Pi.h"

#include <cmath>
#include <string>
#include <string_view>

namespace varnel {

// Unit "r" or "R": degrees to radians (value × π, then ÷ 180). Unit "d" or "D": radians to degrees
// (value × 180, then ÷ π). Any other unit text (also "rad"): 0.
long double ConvertAngleUnit(long double value, std::string_view unit);

// Degrees to radians and back for the routines that convert point after point: one multiplication
// by the ratio, within a unit of the last place of ConvertAngleUnit's "R" and "D".
inline constexpr long double kRadiansPerDegree = kPi / 180;
inline constexpr long double kDegreesPerRadian = 180 / kPi;
inline long double DegreesToRadians(long double value) {
    return value * kRadiansPerDegree;
}
inline long double RadiansToDegrees(long double value) {
    return value * kDegreesPerRadian;
}

// A difference of longitudes (λ − λ₀) brought into (−half, half], where `half` is half a turn in
// its unit (kPi for radians, 180 for degrees): unchanged where it lies there already, so that
// points on the central meridian's side of the antimeridian keep their numbers to the bit. The
// projections take it before any series in λ − λ₀. A difference that is not finite gives NaN.
template <typename T> T LongitudeDifference(T difference, T half) {
    if (difference > half || difference <= -half) {
        difference = std::remainder(difference, 2 * half); // exact, within [−half, half]
        if (difference <= -half) difference += 2 * half;
    }
    return difference;
}

// Decimal degrees from a text of degrees, minutes and seconds ("41 30 36" is 41.51), of degrees and
// minutes, or of degrees alone. The sign is that of the degrees number ("-0 30" is -0.5); minutes
// and seconds are taken as unsigned. 0 when the text does not begin with a finite number.
long double ParseDms(const std::string& text);

// Degrees as text: form "DMS"/"dms" gives degrees, minutes and seconds ("-41  30  36.0000"), form
// "DM"/"dm" degrees and minutes ("41  30.000000"), with two blanks between the parts; the seconds
// or minutes carry the decimals of `precisions`, and a part that rounds to 60 carries into
// the next. Angles between -1° and 0 are written with "-0" degrees. Another form gives "". A
// decimals setting that is not an integer throws EConvertError.
std::string FormatDms(long double value, const std::string& form, const OutputPrecisions& precisions);

} // namespace varnel
