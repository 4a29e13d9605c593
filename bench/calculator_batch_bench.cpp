// Batch file conversion from file to file against PROJ's cct on the same points in the same run, for
// each of the eight conversions between two datums that both carry non-zero parameters, in four
// latitude bands. cct runs the equivalent pipeline: cart, the exact coordinate-frame Helmert of each
// datum (the second one inverted), back to geographic or on to TM. Each figure is processor time
// (user + system) of the whole conversion, best of the rounds; the ratio is our lines per second
// over cct's. Peak resident memory is printed after the first size and after twice that size: a
// flat figure means one line in memory at a time.
//
// Then grid conversions of 500,000 rows against the batch conversion of the same points with the
// same conversion, in the same run (ratio = grid time / batch time).
//
//   calculator_batch_bench [lines [rounds [bands]]]     bands: digits 0-3 (default 0123)
//
// One step a process, for timing each side as a whole process (bench/figures.sh); members 0-7 in
// the order of the report, bands 0-3:
//   calculator_batch_bench --write member band lines ours.txt cct.txt   both input files
//   calculator_batch_bench --cct member                                 cct's arguments, one a line
//   calculator_batch_bench --convert member in.txt out.txt lines        our conversion (out.txt may
//                                                                       be /dev/null)
//   calculator_batch_bench --floor member                               the text floor's decimals
#include "bench/PeerProcess.h"
#include "calculator/BatchConversion.h"
#include "calculator/PageConversions.h"
#include "calculator/ParameterTexts.h"
#include "calculator/testing/ConversionDatums.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace varnel;
using namespace varnel::bench;

namespace {

using varnel::testing::ConversionTextsFor;
const DatumDefinition& kLeft = varnel::testing::kLeftDatum;
const DatumDefinition& kRight = varnel::testing::kRightDatum;

struct Band {
    double south, north;
};
constexpr Band kBands[] = {{0, 15}, {36, 42}, {45, 60}, {60, 75}};

TBatchParameters Parameters(TPageConversion c) {
    TBatchParameters p;
    p.texts = ConversionTextsFor(c);
    return p;
}

using Args = std::vector<std::string>;

void Add(Args& a, std::initializer_list<std::string> items) {
    a.insert(a.end(), items.begin(), items.end());
}

void Cart(Args& a, const DatumDefinition& d, bool inverse) {
    a.push_back("+step");
    if (inverse) a.push_back("+inv");
    Add(a, {"+proj=cart", "+a=" + d.a.toStdString(), "+rf=" + d.inverseFlattening.toStdString()});
}

void Helmert(Args& a, const DatumDefinition& d, bool inverse) {
    a.push_back("+step");
    if (inverse) a.push_back("+inv");
    a.push_back("+proj=helmert");
    const QString* p[] = {&d.ds, &d.rx, &d.ry, &d.rz, &d.dx, &d.dy, &d.dz};
    const char* k[] = {"+s=", "+rx=", "+ry=", "+rz=", "+x=", "+y=", "+z="};
    for (int i = 0; i < 7; ++i)
        a.push_back(k[i] + p[i]->toStdString());
    Add(a, {"+convention=coordinate_frame", "+exact"});
}

void Tmerc(Args& a, const DatumDefinition& d, bool inverse) {
    a.push_back("+step");
    if (inverse) a.push_back("+inv");
    Add(a, {"+proj=tmerc", "+lon_0=15", "+lat_0=0", "+k=0.9996", "+x_0=500000", "+y_0=0",
            "+a=" + d.a.toStdString(), "+rf=" + d.inverseFlattening.toStdString()});
}

// What a member reads and the input's datum, for the files of both sides.
enum class Input { Geographic, Planar, Ecef };

struct Member {
    const char* handler;
    const char* name;
    Input input;
    const DatumDefinition* inputDatum;
    bool angles; // the results are angles (cct writes 8 decimals, else 3)
};

// The eight conversions with the datums their choosers give (odd: left, even: right).
const Member kMembers[] = {
    {"sGeoFileOpenClick", "geographic -> TM", Input::Geographic, &kLeft, false},
    {"sUTMFileOpenClick", "TM -> geographic", Input::Planar, &kRight, true},
    {"sGeoFileOpen1Click", "datum forward", Input::Geographic, &kLeft, true},
    {"sGeoFileOpen2Click", "datum reverse", Input::Geographic, &kRight, true},
    {"sGeoFileOpen3Click", "geographic -> ECEF", Input::Geographic, &kLeft, false},
    {"bECEFFileOpen1Click", "ECEF datum forward", Input::Ecef, &kLeft, false},
    {"bECEFFileOpen2Click", "ECEF datum reverse", Input::Ecef, &kRight, false},
    {"bECEFFileOpenClick", "ECEF -> geographic", Input::Ecef, &kRight, true},
};

Args CctArgs(const Member& m) {
    Args a{"cct", "-d", m.angles ? "8" : "3", "+proj=pipeline"};
    const std::string h = m.handler;
    if (h == "sGeoFileOpenClick") {
        Cart(a, kLeft, false), Helmert(a, kLeft, false), Helmert(a, kRight, true), Cart(a, kRight, true);
        Tmerc(a, kRight, false);
    } else if (h == "sUTMFileOpenClick") {
        Tmerc(a, kRight, true), Cart(a, kRight, false), Helmert(a, kRight, false), Helmert(a, kLeft, true);
        Cart(a, kLeft, true);
    } else if (h == "sGeoFileOpen1Click") {
        Cart(a, kLeft, false), Helmert(a, kLeft, false), Helmert(a, kRight, true), Cart(a, kRight, true);
    } else if (h == "sGeoFileOpen2Click") {
        Cart(a, kRight, false), Helmert(a, kRight, false), Helmert(a, kLeft, true), Cart(a, kLeft, true);
    } else if (h == "sGeoFileOpen3Click") {
        Cart(a, kLeft, false), Helmert(a, kLeft, false), Helmert(a, kRight, true);
    } else if (h == "bECEFFileOpen1Click") {
        Helmert(a, kLeft, false), Helmert(a, kRight, true);
    } else if (h == "bECEFFileOpen2Click") {
        Helmert(a, kRight, false), Helmert(a, kLeft, true);
    } else {
        Helmert(a, kRight, false), Helmert(a, kLeft, true), Cart(a, kLeft, true);
    }
    return a;
}

struct Point {
    double latitude, longitude, height;
};

// The same random points in a band, one after the other.
struct Points {
    explicit Points(const Band& band) : lat(band.south, band.north) {}
    Point Next() {
        const double a = lat(random), b = lon(random), c = h(random);
        return {a, b, c};
    }
    std::mt19937_64 random{7};
    std::uniform_real_distribution<double> lat, lon{13, 17.5}, h{0, 900};
};

void Ecef(const Point& p, const DatumDefinition& d, double (&xyz)[3]) {
    const double a = d.a.toDouble(), f = 1 / d.inverseFlattening.toDouble(), e2 = f * (2 - f);
    const double phi = p.latitude * M_PI / 180, lambda = p.longitude * M_PI / 180;
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    xyz[0] = (n + p.height) * std::cos(phi) * std::cos(lambda);
    xyz[1] = (n + p.height) * std::cos(phi) * std::sin(lambda);
    xyz[2] = (n * (1 - e2) + p.height) * std::sin(phi);
}

// Easting and northing near the TM grid of the right datum (a spherical approximation is enough
// for timing).
void Planar(const Point& p, double (&en)[2]) {
    const double phi = p.latitude * M_PI / 180;
    en[0] = 500000 + 0.9996 * 6377397.155 * std::cos(phi) * (p.longitude - 15) * M_PI / 180;
    en[1] = 0.9996 * 6366742.5 * phi;
}

// Our file ("name values") and cct's (longitude first, height 0 for TM) for a member.
void WriteFiles(const Member& m, const Band& band, size_t count, const std::string& ours,
                const std::string& peer) {
    Points points(band);
    std::FILE* o = std::fopen(ours.c_str(), "wb");
    std::FILE* c = std::fopen(peer.c_str(), "wb");
    const bool toTm = std::string(m.handler) == "sGeoFileOpenClick";
    for (size_t i = 0; i < count; ++i) {
        const Point p = points.Next();
        if (m.input == Input::Geographic) {
            std::fprintf(o, "P%zu %.8f %.8f %.3f\n", i, p.latitude, p.longitude, p.height);
            std::fprintf(c, "%.8f %.8f %.3f\n", p.longitude, p.latitude, toTm ? 0.0 : p.height);
        } else if (m.input == Input::Planar) {
            double en[2];
            Planar(p, en);
            std::fprintf(o, "P%zu %.3f %.3f %.3f\n", i, en[0], en[1], p.height);
            std::fprintf(c, "%.3f %.3f 0\n", en[0], en[1]);
        } else {
            double xyz[3];
            Ecef(p, *m.inputDatum, xyz);
            std::fprintf(o, "P%zu %.3f %.3f %.3f\n", i, xyz[0], xyz[1], xyz[2]);
            std::fprintf(c, "%.3f %.3f %.3f\n", xyz[0], xyz[1], xyz[2]);
        }
    }
    std::fclose(o);
    std::fclose(c);
}

// The grid rows of the same points, with the texts the batch file holds.
std::vector<TGridRow> GridRows(const Member& m, const Band& band, size_t count) {
    Points points(band);
    std::vector<TGridRow> rows(count);
    char text[3][40];
    for (size_t i = 0; i < count; ++i) {
        const Point p = points.Next();
        if (m.input == Input::Geographic) {
            std::snprintf(text[0], sizeof text[0], "%.8f", p.latitude);
            std::snprintf(text[1], sizeof text[1], "%.8f", p.longitude);
            std::snprintf(text[2], sizeof text[2], "%.3f", p.height);
        } else if (m.input == Input::Planar) {
            double en[2];
            Planar(p, en);
            std::snprintf(text[0], sizeof text[0], "%.3f", en[0]);
            std::snprintf(text[1], sizeof text[1], "%.3f", en[1]);
            std::snprintf(text[2], sizeof text[2], "%.3f", p.height);
        } else {
            double xyz[3];
            Ecef(p, *m.inputDatum, xyz);
            for (int k = 0; k < 3; ++k)
                std::snprintf(text[k], sizeof text[k], "%.3f", xyz[k]);
        }
        rows[i] = {QStringLiteral("P%1").arg(i), QString::fromLatin1(text[0]), QString::fromLatin1(text[1]),
                   QString::fromLatin1(text[2])};
    }
    return rows;
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Best processor time of our batch conversion of `in`.
double BatchSeconds(const TBatchMember& member, const std::string& in, const std::string& out,
                    long long lines, int rounds) {
    const TBatchParameters parameters = Parameters(member.conversion);
    double best = -1;
    for (int r = 0; r < rounds; ++r) {
        const double c0 = CpuSeconds(RUSAGE_SELF);
        ConvertBatchFile(member, QString::fromStdString(in), QString::fromStdString(out), "\t", parameters,
                         DefaultOutputPrecisions(), lines);
        const double c1 = CpuSeconds(RUSAGE_SELF) - c0;
        if (best < 0 || c1 < best) best = c1;
    }
    return best;
}

// The single steps of the figures script; -1 when argv names none.
int Step(int argc, char** argv) {
    const std::string step = argc > 1 ? argv[1] : "";
    const int member = argc > 2 ? std::atoi(argv[2]) : -1;
    if (step.rfind("--", 0) != 0) return -1;
    if (member < 0 || member > 7) return 2;
    const Member& m = kMembers[member];
    if (step == "--write" && argc == 7) {
        const int band = std::atoi(argv[3]);
        if (band < 0 || band > 3) return 2;
        WriteFiles(m, kBands[band], static_cast<size_t>(std::atoll(argv[4])), argv[5], argv[6]);
        return 0;
    }
    if (step == "--floor" && argc == 3) {
        std::printf("%s\n", m.angles ? "8 8 3" : "3 3 3");
        return 0;
    }
    if (step == "--cct" && argc == 3) {
        for (const std::string& a : CctArgs(m))
            std::printf("%s\n", a.c_str());
        return 0;
    }
    if (step == "--convert" && argc == 6) {
        const TBatchMember& batch = *FindBatchMember(QString::fromLatin1(m.handler));
        const QString in = QString::fromLocal8Bit(argv[3]), out = QString::fromLocal8Bit(argv[4]);
        const QFileInfo target(out);
        TBatchResult r;
        if (target.exists() && !target.isFile()) {
            // A device (/dev/null): written through, since a save file would replace it.
            QFile device(out);
            if (!device.open(QIODevice::WriteOnly)) return 1;
            r = ConvertBatchToDevice(batch, in, device, "\t", Parameters(batch.conversion),
                                     DefaultOutputPrecisions(), std::atoll(argv[5]));
        } else {
            r = ConvertBatchFile(batch, in, out, "\t", Parameters(batch.conversion),
                                 DefaultOutputPrecisions(), std::atoll(argv[5]));
        }
        return r.status == TBatchStatus::Converted ? 0 : 1;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const int step = Step(argc, argv); step >= 0) {
        if (step == 2)
            std::fprintf(stderr,
                         "usage: calculator_batch_bench --write|--cct|--floor|--convert member ...\n");
        return step;
    }
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string bands = argc > 3 ? argv[3] : "0123";
    if (lines < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: calculator_batch_bench [lines [rounds [bands]]]\n");
        return 2;
    }
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string in = folder + "/in.txt", peerIn = folder + "/peer.txt", out = folder + "/out.txt";
    const bool haveCct = HaveTool("cct");
    std::printf("%lld lines, processor time, best of %d; ratio = our rate / cct's\n", lines, rounds);
    for (const char b : bands) {
        if (b < '0' || b > '3') continue;
        const Band& band = kBands[b - '0'];
        std::printf("latitudes %g-%g:\n", band.south, band.north);
        for (const Member& m : kMembers) {
            const TBatchMember& member = *FindBatchMember(QString::fromLatin1(m.handler));
            WriteFiles(m, band, static_cast<size_t>(lines), in, peerIn);
            const TBatchParameters parameters = Parameters(member.conversion);
            double ours = -1, peer = -1;
            for (int r = 0; r < rounds; ++r) {
                const double c0 = CpuSeconds(RUSAGE_SELF);
                ConvertBatchFile(member, QString::fromStdString(in), QString::fromStdString(out), "\t",
                                 parameters, DefaultOutputPrecisions(), lines);
                const double c1 = CpuSeconds(RUSAGE_SELF) - c0;
                if (ours < 0 || c1 < ours) ours = c1;
                if (haveCct) {
                    const double p0 = CpuSeconds(RUSAGE_CHILDREN);
                    if (RunPeer(CctArgs(m), peerIn, folder + "/cct.txt")) {
                        const double p1 = CpuSeconds(RUSAGE_CHILDREN) - p0;
                        if (peer < 0 || p1 < peer) peer = p1;
                    }
                }
            }
            std::printf("  %-20s %9.0f lines/s (%.2f s)", m.name, lines / ours, ours);
            if (peer > 0)
                std::printf("  cct %9.0f lines/s (%.2f s)  ratio %.2f\n", lines / peer, peer, peer / ours);
            else
                std::printf("  cct not run: no ratio\n");
            std::fflush(stdout);
        }
    }
    std::printf("peak resident after %lld lines: %ld kB\n", lines, PeakKilobytes());
    // Twice the lines: the peak stays where it was when one line at a time is held.
    {
        const Member& m = kMembers[4];
        const TBatchMember& member = *FindBatchMember(QString::fromLatin1(m.handler));
        WriteFiles(m, kBands[1], static_cast<size_t>(2 * lines), in, peerIn);
        ConvertBatchFile(member, QString::fromStdString(in), QString::fromStdString(out), "\t",
                         Parameters(member.conversion), DefaultOutputPrecisions(), 2 * lines);
        std::printf("peak resident after %lld lines: %ld kB\n", 2 * lines, PeakKilobytes());
    }

    // Grid conversions of 500,000 rows against the batch conversion of the same points.
    constexpr size_t kRows = 500000;
    std::printf("grids of %zu rows, latitudes 36-42, processor time, best of %d; ratio = grid / batch:\n",
                kRows, rounds);
    for (const Member& m : kMembers) {
        const TBatchMember& member = *FindBatchMember(QString::fromLatin1(m.handler));
        const std::vector<TGridRow> rows = GridRows(m, kBands[1], kRows);
        WriteFiles(m, kBands[1], kRows, in, peerIn);
        const TConversionTexts texts = Parameters(member.conversion).texts;
        // The first round converts into an empty target, as the window does; the later ones write
        // over the rows of the one before.
        std::vector<TGridRow> target;
        double grid = -1, first = -1;
        for (int r = 0; r < rounds; ++r) {
            const double c0 = CpuSeconds(RUSAGE_SELF);
            ConvertGrid(member.conversion, rows, texts, DefaultOutputPrecisions(), target);
            const double c1 = CpuSeconds(RUSAGE_SELF) - c0;
            if (grid < 0 || c1 < grid) grid = c1;
            if (r == 0) first = c1;
        }
        const double batch = BatchSeconds(member, in, out, static_cast<long long>(kRows), rounds);
        std::printf("  %-20s grid %.2f s (first, into an empty target, %.2f s)  batch %.2f s  ratio %.2f "
                    "(first %.2f)\n",
                    m.name, grid, first, batch, grid / batch, first / batch);
        std::fflush(stdout);
    }
    return 0;
}
