#include "positioning/SondaraGrid.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "positioning/SondaraProjections.h"

#include <cmath>

namespace varnel {
namespace {

double Radians(double degrees) {
    return degrees * kPiDouble / 180.0;
}

} // namespace

TSondaraGrid::TSondaraGrid(const std::string& datum) : datum_(datum) {
    double n[18];
    datumReadable_ = ScanDoubles(datum, n, 18, true) == 18;
    if (datumReadable_) {
        localA_ = n[9];
        localF_ = n[10];
    }
}

void TSondaraGrid::SetTransverseMercator(const std::string& projection, const std::string& ellipsoid,
                                         double a, double f, double centralMeridian) {
    tm_ = TTm{projection, ellipsoid, a, f, centralMeridian};
}

void TSondaraGrid::SetLambert(double a, double f, const double (&p)[7]) {
    TLambert l;
    l.centralMeridian = p[4];
    l.oneErrors = l.one.Set(a, f, p[3], p[4], p[5], p[6], p[2]);
    l.twoErrors = l.two.Set(a, f, p[3], p[4], p[0], p[1], p[5], p[6]);
    lambert_ = l;
}

namespace {

// The local geodetic position of a WGS-84 position as the datum text step computes it: the position's
// general-form texts read back, the datum shift to the local ECEF point read back, then Sondara's
// ECEF-to-geodetic iteration.
bool LocalGeodetic(const std::string& datum, double localA, double localF, double latitude, double longitude,
                   double altitude, bool withHeight, GeodeticRadians& g) {
    double point[3];
    long double xyz[3];
    return ReadBackGeneral(latitude, point[0]) && ReadBackGeneral(longitude, point[1]) &&
           ReadBackGeneral(altitude, point[2]) && TransformGeodeticDatumXyz(point, datum, xyz) &&
           IterateEcefToGeodetic(xyz[0], xyz[1], xyz[2], localA, localF, 100, g, withHeight);
}

} // namespace

bool TSondaraGrid::LocalAngles(double latitude, double longitude, double altitude,
                               long double (&angles)[2]) const {
    GeodeticRadians g;
    return datumReadable_ &&
           LocalGeodetic(datum_, localA_, localF_, latitude, longitude, altitude, false, g) &&
           ReadBackFixed(ConvertAngleUnit(g.latitude, "D"), 8, angles[0]) &&
           ReadBackFixed(ConvertAngleUnit(g.longitude, "D"), 8, angles[1]);
}

bool TSondaraGrid::LocalPosition(double latitude, double longitude, double altitude, double (&blh)[3]) const {
    GeodeticRadians g;
    return datumReadable_ &&
           LocalGeodetic(datum_, localA_, localF_, latitude, longitude, altitude, true, g) &&
           ReadBackFixed(ConvertAngleUnit(g.latitude, "D"), 8, blh[0]) &&
           ReadBackFixed(ConvertAngleUnit(g.longitude, "D"), 8, blh[1]) && ReadBackFixed(g.height, 2, blh[2]);
}

TSondaraGridPoint TSondaraGrid::TransverseMercator(double latitude, double longitude) const {
    TSondaraGridPoint out;
    out.Failure = TSondaraGridPoint::TFailure::TmNumber;
    if (!tm_) return out;
    const long double convergence = TMScaleAndConvergence("GrdConv", tm_->a, tm_->f, latitude, longitude,
                                                          tm_->centralMeridian, 0, 0, 0, 0);
    long double local[2];
    if (!std::isfinite(convergence) || !LocalAngles(latitude, longitude, 0.0, local)) return out;
    double grid[2];
    if (ScanDoubles(
            TMProject(FloatToStr(local[0]) + ' ' + FloatToStr(local[1]), tm_->projection, tm_->ellipsoid),
            grid, 2, true) < 2)
        return out;
    out.Failure = TSondaraGridPoint::TFailure::None;
    out.Easting = grid[0];
    out.Northing = grid[1];
    out.Convergence = static_cast<double>(convergence);
    return out;
}

TSondaraGridPoint TSondaraGrid::Lambert(bool oneParallel, double latitude, double longitude,
                                        double altitude) const {
    TSondaraGridPoint out;
    out.Failure = TSondaraGridPoint::TFailure::LambertRejected;
    if (!lambert_) return out;
    double local[3];
    if (!LocalPosition(latitude, longitude, altitude, local)) {
        out.Failure = TSondaraGridPoint::TFailure::DatumShift;
        return out;
    }
    const TLambert& l = *lambert_;
    unsigned errors = oneParallel ? l.oneErrors : l.twoErrors;
    const double n = oneParallel ? l.one.ConeConstant() : l.two.ConeConstant();
    double e = 0, nn = 0;
    if (errors == 0)
        errors = oneParallel ? l.one.Forward(Radians(local[0]), Radians(local[1]), e, nn)
                             : l.two.Forward(Radians(local[0]), Radians(local[1]), e, nn);
    if (errors != 0 || !std::isfinite(e) || !std::isfinite(nn) || !std::isfinite(n)) {
        out.LambertErrors = errors;
        return out;
    }
    out.Failure = TSondaraGridPoint::TFailure::None;
    out.Easting = e;
    out.Northing = nn;
    out.Convergence = -n * (local[1] - l.centralMeridian * 180.0 / kPiDouble);
    return out;
}

} // namespace varnel
