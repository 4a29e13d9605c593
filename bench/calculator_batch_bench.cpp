// Batch file conversion from file to file against PROJ's cct on the same points in the same run: a
// geographic file to TM and to ECEF between two datums that both carry non-zero parameters. Each
// figure is processor time (user + system) of the whole conversion, best of the rounds; the ratio
// is our lines per second over cct's. Peak resident memory is printed after the first size and
// after twice that size: a flat figure means one line in memory at a time. Then a grid conversion.
//
//   calculator_batch_bench [lines [rounds]]
#include "bench/BestTime.h"
#include "bench/PeerProcess.h"
#include "calculator/BatchConversion.h"
#include "calculator/PageConversions.h"
#include "calculator/ParameterTexts.h"
#include "calculator/testing/ConversionDatums.h"

#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace varnel;
using namespace varnel::bench;

namespace {

using varnel::testing::ConversionTextsFor;
const DatumDefinition& kFirst = varnel::testing::kLeftDatum;
const DatumDefinition& kSecond = varnel::testing::kRightDatum;

TBatchParameters Parameters(TPageConversion c) {
    TBatchParameters p;
    p.texts = ConversionTextsFor(c);
    return p;
}

std::vector<std::string> Seven(const DatumDefinition& d, bool inverse) {
    std::vector<std::string> s{"+step"};
    if (inverse) s.push_back("+inv");
    for (const char* v : {"+proj=helmert"})
        s.push_back(v);
    const QString* p[] = {&d.ds, &d.rx, &d.ry, &d.rz, &d.dx, &d.dy, &d.dz};
    const char* k[] = {"+s=", "+rx=", "+ry=", "+rz=", "+x=", "+y=", "+z="};
    for (int i = 0; i < 7; ++i)
        s.push_back(k[i] + p[i]->toStdString());
    s.push_back("+convention=coordinate_frame");
    s.push_back("+exact");
    return s;
}

std::vector<std::string> CctArgs(bool tm) {
    std::vector<std::string> a{"cct",   "-d",         "3",          "+proj=pipeline",
                               "+step", "+proj=cart", "+a=6378388", "+rf=297"};
    for (auto& s : Seven(kFirst, false))
        a.push_back(s);
    for (auto& s : Seven(kSecond, true))
        a.push_back(s);
    if (tm)
        for (const char* s : {"+step", "+inv", "+proj=cart", "+a=6377397.155", "+rf=299.1528128", "+step",
                              "+proj=tmerc", "+lon_0=15", "+lat_0=0", "+k=0.9996", "+x_0=500000", "+y_0=0",
                              "+a=6377397.155", "+rf=299.1528128"})
            a.push_back(s);
    return a;
}

// Our file ("name lat lon h") and cct's ("lon lat h", height 0 for TM).
void WriteFiles(long long lines, const std::string& ours, const std::string& peer,
                const std::string& peerTm) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lat(46, 50), lon(13, 17.5), h(0, 900);
    std::FILE* o = std::fopen(ours.c_str(), "wb");
    std::FILE* p = std::fopen(peer.c_str(), "wb");
    std::FILE* t = std::fopen(peerTm.c_str(), "wb");
    for (long long i = 0; i < lines; ++i) {
        const double a = lat(random), b = lon(random), c = h(random);
        std::fprintf(o, "P%lld %.8f %.8f %.3f\n", i, a, b, c);
        std::fprintf(p, "%.8f %.8f %.3f\n", b, a, c);
        std::fprintf(t, "%.8f %.8f 0\n", b, a);
    }
    std::fclose(o);
    std::fclose(p);
    std::fclose(t);
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string in = folder + "/in.txt", peerIn = folder + "/peer.txt", peerTm = folder + "/peertm.txt";
    WriteFiles(lines, in, peerIn, peerTm);
    const bool haveCct = HaveTool("cct");
    const struct {
        const char* handler;
        bool tm;
    } members[] = {{"sGeoFileOpenClick", true}, {"sGeoFileOpen3Click", false}};
    for (const auto& m : members) {
        const TBatchMember& member = *FindBatchMember(QString::fromLatin1(m.handler));
        const TBatchParameters parameters = Parameters(member.conversion);
        double ours = -1, peer = -1;
        for (int r = 0; r < rounds; ++r) {
            const double c0 = CpuSeconds(RUSAGE_SELF);
            ConvertBatchFile(member, QString::fromStdString(in), QString::fromStdString(folder + "/out.txt"),
                             "\t", parameters, lines);
            const double c1 = CpuSeconds(RUSAGE_SELF) - c0;
            if (ours < 0 || c1 < ours) ours = c1;
            if (haveCct) {
                const double p0 = CpuSeconds(RUSAGE_CHILDREN);
                if (RunPeer(CctArgs(m.tm), m.tm ? peerTm : peerIn, folder + "/cct.txt")) {
                    const double p1 = CpuSeconds(RUSAGE_CHILDREN) - p0;
                    if (peer < 0 || p1 < peer) peer = p1;
                }
            }
        }
        std::printf("%-22s %lld lines: %9.0f lines/s (%.2f s CPU)",
                    m.tm ? "geographic -> TM" : "geographic -> ECEF", lines, lines / ours, ours);
        if (peer > 0)
            std::printf("  cct %9.0f lines/s (%.2f s)  ratio %.2f\n", lines / peer, peer, peer / ours);
        else
            std::printf("  cct not run: no ratio\n");
    }
    std::printf("peak resident after %lld lines: %ld kB\n", lines, PeakKilobytes());
    // Twice the lines: the peak stays where it was when one line at a time is held.
    WriteFiles(2 * lines, in, peerIn, peerTm);
    const TBatchMember& ecef = *FindBatchMember(QStringLiteral("sGeoFileOpen3Click"));
    ConvertBatchFile(ecef, QString::fromStdString(in), QString::fromStdString(folder + "/out.txt"), "\t",
                     Parameters(ecef.conversion), 2 * lines);
    std::printf("peak resident after %lld lines: %ld kB\n", 2 * lines, PeakKilobytes());

    // Grid conversions of 500,000 rows.
    std::vector<TGridRow> rows(500000, TGridRow{"P", "48 30 15.5", "16.26", "250.5"});
    std::vector<TGridRow> target;
    for (const TPageConversion c : {TPageConversion::GeographicToEcef, TPageConversion::DatumForward}) {
        const TConversionTexts texts = Parameters(c).texts;
        const double grid = BestSeconds(rounds, [&] { ConvertGrid(c, rows, texts, target); });
        std::printf("grid %s of 500000 rows: %.2f s\n",
                    c == TPageConversion::GeographicToEcef ? "geographic -> ECEF" : "datum forward", grid);
    }
    return 0;
}
