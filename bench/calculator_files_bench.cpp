// Meridane's geographic file reader: a 500,000-line DMS point file loaded into utmDMS with
// LoadGeographicFile and shown. Target: under 3 s and under 500 MB resident on one core.
#include "bench/BestTime.h"
#include "calculator/CoordinateFiles.h"
#include "calculator/StringGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using varnel::TStringGrid;

namespace {

// Peak resident memory of this process, MB.
double PeakMegabytes() {
    // Reads Linux's status file as whitespace-separated words; VmHWM is followed by the peak
    // resident size in kB, so dividing by 1024 gives MB, and 0 comes back when the key is never
    // found.
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key)
        if (key == "VmHWM:" && status >> kb) return kb / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so Qt starts on the offscreen platform and the benchmark
    // runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    constexpr int kLines = 500000;
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        // The whole file is built in memory and written in one call; for i = 61 the line is
        // "P61,40 1 0.6100\t29 1 0.6100 10.610" with CRLF.
        std::string text;
        char line[160];
        for (int i = 0; i < kLines; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "P%d,40 %d %.4f\t29 %d %.4f %.3f\r\n", i, i % 60,
                              (i % 6000) * 0.01, (i / 60) % 60, (i % 5900) * 0.01, 10 + (i % 1000) * 0.01);
            text.append(line, static_cast<size_t>(n));
        }
        file.write(text.data(), static_cast<qint64>(text.size()));
        std::printf("file: %d lines, %.1f MB\n", kLines, text.size() / 1048576.0);
    }
    int rows = 0;
    const double seconds = varnel::bench::BestSeconds(3, [&] {
        // A fresh grid each round, so every round loads into an empty grid and shows it.
        TStringGrid utmDMS(nullptr, 4, 10);
        utmDMS.resize(800, 600);
        utmDMS.show();
        varnel::LoadGeographicFile(path, utmDMS.Model(), varnel::DefaultOutputPrecisions());
        // Lets the shown grid lay out and paint inside the timed round.
        QApplication::processEvents();
        rows = utmDMS.RowCount() - 1;
    });
    std::printf("LoadGeographicFile into utmDMS, %d points: %.3f s, peak resident %.0f MB\n", rows, seconds,
                PeakMegabytes());
    // Exit status 1 when the grid's point count differs from the lines written, so a short load
    // fails even with a good time.
    return rows == kLines ? 0 : 1;
}
