#include "geodesy/TransverseMercator.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/Helmert.h"
#include "geodesy/LongDoubleTrig.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"

#include <cmath>

namespace varnel {
namespace {

// x², bit for bit the power function's std::pow(x, 2) (the C library squares exactly there), at
// the cost of one multiplication.
long double Square(long double x) {
    return x * x;
}

// The series' divisions as multiplications.
constexpr long double kSixth = 1.0L / 6, k24th = 1.0L / 24, k120th = 1.0L / 120, k720th = 1.0L / 720;

struct Projection {
    long double lambda0, phi0, k0, falseEasting, falseNorthing;
    long double overK0; // 1 / k0
};

// Constants of the ellipsoid. Powers of e and e₁ come from the power function; the series
// coefficients are computed once, by the same operations a point would use.
struct Ellipsoid {
    long double a, e2, e4, e6, ep2, e1, e1p2, e1p3, e1p4;
    // The meridian arc's coefficients of phi, sin 2phi, sin 4phi and sin 6phi.
    long double arc0, arc2, arc4, arc6;
    // The footpoint latitude's coefficients of sin 2mu .. sin 8mu, and the arc's factor of mu.
    long double foot2, foot4, foot6, foot8, muFactor;
    // 1 / a, 1 / (1 - e²), and the multiples of e'² in the series.
    long double overA, overOneMinusE2, ep2x9, ep2x58, ep2x252, ep2x330, ep2x8;

    Ellipsoid() = default;
    Ellipsoid(long double a_, long double f) : a(a_) {
        const long double e = std::sqrt((2 - f) * f);
        e2 = std::pow(e, 2);
        e4 = std::pow(e, 4);
        e6 = std::pow(e, 6);
        const long double ep = std::sqrt(e2 / (1 - e2));
        ep2 = std::pow(ep, 2);
        e1 = (1 - std::pow(1 - e2, 0.5L)) / (1 + std::pow(1 - e2, 0.5L));
        e1p2 = std::pow(e1, 2);
        e1p3 = std::pow(e1, 3);
        e1p4 = std::pow(e1, 4);
        arc0 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
        arc2 = 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
        arc4 = 15 * e4 / 256 + 45 * e6 / 1024;
        arc6 = 35 * e6 / 3072;
        foot2 = 3 * e1 / 2 - 27 * e1p3 / 32;
        foot4 = 21 * e1p2 / 16 - 55 * e1p4 / 32;
        foot6 = 151 * e1p3 / 96;
        foot8 = 1097 * e1p4 / 512;
        muFactor = 1 / (a * arc0);
        overA = 1 / a;
        overOneMinusE2 = 1 / (1 - e2);
        ep2x9 = 9 * ep2;
        ep2x58 = 58 * ep2;
        ep2x252 = 252 * ep2;
        ep2x330 = 330 * ep2;
        ep2x8 = 8 * ep2;
    }

    // Meridian arc from the equator to latitude phi (radians), with its sine and cosine: the sines of
    // 2phi, 4phi and 6phi by the double- and triple-angle identities.
    long double MeridianArc(long double phi, long double sinPhi, long double cosPhi) const {
        const long double sin2 = 2 * sinPhi * cosPhi, cos2 = (cosPhi - sinPhi) * (cosPhi + sinPhi);
        const long double sin4 = 2 * sin2 * cos2, cos4 = (cos2 - sin2) * (cos2 + sin2);
        const long double sin6 = sin4 * cos2 + cos4 * sin2;
        return a * (arc0 * phi - arc2 * sin2 + arc4 * sin4 - arc6 * sin6);
    }
    long double MeridianArc(long double phi) const {
        long double sinPhi = 0, cosPhi = 0;
        SinCosL(phi, sinPhi, cosPhi);
        return MeridianArc(phi, sinPhi, cosPhi);
    }
};

} // namespace

// The numbers the projection is built from, with the constants derived from them.
struct TTmProjection::TData {
    Projection projection;
    Ellipsoid ellipsoid;
    long double m0;               // meridian arc of the reference latitude
    unsigned refused = 0;         // kTmParametersError where a number is not finite
    long double lambda0Degrees;   // the central meridian as given
    double a, f, centralMeridian; // for the convergence
};

namespace {

using Parameters = TTmProjection::TData;

// tan 10°: the longitude from the central meridian up to which TmInverse converts.
constexpr long double kTanLongitudeLimit = 0.17632698070846497347L;

// Whether the inverse series holds at x = (E − FE) / (a k₀) from the footpoint latitude φ₁: |φ₁| ≤
// 90° and sinh |x| ≤ tan 10° · cos φ₁ (within 10° of the central meridian on the sphere of radius
// a k₀, where tan Δλ = sinh x / cos φ₁). False for numbers that are not finite.
bool InverseSeriesHolds(long double x, long double phi1, long double cosPhi1) {
    const long double ax = std::fabs(x);
    // sinh |x| ≥ |x|: beyond tan 10° no footpoint latitude lets the point in.
    if (!(std::fabs(phi1) <= kPi / 2) || !(ax <= kTanLongitudeLimit)) return false;
    // sinh |x| by its series to x¹¹, within the rounding of a long double for |x| ≤ tan 10°.
    const long double s = ax * ax;
    const long double sinhX =
        ax * (1 + s * (1.0L / 6 + s * (1.0L / 120 + s * (1.0L / 5040 + s * (1.0L / 362880 + s / 39916800)))));
    return sinhX <= kTanLongitudeLimit * cosPhi1;
}

// The footpoint latitude φ₁ of a northing (the latitude whose meridian arc is M₀ + (N − FN) / k₀),
// with its sine and cosine, and x = (E − FE) / (a k₀): what the inverse series starts from.
struct Footpoint {
    long double phi1, sinPhi1, cosPhi1, eastingOverAk0;
};

Footpoint FootpointOf(const long double (&p)[2], const Parameters& parameters) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;
    Footpoint f;
    const long double m = parameters.m0 + (p[1] - prj.falseNorthing) * prj.overK0;
    const long double mu = m * el.muFactor;
    long double sinMu = 0, cosMu = 0;
    SinCosL(mu, sinMu, cosMu);
    const long double sin2 = 2 * sinMu * cosMu, cos2 = (cosMu - sinMu) * (cosMu + sinMu);
    const long double sin4 = 2 * sin2 * cos2, cos4 = (cos2 - sin2) * (cos2 + sin2);
    const long double sin6 = sin4 * cos2 + cos4 * sin2, sin8 = 2 * sin4 * cos4;
    f.phi1 = mu + el.foot2 * sin2 + el.foot4 * sin4 + el.foot6 * sin6 + el.foot8 * sin8;
    SinCosL(f.phi1, f.sinPhi1, f.cosPhi1);
    f.eastingOverAk0 = (p[0] - prj.falseEasting) * el.overA * prj.overK0;
    return f;
}

// Whether TmInverse converts the grid point (InverseSeriesHolds at its footpoint).
bool InverseConverts(const long double (&p)[2], const Parameters& parameters) {
    const Footpoint f = FootpointOf(p, parameters);
    return InverseSeriesHolds(f.eastingOverAk0, f.phi1, f.cosPhi1);
}

// TmInverse of a point already read: latitude and longitude in degrees. False, `out` untouched,
// where the series does not hold (InverseSeriesHolds).
bool TmInverseValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;
    const Footpoint f = FootpointOf(p, parameters);
    if (!InverseSeriesHolds(f.eastingOverAk0, f.phi1, f.cosPhi1)) return false;
    const long double phi1 = f.phi1, sinPhi1 = f.sinPhi1, cosPhi1 = f.cosPhi1;
    const long double secPhi1 = 1 / cosPhi1;
    const long double tanPhi1 = sinPhi1 * secPhi1;
    const long double c1 = cosPhi1 * (cosPhi1 * el.ep2);
    const long double t1 = Square(tanPhi1);
    // With w = 1 − e² sin²φ₁: the radii n₁ = a / √w and r₁ = a (1 − e²) / w^1.5, so n₁ / r₁ =
    // w / (1 − e²), and d = (E − FE) / (n₁ k₀) = (E − FE) √w / (a k₀).
    const long double w = 1 - el.e2 * Square(sinPhi1);
    const long double nOverR1 = w * el.overOneMinusE2;
    const long double d = (p[0] - prj.falseEasting) * std::sqrt(w) * el.overA * prj.overK0;

    const long double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;
    const long double phi =
        phi1 - (nOverR1 * tanPhi1) *
                   (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * Square(c1) - el.ep2x9) * d4 * k24th +
                    (61 + 90 * t1 + 298 * c1 + 45 * Square(t1) - el.ep2x252 - 3 * Square(c1)) * d6 * k720th);
    const long double lambda =
        prj.lambda0 + (d - (1 + 2 * t1 + c1) * d3 * kSixth +
                       (5 - 2 * c1 + 28 * t1 - 3 * Square(c1) + el.ep2x8 + 24 * Square(t1)) * d5 * k120th) *
                          secPhi1;
    out[0] = RadiansToDegrees(phi);
    out[1] = RadiansToDegrees(lambda);
    return true;
}

// TmForward's easting and northing of a point already read. False, `out` untouched, where the
// inverse would not convert the result: more than 90° of longitude from the central meridian
// (beyond the poles), or where InverseSeriesHolds fails at the result's footpoint.
bool TmForwardValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;
    const long double phi = DegreesToRadians(p[0]);
    const long double lambda = DegreesToRadians(p[1]);
    // A pole has no longitude: it projects as on the central meridian. Past 90° of longitude a point
    // lies beyond a pole, where the series gives eastings that may fall back near the meridian.
    const long double dLambda = std::fabs(p[0]) == 90 ? 0 : LongitudeDifference(lambda - prj.lambda0, kPi);
    if (!(std::fabs(dLambda) <= kPi / 2)) return false;

    long double sinPhi = 0, cosPhi = 0;
    SinCosL(phi, sinPhi, cosPhi);
    const long double tanPhi = sinPhi / cosPhi;
    const long double t = tanPhi * tanPhi;
    const long double c = cosPhi * cosPhi * el.ep2;
    const long double a = cosPhi * dLambda;
    const long double n = el.a / std::sqrt(1 - sinPhi * (sinPhi * el.e2));
    const long double m = el.MeridianArc(phi, sinPhi, cosPhi);
    const long double m0 = parameters.m0;

    const long double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
    const long double easting =
        prj.falseEasting +
        prj.k0 * n *
            (a + (1 - t + c) * a3 * kSixth + (5 - 18 * t + Square(t) + 72 * c - el.ep2x58) * a5 * k120th);
    const long double northing =
        prj.falseNorthing + prj.k0 * (m - m0 +
                                      n * tanPhi *
                                          (a2 / 2 + (5 - t + 9 * c + 4 * Square(c)) * a4 * k24th +
                                           (61 - 58 * t + Square(t) + 600 * c - el.ep2x330) * a6 * k720th));
    const long double grid[2] = {easting, northing};
    if (!InverseConverts(grid, parameters)) return false;
    out[0] = easting;
    out[1] = northing;
    return true;
}

} // namespace

TTmProjection::TTmProjection(const TTmNumbers& n)
    : TTmProjection(n, static_cast<double>(n.a), static_cast<double>(n.f)) {}

TTmProjection::TTmProjection(const TTmNumbers& n, double convergenceA, double convergenceF) {
    auto p = std::make_shared<TData>();
    p->a = convergenceA;
    p->f = convergenceF;
    p->centralMeridian = static_cast<double>(n.centralMeridian);
    for (long double v :
         {n.a, n.f, n.centralMeridian, n.originLatitude, n.scale, n.falseEasting, n.falseNorthing})
        if (!std::isfinite(v)) p->refused = kTmParametersError;
    if (!p->refused) {
        p->projection = {DegreesToRadians(n.centralMeridian),
                         DegreesToRadians(n.originLatitude),
                         n.scale,
                         n.falseEasting,
                         n.falseNorthing,
                         1 / n.scale};
        p->ellipsoid = Ellipsoid(n.a, n.f);
        p->m0 = p->ellipsoid.MeridianArc(p->projection.phi0);
        p->lambda0Degrees = n.centralMeridian;
    }
    data_ = std::move(p);
}

std::optional<TTmProjection> TTmProjection::Read(const std::string& projection,
                                                 const std::string& ellipsoid) {
    long double n[5], ell[2];
    if (ScanLongDoubles(projection, n, 5, true) < 5 || ScanLongDoubles(ellipsoid, ell, 2, true) < 2)
        return std::nullopt;
    return TTmProjection(TTmNumbers{ell[0], ell[1], n[0], n[1], n[2], n[3], n[4]});
}

TProjectionResult TTmProjection::Status() const {
    return data_->refused ? TProjectionResult::Refused(data_->refused) : TProjectionResult::Done();
}

TProjectionResult TTmProjection::Forward(long double latitude, long double longitude, long double& easting,
                                         long double& northing) const {
    if (data_->refused) return TProjectionResult::Refused(data_->refused);
    const long double point[2] = {latitude, longitude};
    long double grid[2];
    if (!TmForwardValues(point, *data_, grid)) {
        // Outside the series' domain, or nowhere in it: not even the equator on the central meridian.
        const long double origin[2] = {0, data_->lambda0Degrees};
        return TProjectionResult::Refused(TmForwardValues(origin, *data_, grid) ? kTmOutsideError
                                                                                : kTmNowhereError);
    }
    easting = grid[0];
    northing = grid[1];
    return TProjectionResult::Done();
}

TProjectionResult TTmProjection::Reverse(long double easting, long double northing, long double& latitude,
                                         long double& longitude) const {
    if (data_->refused) return TProjectionResult::Refused(data_->refused);
    const long double grid[2] = {easting, northing};
    long double point[2];
    if (!TmInverseValues(grid, *data_, point)) return TProjectionResult::Refused(kTmOutsideError);
    latitude = point[0];
    longitude = point[1];
    return TProjectionResult::Done();
}

double TTmProjection::Convergence(long double latitude, long double longitude) const {
    return static_cast<double>(TmGridConvergence(data_->a, data_->f, data_->centralMeridian,
                                                 static_cast<double>(latitude),
                                                 static_cast<double>(longitude)));
}

namespace {

// Redfearn's series at a point: the convergence (radians) or the point scale factor.
template <bool kConvergence>
long double Redfearn(double a, double f, double centralMeridian, double latitude, double longitude) {
    const double phi = latitude * kPiDouble / 180;
    const double lambda = longitude * kPiDouble / 180;
    const double lambda0 = centralMeridian * kPiDouble / 180;
    const double e = std::sqrt((2 - f) * f);
    const double e2 = std::pow(e, 2);
    const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const long double w = 1 - e2 * sinPhi * sinPhi;
    const long double rho = a * (1 - e * e) / std::pow(w, 1.5L); // meridian radius of curvature
    const long double nu = a / std::pow(w, 0.5L);                // prime vertical radius
    const long double psi = nu / rho;
    const long double t = std::tan(phi), t2 = t * t;
    const long double omega = LongitudeDifference(lambda - lambda0, kPiDouble);
    const long double cos2 = cosPhi * cosPhi;
    if constexpr (kConvergence) {
        return -omega * sinPhi - (std::pow(omega, 3) / 3) * sinPhi * cos2 * (2 * psi * psi - psi) -
               (std::pow(omega, 5) / 15) * sinPhi * std::pow(cosPhi, 4) *
                   (std::pow(psi, 4) * (11 - 24 * t2) - std::pow(psi, 3) * (11 - 36 * t2) +
                    2 * psi * psi * (1 - 7 * t2) + psi * t2) -
               (std::pow(omega, 7) / 315) * sinPhi * std::pow(cosPhi, 6) * (17 - 26 * t2 + 2 * t2 * t2);
    } else {
        return 1 + (omega * omega / 2) * psi * cos2 +
               (std::pow(omega, 4) / 24) * std::pow(cosPhi, 4) *
                   (4 * std::pow(psi, 3) * (1 - 6 * t2) + psi * psi * (1 + 24 * t2) - 4 * psi * t2) +
               (std::pow(omega, 6) / 720) * std::pow(cosPhi, 6) * (61 - 148 * t2 + 16 * t2 * t2);
    }
}

} // namespace

long double TmGridConvergence(double a, double f, double centralMeridian, double latitude, double longitude) {
    return Redfearn<true>(a, f, centralMeridian, latitude, longitude) * 180 / kPiDouble;
}

long double TmPointScale(double a, double f, double centralMeridian, double latitude, double longitude) {
    return Redfearn<false>(a, f, centralMeridian, latitude, longitude);
}

namespace {

// The angles of the datum step as the next step reads their general-form texts.
bool PassOn(const TRounding& rounding, const long double (&angles)[2], long double (&out)[2]) {
    return rounding.AngleAsGeneralText(angles[0], out[0]) && rounding.AngleAsGeneralText(angles[1], out[1]);
}

// The grid point's latitude and longitude as the datum step reads TmInverse's text, height 0.
bool InverseForDatum(const TTmProjection& tm, const long double (&grid)[2], double (&read)[3]) {
    long double geographic[2];
    read[2] = 0;
    return tm.Reverse(grid[0], grid[1], geographic[0], geographic[1]) &&
           TRounding::GeneralText().Angle(geographic[0], read[0]) &&
           TRounding::GeneralText().Angle(geographic[1], read[1]);
}

} // namespace

bool GeodeticForTm(const TDatumShift& shift, const double (&point)[3], const TRounding& datumStep,
                   long double (&read)[2]) {
    long double angles[2];
    return shift.Forward(point, datumStep, angles) && PassOn(datumStep, angles, read);
}

bool ShiftAndProject(const TDatumShift& shift, const TTmProjection& tm, const double (&point)[3],
                     const TRounding& datumStep, long double (&grid)[2]) {
    long double read[2];
    return GeodeticForTm(shift, point, datumStep, read) && tm.Forward(read[0], read[1], grid[0], grid[1]);
}

bool UnprojectAndShift(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                       const TRounding& rounding, long double (&point)[2]) {
    double read[3];
    return InverseForDatum(tm, grid, read) && shift.Forward(read, rounding, point);
}

bool UnprojectAndShift(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                       GeodeticRadians& out) {
    double read[3];
    return InverseForDatum(tm, grid, read) && shift.Forward(read, out, false);
}

} // namespace varnel
