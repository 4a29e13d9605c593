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

// atan a for 0 ≤ a ≤ 1: atan c + atan u with c = k / 64 nearest a and u = (a − c) / (1 + a c), so
// |u| ≤ 1/128 and the series' sixth term lies below 2^-72 of u. a − c is exact.
long double AtanUnit(long double a) {
    const long k = std::lrint(static_cast<double>(a * kSteps));
    const long double c = static_cast<long double>(k) / kSteps;
    const long double u = (a - c) / (1 + a * c);
    const long double u2 = u * u;
    const long double tail = u * u2 * (-1.0L / 3 + u2 * (1.0L / 5 + u2 * (-1.0L / 7 + u2 * (1.0L / 9))));
    return TheTable().atan[k] + (u + tail);
}

} // namespace

long double AtanL(long double x) {
    if (!std::isfinite(x)) return ::atanl(x);
    const long double a = std::fabs(x);
    const long double r = a <= 1 ? AtanUnit(a) : (kHalfPi - AtanUnit(1 / a)) + kHalfPiLow;
    return std::signbit(x) ? -r : r;
}

} // namespace varnel
