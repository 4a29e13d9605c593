/*
 * Reads numbers from texts, runs the ECEF, Helmert, datum-shift and Transverse Mercator objects on
 * them, and writes the results as tab- or blank-separated texts. Unreadable input, a refused datum
 * or projection text, or a step that yields no point gives "0"; a failing ECEF-to-geodetic reverse
 * gives "". The datum routines share DatumText, which runs a caller's shift step and then either
 * prints the ECEF point or reverses it onto an ellipsoid and rounds it. The grid routines chain
 * the datum shift and the projection, passing the angles between them as their texts would read
 * back.
 */
#include "geodesy/TextRoutines.h"

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/TransverseMercator.h"
#include "platform/NumberText.h"

#include <optional>

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

namespace {

// Tab-separated general form, the "X\tY\tZ" layout of every ECEF result here.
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
    // In XYZ mode the step runs with TRounding::None, so the printed ECEF point is unrounded.
    if (mode == "XYZ") return xyzStep(TRounding::None(), local) ? XyzText(local) : "0";
    long double xyz[3];
    // Other modes round the step by GeneralText. A step with no point gives "0", while a failing
    // Reverse below gives "", so callers can tell the two failures apart.
    if (!xyzStep(TRounding::GeneralText(), xyz)) return "0";
    GeodeticRadians g;
    if (!ellipsoid.Reverse(xyz[0], xyz[1], xyz[2], g)) return "";
    // The rounding is built only after Reverse succeeded, so any error from building it, such as
    // FixedText's on bad decimals, arises only for a point that converted.
    const TRounding r = rounding();
    return r.GeodeticText(g);
}

template <typename MakeRounding>
std::string GeodeticDatumText(const std::string& mode, const std::string& point, const std::string& datum,
                              MakeRounding&& rounding) {
    double p[3];
    // At least three finite numbers are needed; the height is the third.
    if (ScanDoubles(point, p, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    // The lambda captures p and shift by reference; this holds because DatumText calls it before
    // returning.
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
    // Ten values: the point X Y Z, then the seven parameters, which v + 3 hands to THelmert.
    if (ScanDoubles(text, v, 10, true) < 10) return "0";
    const double xyz[3] = {v[0], v[1], v[2]};
    const THelmert helmert(v + 3);
    long double out[3];
    // Only the exact text "WGS" selects Forward; any other mode, the empty one included, runs
    // Reverse.
    if (mode == "WGS")
        helmert.Forward(xyz, out);
    else
        helmert.Reverse(xyz, out);
    return XyzText(out);
}

std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions) {
    // FixedText is wrapped in a lambda so it is built only once the point converted (see
    // DatumText).
    return GeodeticDatumText(mode, point, datum, [&] { return TRounding::FixedText(precisions); });
}

std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const TRounding& rounding) {
    // The given rounding is returned unchanged, so no decimals setting is read here.
    return GeodeticDatumText(mode, point, datum, [&] { return rounding; });
}

std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions) {
    // The point text goes to ReverseXyz unparsed, and the result is reversed onto the first
    // datum's ellipsoid.
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    return DatumText(
        mode, shift->ReverseEllipsoid(),
        [&](const TRounding& r, long double(&xyz)[3]) { return shift->ReverseXyz(point, r, xyz); },
        [&] { return TRounding::FixedText(precisions); });
}

// --- Transverse Mercator ---

namespace {

std::string JoinBlank(long double first, long double second) {
    return FloatToStr(first) + ' ' + FloatToStr(second);
}

} // namespace

std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    // Exactly two numbers must be read, as extended values.
    if (ScanLongDoubles(point, p, 2, true) != 2) return "0";
    const std::optional<TTmProjection> tm = TTmProjection::Read(projection, ellipsoid);
    long double grid[2];
    // A refused projection text returns "0" before Forward runs; Forward's result is tested as a
    // bool.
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
    // Appending " 0" supplies a height of 0 when only two numbers are given: "52.1 4.3" reads as
    // {52.1, 4.3, 0}. A text with three numbers keeps its own height.
    if (ScanDoubles(point + " 0", geographic, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    if (!shift) return "0";
    // The decimals are read once the datum step found a point, as its text is written.
    GeodeticRadians g;
    // The datum step gives radians without rounding; the rounding follows as a separate step.
    if (!shift->Forward(geographic, g, false)) return "0";
    const TRounding rounding = TRounding::FixedText(precisions);
    long double angles[2], read[2];
    // Each angle is rounded to the fixed degree decimals, then read back through its general-form
    // text, giving the values the projection would read from the printed point.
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
    // Both texts are read before the check, so either refusal gives "0".
    if (!tm || !shift || !UnprojectAndShift(*tm, *shift, p, g)) return "0";
    const TRounding rounding = TRounding::FixedText(precisions);
    long double angles[2];
    // The angles are rounded to fixed decimals in degrees, then written in general form with one
    // blank.
    return rounding.Geodetic(g, angles) ? JoinBlank(angles[0], angles[1]) : "0";
}

} // namespace varnel
