// Throughput of the geodetic text routines against the tools a user would compare them with, like
// with like: each routine reads a text file of points line by line, converts each line and writes a
// text file, and the peer tool converts the same points (in its own column order) from file to file
// in the same run, timed as a whole process. Peers: PROJ's cs2cs for the projection and ECEF steps,
// cct for the datum pipeline, GeographicLib's CartConvert and TransverseMercatorProj. A missing peer
// is reported and the routine is timed all the same.
//
// Each figure is the best of the rounds (ours and the peer's taken in turn, which steadies the
// ratio on a busy machine); the ratio is our points per second over the peer's, on wall time and
// on CPU time. The routines with a datum step and EcefToGeodetic run in four latitude bands (0-15°,
// 36-42°, 45-60°, 60-75° N: the trigonometry's cost depends on the angle), the others in the 36-42°
// band. GeodeticToTm and TransformGeodeticDatum hold their datum and projection objects, read once,
// as a converter does; their texts are compared byte for byte with the uncached computation on
// every point of every band.
//
//   geodesy_bench [points [rounds]]
#include "bench/BestTime.h"
#include "bench/PeerProcess.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/Rounding.h"
#include "geodesy/TextRoutines.h"
#include "geodesy/TransverseMercator.h"
#include "geodesy/testing/UncachedPipeline.h"
#include "platform/NumberText.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace varnel;
using namespace varnel::bench;

namespace {

constexpr long double kA = 6378137, kF = 0.0033528106647474;
const std::string kProjection = "27 0 0.9996 500000 0";
const std::string kWgsEllipsoid = "6378137 0.0033528106647474";
const std::string kIntlEllipsoid = "6378388 0.003367003367003367";
// WGS-84 to International 1924 with a European shift, as a survey's settings would give.
const std::string kDatum = "6378137 0.0033528106647474 0 0 0 0 0 0 0 "
                           "6378388 0.003367003367003367 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7";

// The same pipeline as cct steps: geographic on WGS-84 to ECEF, the exact coordinate-frame Helmert
// of each datum (the second one inverted), back to geographic on International 1924.
const std::vector<std::string> kCctDatumSteps = {"+proj=pipeline",
                                                 "+step",
                                                 "+proj=cart",
                                                 "+ellps=WGS84",
                                                 "+step",
                                                 "+proj=helmert",
                                                 "+convention=coordinate_frame",
                                                 "+exact",
                                                 "+s=0",
                                                 "+rx=0",
                                                 "+ry=0",
                                                 "+rz=0",
                                                 "+x=0",
                                                 "+y=0",
                                                 "+z=0",
                                                 "+step",
                                                 "+inv",
                                                 "+proj=helmert",
                                                 "+convention=coordinate_frame",
                                                 "+exact",
                                                 "+s=-1.1",
                                                 "+rx=0.39",
                                                 "+ry=-0.25",
                                                 "+rz=1.13",
                                                 "+x=-84.1",
                                                 "+y=-101.8",
                                                 "+z=-129.7",
                                                 "+step",
                                                 "+inv",
                                                 "+proj=cart",
                                                 "+ellps=intl"};

struct Seconds {
    double wall = -1, cpu = -1;
};

// Runs fn and returns its wall and CPU time (of this process, or of its waited-for children).
Seconds Time(int who, const std::function<bool()>& fn) {
    const double cpu = CpuSeconds(who);
    const auto start = std::chrono::steady_clock::now();
    if (!fn()) return {};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            CpuSeconds(who) - cpu};
}

void KeepBest(Seconds& best, const Seconds& s) {
    if (s.wall < 0) return;
    if (best.wall < 0 || s.wall < best.wall) best.wall = s.wall;
    if (best.cpu < 0 || s.cpu < best.cpu) best.cpu = s.cpu;
}

void WriteFile(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines)
        file << line << '\n';
}

// Our routine from file to file: each line read, converted, written.
bool RunOurs(const std::string& in, const std::string& out,
             const std::function<std::string(const std::string&)>& fn) {
    std::ifstream input(in, std::ios::binary);
    std::FILE* output = std::fopen(out.c_str(), "wb");
    if (!input || !output) return false;
    std::string line;
    while (std::getline(input, line)) {
        const std::string result = fn(line);
        std::fwrite(result.data(), 1, result.size(), output);
        std::fputc('\n', output);
    }
    return std::fclose(output) == 0;
}

std::string folder;
int rounds = 1;
size_t count = 0;

// One line of the report: ours, and the peer on its file when it is installed.
void Compare(const char* name, const std::string& ourInput,
             const std::function<std::string(const std::string&)>& fn, const char* peerName,
             const std::vector<std::string>& peerArgs, const std::string& peerInput) {
    const bool havePeer = !peerArgs.empty() && HaveTool(peerArgs[0]);
    Seconds ours, peer;
    for (int i = 0; i < rounds; ++i) {
        KeepBest(ours, Time(RUSAGE_SELF, [&] { return RunOurs(ourInput, folder + "/ours.txt", fn); }));
        if (havePeer)
            KeepBest(peer, Time(RUSAGE_CHILDREN,
                                [&] { return RunPeer(peerArgs, peerInput, folder + "/peer.txt"); }));
    }
    const double n = static_cast<double>(count);
    std::printf("%-24s %9.0f points/s (%.2f s)", name, n / ours.wall, ours.wall);
    if (!havePeer) {
        std::printf("  %s not installed: no ratio\n", peerName);
    } else if (peer.wall < 0) {
        std::printf("  %s failed: no ratio\n", peerName);
    } else {
        std::printf("  %-22s %9.0f points/s (%.2f s)  ratio %.2f wall, %.2f CPU\n", peerName, n / peer.wall,
                    peer.wall, peer.wall / ours.wall, peer.cpu / ours.cpu);
    }
}

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The points of a latitude band, spread over UTM zone 35 (±3° around 27° E), with heights, as
// texts in our column order (latitude first) and in PROJ's (longitude first).
struct BandTexts {
    std::vector<std::string> latLon, latLonH, lonLat, lonLatH, lonLat0, ecef, grid;
};

BandTexts MakeBand(double south, double north) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> latitude(south, north), longitude(24, 30), height(-50, 2500);
    BandTexts t;
    for (size_t i = 0; i < count; ++i) {
        const long double lat = latitude(random), lon = longitude(random), h = height(random);
        t.latLon.push_back(FloatToStr(lat) + " " + FloatToStr(lon));
        t.latLonH.push_back(t.latLon.back() + " " + FloatToStr(h));
        t.lonLat.push_back(FloatToStr(lon) + " " + FloatToStr(lat));
        t.lonLatH.push_back(t.lonLat.back() + " " + FloatToStr(h));
        t.lonLat0.push_back(t.lonLat.back() + " 0");
        t.ecef.push_back(GeodeticToEcef(lat, lon, h, kA, kF));
        t.grid.push_back(TmForward(t.latLon.back(), kProjection, kWgsEllipsoid));
    }
    return t;
}

void WriteBand(const BandTexts& t, const std::string& dir) {
    WriteFile(dir + "/latlon.txt", t.latLon);
    WriteFile(dir + "/latlonh.txt", t.latLonH);
    WriteFile(dir + "/lonlat.txt", t.lonLat);
    WriteFile(dir + "/lonlath.txt", t.lonLatH);
    WriteFile(dir + "/lonlat0.txt", t.lonLat0);
    WriteFile(dir + "/ecef.txt", t.ecef);
    WriteFile(dir + "/grid.txt", t.grid);
}

std::string GeodeticOf(const std::string& line) {
    long double v[3] = {0, 0, 0};
    ScanLongDoubles(line, v, 3, true);
    return EcefToGeodetic(v[0], v[1], v[2], kA, kF, DefaultOutputPrecisions());
}

// The datum and projection objects a converter holds, read once; each line goes through them on
// numbers and is written as GeodeticToTm and TransformGeodeticDatum write it.
const TDatumShift& Shift() {
    static const TDatumShift shift = *TDatumShift::Read(kDatum);
    return shift;
}

std::string ToTm(const std::string& line) {
    static const TTmProjection tm = *TTmProjection::Read(kProjection, kIntlEllipsoid);
    static const TRounding rounding = TRounding::FixedText(DefaultOutputPrecisions());
    double p[3] = {0, 0, 0}; // height 0 unless the line holds one
    long double grid[2];
    if (ScanDoubles(line, p, 3, true) < 2 || !ShiftAndProject(Shift(), tm, p, rounding, grid)) return "0";
    return FloatToStr(grid[0]) + ' ' + FloatToStr(grid[1]);
}

std::string Datum(const std::string& line) {
    static const TRounding rounding = TRounding::FixedText(DefaultOutputPrecisions());
    double p[3];
    long double xyz[3];
    if (ScanDoubles(line, p, 3, true) < 3 || !Shift().ForwardXyz(p, TRounding::GeneralText(), xyz))
        return "0";
    GeodeticRadians g;
    if (!Shift().ForwardEllipsoid().Reverse(xyz[0], xyz[1], xyz[2], g)) return "";
    return rounding.GeodeticText(g);
}

const std::vector<std::string> kCs2csInverseGeocent = {
    "cs2cs", "+proj=geocent", "+ellps=WGS84", "+to", "+proj=longlat", "+ellps=WGS84", "-f", "%.8f"};
const std::vector<std::string> kTmSteps = {"+step",     "+proj=tmerc", "+lon_0=27",
                                           "+k=0.9996", "+x_0=500000", "+ellps=intl"};

// A routine timed by the figures script: ours, our input, the peer's arguments and input.
struct Routine {
    const char* name;
    std::string (*ours)(const std::string&);
    const char* ourInput;
    const char* peerName;
    std::vector<std::string> peer;
    const char* peerInput;
};

std::vector<Routine> Routines() {
    return {{"EcefToGeodetic", GeodeticOf, "ecef.txt", "cs2cs geocent -I", kCs2csInverseGeocent, "ecef.txt"},
            {"GeodeticToTm", ToTm, "latlon.txt", "cct helmert+tmerc",
             Args(Args({"cct", "-d", "10"}, kCctDatumSteps), kTmSteps), "lonlat0.txt"},
            {"TransformGeodeticDatum", Datum, "latlonh.txt", "cct helmert",
             Args({"cct", "-d", "10"}, kCctDatumSteps), "lonlath.txt"}};
}

// The single steps of the figures script, one a process; -1 when argv names none:
//   geodesy_bench --write south north points dir   the band's input files into dir
//   geodesy_bench --peer routine                   the peer's input file name, then its arguments,
//                                                  one a line
//   geodesy_bench --run routine dir [out]          our routine from dir's input file to
//                                                  dir/ours.txt (or to out, e.g. /dev/null)
int Step(int argc, char** argv) {
    const std::string step = argc > 1 ? argv[1] : "";
    if (step.rfind("--", 0) != 0) return -1;
    if (step == "--write" && argc == 6) {
        count = std::strtoul(argv[4], nullptr, 10);
        WriteBand(MakeBand(std::atof(argv[2]), std::atof(argv[3])), argv[5]);
        return 0;
    }
    for (const Routine& r : Routines()) {
        if (argc < 3 || r.name != std::string(argv[2])) continue;
        if (step == "--peer" && argc == 3) {
            std::printf("%s\n", r.peerInput);
            for (const std::string& a : r.peer)
                std::printf("%s\n", a.c_str());
            return 0;
        }
        if (step == "--run" && (argc == 4 || argc == 5)) {
            const std::string dir = argv[3];
            return RunOurs(dir + "/" + r.ourInput, argc == 5 ? argv[4] : dir + "/ours.txt", r.ours) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "usage: geodesy_bench --write south north points dir | --peer routine | --run "
                         "routine dir [out]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const int step = Step(argc, argv); step >= 0) return step;
    count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    if (count == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: geodesy_bench [points [rounds]]\n");
        return 2;
    }
    char tmp[] = "/tmp/geodesy-bench-XXXXXX";
    if (!mkdtemp(tmp)) return 1;
    folder = tmp;

    std::printf("%zu points, text file to text file, best of %d round(s); ratio = our rate / the peer's\n",
                count, rounds);
    // Latitude bands: the routines are timed in each (the trigonometry's cost depends on the angle);
    // the routines without a datum step in the 36-42 band only.
    const double bands[][2] = {{0, 15}, {36, 42}, {45, 60}, {60, 75}};
    size_t differ = 0;
    for (const auto& band : bands) {
        const bool all = band[0] == 36;
        std::printf("latitudes %g-%g:\n", band[0], band[1]);
        const BandTexts t = MakeBand(band[0], band[1]);
        const std::vector<std::string>&latLon = t.latLon, &latLonH = t.latLonH, &ecef = t.ecef;
        WriteBand(t, folder);
        const std::string fLatLon = folder + "/latlon.txt", fLatLonH = folder + "/latlonh.txt",
                          fLonLat = folder + "/lonlat.txt", fLonLatH = folder + "/lonlath.txt",
                          fEcef = folder + "/ecef.txt", fGrid = folder + "/grid.txt";

        const std::vector<std::string> wgsTmerc = {"+proj=tmerc", "+lon_0=27", "+k=0.9996", "+x_0=500000",
                                                   "+ellps=WGS84"};
        const std::vector<std::string> cs2csLonLat = {"cs2cs", "+proj=longlat", "+ellps=WGS84", "+to"};
        const std::vector<std::string> fifteen = {"-f", "%.15g"};

        auto ecefOf = [](const std::string& line) {
            long double v[3] = {0, 0, 0};
            ScanLongDoubles(line, v, 3, true);
            return GeodeticToEcef(v[0], v[1], v[2], kA, kF);
        };
        if (all)
            Compare("GeodeticToEcef", fLatLonH, ecefOf, "cs2cs geocent",
                    Args(Args(cs2csLonLat, {"+proj=geocent", "+ellps=WGS84"}), fifteen), fLonLatH);
        if (all)
            Compare("GeodeticToEcef", fLatLonH, ecefOf, "CartConvert", {"CartConvert", "-p", "9"}, fLatLonH);

        Compare("EcefToGeodetic", fEcef, GeodeticOf, "cs2cs geocent -I", kCs2csInverseGeocent, fEcef);
        if (all)
            Compare("EcefToGeodetic", fEcef, GeodeticOf, "CartConvert -r", {"CartConvert", "-r", "-p", "9"},
                    fEcef);

        auto forward = [](const std::string& line) { return TmForward(line, kProjection, kWgsEllipsoid); };
        if (all)
            Compare("TmForward", fLatLon, forward, "cs2cs tmerc", Args(Args(cs2csLonLat, wgsTmerc), fifteen),
                    fLonLat);
        if (all)
            Compare("TmForward", fLatLon, forward, "TransverseMercatorProj",
                    {"TransverseMercatorProj", "-s", "-k", "0.9996", "-l", "27", "-p", "9"}, fLatLon);

        auto inverse = [](const std::string& line) { return TmInverse(line, kProjection, kWgsEllipsoid); };
        if (all)
            Compare("TmInverse", fGrid, inverse, "cs2cs tmerc -I",
                    Args(Args(Args({"cs2cs"}, wgsTmerc), {"+to", "+proj=longlat", "+ellps=WGS84"}), fifteen),
                    fGrid);

        for (const Routine& r : Routines())
            if (std::string(r.name) != "EcefToGeodetic")
                Compare(r.name, folder + "/" + r.ourInput, r.ours, r.peerName, r.peer,
                        folder + "/" + r.peerInput);

        // The objects' texts against the uncached computation, every point byte for byte.
        for (size_t i = 0; i < count; ++i) {
            differ +=
                ToTm(latLon[i]) != testing::uncached::GeodeticToTm(latLon[i], kDatum, kProjection,
                                                                   kIntlEllipsoid, DefaultOutputPrecisions());
            differ += Datum(latLonH[i]) != testing::uncached::TransformGeodeticDatum(
                                               "BLH", latLonH[i], kDatum, DefaultOutputPrecisions());
            differ +=
                TransformEcefDatum("XYZ", ecef[i], kDatum, DefaultOutputPrecisions()) !=
                testing::uncached::TransformEcefDatum("XYZ", ecef[i], kDatum, DefaultOutputPrecisions());
        }
    }
    std::printf("objects against the uncached pipeline: %zu of %zu texts differ\n", differ, 3 * 4 * count);

    for (const char* f : {"/latlon.txt", "/latlonh.txt", "/lonlat.txt", "/lonlath.txt", "/lonlat0.txt",
                          "/ecef.txt", "/grid.txt", "/ours.txt", "/peer.txt"})
        unlink((folder + f).c_str());
    rmdir(folder.c_str());
    return differ == 0 ? 0 : 1;
}
