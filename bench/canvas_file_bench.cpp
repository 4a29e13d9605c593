// Builds a survey drawing of 1,000,000 shapes (track segments as two-vertex polylines, sounding
// points and labels), saves it as a native drawing file, loads it back in a fresh process and
// reports the times and the resident memory of the loaded drawing. Also times deleting half of the
// shapes as one selection.
//
//   canvas_file_bench [shapes] [file]      build, save, delete, then load in a child process
//   canvas_file_bench --load file          load only (the child): prints time and memory
//
// Targets on one core: load under 2 s, save under 3.5 s, under 400 MB resident after loading.
#include "canvas/VarnelCanvas.h"

#include <QApplication>
#include <QDir>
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

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("--load")) return LoadOnly(args[2]);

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
    return 0;
}
