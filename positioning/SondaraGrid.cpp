#include "positioning/SondaraGrid.h"

#include "geodesy/Rounding.h"
#include "geodesy/TransverseMercator.h"

#include <cmath>

namespace varnel {

using TFailure = TSondaraGridPoint::TFailure;

namespace {

// How Sondara takes a WGS-84 position to each projection, as its text steps did. Transverse Mercator
// projects the local position at height 0 with its angles as the general-form texts of the geodetic
// step's fixed texts read back (extended values), and its easting and northing pass on as their
// general-form texts read as doubles; its convergence is taken at the WGS-84 position. Lambert
// projects the local position at the altitude with the fixed texts read as doubles, its results and
// convergence (at the local position) as computed.
struct TEntry {
    const char* name;
    bool extended;           // the local position as TmForward reads it, else as doubles
    TRounding grid;          // easting and northing passed on
    bool convergenceAtWgs84; // else at the local position
    TFailure noPosition;     // the datum shift gives none
    TFailure refused;        // the projection refuses the point, or gives no finite number
    unsigned outsideBits;    // refusal bits that say the point lies outside (TmOutside)
};

constexpr TEntry kEntries[kProjectionKinds] = {
    // TProjectionKind::TransverseMercator
    {"Transverse Mercator", true, TRounding::GeneralText(), true, TFailure::TmNumber, TFailure::TmNumber,
     kTmOutsideError},
    // TProjectionKind::LambertOneParallel
    {"Lambert", false, TRounding::None(), false, TFailure::DatumShift, TFailure::LambertRejected, 0},
    // TProjectionKind::LambertTwoParallels
    {"Lambert", false, TRounding::None(), false, TFailure::DatumShift, TFailure::LambertRejected, 0},
};

// The position as the text steps read its general-form texts back.
bool ReadBack(double latitude, double longitude, double altitude, double (&point)[3]) {
    constexpr TRounding general = TRounding::GeneralText();
    return general.Angle(latitude, point[0]) && general.Angle(longitude, point[1]) &&
           general.Distance(altitude, point[2]);
}

} // namespace

const char* ProjectionName(TProjectionKind kind) {
    return kEntries[static_cast<int>(kind)].name;
}

void TSondaraGrid::Set(TProjectionKind kind, std::shared_ptr<const TMapProjection> projection) {
    projections_[Index(kind)] = std::move(projection);
}

TSondaraGridPoint TSondaraGrid::Project(TProjectionKind kind, double latitude, double longitude,
                                        double altitude) const {
    const TEntry& entry = kEntries[Index(kind)];
    const TMapProjection* projection = projections_[Index(kind)].get();
    TSondaraGridPoint out;
    out.Failure = TFailure::NotSet;
    if (!projection) return out;
    out.Failure = entry.refused;
    double convergence = 0;
    if (entry.convergenceAtWgs84) {
        convergence = projection->Convergence(latitude, longitude);
        if (!std::isfinite(convergence)) return out;
    }
    // Sondara's geodetic step: fixed texts with 8 and 2 decimals.
    constexpr TRounding sondara = TRounding::SondaraFixed();
    double point[3];
    long double local[2];
    if (entry.extended) {
        if (!shift_ || !ReadBack(latitude, longitude, 0.0, point) ||
            !GeodeticForTm(*shift_, point, sondara, local)) {
            out.Failure = entry.noPosition;
            return out;
        }
    } else {
        GeodeticRadians g;
        double blh[3];
        if (!shift_ || !ReadBack(latitude, longitude, altitude, point) || !shift_->Forward(point, g) ||
            !sondara.Angle(sondara.Degrees(g.latitude), blh[0]) ||
            !sondara.Angle(sondara.Degrees(g.longitude), blh[1]) || !sondara.Distance(g.height, blh[2])) {
            out.Failure = entry.noPosition;
            return out;
        }
        local[0] = blh[0];
        local[1] = blh[1];
    }
    long double grid[2];
    if (const TProjectionResult r = projection->Forward(local[0], local[1], grid[0], grid[1]); !r) {
        if (r.Bits() & entry.outsideBits)
            out.Failure = TFailure::TmOutside;
        else if (entry.refused == TFailure::LambertRejected)
            out.LambertErrors = r.Bits();
        return out;
    }
    if (!entry.convergenceAtWgs84) convergence = projection->Convergence(local[0], local[1]);
    double easting = 0, northing = 0;
    if (!entry.grid.Distance(grid[0], easting) || !entry.grid.Distance(grid[1], northing) ||
        !std::isfinite(easting) || !std::isfinite(northing) || !std::isfinite(convergence))
        return out;
    out.Failure = TFailure::None;
    out.Easting = easting;
    out.Northing = northing;
    out.Convergence = convergence;
    return out;
}

} // namespace varnel
