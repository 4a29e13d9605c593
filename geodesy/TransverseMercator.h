// Transverse Mercator projection by the truncated series of Snyder (1987): the meridian arc to e⁶,
// the footpoint latitude to e₁⁴. Within ±3° of the central meridian the series stays within
// millimetres of the exact projection; it degrades farther out: against the exact projection at
// latitudes 0–89.9°, the inverse is off by up to 1.3 cm at 5°, 0.35 m at 8° and 1.7 m at 10° (most
// at mid latitudes, least next to the poles), the forward by up to 3.3 mm at 5°, 8.5 cm at 8° and
// 0.40 m at 10° (most on the equator).
//
// Where the inverse holds: a grid point E, N is converted only when its footpoint latitude φ₁ (the
// latitude whose meridian arc is M₀ + (N − FN) / k₀) lies within ±90° and
//     sinh |x| ≤ tan 10° · cos φ₁,   x = (E − FE) / (a k₀),
// that is, when the sphere of radius a k₀ (tan Δλ = sinh x / cos φ₁) puts the point within 10° of
// longitude of the central meridian. Beyond, its errors grow past metres, and where (E − FE) tan φ₁
// is large the series no longer converges at all (near the poles a few hundred kilometres of
// easting are tens of degrees of longitude): it would give latitudes and longitudes wrong by tens
// of degrees. Such points, northings past either pole and points whose numbers are not finite are
// refused ("0").
//
// The forward projection has the inverse's domain: it takes λ − λ₀ into (−180°, 180°] (a point may
// be typed as 180.5 or −179.5), refuses points more than 90° of longitude from the central meridian
// (beyond a pole) and points whose result the inverse would refuse. So every point it gives converts
// back, and it refuses the points beyond 9.97°–10° of longitude from the central meridian (9.97°
// next to the poles, 10° on the equator), where the series would be off by 0.57 m at 10.5°, 6.9 m at
// 15°, 949 m at 30° and 174 km at 60°. A pole projects as on the central meridian.
//
// Angles in degrees, lengths in metres; the series in extended precision. The grid convergence is
// Redfearn's series to the seventh power of the longitude difference, in doubles.
#pragma once

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/MapProjection.h"
#include "geodesy/Rounding.h"

#include <memory>
#include <optional>
#include <string>

namespace varnel {

// The numbers a Transverse Mercator projection is built from.
struct TTmNumbers {
    long double a = 0, f = 0;        // ellipsoid: semi-major axis, flattening
    long double centralMeridian = 0; // degrees
    long double originLatitude = 0;  // latitude of the false northing, degrees
    long double scale = 0;           // scale factor on the central meridian
    long double falseEasting = 0, falseNorthing = 0;
};

// Refusal bits of TTmProjection.
enum : unsigned {
    kTmParametersError = 0x1, // a number it was built from is not finite
    kTmOutsideError = 0x2,    // the point lies where the series does not hold (above)
    kTmNowhereError = 0x4,    // the series holds nowhere: not even the equator on the central meridian
                              // converts (a scale factor of 0)
};

// One projection with its constants (the scale's inverse, the series' coefficients, the meridian arc
// of the origin latitude) computed once.
class TTmProjection final : public TMapProjection {
  public:
    explicit TTmProjection(const TTmNumbers& parameters);
    // The same with the ellipsoid of the convergence's series given as doubles: a and f as the caller
    // read them as doubles (a text read as a double may differ in its last bit from the extended value
    // it reads as, rounded).
    TTmProjection(const TTmNumbers& parameters, double convergenceA, double convergenceF);
    // The projection of a projection text (CM RL SF FE FN) on an ellipsoid text (a f; further numbers
    // are ignored), read as extended values; nothing when they hold fewer than five or two finite
    // numbers.
    static std::optional<TTmProjection> Read(const std::string& projection, const std::string& ellipsoid);

    TProjectionResult Status() const override;
    // Refused (kTmOutsideError, or kTmNowhereError) where the inverse would not convert the result.
    TProjectionResult Forward(long double latitude, long double longitude, long double& easting,
                              long double& northing) const override;
    // Refused where the series does not hold (above); so for a scale factor of 0.
    TProjectionResult Reverse(long double easting, long double northing, long double& latitude,
                              long double& longitude) const override;
    // Redfearn's series in doubles on the ellipsoid and central meridian as doubles, with the
    // longitude difference taken into (−180°, 180°]. Near ±90° latitude it gives no usable value.
    double Convergence(long double latitude, long double longitude) const override;

    struct TData;

  private:
    std::shared_ptr<const TData> data_;
};

// Redfearn's series of the convergence (degrees) of a Transverse Mercator projection with central
// meridian `centralMeridian` on the ellipsoid a, f, at latitude, longitude (degrees); and the point
// scale factor for a scale factor of 1 on the central meridian.
long double TmGridConvergence(double a, double f, double centralMeridian, double latitude, double longitude);
long double TmPointScale(double a, double f, double centralMeridian, double latitude, double longitude);

// point: latitude, longitude (degrees) and height (metres) on the first datum of `shift`, as doubles.
// The datum step (TDatumShift::Forward) with its angles rounded by `datumStep` (Meridane's: the fixed
// text with the degree decimals, FixedText; Sondara's: SondaraFixed), each passed on as its
// general-form text reads back: the latitude and longitude on the grid datum that the projection
// takes. False where the datum step gives no point.
bool GeodeticForTm(const TDatumShift& shift, const double (&point)[3], const TRounding& datumStep,
                   long double (&read)[2]);
// GeodeticForTm, then tm.Forward: easting and northing unrounded. False where the datum step gives no
// point or the projection refuses it.
bool ShiftAndProject(const TDatumShift& shift, const TTmProjection& tm, const double (&point)[3],
                     const TRounding& datumStep, long double (&grid)[2]);

// grid: easting, northing (metres). tm.Reverse, its latitude and longitude passed on as their
// general-form texts read back with height 0, then the datum step (TDatumShift::Forward) with the
// angles rounded by `rounding`. False where a step gives no point.
bool UnprojectAndShift(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                       const TRounding& rounding, long double (&point)[2]);
// The same before the rounding: the latitude and longitude in radians (the height left 0).
bool UnprojectAndShift(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                       GeodeticRadians& out);

} // namespace varnel
