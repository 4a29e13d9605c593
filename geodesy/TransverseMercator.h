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
// Projection text: CM (central meridian, degrees), RL (reference latitude of the false northing,
// degrees), SF (scale factor on the central meridian), FE, FN (false easting and northing, metres),
// read as extended values. Ellipsoid text: a (metres) and f (flattening); further numbers (a second
// ellipsoid) are ignored.
#pragma once

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/Rounding.h"

#include <memory>
#include <optional>
#include <string>

namespace varnel {

// The projection of a projection text on an ellipsoid text, with its constants (the scale's inverse,
// the series' coefficients, the meridian arc of the reference latitude) computed once.
class TTmProjection {
  public:
    // Nothing when the projection text holds fewer than five or the ellipsoid text fewer than two
    // finite numbers.
    static std::optional<TTmProjection> Read(const std::string& projection, const std::string& ellipsoid);

    // latitude, longitude (degrees) to easting, northing (metres). False, `grid` untouched, where the
    // inverse would not convert the result (above).
    bool Forward(const long double (&point)[2], long double (&grid)[2]) const;
    // easting, northing (metres) to latitude, longitude (degrees). False, `point` untouched, where the
    // series does not hold (above); so for a scale factor of 0.
    bool Reverse(const long double (&grid)[2], long double (&point)[2]) const;

    struct TData;

  private:
    explicit TTmProjection(std::shared_ptr<const TData> data) : data_(std::move(data)) {}
    std::shared_ptr<const TData> data_;
};

// point: latitude, longitude (degrees). Result "easting northing" (metres, general form, one blank).
// "0" when the point text holds fewer than two finite numbers, TTmProjection::Read refuses the texts
// or TTmProjection::Forward refuses the point.
std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: easting, northing (metres). Result "latitude longitude" (degrees, general form, one blank).
// "0" as for TmForward, and where TTmProjection::Reverse is false.
std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: latitude, longitude (degrees) and height (metres) on the first datum of `shift`, as doubles.
// The datum step (TDatumShift::Forward) with its angles rounded by `datumStep` (Meridane's: the fixed
// text with the degree decimals, FixedText; Sondara's: SondaraFixed), each passed on as its
// general-form text reads back: the latitude and longitude on the grid datum that the projection
// takes. False where the datum step gives no point.
bool GeodeticForTm(const TDatumShift& shift, const double (&point)[3], const TRounding& datumStep,
                   long double (&read)[2]);
// GeodeticForTm, then tm.Forward: easting and northing unrounded. False where the datum step gives no
// point or the projection refuses it.
bool GeodeticToTm(const TDatumShift& shift, const TTmProjection& tm, const double (&point)[3],
                  const TRounding& datumStep, long double (&grid)[2]);

// grid: easting, northing (metres). tm.Reverse, its latitude and longitude passed on as their
// general-form texts read back with height 0, then the datum step (TDatumShift::Forward) with the
// angles rounded by `rounding`. False where a step gives no point.
bool TmToGeodetic(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                  const TRounding& rounding, long double (&point)[2]);
// The same before the rounding: the latitude and longitude in radians (the height left 0).
bool TmToGeodetic(const TTmProjection& tm, const TDatumShift& shift, const long double (&grid)[2],
                  GeodeticRadians& out);

// point: latitude, longitude (degrees) on the first datum of `datum` (see Helmert.h), at height 0
// unless the text holds a third number. GeodeticToTm on the texts read, with the datum step's
// angles in fixed form with the degree decimals of `precisions`. Result "easting northing"; "0" when
// a text cannot be read, a step gives no point or the projection refuses it.
std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions);

// point: easting, northing (metres) on the grid, whose datum is the first of `datum`. TmToGeodetic on
// the texts read, with the angles rounded as their fixed texts with the degree decimals of
// `precisions` read back. Result "latitude longitude" (degrees, general form, one blank); "0" when a
// text cannot be read, TmInverse refuses the point or a step gives no point.
std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions);

} // namespace varnel
