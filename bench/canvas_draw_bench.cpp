// Full redraws of a survey drawing into a 1920 x 1080 frame: 200,000 track segments on three
// fix-quality layers, 50,000 sounding points along the tracks and 5,000 labels at random places
// and angles over a 10 x 6 km area in projected coordinates. Each redraw marks the back buffer dirty and
// renders the frame, as the map timer's refresh does. Three views: fitted to the drawing, a middle zoom (2 m
// per pixel: every label drawn as letters, a track segment about 3 pixels long) and one corner (0.1 m per
// pixel). A fourth view lies beside the drawing, so every shape is culled. Then tracks alone: one
// 500 m x 300 m view on 1,000 and on 300,000 segments (their ratio), and the fitted view of 500,000.
//
//   canvas_draw_bench [rounds] [out.png]    rounds per view (default 10); optional frame dumps
//
// Each view gives the best and mean wall time and the mean processor time of a frame. The benchmark
// runs on the cores it is given: pin it from outside (taskset -c N) for figures on one core.
//
// Targets, on one core: under 100 ms per full redraw in every view; the 500 m x 300 m view on
// 300,000 segments within 1.5 times the same view on 1,000.
#include "bench/PeerProcess.h"
#include "canvas/VarnelCanvas.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sched.h>
#include <string>
#include <vector>

using namespace varnel;

namespace {

constexpr double kEast = 500000.0, kNorth = 4500000.0; // south-west corner of the survey area
constexpr double kWidth = 10000.0, kHeight = 6000.0;

void BuildDrawing(TVarnelCanvas& canvas) {
    std::mt19937 random(20240503);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int fix = canvas.LayerOpen(QStringLiteral("Track_Fix"));
    const int flt = canvas.LayerOpen(QStringLiteral("Track_Float"));
    const int none = canvas.LayerOpen(QStringLiteral("Track_NoFix"));
    const int soundings = canvas.LayerOpen(QStringLiteral("Soundings"));
    const int labels = canvas.LayerOpen(QStringLiteral("Labels"));
    canvas.SetLayerPenFg(fix, clGreen);
    canvas.SetLayerPenFg(flt, clOlive);
    canvas.SetLayerPenFg(none, clRed);
    canvas.SetLayerPenWidth(fix, 2);
    canvas.SetLayerPenFg(soundings, clBlue);
    canvas.SetLayerPenFg(labels, clNavy);

    // Run lines east-west, 50 m apart, sailed back and forth at about 6 m per fix.
    const int lines = 120;
    const int segmentsPerLine = 200000 / lines + 1;
    int segments = 0;
    for (int line = 0; line < lines && segments < 200000; ++line) {
        const double y0 = kNorth + 25.0 + line * 50.0;
        const double step = kWidth / segmentsPerLine * (line % 2 == 0 ? 1 : -1);
        double x = line % 2 == 0 ? kEast : kEast + kWidth;
        double y = y0;
        for (int i = 0; i < segmentsPerLine && segments < 200000; ++i, ++segments) {
            const double nx = x + step;
            const double ny = y0 + (unit(random) - 0.5) * 4.0;
            const double q = unit(random);
            canvas.DrawLine(x, y, nx, ny, q < 0.9 ? fix : (q < 0.97 ? flt : none));
            x = nx;
            y = ny;
        }
    }
    // Soundings along the run lines, about 24 m apart.
    for (int i = 0; i < 50000; ++i) {
        const int line = i % lines;
        const double along = (i / lines + unit(random) * 0.2) * (kWidth / (50000.0 / lines));
        canvas.DrawPoint(kEast + along, kNorth + 25.0 + line * 50.0 + (unit(random) - 0.5) * 4.0, soundings);
    }
    for (int i = 0; i < 5000; ++i) {
        canvas.TextAdd(labels, QStringLiteral("EV %1 %2.%3 m").arg(i).arg(i % 40).arg(i % 10),
                       kEast + unit(random) * kWidth, kNorth + unit(random) * kHeight, 0);
        auto* text = static_cast<TVText*>(canvas.Shapes.back().get());
        text->Angle = unit(random) * 360.0;
    }
}

// Shapes whose bounding box meets the window (what the drawing pass looks at more closely).
int ShapesInView(const TVarnelCanvas& c) {
    int n = 0;
    for (const auto& s : c.Shapes) {
        const TShapeBox b = s->Bounds();
        if (!(b.MaxX < c.WorldLeft || b.MinX > c.WorldRight || b.MaxY < c.WorldBottom || b.MinY > c.WorldTop))
            ++n;
    }
    return n;
}

struct Timing {
    double best = 1e30, mean = 0, cpuMean = 0; // wall best and mean, processor time mean (ms)
};

Timing Redraw(TVarnelCanvas& canvas, QImage& frame, int rounds) {
    Timing t;
    const double cpu = bench::CpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        canvas.Refresh();
        canvas.RenderFrame(frame);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        t.best = std::min(t.best, ms);
        t.mean += ms / rounds;
    }
    t.cpuMean = (bench::CpuSeconds(RUSAGE_SELF) - cpu) * 1000.0 / rounds;
    return t;
}

// A track alone: 100 run lines east-west over the survey area, sailed back and forth, the segments on
// three fix-quality layers.
void BuildTrack(TVarnelCanvas& canvas, int segments) {
    const int layers[] = {canvas.LayerOpen(QStringLiteral("Track_Fix")),
                          canvas.LayerOpen(QStringLiteral("Track_Float")),
                          canvas.LayerOpen(QStringLiteral("Track_NoFix"))};
    const int lines = 100, perLine = std::max(1, segments / lines);
    const double step = kWidth / perLine;
    for (int line = 0; line < lines; ++line) {
        const double y = kNorth + line * (kHeight / lines);
        for (int i = 0; i < perLine; ++i) {
            const double x = line % 2 == 0 ? kEast + i * step : kEast + kWidth - (i + 1) * step;
            canvas.DrawLine(x, y, x + step, y + 0.5, layers[(line + i / 50) % 3]);
        }
    }
}

// The same 500 m x 300 m view on tracks of 1,000 and 300,000 segments, and the fitted view of 500,000
// segments: a frame should cost what the view shows, not what the drawing holds.
bool TrackViews(int rounds) {
    QImage frame;
    double close[2] = {0, 0};
    const int sizes[] = {1000, 300000, 500000};
    for (int k = 0; k < 3; ++k) {
        TVarnelCanvas canvas;
        canvas.resize(1920, 1080);
        BuildTrack(canvas, sizes[k]);
        if (k < 2) {
            const double cx = kEast + kWidth / 2, cy = kNorth + kHeight / 2;
            canvas.WorldSet(cx - 250, cy + 150, cx + 250, cy - 150);
        } else {
            canvas.WorldExtents();
        }
        Redraw(canvas, frame, 1);
        const Timing t = Redraw(canvas, frame, rounds);
        std::printf("track of %6d segments, %-8s %7d shapes in view  best %6.2f ms  mean %6.2f ms  "
                    "processor %6.2f ms\n",
                    sizes[k], k < 2 ? "500x300" : "fitted", ShapesInView(canvas), t.best, t.mean, t.cpuMean);
        if (k < 2) close[k] = t.best;
    }
    const double ratio = close[1] / close[0];
    std::printf("500 m x 300 m view, 300,000 / 1,000 segments: %.2f (target <= 1.5): %s\n", ratio,
                ratio <= 1.5 ? "met" : "MISSED");
    return ratio <= 1.5;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string dump = argc > 2 ? argv[2] : "";

    TVarnelCanvas canvas;
    canvas.resize(1920, 1080);
    const auto built = std::chrono::steady_clock::now();
    BuildDrawing(canvas);
    cpu_set_t cores;
    const int given = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    std::printf("drawing: %zu shapes built in %.2f s, on %d core(s)\n", canvas.Shapes.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count(), given);

    struct View {
        const char* name;
        double left, bottom, metresPerPixel; // metresPerPixel 0: fit to the drawing
    };
    const View views[] = {
        {"fitted", 0, 0, 0},
        {"middle (2 m/px)", kEast + 3000, kNorth + 1900, 2.0},
        {"corner (0.1 m/px)", kEast, kNorth, 0.1},
        {"beside the drawing", kEast + 20000, kNorth, 2.0},
    };
    QImage frame;
    bool met = true;
    for (const View& v : views) {
        if (v.metresPerPixel == 0) {
            canvas.WorldExtents();
        } else {
            canvas.WorldSet(v.left, v.bottom + 1080 * v.metresPerPixel, v.left + 1920 * v.metresPerPixel,
                            v.bottom);
        }
        Redraw(canvas, frame, 1); // warm the font and glyph caches
        const Timing t = Redraw(canvas, frame, rounds);
        std::printf("%-20s %7d shapes in view  best %6.1f ms  mean %6.1f ms  (%.2f m/px)\n", v.name,
                    ShapesInView(canvas), t.best, t.mean, canvas.GetWorldWidth() / 1920);
        if (v.metresPerPixel != 0 && v.left > kEast + kWidth) continue; // the culling view has no target
        met = met && t.mean < 100.0;
        if (!dump.empty())
            frame.save(QString::fromStdString(dump + "." + std::to_string(&v - views) + ".png"));
    }
    std::printf("target under 100 ms per full redraw: %s\n", met ? "met" : "MISSED");
    TrackViews(rounds);
    return 0;
}
