// The datum pipelines computed the straightforward way, for checking the objects' numeric paths byte
// for byte: every parameter read from its text at every call, the inverse Helmert matrix allocated,
// inverted and multiplied per point, and every step's numbers passed on as general-form text.
#pragma once

#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/LongDoubleMatrix.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "platform/NumberText.h"

#include <cmath>
#include <string>

namespace varnel::testing::uncached {

// Reads ten numbers: X Y Z, then ds in ppm, rx ry rz in arc-seconds and dx dy dz in metres. Mode
// "WGS" applies s·R·p + t. Any other mode solves the inverse by inverting s·R and applying it to p
// − t. Fewer than ten readable numbers give "0".
inline std::string Helmert7(const std::string& mode, const std::string& text) {
    double v[10];
    if (ScanDoubles(text, v, 10, true) < 10) return "0";
    const long double x = v[0], y = v[1], z = v[2];
    // Scale from parts per million: ds = 6.7 gives 1.0000067.
    const long double s = 1 + v[3] * 1e-6L;
    // Arc-seconds divided by 3600 give degrees, and the "R" unit turns degrees into radians.
    const long double rx = ConvertAngleUnit(v[4] / 3600.0L, "R");
    const long double ry = ConvertAngleUnit(v[5] / 3600.0L, "R");
    const long double rz = ConvertAngleUnit(v[6] / 3600.0L, "R");
    const long double cx = std::cos(rx), sx = std::sin(rx);
    const long double cy = std::cos(ry), sy = std::sin(ry);
    const long double cz = std::cos(rz), sz = std::sin(rz);
    // Full rotation matrix built from exact sines and cosines, so rotations of whole degrees, as
    // in the twisted test datum, are handled without small-angle forms.
    const long double r[3][3] = {
        {cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
        {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
        {sy, -sx * cy, cx * cy},
    };
    long double out[3];
    if (mode == "WGS") {
        const long double t[3] = {static_cast<long double>(v[7]), v[8], v[9]};
        for (int i = 0; i < 3; ++i)
            out[i] = s * (r[i][0] * x + r[i][1] * y + r[i][2] * z) + t[i];
    } else {
        // Allocated, inverted and multiplied afresh for every point; all three matrices, including
        // the product returned by MultiplyMatrix, are released before returning.
        long double** m = NewMatrix(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = s * r[i][j];
        InvertMatrix(m, 3);
        long double** column = NewMatrix(3, 1);
        column[0][0] = x - v[7];
        column[1][0] = y - v[8];
        column[2][0] = z - v[9];
        long double** product = MultiplyMatrix(m, 3, 3, column, 3, 1);
        for (int i = 0; i < 3; ++i)
            out[i] = product[i][0];
        FreeMatrix(product, 3);
        FreeMatrix(column, 3);
        FreeMatrix(m, 3);
    }
    // Tab-separated general-form text; the next step rescans it, so this rounding is part of the
    // numbers being compared.
    return FloatToStr(out[0]) + '\t' + FloatToStr(out[1]) + '\t' + FloatToStr(out[2]);
}

// Builds " ds rx ry rz dx dy dz" from entries 2 to 8 of one nine-number datum, giving Helmert7 its
// fourth to tenth numbers.
template <typename T> std::string Seven(const T* datum) {
    std::string text;
    for (int i = 2; i < 9; ++i)
        text += ' ' + FloatToStr(datum[i]);
    return text;
}

// toGeodetic(X, Y, Z, a, f, precisions): the ECEF-to-geodetic step's text (Sondara's step in its tests).
template <typename ToGeodetic = decltype(&EcefToGeodetic)>
std::string TransformGeodeticDatum(const std::string& mode, const std::string& point,
                                   const std::string& datum, const OutputPrecisions& precisions,
                                   ToGeodetic toGeodetic = EcefToGeodetic) {
    // d holds the first datum's a, f and seven parameters, then the second datum's. The point
    // (latitude, longitude, height) goes to ECEF on the first ellipsoid, forward through the first
    // Helmert to WGS-84, then back through the second Helmert inverted.
    double p[3], d[18];
    if (ScanDoubles(point, p, 3, true) < 3) return "0";
    if (ScanDoubles(datum, d, 18, true) < 18) return "0";
    const std::string ecef = GeodeticToEcef(p[0], p[1], p[2], d[0], d[1]);
    const std::string wgs = Helmert7("WGS", ecef + Seven(d));
    const std::string local = Helmert7("Local", wgs + Seven(d + 9));
    // "XYZ" returns the ECEF text on the second datum; any other mode converts it on the second
    // ellipsoid, d[9] and d[10].
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return toGeodetic(xyz[0], xyz[1], xyz[2], d[9], d[10], precisions);
}

// The reverse direction: the point is ECEF on the second datum, goes forward through its Helmert,
// then through the first datum's Helmert inverted, and ends on the first ellipsoid.
inline std::string TransformEcefDatum(const std::string& mode, const std::string& point,
                                      const std::string& datum, const OutputPrecisions& precisions) {
    long double d[18];
    if (ScanLongDoubles(datum, d, 18, true) < 18) return "0";
    const std::string wgs = Helmert7("WGS", point + Seven(d + 9));
    const std::string local = Helmert7("Local", wgs + Seven(d));
    // A "0" from the first Helmert7 gives the second one too few numbers, so the failure reaches
    // this check.
    if (local == "0") return "0";
    if (mode == "XYZ") return local;
    long double xyz[3];
    if (ScanLongDoubles(local, xyz, 3, true) < 3) return "0";
    return EcefToGeodetic(xyz[0], xyz[1], xyz[2], d[0], d[1], precisions);
}

inline std::string GeodeticToTm(const std::string& point, const std::string& datum,
                                const std::string& projection, const std::string& ellipsoid,
                                const OutputPrecisions& precisions) {
    // The point is latitude and longitude; height 0 is appended for the datum shift, and only the
    // first two result numbers are projected.
    const std::string local = uncached::TransformGeodeticDatum("BLH", point + " 0", datum, precisions);
    long double p[2];
    if (ScanLongDoubles(local, p, 2, true) < 2) return "0";
    return TmForward(FloatToStr(p[0]) + ' ' + FloatToStr(p[1]), projection, ellipsoid);
}

inline std::string TmToGeodetic(const std::string& point, const std::string& datum,
                                const std::string& projection, const std::string& ellipsoid,
                                const OutputPrecisions& precisions) {
    // The inverse projection's latitude and longitude get height 0 and are shifted to the second
    // datum; the height that comes back is dropped.
    const std::string local = uncached::TransformGeodeticDatum(
        "BLH", TmInverse(point, projection, ellipsoid) + " 0", datum, precisions);
    long double p[2];
    if (ScanLongDoubles(local, p, 2, true) < 2) return "0";
    return FloatToStr(p[0]) + ' ' + FloatToStr(p[1]);
}

} // namespace varnel::testing::uncached
