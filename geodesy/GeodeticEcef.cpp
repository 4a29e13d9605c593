#include "geodesy/GeodeticEcef.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/LongDoubleTrig.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"

#include <cmath>

namespace varnel {

void GeodeticToEcefValues(long double latitude, long double longitude, long double height, long double a,
                          long double f, long double (&xyz)[3]) {
    const long double e = std::sqrt(f * (2 - f));
    const long double e2 = e * e;
    const long double phi = ConvertAngleUnit(latitude, "R");
    const long double lambda = ConvertAngleUnit(longitude, "R");
    long double sinPhi = 0, cosPhi = 0, sinLambda = 0, cosLambda = 0;
    SinCosL(phi, sinPhi, cosPhi);
    SinCosL(lambda, sinLambda, cosLambda);
    const long double n = a / std::sqrt(1 - sinPhi * sinPhi * e2);
    xyz[0] = cosLambda * (cosPhi * (n + height));
    xyz[1] = sinLambda * (cosPhi * (n + height));
    xyz[2] = sinPhi * ((1 - e2) * n + height);
}

std::string GeodeticToEcef(long double latitude, long double longitude, long double height, long double a,
                           long double f) {
    long double xyz[3];
    GeodeticToEcefValues(latitude, longitude, height, a, f, xyz);
    return FloatToStr(xyz[0]) + '\t' + FloatToStr(xyz[1]) + '\t' + FloatToStr(xyz[2]);
}

long double EquatorialAngle(long double X, long double Y) {
    if (X > 0) return std::atan(Y / X);
    if (X < 0) return Y >= 0 ? std::atan(Y / X) + kPi : std::atan(Y / X) - kPi;
    if (Y > 0) return kPi / 2;
    if (Y < 0) return -kPi / 2;
    return 0;
}

bool IterateEcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f,
                           int maxRounds, GeodeticRadians& out) {
    const long double e = std::sqrt(f * (2 - f));
    const long double e2 = e * e;
    const long double p = std::sqrt(X * X + Y * Y);
    long double phi = 0;
    long double previous = 1e-9L;
    long double h = 0;
    const long double lambda = EquatorialAngle(X, Y);
    int rounds = 0;
    // sin of the latitude a round starts from: the sine the round before took of its own result.
    long double sinPrevious = std::sin(phi);
    while (std::fabs(phi - previous) > 1e-12L) {
        if (maxRounds > 0) {
            if (rounds == maxRounds) break;
            ++rounds;
        }
        previous = phi;
        const long double n = a / std::sqrt(1 - e2 * (sinPrevious * sinPrevious));
        phi = std::atan((Z / p) * 1 / (1 - e2 * n / (n + h)));
        long double sinPhi = 0, cosPhi = 0;
        SinCosL(phi, sinPhi, cosPhi);
        if (!(std::fabs(cosPhi) > 1e-10L)) return false;
        h = p / cosPhi - a / std::sqrt(1 - sinPhi * sinPhi * e2);
        sinPrevious = sinPhi;
    }
    out.latitude = phi;
    out.longitude = lambda;
    out.height = h;
    return true;
}

std::string EcefToGeodetic(long double X, long double Y, long double Z, long double a, long double f) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g)) return "";
    const int degrees = DegreeDecimals();
    const int distance = DistanceDecimals();
    return FloatToStrFixed(ConvertAngleUnit(g.latitude, "D"), degrees) + '\t' +
           FloatToStrFixed(ConvertAngleUnit(g.longitude, "D"), degrees) + '\t' +
           FloatToStrFixed(g.height, distance);
}

bool EcefToGeodeticAngles(long double X, long double Y, long double Z, long double a, long double f,
                          long double (&angles)[2]) {
    GeodeticRadians g;
    if (!IterateEcefToGeodetic(X, Y, Z, a, f, 100, g)) return false;
    const int degrees = DegreeDecimals();
    static_cast<void>(DistanceDecimals()); // read as for the height's text: a bad setting throws alike
    return ReadBackFixed(ConvertAngleUnit(g.latitude, "D"), degrees, angles[0]) &&
           ReadBackFixed(ConvertAngleUnit(g.longitude, "D"), degrees, angles[1]);
}

} // namespace varnel
