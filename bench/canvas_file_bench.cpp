// Builds a survey drawing of 1,000,000 shapes (track segments as two-vertex polylines, sounding
// points and labels), saves it as a native drawing file, loads it back in a fresh process and
// reports the times and the resident memory of the loaded drawing. Also times deleting half of the
// shapes as one selection, and the refusal of small files that inflate beyond what a drawing file
// may hold (one huge line, endless empty lines, more shapes or polyline vertices than the limits).
//
//   canvas_file_bench [shapes] [file]      build, save, delete, then load in a child process
//   canvas_file_bench --load file          load only (the child): prints time and memory
//   canvas_file_bench --refuse             the refusals only
//
// Targets on one core: load under 2 s, save under 3.5 s, under 400 MB resident after loading; each
// refusal under 2 s.
#include "canvas/VarnelCanvas.h"
#include "canvas/testing/DrawingFileBytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

using namespace varnel;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// User and system CPU time of this process so far, in seconds.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// VmRSS and VmHWM of this process in MB.
void Memory(double& rss, double& peak) {
    std::ifstream status("/proc/self/status");
    std::string key;
    rss = peak = 0;
    while (status >> key) {
        double kb = 0;
        if (key == "VmRSS:" && status >> kb) rss = kb / 1024.0;
        if (key == "VmHWM:" && status >> kb) peak = kb / 1024.0;
    }
}

int LoadOnly(const QString& file) {
    double rss0, peak0;
    Memory(rss0, peak0);
    TVarnelCanvas canvas;
    auto t = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    bool ok = canvas.CadLoad(file, 0, 0, 0);
    double seconds = Seconds(t);
    double rss, peak;
    Memory(rss, peak);
    std::printf("load: %s, %zu shapes in %.3f s (%.3f s CPU)\n", ok ? "ok" : "FAILED", canvas.Shapes.size(),
                seconds, CpuSeconds() - cpu);
    std::printf("memory: %.1f MB resident after loading (%.1f MB before), peak %.1f MB\n", rss, rss0, peak);
    return ok ? 0 : 1;
}

void Build(TVarnelCanvas& canvas, int count) {
    const int track = canvas.LayerOpen(QStringLiteral("Varnel_Track_RTK"));
    const int soundings = canvas.LayerOpen(QStringLiteral("Varnel Depth"));
    const int labels = canvas.LayerOpen(QStringLiteral("Varnel Labels"));
    double x = 512345.678, y = 4487654.321;
    for (int i = 0; i < count; ++i) {
        const double nx = x + 0.731 + (i % 17) * 0.01, ny = y + 0.419 - (i % 13) * 0.02;
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            canvas.DrawPolyline({{x, y}, {nx, ny}}, track, false);
            break;
        case 6:
        case 7:
        case 8: {
            canvas.DrawPoint(nx, ny, soundings);
            static_cast<TVPoint*>(canvas.Shapes.back().get())->Z = 12.5 + (i % 100) * 0.01;
            break;
        }
        default:
            canvas.TextAdd(labels, QStringLiteral("%1.%2").arg(12 + i % 30).arg(i % 10), nx, ny, 0);
            break;
        }
        x = nx;
        y = ny;
    }
}

// A drawing file of the record text, compressed as the writer does.
bool WriteCompressed(const QString& file, const QByteArray& text) {
    QFile f(file);
    const QByteArray bytes = varnel::testing::DrawingFileBytes(text, 9);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int Refusals() {
    const QString file = QDir::temp().filePath(QStringLiteral("canvas_file_bench_refuse.vqz"));
    QByteArray points;
    for (int i = 0; i <= TVarnelCanvas::kDXFShapeLimit; ++i)
        points += "POINT 0 0 0\n";
    QByteArray polyline = "POLYLINE 0 " + QByteArray::number(TVarnelCanvas::kDXFVertexLimit + 1) + " 0 1\n";
    for (long long i = 0; i <= TVarnelCanvas::kDXFVertexLimit; ++i)
        polyline += "1 1\n";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"one 256 MB line", "LAYER " + QByteArray(256 << 20, 'x')},
        {"50,000,001 empty lines", QByteArray(static_cast<qsizetype>(TVarnelCanvas::kCadMaxLines) + 1, '\n')},
        {"5,000,001 points", points},
        {"one polyline of 10,000,001 vertices", polyline},
    };
    int failures = 0;
    for (const auto& c : cases) {
        if (!WriteCompressed(file, c.text)) return 1;
        TVarnelCanvas canvas;
        const auto t = std::chrono::steady_clock::now();
        const bool loaded = canvas.CadLoad(file, 0, 0, 0);
        const double seconds = Seconds(t);
        double rss, peak;
        Memory(rss, peak);
        std::printf("refuse: %s (%.1f kB file) %s in %.3f s, peak %.1f MB: %s\n", c.name,
                    QFileInfo(file).size() / 1024.0, loaded ? "LOADED" : "refused", seconds, peak,
                    qPrintable(canvas.CadLoadError));
        failures += loaded;
    }
    QFile::remove(file);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("--load")) return LoadOnly(args[2]);
    if (args.size() >= 2 && args[1] == QStringLiteral("--refuse")) return Refusals();

    const int count = args.size() >= 2 ? args[1].toInt() : 1000000;
    const QString file =
        args.size() >= 3 ? args[2] : QDir::temp().filePath(QStringLiteral("canvas_file_bench.vqz"));

    {
        double seconds;
        TVarnelCanvas canvas;
        auto t = std::chrono::steady_clock::now();
        Build(canvas, count);
        std::printf("build: %d shapes in %.3f s\n", count, Seconds(t));

        t = std::chrono::steady_clock::now();
        const double cpu = CpuSeconds();
        const bool saved = canvas.CadSave(file);
        seconds = Seconds(t);
        std::printf("save: %s in %.3f s (%.3f s CPU), %.1f MB on disk\n", saved ? "ok" : "FAILED", seconds,
                    CpuSeconds() - cpu, QFileInfo(file).size() / 1048576.0);
        if (!saved) return 1;

        for (size_t i = 0; i < canvas.Shapes.size(); i += 2)
            canvas.Shapes[i]->Selected = true;
        t = std::chrono::steady_clock::now();
        canvas.DeleteSelectedShapes();
        std::printf("delete: half the shapes as one selection in %.3f s (%zu left)\n", Seconds(t),
                    canvas.Shapes.size());
    }

    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(app.applicationFilePath(), {QStringLiteral("--load"), file});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return 1;
    if (qEnvironmentVariableIsEmpty("CANVAS_BENCH_KEEP")) QFile::remove(file);
    return Refusals();
}
