// The reduced-argument sine, cosine and tangent against the C library's long double functions.
#include "geodesy/LongDoubleTrig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace varnel {
namespace {

// |value − reference| in units of the reference's last place.
long double Ulps(long double value, long double reference) {
    if (value == reference) return 0;
    const long double r = std::fabs(reference);
    return std::fabs(value - reference) /
           (std::nextafter(r, std::numeric_limits<long double>::infinity()) - r);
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
    {"SinL", SinL, ::sinl, 1},
    {"CosL", CosL, ::cosl, 1},
    {"SinCosL sine", SineOfPair, ::sinl, 1},
    {"SinCosL cosine", CosineOfPair, ::cosl, 1},
    {"TanL", TanL, ::tanl, 3},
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

// Within π/4, beyond the reduced range and for values that are not numbers the library's own
// functions answer, bit for bit.
TEST(LongDoubleTrig, SmallLargeAndNonFiniteArgumentsGoToTheLibrary) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double x : {0.0L, -0.0L, 1e-30L, 0.3L, -0.7L, 0.785398163397448L, 300.0L, -1e6L, 1e300L}) {
        EXPECT_EQ(SinL(x), ::sinl(x)) << static_cast<double>(x);
        EXPECT_EQ(CosL(x), ::cosl(x)) << static_cast<double>(x);
        EXPECT_EQ(TanL(x), ::tanl(x)) << static_cast<double>(x);
        long double s, c;
        SinCosL(x, s, c);
        EXPECT_EQ(s, ::sinl(x)) << static_cast<double>(x);
        EXPECT_EQ(c, ::cosl(x)) << static_cast<double>(x);
    }
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(SinL(nan)) && std::isnan(CosL(nan)) && std::isnan(TanL(nan)));
    long double s, c;
    SinCosL(-inf, s, c);
    EXPECT_TRUE(std::isnan(SinL(inf)) && std::isnan(CosL(-inf)) && std::isnan(TanL(inf)) && std::isnan(s) &&
                std::isnan(c));
}

} // namespace
} // namespace varnel
