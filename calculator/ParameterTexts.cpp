/*
 * Builds the parameter texts that the conversion pages read: two datum blocks or two ellipsoid
 * blocks in chooser order, and the five TM parameters, each a blank-separated run of numbers. The
 * datum and ellipsoid builders share PairText, which matches the two chooser captions against the
 * two datum names and joins the chosen blocks. The chooser helpers toggle a caption between the
 * two names and colour it. CycleAngleFormat rewrites a latitude and longitude pair in the next
 * angle format.
 */
#include "calculator/ParameterTexts.h"

#include "calculator/PrecisionText.h"
#include "geodesy/AngleUnits.h"
#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <stdexcept>

namespace varnel {

// Any caption other than nameA, including an empty one, becomes nameA; nameA becomes nameB.
QString ToggledDatumName(const QString& chooser, const QString& nameA, const QString& nameB) {
    return chooser != nameA ? nameA : nameB;
}

TColor DatumChooserColor(const QString& chooser, const QString& nameA, const QString& nameB, TColor colorA,
                         TColor colorB) {
    // When both names are equal, colorA wins; a caption matching neither name shows red.
    if (chooser == nameA) return colorA;
    if (chooser == nameB) return colorB;
    return clRed;
}

std::string FlatteningText(const QString& inverseFlattening) {
    const long double value = StrToFloat(inverseFlattening);
    // Zero would make the division below infinite, so it is refused with an exception that
    // propagates out of the Build…ParamString functions. Example: 298.257223563 gives about
    // 0.0033528.
    if (value == 0) throw std::domain_error("Floating point division by zero");
    return FloatToStr(1.0L / value);
}

namespace {

enum class TPair { AB, BA, AA, BB, None };

TPair Match(const QString& nameA, const QString& nameB, const QString& first, const QString& second) {
    // AB is tested first, so with equal names and equal captions the result is AB rather than AA.
    if (first == nameA && second == nameB) return TPair::AB;
    if (first == nameB && second == nameA) return TPair::BA;
    if (first == nameA && second == nameA) return TPair::AA;
    if (first == nameB && second == nameB) return TPair::BB;
    return TPair::None;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        // Every part after the first gets one blank before it, even when earlier parts are empty.
        if (!out.empty() || &p != parts.begin()) out += ' ';
        out += p;
    }
    return out;
}

std::string Narrow(const QString& text) {
    return StringToAnsiStd(text);
}

std::string NineValues(const DatumDefinition& d) {
    // Nine numbers per datum; two blocks give the 18 numbers that CheckConversionTexts scans with
    // a stride of 9.
    return Join({Narrow(d.a), FlatteningText(d.inverseFlattening), Narrow(d.ds), Narrow(d.rx), Narrow(d.ry),
                 Narrow(d.rz), Narrow(d.dx), Narrow(d.dy), Narrow(d.dz)});
}

std::string Ellipsoid(const DatumDefinition& d) {
    return Join({Narrow(d.a), FlatteningText(d.inverseFlattening)});
}

// The first datum's block, then the second's, by the matched pair.
template <typename F>
std::string PairText(const DatumDefinition& a, const DatumDefinition& b, const QString& first,
                     const QString& second, F block) {
    switch (Match(a.name, b.name, first, second)) {
    case TPair::AB:
        return Join({block(a), block(b)});
    case TPair::BA:
        return Join({block(b), block(a)});
    case TPair::AA: {
        const std::string s = block(a);
        return Join({s, s});
    }
    case TPair::BB: {
        const std::string s = block(b);
        return Join({s, s});
    }
    case TPair::None:
        break;
    }
    // Unmatched captions give an empty text, which CheckConversionTexts reports as NoDatum.
    return {};
}

} // namespace

std::string BuildDatumParamString(const DatumDefinition& a, const DatumDefinition& b, const QString& first,
                                  const QString& second) {
    return PairText(a, b, first, second, NineValues);
}

std::string BuildEllipsoidParamString(const DatumDefinition& a, const DatumDefinition& b, const QString& grid,
                                      const QString& geographic) {
    return PairText(a, b, grid, geographic, Ellipsoid);
}

std::string BuildTmParamString(const TTmParameters& tm) {
    // The central meridian and the reference latitude go through ParseDms into decimal degrees.
    // The scale factor, false easting and false northing stay as typed, and the scale factor is
    // third, where CheckConversionTexts requires it to be above 0.
    return Join({FloatToStr(ParseDms(Narrow(tm.CM))), FloatToStr(ParseDms(Narrow(tm.RL))), Narrow(tm.SF),
                 Narrow(tm.FE), Narrow(tm.FN)});
}

QString TmParameterCaption(const TTmParameters& tm) {
    return QStringLiteral("CM:") + tm.CM + QStringLiteral(" RL:") + tm.RL + QStringLiteral(" SF:") + tm.SF +
           QStringLiteral(" FE:") + tm.FE + QStringLiteral(" FN:") + tm.FN +
           QStringLiteral(" (Click to Edit)");
}

bool CycleAngleFormat(QString& latitude, QString& longitude, const OutputPrecisions& precisions) {
    const std::string lat = Narrow(latitude);
    const std::string lon = Narrow(longitude);
    long double scratch[3];
    // The larger count decides the format for both fields. One number moves to DM, two move to
    // DMS, and three move back to decimal degrees.
    const int numbers = std::max(ScanLongDoubles(lat, scratch, 3), ScanLongDoubles(lon, scratch, 3));
    // With no number in either field, both texts are left unchanged.
    if (numbers == 0) return false;
    const auto next = [numbers, &precisions](const std::string& text) -> std::string {
        const long double degrees = ParseDms(text);
        if (numbers == 3) return DegreeText(degrees, precisions);
        // Through the general-form text, as the decimal degrees are written before they are split.
        const long double general = StrToFloat(FloatToStr(degrees));
        return FormatDms(general, numbers == 2 ? "DMS" : "DM", precisions);
    };
    const std::string newLat = next(lat);
    const std::string newLon = next(lon);
    latitude = AnsiToString(newLat);
    longitude = AnsiToString(newLon);
    return true;
}

} // namespace varnel
