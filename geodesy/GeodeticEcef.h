// Geodetic coordinates (latitude, longitude, ellipsoidal height) and earth-centred earth-fixed
// cartesian coordinates on an ellipsoid of semi-major axis a (metres) and flattening f (not its
// inverse). Angles in decimal degrees, lengths in metres; computed in extended precision.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <string>

namespace varnel {

// The ECEF-to-geodetic step of a datum pipeline: each program passes its own, with the precisions
// of its texts (a step with decimals of its own ignores them).
using EcefToGeodeticFn = std::string (*)(long double X, long double Y, long double Z, long double a,
                                         long double f, const OutputPrecisions& precisions);

// "X\tY\tZ" in general form. Checks nothing; f = 0 is a sphere.
std::string GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                           long double f);

// The X, Y, Z (metres) that GeodeticToEcef writes, as numbers.
void GeodeticToEcefValues(long double latitude, long double longitude, long double height, long double a,
                          long double f, long double (&xyz)[3]);

// "latitude\tlongitude\theight" in fixed form: the angles with the degrees decimals, the height with
// the distance decimals of `precisions` (by default 8 and 3). Iterates on the latitude to
// 1e-12 rad, at most 100 rounds. "" at a degenerate latitude (a point on or next to the polar axis,
// the origin, or parameters that give no number). A decimals setting that is not an integer throws
// EConvertError.
std::string EcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           const OutputPrecisions& precisions);

// The latitude and longitude that EcefToGeodetic's text reads back as (ScanLongDoubles), found
// without the text: false where the text does not begin with two finite numbers. Throws as it does.
bool EcefToGeodeticAngles(long double X, long double Y, long double Z, long double a, long double f,
                          const OutputPrecisions& precisions, long double (&angles)[2]);

// The latitude, longitude and height that EcefToGeodetic's text reads back as (ScanLongDoubles),
// found without the text: false where the text does not read as three finite numbers. Throws as it
// does.
bool EcefToGeodeticValues(long double X, long double Y, long double Z, long double a, long double f,
                          const OutputPrecisions& precisions, long double (&blh)[3]);

// EcefToGeodeticAngles with the decimals read once by the caller.
bool EcefToGeodeticAngles(long double X, long double Y, long double Z, long double a, long double f,
                          const ResultDecimals& decimals, long double (&angles)[2]);

// For results that are only written with the decimals read once by the caller: numbers whose
// fixed texts are those of EcefToGeodeticValues's (or EcefToGeodeticAngles's) numbers
// (FixedWrittenValue), false where they are false.
bool EcefToGeodeticWritten(long double X, long double Y, long double Z, long double a, long double f,
                           const ResultDecimals& decimals, long double (&blh)[3]);
bool EcefToGeodeticAnglesWritten(long double X, long double Y, long double Z, long double a, long double f,
                                 const ResultDecimals& decimals, long double (&angles)[2]);

// Latitude, longitude (radians) and height (metres) of an ECEF point.
struct GeodeticRadians {
    long double latitude = 0;
    long double longitude = 0;
    long double height = 0;
};

// The latitude iteration of EcefToGeodetic, for the routines that format its result their own way:
// rounds until the latitude changes by at most 1e-12 rad or maxRounds rounds have run (maxRounds ≤ 0:
// no round limit). Starts from Bowring's latitude and the height at it where |Z| ≤ 100 √(X² + Y²)
// (one round near the surface), else from latitude 0 and height 0. False, with `out` unspecified,
// as soon as |cos latitude| is not above 1e-10 (also when it is not a number). The height is
// p / cos φ − n after Bowring's start, p cos φ + Z sin φ − a √(1 − e² sin² φ) after the rounds from
// latitude 0 (p = √(X² + Y²)), which stays true next to the poles. Without `withHeight` the height
// is left 0 where the rounds did not need it.
bool IterateEcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           int maxRounds, GeodeticRadians& out, bool withHeight = true);

// The angle of (X, Y) in the equatorial plane, radians in (−π, π] with the π of kPi:
// atan(Y / X) for X > 0, shifted by π for X < 0, ±π/2 on the Y axis, 0 at the origin.
long double EquatorialAngle(long double X, long double Y);

} // namespace varnel
