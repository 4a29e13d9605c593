// Sondara's grid position through its text steps, as the map tick computed it before it held a grid
// object: the position written in general form into the datum and Transverse Mercator text steps,
// their results read back, and the Lambert parameters set into the Lambert routines' records at
// every point. The reference that TSondaraGrid must equal to the bit; a position whose text steps give no
// grid point although its datum step gives one and the projection text reads is one the projection
// refuses (TmOutside).
#pragma once

#include "geodesy/AngleUnits.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "positioning/LambertConformalConic.h"
#include "positioning/SondaraGrid.h"
#include "positioning/TextRoutines.h"

#include <cmath>
#include <string>

namespace varnel::testing {

// A grid as the grid cache holds it: its texts, the local a and f and the TM central meridian
// (degrees) as the settings read them, and the Lambert parameters (parallel 1, parallel 2 (rad),
// scale factor, origin latitude, CM (rad), FE, FN).
struct TSondaraGridTexts {
    std::string datum, ellipsoid, projection;
    double a, f, centralMeridian;
    double lcc[7];
};

enum class TGridKind { Tm, LambertOne, LambertTwo };

inline TSondaraGridPoint GridPositionThroughTexts(const TSondaraGridTexts& g, TGridKind kind, double latitude,
                                                  double longitude, double altitude) {
    using TFailure = TSondaraGridPoint::TFailure;
    TSondaraGridPoint out;
    if (kind == TGridKind::Tm) {
        out.Failure = TFailure::TmNumber;
        const long double convergence =
            TMScaleAndConvergence("GrdConv", g.a, g.f, latitude, longitude, g.centralMeridian, 0, 1, 0, 0);
        double grid[2], local[3];
        const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude);
        if (!std::isfinite(convergence)) return out;
        if (ScanDoubles(sondara::GeodeticToTm(point, g.datum, g.projection, g.ellipsoid), grid, 2, true) <
            2) {
            // The datum step gives a point and the projection, which projects the equator on its
            // central meridian, refused it.
            if (ScanDoubles(sondara::TransformGeodeticDatum("BLH", point + " 0", g.datum), local, 3, true) ==
                    3 &&
                TMProject("0 " + FloatToStr(g.centralMeridian), g.projection, g.ellipsoid) != "0")
                out.Failure = TFailure::TmOutside;
            return out;
        }
        out.Failure = TFailure::None;
        out.Easting = grid[0];
        out.Northing = grid[1];
        out.Convergence = static_cast<double>(convergence);
        return out;
    }
    const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude);
    double local[3];
    if (ScanDoubles(sondara::TransformGeodeticDatum("BLH", point, g.datum), local, 3, true) < 3) {
        out.Failure = TFailure::DatumShift;
        return out;
    }
    const bool one = kind == TGridKind::LambertOne;
    const double* p = g.lcc;
    unsigned errors = 0;
    TLambertRecords records;
    const double n = one ? Lcc1SetParameters(records, g.a, g.f, p[3], p[4], p[5], p[6], p[2], &errors)
                         : Lcc2SetParameters(records, g.a, g.f, p[3], p[4], p[0], p[1], p[5], p[6], &errors);
    double e = 0, nn = 0;
    if (errors == 0)
        errors =
            one ? Lcc1Forward(records, local[0] * kPiDouble / 180.0, local[1] * kPiDouble / 180.0, e, nn)
                : Lcc2Forward(records, local[0] * kPiDouble / 180.0, local[1] * kPiDouble / 180.0, e, nn);
    if (errors != 0 || !std::isfinite(e) || !std::isfinite(nn) || !std::isfinite(n)) {
        out.Failure = TFailure::LambertRejected;
        out.LambertErrors = errors;
        return out;
    }
    out.Easting = e;
    out.Northing = nn;
    out.Convergence = -n * LongitudeDifference(local[1] - p[4] * 180.0 / kPiDouble, 180.0);
    return out;
}

} // namespace varnel::testing
