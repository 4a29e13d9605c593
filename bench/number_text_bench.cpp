// Throughput of the number texts: FloatToStr, FloatToStrFixed(v, 8), AppendFloatToStrFixed, the
// read-backs ReadBackGeneral and ReadBackFixed, and ScanLongDoubles over values such as the
// geodetic texts carry (degrees, grid metres, geocentric metres, heights, small corrections),
// reported in calls per second. With several rounds each figure is the best round's.
//
//   number_text_bench [calls [rounds]]
#include "bench/BestTime.h"
#include "platform/NumberText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace varnel;

namespace {

int rounds = 1;

double Seconds(const std::function<void()>& run) {
    return varnel::bench::BestSeconds(rounds, run);
}

void Report(const char* name, size_t calls, double seconds, size_t checksum) {
    std::printf("%-24s %11.0f calls/s  (%.0f ns/call, checksum %zu)\n", name, calls / seconds,
                seconds * 1e9 / calls, checksum);
}

} // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    if (count == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: number_text_bench [calls [rounds]]\n");
        return 2;
    }

    std::mt19937_64 random(1);
    // Degrees, grid eastings and northings, geocentric coordinates, heights, small corrections.
    using Range = std::uniform_real_distribution<long double>;
    Range ranges[] = {Range(-180, 180),         Range(166000, 834000), Range(0, 9300000),
                      Range(-6400000, 6400000), Range(-50, 2500),      Range(-1e-5L, 1e-5L)};
    std::vector<long double> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = ranges[i % std::size(ranges)](random);
    // Three numbers a text, as a geodetic routine reads its input.
    std::vector<std::string> texts(count);
    for (size_t i = 0; i < count; ++i)
        texts[i] = FloatToStr(values[i]) + " " + FloatToStr(values[(i + 1) % count]) + " " +
                   FloatToStr(values[(i + 2) % count]);

    std::printf("%zu calls, best of %d round(s)\n", count, rounds);
    size_t sum = 0;
    double s = Seconds([&] {
        for (long double v : values)
            sum += FloatToStr(v).size();
    });
    Report("FloatToStr", count, s, sum);

    sum = 0;
    s = Seconds([&] {
        for (long double v : values)
            sum += FloatToStrFixed(v, 8).size();
    });
    Report("FloatToStrFixed(v, 8)", count, s, sum);

    // The batch's output: three values a line in fixed form, appended to one buffer.
    for (int decimals : {3, 8}) {
        sum = 0;
        s = Seconds([&] {
            std::string line;
            for (size_t i = 0; i < count; ++i) {
                if (i % 3 == 0) {
                    sum += line.size();
                    line.clear();
                }
                line += '\t';
                AppendFloatToStrFixed(line, values[i], decimals);
            }
        });
        Report(decimals == 3 ? "AppendFloatToStrFixed(3)" : "AppendFloatToStrFixed(8)", count, s, sum);
    }

    // The numbers the texts read back as, found without them; each call waits for the one before
    // (its value takes the previous result times zero), as the steps of a conversion do.
    // The values without the small corrections, which the read-backs take on a longer way.
    std::vector<long double> coordinates;
    for (size_t i = 0; i < count; ++i)
        coordinates.push_back(ranges[i % (std::size(ranges) - 1)](random));
    const auto readBack = [&](const char* name, auto read) {
        long double total = 0;
        s = Seconds([&] {
            long double previous = 0;
            for (long double v : coordinates) {
                previous = read(v + previous * 0);
                total += previous;
            }
        });
        Report(name, count, s, static_cast<size_t>(std::fabs(total)) % 1000000007);
    };
    readBack("ReadBackGeneral double", [](long double v) {
        double out = 0;
        return ReadBackGeneral(v, out) ? static_cast<long double>(out) : 0.0L;
    });
    readBack("ReadBackGeneral long", [](long double v) {
        long double out = 0;
        return ReadBackGeneral(v, out) ? out : 0.0L;
    });
    readBack("ReadBackFixed(8) long", [](long double v) {
        long double out = 0;
        return ReadBackFixed(v, 8, out) ? out : 0.0L;
    });
    readBack("ReadBackFixed(3) double", [](long double v) {
        double out = 0;
        return ReadBackFixed(v, 3, out) ? static_cast<long double>(out) : 0.0L;
    });

    sum = 0;
    s = Seconds([&] {
        long double read[3];
        for (const std::string& t : texts)
            sum += static_cast<size_t>(ScanLongDoubles(t, read, 3));
    });
    Report("ScanLongDoubles (3)", count, s, sum);
    return 0;
}
