#include "positioning/LambertConformalConic.h"
#include "platform/Pi.h"

#include <cmath>

namespace varnel {

namespace {

constexpr double kHalfPi = kPiDouble / 2;
constexpr double kTwoPi = 2 * kPiDouble;
constexpr double kRangeHalfWidth = 40000000.0; // accepted easting and northing half-widths

struct OneParallel {
    double a = 6378137.0;
    double f = 0.0033528106647474805;
    double e = 0.08181919084262188;
    double halfE = 0.040909595421311;
    double n = 0.70710678118655;
    double rho0 = 6388838.2901212;
    double rhoOlat = 6388838.2901211;
    double t0 = 0.41618115138974;
    double phi0 = kPiDouble / 4;
    double lambda0 = 0;
    double falseNorthing = 0;
    double falseEasting = 0;
    double k0 = 1.0;
    double deltaEasting = kRangeHalfWidth;
    double deltaNorthing = kRangeHalfWidth;
};

struct TwoParallels {
    double a = 6378137.0;
    double f = 0.0033528106647474805;
    double e = 0.081819190842621;
    double halfE = 0.040909595421311;
    double lat0 = 0.78669154042193;          // latitude of the equivalent one-parallel projection
    double k0 = 0.99620424745181;            // its scale factor
    double falseNorthing0 = 8204.2214438468; // its false northing
    double phi1 = 40 * kPiDouble / 180;
    double phi2 = 50 * kPiDouble / 180;
    double phi0 = 45 * kPiDouble / 180;
    double lambda0 = 0;
    double falseEasting = 0;
    double falseNorthing = 0;
    double deltaEasting = kRangeHalfWidth;
    double deltaNorthing = kRangeHalfWidth;
};

OneParallel lcc1;
TwoParallels lcc2;

bool Outside(double value, double low, double high) {
    return !std::isfinite(value) || value < low || value > high;
}

double M(double e, double phi) {
    const double s = e * std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - s * s);
}

double T(double e, double phi) {
    const double s = e * std::sin(phi);
    return std::tan(kPiDouble / 4 - phi / 2) / std::pow((1 - s) / (1 + s), e / 2);
}

double Eccentricity(double f) {
    return std::sqrt(2 * f - f * f);
}

unsigned CheckEllipsoid(double a, double f, unsigned axisBit, unsigned flatteningBit) {
    unsigned bits = 0;
    if (!std::isfinite(a) || a <= 0) bits |= axisBit;
    if (Outside(1 / f, 250, 350)) bits |= flatteningBit;
    return bits;
}

unsigned CheckLcc1(double a, double f, double phi0, double lambda0, double falseEasting, double falseNorthing,
                   double k0) {
    unsigned bits = CheckEllipsoid(a, f, kLcc1SemiMajorAxisError, kLcc1InverseFlatteningError);
    if (Outside(phi0, -kLccMaxLatitude, kLccMaxLatitude) || phi0 == 0) bits |= kLcc1OriginLatitudeError;
    if (Outside(lambda0, -kPiDouble, kTwoPi)) bits |= kLcc1CentralMeridianError;
    if (Outside(k0, 0.3, 3)) bits |= kLcc1ScaleFactorError;
    // A false origin that is not a number would make every result one.
    if (!std::isfinite(falseEasting)) bits |= kLcc1EastingError;
    if (!std::isfinite(falseNorthing)) bits |= kLcc1NorthingError;
    return bits;
}

unsigned CheckPoint(double phi, double lambda) {
    unsigned bits = 0;
    if (Outside(phi, -kHalfPi, kHalfPi)) bits |= kLcc1LatitudeError;
    if (Outside(lambda, -kPiDouble, kTwoPi)) bits |= kLcc1LongitudeError;
    return bits;
}

// Puts the two-parallel record's equivalent projection into the one-parallel record.
void SetEquivalentOneParallel() {
    Lcc1SetParameters(lcc2.a, lcc2.f, lcc2.lat0, lcc2.lambda0, lcc2.falseEasting, lcc2.falseNorthing0,
                      lcc2.k0);
}

} // namespace

double Lcc1SetParameters(double a, double f, double phi0, double lambda0, double falseEasting,
                         double falseNorthing, double k0, unsigned* errors) {
    const unsigned bits = CheckLcc1(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
    if (errors) *errors = bits;
    if (bits) return lcc1.n;
    if (lambda0 > kPiDouble) lambda0 -= kTwoPi;
    lcc1.a = a;
    lcc1.f = f;
    lcc1.phi0 = phi0;
    lcc1.lambda0 = lambda0;
    lcc1.falseEasting = falseEasting;
    lcc1.falseNorthing = falseNorthing;
    lcc1.k0 = k0;
    lcc1.e = Eccentricity(f);
    lcc1.halfE = lcc1.e / 2;
    lcc1.n = std::sin(phi0);
    lcc1.t0 = T(lcc1.e, phi0);
    lcc1.rho0 = a * k0 * M(lcc1.e, phi0) / lcc1.n;
    lcc1.rhoOlat = lcc1.rho0;
    return lcc1.n;
}

unsigned Lcc1Forward(double phi, double lambda, double& easting, double& northing) {
    const unsigned bits = CheckPoint(phi, lambda);
    if (bits) return bits;
    double rho = 0;
    if (std::fabs(std::fabs(phi) - kHalfPi) > 1.0e-10) {
        rho = lcc1.rho0 * std::pow(T(lcc1.e, phi) / lcc1.t0, lcc1.n);
    } else if (phi * lcc1.n <= 0) {
        return kLcc1LatitudeError; // the pole away from the apex lies at infinity
    }
    double dLambda = lambda - lcc1.lambda0;
    if (dLambda > kPiDouble) dLambda -= kTwoPi;
    if (dLambda < -kPiDouble) dLambda += kTwoPi;
    const double theta = lcc1.n * dLambda;
    easting = rho * std::sin(theta) + lcc1.falseEasting;
    northing = lcc1.rhoOlat - rho * std::cos(theta) + lcc1.falseNorthing;
    return 0;
}

unsigned Lcc1Inverse(double easting, double northing, double& phi, double& lambda) {
    unsigned bits = 0;
    if (Outside(easting, lcc1.falseEasting - lcc1.deltaEasting, lcc1.falseEasting + lcc1.deltaEasting))
        bits |= kLcc1EastingError;
    if (Outside(northing, lcc1.falseNorthing - lcc1.deltaNorthing, lcc1.falseNorthing + lcc1.deltaNorthing))
        bits |= kLcc1NorthingError;
    if (bits) return bits;

    double dx = easting - lcc1.falseEasting;
    double r = lcc1.rhoOlat - (northing - lcc1.falseNorthing);
    double rho = std::sqrt(dx * dx + r * r);
    if (lcc1.n < 0) {
        rho = -rho;
        dx = -dx;
        r = -r;
    }
    if (rho == 0) {
        phi = lcc1.n > 0 ? kHalfPi : -kHalfPi;
        lambda = lcc1.lambda0;
        return 0;
    }
    const double theta = std::atan2(dx, r);
    const double t = lcc1.t0 * std::pow(rho / lcc1.rho0, 1 / lcc1.n);
    double latitude = kHalfPi - 2 * std::atan(t);
    int rounds = 0;
    for (;;) {
        const double previous = latitude;
        const double s = lcc1.e * std::sin(previous);
        latitude = kHalfPi - 2 * std::atan(t * std::pow((1 - s) / (1 + s), lcc1.halfE));
        ++rounds;
        if (std::fabs(latitude - previous) <= 4.85e-10 || rounds == 30) break;
    }
    if (rounds == 30) return kLcc1NorthingError;
    double longitude = theta / lcc1.n + lcc1.lambda0;

    if (std::fabs(latitude) < 2.0e-7) latitude = 0;
    if (latitude > kHalfPi)
        latitude = kHalfPi;
    else if (latitude < -kHalfPi)
        latitude = -kHalfPi;
    if (longitude > kPiDouble) {
        if (longitude - kPiDouble < 3.5e-6)
            longitude = kPiDouble;
        else
            longitude -= kTwoPi;
    }
    if (longitude < -kPiDouble) {
        if (std::fabs(longitude + kPiDouble) < 3.5e-6)
            longitude = -kPiDouble;
        else
            longitude += kTwoPi;
    }
    if (std::fabs(longitude) < 2.0e-7) longitude = 0;
    if (longitude > kPiDouble)
        longitude = kPiDouble;
    else if (longitude < -kPiDouble)
        longitude = -kPiDouble;
    phi = latitude;
    lambda = longitude;
    return 0;
}

void Lcc1GetParameters(double& a, double& f, double& phi0, double& lambda0, double& falseEasting,
                       double& falseNorthing, double& k0) {
    a = lcc1.a;
    f = lcc1.f;
    phi0 = lcc1.phi0;
    lambda0 = lcc1.lambda0;
    falseEasting = lcc1.falseEasting;
    falseNorthing = lcc1.falseNorthing;
    k0 = lcc1.k0;
}

double Lcc2SetParameters(double a, double f, double phi0, double lambda0, double phi1, double phi2,
                         double falseEasting, double falseNorthing, unsigned* errors) {
    unsigned bits = CheckEllipsoid(a, f, kLcc2SemiMajorAxisError, kLcc2InverseFlatteningError);
    if (Outside(phi0, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2OriginLatitudeError;
    if (Outside(phi1, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2FirstParallelError;
    if (Outside(phi2, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2SecondParallelError;
    if (phi1 == 0 && phi2 == 0) bits |= kLcc2ZeroParallelsError;
    if (phi1 == -phi2) bits |= kLcc2OppositeParallelsError;
    if (Outside(lambda0, -kPiDouble, kTwoPi)) bits |= kLcc2CentralMeridianError;
    if (!std::isfinite(falseEasting)) bits |= kLcc2EastingError;
    if (!std::isfinite(falseNorthing)) bits |= kLcc2NorthingError;

    TwoParallels next = lcc2;
    if (!bits) {
        if (lambda0 > kPiDouble) lambda0 -= kTwoPi;
        next.a = a;
        next.f = f;
        next.phi0 = phi0;
        next.phi1 = phi1;
        next.phi2 = phi2;
        next.lambda0 = lambda0;
        next.falseEasting = falseEasting;
        next.falseNorthing = falseNorthing;
        next.e = Eccentricity(f);
        next.halfE = next.e / 2;
        if (std::fabs(phi1 - phi2) > 1.0e-10) {
            const double e = next.e;
            const double m1 = M(e, phi1), t1 = T(e, phi1);
            const double m2 = M(e, phi2), t2 = T(e, phi2);
            const double t0 = T(e, phi0);
            const double n = std::log(m1 / m2) / std::log(t1 / t2);
            next.lat0 = std::asin(n);
            next.k0 = (m1 / M(e, next.lat0)) * std::pow(T(e, next.lat0) / t1, n);
            const double F = a * m2 / (n * std::pow(t2, n));
            next.falseNorthing0 = F * std::pow(t0, n) - F * std::pow(T(e, next.lat0), n) + falseNorthing;
        } else {
            next.lat0 = phi1;
            next.k0 = 1;
            next.falseNorthing0 = falseNorthing;
        }
        // The equivalent projection must be one the one-parallel record accepts; otherwise the
        // two records would disagree and forward calls would project with the old parameters.
        if (CheckLcc1(next.a, next.f, next.lat0, next.lambda0, next.falseEasting, next.falseNorthing0,
                      next.k0))
            bits |= kLcc2EquivalentError;
    }
    if (errors) *errors = bits;
    if (!bits) {
        lcc2 = next;
        SetEquivalentOneParallel();
    }
    return lcc1.n;
}

unsigned Lcc2Forward(double phi, double lambda, double& easting, double& northing) {
    const unsigned bits = CheckPoint(phi, lambda);
    if (bits) return bits;
    SetEquivalentOneParallel();
    return Lcc1Forward(phi, lambda, easting, northing);
}

unsigned Lcc2Inverse(double easting, double northing, double& phi, double& lambda) {
    unsigned bits = 0;
    if (Outside(easting, lcc2.falseEasting - lcc2.deltaEasting, lcc2.falseEasting + lcc2.deltaEasting))
        bits |= kLcc2EastingError;
    if (Outside(northing, lcc2.falseNorthing0 - lcc2.deltaNorthing, lcc2.falseNorthing0 + lcc2.deltaNorthing))
        bits |= kLcc2NorthingError;
    if (bits) return bits;
    SetEquivalentOneParallel();
    return Lcc1Inverse(easting, northing, phi, lambda);
}

void Lcc2GetParameters(double& a, double& f, double& phi0, double& lambda0, double& phi1, double& phi2,
                       double& falseEasting, double& falseNorthing) {
    a = lcc2.a;
    f = lcc2.f;
    phi0 = lcc2.phi0;
    lambda0 = lcc2.lambda0;
    phi1 = lcc2.phi1;
    phi2 = lcc2.phi2;
    falseEasting = lcc2.falseEasting;
    falseNorthing = lcc2.falseNorthing;
}

} // namespace varnel
