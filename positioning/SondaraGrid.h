// Sondara's grid position: a WGS-84 position to the local grid on numbers, with the datum shift and
// the projections built once.
//
// The datum shift (TDatumShift of the datum's 18 numbers, WGS-84 first, the local datum second)
// takes the position to the local ellipsoid with Sondara's geodetic step (TRounding::SondaraFixed:
// 8 degree and 2 distance decimals); the projection in force then projects the local position. Every
// number passed between the steps is the one the text steps read back (sondara::TransformGeodeticDatum,
// sondara::GeodeticToTm and the Lambert routines on the numbers read from their texts), so easting,
// northing and convergence are those of the texts to the bit, without writing or reading a text.
#pragma once

#include "geodesy/Helmert.h"
#include "geodesy/MapProjection.h"

#include <memory>
#include <optional>
#include <string>

namespace varnel {

// The projection Sondara's grid is in.
enum class TProjectionKind { TransverseMercator, LambertOneParallel, LambertTwoParallels };
inline constexpr int kProjectionKinds = 3;
// "Transverse Mercator", "Lambert" (both forms): the name its parameters are reported under.
const char* ProjectionName(TProjectionKind kind);

struct TSondaraGridPoint {
    enum class TFailure {
        None,
        DatumShift,      // Lambert: the datum shift gives no position on the local ellipsoid
        TmNumber,        // Transverse Mercator, its datum shift included, gives no finite number
        TmOutside,       // the position lies where the Transverse Mercator series does not hold
                         // (where it holds at all: it projects the equator on the central meridian)
        LambertRejected, // the Lambert parameters or the forward call were rejected (LambertErrors)
        NotSet,          // no projection of that kind was set
    };
    TFailure Failure = TFailure::None;
    unsigned LambertErrors = 0;
    double Easting = 0, Northing = 0; // metres
    double Convergence = 0;           // degrees, negative east of the central meridian in the north
};

class TSondaraGrid {
  public:
    // `shift`: WGS-84 then the local datum (TDatumShift::Read of a datum text, or TDatumShift::Of its
    // numbers). None, or a shift whose seven parameters do not read back, refuses every point
    // (TmNumber, or DatumShift for Lambert), as the text steps do.
    explicit TSondaraGrid(std::optional<TDatumShift> shift) : shift_(std::move(shift)) {}

    // The projection of `kind` on the local ellipsoid: TTmProjection for Transverse Mercator,
    // TLcc1Projection and TLcc2Projection for Lambert. One whose numbers were refused refuses every
    // point (TmNumber, or LambertRejected with its bits).
    void Set(TProjectionKind kind, std::shared_ptr<const TMapProjection> projection);
    bool Has(TProjectionKind kind) const { return projections_[Index(kind)] != nullptr; }

    // Latitude, longitude (degrees) and altitude (metres) to easting and northing (metres) and the
    // convergence (degrees). Transverse Mercator projects the local position at height 0 and gives the
    // convergence at the WGS-84 position; TmOutside where it refuses the local position (about 10° or
    // more from the central meridian). Lambert projects the local position at the altitude and gives
    // the convergence there. NotSet without Set for `kind`.
    TSondaraGridPoint Project(TProjectionKind kind, double latitude, double longitude, double altitude) const;

  private:
    static int Index(TProjectionKind kind) { return static_cast<int>(kind); }

    std::optional<TDatumShift> shift_; // none where the datum text does not read
    std::shared_ptr<const TMapProjection> projections_[kProjectionKinds];
};

} // namespace varnel
