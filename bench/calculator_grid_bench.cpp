// Meridane's string grid: 500,000 rows of 4 short texts written in one update bracket, then shown
// offscreen. Target: under 1 s and under 400 MB resident.
#include "bench/BestTime.h"
#include "calculator/StringGrid.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using varnel::TStringGrid;

namespace {

// Resident and peak resident memory of this process, MB.
void Memory(double& rss, double& peak) {
    std::ifstream status("/proc/self/status");
    std::string key;
    rss = peak = 0;
    double kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb)
            rss = kb / 1024.0;
        else if (key == "VmHWM:" && status >> kb)
            peak = kb / 1024.0;
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    constexpr int kRows = 500000;
    double fill = 0;
    const double seconds = varnel::bench::BestSeconds(3, [&] {
        TStringGrid grid(nullptr, 4, 1);
        grid.resize(800, 600);
        const auto start = std::chrono::steady_clock::now();
        grid.BeginUpdate();
        grid.SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r) {
            grid.SetCells(0, r, QString::number(r));
            // Distinct texts, as a converted point list holds (no shared literals).
            grid.SetCells(1, r, QString::number(4512345.0 + r * 0.013, 'f', 3));
            grid.SetCells(2, r, QString::number(512345.0 + r * 0.017, 'f', 3));
            grid.SetCells(3, r, QString::number(12.0 + r * 0.001, 'f', 3));
        }
        grid.EndUpdate();
        fill = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        grid.show();
        QApplication::processEvents();
    });
    double rss = 0, peak = 0;
    Memory(rss, peak);
    std::printf("string grid, %d rows x 4 cells, fill + show: %.3f s (fill %.3f s), peak resident %.0f MB\n",
                kRows, seconds, fill, peak);
    return 0;
}
