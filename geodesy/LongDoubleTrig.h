// Sine and cosine together in extended precision for the arguments the geodetic routines meet.
// Beyond π/4 the C library reduces every long double argument by its general multi-word method,
// several times the cost of the function itself. Here an argument up to kReducedLimit is reduced
// by the nearest multiple of π/2 held in three parts, the remainder kept as a sum of two long
// doubles. Sine and cosine of a remainder (or of an argument) within π/4 come from a table of
// sin(k/64) and cos(k/64), each held to about 120 bits, turned by the short Taylor series of the
// offset r from k/64 (|r| ≤ 1/128): sin x = S + C·r + (C·(sin r − r) + S·(cos r − 1)), the first
// product exact and the small terms added last. The last rounding is the only sizeable one: both
// stay within 0.51 ulp of the exact values, so within one ulp of the library's. The library answers tiny
// arguments (below 2^-32, zeros with their sign), every argument beyond the reduced range,
// infinities and NaN.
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
// Below this sin x rounds to x and cos x to 1.
inline constexpr long double kTiny = 0x1p-32L;

// sin(k/64) and cos(k/64) for |k| ≤ kTableHalf. The high parts are the values rounded to a
// multiple of 2^-64. The short parts, the values rounded to a multiple of 2^-28, times a multiple
// of 2^-36 below 2^-7 give an exact product, and so does its sum with the other high part.
struct SinCosEntry {
    long double sinHi, cosHi;
    double sinLo, cosLo;       // value − high part
    double sinShort, cosShort; // multiples of 2^-28
    double sinRest, cosRest;   // value − short part
};
inline constexpr int kTableHalf = 51; // k/64 for |k| ≤ 51 covers π/4 and a little more
struct SinCosTable {
    SinCosEntry entries[2 * kTableHalf + 1];
};

// Sums the Taylor series of each entry in pairs of long doubles; called once, on first use.
SinCosTable MakeSinCosTable();

inline const SinCosEntry& TableEntry(int k) {
    static const SinCosTable table = MakeSinCosTable();
    return table.entries[k + kTableHalf];
}

// 1.5 × 2^57: adding it rounds a long double below 2^56 in magnitude to a multiple of 1/64, the
// multiple's integer k in the low bits of the sum's significand.
inline constexpr long double kKnotShifter = 0x1.8p57L;
// 1.5 × 2^27: adding it rounds a long double below 2^26 in magnitude to a multiple of 2^-36.
inline constexpr long double kOffsetSplitter = 0x1.8p27L;
// Taylor coefficients of (sin r − r)/r³ and (cos r − 1)/r²; beyond the first of each, doubles
// are close enough for terms below 2^-30.
inline constexpr long double kS3 = -1.0L / 6;
inline constexpr double kS5 = 1.0 / 120, kS7 = -1.0 / 5040, kS9 = 1.0 / 362880;
inline constexpr double kC2 = -0.5, kC4 = 1.0 / 24, kC6 = -1.0 / 720, kC8 = 1.0 / 40320;

// x = k/64 + r for |x| ≤ π/4 (a little more does no harm): the table's entry for k, r split into
// a multiple of 2^-36 and the rest, and the series sin r − r and cos r − 1. A zero x gives a
// sine of +0 whatever its sign.
struct KernelParts {
    const SinCosEntry* e;
    long double r, r1, r2, sinR, cosR;
};

inline KernelParts PartsOf(long double x) {
    KernelParts p;
    const long double held = x + kKnotShifter;
    std::int64_t mantissa;
    std::memcpy(&mantissa, &held, sizeof mantissa);
    p.e = &TableEntry(static_cast<int>(mantissa - (std::int64_t{3} << 62)));
    const long double r = x - (held - kKnotShifter); // exact, |r| ≤ 1/128
    p.r = r;
    p.r1 = (r + kOffsetSplitter) - kOffsetSplitter;
    p.r2 = r - p.r1;
    const long double z = r * r, z2 = z * z;
    p.sinR = r * z * ((kS3 + z * kS5) + z2 * (kS7 + z * kS9));
    p.cosR = z * ((kC2 + z * kC4) + z2 * (kC6 + z * kC8));
    return p;
}

// sin(x + tail) and cos(x + tail) from x's parts, |tail| < 2^-64; with WithTail false the tail is
// taken as zero. S + C·r + (C·(sin r − r) + S·(cos r − 1)) with the product of
// C's short part and r's first part exact and its sum with S too.
template <bool WithTail> inline long double SineOf(const KernelParts& p, long double tail) {
    const SinCosEntry& e = *p.e;
    long double small = e.sinLo + e.cosShort * p.r2 + e.cosRest * p.r;
    if constexpr (WithTail) small += tail * (e.cosHi - e.sinHi * p.r);
    return (e.sinHi + e.cosShort * p.r1) + (small + (e.cosHi * p.sinR + e.sinHi * p.cosR));
}

template <bool WithTail> inline long double CosineOf(const KernelParts& p, long double tail) {
    const SinCosEntry& e = *p.e;
    long double small = e.cosLo - e.sinShort * p.r2 - e.sinRest * p.r;
    if constexpr (WithTail) small -= tail * (e.sinHi + e.cosHi * p.r);
    return (e.cosHi - e.sinShort * p.r1) + (small + (e.cosHi * p.cosR - e.sinHi * p.sinR));
}

// x − n·π/2 ≈ s + tail with n the nearest integer to x·2/π and |tail| < 2^-64 (half an ulp of s
// and the third part's share); returns n mod 4.
inline unsigned Reduce(long double x, long double& s, long double& tail) {
    const long double held = x * kTwoOverPi + kShifter;
    std::uint64_t mantissa;
    std::memcpy(&mantissa, &held, sizeof mantissa);
    const long double n = held - kShifter;
    const long double a = x - n * kP1; // exact: both near the same multiple
    const long double b = -(n * kP2);  // exact
    s = a + b;
    const long double bb = s - a;
    const long double err = (a - (s - bb)) + (b - bb);
    tail = err - n * kP3;
    return static_cast<unsigned>(mantissa & 3);
}

inline bool Small(long double x) {
    return std::fabs(x) <= kQuarterPi;
}

inline bool Reducible(long double x) {
    return std::fabs(x) < kReducedLimit;
}

// Whether the table kernel answers x directly.
inline bool ForKernel(long double x) {
    const long double a = std::fabs(x);
    return a <= kQuarterPi && a >= kTiny;
}

// sin(x) and cos(x) for a reducible x beyond π/4, from the kernel and the quadrant.
inline void ReducedSinCos(long double x, long double& sine, long double& cosine) {
    long double head, tail;
    const unsigned quadrant = Reduce(x, head, tail);
    const KernelParts p = PartsOf(head);
    const long double s = SineOf<true>(p, tail), c = CosineOf<true>(p, tail);
    switch (quadrant) {
    case 0:
        sine = s, cosine = c;
        break;
    case 1:
        sine = c, cosine = -s;
        break;
    case 2:
        sine = -s, cosine = -c;
        break;
    default:
        sine = -c, cosine = s;
        break;
    }
}

} // namespace trig_detail

inline void SinCosL(long double x, long double& sine, long double& cosine) {
    using namespace trig_detail;
    if (ForKernel(x)) {
        const KernelParts p = PartsOf(x);
        sine = SineOf<false>(p, 0);
        cosine = CosineOf<false>(p, 0);
    } else if (Small(x) || !Reducible(x)) {
        ::sincosl(x, &sine, &cosine);
    } else {
        ReducedSinCos(x, sine, cosine);
    }
}

} // namespace varnel
