/*
 * Sondara's text routines and the Lambert routines on radians, as thin adapters over the geodesy
 * and Lambert objects. The text routines read their numbers, run the objects and hand back text,
 * with "" or "0" when a step fails. GridEllipsoidText drops the first two words of the ellipsoid
 * text, so every projection here uses the local ellipsoid. The Lambert routines share one
 * TLambertRecords, and only its one-parallel record ever projects. Each successful two-parallel
 * set, and each two-parallel forward or inverse call that passes its checks, first refreshes that
 * record from the two-parallel one.
 */
#include "positioning/TextRoutines.h"

#include "geodesy/GeodeticEcef.h"
#include "geodesy/TextRoutines.h"
#include "platform/NumberText.h"

namespace varnel {

// --- Sondara's geodetic steps ---

std::string EcefToGeodeticFixed(long double X, long double Y, long double Z, long double a, long double f) {
    GeodeticRadians g;
    // The result is "" whenever Reverse fails; g is used only on success.
    if (!TEllipsoidEcef(a, f).Reverse(X, Y, Z, g)) return "";
    constexpr TRounding rounding = TRounding::SondaraFixed();
    return rounding.GeodeticText(g);
}

namespace {

// The six characters isspace accepts in the C locale, listed explicitly so the skipping ignores
// the current locale.
bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string GridEllipsoidText(const std::string& ellipsoid) {
    // Skip two words as "%*20s %*20s" does; what is left holds a and f.
    size_t pos = 0;
    // Example: "6378137 0.00335 6377397 0.00334" returns " 6377397 0.00334", the blank after the
    // second word included.
    for (int word = 0; word < 2; ++word) {
        while (pos < ellipsoid.size() && IsScanSpace(ellipsoid[pos]))
            ++pos;
        if (pos == ellipsoid.size()) return std::string();
        const size_t start = pos;
        // A word longer than 20 characters is split: its characters after the 20th count as the
        // next word.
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

long double TMScaleAndConvergence(const std::string& mode, double a, double f, double latitude,
                                  double longitude, double CM, double /*RL*/, double SF, double /*FE*/,
                                  double /*FN*/) {
    // The convergence ignores SF; only the point scale is multiplied by it. RL, FE and FN affect
    // neither mode.
    if (mode == "GrdConv") return TmGridConvergence(a, f, CM, latitude, longitude);
    if (mode == "PtScFac") return SF * TmPointScale(a, f, CM, latitude, longitude);
    return 0;
}

namespace sondara {

std::string GeodeticToTm(const std::string& point, const std::string& datum, const std::string& projection,
                         const std::string& ellipsoid) {
    double geographic[3];
    // The appended " 0" is the height for a two-number point; a three-number point keeps its own
    // height.
    if (ScanDoubles(point + " 0", geographic, 3, true) < 3) return "0";
    const std::optional<TDatumShift> shift = TDatumShift::Read(datum);
    const std::optional<TTmProjection> tm = ReadGridProjection(projection, ellipsoid);
    long double grid[2];
    // grid holds a result only when both texts were read and ShiftAndProject succeeded.
    if (!shift || !tm || !ShiftAndProject(*shift, *tm, geographic, TRounding::SondaraFixed(), grid))
        return "0";
    return FloatToStr(grid[0]) + ' ' + FloatToStr(grid[1]);
}

} // namespace sondara

// --- Lambert on radians ---

double Lcc1SetParameters(TLambertRecords& records, double a, double f, double phi0, double lambda0,
                         double falseEasting, double falseNorthing, double k0, unsigned* errors) {
    const TLcc1Projection set =
        TLcc1Projection::FromRadians(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
    // Zero bits means the numbers were accepted.
    const unsigned bits = set.Status().Bits();
    if (errors) *errors = bits;
    // A refused set leaves the record untouched, so the n returned below is still the earlier one.
    if (!bits) records.one = set;
    return records.one.ConeConstant();
}

unsigned Lcc1Forward(TLambertRecords& records, double phi, double lambda, double& easting, double& northing) {
    return records.one.ForwardRadians(phi, lambda, easting, northing);
}

unsigned Lcc1Inverse(TLambertRecords& records, double easting, double northing, double& phi, double& lambda) {
    return records.one.ReverseRadians(easting, northing, phi, lambda);
}

void Lcc1GetParameters(const TLambertRecords& records, double& a, double& f, double& phi0, double& lambda0,
                       double& falseEasting, double& falseNorthing, double& k0) {
    records.one.GetParameters(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
}

double Lcc2SetParameters(TLambertRecords& records, double a, double f, double phi0, double lambda0,
                         double phi1, double phi2, double falseEasting, double falseNorthing,
                         unsigned* errors) {
    const TLcc2Projection set =
        TLcc2Projection::FromRadians(a, f, phi0, lambda0, phi1, phi2, falseEasting, falseNorthing);
    const unsigned bits = set.Status().Bits();
    if (errors) *errors = bits;
    // Both records change together on success: two holds the new projection and one holds its
    // one-parallel equivalent.
    if (!bits) {
        records.two = set;
        records.one = set.Equivalent();
    }
    // After a refused set this n may come from an earlier Lcc1SetParameters rather than from any
    // two-parallel set.
    return records.one.ConeConstant();
}

unsigned Lcc2Forward(TLambertRecords& records, double phi, double lambda, double& easting, double& northing) {
    // A bad point returns its bits before any record is touched, leaving the outputs unwritten.
    const unsigned bits = TLcc1Projection::PointErrors(phi, lambda);
    if (bits) return bits;
    // Re-deriving the one-parallel record on each call means an Lcc1SetParameters made in between
    // does not affect this projection. It also leaves the two-parallel equivalent in place for the
    // next Lcc1Forward.
    records.one = records.two.Equivalent();
    return records.one.ForwardRadians(phi, lambda, easting, northing);
}

unsigned Lcc2Inverse(TLambertRecords& records, double easting, double northing, double& phi, double& lambda) {
    // The grid range is checked against the two-parallel record before the one-parallel record is
    // refreshed.
    const unsigned bits = records.two.RangeErrors(easting, northing);
    if (bits) return bits;
    records.one = records.two.Equivalent();
    return records.one.ReverseRadians(easting, northing, phi, lambda);
}

void Lcc2GetParameters(const TLambertRecords& records, double& a, double& f, double& phi0, double& lambda0,
                       double& phi1, double& phi2, double& falseEasting, double& falseNorthing) {
    records.two.GetParameters(a, f, phi0, lambda0, phi1, phi2, falseEasting, falseNorthing);
}

} // namespace varnel
