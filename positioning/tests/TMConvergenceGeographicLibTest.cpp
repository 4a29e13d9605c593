// The grid convergence and point scale of Redfearn's series against GeographicLib's exact transverse
// Mercator.
#include "positioning/TextRoutines.h"

#include <GeographicLib/TransverseMercator.hpp>
#include <gtest/gtest.h>

using varnel::TMScaleAndConvergence;

namespace {
constexpr double kWgsA = 6378137.0;
}

// GeographicLib's exact transverse Mercator; its convergence has the opposite sign.
TEST(TMScaleAndConvergence, AgreesWithGeographicLib) {
    const double f = 1 / 298.257223563;
    const GeographicLib::TransverseMercator tm(kWgsA, f, 0.9996);
    for (double latitude : {-60.0, -35.5, 0.0, 12.0, 41.0, 70.0})
        for (double dLon : {-3.0, -1.2, 0.5, 2.0, 3.0}) {
            const double cm = 33;
            double x, y, gamma, k;
            tm.Forward(cm, latitude, cm + dLon, x, y, gamma, k);
            const auto convergence =
                TMScaleAndConvergence("GrdConv", kWgsA, f, latitude, cm + dLon, cm, 0, 0.9996, 500000, 0);
            const auto scale =
                TMScaleAndConvergence("PtScFac", kWgsA, f, latitude, cm + dLon, cm, 0, 0.9996, 500000, 0);
            EXPECT_NEAR(static_cast<double>(convergence), -gamma, 1e-7) << latitude << " " << dLon;
            EXPECT_NEAR(static_cast<double>(scale), k, 1e-8) << latitude << " " << dLon;
        }
}
