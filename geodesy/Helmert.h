// Seven-parameter Helmert transformation between a datum and WGS-84, and the datum pipelines built
// on it.
//
// The seven parameters of a datum, in this order in every text: ds (scale difference, ppm), rx, ry,
// rz (rotations, arc-seconds, coordinate-frame convention, exact rotation matrix R3(rz)·R2(ry)·R1(rx))
// and dx, dy, dz (translations, metres), describing the transformation from the datum to WGS-84.
// A datum text holds 18 numbers: the first datum's a, f, ds, rx, ry, rz, dx, dy, dz, then the
// second datum's nine. Every intermediate point passes through general-form text (15 significant
// digits).
#pragma once

#include "geodesy/GeodeticEcef.h"

#include <memory>
#include <optional>
#include <string>

namespace varnel {

// text: X Y Z ds rx ry rz dx dy dz, read as doubles. Mode "WGS": datum to WGS-84,
// s·R·(X, Y, Z) + (dx, dy, dz); any other mode: WGS-84 to datum, (s·R)⁻¹·((X, Y, Z) − (dx, dy, dz)).
// Result "X\tY\tZ" in general form; "0" when the text does not begin with ten finite numbers.
std::string Helmert7(const std::string& mode, const std::string& text);

// The datum shift of a datum text: both datums' ellipsoids and Helmert terms, read once. Forward
// takes a point on the first datum through WGS-84 to the second, Reverse an ECEF point on the second
// datum back to the first. Between the steps every point is passed on as its general-form text reads
// back (ReadBackGeneral), so the results are those of the text pipelines. The forward direction
// reads the datum text as doubles, the reverse as extended values; a datum whose numbers (or whose
// seven parameters' general-form texts) do not read as finite numbers in a direction converts no
// point in it.
class TDatumShift {
  public:
    // Nothing when the datum text holds fewer than 18 finite numbers.
    static std::optional<TDatumShift> Read(const std::string& datum);

    // point: latitude, longitude (degrees) and height (metres) on the first datum. ForwardXyz: X, Y,
    // Z on the second datum, rounded by `rounding`; Forward: its geodetic point on the second datum's
    // ellipsoid (TEllipsoidEcef::Reverse), unrounded in radians or rounded by `rounding` (the angles
    // alone, or with the height). False where a step gives no point.
    bool ForwardXyz(const double (&point)[3], const TRounding& rounding, long double (&xyz)[3]) const;
    bool Forward(const double (&point)[3], GeodeticRadians& out, bool withHeight = true) const;
    bool Forward(const double (&point)[3], const TRounding& rounding, long double (&blh)[3]) const;
    bool Forward(const double (&point)[3], const TRounding& rounding, long double (&angles)[2]) const;

    // point: X, Y, Z (metres) on the second datum. The same as Forward, to the first datum.
    bool ReverseXyz(const double (&point)[3], const TRounding& rounding, long double (&xyz)[3]) const;
    bool Reverse(const double (&point)[3], GeodeticRadians& out) const;
    bool Reverse(const double (&point)[3], const TRounding& rounding, long double (&blh)[3]) const;
    // On the point's text, read as Helmert7 reads the text joined with the second datum's seven
    // parameters: a text of three plain decimals ([+-]digits[.digits]) as those three numbers, any
    // other text with numbers of its own standing in for the parameters' ("1 2 3 4 5" takes the
    // fourth and fifth for ds and rx). False where the joined text holds fewer than ten finite numbers.
    bool ReverseXyz(const std::string& point, const TRounding& rounding, long double (&xyz)[3]) const;
    bool Reverse(const std::string& point, const TRounding& rounding, long double (&blh)[3]) const;

    // The ellipsoids that Forward's and Reverse's geodetic points are on: the second datum's as read
    // for Forward, the first datum's as read for Reverse.
    const TEllipsoidEcef& ForwardEllipsoid() const;
    const TEllipsoidEcef& ReverseEllipsoid() const;

    struct TData;

  private:
    explicit TDatumShift(std::shared_ptr<const TData> data) : data_(std::move(data)) {}
    std::shared_ptr<const TData> data_;
};

// point: latitude, longitude (degrees), height (metres) on the first datum of `datum`, read as doubles.
// Converts to the second datum (TDatumShift::Forward): mode "XYZ" gives "X\tY\tZ" in general form,
// any other mode (callers pass "BLH") "latitude\tlongitude\theight" in fixed form with the decimals
// of `precisions`, as EcefToGeodetic writes it. "0" when the point text holds fewer than three
// finite numbers, the datum text is refused or a step yields no point; "" where the geodetic step
// finds no point (EcefToGeodetic).
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions);
// The same with the geodetic text written as `rounding` writes it (Sondara's step: SondaraFixed).
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const TRounding& rounding);

// point: X Y Z (metres) on the second datum of `datum`. Converts to the first datum (the reverse of
// TransformGeodeticDatum for the same text, TDatumShift::Reverse on the text): mode "XYZ" gives
// "X\tY\tZ" in general form, any other mode EcefToGeodetic's text on the first datum's ellipsoid
// with `precisions`. "0" when the point text cannot be read, the datum text is refused or a step
// yields no point.
std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions);

} // namespace varnel
