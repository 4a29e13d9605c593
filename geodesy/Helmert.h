// Seven-parameter Helmert transformations between a datum and WGS-84, and the datum shift between
// two datums built on them.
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

// One Helmert transformation, with what depends only on its seven parameters (the scale, the
// rotation matrix, the translation and the inverse of s·R) computed once. Checks nothing.
class THelmert {
  public:
    // The identity.
    THelmert() = default;
    // parameters: ds rx ry rz dx dy dz.
    explicit THelmert(const double* parameters);

    // Datum to WGS-84: s·R·(X, Y, Z) + (dx, dy, dz), each row summed from the left.
    void Forward(const double (&xyz)[3], long double (&out)[3]) const {
        const long double x = xyz[0], y = xyz[1], z = xyz[2];
        for (int i = 0; i < 3; ++i)
            out[i] = s_ * (r_[i][0] * x + r_[i][1] * y + r_[i][2] * z) + t_[i];
    }
    // WGS-84 to datum: (s·R)⁻¹·((X, Y, Z) − (dx, dy, dz)), each row summed from 0 in column order.
    void Reverse(const double (&xyz)[3], long double (&out)[3]) const {
        const long double column[3] = {xyz[0] - t_[0], xyz[1] - t_[1], xyz[2] - t_[2]};
        for (int i = 0; i < 3; ++i) {
            long double sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += inverse_[i][j] * column[j];
            out[i] = sum;
        }
    }

  private:
    long double s_ = 1;
    long double r_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    long double inverse_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    long double t_[3] = {0, 0, 0};
};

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
    // The datum shift of the 18 numbers of a datum text, in its order, as they read as extended values
    // and as doubles (`doubles` null where they do not all read as finite doubles: then no point
    // converts forward). Read is the text's numbers through this.
    static TDatumShift Of(const long double (&extended)[18], const double* doubles);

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
    // On the point's text, read as the text joined with the second datum's seven parameters reads as
    // ten numbers: a text of three plain decimals ([+-]digits[.digits]) as those three numbers, any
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

} // namespace varnel
