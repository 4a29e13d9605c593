// The kernel's table of sin(k/64) and cos(k/64). It needs about 120 bits of each value, the C
// library's long double functions give 64, so the Taylor series are summed in pairs of long doubles.
#include "geodesy/LongDoubleTrig.h"

#include <cmath>

namespace varnel {
namespace trig_detail {
namespace {

// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi: about 128 bits.
struct Pair {
    long double hi, lo;
};

Pair FastTwoSum(long double a, long double b) { // |a| ≥ |b| or a = 0
    const long double s = a + b;
    return {s, b - (s - a)};
}

Pair TwoSum(long double a, long double b) {
    const long double s = a + b;
    const long double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with 32 and 31 significant bits, so the products of two halves are exact.
void Split(long double a, long double& hi, long double& lo) {
    const long double c = 0x1.00000001p32L * a;
    hi = c - (c - a);
    lo = a - hi;
}

Pair TwoProduct(long double a, long double b) {
    const long double p = a * b;
    long double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Pair Add(Pair a, Pair b) {
    const Pair s = TwoSum(a.hi, b.hi);
    return FastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

Pair Multiply(Pair a, long double b) {
    const Pair p = TwoProduct(a.hi, b);
    return FastTwoSum(p.hi, p.lo + a.lo * b);
}

Pair Divide(Pair a, long double d) {
    const long double q = a.hi / d;
    const Pair p = TwoProduct(q, d);
    return FastTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo) / d);
}

// Σ (−1)^n x^(2n+first)/(2n+first)! for |x| < 1 and first 0 (cosine) or 1 (sine), to 2^-140.
Pair TaylorSeries(long double x, int first) {
    const long double square = x * x;
    Pair term = {first == 0 ? 1.0L : x, 0};
    Pair sum = {0, 0};
    for (int n = first; std::fabs(term.hi) > 0x1p-140L; n += 2) {
        sum = Add(sum, term);
        term = Divide(Multiply(term, -square), static_cast<long double>((n + 1) * (n + 2)));
    }
    return sum;
}

// The value rounded to a multiple of 2^-bits (|value| ≤ 1).
long double RoundTo(long double value, int bits) {
    return std::ldexp(std::rint(std::ldexp(value, bits)), -bits);
}

void Fill(Pair value, long double& hi, double& lo, double& shortPart, double& rest) {
    hi = RoundTo(value.hi, 64);
    const long double low = (value.hi - hi) + value.lo; // the difference is exact
    const long double s = RoundTo(hi, 28);
    lo = static_cast<double>(low);
    shortPart = static_cast<double>(s);         // 29 bits at most
    rest = static_cast<double>((hi - s) + low); // below 2^-28
}

} // namespace

SinCosTable MakeSinCosTable() {
    SinCosTable table;
    for (int k = 0; k <= kTableHalf; ++k) {
        const long double x = k / 64.0L; // exact
        SinCosEntry& e = table.entries[kTableHalf + k];
        Fill(TaylorSeries(x, 1), e.sinHi, e.sinLo, e.sinShort, e.sinRest);
        Fill(TaylorSeries(x, 0), e.cosHi, e.cosLo, e.cosShort, e.cosRest);
        // Sine odd and cosine even, exactly.
        SinCosEntry& m = table.entries[kTableHalf - k];
        m = e;
        m.sinHi = -e.sinHi, m.sinLo = -e.sinLo, m.sinShort = -e.sinShort, m.sinRest = -e.sinRest;
    }
    return table;
}

} // namespace trig_detail
} // namespace varnel
