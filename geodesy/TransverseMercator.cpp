#include "geodesy/TransverseMercator.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/Helmert.h"
#include "geodesy/LongDoubleTrig.h"
#include "platform/NumberText.h"

#include <cmath>
#include <type_traits>

namespace varnel {
namespace {

// x², bit for bit the power function's std::pow(x, 2) (the C library squares exactly there), at
// the cost of one multiplication.
long double Square(long double x) {
    return x * x;
}

// The series' divisions as multiplications.
constexpr long double kSixth = 1.0L / 6, k24th = 1.0L / 24, k120th = 1.0L / 120, k720th = 1.0L / 720;

struct Projection {
    long double lambda0, phi0, k0, falseEasting, falseNorthing;
    long double overK0; // 1 / k0
};

// Constants of the ellipsoid. Powers of e and e₁ come from the power function; the series
// coefficients are computed once, by the same operations a point would use.
struct Ellipsoid {
    long double a, e2, e4, e6, ep2, e1, e1p2, e1p3, e1p4;
    // The meridian arc's coefficients of phi, sin 2phi, sin 4phi and sin 6phi.
    long double arc0, arc2, arc4, arc6;
    // The footpoint latitude's coefficients of sin 2mu .. sin 8mu, and the arc's factor of mu.
    long double foot2, foot4, foot6, foot8, muFactor;
    // 1 / a, 1 / (1 - e²), and the multiples of e'² in the series.
    long double overA, overOneMinusE2, ep2x9, ep2x58, ep2x252, ep2x330, ep2x8;

    Ellipsoid() = default;
    Ellipsoid(long double a_, long double f) : a(a_) {
        const long double e = std::sqrt((2 - f) * f);
        e2 = std::pow(e, 2);
        e4 = std::pow(e, 4);
        e6 = std::pow(e, 6);
        const long double ep = std::sqrt(e2 / (1 - e2));
        ep2 = std::pow(ep, 2);
        e1 = (1 - std::pow(1 - e2, 0.5L)) / (1 + std::pow(1 - e2, 0.5L));
        e1p2 = std::pow(e1, 2);
        e1p3 = std::pow(e1, 3);
        e1p4 = std::pow(e1, 4);
        arc0 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
        arc2 = 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
        arc4 = 15 * e4 / 256 + 45 * e6 / 1024;
        arc6 = 35 * e6 / 3072;
        foot2 = 3 * e1 / 2 - 27 * e1p3 / 32;
        foot4 = 21 * e1p2 / 16 - 55 * e1p4 / 32;
        foot6 = 151 * e1p3 / 96;
        foot8 = 1097 * e1p4 / 512;
        muFactor = 1 / (a * arc0);
        overA = 1 / a;
        overOneMinusE2 = 1 / (1 - e2);
        ep2x9 = 9 * ep2;
        ep2x58 = 58 * ep2;
        ep2x252 = 252 * ep2;
        ep2x330 = 330 * ep2;
        ep2x8 = 8 * ep2;
    }

    // Meridian arc from the equator to latitude phi (radians), with its sine and cosine: the sines of
    // 2phi, 4phi and 6phi by the double- and triple-angle identities.
    long double MeridianArc(long double phi, long double sinPhi, long double cosPhi) const {
        const long double sin2 = 2 * sinPhi * cosPhi, cos2 = (cosPhi - sinPhi) * (cosPhi + sinPhi);
        const long double sin4 = 2 * sin2 * cos2, cos4 = (cos2 - sin2) * (cos2 + sin2);
        const long double sin6 = sin4 * cos2 + cos4 * sin2;
        return a * (arc0 * phi - arc2 * sin2 + arc4 * sin4 - arc6 * sin6);
    }
    long double MeridianArc(long double phi) const {
        long double sinPhi = 0, cosPhi = 0;
        SinCosL(phi, sinPhi, cosPhi);
        return MeridianArc(phi, sinPhi, cosPhi);
    }
};

// The projection and ellipsoid texts read, with the constants derived from them.
struct Parameters {
    Projection projection;
    Ellipsoid ellipsoid;
    long double m0; // meridian arc of the reference latitude
};

// Reads the projection and ellipsoid texts; false when either holds too few finite numbers. A
// converter calls the projection point after point with the same two texts, so the last texts
// read on this thread are kept with what they gave: the same texts give the same numbers, and
// the results are those of reading them anew.
bool ReadParameters(const std::string& projection, const std::string& ellipsoid, const Parameters*& out) {
    struct Cache {
        bool valid = false;
        std::string projection, ellipsoid;
        Parameters parameters;
    };
    thread_local Cache cache;
    if (!cache.valid || cache.projection != projection || cache.ellipsoid != ellipsoid) {
        long double n[5], ell[2];
        if (ScanLongDoubles(projection, n, 5, true) < 5 || ScanLongDoubles(ellipsoid, ell, 2, true) < 2)
            return false;
        Parameters& p = cache.parameters;
        p.projection = {DegreesToRadians(n[0]), DegreesToRadians(n[1]), n[2], n[3], n[4], 1 / n[2]};
        p.ellipsoid = Ellipsoid(ell[0], ell[1]);
        p.m0 = p.ellipsoid.MeridianArc(p.projection.phi0);
        cache.projection = projection;
        cache.ellipsoid = ellipsoid;
        cache.valid = true;
    }
    out = &cache.parameters;
    return true;
}

// The point's two numbers and the parameters; false when any text cannot be read.
bool ReadInput(const std::string& point, const std::string& projection, const std::string& ellipsoid,
               long double (&p)[2], const Parameters*& parameters) {
    return ScanLongDoubles(point, p, 2, true) == 2 && ReadParameters(projection, ellipsoid, parameters);
}

std::string JoinBlank(long double first, long double second) {
    return FloatToStr(first) + ' ' + FloatToStr(second);
}

// TmForward's easting and northing of a point already read.
void TmForwardValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;
    const long double phi = DegreesToRadians(p[0]);
    const long double lambda = DegreesToRadians(p[1]);

    long double sinPhi = 0, cosPhi = 0;
    SinCosL(phi, sinPhi, cosPhi);
    const long double tanPhi = sinPhi / cosPhi;
    const long double t = tanPhi * tanPhi;
    const long double c = cosPhi * cosPhi * el.ep2;
    const long double a = cosPhi * (lambda - prj.lambda0);
    const long double n = el.a / std::sqrt(1 - sinPhi * (sinPhi * el.e2));
    const long double m = el.MeridianArc(phi, sinPhi, cosPhi);
    const long double m0 = parameters.m0;

    const long double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
    const long double easting =
        prj.falseEasting +
        prj.k0 * n *
            (a + (1 - t + c) * a3 * kSixth + (5 - 18 * t + Square(t) + 72 * c - el.ep2x58) * a5 * k120th);
    const long double northing =
        prj.falseNorthing + prj.k0 * (m - m0 +
                                      n * tanPhi *
                                          (a2 / 2 + (5 - t + 9 * c + 4 * Square(c)) * a4 * k24th +
                                           (61 - 58 * t + Square(t) + 600 * c - el.ep2x330) * a6 * k720th));
    out[0] = easting;
    out[1] = northing;
}

// tan 10°: the longitude from the central meridian up to which TmInverse converts.
constexpr long double kTanLongitudeLimit = 0.17632698070846497347L;

// Whether the inverse series holds at x = (E − FE) / (a k₀) from the footpoint latitude φ₁: |φ₁| ≤
// 90° and sinh |x| ≤ tan 10° · cos φ₁ (within 10° of the central meridian on the sphere of radius
// a k₀, where tan Δλ = sinh x / cos φ₁). False for numbers that are not finite.
bool InverseSeriesHolds(long double x, long double phi1, long double cosPhi1) {
    const long double ax = std::fabs(x);
    // sinh |x| ≥ |x|: beyond tan 10° no footpoint latitude lets the point in.
    if (!(std::fabs(phi1) <= kPi / 2) || !(ax <= kTanLongitudeLimit)) return false;
    // sinh |x| by its series to x¹¹, within the rounding of a long double for |x| ≤ tan 10°.
    const long double s = ax * ax;
    const long double sinhX =
        ax * (1 + s * (1.0L / 6 + s * (1.0L / 120 + s * (1.0L / 5040 + s * (1.0L / 362880 + s / 39916800)))));
    return sinhX <= kTanLongitudeLimit * cosPhi1;
}

// TmInverse of a point already read: latitude and longitude in degrees. False, `out` untouched,
// where the series does not hold (InverseSeriesHolds).
bool TmInverseValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;

    const long double m = parameters.m0 + (p[1] - prj.falseNorthing) * prj.overK0;
    const long double mu = m * el.muFactor;
    long double sinMu = 0, cosMu = 0;
    SinCosL(mu, sinMu, cosMu);
    const long double sin2 = 2 * sinMu * cosMu, cos2 = (cosMu - sinMu) * (cosMu + sinMu);
    const long double sin4 = 2 * sin2 * cos2, cos4 = (cos2 - sin2) * (cos2 + sin2);
    const long double sin6 = sin4 * cos2 + cos4 * sin2, sin8 = 2 * sin4 * cos4;
    const long double phi1 = mu + el.foot2 * sin2 + el.foot4 * sin4 + el.foot6 * sin6 + el.foot8 * sin8;

    long double sinPhi1 = 0, cosPhi1 = 0;
    SinCosL(phi1, sinPhi1, cosPhi1);
    const long double eastingOverAk0 = (p[0] - prj.falseEasting) * el.overA * prj.overK0;
    if (!InverseSeriesHolds(eastingOverAk0, phi1, cosPhi1)) return false;
    const long double secPhi1 = 1 / cosPhi1;
    const long double tanPhi1 = sinPhi1 * secPhi1;
    const long double c1 = cosPhi1 * (cosPhi1 * el.ep2);
    const long double t1 = Square(tanPhi1);
    // With w = 1 − e² sin²φ₁: the radii n₁ = a / √w and r₁ = a (1 − e²) / w^1.5, so n₁ / r₁ =
    // w / (1 − e²), and d = (E − FE) / (n₁ k₀) = (E − FE) √w / (a k₀).
    const long double w = 1 - el.e2 * Square(sinPhi1);
    const long double nOverR1 = w * el.overOneMinusE2;
    const long double d = (p[0] - prj.falseEasting) * std::sqrt(w) * el.overA * prj.overK0;

    const long double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;
    const long double phi =
        phi1 - (nOverR1 * tanPhi1) *
                   (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * Square(c1) - el.ep2x9) * d4 * k24th +
                    (61 + 90 * t1 + 298 * c1 + 45 * Square(t1) - el.ep2x252 - 3 * Square(c1)) * d6 * k720th);
    const long double lambda =
        prj.lambda0 + (d - (1 + 2 * t1 + c1) * d3 * kSixth +
                       (5 - 2 * c1 + 28 * t1 - 3 * Square(c1) + el.ep2x8 + 24 * Square(t1)) * d5 * k120th) *
                          secPhi1;
    out[0] = RadiansToDegrees(phi);
    out[1] = RadiansToDegrees(lambda);
    return true;
}

} // namespace

std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    const Parameters* parameters = nullptr;
    if (!ReadInput(point, projection, ellipsoid, p, parameters)) return "0";
    long double projected[2];
    TmForwardValues(p, *parameters, projected);
    return JoinBlank(projected[0], projected[1]);
}

std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    const Parameters* parameters = nullptr;
    if (!ReadInput(point, projection, ellipsoid, p, parameters)) return "0";
    long double geographic[2];
    if (!TmInverseValues(p, *parameters, geographic)) return "0";
    return JoinBlank(geographic[0], geographic[1]);
}

namespace {

// Two numbers as ScanLongDoubles reads their general-form texts joined.
bool ReadBackBoth(const long double (&numbers)[2], long double (&out)[2]) {
    return ReadBackGeneral(numbers[0], out[0]) && ReadBackGeneral(numbers[1], out[1]);
}

// The same for two numbers read from fixed texts with `decimals` decimals.
bool ReadBackBothOfFixed(const long double (&numbers)[2], int decimals, long double (&out)[2]) {
    return ReadBackGeneralOfFixed(numbers[0], decimals, out[0]) &&
           ReadBackGeneralOfFixed(numbers[1], decimals, out[1]);
}

int Degrees(const OutputPrecisions& precisions) {
    return DegreeDecimals(precisions);
}
int Degrees(const ResultDecimals& decimals) {
    return decimals.degrees;
}

// GeodeticToTm with TmForward and EcefToGeodetic on the point text's first three numbers (latitude,
// longitude and the height, 0 unless the text holds one): easting and northing before their text;
// false where the result is "0".
// The decimals come from `precisions` (read as the routines read them) or were read once.
template <typename Precisions>
bool GeodeticToTmNumbers(const double (&geographic)[3], const std::string& datum,
                         const std::string& projection, const std::string& ellipsoid,
                         const Precisions& precisions, long double (&out)[2]) {
    // The datum step's text (its angles in fixed form) and TmForward's point text read back,
    // without the texts.
    long double p[2], read[2];
    const Parameters* parameters = nullptr;
    if (!TransformGeodeticDatumAngles(geographic, datum, precisions, p) ||
        !ReadBackBothOfFixed(p, Degrees(precisions), read) ||
        !ReadParameters(projection, ellipsoid, parameters))
        return false;
    TmForwardValues(read, *parameters, out);
    return true;
}

bool GeodeticToTmNumbers(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         long double (&out)[2]) {
    thread_local std::string withHeight; // reused: a run of points allocates no joined text
    withHeight.assign(point).append(" 0");
    double geographic[3];
    return ScanDoubles(withHeight, geographic, 3, true) >= 3 &&
           GeodeticToTmNumbers(geographic, datum, projection, ellipsoid, precisions, out);
}

// TmToGeodetic's latitude and longitude on a grid point already read, before their text; false
// where the result is "0". `written`, with the decimals read once (ResultDecimals), for results that
// are only written: numbers whose fixed texts are those of the numbers
// (TransformGeodeticDatumAnglesWritten).
template <typename Precisions>
bool TmToGeodeticNumbers(const long double (&point)[2], const Parameters& parameters,
                         const std::string& datum, const Precisions& precisions, long double (&out)[2],
                         bool written = false) {
    // TmInverse's text read back with height 0, as the datum step reads it, without the text.
    long double geographic[2];
    if (!TmInverseValues(point, parameters, geographic)) return false;
    double read[3] = {0, 0, 0};
    if (!ReadBackGeneral(geographic[0], read[0]) || !ReadBackGeneral(geographic[1], read[1])) return false;
    if constexpr (std::is_same_v<Precisions, ResultDecimals>)
        if (written) return TransformGeodeticDatumAnglesWritten(read, datum, precisions, out);
    return TransformGeodeticDatumAngles(read, datum, precisions, out);
}

bool TmToGeodeticNumbers(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         long double (&out)[2]) {
    long double p[2];
    const Parameters* parameters = nullptr;
    return ReadInput(point, projection, ellipsoid, p, parameters) &&
           TmToGeodeticNumbers(p, *parameters, datum, precisions, out);
}

} // namespace

std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         TmProjectFn project, EcefToGeodeticFn toGeodetic) {
    long double numbers[2];
    if (project == TmForward && toGeodetic == EcefToGeodetic)
        return GeodeticToTmNumbers(point, datum, projection, ellipsoid, precisions, numbers)
                   ? JoinBlank(numbers[0], numbers[1])
                   : "0";
    thread_local std::string withHeight; // reused: a run of points allocates no joined text
    withHeight.assign(point).append(" 0");
    const std::string local = TransformGeodeticDatum("BLH", withHeight, datum, precisions, toGeodetic);
    long double p[2];
    if (ScanLongDoubles(local, p, 2, true) < 2) return "0";
    if (project != TmForward) return project(JoinBlank(p[0], p[1]), projection, ellipsoid);
    // TmForward on the numbers its text would give, without writing and reading the text.
    long double read[2];
    const Parameters* parameters = nullptr;
    if (!ReadBackBoth(p, read) || !ReadParameters(projection, ellipsoid, parameters)) return "0";
    TmForwardValues(read, *parameters, numbers);
    return JoinBlank(numbers[0], numbers[1]);
}

bool GeodeticToTmRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]) {
    long double numbers[2];
    return GeodeticToTmNumbers(point, datum, projection, ellipsoid, precisions, numbers) &&
           ReadBackBoth(numbers, out);
}

bool GeodeticToTmRead(const double (&point)[2], const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const ResultDecimals& decimals, long double (&out)[2]) {
    // The point text's two numbers, followed by the height 0.
    const double geographic[3] = {point[0], point[1], 0};
    long double numbers[2];
    return GeodeticToTmNumbers(geographic, datum, projection, ellipsoid, decimals, numbers) &&
           ReadBackBoth(numbers, out);
}

std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions) {
    long double numbers[2];
    return TmToGeodeticNumbers(point, datum, projection, ellipsoid, precisions, numbers)
               ? JoinBlank(numbers[0], numbers[1])
               : "0";
}

bool TmToGeodeticRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]) {
    long double numbers[2];
    return TmToGeodeticNumbers(point, datum, projection, ellipsoid, precisions, numbers) &&
           ReadBackBothOfFixed(numbers, DegreeDecimals(precisions), out);
}

bool TmToGeodeticWritten(const long double (&point)[2], const std::string& datum,
                         const std::string& projection, const std::string& ellipsoid,
                         const ResultDecimals& decimals, long double (&out)[2]) {
    const Parameters* parameters = nullptr;
    if (!ReadParameters(projection, ellipsoid, parameters)) return false;
    // Up to 12 decimals an angle's fixed text holds at most 15 significant digits: its general form
    // is the text itself, and the read-back gives the number whose text it is. More decimals take
    // the read-back of TmToGeodeticRead.
    if (decimals.degrees >= 0 && decimals.degrees <= 12)
        return TmToGeodeticNumbers(point, *parameters, datum, decimals, out, true);
    long double numbers[2];
    return TmToGeodeticNumbers(point, *parameters, datum, decimals, numbers) &&
           ReadBackBothOfFixed(numbers, decimals.degrees, out);
}

} // namespace varnel
