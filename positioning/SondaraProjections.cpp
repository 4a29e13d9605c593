/*
 * Sondara's geodetic steps as text-in, text-out adapters over the geodesy objects: ECEF to
 * geodetic with fixed decimals, Transverse Mercator on the grid ellipsoid, and the Redfearn series
 * for grid convergence and point scale evaluated here directly. GridEllipsoidText cuts the
 * four-number ellipsoid text down to its last two numbers before any Transverse Mercator reading,
 * so ReadGridProjection, TMProject and sondara::GeodeticToTm all project on the local ellipsoid. A
 * failed step comes back as "" or "0".
 */
#include "positioning/SondaraProjections.h"

#include "geodesy/AngleUnits.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"

#include <cmath>

namespace varnel {

std::string EcefToGeodeticFixed(long double X, long double Y, long double Z, long double a, long double f) {
    GeodeticRadians g;
    // g is only used when Reverse succeeds; otherwise the caller gets the empty string.
    if (!TEllipsoidEcef(a, f).Reverse(X, Y, Z, g)) return "";
    constexpr TRounding rounding = TRounding::SondaraFixed();
    return rounding.GeodeticText(g);
}

namespace {

// The same six characters that isspace accepts in the C locale, tested directly so the word
// skipping does not depend on the current locale.
bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string GridEllipsoidText(const std::string& ellipsoid) {
    // Skip two words as "%*20s %*20s" does; what is left holds a and f.
    size_t pos = 0;
    // Example: "6378137 0.00335 6377397 0.00334" stops after "0.00335", so the result is " 6377397
    // 0.00334", keeping the blank that followed the second word.
    for (int word = 0; word < 2; ++word) {
        while (pos < ellipsoid.size() && IsScanSpace(ellipsoid[pos]))
            ++pos;
        // Reaching the end while looking for a word means fewer than two words, so one word alone
        // also gives "".
        if (pos == ellipsoid.size()) return std::string();
        const size_t start = pos;
        // The 20-character cap follows the %*20s width: a 25-character first word ends after 20,
        // and its last 5 characters count as the second word.
        while (pos < ellipsoid.size() && !IsScanSpace(ellipsoid[pos]) && pos - start < 20)
            ++pos;
    }
    return ellipsoid.substr(pos);
}

std::optional<TTmProjection> ReadGridProjection(const std::string& projection, const std::string& ellipsoid) {
    return TTmProjection::Read(projection, GridEllipsoidText(ellipsoid));
}

std::string TMProject(const std::string& point, const std::string& projection, const std::string& ellipsoid) {
    return TmForward(point, projection, GridEllipsoidText(ellipsoid));
}

namespace sondara {

std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid) {
    double geographic[3];
    // Appending " 0" gives a height of zero to a point of two numbers; a point that has its own
    // height keeps it, because only three numbers are read.
    if (ScanDoubles(point + " 0", geographic, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    const std::optional<TTmProjection> tm = ReadGridProjection(projection, ellipsoid);
    long double grid[2];
    // grid is filled only when the datum, the projection and the projection step all succeed.
    if (!shift || !tm || !varnel::GeodeticToTm(*shift, *tm, geographic, TRounding::SondaraFixed(), grid))
        return "0";
    return FloatToStr(grid[0]) + ' ' + FloatToStr(grid[1]);
}

} // namespace sondara

long double TMScaleAndConvergence(const std::string& mode, double a, double f, double latitude,
                                  double longitude, double CM, double /*RL*/, double SF, double /*FE*/,
                                  double /*FN*/) {
    const bool convergence = mode == "GrdConv";
    if (!convergence && mode != "PtScFac") return 0;
    const double phi = latitude * kPiDouble / 180;
    const double lambda = longitude * kPiDouble / 180;
    const double lambda0 = CM * kPiDouble / 180;
    // e² = f(2 − f); with f = 1/298.257223563 this gives e ≈ 0.0818.
    const double e = std::sqrt((2 - f) * f);
    const double e2 = std::pow(e, 2);
    const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const long double w = 1 - e2 * sinPhi * sinPhi;
    const long double rho = a * (1 - e * e) / std::pow(w, 1.5L); // meridian radius of curvature
    const long double nu = a / std::pow(w, 0.5L);                // prime vertical radius
    // psi = w/(1 − e²), which is 1 at the poles and 1/(1 − e²) at the equator.
    const long double psi = nu / rho;
    const long double t = std::tan(phi), t2 = t * t;
    // Example: longitude 179° with CM −179° gives a raw difference of 358°, which is wrapped to
    // −2°.
    const long double omega = LongitudeDifference(lambda - lambda0, kPiDouble);
    const long double cos2 = cosPhi * cosPhi;
    if (convergence) {
        const long double gamma =
            -omega * sinPhi - (std::pow(omega, 3) / 3) * sinPhi * cos2 * (2 * psi * psi - psi) -
            (std::pow(omega, 5) / 15) * sinPhi * std::pow(cosPhi, 4) *
                (std::pow(psi, 4) * (11 - 24 * t2) - std::pow(psi, 3) * (11 - 36 * t2) +
                 2 * psi * psi * (1 - 7 * t2) + psi * t2) -
            (std::pow(omega, 7) / 315) * sinPhi * std::pow(cosPhi, 6) * (17 - 26 * t2 + 2 * t2 * t2);
        return gamma * 180 / kPiDouble;
    }
    // On the central meridian ω = 0 and k = 1, so the result there is exactly SF.
    const long double k =
        1 + (omega * omega / 2) * psi * cos2 +
        (std::pow(omega, 4) / 24) * std::pow(cosPhi, 4) *
            (4 * std::pow(psi, 3) * (1 - 6 * t2) + psi * psi * (1 + 24 * t2) - 4 * psi * t2) +
        (std::pow(omega, 6) / 720) * std::pow(cosPhi, 6) * (61 - 148 * t2 + 16 * t2 * t2);
    return SF * k;
}

} // namespace varnel
