/*
 * Builds fixed roundings from a precisions object, and rounds or writes whole geodetic points
 * through the single-value angle and distance routines.
 */
#include "geodesy/Rounding.h"

namespace varnel {

TRounding TRounding::FixedText(const OutputPrecisions& precisions) {
    // The degrees are read into a local so that they are converted before the distance. The order
    // in which C++ evaluates function arguments is unspecified, so the two conversions inside one
    // call could run in either order.
    const int degrees = varnel::DegreeDecimals(precisions);
    return FixedText(degrees, varnel::DistanceDecimals(precisions));
}

TRounding TRounding::FixedWritten(const OutputPrecisions& precisions) {
    const int degrees = varnel::DegreeDecimals(precisions);
    return FixedWritten(degrees, varnel::DistanceDecimals(precisions));
}

bool TRounding::Geodetic(const GeodeticRadians& point, long double (&blh)[3]) const {
    // && stops at the first step that fails, so the later elements of blh are left unwritten.
    return Angle(Degrees(point.latitude), blh[0]) && Angle(Degrees(point.longitude), blh[1]) &&
           Distance(point.height, blh[2]);
}

bool TRounding::Geodetic(const GeodeticRadians& point, long double (&angles)[2]) const {
    return Angle(Degrees(point.latitude), angles[0]) && Angle(Degrees(point.longitude), angles[1]);
}

bool TRounding::AngleAsGeneralText(long double rounded, long double& out) const {
    if (kind_ == TKind::FixedText || kind_ == TKind::SondaraFixed)
        return ReadBackGeneralOfFixed(rounded, degrees_, out);
    return ReadBackGeneral(rounded, out);
}

std::string TRounding::GeodeticText(const GeodeticRadians& point) const {
    return AngleText(Degrees(point.latitude)) + '\t' + AngleText(Degrees(point.longitude)) + '\t' +
           DistanceText(point.height);
}

std::string TRounding::Text(long double value, int decimals) const {
    switch (kind_) {
    case TKind::FixedText:
    case TKind::FixedWritten:
    case TKind::SondaraFixed:
        return FloatToStrFixed(value, decimals);
    case TKind::None:
    case TKind::GeneralText:
        break;
    }
    // Reached by None and GeneralText, which are written in general form.
    return FloatToStr(value);
}

} // namespace varnel
