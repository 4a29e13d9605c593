// Throughput of the geodetic text routines: one million points through each, text in and text out
// where the routine takes text, reported in points per second. When PROJ's cs2cs is on PATH, the
// same geographic points go through its transverse Mercator, text file to text file, for comparison.
// With several rounds each figure is the best round's, which steadies it on a busy machine.
//
//   geodesy_bench [points [rounds]]
#include "bench/BestTime.h"
#include "geodesy/GeodeticEcef.h"
#include "geodesy/Helmert.h"
#include "geodesy/TransverseMercator.h"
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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace varnel;

namespace {

constexpr long double kA = 6378137, kF = 0.0033528106647474;
const std::string kProjection = "27 0 0.9996 500000 0";
const std::string kEllipsoids = "6378388 0.003367003367003367 6378137 0.0033528106647474";
const std::string kWgsEllipsoid = "6378137 0.0033528106647474";
// WGS-84 to International 1924 with a European shift, as a survey's settings would give.
const std::string kDatum = "6378137 0.0033528106647474 0 0 0 0 0 0 0 "
                           "6378388 0.003367003367003367 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7";

int rounds = 1;

double Seconds(const std::function<void()>& run) { return varnel::bench::BestSeconds(rounds, run); }

void Report(const char* name, size_t points, double seconds, size_t checksum) {
    std::printf("%-24s %10.0f points/s  (%.2f s, checksum %zu)\n", name, points / seconds, seconds, checksum);
}

// Runs cs2cs on a file of "lon lat" lines into another file; seconds, or a negative value on failure.
double TimeCs2cs(const std::vector<std::string>& lonLat) {
    char in[] = "/tmp/geodesy-bench-in-XXXXXX";
    char out[] = "/tmp/geodesy-bench-out-XXXXXX";
    const int inFd = mkstemp(in), outFd = mkstemp(out);
    if (inFd < 0 || outFd < 0) return -1;
    close(inFd);
    close(outFd);
    {
        std::ofstream file(in, std::ios::binary);
        for (const std::string& line : lonLat)
            file << line << '\n';
    }
    const char* argv[] = {"cs2cs",     "+proj=longlat", "+ellps=WGS84", "+to", "+proj=tmerc", "+lon_0=27",
                          "+k=0.9996", "+x_0=500000",   "+ellps=WGS84", "-f",  "%.6f",        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_TRUNC, 0);
    double seconds = -1;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, "cs2cs", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&actions);
    unlink(in);
    unlink(out);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    if (count == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: geodesy_bench [points [rounds]]\n");
        return 2;
    }

    // Points spread over UTM zone 35 (±3° around 27° E, 36° to 42° N), with heights.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> latitude(36, 42), longitude(24, 30), height(-50, 2500);
    struct Point {
        long double latitude, longitude, height, x, y, z;
    };
    std::vector<Point> points(count);
    std::vector<std::string> geographic(count), geographic3(count), grid(count), lonLat(count);
    for (size_t i = 0; i < count; ++i) {
        Point& p = points[i];
        p.latitude = latitude(random);
        p.longitude = longitude(random);
        p.height = height(random);
        ScanLongDoubles(GeodeticToEcef(p.latitude, p.longitude, p.height, kA, kF), &p.x, 3);
        geographic[i] = FloatToStr(p.latitude) + " " + FloatToStr(p.longitude);
        geographic3[i] = geographic[i] + " " + FloatToStr(p.height);
        grid[i] = TmForward(geographic[i], kProjection, kWgsEllipsoid);
        lonLat[i] = FloatToStr(p.longitude) + " " + FloatToStr(p.latitude);
    }

    std::printf("%zu points, best of %d round(s)\n", count, rounds);
    size_t sum = 0;
    double s = Seconds([&] {
        for (const Point& p : points)
            sum += GeodeticToEcef(p.latitude, p.longitude, p.height, kA, kF).size();
    });
    Report("GeodeticToEcef", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (const Point& p : points)
            sum += EcefToGeodetic(p.x, p.y, p.z, kA, kF).size();
    });
    Report("EcefToGeodetic", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (const std::string& t : geographic)
            sum += TmForward(t, kProjection, kWgsEllipsoid).size();
    });
    const double tmForward = count / s;
    Report("TmForward", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (const std::string& t : grid)
            sum += TmInverse(t, kProjection, kWgsEllipsoid).size();
    });
    Report("TmInverse", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (const std::string& t : geographic)
            sum += GeodeticToTm(t, kDatum, kProjection, kEllipsoids).size();
    });
    Report("GeodeticToTm", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (const std::string& t : geographic3)
            sum += TransformGeodeticDatum("BLH", t, kDatum).size();
    });
    Report("TransformGeodeticDatum", count, s, sum);

    double cs2cs = -1;
    for (int i = 0; i < rounds; ++i) {
        const double s = TimeCs2cs(lonLat);
        if (s > 0 && (cs2cs < 0 || s < cs2cs)) cs2cs = s;
    }
    if (cs2cs > 0) {
        std::printf("%-24s %10.0f points/s  (%.2f s, text file to text file)\n", "cs2cs tmerc", count / cs2cs,
                    cs2cs);
        std::printf("TmForward / cs2cs: %.2f\n", tmForward / (count / cs2cs));
    } else {
        std::printf("cs2cs not available: no comparison\n");
    }
    return 0;
}
