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

// A datum text read as doubles or extended values, with each datum's " ds rx ry rz dx dy dz" in
// general form, as the pipelines append them to a point.
template <typename T> struct DatumParameters {
    T first[9], second[9];
    std::string firstSeven, secondSeven;
};

template <typename T> std::string SevenParameters(const T* datum) {
    std::string text;
    for (int i = 2; i < 9; ++i)
        text += ' ' + FloatToStr(datum[i]);
    return text;
}

// False when the text holds fewer than 18 finite numbers. A converter runs the pipeline point after
// point with one datum text, so the last text read on this thread is kept with what it gave: the
// same text gives the same numbers and texts as reading and writing them anew.
template <typename T> bool ReadDatum(const std::string& datum, const DatumParameters<T>*& out) {
    struct Cache {
        bool valid = false;
        std::string text;
        DatumParameters<T> parameters;
    };
    thread_local Cache cache;
    if (!cache.valid || cache.text != datum) {
        T n[kDatumCount];
        if (Scan(datum, n, kDatumCount) < kDatumCount) return false;
        DatumParameters<T>& p = cache.parameters;
        std::copy(n, n + 9, p.first);
        std::copy(n + 9, n + 18, p.second);
        p.firstSeven = SevenParameters(p.first);
        p.secondSeven = SevenParameters(p.second);
        cache.text = datum;
        cache.valid = true;
    }
    out = &cache.parameters;
    return true;
}

} // namespace

std::string Helmert7(const std::string& mode, const std::string& text) {
    double v[10];
    if (ScanDoubles(text, v, 10, true) < 10) return "0";
    const long double x = v[0], y = v[1], z = v[2];
    const long double s = 1 + v[3] * 1e-6L;
    const long double rx = ConvertAngleUnit(v[4] / 3600.0L, "R");
    const long double ry = ConvertAngleUnit(v[5] / 3600.0L, "R");
    const long double rz = ConvertAngleUnit(v[6] / 3600.0L, "R");
    const long double dx = v[7], dy = v[8], dz = v[9];

    const long double cx = std::cos(rx), sx = std::sin(rx);
    const long double cy = std::cos(ry), sy = std::sin(ry);
    const long double cz = std::cos(rz), sz = std::sin(rz);
    const long double r[3][3] = {
        {cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
        {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
        {sy, -sx * cy, cx * cy},
    };

    long double out[3];
    if (mode == "WGS") {
        const long double t[3] = {dx, dy, dz};
        for (int i = 0; i < 3; ++i)
            out[i] = s * (r[i][0] * x + r[i][1] * y + r[i][2] * z) + t[i];
    } else {
        long double** m = NewMatrix(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = s * r[i][j];
        InvertMatrix(m, 3);
        long double** column = NewMatrix(3, 1);
        column[0][0] = x - dx;
        column[1][0] = y - dy;
        column[2][0] = z - dz;
        long double** product = MultiplyMatrix(m, 3, 3, column, 3, 1);
        for (int i = 0; i < 3; ++i)
            out[i] = product[i][0];
        FreeMatrix(product, 3);
        FreeMatrix(column, 3);
        FreeMatrix(m, 3);
    }
    return FloatToStr(out[0]) + '\t' + FloatToStr(out[1]) + '\t' + FloatToStr(out[2]);
}

std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, EcefToGeodeticFn toGeodetic) {
    double p[3];
    if (ScanDoubles(point, p, 3, true) < 3) return "0";
    const DatumParameters<double>* d = nullptr;
    if (!ReadDatum(datum, d)) return "0";

    const std::string ecef = GeodeticToEcef(p[0], p[1], p[2], d->first[0], d->first[1]);
    const std::string wgs = Helmert7("WGS", ecef + d->firstSeven);
    const std::string local = Helmert7("Local", wgs + d->secondSeven);
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return toGeodetic(xyz[0], xyz[1], xyz[2], d->second[0], d->second[1]);
}

std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum) {
    const DatumParameters<long double>* d = nullptr;
    if (!ReadDatum(datum, d)) return "0";

    const std::string wgs = Helmert7("WGS", point + d->secondSeven);
    const std::string local = Helmert7("Local", wgs + d->firstSeven);
    if (local == "0") return "0";
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return EcefToGeodetic(xyz[0], xyz[1], xyz[2], d->first[0], d->first[1]);
}

} // namespace varnel
