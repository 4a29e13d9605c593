/*
 * Computes the length of the geodesic between two points given in degrees on an ellipsoid with
 * semi-major axis a and flattening f. It iterates on the longitude on the auxiliary sphere until
 * that longitude settles. It then applies the A and B series to the angles left by the last round.
 * The loop's final sinSigma, cosSigma, sigma, cos2Alpha and cos2SigmaM are the only state that
 * feeds the closing series.
 */
#include "geodesy/Vincenty.h"

#include "geodesy/AngleUnits.h"

#include <cmath>

namespace varnel {

long double VincentyInverse(long double a, long double f, long double latitude1, long double longitude1,
                            long double latitude2, long double longitude2) {
    const long double phi1 = latitude1 * kPi / 180;
    const long double phi2 = latitude2 * kPi / 180;
    const long double b = a * (1 - f);
    // Reduced latitudes from tan u = (1 − f) tan φ; with f = 0 they equal the geodetic latitudes.
    const long double u1 = std::atan((1 - f) * std::tan(phi1));
    const long double u2 = std::atan((1 - f) * std::tan(phi2));
    const long double bigL = longitude2 * kPi / 180 - longitude1 * kPi / 180;
    const long double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
    const long double sinU2 = std::sin(u2), cosU2 = std::cos(u2);

    long double lambda = bigL;
    // Starting previous 1e-5 away from lambda makes the loop condition true on entry, so at least
    // one round always runs; without it sigma would stay 0 and the distance would be 0.
    long double previous = bigL + 0.00001L;
    long double sinAlpha = 0, cos2Alpha = 0, cos2SigmaM = 0, c = 0, sinSigma = 0, cosSigma = 0, sigma = 0;
    // Stops once lambda moves by at most 1e-12 rad, or after 100 rounds, in which case the state
    // of round 100 is used.
    for (int round = 0; std::fabs(lambda - previous) > 1e-12L && round < 100; ++round) {
        previous = lambda;
        const long double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const long double q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt((cosU2 * sinLambda) * (cosU2 * sinLambda) + q * q);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        // Coincident points give sigma 0 and sinSigma 0; sinAlpha is set to 0 instead of dividing
        // 0 by 0.
        sinAlpha = sigma == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
        const long double cosAlpha = std::cos(std::asin(sinAlpha));
        cos2Alpha = cosAlpha * cosAlpha;
        // Both points on the equator give cos²α = 0; the term is taken as 0 rather than dividing
        // by zero.
        cos2SigmaM = cos2Alpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cos2Alpha;
        c = (f / 16) * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        lambda = bigL +
                 (1 - c) * f * sinAlpha *
                     (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
    }

    // u² = cos²α (a² − b²) / b², which is zero for a sphere, so A = 1 and B = 0 there.
    const long double u2Big = cos2Alpha * (a * a - b * b) / (b * b);
    const long double bigA = 1 + (u2Big / 16384) * (4096 + u2Big * (-768 + u2Big * (320 - 175 * u2Big)));
    const long double bigB = (u2Big / 1024) * (256 + u2Big * (-128 + u2Big * (74 - 47 * u2Big)));
    const long double deltaSigma =
        bigB * sinSigma *
        (cos2SigmaM + (bigB / 4) * (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1) -
                                    (bigB / 6) * cos2SigmaM * (4 * sinSigma * sinSigma - 3) *
                                        (4 * cos2SigmaM * cos2SigmaM - 3)));
    // For a = 6378137, f = 0, from (0, 0) to (0, 90): c = 0, lambda settles after two rounds,
    // sigma = π/2, A = 1 and B = 0, so the result is a·π/2 ≈ 10018754.17 m.
    return b * bigA * (sigma - deltaSigma);
}

} // namespace varnel
