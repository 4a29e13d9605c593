// The table arc tangent against the C library's long double atan.
#include "geodesy/ArcTangent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace varnel {
namespace {

// Error measured in steps of the long double spacing just above |reference|; equal values,
// including equal infinities, return 0 before the subtraction.
long double Ulps(long double value, long double reference) {
    if (value == reference) return 0;
    const long double r = std::fabs(reference);
    return std::fabs(value - reference) /
           (std::nextafter(r, std::numeric_limits<long double>::infinity()) - r);
}

TEST(ArcTangent, WithinTwoUnitsOfTheLibraryOverTheTangentsOfLatitudesAndTheTableBorders) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    std::vector<long double> xs = {0.0L,   1.0L,  1e-4000L, std::numeric_limits<long double>::denorm_min(),
                                   1e-30L, 1e30L, 1e4000L,  std::numeric_limits<long double>::max()};
    // Every table point and the borders between them, with their neighbours, and their reciprocals.
    for (int k = 0; k <= 128; ++k) {
        // Every k/128 for k from 0 to 128, the long doubles next to each, and their reciprocals.
        // The x > 0 filter drops zero and the downward neighbour of zero.
        const long double c = k / 128.0L;
        for (const long double x : {c, std::nextafter(c, 0.0L), std::nextafter(c, inf)})
            if (x > 0) xs.insert(xs.end(), {x, 1 / x});
    }
    // Tangents of latitudes from 0 to 90° (and the ratios Y / X of longitudes), and a random spread.
    for (int i = 0; i <= 90000; ++i)
        xs.push_back(std::tan(i * 1e-3L * 3.14159265358979323846L / 180));
    // Fixed seed 7, so every run checks the same points. The 2^-60 term fills bits below a
    // double's mantissa.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-40, 40), mantissa(1, 2);
    for (int i = 0; i < 200000; ++i)
        xs.push_back(static_cast<long double>(mantissa(random)) * std::exp2(exponent(random)) +
                     static_cast<long double>(mantissa(random)) * 0x1p-60L);
    long double worst = 0;
    for (const long double x : xs)
        for (const long double signed_ : {x, -x}) {
            const long double ulps = Ulps(AtanL(signed_), ::atanl(signed_));
            ASSERT_LE(ulps, 2) << static_cast<double>(signed_);
            worst = std::max(worst, ulps);
        }
    // The largest error seen is kept as a test property; the assertion above stops the test at the
    // first value over two units.
    RecordProperty("worst_ulps", std::to_string(static_cast<double>(worst)));
}

// Infinities must match the library exactly, NaN must stay NaN, and the sign of zero must pass
// through.
TEST(ArcTangent, SignsZerosInfinitiesAndNotANumber) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(AtanL(inf), ::atanl(inf));
    EXPECT_EQ(AtanL(-inf), ::atanl(-inf));
    EXPECT_TRUE(std::isnan(AtanL(std::numeric_limits<long double>::quiet_NaN())));
    EXPECT_EQ(AtanL(0.0L), 0.0L);
    EXPECT_FALSE(std::signbit(AtanL(0.0L)));
    EXPECT_TRUE(std::signbit(AtanL(-0.0L)));
    EXPECT_EQ(AtanL(-1.0L), -AtanL(1.0L));
}

} // namespace
} // namespace varnel
