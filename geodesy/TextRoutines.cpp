#include "geodesy/TextRoutines.h"

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "platform/NumberText.h"

#include <optional>

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

namespace {

std::string XyzText(const long double (&xyz)[3]) {
    return FloatToStr(xyz[0]) + '\t' + FloatToStr(xyz[1]) + '\t' + FloatToStr(xyz[2]);
}

// A datum pipeline's text: "XYZ" the unrounded ECEF point in general form, else the geodetic point
// on `ellipsoid` as written by the rounding that `rounding()` gives once the point converted ("" where
// it does not).
template <typename Step, typename MakeRounding>
std::string DatumText(const std::string& mode, const TEllipsoidEcef& ellipsoid, Step&& xyzStep,
                      MakeRounding&& rounding) {
    long double local[3];
    if (mode == "XYZ") return xyzStep(TRounding::None(), local) ? XyzText(local) : "0";
    long double xyz[3];
    if (!xyzStep(TRounding::GeneralText(), xyz)) return "0";
    GeodeticRadians g;
    if (!ellipsoid.Reverse(xyz[0], xyz[1], xyz[2], g)) return "";
    const TRounding r = rounding();
    return r.GeodeticText(g);
}

template <typename MakeRounding>
std::string GeodeticDatumText(const std::string& mode, const std::string& point, const std::string& datum,
                              MakeRounding&& rounding) {
    double p[3];
    if (ScanDoubles(point, p, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    return DatumText(
        mode, shift->ForwardEllipsoid(),
        [&](const TRounding& r, long double(&xyz)[3]) { return shift->ForwardXyz(p, r, xyz); }, rounding);
}

} // namespace

std::string GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                           long double f) {
    long double xyz[3];
    TEllipsoidEcef(a, f).Forward(latitude, longitude, height, xyz);
    return XyzText(xyz);
}

std::string EcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           const OutputPrecisions& precisions) {
    GeodeticRadians g;
    if (!TEllipsoidEcef(a, f).Reverse(X, Y, Z, g)) return "";
    const TRounding rounding = TRounding::FixedText(precisions);
    return rounding.GeodeticText(g);
}

std::string Helmert7(const std::string& mode, const std::string& text) {
    double v[10];
    if (ScanDoubles(text, v, 10, true) < 10) return "0";
    const double xyz[3] = {v[0], v[1], v[2]};
    const THelmert helmert(v + 3);
    long double out[3];
    if (mode == "WGS")
        helmert.Forward(xyz, out);
    else
        helmert.Reverse(xyz, out);
    return XyzText(out);
}

std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions) {
    return GeodeticDatumText(mode, point, datum, [&] { return TRounding::FixedText(precisions); });
}

std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const TRounding& rounding) {
    return GeodeticDatumText(mode, point, datum, [&] { return rounding; });
}

std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions) {
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    return DatumText(
        mode, shift->ReverseEllipsoid(),
        [&](const TRounding& r, long double(&xyz)[3]) { return shift->ReverseXyz(point, r, xyz); },
        [&] { return TRounding::FixedText(precisions); });
}

// --- Transverse Mercator ---

} // namespace varnel
