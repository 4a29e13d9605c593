// Sondara's routines on texts and the Lambert routines on radians: thin adapters that read their
// numbers, run the objects of geodesy/ and LambertConformalConic.h, and give texts or error bits.
// The programs use the objects; these keep the routines whole for the tests and the benchmarks.
//
// Sondara's ellipsoid text holds four numbers: the WGS-84 a and f, then the local ellipsoid's a and f.
// Its datum text (18 numbers) has WGS-84 first and the local datum second; its projection text is
// the Transverse Mercator text CM RL SF FE FN (geodesy/TextRoutines.h).
#pragma once

#include "geodesy/Helmert.h"
#include "geodesy/Rounding.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "positioning/LambertConformalConic.h"

#include <optional>
#include <string>

namespace varnel {

// --- Sondara's geodetic steps ---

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
// meridian CM at latitude, longitude (degrees) on the ellipsoid a, f (TmGridConvergence). Mode
// "PtScFac": the point scale factor by Redfearn's series, times SF. Any other mode: 0. RL, FE and FN
// are not used.
long double TMScaleAndConvergence(const std::string& mode, double a, double f, double latitude,
                                  double longitude, double CM, double RL, double SF, double FE, double FN);

namespace sondara {

// The datum pipeline with Sondara's ECEF-to-geodetic step (see geodesy/Helmert.h).
inline std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                          const std::string& datum) {
    return varnel::TransformGeodeticDatum(mode, point, datum, TRounding::SondaraFixed());
}

// Geographic WGS-84 point to the local grid with Sondara's steps: ShiftAndProject with
// TRounding::SondaraFixed and ReadGridProjection. Result "easting northing" (general form, one
// blank); "0" when a text cannot be read or a step gives no point.
std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid);

} // namespace sondara

// --- Lambert on radians ---

// The records the Lambert routines work on, one per form: a two-parallel setter, forward or inverse
// call also puts the equivalent projection into the one-parallel record.
struct TLambertRecords {
    TLcc1Projection one;
    TLcc2Projection two;
};

// Sets the one-parallel record (TLcc1Projection::FromRadians). Returns the cone constant n in force
// after the call: the new one, or the old one when the numbers were refused (the record is kept then).
// `errors` (optional) receives the error bits.
double Lcc1SetParameters(TLambertRecords& records, double a, double f, double phi0, double lambda0,
                         double falseEasting, double falseNorthing, double k0, unsigned* errors = nullptr);

// TLcc1Projection::ForwardRadians and ReverseRadians of the one-parallel record.
unsigned Lcc1Forward(TLambertRecords& records, double phi, double lambda, double& easting, double& northing);
unsigned Lcc1Inverse(TLambertRecords& records, double easting, double northing, double& phi, double& lambda);

void Lcc1GetParameters(const TLambertRecords& records, double& a, double& f, double& phi0, double& lambda0,
                       double& falseEasting, double& falseNorthing, double& k0);

// Sets the two-parallel record (TLcc2Projection::FromRadians). Returns the one-parallel record's n
// after the call; `errors` receives the error bits.
double Lcc2SetParameters(TLambertRecords& records, double a, double f, double phi0, double lambda0,
                         double phi1, double phi2, double falseEasting, double falseNorthing,
                         unsigned* errors = nullptr);

// As Lcc1Forward and Lcc1Inverse, with the two-parallel record.
unsigned Lcc2Forward(TLambertRecords& records, double phi, double lambda, double& easting, double& northing);
unsigned Lcc2Inverse(TLambertRecords& records, double easting, double northing, double& phi, double& lambda);

void Lcc2GetParameters(const TLambertRecords& records, double& a, double& f, double& phi0, double& lambda0,
                       double& phi1, double& phi2, double& falseEasting, double& falseNorthing);

} // namespace varnel
