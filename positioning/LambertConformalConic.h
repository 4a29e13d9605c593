// Lambert conformal conic projection on the ellipsoid (Snyder, "Map Projections: A Working Manual",
// 1987), with one standard parallel and a scale factor on it, or with two standard parallels. The
// two-parallel form is turned into the equivalent one-parallel form, which does all projecting.
// Lengths in metres, every value a double; the objects take and give degrees (TMapProjection) and
// compute in radians (the …Radians members, which the routines on radians use).
//
// TLcc1Projection and TLcc2Projection each hold one projection with the terms derived from its
// numbers. A default object holds the start values φ₀ = 45°, k₀ = 1 (one parallel) or φ₁ = 40°,
// φ₂ = 50°, φ₀ = 45° (two parallels) on WGS-84 with λ₀ = 0 and no false origin. Numbers that are
// refused give an object that refuses every point with their error bits (Status()).
#pragma once

#include "geodesy/MapProjection.h"
#include "platform/Pi.h"

namespace varnel {

// Error bits of the one-parallel routines.
enum : unsigned {
    kLcc1LatitudeError = 0x0001,
    kLcc1LongitudeError = 0x0002,
    kLcc1EastingError = 0x0004,
    kLcc1NorthingError = 0x0008, // also: the inverse did not converge
    kLcc1OriginLatitudeError = 0x0010,
    kLcc1CentralMeridianError = 0x0020,
    kLcc1ScaleFactorError = 0x0040,
    kLcc1SemiMajorAxisError = 0x0080,
    kLcc1InverseFlatteningError = 0x0100,
};

// Error bits of the two-parallel routines.
enum : unsigned {
    kLcc2LatitudeError = 0x0001,
    kLcc2LongitudeError = 0x0002,
    kLcc2EastingError = 0x0004,
    kLcc2NorthingError = 0x0008,
    kLcc2FirstParallelError = 0x0010,
    kLcc2SecondParallelError = 0x0020,
    kLcc2OriginLatitudeError = 0x0040,
    kLcc2CentralMeridianError = 0x0080,
    kLcc2SemiMajorAxisError = 0x0100,
    kLcc2InverseFlatteningError = 0x0200,
    kLcc2OppositeParallelsError = 0x0400, // φ₁ = −φ₂
    kLcc2ZeroParallelsError = 0x0800,     // φ₁ = φ₂ = 0
    kLcc2EquivalentError = 0x1000,        // the equivalent one-parallel projection is out of range
};

// Latitude parameters must lie within ±89°59′59″.
inline constexpr double kLccMaxLatitude = 1.5707914786580854;

// One projection in the one-parallel form: semi-major axis a (> 0), flattening f (1/f within
// 250..350), standard parallel φ₀ (also the latitude of origin; within ±kLccMaxLatitude, not 0),
// central meridian λ₀ (−π..2π, kept in (−π, π]), false easting and northing, scale factor k₀
// (0.3..3); non-finite numbers are refused too.
class TLcc1Projection final : public TMapProjection {
  public:
    TLcc1Projection() = default;
    // The origin latitude and central meridian in degrees.
    TLcc1Projection(double a, double f, double originLatitude, double centralMeridian, double falseEasting,
                    double falseNorthing, double k0);
    // The same in radians.
    static TLcc1Projection FromRadians(double a, double f, double phi0, double lambda0, double falseEasting,
                                       double falseNorthing, double k0);

    TProjectionResult Status() const override { return Result(status_); }
    TProjectionResult Forward(long double latitude, long double longitude, long double& easting,
                              long double& northing) const override;
    TProjectionResult Reverse(long double easting, long double northing, long double& latitude,
                              long double& longitude) const override;
    // −n (λ − λ₀), with λ − λ₀ taken into (−180°, 180°] and λ₀ as given.
    double Convergence(long double latitude, long double longitude) const override;

    // φ (±π/2) and λ (−π..2π), with λ − λ₀ taken into (−π, π]; error bits, the outputs untouched when
    // any is set. At the pole on the cone's side the result is the apex; the other pole is a latitude
    // error.
    unsigned ForwardRadians(double phi, double lambda, double& easting, double& northing) const;
    // Grid to φ, λ; error bits (coordinates more than 40000 km from the false origin, or an iteration
    // that does not converge), the outputs untouched when any is set. The latitude iteration stops at a
    // change of 4.85e-10 rad.
    unsigned ReverseRadians(double easting, double northing, double& phi, double& lambda) const;
    // The bits ForwardRadians gives a point out of range before it projects.
    static unsigned PointErrors(double phi, double lambda);
    // The cone constant n (sin φ₀).
    double ConeConstant() const { return n_; }
    void GetParameters(double& a, double& f, double& phi0, double& lambda0, double& falseEasting,
                       double& falseNorthing, double& k0) const;

  private:
    friend class TLcc2Projection;
    static TProjectionResult Result(unsigned bits) {
        return bits ? TProjectionResult::Refused(bits) : TProjectionResult::Done();
    }
    unsigned Set(double a, double f, double phi0, double lambda0, double falseEasting, double falseNorthing,
                 double k0);

    unsigned status_ = 0;
    double lambda0Given_ = 0; // the central meridian as given (radians), for the convergence
    double a_ = 6378137.0;
    double f_ = 0.0033528106647474805;
    double e_ = 0.08181919084262188;
    double halfE_ = 0.040909595421311;
    double n_ = 0.70710678118655;
    double rho0_ = 6388838.2901212;
    double rhoOlat_ = 6388838.2901211;
    double t0_ = 0.41618115138974;
    double phi0_ = kPiDouble / 4;
    double lambda0_ = 0;
    double falseNorthing_ = 0;
    double falseEasting_ = 0;
    double k0_ = 1.0;
};

// One projection in the two-parallel form, with its equivalent one-parallel projection: a, f as
// above, latitude of origin φ₀ (±kLccMaxLatitude, 0 allowed), central meridian λ₀, standard parallels
// φ₁ and φ₂ (±kLccMaxLatitude, not both 0, not opposite), false easting and northing. Parallels
// closer than 1e-10 rad are one parallel with scale factor 1.
class TLcc2Projection final : public TMapProjection {
  public:
    TLcc2Projection();
    // Angles in degrees.
    TLcc2Projection(double a, double f, double originLatitude, double centralMeridian, double parallel1,
                    double parallel2, double falseEasting, double falseNorthing);
    // The same in radians.
    static TLcc2Projection FromRadians(double a, double f, double phi0, double lambda0, double phi1,
                                       double phi2, double falseEasting, double falseNorthing);

    TProjectionResult Status() const override { return TLcc1Projection::Result(status_); }
    TProjectionResult Forward(long double latitude, long double longitude, long double& easting,
                              long double& northing) const override;
    TProjectionResult Reverse(long double easting, long double northing, long double& latitude,
                              long double& longitude) const override;
    // −n (λ − λ₀) with the equivalent projection's n, as TLcc1Projection's.
    double Convergence(long double latitude, long double longitude) const override;

    // As TLcc1Projection's, on the equivalent projection.
    unsigned ForwardRadians(double phi, double lambda, double& easting, double& northing) const {
        return equivalent_.ForwardRadians(phi, lambda, easting, northing);
    }
    unsigned ReverseRadians(double easting, double northing, double& phi, double& lambda) const;
    // The easting and northing error bits of a grid point more than 40000 km from the false origin
    // (or not finite), as ReverseRadians checks it first.
    unsigned RangeErrors(double easting, double northing) const;
    // The equivalent one-parallel projection, which does all projecting.
    const TLcc1Projection& Equivalent() const { return equivalent_; }
    // The equivalent projection's cone constant.
    double ConeConstant() const { return equivalent_.ConeConstant(); }
    void GetParameters(double& a, double& f, double& phi0, double& lambda0, double& phi1, double& phi2,
                       double& falseEasting, double& falseNorthing) const;

  private:
    unsigned Set(double a, double f, double phi0, double lambda0, double phi1, double phi2,
                 double falseEasting, double falseNorthing);

    unsigned status_ = 0;
    double lambda0Given_ = 0;
    double a_ = 6378137.0;
    double f_ = 0.0033528106647474805;
    double lat0_ = 0.78669154042193;          // latitude of the equivalent one-parallel projection
    double k0_ = 0.99620424745181;            // its scale factor
    double falseNorthing0_ = 8204.2214438468; // its false northing
    double phi1_ = 40 * kPiDouble / 180;
    double phi2_ = 50 * kPiDouble / 180;
    double phi0_ = 45 * kPiDouble / 180;
    double lambda0_ = 0;
    double falseEasting_ = 0;
    double falseNorthing_ = 0;
    TLcc1Projection equivalent_;
};

} // namespace varnel
