#include "geodesy/TransverseMercator.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/Helmert.h"
#include "geodesy/LongDoubleTrig.h"
#include "platform/NumberText.h"

#include <cmath>

namespace varnel {
namespace {

// x², bit for bit the power function's std::pow(x, 2) (the C library squares exactly there), at
// the cost of one multiplication.
long double Square(long double x) {
    return x * x;
}

// a·b = product + error exactly (Dekker: each factor split into halves of 32 bits).
long double ExactProduct(long double a, long double b, long double& error) {
    auto split = [](long double x, long double& high, long double& low) {
        const long double c = x * 4294967297.0L;
        high = c - (c - x);
        low = x - high;
    };
    long double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    const long double product = a * b;
    error = ((ah * bh - product) + ah * bl + al * bh) + al * bl;
    return product;
}

// x^1.5 for 0 < x ≤ 1, correctly rounded: x·√x with the errors of the root and of the product
// carried, where the power function takes its general logarithm path.
long double PowThreeHalves(long double x) {
    const long double root = std::sqrt(x);
    long double squareError, productError;
    const long double square = ExactProduct(root, root, squareError);
    const long double rootError = ((x - square) - squareError) / (2 * root);
    const long double product = ExactProduct(x, root, productError);
    return product + (productError + x * rootError);
}

struct Projection {
    long double lambda0, phi0, k0, falseEasting, falseNorthing;
};

// Constants of the ellipsoid. Powers of e and e₁ come from the power function.
struct Ellipsoid {
    long double a, e2, e4, e6, ep2, e1, e1p2, e1p3, e1p4;

    Ellipsoid() = default;
    Ellipsoid(long double a_, long double f) : a(a_) {
        const long double e = std::sqrt((2 - f) * f);
        e2 = std::pow(e, 2);
        e4 = std::pow(e, 4);
        e6 = std::pow(e, 6);
        const long double ep = std::sqrt(e2 / (1 - e2));
        ep2 = std::pow(ep, 2);
        e1 = (1 - std::pow(1 - e2, 0.5L)) / (1 + std::pow(1 - e2, 0.5L));
        e1p2 = std::pow(e1, 2);
        e1p3 = std::pow(e1, 3);
        e1p4 = std::pow(e1, 4);
    }

    // Meridian arc from the equator to latitude phi (radians).
    long double MeridianArc(long double phi) const {
        return a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                    (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * SinL(2 * phi) +
                    (15 * e4 / 256 + 45 * e6 / 1024) * SinL(4 * phi) - (35 * e6 / 3072) * SinL(6 * phi));
    }
};

// The projection and ellipsoid texts read, with the constants derived from them.
struct Parameters {
    Projection projection;
    Ellipsoid ellipsoid;
    long double m0; // meridian arc of the reference latitude
};

// Reads the projection and ellipsoid texts; false when either holds too few finite numbers. A
// converter calls the projection point after point with the same two texts, so the last texts
// read on this thread are kept with what they gave: the same texts give the same numbers, and
// the results are those of reading them anew.
bool ReadParameters(const std::string& projection, const std::string& ellipsoid, Parameters& out) {
    struct Cache {
        bool valid = false;
        std::string projection, ellipsoid;
        Parameters parameters;
    };
    thread_local Cache cache;
    if (!cache.valid || cache.projection != projection || cache.ellipsoid != ellipsoid) {
        long double n[5], ell[2];
        if (ScanLongDoubles(projection, n, 5, true) < 5 || ScanLongDoubles(ellipsoid, ell, 2, true) < 2)
            return false;
        Parameters& p = cache.parameters;
        p.projection = {ConvertAngleUnit(n[0], "R"), ConvertAngleUnit(n[1], "R"), n[2], n[3], n[4]};
        p.ellipsoid = Ellipsoid(ell[0], ell[1]);
        p.m0 = p.ellipsoid.MeridianArc(p.projection.phi0);
        cache.projection = projection;
        cache.ellipsoid = ellipsoid;
        cache.valid = true;
    }
    out = cache.parameters;
    return true;
}

// The point's two numbers and the parameters; false when any text cannot be read.
bool ReadInput(const std::string& point, const std::string& projection, const std::string& ellipsoid,
               long double (&p)[2], Parameters& parameters) {
    return ScanLongDoubles(point, p, 2, true) == 2 && ReadParameters(projection, ellipsoid, parameters);
}

std::string JoinBlank(long double first, long double second) {
    return FloatToStr(first) + ' ' + FloatToStr(second);
}

// TmForward's easting and northing of a point already read.
void TmForwardValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;
    const long double phi = ConvertAngleUnit(p[0], "R");
    const long double lambda = ConvertAngleUnit(p[1], "R");

    long double sinPhi = 0, cosPhi = 0;
    SinCosL(phi, sinPhi, cosPhi);
    const long double tanPhi = TanL(phi);
    const long double t = tanPhi * tanPhi;
    const long double c = cosPhi * (cosPhi * el.e2) / (1 - el.e2);
    const long double a = cosPhi * (lambda - prj.lambda0);
    const long double n = el.a / std::sqrt(1 - sinPhi * (sinPhi * el.e2));
    const long double m = el.MeridianArc(phi);
    const long double m0 = parameters.m0;

    const long double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
    const long double easting =
        prj.falseEasting +
        prj.k0 * n * (a + (1 - t + c) * a3 / 6 + (5 - 18 * t + Square(t) + 72 * c - 58 * el.ep2) * a5 / 120);
    const long double northing =
        prj.falseNorthing + prj.k0 * (m - m0 +
                                      n * tanPhi *
                                          (a2 / 2 + (5 - t + 9 * c + 4 * Square(c)) * a4 / 24 +
                                           (61 - 58 * t + Square(t) + 600 * c - 330 * el.ep2) * a6 / 720));
    out[0] = easting;
    out[1] = northing;
}

// TmInverse of a point already read: latitude and longitude in degrees.
void TmInverseValues(const long double (&p)[2], const Parameters& parameters, long double (&out)[2]) {
    const Projection& prj = parameters.projection;
    const Ellipsoid& el = parameters.ellipsoid;

    const long double m = parameters.m0 + (p[1] - prj.falseNorthing) / prj.k0;
    const long double mu = m / (el.a * (1 - el.e2 / 4 - 3 * el.e4 / 64 - 5 * el.e6 / 256));
    const long double phi1 = mu + (3 * el.e1 / 2 - 27 * el.e1p3 / 32) * SinL(2 * mu) +
                             (21 * el.e1p2 / 16 - 55 * el.e1p4 / 32) * SinL(4 * mu) +
                             (151 * el.e1p3 / 96) * SinL(6 * mu) + (1097 * el.e1p4 / 512) * SinL(8 * mu);

    long double sinPhi1 = 0, cosPhi1 = 0;
    SinCosL(phi1, sinPhi1, cosPhi1);
    const long double tanPhi1 = TanL(phi1);
    const long double c1 = cosPhi1 * (cosPhi1 * el.ep2);
    const long double t1 = Square(tanPhi1);
    const long double n1 = el.a / std::sqrt(1 - sinPhi1 * (sinPhi1 * el.e2));
    const long double r1 = el.a * (1 - el.e2) / PowThreeHalves(1 - el.e2 * Square(sinPhi1));
    const long double d = (p[0] - prj.falseEasting) / (n1 * prj.k0);

    const long double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;
    const long double phi =
        phi1 - (n1 * tanPhi1 / r1) *
                   (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * Square(c1) - 9 * el.ep2) * d4 / 24 +
                    (61 + 90 * t1 + 298 * c1 + 45 * Square(t1) - 252 * el.ep2 - 3 * Square(c1)) * d6 / 720);
    const long double lambda =
        prj.lambda0 + (d - (1 + 2 * t1 + c1) * d3 / 6 +
                       (5 - 2 * c1 + 28 * t1 - 3 * Square(c1) + 8 * el.ep2 + 24 * Square(t1)) * d5 / 120) /
                          cosPhi1;
    out[0] = ConvertAngleUnit(phi, "D");
    out[1] = ConvertAngleUnit(lambda, "D");
}

} // namespace

std::string TmForward(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    Parameters parameters;
    if (!ReadInput(point, projection, ellipsoid, p, parameters)) return "0";
    long double projected[2];
    TmForwardValues(p, parameters, projected);
    return JoinBlank(projected[0], projected[1]);
}

std::string TmInverse(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    long double p[2];
    Parameters parameters;
    if (!ReadInput(point, projection, ellipsoid, p, parameters)) return "0";
    long double geographic[2];
    TmInverseValues(p, parameters, geographic);
    return JoinBlank(geographic[0], geographic[1]);
}

namespace {

// Two numbers as ScanLongDoubles reads their general-form texts joined.
bool ReadBackBoth(const long double (&numbers)[2], long double (&out)[2]) {
    return ReadBackGeneral(numbers[0], out[0]) && ReadBackGeneral(numbers[1], out[1]);
}

// GeodeticToTm with TmForward and EcefToGeodetic: easting and northing before their text; false where
// the result is "0".
bool GeodeticToTmNumbers(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         long double (&out)[2]) {
    thread_local std::string withHeight; // reused: a run of points allocates no joined text
    withHeight.assign(point).append(" 0");
    // The datum step's text and TmForward's point text read back, without the texts.
    double geographic[3];
    long double p[2], read[2];
    Parameters parameters;
    if (ScanDoubles(withHeight, geographic, 3, true) < 3 ||
        !TransformGeodeticDatumAngles(geographic, datum, precisions, p) || !ReadBackBoth(p, read) ||
        !ReadParameters(projection, ellipsoid, parameters))
        return false;
    TmForwardValues(read, parameters, out);
    return true;
}

// TmToGeodetic's latitude and longitude before their text; false where the result is "0".
bool TmToGeodeticNumbers(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         long double (&out)[2]) {
    // TmInverse's text read back with height 0, as the datum step reads it, and the datum step's
    // text read back, without the texts.
    long double p[2];
    Parameters parameters;
    if (!ReadInput(point, projection, ellipsoid, p, parameters)) return false;
    long double geographic[2];
    TmInverseValues(p, parameters, geographic);
    double read[3] = {0, 0, 0};
    return ReadBackGeneral(geographic[0], read[0]) && ReadBackGeneral(geographic[1], read[1]) &&
           TransformGeodeticDatumAngles(read, datum, precisions, out);
}

} // namespace

std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions,
                         TmProjectFn project, EcefToGeodeticFn toGeodetic) {
    long double numbers[2];
    if (project == TmForward && toGeodetic == EcefToGeodetic)
        return GeodeticToTmNumbers(point, datum, projection, ellipsoid, precisions, numbers)
                   ? JoinBlank(numbers[0], numbers[1])
                   : "0";
    thread_local std::string withHeight; // reused: a run of points allocates no joined text
    withHeight.assign(point).append(" 0");
    const std::string local = TransformGeodeticDatum("BLH", withHeight, datum, precisions, toGeodetic);
    long double p[2];
    if (ScanLongDoubles(local, p, 2, true) < 2) return "0";
    if (project != TmForward) return project(JoinBlank(p[0], p[1]), projection, ellipsoid);
    // TmForward on the numbers its text would give, without writing and reading the text.
    long double read[2];
    Parameters parameters;
    if (!ReadBackBoth(p, read) || !ReadParameters(projection, ellipsoid, parameters)) return "0";
    TmForwardValues(read, parameters, numbers);
    return JoinBlank(numbers[0], numbers[1]);
}

bool GeodeticToTmRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]) {
    long double numbers[2];
    return GeodeticToTmNumbers(point, datum, projection, ellipsoid, precisions, numbers) &&
           ReadBackBoth(numbers, out);
}

std::string TmToGeodetic(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid, const OutputPrecisions& precisions) {
    long double numbers[2];
    return TmToGeodeticNumbers(point, datum, projection, ellipsoid, precisions, numbers)
               ? JoinBlank(numbers[0], numbers[1])
               : "0";
}

bool TmToGeodeticRead(const std::string& point, const std::string& datum, const std::string& projection,
                      const std::string& ellipsoid, const OutputPrecisions& precisions,
                      long double (&out)[2]) {
    long double numbers[2];
    return TmToGeodeticNumbers(point, datum, projection, ellipsoid, precisions, numbers) &&
           ReadBackBoth(numbers, out);
}

} // namespace varnel
