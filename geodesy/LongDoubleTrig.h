// Sine, cosine and tangent in extended precision for the arguments the geodetic routines meet.
// Beyond π/4 the C library reduces every long double argument by its general multi-word method,
// several times the cost of the function itself. Here an argument up to kReducedLimit is reduced
// by the nearest multiple of π/2 held in three parts, the remainder kept as a sum of two long
// doubles, and the library's own kernel (the argument within π/4, its fast path) does the rest;
// the remainder's low part enters through the first-order term. Sine and cosine stay within one
// ulp of the library's, the tangent within three; the library answers every other argument.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnel {
namespace trig_detail {

// π/2 = kP1 + kP2 + kP3: the first two parts carry 56 significant bits, so their products with
// an integer below 2^8 are exact; the third rounds the rest to 64 bits.
inline constexpr long double kP1 = 0xc90fdaa22168c2p-55L;
inline constexpr long double kP2 = 0xd313198a2e0370p-113L;
inline constexpr long double kP3 = 0xe68948127044533ep-178L;
inline constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
inline constexpr long double kQuarterPi = 0xc90fdaa22168c235p-64L;
// 1.5 × 2^63: adding it rounds a long double below 2^62 in magnitude to an integer.
inline constexpr long double kShifter = 0x1.8p63L;
inline constexpr long double kReducedLimit = 256;

// x − n·π/2 = hi + lo with n the nearest integer to x·2/π; returns n mod 4.
inline unsigned Reduce(long double x, long double& hi, long double& lo) {
    const long double held = x * kTwoOverPi + kShifter;
    std::uint64_t mantissa;
    std::memcpy(&mantissa, &held, sizeof mantissa);
    const long double n = held - kShifter;
    const long double a = x - n * kP1; // exact: both near the same multiple
    const long double b = -(n * kP2);  // exact
    const long double s = a + b;
    const long double bb = s - a;
    const long double err = (a - (s - bb)) + (b - bb);
    const long double tail = err - n * kP3;
    hi = s + tail;
    lo = tail - (hi - s);
    return static_cast<unsigned>(mantissa & 3);
}

inline bool Small(long double x) {
    return std::fabs(x) <= kQuarterPi;
}

inline bool Reducible(long double x) {
    return std::fabs(x) < kReducedLimit;
}

// sin(hi + lo) and cos(hi + lo) from the kernel's values of hi; |lo| is below an ulp of hi.
inline long double SinWithTail(long double s, long double hi, long double lo) {
    return s + lo * (1 - hi * hi / 2);
}

inline long double CosWithTail(long double c, long double hi, long double lo) {
    return c - lo * (hi - hi * hi * hi / 6);
}

} // namespace trig_detail

inline long double SinL(long double x) {
    using namespace trig_detail;
    if (Small(x) || !Reducible(x)) return ::sinl(x);
    long double hi, lo;
    switch (Reduce(x, hi, lo)) {
    case 0:
        return SinWithTail(::sinl(hi), hi, lo);
    case 1:
        return CosWithTail(::cosl(hi), hi, lo);
    case 2:
        return -SinWithTail(::sinl(hi), hi, lo);
    default:
        return -CosWithTail(::cosl(hi), hi, lo);
    }
}

inline long double CosL(long double x) {
    using namespace trig_detail;
    if (Small(x) || !Reducible(x)) return ::cosl(x);
    long double hi, lo;
    switch (Reduce(x, hi, lo)) {
    case 0:
        return CosWithTail(::cosl(hi), hi, lo);
    case 1:
        return -SinWithTail(::sinl(hi), hi, lo);
    case 2:
        return -CosWithTail(::cosl(hi), hi, lo);
    default:
        return SinWithTail(::sinl(hi), hi, lo);
    }
}

inline void SinCosL(long double x, long double& sine, long double& cosine) {
    using namespace trig_detail;
    if (Small(x) || !Reducible(x)) {
        ::sincosl(x, &sine, &cosine);
        return;
    }
    long double hi, lo, s, c;
    const unsigned quadrant = Reduce(x, hi, lo);
    ::sincosl(hi, &s, &c);
    const long double sr = s + lo * c, cr = c - lo * s;
    switch (quadrant) {
    case 0:
        sine = sr, cosine = cr;
        break;
    case 1:
        sine = cr, cosine = -sr;
        break;
    case 2:
        sine = -sr, cosine = -cr;
        break;
    default:
        sine = -cr, cosine = sr;
        break;
    }
}

inline long double TanL(long double x) {
    using namespace trig_detail;
    if (Small(x) || !Reducible(x)) return ::tanl(x);
    long double hi, lo;
    const unsigned quadrant = Reduce(x, hi, lo);
    const long double t = ::tanl(hi);
    // tan′ = 1 + tan²; an odd quadrant gives −1/tan(hi + lo), whose derivative is 1 + 1/tan².
    if ((quadrant & 1) == 0) return t + lo * (1 + t * t);
    return -1 / (t + lo * (1 + t * t));
}

} // namespace varnel
