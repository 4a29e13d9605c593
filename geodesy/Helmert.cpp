#include "geodesy/Helmert.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/LongDoubleMatrix.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace varnel {

// The inverse is InvertMatrix's, on rows that live here, so building it allocates nothing.
THelmert::THelmert(const double* parameters) {
    s_ = 1 + parameters[0] * 1e-6L;
    const long double rx = ConvertAngleUnit(parameters[1] / 3600.0L, "R");
    const long double ry = ConvertAngleUnit(parameters[2] / 3600.0L, "R");
    const long double rz = ConvertAngleUnit(parameters[3] / 3600.0L, "R");
    const long double cx = std::cos(rx), sx = std::sin(rx);
    const long double cy = std::cos(ry), sy = std::sin(ry);
    const long double cz = std::cos(rz), sz = std::sin(rz);
    const long double r[3][3] = {
        {cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
        {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
        {sy, -sx * cy, cx * cy},
    };
    long double* rows[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r_[i][j] = r[i][j];
            inverse_[i][j] = s_ * r[i][j];
        }
        rows[i] = inverse_[i];
    }
    InvertMatrix(rows, 3);
    for (int i = 0; i < 3; ++i)
        t_[i] = parameters[4 + i];
}

namespace {

constexpr int kDatumCount = 18;

// How the pipelines hand a point on between steps: as its general-form text reads back.
constexpr TRounding kPassedOn = TRounding::GeneralText();

int Scan(std::string_view text, double* out, int count) {
    return ScanDoubles(text, out, count, true);
}
int Scan(std::string_view text, long double* out, int count) {
    return ScanLongDoubles(text, out, count, true);
}

// One datum of a datum text: a, f and the seven parameters as read, " ds rx ry rz dx dy dz" in
// general form as the pipelines append it to a point, and the transformation built from that text
// (`readable` false when it does not read back as seven finite numbers, so every point gives "0").
template <typename T> struct DatumSide {
    T n[9];
    std::string seven;
    double parameters[7];
    bool readable = false;
    THelmert helmert;

    void Set(const T* numbers) {
        std::copy(numbers, numbers + 9, n);
        seven.clear();
        for (int i = 2; i < 9; ++i)
            seven += ' ' + FloatToStr(n[i]);
        readable = ScanDoubles(seven, parameters, 7, true) == 7;
        if (readable) helmert = THelmert(parameters);
    }
};

} // namespace

// The datum text read as doubles (the forward direction) and as extended values (the reverse).
struct TDatumShift::TData {
    bool forwardRead = false; // the text holds 18 finite doubles
    DatumSide<double> forward[2];
    DatumSide<long double> reverse[2];
    TEllipsoidEcef forwardFirst{0, 0}, forwardSecond{0, 0}, reverseFirst{0, 0};
};

namespace {

bool IsScannerSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether `text` is exactly three plain decimals ([+-]digits[.digits], a digit somewhere) between
// white space: the scanner then reads each whole, and reads the same three numbers from the text
// followed by anything that begins with white space.
bool IsThreePlainDecimals(std::string_view text) {
    size_t i = 0;
    int words = 0;
    while (true) {
        while (i < text.size() && IsScannerSpace(text[i]))
            ++i;
        if (i == text.size()) return words == 3;
        if (++words > 3) return false;
        if (text[i] == '+' || text[i] == '-') ++i;
        bool digit = false, point = false;
        for (; i < text.size() && !IsScannerSpace(text[i]); ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9')
                digit = true;
            else if (c == '.' && !point)
                point = true;
            else
                return false;
        }
        if (!digit) return false;
    }
}

// The forward Helmert step on `point` followed by a datum's seven parameters, `point` read as
// ScanDoubles reads the joined text: the datum's transformation serves when the text's last seven
// numbers are its own. A point of three plain decimals is read alone: the seven that follow it are
// then the datum's own, and the joined text reads as ten finite numbers exactly when both parts
// read as finite numbers.
template <typename T>
bool HelmertOnText(const std::string& point, const DatumSide<T>& side, long double (&out)[3]) {
    if (IsThreePlainDecimals(point)) {
        double xyz[3];
        if (!side.readable || ScanDoubles(point, xyz, 3, true) < 3) return false;
        side.helmert.Forward(xyz, out);
        return true;
    }
    const std::string joined = point + side.seven;
    double v[10];
    if (ScanDoubles(joined, v, 10, true) < 10) return false;
    const double xyz[3] = {v[0], v[1], v[2]};
    if (side.readable && std::equal(v + 3, v + 10, side.parameters))
        side.helmert.Forward(xyz, out);
    else
        THelmert(v + 3).Forward(xyz, out);
    return true;
}

} // namespace

std::optional<TDatumShift> TDatumShift::Read(const std::string& datum) {
    long double n[kDatumCount];
    if (Scan(datum, n, kDatumCount) < kDatumCount) return std::nullopt;
    double d[kDatumCount];
    return Of(n, Scan(datum, d, kDatumCount) == kDatumCount ? d : nullptr);
}

TDatumShift TDatumShift::Of(const long double (&n)[18], const double* d) {
    auto data = std::make_shared<TData>();
    data->reverse[0].Set(n);
    data->reverse[1].Set(n + 9);
    data->reverseFirst = TEllipsoidEcef(n[0], n[1]);
    if (d) {
        data->forwardRead = true;
        data->forward[0].Set(d);
        data->forward[1].Set(d + 9);
        data->forwardFirst = TEllipsoidEcef(d[0], d[1]);
        data->forwardSecond = TEllipsoidEcef(d[9], d[10]);
    }
    return TDatumShift(std::move(data));
}

const TEllipsoidEcef& TDatumShift::ForwardEllipsoid() const {
    return data_->forwardSecond;
}

const TEllipsoidEcef& TDatumShift::ReverseEllipsoid() const {
    return data_->reverseFirst;
}

namespace {

// The point on the second datum, unrounded: false where a step gives no point.
bool ForwardStep(const TDatumShift::TData& d, const double (&p)[3], long double (&local)[3]) {
    if (!d.forwardRead || !d.forward[0].readable || !d.forward[1].readable) return false;
    long double ecef[3], wgs[3];
    double ecefRead[3], wgsRead[3];
    d.forwardFirst.Forward(p[0], p[1], p[2], ecef);
    if (!kPassedOn.Distances(ecef, ecefRead)) return false;
    d.forward[0].helmert.Forward(ecefRead, wgs);
    if (!kPassedOn.Distances(wgs, wgsRead)) return false;
    d.forward[1].helmert.Reverse(wgsRead, local);
    return true;
}

// The point on the first datum, unrounded, from a point on the second already read.
bool ReverseStep(const TDatumShift::TData& d, const double (&point)[3], long double (&local)[3]) {
    if (!d.reverse[0].readable || !d.reverse[1].readable) return false;
    long double wgs[3];
    double wgsRead[3];
    d.reverse[1].helmert.Forward(point, wgs);
    if (!kPassedOn.Distances(wgs, wgsRead)) return false;
    d.reverse[0].helmert.Reverse(wgsRead, local);
    return true;
}

// The same from the point's text (HelmertOnText).
bool ReverseStep(const TDatumShift::TData& d, const std::string& point, long double (&local)[3]) {
    // The point text comes first: numbers of its own may stand in for the second datum's.
    if (!d.reverse[0].readable) return false;
    long double wgs[3];
    double wgsRead[3];
    if (!HelmertOnText(point, d.reverse[1], wgs)) return false;
    if (!kPassedOn.Distances(wgs, wgsRead)) return false;
    d.reverse[0].helmert.Reverse(wgsRead, local);
    return true;
}

// The geodetic point of an unrounded ECEF point, read back as the geodetic step reads it.
template <int N>
bool Geodetic(const TEllipsoidEcef& ellipsoid, const long double (&local)[3], const TRounding& rounding,
              long double (&out)[N]) {
    long double xyz[3];
    return kPassedOn.Distances(local, xyz) && ellipsoid.Reverse(xyz[0], xyz[1], xyz[2], rounding, out);
}

} // namespace

bool TDatumShift::ForwardXyz(const double (&point)[3], const TRounding& rounding,
                             long double (&xyz)[3]) const {
    long double local[3];
    return ForwardStep(*data_, point, local) && rounding.Distances(local, xyz);
}

bool TDatumShift::Forward(const double (&point)[3], GeodeticRadians& out, bool withHeight) const {
    long double local[3], xyz[3];
    return ForwardStep(*data_, point, local) && kPassedOn.Distances(local, xyz) &&
           data_->forwardSecond.Reverse(xyz[0], xyz[1], xyz[2], out, withHeight);
}

bool TDatumShift::Forward(const double (&point)[3], const TRounding& rounding, long double (&blh)[3]) const {
    long double local[3];
    return ForwardStep(*data_, point, local) && Geodetic(data_->forwardSecond, local, rounding, blh);
}

bool TDatumShift::Forward(const double (&point)[3], const TRounding& rounding,
                          long double (&angles)[2]) const {
    long double local[3];
    return ForwardStep(*data_, point, local) && Geodetic(data_->forwardSecond, local, rounding, angles);
}

bool TDatumShift::ReverseXyz(const double (&point)[3], const TRounding& rounding,
                             long double (&xyz)[3]) const {
    long double local[3];
    return ReverseStep(*data_, point, local) && rounding.Distances(local, xyz);
}

bool TDatumShift::Reverse(const double (&point)[3], GeodeticRadians& out) const {
    long double local[3], xyz[3];
    return ReverseStep(*data_, point, local) && kPassedOn.Distances(local, xyz) &&
           data_->reverseFirst.Reverse(xyz[0], xyz[1], xyz[2], out);
}

bool TDatumShift::Reverse(const double (&point)[3], const TRounding& rounding, long double (&blh)[3]) const {
    long double local[3];
    return ReverseStep(*data_, point, local) && Geodetic(data_->reverseFirst, local, rounding, blh);
}

bool TDatumShift::ReverseXyz(const std::string& point, const TRounding& rounding,
                             long double (&xyz)[3]) const {
    long double local[3];
    return ReverseStep(*data_, point, local) && rounding.Distances(local, xyz);
}

bool TDatumShift::Reverse(const std::string& point, const TRounding& rounding, long double (&blh)[3]) const {
    long double local[3];
    return ReverseStep(*data_, point, local) && Geodetic(data_->reverseFirst, local, rounding, blh);
}

} // namespace varnel
