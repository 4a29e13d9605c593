#include "geodesy/ArcTangent.h"

#include <cmath>

namespace varnel {
namespace {

constexpr int kSteps = 64; // table points k / 64, k = 0 .. 64

// atan(k / 64) from the library, made once.
struct Table {
    long double atan[kSteps + 1];
    Table() {
        for (int k = 0; k <= kSteps; ++k)
            atan[k] = ::atanl(static_cast<long double>(k) / kSteps);
    }
};

const Table& TheTable() {
    static const Table table;
    return table;
}

// π/2 = kHalfPi + kHalfPiLow.
constexpr long double kHalfPi = 0xc90fdaa22168c235p-63L;
constexpr long double kHalfPiLow = -0xece675d1fc8f8cbbp-129L;

// The series of atan u past its first term, for |u| ≤ 1/128: its sixth term lies below 2^-72 of u.
long double SeriesTail(long double u) {
    const long double u2 = u * u, u4 = u2 * u2;
    return u * u2 * ((-1.0L / 3 + u2 * (1.0L / 5)) + u4 * (-1.0L / 7 + u2 * (1.0L / 9)));
}

// atan a for 0 ≤ a ≤ 1: atan c + atan u with c = k / 64 nearest a and u = (a − c) / (1 + a c), so
// |u| ≤ 1/128 (a hair more where a rounds to a double on the border between two points). a − c is
// exact.
long double AtanUnit(long double a) {
    const long k = std::lrint(static_cast<double>(a) * kSteps);
    const long double c = static_cast<long double>(k) * (1.0L / kSteps);
    const long double u = (a - c) / (1 + a * c);
    return TheTable().atan[k] + (u + SeriesTail(u));
}

// atan a for a > 1: π/2 − atan(1/a), with c = k / 64 next to 1/a and atan(1/a) = atan c + atan u,
// u = (1/a − c) / (1 + c/a) = (1 − a c) / (a + c). The rounding of a c is below 2^-65, within a
// quarter of a unit of the result's last place.
long double AtanAbove(long double a) {
    const long k = std::lrint(kSteps / static_cast<double>(a));
    const long double c = static_cast<long double>(k) * (1.0L / kSteps);
    const long double u = (1 - a * c) / (a + c);
    return (kHalfPi - (TheTable().atan[k] + (u + SeriesTail(u)))) + kHalfPiLow;
}

} // namespace

long double AtanL(long double x) {
    if (!std::isfinite(x)) return ::atanl(x);
    const long double a = std::fabs(x);
    const long double r = a <= 1 ? AtanUnit(a) : AtanAbove(a);
    return std::signbit(x) ? -r : r;
}

} // namespace varnel
