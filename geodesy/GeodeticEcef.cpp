#include "geodesy/GeodeticEcef.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/ArcTangent.h"
#include "geodesy/LongDoubleTrig.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstring>

namespace varnel {
namespace {

// What the conversions derive from an ellipsoid's a and f alone, by the operations each point would
// use. Points come one after the other on one ellipsoid, so the last two ellipsoids met on this
// thread are kept (a datum conversion meets two).
struct EllipsoidTerms {
    unsigned char a[10], f[10]; // the bytes of the values
    long double e2;             // the square of e = √(f (2 − f))
    long double b;              // a (1 − f)
    long double bowringZ;       // e² / (1 − e²) · b
    long double bowringP;       // e² · a
};

const EllipsoidTerms& Terms(long double a, long double f) {
    thread_local EllipsoidTerms kept[2];
    thread_local int valid = 0, last = 0;
    for (int i = 0; i < valid; ++i)
        if (std::memcmp(kept[i].a, &a, 10) == 0 && std::memcmp(kept[i].f, &f, 10) == 0) return kept[i];
    last = valid < 2 ? valid++ : 1 - last;
    EllipsoidTerms& t = kept[last];
    std::memcpy(t.a, &a, 10);
    std::memcpy(t.f, &f, 10);
    const long double e = std::sqrt(f * (2 - f));
    t.e2 = e * e;
    t.b = a * (1 - f);
    t.bowringZ = t.e2 / (1 - t.e2) * t.b;
    t.bowringP = t.e2 * a;
    return t;
}

} // namespace

void GeodeticToEcefValues(long double latitude, long double longitude, long double height, long double a,
                          long double f, long double (&xyz)[3]) {
    const long double e2 = Terms(a, f).e2;
    const long double phi = DegreesToRadians(latitude);
    const long double lambda = DegreesToRadians(longitude);
    long double sinPhi = 0, cosPhi = 0, sinLambda = 0, cosLambda = 0;
    SinCosL(phi, sinPhi, cosPhi);
    SinCosL(lambda, sinLambda, cosLambda);
    const long double n = a / std::sqrt(1 - sinPhi * sinPhi * e2);
    xyz[0] = cosLambda * (cosPhi * (n + height));
    xyz[1] = sinLambda * (cosPhi * (n + height));
    xyz[2] = sinPhi * ((1 - e2) * n + height);
}

std::string GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                           long double f) {
    long double xyz[3];
    GeodeticToEcefValues(latitude, longitude, height, a, f, xyz);
    return FloatToStr(xyz[0]) + '\t' + FloatToStr(xyz[1]) + '\t' + FloatToStr(xyz[2]);
}

long double EquatorialAngle(long double X, long double Y) {
    if (X > 0) return AtanL(Y / X);
    if (X < 0) return Y >= 0 ? AtanL(Y / X) + kPi : AtanL(Y / X) - kPi;
    if (Y > 0) return kPi / 2;
    if (Y < 0) return -kPi / 2;
    return 0;
}

namespace {

// Bowring's latitude of (p, Z) as the numerator and denominator of its tangent. False where the
// tangent is not finite (the origin, infinite or not-a-number coordinates).
bool BowringStart(long double p, long double Z, long double a, const EllipsoidTerms& terms, long double& num,
                  long double& den) {
    const long double u = Z * a, v = p * terms.b;
    const long double toUnit = 1 / std::sqrt(u * u + v * v);
    const long double sinBeta = u * toUnit, cosBeta = v * toUnit;
    num = Z + terms.bowringZ * (sinBeta * sinBeta * sinBeta);
    den = p - terms.bowringP * (cosBeta * cosBeta * cosBeta);
    return std::isfinite(num / den);
}

} // namespace

bool IterateEcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           int maxRounds, GeodeticRadians& out, bool withHeight) {
    const EllipsoidTerms& terms = Terms(a, f);
    const long double e2 = terms.e2;
    const long double p = std::sqrt(X * X + Y * Y);
    const long double lambda = EquatorialAngle(X, Y);
    long double phi = 0;
    long double h = 0;
    // sin of the latitude a round starts from: the sine the round before took of its own result.
    long double sinPrevious = 0;
    // A round's latitude has the tangent (Z / p) / (1 − e² n / (n + h)), from the prime vertical
    // radius n at the sine the round starts from and the height it starts from.
    const auto tangentOfRound = [&] {
        const long double n = a / std::sqrt(1 - e2 * (sinPrevious * sinPrevious));
        return (Z / p) * 1 / (1 - e2 * n / (n + h));
    };
    int rounds = 0;
    bool settled = false;
    // Bowring's start off the polar caps (|Z| ≤ 100 p, latitudes below about 89.4°); nearer the axis
    // the height is too sensitive to the last latitude digits, and the rounds start from latitude 0.
    long double num = 0, den = 0;
    const bool fromBowring = std::fabs(Z) <= 100 * p && BowringStart(p, Z, a, terms, num, den);
    if (fromBowring) {
        if (maxRounds > 0) ++rounds;
        // The first round from Bowring's latitude t₀ = num / den and the height there, n₀ + h₀ =
        // p / cos: its tangent is Z / (p − e² a den / √(den² + (1 − e²) num²)).
        const long double tangent =
            Z / (p - terms.bowringP * den / std::sqrt(den * den + (1 - e2) * (num * num)));
        phi = AtanL(tangent);
        // |atan t − atan t₀| ≤ |(t − t₀) / (1 + t t₀)|: below half the step, the change from the
        // start's latitude is below the step without taking its arc tangent.
        settled = std::fabs(tangent * den - num) < 0.5e-12L * std::fabs(den + tangent * num) ||
                  !(std::fabs(phi - AtanL(num / den)) > 1e-12L);
        const long double secantSquared = 1 + tangent * tangent; // 1 / cos²
        if (!(secantSquared < 1e20L)) return false;              // |cos| ≤ 1e-10
        // The height there, p / cos − n, with the sine the next round would start from.
        if (!settled || withHeight) {
            const long double secant = std::sqrt(secantSquared);
            sinPrevious = tangent / secant;
            h = p * secant - a / std::sqrt(1 - sinPrevious * sinPrevious * e2);
        }
    }
    long double cosPhi = 1;
    while (!settled) {
        if (maxRounds > 0) {
            if (rounds == maxRounds) break;
            ++rounds;
        }
        const long double previous = phi;
        phi = AtanL(tangentOfRound());
        long double sinPhi = 0;
        SinCosL(phi, sinPhi, cosPhi);
        if (!(std::fabs(cosPhi) > 1e-10L)) return false;
        h = p / cosPhi - a / std::sqrt(1 - sinPhi * sinPhi * e2);
        sinPrevious = sinPhi;
        settled = !(std::fabs(phi - previous) > 1e-12L);
    }
    // On the polar caps p / cos − n loses the height: it moves by (n + h) tan φ per radian of
    // latitude, millimetres for the last latitude digits next to the pole. There the height is
    // p cos φ + Z sin φ − a √(1 − e² sin² φ), which a small error of φ leaves unchanged to first
    // order; off the caps p / cos − n is kept.
    if (!fromBowring && withHeight)
        h = p * cosPhi + Z * sinPrevious - a * std::sqrt(1 - sinPrevious * sinPrevious * e2);
    out.latitude = phi;
    out.longitude = lambda;
    out.height = h;
    return true;
}

std::string EcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           const OutputPrecisions& precisions) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g)) return "";
    const int degrees = DegreeDecimals(precisions);
    const int distance = DistanceDecimals(precisions);
    return FloatToStrFixed(RadiansToDegrees(g.latitude), degrees) + '\t' +
           FloatToStrFixed(RadiansToDegrees(g.longitude), degrees) + '\t' +
           FloatToStrFixed(g.height, distance);
}

bool EcefToGeodeticAngles(long double X, long double Y, long double Z, long double a, long double f,
                          const OutputPrecisions& precisions, long double (&angles)[2]) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g, false)) return false;
    const int degrees = DegreeDecimals(precisions);
    static_cast<void>(
        DistanceDecimals(precisions)); // read as for the height's text: a bad setting throws alike
    return ReadBackFixed(RadiansToDegrees(g.latitude), degrees, angles[0]) &&
           ReadBackFixed(RadiansToDegrees(g.longitude), degrees, angles[1]);
}

namespace {

// The geodetic position of X, Y, Z in degrees (latitude, longitude) and metres, each taken by `take`
// (value, decimals, out), which may refuse it.
template <int N, typename F>
bool TakeGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                  const ResultDecimals& decimals, long double (&out)[N], F&& take) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g, N == 3)) return false;
    if (!take(RadiansToDegrees(g.latitude), decimals.degrees, out[0]) ||
        !take(RadiansToDegrees(g.longitude), decimals.degrees, out[1]))
        return false;
    if constexpr (N == 3) return take(g.height, decimals.distance, out[2]);
    return true;
}

} // namespace

bool EcefToGeodeticAngles(long double X, long double Y, long double Z, long double a, long double f,
                          const ResultDecimals& decimals, long double (&angles)[2]) {
    return TakeGeodetic(X, Y, Z, a, f, decimals, angles,
                        [](long double v, int d, long double& out) { return ReadBackFixed(v, d, out); });
}

bool EcefToGeodeticWritten(long double X, long double Y, long double Z, long double a, long double f,
                           const ResultDecimals& decimals, long double (&blh)[3]) {
    return TakeGeodetic(X, Y, Z, a, f, decimals, blh,
                        [](long double v, int d, long double& out) { return FixedWrittenValue(v, d, out); });
}

bool EcefToGeodeticAnglesWritten(long double X, long double Y, long double Z, long double a, long double f,
                                 const ResultDecimals& decimals, long double (&angles)[2]) {
    return TakeGeodetic(X, Y, Z, a, f, decimals, angles,
                        [](long double v, int d, long double& out) { return FixedWrittenValue(v, d, out); });
}

bool EcefToGeodeticValues(long double X, long double Y, long double Z, long double a, long double f,
                          const OutputPrecisions& precisions, long double (&blh)[3]) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g)) return false;
    const int degrees = DegreeDecimals(precisions);
    const int distance = DistanceDecimals(precisions);
    return ReadBackFixed(RadiansToDegrees(g.latitude), degrees, blh[0]) &&
           ReadBackFixed(RadiansToDegrees(g.longitude), degrees, blh[1]) &&
           ReadBackFixed(g.height, distance, blh[2]);
}

} // namespace varnel
