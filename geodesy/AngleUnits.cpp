#include "geodesy/AngleUnits.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <cmath>

namespace varnel {
namespace {

// A non-negative minutes or seconds part written in fixed form has rounded up to a full 60.
bool RoundedToSixty(const std::string& text) {
    return text.compare(0, 2, "60") == 0;
}

} // namespace

long double ConvertAngleUnit(long double value, std::string_view unit) {
    if (unit == "r" || unit == "R") return value * kPi / 180;
    if (unit == "d" || unit == "D") return value * 180 / kPi;
    return 0;
}

long double ParseDms(const std::string& text) {
    long double n[3];
    const int count = ScanLongDoubles(text, n, 3, true);
    if (count == 0) return 0;
    // signbit, not "< 0": "-0 30 0" is a negative angle.
    const bool negative = std::signbit(n[0]);
    long double degrees = n[0];
    if (count >= 2) degrees = negative ? degrees - n[1] / 60 : degrees + n[1] / 60;
    if (count == 3) degrees = negative ? degrees - n[2] / 3600 : degrees + n[2] / 3600;
    return degrees;
}

std::string FormatDms(long double value, const std::string& form, const OutputPrecisions& precisions) {
    const bool withSeconds = form == "DMS" || form == "dms";
    if (!withSeconds && form != "DM" && form != "dm") return "";

    const long double step = value < 0 ? -1 : 1;
    long double degrees = std::trunc(value);
    const long double minutes = std::fabs((value - degrees) * 60);
    std::string tail;
    if (withSeconds) {
        const int decimals = SecondDecimals(precisions);
        long double wholeMinutes = std::trunc(minutes);
        std::string seconds = FloatToStrFixed((minutes - wholeMinutes) * 60, decimals);
        if (RoundedToSixty(seconds)) {
            seconds = FloatToStrFixed(0, decimals);
            wholeMinutes += 1;
        }
        if (wholeMinutes == 60) {
            wholeMinutes = 0;
            degrees += step;
        }
        tail = FloatToStr(wholeMinutes) + "  " + seconds;
    } else {
        const int decimals = MinuteDecimals(precisions);
        tail = FloatToStrFixed(minutes, decimals);
        if (RoundedToSixty(tail)) {
            tail = FloatToStrFixed(0, decimals);
            degrees += step;
        }
    }
    // The number formatter drops the sign of a zero; the degrees part keeps it so the text reads back.
    const std::string head = (value < 0 && degrees == 0) ? std::string("-0") : FloatToStr(degrees);
    return head + "  " + tail;
}

} // namespace varnel
