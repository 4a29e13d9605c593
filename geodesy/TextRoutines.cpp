#include "geodesy/TextRoutines.h"

#include "geodesy/TransverseMercator.h"
#include "platform/NumberText.h"

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

// --- Transverse Mercator ---

namespace {

std::string JoinBlank(long double first, long double second) {
    return FloatToStr(first) + ' ' + FloatToStr(second);
}

} // namespace

std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    if (ScanLongDoubles(point, p, 2, true) != 2) return "0";
    const std::optional<TTmProjection> tm = TTmProjection::Read(projection, ellipsoid);
    long double grid[2];
    if (!tm || !tm->Forward(p[0], p[1], grid[0], grid[1])) return "0";
    return JoinBlank(grid[0], grid[1]);
}

std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    if (ScanLongDoubles(point, p, 2, true) != 2) return "0";
    const std::optional<TTmProjection> tm = TTmProjection::Read(projection, ellipsoid);
    long double geographic[2];
    if (!tm || !tm->Reverse(p[0], p[1], geographic[0], geographic[1])) return "0";
    return JoinBlank(geographic[0], geographic[1]);
}

std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions) {
    double geographic[3];
    if (ScanDoubles(point + " 0", geographic, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    // The decimals are read once the datum step found a point, as its text is written.
    GeodeticRadians g;
    if (!shift->Forward(geographic, g, false)) return "0";
    const TRounding rounding = TRounding::FixedText(precisions);
    long double angles[2], read[2];
    if (!rounding.Geodetic(g, angles) || !rounding.AngleAsGeneralText(angles[0], read[0]) ||
        !rounding.AngleAsGeneralText(angles[1], read[1]))
        return "0";
    const std::optional<TTmProjection> tm = TTmProjection::Read(projection, ellipsoid);
    long double grid[2];
    if (!tm || !tm->Forward(read[0], read[1], grid[0], grid[1])) return "0";
    return JoinBlank(grid[0], grid[1]);
}

std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions) {
    long double p[2];
    if (ScanLongDoubles(point, p, 2, true) != 2) return "0";
    const std::optional<TTmProjection> tm = TTmProjection::Read(projection, ellipsoid);
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    GeodeticRadians g;
    if (!tm || !shift || !UnprojectAndShift(*tm, *shift, p, g)) return "0";
    const TRounding rounding = TRounding::FixedText(precisions);
    long double angles[2];
    return rounding.Geodetic(g, angles) ? JoinBlank(angles[0], angles[1]) : "0";
}

} // namespace varnel
