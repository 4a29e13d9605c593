#include "geodesy/GeodeticEcef.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/ArcTangent.h"
#include "geodesy/LongDoubleTrig.h"

#include <cmath>

namespace varnel {

TEllipsoidEcef::TEllipsoidEcef(long double a, long double f) : a_(a), f_(f) {
    const long double e = std::sqrt(f * (2 - f));
    e2_ = e * e;
    b_ = a * (1 - f);
    bowringZ_ = e2_ / (1 - e2_) * b_;
    bowringP_ = e2_ * a;
}

void TEllipsoidEcef::Forward(long double latitude, long double longitude, long double height,
                             long double (&xyz)[3]) const {
    const long double e2 = e2_;
    const long double a = a_;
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

long double EquatorialAngle(long double X, long double Y) {
    if (X > 0) return AtanL(Y / X);
    if (X < 0) return Y >= 0 ? AtanL(Y / X) + kPi : AtanL(Y / X) - kPi;
    if (Y > 0) return kPi / 2;
    if (Y < 0) return -kPi / 2;
    return 0;
}

namespace {

// Bowring's latitude of (p, Z) on the ellipsoid a, b = a (1 − f) as the numerator and denominator of
// its tangent, with bowringZ = e² / (1 − e²) · b and bowringP = e² · a. False where the tangent is
// not finite (the origin, infinite or not-a-number coordinates).
bool BowringStart(long double p, long double Z, long double a, long double b, long double bowringZ,
                  long double bowringP, long double& num, long double& den) {
    const long double u = Z * a, v = p * b;
    const long double toUnit = 1 / std::sqrt(u * u + v * v);
    const long double sinBeta = u * toUnit, cosBeta = v * toUnit;
    num = Z + bowringZ * (sinBeta * sinBeta * sinBeta);
    den = p - bowringP * (cosBeta * cosBeta * cosBeta);
    return std::isfinite(num / den);
}

} // namespace

bool TEllipsoidEcef::Reverse(long double X, long double Y, long double Z, GeodeticRadians& out,
                             bool withHeight, int maxRounds) const {
    const long double a = a_;
    const long double e2 = e2_;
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
    const bool fromBowring =
        std::fabs(Z) <= 100 * p && BowringStart(p, Z, a, b_, bowringZ_, bowringP_, num, den);
    if (fromBowring) {
        if (maxRounds > 0) ++rounds;
        // The first round from Bowring's latitude t₀ = num / den and the height there, n₀ + h₀ =
        // p / cos: its tangent is Z / (p − e² a den / √(den² + (1 − e²) num²)).
        const long double tangent = Z / (p - bowringP_ * den / std::sqrt(den * den + (1 - e2) * (num * num)));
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

bool TEllipsoidEcef::Reverse(long double X, long double Y, long double Z, const TRounding& rounding,
                             long double (&blh)[3]) const {
    GeodeticRadians g;
    return Reverse(X, Y, Z, g) && rounding.Geodetic(g, blh);
}

bool TEllipsoidEcef::Reverse(long double X, long double Y, long double Z, const TRounding& rounding,
                             long double (&angles)[2]) const {
    GeodeticRadians g;
    return Reverse(X, Y, Z, g, false) && rounding.Geodetic(g, angles);
}

} // namespace varnel
