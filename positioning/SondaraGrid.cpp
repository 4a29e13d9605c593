#include "positioning/SondaraGrid.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/Rounding.h"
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

TSondaraGrid::TSondaraGrid(const std::string& datum) : shift_(TDatumShift::Read(datum)) {}

void TSondaraGrid::SetTransverseMercator(const std::string& projection, const std::string& ellipsoid,
                                         double a, double f, double centralMeridian) {
    tm_ = TTm{ReadGridProjection(projection, ellipsoid), a, f, centralMeridian};
}

void TSondaraGrid::SetLambert(double a, double f, const double (&p)[7]) {
    TLambert l;
    l.centralMeridian = p[4];
    l.oneErrors = l.one.Set(a, f, p[3], p[4], p[5], p[6], p[2]);
    l.twoErrors = l.two.Set(a, f, p[3], p[4], p[0], p[1], p[5], p[6]);
    lambert_ = l;
}

namespace {

// The position as the text steps read its general-form texts back.
bool ReadBack(double latitude, double longitude, double altitude, double (&point)[3]) {
    return ReadBackGeneral(latitude, point[0]) && ReadBackGeneral(longitude, point[1]) &&
           ReadBackGeneral(altitude, point[2]);
}

} // namespace

bool TSondaraGrid::LocalPosition(double latitude, double longitude, double altitude, double (&blh)[3]) const {
    // Sondara's geodetic step writes fixed texts that the Lambert path reads as doubles (not as
    // extended values, which would round twice): its degrees, then ReadBackFixed to a double.
    constexpr TRounding sondara = TRounding::SondaraFixed();
    double point[3];
    GeodeticRadians g;
    return shift_ && ReadBack(latitude, longitude, altitude, point) && shift_->Forward(point, g) &&
           ReadBackFixed(sondara.Degrees(g.latitude), sondara.DegreeDecimals(), blh[0]) &&
           ReadBackFixed(sondara.Degrees(g.longitude), sondara.DegreeDecimals(), blh[1]) &&
           ReadBackFixed(g.height, sondara.DistanceDecimals(), blh[2]);
}

TSondaraGridPoint TSondaraGrid::TransverseMercator(double latitude, double longitude) const {
    TSondaraGridPoint out;
    out.Failure = TSondaraGridPoint::TFailure::TmNumber;
    if (!tm_) return out;
    const long double convergence = TMScaleAndConvergence("GrdConv", tm_->a, tm_->f, latitude, longitude,
                                                          tm_->centralMeridian, 0, 0, 0, 0);
    double point[3];
    long double local[2], grid[2];
    double easting = 0, northing = 0;
    // The Transverse Mercator text step takes the point at height 0; its result is read as doubles.
    if (!std::isfinite(convergence) || !shift_ || !tm_->projection ||
        !ReadBack(latitude, longitude, 0.0, point) ||
        !GeodeticForTm(*shift_, point, TRounding::SondaraFixed(), local))
        return out;
    if (!tm_->projection->Forward(local, grid)) {
        // Refused where the series does not hold; a projection that refuses the equator on its own
        // central meridian (a scale factor of 0) holds nowhere and gives no number.
        const long double origin[2] = {0, tm_->centralMeridian};
        if (tm_->projection->Forward(origin, grid)) out.Failure = TSondaraGridPoint::TFailure::TmOutside;
        return out;
    }
    if (!ReadBackGeneral(grid[0], easting) || !ReadBackGeneral(grid[1], northing)) return out;
    out.Failure = TSondaraGridPoint::TFailure::None;
    out.Easting = easting;
    out.Northing = northing;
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
    out.Convergence = -n * LongitudeDifference(local[1] - l.centralMeridian * 180.0 / kPiDouble, 180.0);
    return out;
}

} // namespace varnel
