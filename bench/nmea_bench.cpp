// Feeds 1,000,000 NMEA sentences (GGA, RMC and VTG of a moving vessel, with checksums, CR LF ends)
// through the serial receiver's line cutter and decoder in reads of 1023 bytes, as its poll delivers
// them, and reports sentences per second.
//
//   nmea_bench [sentences]
//
// Target on one core: at least 1,000,000 sentences per second (a 115200-baud port brings about 140).
#include "hydro/NmeaDecoding.h"
#include "positioning/VarnelSerialGPS.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using varnel::TVarnelSerialGPS;

namespace {

std::string WithChecksum(const std::string& body) {
    return '$' + body + '*' + varnel::NmeaChecksumHex(body) + "\r\n";
}

// A recorded-like stream: one GGA, RMC and VTG per epoch, position and speed changing.
std::string Stream(long sentences) {
    std::string out;
    out.reserve(static_cast<size_t>(sentences) * 72);
    char body[160];
    for (long i = 0; i < sentences; ++i) {
        const long epoch = i / 3;
        const int sec = static_cast<int>(epoch % 60), min = static_cast<int>(epoch / 60 % 60),
                  hour = static_cast<int>(epoch / 3600 % 24);
        const double latMin = 7.038 + (epoch % 5000) * 0.00001;
        const double lonMin = 31.000 + (epoch % 7000) * 0.00001;
        const double knots = 5.0 + (epoch % 37) * 0.1;
        const double course = (epoch % 3600) * 0.1;
        switch (i % 3) {
        case 0:
            std::snprintf(body, sizeof body,
                          "GNGGA,%02d%02d%02d.00,48%09.6f,N,011%09.6f,E,4,12,0.8,%.3f,M,46.9,M,1.0,0001",
                          hour, min, sec, latMin, lonMin, 45.0 + (epoch % 100) * 0.001);
            break;
        case 1:
            std::snprintf(body, sizeof body,
                          "GNRMC,%02d%02d%02d.00,A,48%09.6f,N,011%09.6f,E,%.2f,%.1f,070324,,,R", hour, min,
                          sec, latMin, lonMin, knots, course);
            break;
        default:
            std::snprintf(body, sizeof body, "GNVTG,%.1f,T,,M,%.2f,N,%.2f,K,R", course, knots, knots * 1.852);
            break;
        }
        out += WithChecksum(body);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long sentences = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::string stream = Stream(sentences);

    TVarnelSerialGPS gps;
    long lines = 0, positions = 0, speeds = 0;
    gps.OnNewCommand = [&](QObject*, const std::string&, const varnel::TNmeaSentence&) { ++lines; };
    gps.OnPosition3DChange = [&](QObject*, long double, long double, long double) { ++positions; };
    gps.OnSpeedChange = [&](QObject*, long double) { ++speeds; };

    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < stream.size(); at += TVarnelSerialGPS::kReadChunk) {
        gps.LineBuffer.append(stream, at, TVarnelSerialGPS::kReadChunk);
        gps.ProcessBuffer();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%ld sentences (%.1f MB) in %.3f s: %.0f sentences/s\n", lines, stream.size() / 1e6, seconds,
                lines / seconds);
    std::printf("position events %ld, speed events %ld (target: at least 1000000 sentences/s)\n", positions,
                speeds);
    return lines == sentences ? 0 : 1;
}
