/*
 * Projects between geodetic coordinates in degrees and Lambert conformal conic grid coordinates on
 * an ellipsoid, working internally in radians. TLcc1Projection holds a one-parallel cone: Set
 * checks the parameters, collecting one error bit per fault, and precomputes the cone constants
 * that ForwardRadians and ReverseRadians use. TLcc2Projection turns two standard parallels into an
 * equivalent one-parallel projection kept in equivalent_ and delegates forward and reverse work to
 * it. In both classes construction stores Set's bits in status_, and any nonzero status_ makes
 * Forward and Reverse return before projecting.
 */
#include "positioning/LambertConformalConic.h"
#include "geodesy/AngleUnits.h"
#include "platform/Pi.h"

#include <cmath>

namespace varnel {

namespace {

constexpr double kHalfPi = kPiDouble / 2;
constexpr double kTwoPi = 2 * kPiDouble;
// Metres allowed on either side of the false easting and false northing before a reverse input is
// refused.
constexpr double kRangeHalfWidth = 40000000.0; // accepted easting and northing half-widths

// Bounds are inclusive; NaN and infinities count as outside.
bool Outside(double value, double low, double high) {
    return !std::isfinite(value) || value < low || value > high;
}

// cos φ / sqrt(1 − e² sin² φ); at φ = 0 this is 1.
double M(double e, double phi) {
    const double s = e * std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - s * s);
}

// tan(π/4 − φ/2) divided by ((1 − e sin φ)/(1 + e sin φ))^(e/2); it is 1 at φ = 0 and falls toward
// 0 as φ nears π/2.
double T(double e, double phi) {
    const double s = e * std::sin(phi);
    return std::tan(kPiDouble / 4 - phi / 2) / std::pow((1 - s) / (1 + s), e / 2);
}

// First eccentricity from flattening; f = 1/298.257223563 gives e ≈ 0.08182.
double Eccentricity(double f) {
    return std::sqrt(2 * f - f * f);
}

unsigned CheckEllipsoid(double a, double f, unsigned axisBit, unsigned flatteningBit) {
    unsigned bits = 0;
    if (!std::isfinite(a) || a <= 0) bits |= axisBit;
    // Tests 1/f, so f = 0 yields infinity and is refused, as is any flattening outside 1/350 to
    // 1/250.
    if (Outside(1 / f, 250, 350)) bits |= flatteningBit;
    return bits;
}

unsigned CheckLcc1(double a, double f, double phi0, double lambda0, double falseEasting, double falseNorthing,
                   double k0) {
    unsigned bits = CheckEllipsoid(a, f, kLcc1SemiMajorAxisError, kLcc1InverseFlatteningError);
    // An origin latitude of zero would make n = sin φ0 zero, and Set divides by n.
    if (Outside(phi0, -kLccMaxLatitude, kLccMaxLatitude) || phi0 == 0) bits |= kLcc1OriginLatitudeError;
    // Central meridians from −π up to 2π are accepted; Set later moves values above π down by 2π.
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

double Radians(double degrees) {
    return degrees * kPiDouble / 180.0;
}

double Degrees(double radians) {
    return radians * 180.0 / kPiDouble;
}

} // namespace

// Converts the angles to radians and takes over the object FromRadians builds, status_ included.
TLcc1Projection::TLcc1Projection(double a, double f, double originLatitude, double centralMeridian,
                                 double falseEasting, double falseNorthing, double k0)
    : TLcc1Projection(FromRadians(a, f, Radians(originLatitude), Radians(centralMeridian), falseEasting,
                                  falseNorthing, k0)) {}

TLcc1Projection TLcc1Projection::FromRadians(double a, double f, double phi0, double lambda0,
                                             double falseEasting, double falseNorthing, double k0) {
    TLcc1Projection p;
    // Set assigns members only when every check passes, so a failing object keeps its initial
    // values and nonzero status_.
    p.status_ = p.Set(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
    return p;
}

TProjectionResult TLcc1Projection::Forward(long double latitude, long double longitude, long double& easting,
                                           long double& northing) const {
    if (status_) return Result(status_);
    double e = 0, n = 0;
    const unsigned bits =
        ForwardRadians(Radians(static_cast<double>(latitude)), Radians(static_cast<double>(longitude)), e, n);
    if (bits) return Result(bits);
    // The outputs are written only on success; on any error they keep what the caller passed in.
    easting = e;
    northing = n;
    return TProjectionResult::Done();
}

TProjectionResult TLcc1Projection::Reverse(long double easting, long double northing, long double& latitude,
                                           long double& longitude) const {
    if (status_) return Result(status_);
    double phi = 0, lambda = 0;
    const unsigned bits =
        ReverseRadians(static_cast<double>(easting), static_cast<double>(northing), phi, lambda);
    if (bits) return Result(bits);
    latitude = Degrees(phi);
    longitude = Degrees(lambda);
    return TProjectionResult::Done();
}

double TLcc1Projection::Convergence(long double /*latitude*/, long double longitude) const {
    // Uses lambda0Given_, the meridian as passed, in degrees, and scales the longitude difference
    // by −n.
    return -n_ * LongitudeDifference(static_cast<double>(longitude) - Degrees(lambda0Given_), 180.0);
}

unsigned TLcc1Projection::Set(double a, double f, double phi0, double lambda0, double falseEasting,
                              double falseNorthing, double k0) {
    const unsigned bits = CheckLcc1(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
    if (bits) return bits;
    // lambda0Given_ keeps the meridian as given for Convergence, while lambda0_ is moved into (−π,
    // π]; for example, 4.712 rad becomes about −1.571.
    lambda0Given_ = lambda0;
    if (lambda0 > kPiDouble) lambda0 -= kTwoPi;
    a_ = a;
    f_ = f;
    phi0_ = phi0;
    lambda0_ = lambda0;
    falseEasting_ = falseEasting;
    falseNorthing_ = falseNorthing;
    k0_ = k0;
    e_ = Eccentricity(f);
    halfE_ = e_ / 2;
    // The cone constant n is sin φ0, t0 and rho0 belong to the origin parallel, and rhoOlat_ equal
    // to rho0 places northing zero, before the false northing, on that parallel.
    n_ = std::sin(phi0);
    t0_ = T(e_, phi0);
    rho0_ = a * k0 * M(e_, phi0) / n_;
    rhoOlat_ = rho0_;
    return 0;
}

unsigned TLcc1Projection::PointErrors(double phi, double lambda) {
    return CheckPoint(phi, lambda);
}

unsigned TLcc1Projection::ForwardRadians(double phi, double lambda, double& easting, double& northing) const {
    const unsigned bits = CheckPoint(phi, lambda);
    if (bits) return bits;
    double rho = 0;
    // Away from the poles rho follows rho0·(T/t0)^n; at a pole rho stays 0, which is the apex,
    // only when the pole lies on the cone's side (phi and n of the same sign).
    if (std::fabs(std::fabs(phi) - kHalfPi) > 1.0e-10) {
        rho = rho0_ * std::pow(T(e_, phi) / t0_, n_);
    } else if (phi * n_ <= 0) {
        return kLcc1LatitudeError; // the pole away from the apex lies at infinity
    }
    // theta is the wrapped longitude difference scaled by n, so at φ0 and λ0 the result is exactly
    // the false easting and false northing.
    const double theta = n_ * LongitudeDifference(lambda - lambda0_, kPiDouble);
    easting = rho * std::sin(theta) + falseEasting_;
    northing = rhoOlat_ - rho * std::cos(theta) + falseNorthing_;
    return 0;
}

unsigned TLcc1Projection::ReverseRadians(double easting, double northing, double& phi, double& lambda) const {
    unsigned bits = 0;
    if (Outside(easting, falseEasting_ - kRangeHalfWidth, falseEasting_ + kRangeHalfWidth))
        bits |= kLcc1EastingError;
    if (Outside(northing, falseNorthing_ - kRangeHalfWidth, falseNorthing_ + kRangeHalfWidth))
        bits |= kLcc1NorthingError;
    if (bits) return bits;

    // dx and r are the grid offsets from the apex; r subtracts the northing offset from rhoOlat_
    // because grid north points away from the apex.
    double dx = easting - falseEasting_;
    double r = rhoOlat_ - (northing - falseNorthing_);
    double rho = std::sqrt(dx * dx + r * r);
    // For a southern cone (n < 0) the signs are flipped so rho / rho0 is positive and atan2 yields
    // the angle measured the same way as in ForwardRadians.
    if (n_ < 0) {
        rho = -rho;
        dx = -dx;
        r = -r;
    }
    // A point at the apex is the pole on the cone's side, taken on the central meridian.
    if (rho == 0) {
        phi = n_ > 0 ? kHalfPi : -kHalfPi;
        lambda = lambda0_;
        return 0;
    }
    const double theta = std::atan2(dx, r);
    // Inverts rho = rho0·(t/t0)^n; the spherical latitude from t is the starting guess for the
    // iteration below.
    const double t = t0_ * std::pow(rho / rho0_, 1 / n_);
    double latitude = kHalfPi - 2 * std::atan(t);
    int rounds = 0;
    // Refines latitude with the eccentricity term until a step changes it by at most 4.85e-10 rad,
    // about 0.0001 arc second, or 30 rounds have run.
    for (;;) {
        const double previous = latitude;
        const double s = e_ * std::sin(previous);
        latitude = kHalfPi - 2 * std::atan(t * std::pow((1 - s) / (1 + s), halfE_));
        ++rounds;
        if (std::fabs(latitude - previous) <= 4.85e-10 || rounds == 30) break;
    }
    // Reaching 30 rounds is reported as a northing error.
    if (rounds == 30) return kLcc1NorthingError;
    double longitude = theta / n_ + lambda0_;

    // Latitudes within 2e-7 rad of zero are snapped to it, and values past a pole are clamped to
    // ±π/2.
    if (std::fabs(latitude) < 2.0e-7) latitude = 0;
    if (latitude > kHalfPi)
        latitude = kHalfPi;
    else if (latitude < -kHalfPi)
        latitude = -kHalfPi;
    // A longitude within 3.5e-6 rad beyond π is snapped to π; farther out it is wrapped, so 3.2
    // becomes 3.2 − 2π ≈ −3.083.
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
    // The same snapping to zero as for latitude, then a final clamp into [−π, π].
    if (std::fabs(longitude) < 2.0e-7) longitude = 0;
    if (longitude > kPiDouble)
        longitude = kPiDouble;
    else if (longitude < -kPiDouble)
        longitude = -kPiDouble;
    phi = latitude;
    lambda = longitude;
    return 0;
}

// Returns the normalised lambda0_, not the value originally given.
void TLcc1Projection::GetParameters(double& a, double& f, double& phi0, double& lambda0, double& falseEasting,
                                    double& falseNorthing, double& k0) const {
    a = a_;
    f = f_;
    phi0 = phi0_;
    lambda0 = lambda0_;
    falseEasting = falseEasting_;
    falseNorthing = falseNorthing_;
    k0 = k0_;
}

// Fills equivalent_ from the members' initial values.
TLcc2Projection::TLcc2Projection() {
    equivalent_.Set(a_, f_, lat0_, lambda0_, falseEasting_, falseNorthing0_, k0_);
}

TLcc2Projection::TLcc2Projection(double a, double f, double originLatitude, double centralMeridian,
                                 double parallel1, double parallel2, double falseEasting,
                                 double falseNorthing)
    : TLcc2Projection(FromRadians(a, f, Radians(originLatitude), Radians(centralMeridian), Radians(parallel1),
                                  Radians(parallel2), falseEasting, falseNorthing)) {}

TLcc2Projection TLcc2Projection::FromRadians(double a, double f, double phi0, double lambda0, double phi1,
                                             double phi2, double falseEasting, double falseNorthing) {
    TLcc2Projection p;
    // As with TLcc1Projection, members keep their initial values when Set reports any error.
    p.status_ = p.Set(a, f, phi0, lambda0, phi1, phi2, falseEasting, falseNorthing);
    return p;
}

TProjectionResult TLcc2Projection::Forward(long double latitude, long double longitude, long double& easting,
                                           long double& northing) const {
    if (status_) return Status();
    // Forward work is delegated entirely to the equivalent one-parallel projection once status_ is
    // clear.
    return equivalent_.Forward(latitude, longitude, easting, northing);
}

TProjectionResult TLcc2Projection::Reverse(long double easting, long double northing, long double& latitude,
                                           long double& longitude) const {
    if (status_) return Status();
    // Checked here first so that out-of-range input reports the two-parallel error bits rather
    // than the one-parallel ones.
    const unsigned bits = RangeErrors(static_cast<double>(easting), static_cast<double>(northing));
    if (bits) return TLcc1Projection::Result(bits);
    return equivalent_.Reverse(easting, northing, latitude, longitude);
}

double TLcc2Projection::Convergence(long double /*latitude*/, long double longitude) const {
    return -ConeConstant() *
           LongitudeDifference(static_cast<double>(longitude) - Degrees(lambda0Given_), 180.0);
}

unsigned TLcc2Projection::Set(double a, double f, double phi0, double lambda0, double phi1, double phi2,
                              double falseEasting, double falseNorthing) {
    unsigned bits = CheckEllipsoid(a, f, kLcc2SemiMajorAxisError, kLcc2InverseFlatteningError);
    if (Outside(phi0, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2OriginLatitudeError;
    if (Outside(phi1, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2FirstParallelError;
    if (Outside(phi2, -kLccMaxLatitude, kLccMaxLatitude)) bits |= kLcc2SecondParallelError;
    // Two zero parallels set both this bit and the opposite-parallels bit; equal and opposite
    // parallels give m1 = m2, so n would be zero.
    if (phi1 == 0 && phi2 == 0) bits |= kLcc2ZeroParallelsError;
    if (phi1 == -phi2) bits |= kLcc2OppositeParallelsError;
    if (Outside(lambda0, -kPiDouble, kTwoPi)) bits |= kLcc2CentralMeridianError;
    if (!std::isfinite(falseEasting)) bits |= kLcc2EastingError;
    if (!std::isfinite(falseNorthing)) bits |= kLcc2NorthingError;
    if (bits) return bits;

    const double lambda0Given = lambda0;
    if (lambda0 > kPiDouble) lambda0 -= kTwoPi;
    const double e = Eccentricity(f);
    // Parallels that coincide within 1e-10 rad are taken as one tangent parallel: it becomes the
    // origin, with a scale of 1 and the false northing unchanged.
    double lat0 = phi1, k0 = 1, falseNorthing0 = falseNorthing;
    if (std::fabs(phi1 - phi2) > 1.0e-10) {
        const double m1 = M(e, phi1), t1 = T(e, phi1);
        const double m2 = M(e, phi2), t2 = T(e, phi2);
        const double t0 = T(e, phi0);
        // n comes from matching the scale on both parallels; asin(n) is the latitude of the single
        // tangent parallel, and k0 is the scale there that keeps the scale 1 on φ1.
        const double n = std::log(m1 / m2) / std::log(t1 / t2);
        lat0 = std::asin(n);
        k0 = (m1 / M(e, lat0)) * std::pow(T(e, lat0) / t1, n);
        // F·t^n is the cone radius, so falseNorthing0 adds rho(φ0) − rho(lat0), moving the
        // northing origin from φ0 to lat0 without shifting any grid coordinate.
        const double F = a * m2 / (n * std::pow(t2, n));
        falseNorthing0 = F * std::pow(t0, n) - F * std::pow(T(e, lat0), n) + falseNorthing;
    }
    // The equivalent projection must be one the one-parallel form accepts; otherwise the two would
    // disagree and forward calls would project with the old parameters.
    TLcc1Projection equivalent;
    // The derived lat0 and k0 must pass the one-parallel checks, including k0 between 0.3 and 3;
    // members are assigned only after this succeeds.
    if (equivalent.Set(a, f, lat0, lambda0, falseEasting, falseNorthing0, k0)) return kLcc2EquivalentError;
    lambda0Given_ = lambda0Given;
    a_ = a;
    f_ = f;
    phi0_ = phi0;
    phi1_ = phi1;
    phi2_ = phi2;
    lambda0_ = lambda0;
    falseEasting_ = falseEasting;
    falseNorthing_ = falseNorthing;
    lat0_ = lat0;
    k0_ = k0;
    falseNorthing0_ = falseNorthing0;
    equivalent_ = equivalent;
    return 0;
}

unsigned TLcc2Projection::RangeErrors(double easting, double northing) const {
    unsigned bits = 0;
    if (Outside(easting, falseEasting_ - kRangeHalfWidth, falseEasting_ + kRangeHalfWidth))
        bits |= kLcc2EastingError;
    // Northing is bounded around falseNorthing0_, the same window the equivalent projection
    // applies with its own false northing.
    if (Outside(northing, falseNorthing0_ - kRangeHalfWidth, falseNorthing0_ + kRangeHalfWidth))
        bits |= kLcc2NorthingError;
    return bits;
}

unsigned TLcc2Projection::ReverseRadians(double easting, double northing, double& phi, double& lambda) const {
    const unsigned bits = RangeErrors(easting, northing);
    if (bits) return bits;
    return equivalent_.ReverseRadians(easting, northing, phi, lambda);
}

// Returns the two-parallel parameters as set, not those of the equivalent projection; lambda0 is
// the normalised value.
void TLcc2Projection::GetParameters(double& a, double& f, double& phi0, double& lambda0, double& phi1,
                                    double& phi2, double& falseEasting, double& falseNorthing) const {
    a = a_;
    f = f_;
    phi0 = phi0_;
    lambda0 = lambda0_;
    phi1 = phi1_;
    phi2 = phi2_;
    falseEasting = falseEasting_;
    falseNorthing = falseNorthing_;
}

} // namespace varnel
