// Meridane's fits on 10,000 control points through the library, report text included (no window):
// the 3-D Helmert estimation and the affine fit, each the best of several rounds, with the peak
// resident memory of the process.
//
//   calculator_fit_bench [points [rounds]]
#include "bench/BestTime.h"
#include "calculator/HelmertEstimation.h"
#include "calculator/PlaneFitting.h"
#include "geodesy/TextRoutines.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/resource.h>

using namespace varnel;

namespace {

// On Linux ru_maxrss is in kilobytes; integer division truncates to whole MB.
long PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Three decimals, so coordinates in metres carry millimetres.
QString Fixed(long double v) {
    return QString::fromStdString(FloatToStrFixed(v, 3));
}

// Local points within about 10 km, their WGS-84 points by a datum shift, with centimetre noise.
TCellTable HelmertPoints(int count) {
    // A fixed seed, so every run fits the same points; the affine table uses seed 2.
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> lat(39.85, 39.95), lon(32.75, 32.87), h(800, 1200),
        noise(-0.02, 0.02);
    TCellTable grid(7, {{"No", "Xwgs", "Ywgs", "Zwgs", "Xloc", "Yloc", "Zloc"}});
    for (int i = 0; i < count; ++i) {
        // Each random point's ECEF text on one ellipsoid is shifted by Helmert7 with a fixed
        // seven-parameter set, then both texts are scanned back into three numbers each.
        const std::string local = GeodeticToEcef(lat(gen), lon(gen), h(gen), 6378388, 1 / 297.0L);
        const std::string wgs = Helmert7("WGS", local + " 14.25 1.35 -1.8 1.15 2480.125 -2215.5 2790.75");
        long double l[3], w[3];
        ScanLongDoubles(local, l, 3);
        ScanLongDoubles(wgs, w, 3);
        // Noise goes only into the WGS columns, so the estimate has residuals to report while the
        // local columns stay exact.
        grid.AddRow({QString::number(i + 1), Fixed(w[0] + noise(gen)), Fixed(w[1] + noise(gen)),
                     Fixed(w[2] + noise(gen)), Fixed(l[0]), Fixed(l[1]), Fixed(l[2])});
    }
    return grid;
}

TCellTable AffinePoints(int count) {
    std::mt19937 gen(2);
    std::uniform_real_distribution<double> spread(-5000, 5000), noise(-0.02, 0.02);
    TCellTable grid(5, {{"No", "x", "y", "X", "Y"}});
    for (int i = 0; i < count; ++i) {
        const double x = spread(gen), y = spread(gen);
        // For x = 1000, y = 0 the targets before noise are X = 453310.7 and Y = 4511970.55.
        grid.AddRow({QString::number(i + 1), Fixed(x), Fixed(y),
                     Fixed(452310.5 + 1.0002 * x + 0.0311 * y + noise(gen)),
                     Fixed(4512000.25 - 0.0297 * x + 0.9994 * y + noise(gen))});
    }
    return grid;
}

} // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const TCellTable helmert = HelmertPoints(points);
    const TCellTable affine = AffinePoints(points);
    std::printf("%d control points, best of %d rounds\n", points, rounds);

    size_t lines = 0;
    const double h = bench::BestSeconds(rounds, [&] {
        const HelmertFit fit =
            EstimateHelmert(helmert, "6378137", "298.257223563", DefaultOutputPrecisions());
        // Aborting keeps a failed fit from ever printing a time.
        if (fit.status != FitStatus::Done) std::abort();
        // The report is built inside the timed call, so its cost counts; the line count of the
        // last round is printed.
        lines = fit.report.size();
    });
    std::printf("3-D Helmert estimation  %.3f s  (%zu report lines, peak resident %ld MB)\n", h, lines,
                PeakResidentMb());
    const double a = bench::BestSeconds(rounds, [&] {
        const PlaneFit fit = FitAffine(affine, DefaultOutputPrecisions());
        if (fit.status != FitStatus::Done) std::abort();
        lines = fit.report.size();
    });
    std::printf("affine fit              %.3f s  (%zu report lines, peak resident %ld MB)\n", a, lines,
                PeakResidentMb());
    return 0;
}
