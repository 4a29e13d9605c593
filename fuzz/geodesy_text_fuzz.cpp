// Drives the geodetic text routines with texts from the input's lines: DMS reading and writing, the
// Transverse Mercator steps (Sondara's and Meridane's), the Helmert and datum pipelines, ECEF
// conversions, Vincenty and both Lambert forms. Asserts round trips where the routines promise them:
// DMS text back to degrees, Helmert there and back, TM forward and inverse near the central
// meridian, ECEF there and back, and Lambert forward and inverse.
#include "FuzzSupport.h"
#include "geodesy/AngleUnits.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "geodesy/Vincenty.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "positioning/LambertConformalConic.h"
#include "positioning/TextRoutines.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

constexpr char kWgs84[] = "6378137 0.00335281066474748";
constexpr char kUtm35[] = "27 0 0.9996 500000 0";
// WGS-84 twice with no shift, then a local datum: the 18-number datum text.
constexpr char kDatum[] = "6378137 0.00335281066474748 0 0 0 0 0 0 0 "
                          "6378388 0.00336700336700337 -1.5 0.4 -0.3 0.7 -84 -107 -120";

std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size && lines.size() <= 4; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    lines.resize(4);
    return lines;
}

void Dms(const std::string& text) {
    const long double v = ParseDms(text);
    if (!std::isfinite(v) || std::fabs(v) > 1e6L) return;
    for (const char* form : {"DMS", "DM"}) {
        const long double back = ParseDms(FormatDms(v, form, DefaultOutputPrecisions()));
        // Seconds with 4 decimals, minutes with 6: within 1e-7 degrees.
        Check(std::fabs(back - v) <= 1e-7L + std::fabs(v) * 1e-15L, "DMS text reads back");
    }
}

void Helmert(const long double* n) {
    // A point near the earth's surface, a shift within metres, a scale and rotations of a datum.
    if (std::fabs(n[0]) > 1e7L || std::fabs(n[1]) > 1e7L || std::fabs(n[2]) > 1e7L) return;
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += FloatToStr(n[i]) + " ";
    text += "2.4 -0.3 0.6 -0.2 -84.1 -103.2 -127.5";
    long double p[3];
    const std::string there = Helmert7("WGS", text);
    if (ScanLongDoubles(there, p, 3, true) != 3) return;
    const std::string back = Helmert7("LOC", FloatToStr(p[0]) + " " + FloatToStr(p[1]) + " " +
                                                 FloatToStr(p[2]) + " 2.4 -0.3 0.6 -0.2 -84.1 -103.2 -127.5");
    long double q[3];
    Check(ScanLongDoubles(back, q, 3, true) == 3, "Helmert back gives a point");
    for (int i = 0; i < 3; ++i)
        Check(std::fabs(q[i] - n[i]) < 1e-6L, "Helmert there and back");
}

void Tm(long double latitude, long double longitude) {
    if (!(std::fabs(latitude) < 80 && std::fabs(longitude - 27) < 3)) return;
    const std::string point = FloatToStr(latitude) + " " + FloatToStr(longitude);
    long double en[2], ll[2];
    Check(ScanLongDoubles(TmForward(point, kUtm35, kWgs84), en, 2, true) == 2, "TM forward gives a point");
    const std::string grid = FloatToStr(en[0]) + " " + FloatToStr(en[1]);
    Check(ScanLongDoubles(TmInverse(grid, kUtm35, kWgs84), ll, 2, true) == 2, "TM inverse gives a point");
    Check(std::fabs(ll[0] - latitude) < 1e-6L && std::fabs(ll[1] - longitude) < 1e-6L, "TM there and back");
}

void Ecef(long double latitude, long double longitude, long double height) {
    if (!(std::fabs(latitude) < 89 && std::fabs(longitude) < 180 && std::fabs(height) < 1e5L)) return;
    long double xyz[3], back[3];
    Check(ScanLongDoubles(GeodeticToEcef(latitude, longitude, height, 6378137.0L, 1 / 298.257223563L), xyz, 3,
                          true) == 3,
          "ECEF gives a point");
    Check(ScanLongDoubles(EcefToGeodetic(xyz[0], xyz[1], xyz[2], 6378137.0L, 1 / 298.257223563L,
                                         DefaultOutputPrecisions()),
                          back, 3, true) == 3,
          "geodetic from ECEF gives a point");
    Check(std::fabs(back[0] - latitude) < 1e-7L && std::fabs(back[1] - longitude) < 1e-7L &&
              std::fabs(back[2] - height) < 2e-3L,
          "ECEF there and back");
}

// The inverse snaps a latitude or longitude within 2e-7 of 0 to 0, and a longitude within 3.5e-6 past
// ±π to ±π; elsewhere the point comes back within 1e-8 rad.
bool BackAgain(double phi, double lambda, double p, double l) {
    const double dl = std::fabs(std::remainder(l - lambda, 2 * M_PI));
    const bool phiOk = std::fabs(p - phi) < 1e-8 || (p == 0 && std::fabs(phi) < 2e-7 + 1e-8);
    const bool lambdaOk =
        dl < 1e-8 || (l == 0 && dl < 2e-7 + 1e-8) || (std::fabs(l) == M_PI && dl < 3.5e-6 + 1e-8);
    return phiOk && lambdaOk;
}

void Lambert(const long double* n) {
    const double phi = static_cast<double>(n[0]), lambda = static_cast<double>(n[1]);
    unsigned errors = 0;
    TLambertRecords records;
    // A cone constant n near 0 (an origin, or parallels, within metres of the equator, or parallels
    // nearly opposite) is accepted but is no real cone: the radii grow as 1/n and the round trip loses
    // its digits there.
    const double cone1 = Lcc1SetParameters(records, 6378137.0, 1 / 298.257223563, static_cast<double>(n[2]),
                                           0.5, 500000, 0, 1, &errors);
    double e = 0, nn = 0, p = 0, l = 0;
    if (errors == 0 && std::fabs(cone1) >= 1e-4 && Lcc1Forward(records, phi, lambda, e, nn) == 0 &&
        std::fabs(phi) < 1.5 && Lcc1Inverse(records, e, nn, p, l) == 0)
        Check(BackAgain(phi, lambda, p, l), "Lambert (one parallel) there and back");
    const double cone2 =
        Lcc2SetParameters(records, 6378137.0, 1 / 298.257223563, 0.6, 0.4, static_cast<double>(n[2]),
                          static_cast<double>(n[3]), 0, 0, &errors);
    if (errors == 0 && std::fabs(cone2) >= 1e-4 && Lcc2Forward(records, phi, lambda, e, nn) == 0 &&
        std::fabs(phi) < 1.5 && Lcc2Inverse(records, e, nn, p, l) == 0)
        Check(BackAgain(phi, lambda, p, l), "Lambert (two parallels) there and back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> line = Lines(data, size);
    try {
        // Any text in every text argument: no crash, no hang.
        (void)ConvertAngleUnit(ParseDms(line[0]), line[1]);
        (void)FormatDms(ParseDms(line[0]), line[1], DefaultOutputPrecisions());
        (void)Helmert7(line[1], line[0]);
        (void)TransformGeodeticDatum(line[1], line[0], line[2], DefaultOutputPrecisions());
        (void)TransformEcefDatum(line[1], line[0], line[2], DefaultOutputPrecisions());
        (void)sondara::TransformGeodeticDatum("BLH", line[0], kDatum);
        (void)TmForward(line[0], line[1], line[2]);
        (void)TmInverse(line[0], line[1], line[2]);
        (void)GeodeticToTm(line[0], line[2], line[1], line[3], DefaultOutputPrecisions());
        (void)TmToGeodetic(line[0], line[2], line[1], line[3], DefaultOutputPrecisions());
        (void)TMProject(line[0], line[1], line[2]);
        (void)sondara::GeodeticToTm(line[0], kDatum, kUtm35, std::string(kWgs84) + " 6378388 0.003367");
        Dms(line[0]);

        long double n[6] = {};
        const int count = ScanLongDoubles(line[0], n, 6, true);
        if (count >= 3) {
            (void)GeodeticToEcef(n[0], n[1], n[2], 6378137.0L, 1 / 298.257223563L);
            (void)EcefToGeodetic(n[0], n[1], n[2], 6378137.0L, 1 / 298.257223563L, DefaultOutputPrecisions());
            (void)EcefToGeodeticFixed(n[0], n[1], n[2], 6378137.0L, 1 / 298.257223563L);
            for (const char* mode : {"GrdConv", "PtScFac"})
                (void)TMScaleAndConvergence(mode, 6378137.0, 1 / 298.257223563, static_cast<double>(n[0]),
                                            static_cast<double>(n[1]), static_cast<double>(n[2]), 0, 0.9996,
                                            0, 0);
            Helmert(n);
            Ecef(n[0], n[1], n[2]);
        }
        if (count >= 2) Tm(n[0], n[1]);
        if (count >= 4) {
            const long double d = VincentyInverse(6378137.0L, 1 / 298.257223563L, n[0], n[1], n[2], n[3]);
            if (std::fabs(n[0]) <= 90 && std::fabs(n[2]) <= 90 && std::isfinite(d))
                Check(d >= 0 && d < 2.1e7L, "a geodesic is no longer than half a meridian circle and a bit");
            Lambert(n);
        }
    } catch (const EConvertError&) {
        // Only a decimals setting that is not an integer throws; the defaults never do.
        Check(false, "EConvertError with the default output precisions");
    }
    return 0;
}
