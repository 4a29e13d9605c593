// Datums for the pipeline tests, as our datum texts carry them and as PROJ's cct steps describe them.
#pragma once

#include <string>
#include <vector>

namespace varnel::testing {

// a, f, then ds (ppm), rx ry rz (arc-seconds, coordinate frame), dx dy dz (metres) of the
// datum's transformation to WGS-84.
struct Datum {
    const char* name;
    const char* n[9];
};

inline const Datum kWgs84{"WGS-84", {"6378137", "0.0033528106647474", "0", "0", "0", "0", "0", "0", "0"}};
// International 1924 with a realistic European shift.
inline const Datum kHayford{
    "Hayford",
    {"6378388", "0.003367003367003367", "-1.1", "0.39", "-0.25", "1.13", "-84.1", "-101.8", "-129.7"}};
// Bessel 1841 with a central-European shift.
inline const Datum kBessel{
    "Bessel",
    {"6377397.155", "0.0033427731821748", "6.7", "-0.202", "-0.045", "2.455", "598.1", "73.7", "418.2"}};
// GRS 80 with rotations of degrees and a large scale: small-angle forms would be far off here.
inline const Datum kTwisted{
    "Twisted", {"6378137", "0.003352810681182319", "25", "3600", "-7200", "10800", "1000", "-2000", "500"}};

// " ds rx ry rz dx dy dz".
inline std::string SevenText(const Datum& d) {
    std::string s;
    for (int i = 2; i < 9; ++i)
        s += std::string(" ") + d.n[i];
    return s;
}

// The 18-number datum text.
inline std::string DatumText(const Datum& first, const Datum& second) {
    std::string s;
    for (const Datum* d : {&first, &second})
        for (const char* v : d->n)
            s += std::string(v) + " ";
    return s;
}

inline void Append(std::vector<std::string>& args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
}

// PROJ's exact coordinate-frame Helmert: the same sign convention and full rotation matrix as ours.
inline std::vector<std::string> HelmertArgs(const Datum& d) {
    return {"+proj=helmert",
            "+convention=coordinate_frame",
            "+exact",
            std::string("+s=") + d.n[2],
            std::string("+rx=") + d.n[3],
            std::string("+ry=") + d.n[4],
            std::string("+rz=") + d.n[5],
            std::string("+x=") + d.n[6],
            std::string("+y=") + d.n[7],
            std::string("+z=") + d.n[8]};
}

// The same as a pipeline step.
inline std::vector<std::string> HelmertStep(const Datum& d, bool inverse = false) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    Append(s, HelmertArgs(d));
    return s;
}

inline std::vector<std::string> EllipsoidArgs(const Datum& d) {
    return {std::string("+a=") + d.n[0], std::string("+f=") + d.n[1]};
}

// Geographic (lon lat h, degrees) to ECEF on the datum's ellipsoid, or back with inverse.
inline std::vector<std::string> CartStep(const Datum& d, bool inverse = false) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    s.push_back("+proj=cart");
    Append(s, EllipsoidArgs(d));
    return s;
}

// ECEF on `from` through WGS-84 to ECEF on `to`.
inline std::vector<std::string> DatumSteps(const Datum& from, const Datum& to) {
    std::vector<std::string> s = HelmertStep(from);
    Append(s, HelmertStep(to, true));
    return s;
}

} // namespace varnel::testing
