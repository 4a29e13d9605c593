#include "geodesy/Helmert.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/LongDoubleMatrix.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

constexpr int kDatumCount = 18;

int Scan(std::string_view text, double* out, int count) {
    return ScanDoubles(text, out, count, true);
}
int Scan(std::string_view text, long double* out, int count) {
    return ScanLongDoubles(text, out, count, true);
}

// One Helmert transformation with what depends only on its seven parameters: the scale, the
// rotation matrix, the translation, and the inverse of s·R.
struct HelmertTransform {
    long double s;
    long double r[3][3];
    long double inverse[3][3];
    long double t[3];
};

// parameters: ds rx ry rz dx dy dz as Helmert7 reads them. The inverse is InvertMatrix's, on rows
// that live here, so building it allocates nothing.
HelmertTransform MakeHelmert(const double* parameters) {
    HelmertTransform h;
    h.s = 1 + parameters[0] * 1e-6L;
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
            h.r[i][j] = r[i][j];
            h.inverse[i][j] = h.s * r[i][j];
        }
        rows[i] = h.inverse[i];
    }
    InvertMatrix(rows, 3);
    for (int i = 0; i < 3; ++i)
        h.t[i] = parameters[4 + i];
    return h;
}

// Forward (datum to WGS-84): s·(R·X) + T, each row summed from the left. Inverse: (s·R)⁻¹·(X − T),
// each row summed from 0 in column order, as MultiplyMatrix sums.
void ApplyHelmert(const HelmertTransform& h, bool toWgs, const double (&in)[3], long double (&out)[3]) {
    const long double x = in[0], y = in[1], z = in[2];
    if (toWgs) {
        for (int i = 0; i < 3; ++i)
            out[i] = h.s * (h.r[i][0] * x + h.r[i][1] * y + h.r[i][2] * z) + h.t[i];
        return;
    }
    const long double column[3] = {x - h.t[0], y - h.t[1], z - h.t[2]};
    for (int i = 0; i < 3; ++i) {
        long double sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += h.inverse[i][j] * column[j];
        out[i] = sum;
    }
}

std::string JoinTabs(const long double (&v)[3]) {
    return FloatToStr(v[0]) + '\t' + FloatToStr(v[1]) + '\t' + FloatToStr(v[2]);
}

// Each number as the next step reads it back from its general-form text; false where that text
// would not read as three finite numbers.
template <typename T> bool ReadBack(const long double (&v)[3], T (&out)[3]) {
    for (int i = 0; i < 3; ++i)
        if (!ReadBackGeneral(v[i], out[i])) return false;
    return true;
}

// One datum of a datum text: a, f and the seven parameters as read, " ds rx ry rz dx dy dz" in
// general form as the pipelines append it to a point, and the transformation Helmert7 builds from
// that text (`readable` false when it does not read back as seven finite numbers, so every point
// gives "0").
template <typename T> struct DatumSide {
    T n[9];
    std::string seven;
    double parameters[7];
    bool readable = false;
    HelmertTransform helmert;

    void Set(const T* numbers) {
        std::copy(numbers, numbers + 9, n);
        seven.clear();
        for (int i = 2; i < 9; ++i)
            seven += ' ' + FloatToStr(n[i]);
        readable = ScanDoubles(seven, parameters, 7, true) == 7;
        if (readable) helmert = MakeHelmert(parameters);
    }
};

template <typename T> struct DatumParameters { DatumSide<T> first, second; };

// False when the text holds fewer than 18 finite numbers. A converter runs the pipeline point after
// point with one datum text, so the last text read on this thread is kept with all that depends on
// it alone: the same text gives the same numbers, texts and matrices as reading and building them anew.
template <typename T> bool ReadDatum(const std::string& datum, const DatumParameters<T>*& out) {
    struct Cache {
        bool valid = false;
        std::string text;
        DatumParameters<T> parameters;
    };
    thread_local Cache cache;
    if (!cache.valid || cache.text != datum) {
        cache.valid = false;
        T n[kDatumCount];
        if (Scan(datum, n, kDatumCount) < kDatumCount) return false;
        cache.parameters.first.Set(n);
        cache.parameters.second.Set(n + 9);
        cache.text = datum;
        cache.valid = true;
    }
    out = &cache.parameters;
    return true;
}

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

// Helmert7 on `point` followed by a datum's seven parameters, `point` read as Helmert7 reads the
// joined text: the datum's transformation serves when the text's last seven numbers are its own.
// A point of three plain decimals is read alone: the seven that follow it are then the datum's own,
// and the joined text reads as ten finite numbers exactly when both parts read as finite numbers.
template <typename T>
bool HelmertOnText(const std::string& point, const DatumSide<T>& side, bool toWgs, long double (&out)[3]) {
    if (IsThreePlainDecimals(point)) {
        double xyz[3];
        if (!side.readable || ScanDoubles(point, xyz, 3, true) < 3) return false;
        ApplyHelmert(side.helmert, toWgs, xyz, out);
        return true;
    }
    thread_local std::string joined;
    joined.assign(point).append(side.seven);
    double v[10];
    if (ScanDoubles(joined, v, 10, true) < 10) return false;
    const double xyz[3] = {v[0], v[1], v[2]};
    if (side.readable && std::equal(v + 3, v + 10, side.parameters))
        ApplyHelmert(side.helmert, toWgs, xyz, out);
    else
        ApplyHelmert(MakeHelmert(v + 3), toWgs, xyz, out);
    return true;
}

} // namespace

std::string Helmert7(const std::string& mode, const std::string& text) {
    double v[10];
    if (ScanDoubles(text, v, 10, true) < 10) return "0";
    const double xyz[3] = {v[0], v[1], v[2]};
    long double out[3];
    ApplyHelmert(MakeHelmert(v + 3), mode == "WGS", xyz, out);
    return JoinTabs(out);
}

// Every step's text is replaced by the numbers it reads back as, so the results are those of
// joining the texts, and a run of points with one datum text allocates only its result texts.
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions,
                                   EcefToGeodeticFn toGeodetic) {
    double p[3];
    if (ScanDoubles(point, p, 3, true) < 3) return "0";
    return TransformGeodeticDatumValues(mode, p, datum, precisions, toGeodetic);
}

namespace {

// TransformGeodeticDatumValues up to the point on the second datum: false where it gives "0".
bool GeodeticDatumStep(const double (&p)[3], const std::string& datum, const DatumParameters<double>*& d,
                       long double (&local)[3]) {
    if (!ReadDatum(datum, d)) return false;
    if (!d->first.readable || !d->second.readable) return false;

    long double ecef[3], wgs[3];
    double ecefRead[3], wgsRead[3];
    GeodeticToEcefValues(p[0], p[1], p[2], d->first.n[0], d->first.n[1], ecef);
    if (!ReadBack(ecef, ecefRead)) return false;
    ApplyHelmert(d->first.helmert, true, ecefRead, wgs);
    if (!ReadBack(wgs, wgsRead)) return false;
    ApplyHelmert(d->second.helmert, false, wgsRead, local);
    return true;
}

} // namespace

std::string TransformGeodeticDatumValues(const std::string& mode, const double (&p)[3],
                                         const std::string& datum, const OutputPrecisions& precisions,
                                         EcefToGeodeticFn toGeodetic) {
    const DatumParameters<double>* d = nullptr;
    long double local[3];
    if (!GeodeticDatumStep(p, datum, d, local)) return "0";
    if (mode == "XYZ") return JoinTabs(local);
    long double xyz[3];
    if (!ReadBack(local, xyz)) return "0";
    return toGeodetic(xyz[0], xyz[1], xyz[2], d->second.n[0], d->second.n[1], precisions);
}

namespace {

// The datum step of `p` read back as the second datum's ECEF point, then `toGeodetic` on that point
// with the second datum's ellipsoid (a, f).
template <typename F> bool GeodeticDatumThen(const double (&p)[3], const std::string& datum, F&& toGeodetic) {
    const DatumParameters<double>* d = nullptr;
    long double local[3], xyz[3];
    return GeodeticDatumStep(p, datum, d, local) && ReadBack(local, xyz) &&
           toGeodetic(xyz[0], xyz[1], xyz[2], d->second.n[0], d->second.n[1]);
}

} // namespace

bool TransformGeodeticDatumAngles(const double (&p)[3], const std::string& datum,
                                  const OutputPrecisions& precisions, long double (&angles)[2]) {
    return GeodeticDatumThen(p, datum,
                             [&](long double X, long double Y, long double Z, long double a, long double f) {
                                 return EcefToGeodeticAngles(X, Y, Z, a, f, precisions, angles);
                             });
}

bool TransformGeodeticDatumBlh(const double (&p)[3], const std::string& datum,
                               const OutputPrecisions& precisions, long double (&blh)[3]) {
    return GeodeticDatumThen(p, datum,
                             [&](long double X, long double Y, long double Z, long double a, long double f) {
                                 return EcefToGeodeticValues(X, Y, Z, a, f, precisions, blh);
                             });
}

bool TransformGeodeticDatumAngles(const double (&p)[3], const std::string& datum,
                                  const ResultDecimals& decimals, long double (&angles)[2]) {
    return GeodeticDatumThen(p, datum,
                             [&](long double X, long double Y, long double Z, long double a, long double f) {
                                 return EcefToGeodeticAngles(X, Y, Z, a, f, decimals, angles);
                             });
}

bool TransformGeodeticDatumWritten(const double (&p)[3], const std::string& datum,
                                   const ResultDecimals& decimals, long double (&blh)[3]) {
    return GeodeticDatumThen(p, datum,
                             [&](long double X, long double Y, long double Z, long double a, long double f) {
                                 return EcefToGeodeticWritten(X, Y, Z, a, f, decimals, blh);
                             });
}

bool TransformGeodeticDatumAnglesWritten(const double (&p)[3], const std::string& datum,
                                         const ResultDecimals& decimals, long double (&angles)[2]) {
    return GeodeticDatumThen(p, datum,
                             [&](long double X, long double Y, long double Z, long double a, long double f) {
                                 return EcefToGeodeticAnglesWritten(X, Y, Z, a, f, decimals, angles);
                             });
}

bool TransformGeodeticDatumXyz(const double (&p)[3], const std::string& datum, long double (&xyz)[3]) {
    const DatumParameters<double>* d = nullptr;
    long double local[3];
    return GeodeticDatumStep(p, datum, d, local) && ReadBack(local, xyz);
}

namespace {

// TransformEcefDatum up to the point on the first datum: false where it gives "0".
bool EcefDatumStep(const std::string& point, const std::string& datum, const DatumParameters<long double>*& d,
                   long double (&local)[3]) {
    if (!ReadDatum(datum, d)) return false;
    // The point text comes first: numbers of its own may stand in for the second datum's.
    if (!d->first.readable) return false;

    long double wgs[3];
    double wgsRead[3];
    if (!HelmertOnText(point, d->second, true, wgs)) return false;
    if (!ReadBack(wgs, wgsRead)) return false;
    ApplyHelmert(d->first.helmert, false, wgsRead, local);
    return true;
}

// The same on a point already read, as HelmertOnText reads a point of three plain decimals.
bool EcefDatumStep(const double (&point)[3], const std::string& datum, const DatumParameters<long double>*& d,
                   long double (&local)[3]) {
    if (!ReadDatum(datum, d) || !d->first.readable || !d->second.readable) return false;
    long double wgs[3];
    double wgsRead[3];
    ApplyHelmert(d->second.helmert, true, point, wgs);
    if (!ReadBack(wgs, wgsRead)) return false;
    ApplyHelmert(d->first.helmert, false, wgsRead, local);
    return true;
}

} // namespace

std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum,
                               const OutputPrecisions& precisions) {
    const DatumParameters<long double>* d = nullptr;
    long double local[3];
    if (!EcefDatumStep(point, datum, d, local)) return "0";
    if (mode == "XYZ") return JoinTabs(local);
    long double xyz[3];
    if (!ReadBack(local, xyz)) return "0";
    return EcefToGeodetic(xyz[0], xyz[1], xyz[2], d->first.n[0], d->first.n[1], precisions);
}

bool TransformEcefDatumBlh(const std::string& point, const std::string& datum,
                           const OutputPrecisions& precisions, long double (&blh)[3]) {
    const DatumParameters<long double>* d = nullptr;
    long double local[3], xyz[3];
    return EcefDatumStep(point, datum, d, local) && ReadBack(local, xyz) &&
           EcefToGeodeticValues(xyz[0], xyz[1], xyz[2], d->first.n[0], d->first.n[1], precisions, blh);
}

bool TransformEcefDatumWritten(const double (&point)[3], const std::string& datum,
                               const ResultDecimals& decimals, long double (&blh)[3]) {
    const DatumParameters<long double>* d = nullptr;
    long double local[3], xyz[3];
    return EcefDatumStep(point, datum, d, local) && ReadBack(local, xyz) &&
           EcefToGeodeticWritten(xyz[0], xyz[1], xyz[2], d->first.n[0], d->first.n[1], decimals, blh);
}

bool TransformEcefDatumXyz(const double (&point)[3], const std::string& datum, long double (&xyz)[3]) {
    const DatumParameters<long double>* d = nullptr;
    long double local[3];
    return EcefDatumStep(point, datum, d, local) && ReadBack(local, xyz);
}

} // namespace varnel
