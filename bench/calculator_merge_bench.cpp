// The echo-sounder log merge over a day of logs: 10 Hz GGA (864,000 lines) and 20 Hz DPT
// telegrams (1,728,000 lines) in the raw log line form. Times the library path a "Process" run
// takes without widgets: read both files, select the lines, split them, merge, write the merged file
// as Windows-1254 bytes. Reports the best round and the peak resident size.
//
//   calculator_merge_bench [hours [rounds]]
//
// Target on one core: under 3 s and under 1.5 GB resident for 24 hours.
#include "bench/BestTime.h"
#include "calculator/LogFilters.h"
#include "calculator/LogMerge.h"
#include "hydro/NmeaDecoding.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using namespace varnel;

namespace {

void AppendChecksummed(std::string& out, const char* body) {
    out += '$';
    out += body;
    out += '*';
    out += NmeaChecksumHex(body);
    out += "\r\n";
}

void AppendStamp(std::string& out, int64_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "2024-03-%02d %02d%02d%02d%03d ", 7 + int(ms / 86400000),
                  int(ms / 3600000 % 24), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    out += buf;
}

// A vessel running survey lines off the Bosphorus, 10 Hz fixes from 00:00 on.
std::string GgaLog(int64_t hours) {
    std::string out;
    const int64_t n = hours * 36000;
    out.reserve(static_cast<size_t>(n) * 100);
    char body[160];
    for (int64_t i = 0; i < n; ++i) {
        const int64_t ms = i * 100;
        const double latMin = 59.0 + (i % 60000) * 0.000015, lonMin = 1.0 + (i % 90000) * 0.000011;
        std::snprintf(body, sizeof body,
                      "GPGGA,%02d%02d%02d.%02d,40%010.7f,N,029%010.7f,E,4,14,0.7,%.3f,M,36.9,M,1.0,0001",
                      int(ms / 3600000 % 24), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000 / 10),
                      latMin, lonMin, 41.0 + (i % 100) * 0.001);
        AppendStamp(out, ms);
        AppendChecksummed(out, body);
    }
    return out;
}

std::string SounderLog(int64_t hours) {
    std::string out;
    const int64_t n = hours * 72000;
    out.reserve(static_cast<size_t>(n) * 50);
    char body[64];
    for (int64_t i = 0; i < n; ++i) {
        std::snprintf(body, sizeof body, "SDDPT,%.2f,0.50", 5.0 + (i % 3000) * 0.01);
        AppendStamp(out, i * 50 + 13);
        AppendChecksummed(out, body);
    }
    return out;
}

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the generated logs are written with printf
    const int64_t hours = argc > 1 ? std::atol(argv[1]) : 24;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir dir;
    const QString gnssPath = dir.filePath("2024-03-07 JXQ_GNSS_V3.log");
    const QString sounderPath = dir.filePath("2024-03-07 JXQ_SBES_V3.log");
    size_t bytesIn = 0;
    {
        const std::string gga = GgaLog(hours), dpt = SounderLog(hours);
        bytesIn = gga.size() + dpt.size();
        if (!WriteFile(gnssPath, gga) || !WriteFile(sounderPath, dpt)) {
            std::fprintf(stderr, "cannot write the logs in %s\n", qPrintable(dir.path()));
            return 1;
        }
    }

    TMergeSettings settings;
    settings.telegramType = "DPT";
    settings.tide = 0.35f;
    settings.draft = 0.6f;
    settings.soundVelocity = 1512;
    settings.processedOn = QDateTime::currentDateTime();

    size_t fixes = 0, soundings = 0, bytesOut = 0;
    double stage[4] = {}; // of the last round: load and select, split, merge, write
    const double seconds = varnel::bench::BestSeconds(rounds, [&] {
        auto t = std::chrono::steady_clock::now();
        auto lap = [&](int i) {
            const auto now = std::chrono::steady_clock::now();
            stage[i] = std::chrono::duration<double>(now - t).count();
            t = now;
        };
        const auto gga = LoadLogLines(gnssPath, "$GPGGA");
        const auto dpt = LoadLogLines(sounderPath, "DPT");
        if (!gga || !dpt) std::abort();
        lap(0);
        const std::vector<std::string_view> fixLines = SplitMemoLines(*gga);
        const std::vector<std::string_view> soundingLines = SplitMemoLines(*dpt);
        lap(1);
        const std::string merged = MergeLogs(soundingLines, fixLines, settings);
        lap(2);
        if (!SaveMergedFile(MergedFileName(gnssPath, dir.path()), merged).isEmpty()) std::abort();
        lap(3);
        fixes = fixLines.size();
        soundings = soundingLines.size();
        bytesOut = merged.size();
    });

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld h: %zu fixes, %zu soundings, %.0f MB in, %.0f MB out\n", static_cast<long long>(hours),
                fixes, soundings, bytesIn / 1e6, bytesOut / 1e6);
    std::printf(
        "merge file to file: %.3f s (best of %d), peak resident %.0f MB (logs generated in memory first)\n",
        seconds, rounds, usage.ru_maxrss / 1024.0);
    std::printf("last round: load and select %.3f s, split %.3f s, merge %.3f s, write %.3f s\n", stage[0],
                stage[1], stage[2], stage[3]);
    return 0;
}
