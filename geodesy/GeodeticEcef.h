// Geodetic coordinates (latitude, longitude, ellipsoidal height) and earth-centred earth-fixed
// cartesian coordinates on an ellipsoid of semi-major axis a (metres) and flattening f (not its
// inverse). Angles in decimal degrees, lengths in metres; computed in extended precision.
#pragma once

#include "geodesy/GeodeticRadians.h"
#include "geodesy/Rounding.h"

namespace varnel {

// ECEF <-> geodetic on one ellipsoid, with the terms derived from a and f computed once. Checks
// nothing; f = 0 is a sphere.
class TEllipsoidEcef {
  public:
    TEllipsoidEcef(long double a, long double f);

    long double A() const { return a_; }
    long double F() const { return f_; }

    // X, Y, Z (metres) of latitude, longitude (degrees) and height (metres).
    void Forward(long double latitude, long double longitude, long double height,
                 long double (&xyz)[3]) const;

    // The latitude iteration: rounds until the latitude changes by at most 1e-12 rad or maxRounds
    // rounds have run (maxRounds <= 0: no round limit). Starts from Bowring's latitude and the height
    // at it where |Z| <= 100 sqrt(X² + Y²) (one round near the surface), else from latitude 0 and
    // height 0. False, with `out` unspecified, as soon as |cos latitude| is not above 1e-10 (also when
    // it is not a number): a point on or next to the polar axis, the origin, or parameters that give
    // no number. The height is p / cos φ − n after Bowring's start, p cos φ + Z sin φ −
    // a sqrt(1 − e² sin² φ) after the rounds from latitude 0 (p = sqrt(X² + Y²)), which stays true
    // next to the poles. Without `withHeight` the height is left 0 where the rounds did not need it.
    bool Reverse(long double X, long double Y, long double Z, GeodeticRadians& out, bool withHeight = true,
                 int maxRounds = 100) const;
    // Reverse (at most 100 rounds) with latitude and longitude in degrees and the height, or the
    // angles alone, rounded by `rounding`; false where Reverse or the rounding is.
    bool Reverse(long double X, long double Y, long double Z, const TRounding& rounding,
                 long double (&blh)[3]) const;
    bool Reverse(long double X, long double Y, long double Z, const TRounding& rounding,
                 long double (&angles)[2]) const;

  private:
    long double a_, f_;
    long double e2_;       // the square of e = sqrt(f (2 − f))
    long double b_;        // a (1 − f)
    long double bowringZ_; // e² / (1 − e²) · b
    long double bowringP_; // e² · a
};

// The angle of (X, Y) in the equatorial plane, radians in (−π, π] with the π of kPi:
// atan(Y / X) for X > 0, shifted by π for X < 0, ±π/2 on the Y axis, 0 at the origin.
long double EquatorialAngle(long double X, long double Y);

} // namespace varnel
