// Sondara's own steps of the geodetic pipelines: the ECEF-to-geodetic step with fixed decimals, the
// Transverse Mercator step on the grid datum's ellipsoid, and the grid convergence at a point.
//
// Sondara's ellipsoid text holds four numbers: the WGS-84 a and f, then the local ellipsoid's a and f.
// Its datum text (18 numbers) has WGS-84 first and the local datum second; its projection text is
// the Transverse Mercator text CM RL SF FE FN (geodesy/TransverseMercator.h).
#pragma once

#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/TransverseMercator.h"

#include <string>

namespace varnel {

// "latitude\tlongitude\theight": degrees with 8 decimals, metres with 2. Iterates on the latitude to
// 1e-12 rad, at most 100 rounds; "" on or next to the polar axis and at the origin. Reads no settings.
std::string EcefToGeodeticFixed(long double X, long double Y, long double Z, long double a, long double f);

// TmForward on the ellipsoid given by the third and fourth numbers of `ellipsoid`: the first two words
// (each read as at most 20 non-blank characters, so a longer word shifts what follows) are skipped.
// Result "easting northing"; "0" when the point, projection or remaining ellipsoid text cannot be read.
std::string TMProject(const std::string& point, const std::string& projection, const std::string& ellipsoid);

// Mode "GrdConv": the grid convergence (degrees) of the Transverse Mercator projection with central
// meridian CM at latitude, longitude (degrees) on the ellipsoid a, f, by Redfearn's series to the
// seventh power of the longitude difference; negative east of the central meridian in the northern
// hemisphere. Mode "PtScFac": the point scale factor by Redfearn's series, times SF. Any other mode: 0.
// RL, FE and FN are not used. Near ±90° latitude the series gives no usable value.
long double TMScaleAndConvergence(const std::string& mode, double a, double f, double latitude,
                                  double longitude, double CM, double RL, double SF, double FE, double FN);

namespace sondara {

// EcefToGeodeticFixed as a pipeline step: its decimals are its own, so the precisions are not read.
inline std::string EcefToGeodeticStep(long double X, long double Y, long double Z, long double a,
                                      long double f, const OutputPrecisions&) {
    return EcefToGeodeticFixed(X, Y, Z, a, f);
}

// The datum pipeline with Sondara's ECEF-to-geodetic step (see geodesy/Helmert.h).
inline std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                          const std::string& datum) {
    return varnel::TransformGeodeticDatum(mode, point, datum, DefaultOutputPrecisions(), EcefToGeodeticStep);
}

// Geographic WGS-84 point to the local grid with Sondara's steps (see geodesy/TransverseMercator.h).
inline std::string GeodeticToTm(const std::string& point, const std::string& datum,
                                const std::string& projection, const std::string& ellipsoid) {
    return varnel::GeodeticToTm(point, datum, projection, ellipsoid, DefaultOutputPrecisions(), TMProject,
                                EcefToGeodeticStep);
}

} // namespace sondara

} // namespace varnel
