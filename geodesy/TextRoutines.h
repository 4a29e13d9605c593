// The geodetic routines on texts: thin adapters that read their numbers from texts, run the objects
// of GeodeticEcef.h, Helmert.h and TransverseMercator.h, and write their results as texts. The
// programs use the objects; these keep the text forms whole for the tests and the benchmarks.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <string>

namespace varnel {

// --- ECEF, Helmert and the datum pipelines ---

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
