// The table kernel's and the reduced-argument sine and cosine against the C library's long double
// and binary128 functions.
#include "geodesy/LongDoubleTrig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace varnel {
namespace {

// The C library's binary128 sine and cosine (glibc 2.26 on): the exact values' stand-in. Clang's
// view of the headers does not declare them.
extern "C" __float128 sinf128(__float128);
extern "C" __float128 cosf128(__float128);

// |value − reference| in units of the reference's last place.
long double Ulps(long double value, long double reference) {
    if (value == reference) return 0;
    const long double r = std::fabs(reference);
    return std::fabs(value - reference) /
           (std::nextafter(r, std::numeric_limits<long double>::infinity()) - r);
}

// |value − exact| in units of the last place of the long double nearest the exact value.
long double UlpsFromExact(long double value, __float128 exact) {
    const long double nearest = static_cast<long double>(exact);
    int exponent;
    std::frexp(nearest, &exponent);
    const __float128 difference = static_cast<__float128>(value) - exact;
    const long double ulps = static_cast<long double>(difference < 0 ? -difference : difference);
    return std::ldexp(ulps, 64 - exponent);
}

struct Function {
    const char* name;
    long double (*ours)(long double);
    long double (*library)(long double);
    long double maxUlps;
};

long double SineOfPair(long double x) {
    long double s, c;
    SinCosL(x, s, c);
    return s;
}

long double CosineOfPair(long double x) {
    long double s, c;
    SinCosL(x, s, c);
    return c;
}

const Function kFunctions[] = {
    {"SinCosL sine", SineOfPair, ::sinl, 1},
    {"SinCosL cosine", CosineOfPair, ::cosl, 1},
};

// A dense grid over ±9π/2 (every quadrant, the multiples of π/2 and of φ that the projection
// series take) and arguments within a few ulps of the multiples of π/4 and π/2.
TEST(LongDoubleTrig, AgreesWithTheLibraryWithinItsBound) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (const Function& f : kFunctions) {
        long double worst = 0, at = 0;
        auto check = [&](long double x) {
            const long double u = Ulps(f.ours(x), f.library(x));
            if (u > worst) worst = u, at = x;
        };
        for (long double x = -14.2L; x <= 14.2L; x += 0.000731L)
            check(x);
        for (int k = -12; k <= 12; ++k) {
            long double x = k * pi / 4;
            for (int step = 0; step < 8; ++step) {
                check(x);
                check(-x);
                x = std::nextafter(x, 100.0L);
            }
        }
        EXPECT_LE(worst, f.maxUlps) << f.name << " at " << static_cast<double>(at);
    }
}

// Arguments the table kernel meets, each set named after the edge it probes: the ranges of
// latitudes and longitudes (radians) and of their multiples in the projection series, zero and
// tiny arguments, π/4 and the multiples of π/2 within a few ulps, the table's knots k/64 and the
// midpoints between them where the knot changes.
struct ArgumentSet {
    const char* name;
    std::vector<long double> arguments;
};

// count arguments spread over [lo, hi] with every bit of the significand in use.
std::vector<long double> Spread(long double lo, long double hi, int count) {
    std::mt19937_64 bits(20261214);
    std::vector<long double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(lo + (hi - lo) * std::ldexp(static_cast<long double>(bits()), -64));
    return out;
}

// value and the `steps` long doubles either side of it, and the same with the sign changed.
std::vector<long double> Around(const std::vector<long double>& values, int steps) {
    std::vector<long double> out;
    for (long double value : values) {
        long double up = value, down = value;
        for (int i = 0; i <= steps; ++i) {
            for (long double x : {up, down})
                out.insert(out.end(), {x, -x});
            up = std::nextafter(up, 1000.0L);
            down = std::nextafter(down, -1000.0L);
        }
    }
    return out;
}

std::vector<ArgumentSet> ArgumentSets() {
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<long double> knots, quadrantBorders;
    for (int k = 0; k <= 51; ++k)
        knots.insert(knots.end(), {k / 64.0L, (k + 0.5L) / 64});
    for (int k = 1; k <= 16; ++k)
        quadrantBorders.push_back(k * pi / 2);
    std::vector<ArgumentSet> sets = {
        {"longitudes −π..π", Spread(-pi, pi, 40000)},
        {"latitudes", Spread(-pi / 2, pi / 2, 20000)},
        {"within π/4", Spread(-pi / 4, pi / 4, 20000)},
        {"series multiples 2φ..8φ", Spread(-4 * pi, 4 * pi, 20000)},
        {"reduced range", Spread(-255.9L, 255.9L, 5000)},
        {"first knot", Spread(-1 / 64.0L, 1 / 64.0L, 5000)},
        {"tiny", {0x1p-40L, 0x1p-32L, 0x1p-31L, 1e-9L, 3e-7L, 0x1p-20L, 1e-4L, -1e-4L, -0x1p-32L}},
        {"π/4", Around({pi / 4}, 64)},
        {"knots and midpoints", Around(knots, 3)},
        {"quadrant borders", {}},
    };
    for (long double border : quadrantBorders)
        for (long double x : Around({border}, 8))
            sets.back().arguments.push_back(x);
    return sets;
}

// Sine and cosine, alone and as a pair, against the library (at most one ulp apart) and against
// its binary128 functions (within 0.51 ulp: the kernel's last rounding is its only sizeable one);
// sin² + cos² within two ulps of 1, and the sine odd and the cosine even exactly.
TEST(LongDoubleTrig, SineAndCosineOverTheArgumentsTheRoutinesMeet) {
    for (const ArgumentSet& set : ArgumentSets()) {
        long double worstLibrary = 0, worstExact = 0, worstSquares = 0;
        long double atLibrary = 0, atExact = 0, atSquares = 0;
        int asymmetric = 0;
        for (long double x : set.arguments) {
            long double s, c, sMirrored, cMirrored;
            SinCosL(x, s, c);
            SinCosL(-x, sMirrored, cMirrored);
            if (sMirrored != -s || cMirrored != c) ++asymmetric;
            const long double library = std::max(Ulps(s, ::sinl(x)), Ulps(c, ::cosl(x)));
            if (library > worstLibrary) worstLibrary = library, atLibrary = x;
            const long double exact = std::max(UlpsFromExact(s, sinf128(x)), UlpsFromExact(c, cosf128(x)));
            if (exact > worstExact) worstExact = exact, atExact = x;
            const __float128 squares = static_cast<__float128>(s) * s + static_cast<__float128>(c) * c - 1;
            const long double squaresUlps =
                static_cast<long double>(squares < 0 ? -squares : squares) * 0x1p64L;
            if (squaresUlps > worstSquares) worstSquares = squaresUlps, atSquares = x;
        }
        EXPECT_LE(worstLibrary, 1) << set.name << " at " << static_cast<double>(atLibrary);
        EXPECT_LE(worstExact, 0.51L) << set.name << " at " << static_cast<double>(atExact);
        EXPECT_LE(worstSquares, 2) << set.name << " at " << static_cast<double>(atSquares);
        EXPECT_EQ(asymmetric, 0) << set.name;
    }
}

// Tiny arguments, those beyond the reduced range and values that are not numbers go to the
// library's own functions, bit for bit, the sign of a zero included.
TEST(LongDoubleTrig, TinyLargeAndNonFiniteArgumentsGoToTheLibrary) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double x : {0.0L, -0.0L, 1e-30L, -0x1p-33L, 300.0L, -1e6L, 1e300L}) {
        long double s, c;
        SinCosL(x, s, c);
        EXPECT_EQ(s, ::sinl(x)) << static_cast<double>(x);
        EXPECT_EQ(std::signbit(s), std::signbit(::sinl(x))) << static_cast<double>(x);
        EXPECT_EQ(c, ::cosl(x)) << static_cast<double>(x);
    }
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double x : {nan, inf, -inf}) {
        long double s, c;
        SinCosL(x, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << static_cast<double>(x);
    }
}

} // namespace
} // namespace varnel
