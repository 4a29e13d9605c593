// Sondara's grid position: a WGS-84 position to the local grid on numbers, with the datum shift and
// the projections built once from the grid texts.
//
// The datum shift (TDatumShift of the datum text: 18 numbers, WGS-84 first, the local datum second)
// takes the position to the local ellipsoid with Sondara's geodetic step (TRounding::SondaraFixed:
// 8 degree and 2 distance decimals); Transverse Mercator (TTmProjection) then projects on the local
// ellipsoid of Sondara's ellipsoid text (its third and fourth numbers), Lambert (one or two standard
// parallels) on the local a and f as the settings read them. Every number passed between the steps is
// the one the text steps read back (sondara::TransformGeodeticDatum, sondara::GeodeticToTm and the
// Lambert routines on the numbers read from their texts), so easting, northing and convergence are
// those of the texts to the bit, without writing or reading a text.
#pragma once

#include "geodesy/Helmert.h"
#include "geodesy/TransverseMercator.h"
#include "positioning/LambertConformalConic.h"

#include <optional>
#include <string>

namespace varnel {

struct TSondaraGridPoint {
    enum class TFailure {
        None,
        DatumShift,     // Lambert: the datum shift gives no position on the local ellipsoid
        TmNumber,       // Transverse Mercator, its datum shift included, gives no finite number
        TmOutside,      // the position lies where the Transverse Mercator series does not hold
                        // (where it holds at all: it projects the equator on the central meridian)
        LambertRejected // the Lambert parameters or the forward call were rejected (LambertErrors)
    };
    TFailure Failure = TFailure::None;
    unsigned LambertErrors = 0;
    double Easting = 0, Northing = 0; // metres
    double Convergence = 0;           // degrees, negative east of the central meridian in the north
};

class TSondaraGrid {
  public:
    // `datum`: WGS-84 then the local datum. A text that does not read as 18 finite numbers (or whose
    // seven parameters do not read back) refuses every point (TmNumber, or DatumShift for Lambert),
    // as the text steps do.
    explicit TSondaraGrid(const std::string& datum);

    // Transverse Mercator: `projection` CM RL SF FE FN and Sondara's ellipsoid text (WGS-84 a f, local
    // a f); for the convergence the local a, f and the central meridian (degrees) as the settings read
    // them. Texts that do not read give TmNumber for every point.
    void SetTransverseMercator(const std::string& projection, const std::string& ellipsoid, double a,
                               double f, double centralMeridian);
    // Lambert on the local a and f: standard parallels 1 and 2 (radians), the scale factor, the
    // origin latitude and central meridian (radians), false easting and northing. Both forms are set;
    // a form whose parameters are rejected gives LambertRejected with its error bits for every point.
    void SetLambert(double a, double f, const double (&parameters)[7]);
    bool HasTransverseMercator() const { return tm_.has_value(); }
    bool HasLambert() const { return lambert_.has_value(); }

    // Latitude and longitude (degrees) at height 0 to easting and northing (metres); the convergence
    // by Redfearn's series (TMScaleAndConvergence "GrdConv") at the WGS-84 position. TmNumber without
    // SetTransverseMercator; TmOutside where TTmProjection::Forward refuses the local position (about
    // 10° or more from the central meridian).
    TSondaraGridPoint TransverseMercator(double latitude, double longitude) const;
    // Latitude, longitude (degrees) and altitude (metres) to easting and northing (metres) with one
    // or two standard parallels; the convergence is −n (λ − λ₀) in degrees on the local datum, with
    // λ − λ₀ taken into (−180°, 180°].
    // LambertRejected (bits 0) without SetLambert.
    TSondaraGridPoint Lambert(bool oneParallel, double latitude, double longitude, double altitude) const;

  private:
    struct TTm {
        std::optional<TTmProjection> projection; // none where its texts do not read
        double a, f, centralMeridian;            // for the convergence
    };
    struct TLambert {
        double centralMeridian; // radians
        TLcc1Projection one;
        TLcc2Projection two;
        unsigned oneErrors = 0, twoErrors = 0;
    };

    // The local latitude, longitude (degrees) and height (metres) of the WGS-84 position as the
    // datum text step's result reads back as doubles; false where that step gives no position.
    bool LocalPosition(double latitude, double longitude, double altitude, double (&blh)[3]) const;

    std::optional<TDatumShift> shift_; // none where the datum text does not read
    std::optional<TTm> tm_;
    std::optional<TLambert> lambert_;
};

} // namespace varnel
