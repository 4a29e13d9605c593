// DXF import speed and memory on drawings laid out as ezdxf writes them (R2000: handles, owner and
// subclass groups, group codes right-aligned to three characters, coordinates to 1e5 with six
// decimals in shortest form, eight layers):
//   mix    LINE, LWPOLYLINE, TEXT and CIRCLE (50 %, 25 %, 15 %, 10 %) at 50k, 500k and 5M entities
//   lines  LINE only at 500k and 5M entities (the import target: 500k under 0.6 s; 5M at most 11x
//          the 500k time with a peak under 700 MB)
// Each import runs in a child process of its own, so that its peak resident memory (which
// includes the program's own ~50 MB at start, printed as "base") belongs to that size alone;
// below 5M the time is the best of three imports into fresh canvases. The peer is dxflib
// (libdxflib-dev), reading the same file into plain structs; without it the peer columns say so.
// An export of the 500k mix drawing is timed too.
//
//   dxf_bench                 all of the above, in a temporary folder
//   dxf_bench file.dxf        one import of the named file (and the peer's)
//   dxf_bench --write file.dxf N mix|lines     writes one of the drawings, for profiling
#include "bench/BestTime.h"
#include "canvas/VarnelCanvas.h"
#include "drawing_io/DxfReader.h"
#include "drawing_io/DxfWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#ifdef VARNEL_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

using namespace varnel;

namespace {

const char* const kLayers[] = {"CONTOURS", "SOUNDINGS",   "COASTLINE", "BUOYS",
                               "PIPELINE", "TEXT_LABELS", "GRID",      "SURVEY_LINES"};

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Writes a drawing in ezdxf's R2000 layout.
class TEzdxfLikeWriter {
  public:
    explicit TEzdxfLikeWriter(std::FILE* f) : f_(f) {}

    void Tag(int code, std::string_view value) {
        std::fprintf(f_, "%3d\n%.*s\n", code, int(value.size()), value.data());
    }
    // A coordinate as ezdxf writes a Python float rounded to six decimals: shortest round-trip
    // digits, with ".0" on whole numbers.
    void Real(int code, double v) {
        v = std::round(v * 1e6) / 1e6;
        char buf[40];
        char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        if (!std::memchr(buf, '.', size_t(end - buf)) && !std::memchr(buf, 'e', size_t(end - buf))) {
            *end++ = '.';
            *end++ = '0';
        }
        Tag(code, std::string_view(buf, size_t(end - buf)));
    }
    void Handle(int code = 5) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", handle_++);
        Tag(code, buf);
    }
    void EntityHead(const char* type, const char* layer, const char* subclass) {
        Tag(0, type);
        Handle();
        Tag(330, "1F");
        Tag(100, "AcDbEntity");
        Tag(8, layer);
        Tag(100, subclass);
    }

    void Write(long entities, bool linesOnly, unsigned seed) {
        Tag(0, "SECTION"), Tag(2, "HEADER"), Tag(9, "$ACADVER"), Tag(1, "AC1015"), Tag(9, "$HANDSEED");
        Tag(5, "FFFFFFF"), Tag(0, "ENDSEC");
        Tag(0, "SECTION"), Tag(2, "TABLES"), Tag(0, "TABLE"), Tag(2, "LAYER"), Handle(), Tag(330, "0");
        Tag(100, "AcDbSymbolTable"), Tag(70, std::to_string(std::size(kLayers) + 1));
        int color = 1;
        for (const char* name : kLayers) {
            Tag(0, "LAYER"), Handle(), Tag(330, "2"), Tag(100, "AcDbSymbolTableRecord");
            Tag(100, "AcDbLayerTableRecord"), Tag(2, name), Tag(70, "0"), Tag(62, std::to_string(color++));
            Tag(6, "Continuous"), Tag(370, "-3"), Tag(390, "F");
        }
        Tag(0, "ENDTAB"), Tag(0, "ENDSEC");
        Tag(0, "SECTION"), Tag(2, "BLOCKS"), Tag(0, "ENDSEC");
        Tag(0, "SECTION"), Tag(2, "ENTITIES");
        std::mt19937_64 rnd(seed);
        std::uniform_real_distribution<double> coord(0, 1e5), step(-50, 50), unit(0, 1);
        for (long i = 0; i < entities; ++i) {
            const char* layer = kLayers[rnd() % std::size(kLayers)];
            const double x = coord(rnd), y = coord(rnd);
            const double kind = linesOnly ? 0 : unit(rnd);
            if (kind < 0.50) {
                EntityHead("LINE", layer, "AcDbLine");
                Real(10, x), Real(20, y), Tag(30, "0.0");
                Real(11, x + step(rnd)), Real(21, y + step(rnd)), Tag(31, "0.0");
            } else if (kind < 0.75) {
                const int n = 3 + int(rnd() % 6);
                EntityHead("LWPOLYLINE", layer, "AcDbPolyline");
                Tag(90, std::to_string(n)), Tag(70, "0");
                double px = x, py = y;
                for (int v = 0; v < n; ++v) {
                    Real(10, px), Real(20, py);
                    px += step(rnd), py += step(rnd);
                }
            } else if (kind < 0.90) {
                EntityHead("TEXT", layer, "AcDbText");
                Real(10, x), Real(20, y), Tag(30, "0.0"), Real(40, 2.5);
                Tag(1, "DEPTH " + std::to_string(rnd() % 40) + "." + std::to_string(rnd() % 10));
                Tag(100, "AcDbText");
            } else {
                EntityHead("CIRCLE", layer, "AcDbCircle");
                Real(10, x), Real(20, y), Tag(30, "0.0"), Real(40, 0.5 + 20 * unit(rnd));
            }
        }
        Tag(0, "ENDSEC"), Tag(0, "EOF");
    }

  private:
    std::FILE* f_;
    unsigned handle_ = 0x20;
};

// ---- child modes: one import, printed as "<seconds> <peak kB> <base kB> <entities>"

int ImportChild(const QString& file, int rounds) {
    const long base = PeakKb();
    std::size_t shapes = 0;
    double first = 0, best = 0;
    for (int i = 0; i < rounds; ++i) {
        auto canvas = std::make_unique<TVarnelCanvas>();
        const auto start = std::chrono::steady_clock::now();
        if (!DXFLoad(*canvas, file)) {
            std::fprintf(stderr, "import failed\n");
            std::_Exit(1);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (i == 0) first = s;
        best = i == 0 ? s : std::min(best, s);
        shapes = canvas->Shapes.size();
        if (i + 1 == rounds) break; // the last drawing stays for the peak
    }
    std::printf("%.4f %ld %ld %zu %.4f\n", best, PeakKb(), base, shapes, first);
    std::fflush(stdout);
    std::_Exit(0); // no teardown of millions of shapes
}

int ExportChild(const QString& file, const QString& out) {
    TVarnelCanvas canvas;
    if (!DXFLoad(canvas, file)) return 1;
    const double s = bench::BestSeconds(3, [&] {
        if (!DXFSave(canvas, out)) std::_Exit(1);
    });
    std::printf("%.4f %ld 0 %zu %.4f\n", s, PeakKb(), canvas.Shapes.size(), s);
    std::fflush(stdout);
    std::_Exit(0);
}

#ifdef VARNEL_HAVE_DXFLIB
// What a plain C++ reader keeps of the drawing: each entity as a small struct in a vector.
struct TPeer : DL_CreationAdapter {
    struct TLine {
        double x1, y1, x2, y2;
        int layer;
    };
    struct TCircle {
        double x, y, r;
        int layer;
    };
    struct TText {
        double x, y, h;
        std::string text;
        int layer;
    };
    struct TPoly {
        std::vector<double> xy;
        int layer;
    };
    std::vector<std::string> layers;
    std::vector<TLine> lines;
    std::vector<TCircle> circles;
    std::vector<TText> texts;
    std::vector<TPoly> polys;
    int LayerId() {
        const std::string& name = getAttributes().getLayer();
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == name) return int(i);
        layers.push_back(name);
        return int(layers.size() - 1);
    }
    void addLayer(const DL_LayerData& d) override { layers.push_back(d.name); }
    void addLine(const DL_LineData& d) override { lines.push_back({d.x1, d.y1, d.x2, d.y2, LayerId()}); }
    void addCircle(const DL_CircleData& d) override { circles.push_back({d.cx, d.cy, d.radius, LayerId()}); }
    void addText(const DL_TextData& d) override {
        texts.push_back({d.ipx, d.ipy, d.height, d.text, LayerId()});
    }
    void addPolyline(const DL_PolylineData&) override { polys.push_back({{}, LayerId()}); }
    void addVertex(const DL_VertexData& d) override {
        if (polys.empty()) return;
        polys.back().xy.push_back(d.x);
        polys.back().xy.push_back(d.y);
    }
    std::size_t Count() const { return lines.size() + circles.size() + texts.size() + polys.size(); }
};

int PeerChild(const QString& file, int rounds) {
    const long base = PeakKb();
    std::size_t count = 0;
    std::unique_ptr<TPeer> keep;
    const double s = bench::BestSeconds(rounds, [&] {
        keep = std::make_unique<TPeer>();
        DL_Dxf dxf;
        if (!dxf.in(file.toStdString(), keep.get())) {
            std::fprintf(stderr, "dxflib could not read the file\n");
            std::_Exit(1);
        }
        count = keep->Count();
    });
    std::printf("%.4f %ld %ld %zu %.4f\n", s, PeakKb(), base, count, s);
    std::fflush(stdout);
    std::_Exit(0);
}
#endif

// ---- the parent: runs the children and prints the table

struct TFigures {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0, baseKb = 0;
    long count = 0;
    double firstSeconds = 0; // the first of the rounds: a fresh process, nothing to reuse
};

TFigures RunChild(const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    TFigures f;
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return f;
    const QList<QByteArray> t = child.readAllStandardOutput().trimmed().split(' ');
    if (t.size() != 5) return f;
    f = {true, t[0].toDouble(), t[1].toLong(), t[2].toLong(), t[3].toLong(), t[4].toDouble()};
    return f;
}

void PrintRow(const char* what, long entities, double mb, const TFigures& ours, const TFigures& peer,
              bool havePeer) {
    std::printf("%-6s %9ld %8.1f MB | ", what, entities, mb);
    if (ours.ok)
        std::printf("%8.3f s %8.3f s %7.0f MB %6.0f B/entity", ours.firstSeconds, ours.seconds,
                    ours.peakKb / 1024.0, (ours.peakKb - ours.baseKb) * 1024.0 / double(entities));
    else
        std::printf("%-46s", "failed");
    if (!havePeer)
        std::printf(" | no peer\n");
    else if (peer.ok)
        std::printf(" | %8.3f s %7.0f MB | %5.2fx\n", peer.seconds, peer.peakKb / 1024.0,
                    ours.ok ? peer.seconds / ours.seconds : 0.0);
    else
        std::printf(" | peer failed\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--peer") == 0) {
#ifdef VARNEL_HAVE_DXFLIB
        return PeerChild(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 1);
#else
        return 1;
#endif
    }
    if (argc >= 5 && std::strcmp(argv[1], "--write") == 0) {
        std::FILE* f = std::fopen(argv[2], "w");
        if (!f) return 1;
        TEzdxfLikeWriter(f).Write(std::atol(argv[3]), std::strcmp(argv[4], "lines") == 0, 1);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--import") == 0)
        return ImportChild(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 1);
    if (argc >= 4 && std::strcmp(argv[1], "--export") == 0)
        return ExportChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

#ifdef VARNEL_HAVE_DXFLIB
    const bool havePeer = true;
#else
    const bool havePeer = false;
    std::printf("peer: libdxflib-dev was not found when this benchmark was built; no peer figures\n");
#endif
    std::printf("%-6s %9s %11s | %10s %10s %7s    %6s          | %8s   %7s    | %s\n", "file", "entities",
                "size", "first", "best", "peak", "memory", "dxflib", "peak", "dxflib best / our best");

    if (argc > 1) {
        const QString file = QString::fromLocal8Bit(argv[1]);
        const TFigures ours = RunChild({"--import", file, "1"});
        const TFigures peer = havePeer ? RunChild({"--peer", file, "1"}) : TFigures{};
        PrintRow("file", ours.count, QFileInfo(file).size() / 1e6, ours, peer, havePeer);
        return ours.ok ? 0 : 1;
    }

    QTemporaryDir dir;
    struct TCase {
        const char* name;
        long entities;
        bool linesOnly;
    };
    const TCase cases[] = {{"mix", 50000, false},
                           {"mix", 500000, false},
                           {"mix", 5000000, false},
                           {"lines", 500000, true},
                           {"lines", 5000000, true}};
    double lines500k = 0;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("%1_%2.dxf").arg(c.name).arg(c.entities));
        {
            std::FILE* f = std::fopen(file.toLocal8Bit().constData(), "w");
            if (!f) return 1;
            TEzdxfLikeWriter(f).Write(c.entities, c.linesOnly, 1);
            if (std::fclose(f) != 0) return 1;
        }
        const QString rounds = c.entities >= 5000000 ? QStringLiteral("1") : QStringLiteral("3");
        const TFigures ours = RunChild({"--import", file, rounds});
        const TFigures peer = havePeer ? RunChild({"--peer", file, rounds}) : TFigures{};
        PrintRow(c.name, c.entities, QFileInfo(file).size() / 1e6, ours, peer, havePeer);
        if (c.linesOnly && c.entities == 500000) {
            lines500k = ours.seconds;
            std::printf("       target: below 0.6 s\n");
        }
        if (c.linesOnly && c.entities == 5000000 && lines500k > 0 && ours.ok)
            std::printf("       target: at most 11x the 500k time (%.1fx) and a peak below 700 MB\n",
                        ours.seconds / lines500k);
        if (!c.linesOnly && c.entities == 500000) {
            const TFigures exp = RunChild({"--export", file, dir.filePath("export.dxf")});
            if (exp.ok) std::printf("export of the 500k mix drawing: %.3f s\n", exp.seconds);
        }
        QFile::remove(file);
    }
    return 0;
}
