// Sondara's own steps of the geodetic pipelines: the ECEF-to-geodetic step with fixed decimals, the
// Transverse Mercator step on the grid datum's ellipsoid, and the grid convergence at a point.
//
// Sondara's ellipsoid text holds four numbers: the WGS-84 a and f, then the local ellipsoid's a and f.
// Its datum text (18 numbers) has WGS-84 first and the local datum second; its projection text is
// the Transverse Mercator text CM RL SF FE FN (geodesy/TransverseMercator.h).
#pragma once

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"

#include <optional>
#include <string>

namespace varnel {

// "latitude\tlongitude\theight": degrees with 8 decimals, metres with 2, as TRounding::SondaraFixed
// writes them. Iterates on the latitude to 1e-12 rad, at most 100 rounds; "" on or next to the polar
// axis and at the origin. Reads no settings.
std::string EcefToGeodeticFixed(long double X, long double Y, long double Z, long double a, long double f);

// The ellipsoid text that Sondara's Transverse Mercator step projects on: `ellipsoid` without its
// first two words (each read as at most 20 non-blank characters, so a longer word shifts what
// follows); "" when it has fewer than two words.
std::string GridEllipsoidText(const std::string& ellipsoid);

// The Transverse Mercator projection of Sondara's projection text on GridEllipsoidText(ellipsoid);
// nothing where TTmProjection::Read refuses them.
std::optional<TTmProjection> ReadGridProjection(const std::string& projection, const std::string& ellipsoid);

// TmForward on the ellipsoid given by the third and fourth numbers of `ellipsoid` (GridEllipsoidText).
// Result "easting northing"; "0" when the point, projection or remaining ellipsoid text cannot be read.
std::string TMProject(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// Mode "GrdConv": the grid convergence (degrees) of the Transverse Mercator projection with central
// meridian CM at latitude, longitude (degrees) on the ellipsoid a, f, by Redfearn's series to the
// seventh power of the longitude difference (taken into (−180°, 180°]); negative east of the central
// meridian in the northern
// hemisphere. Mode "PtScFac": the point scale factor by Redfearn's series, times SF. Any other mode: 0.
// RL, FE and FN are not used. Near ±90° latitude the series gives no usable value.
long double TMScaleAndConvergence(const std::string& mode, double a, double f, double latitude,
                                  double longitude, double CM, double RL, double SF, double FE, double FN);

namespace sondara {

// The datum pipeline with Sondara's ECEF-to-geodetic step (see geodesy/Helmert.h).
inline std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                          const std::string& datum) {
    return varnel::TransformGeodeticDatum(mode, point, datum, TRounding::SondaraFixed());
}

// Geographic WGS-84 point to the local grid with Sondara's steps: varnel::GeodeticToTm on the
// objects with TRounding::SondaraFixed and ReadGridProjection. Result "easting northing" (general
// form, one blank); "0" when a text cannot be read or a step gives no point.
std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid);

} // namespace sondara

} // namespace varnel
