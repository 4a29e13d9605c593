// Transverse Mercator projection by the truncated series of Snyder (1987): the meridian arc to e⁶,
// the footpoint latitude to e₁⁴. Within ±3° of the central meridian the series stays within
// millimetres of the exact projection; it degrades farther out: the inverse, against PROJ's exact
// projection at latitudes 0–89.9°, is off by up to 1.3 cm at 5°, 0.35 m at 8° and 1.7 m at 10°
// (most at mid latitudes, least next to the poles).
//
// Where the inverse holds: a grid point E, N is converted only when its footpoint latitude φ₁ (the
// latitude whose meridian arc is M₀ + (N − FN) / k₀) lies within ±90° and
//     sinh |x| ≤ tan 10° · cos φ₁,   x = (E − FE) / (a k₀),
// that is, when the sphere of radius a k₀ (tan Δλ = sinh x / cos φ₁) puts the point within 10° of
// longitude of the central meridian. Beyond, its errors grow past metres, and where (E − FE) tan φ₁
// is large the series no longer converges at all (near the poles a few hundred kilometres of
// easting are tens of degrees of longitude): it would give latitudes and longitudes wrong by tens
// of degrees. Such points, northings past either pole and points whose numbers are not finite are
// refused ("0"). The forward projection has no such limit.
//
// Projection text: CM (central meridian, degrees), RL (reference latitude of the false northing,
// degrees), SF (scale factor on the central meridian), FE, FN (false easting and northing, metres),
// read as extended values. Ellipsoid text: a (metres) and f (flattening); further numbers (a second
// ellipsoid) are ignored.
#pragma once

#include "geodesy/GeodeticEcef.h"

#include <string>

namespace varnel {

// The projection step of GeodeticToTm: each program passes its own.
using TmProjectFn = std::string (*)(const std::string& point, const std::string& projection,
                                    const std::string& ellipsoid);

// point: latitude, longitude (degrees). Result "easting northing" (metres, general form, one blank).
// "0" when the point text holds fewer than two, the projection text fewer than five or the
// ellipsoid text fewer than two finite numbers. At ±90° latitude the result holds no usable numbers.
std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: easting, northing (metres). Result "latitude longitude" (degrees, general form, one blank).
// "0" as for TmForward, and for a point the series does not hold at (above); so for a scale factor
// of 0.
std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: latitude, longitude (degrees) on the first datum of `datum` (see Helmert.h); the point
// goes at height 0 through TransformGeodeticDatum "BLH" to the second datum (its angles carry the
// toGeodetic step's decimals, with `precisions`) and is projected with `project`. Result "easting northing";
// "0" when the point cannot be read or the datum step gives no point.
std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         TmProjectFn project = TmForward, EcefToGeodeticFn toGeodetic = EcefToGeodetic);

// point: easting, northing (metres) on the grid, whose datum is the first of `datum`. TmInverse,
// then height 0 through TransformGeodeticDatum "BLH" (with `precisions`) to the second datum. Result
// "latitude longitude" (degrees, general form, one blank); "0" when the point cannot be read, TmInverse
// refuses it or a step gives no point.
std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions);

// The two numbers that ScanLongDoubles reads from GeodeticToTm's (with TmForward and EcefToGeodetic)
// and TmToGeodetic's result texts, found without the texts: false where a text does not begin with
// two finite numbers ("0" included).
bool GeodeticToTmRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]);
bool TmToGeodeticRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]);

// GeodeticToTmRead on a point already read, with the decimals read once by the caller: the latitude
// and longitude as ScanDoubles reads a point text of two numbers.
bool GeodeticToTmRead(const double (&point)[2], const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const ResultDecimals& decimals, long double (&out)[2]);
// For results that are only written with the degree decimals read once by the caller, on the
// easting and northing as ScanLongDoubles reads the point text: numbers whose fixed texts are those of
// TmToGeodeticRead's numbers.
bool TmToGeodeticWritten(const long double (&point)[2], const std::string& datum,
                         const std::string& projection, const std::string& ellipsoid,
                         const ResultDecimals& decimals, long double (&out)[2]);

} // namespace varnel
