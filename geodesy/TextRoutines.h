// The geodetic routines on texts: thin adapters that read their numbers from texts, run the objects
// of GeodeticEcef.h, Helmert.h and TransverseMercator.h, and write their results as texts. The
// programs use the objects; these keep the text forms whole for the tests and the benchmarks.
#pragma once

#include "geodesy/OutputPrecisions.h"
#include "geodesy/Rounding.h"

#include <string>

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

// Angles in decimal degrees, lengths in metres; an ellipsoid is its semi-major axis a and its
// flattening f. The seven parameters and the 18-number datum text are those of Helmert.h.

// "X\tY\tZ" in general form: TEllipsoidEcef(a, f).Forward.
std::string GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                           long double f);

// "latitude\tlongitude\theight" in fixed form: the angles with the degrees decimals, the height with
// the distance decimals of `precisions` (by default 8 and 3), from TEllipsoidEcef(a, f).Reverse. ""
// where Reverse is false. A decimals setting that is not an integer throws EConvertError (read only
// once the point converted).
std::string EcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           const OutputPrecisions& precisions);

// text: X Y Z ds rx ry rz dx dy dz, read as doubles. Mode "WGS": datum to WGS-84 (THelmert::Forward);
// any other mode: WGS-84 to datum (THelmert::Reverse). Result "X\tY\tZ" in general form; "0" when
// the text does not begin with ten finite numbers.
std::string Helmert7(const std::string& mode, const std::string& text);

// point: latitude, longitude (degrees), height (metres) on the first datum of `datum`, read as doubles.
// Converts to the second datum (TDatumShift::Forward): mode "XYZ" gives "X\tY\tZ" in general form,
// any other mode (callers pass "BLH") "latitude\tlongitude\theight" in fixed form with the decimals
// of `precisions`, as EcefToGeodetic writes it. "0" when the point text holds fewer than three
// finite numbers, the datum text is refused or a step yields no point; "" where the geodetic step
// finds no point (EcefToGeodetic).
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions);
// The same with the geodetic text written as `rounding` writes it (Sondara's step: SondaraFixed).
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const TRounding& rounding);

// point: X Y Z (metres) on the second datum of `datum`. Converts to the first datum (the reverse of
// TransformGeodeticDatum for the same text, TDatumShift::Reverse on the text): mode "XYZ" gives
// "X\tY\tZ" in general form, any other mode EcefToGeodetic's text on the first datum's ellipsoid
// with `precisions`. "0" when the point text cannot be read, the datum text is refused or a step
// yields no point.
std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions);

// --- Transverse Mercator ---

// Projection text: CM (central meridian, degrees), RL (reference latitude of the false northing,
// degrees), SF (scale factor on the central meridian), FE, FN (false easting and northing, metres);
// ellipsoid text: a (metres) and f (flattening), further numbers ignored. Both read as extended values
// (TTmProjection::Read).

// point: latitude, longitude (degrees). Result "easting northing" (metres, general form, one blank).
// "0" when the point text holds fewer than two finite numbers, TTmProjection::Read refuses the texts
// or TTmProjection::Forward refuses the point.
std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: easting, northing (metres). Result "latitude longitude" (degrees, general form, one blank).
// "0" as for TmForward, and where TTmProjection::Reverse refuses the point.
std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// point: latitude, longitude (degrees) on the first datum of `datum` (see Helmert.h), at height 0
// unless the text holds a third number. ShiftAndProject on the texts read, with the datum step's
// angles in fixed form with the degree decimals of `precisions`. Result "easting northing"; "0" when
// a text cannot be read, a step gives no point or the projection refuses it.
std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions);

// point: easting, northing (metres) on the grid, whose datum is the first of `datum`. UnprojectAndShift
// on the texts read, with the angles rounded as their fixed texts with the degree decimals of
// `precisions` read back. Result "latitude longitude" (degrees, general form, one blank); "0" when a
// text cannot be read, TmInverse refuses the point or a step gives no point.
std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions);

} // namespace varnel
