#include "geodesy/Helmert.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/LongDoubleMatrix.h"
#include "platform/NumberText.h"

#include <cmath>

namespace varnel {
namespace {

constexpr int kDatumCount = 18;

// " ds rx ry rz dx dy dz" of the datum whose nine numbers start at `datum`, in general form.
template <typename T> std::string SevenParameters(const T* datum) {
    std::string text;
    for (int i = 2; i < 9; ++i)
        text += ' ' + FloatToStr(datum[i]);
    return text;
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
    double d[kDatumCount];
    if (ScanDoubles(datum, d, kDatumCount, true) < kDatumCount) return "0";
    const double* first = d;
    const double* second = d + 9;

    const std::string ecef = GeodeticToEcef(p[0], p[1], p[2], first[0], first[1]);
    const std::string wgs = Helmert7("WGS", ecef + SevenParameters(first));
    const std::string local = Helmert7("Local", wgs + SevenParameters(second));
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return toGeodetic(xyz[0], xyz[1], xyz[2], second[0], second[1]);
}

std::string TransformEcefDatum(const std::string& mode, const std::string& point, const std::string& datum) {
    long double d[kDatumCount];
    if (ScanLongDoubles(datum, d, kDatumCount, true) < kDatumCount) return "0";
    const long double* first = d;
    const long double* second = d + 9;

    const std::string wgs = Helmert7("WGS", point + SevenParameters(second));
    const std::string local = Helmert7("Local", wgs + SevenParameters(first));
    if (local == "0") return "0";
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return EcefToGeodetic(xyz[0], xyz[1], xyz[2], first[0], first[1]);
}

} // namespace varnel
