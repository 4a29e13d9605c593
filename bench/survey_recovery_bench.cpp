// Sondara's recovery copy of the drawing on the largest drawing a 12-hour day makes. The track is what
// grows: one segment every track interval of map ticks. At the smallest update rate (20 ms) and a
// track interval of 1 that is 50 segments a second, 2,160,000 in 12 hours; the default settings (20 ms,
// every 20 ticks) make 108,000. For each size, on the main window's drawing (run lines on the three
// track layers, the vessel symbol and a few user shapes):
//   (a) the main thread's part of one copy: the record text without vessel and grid, built a slice
//       of shapes at a time between the events (TSlicedRecordText): the longest slice and the sum,
//       best of the rounds;
//   (b) the worker's part: compressing and writing the copy through a save file, best wall time;
//   (c) map ticks with the events between them: the longest without a copy under way, and the
//       longest while one is built and written (WriteRecoveryCopy).
//
//   survey_recovery_bench [rounds]    (default 3)
//
// Targets: (a) slices of under 5 ms on average (the longest depends on the machine's other work); (b) under
// 15 s at 2,160,000 segments, so that with the slices the copy is written well within its 30 s interval and
// never a minute behind the drawing.
#include "bench/BestTime.h"
#include "bench/SondaraBench.h"
#include "canvas/VarnelCanvas.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DrawingRecovery.h"
#include "survey/MainWindow.h"
#include "survey/RecoveryText.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/GridSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

using namespace varnel;

namespace {

constexpr double kEast = 495000.0, kNorth = 4500000.0, kWidth = 10000.0, kHeight = 6000.0;
constexpr double kStartLatitude = 40.66, kLongitude = 27.0; // about E 500000, N 4501500

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    bench::TSondaraBench bench(argc, argv);
    TSondaraWindows& windows = *bench.windows;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    TSondaraMainWindow& nav = *windows.FNav;
    TSurveySession& session = windows.Session();
    nav.EnsureLayers();
    TLiveState& live = testing::ArrangedLive(windows.Session());
    const TLiveView& view = windows.FNav->View();
    TVarnelCanvas& canvas = *nav.fcad;
    testing::SetGridSettings(windows);
    session.tMap->stop(); // the benchmark ticks itself
    session.ZGPS1->FixQuality = 4;
    session.ZGPS1->Satellites = 14;
    live.TrueDepthHi = 12.5;
    live.GGAAltitude = 40.0;
    double latitude = kStartLatitude;
    const auto tick = [&] {
        latitude += 1e-6;
        live.GGALatitude = latitude;
        live.GGALongitude = kLongitude;
        session.MapTick();
    };
    canvas.Clock = [] { return QDateTime(QDate(2026, 12, 14), QTime(18, 0)); }; // texts that compare
    nav.StartRecoveryCopies(); // the copies as at the program start; the benchmark writes them itself
    const QString copy = RecoveryCopyName(windows.Paths());
    const TDrawingRecovery& recovery = *nav.Recovery();
    const auto written = [&] {
        while (recovery.Busy())
            QThread::msleep(1);
    };
    written();

    bool met = true;
    for (const int segments : {108000, 2160000}) {
        for (int id : {view.TrackFixLayer, view.TrackFloatLayer, view.TrackNoFixLayer})
            canvas.CadClearShapes(id);
        bench::BuildTrackLines(canvas, view, segments, kEast, kNorth, kWidth, kHeight);
        for (int i = 0; i < 20; ++i)
            canvas.DrawPolyline({{kEast + i, kNorth}, {kEast + i, kNorth + 50}, {kEast + i + 9, kNorth + 80}},
                                view.UserShapeLayer, false);
        tick();

        // (a) The main thread's part: the snapshot's slices, each between the events.
        double longestSlice = 0, mainPart = 0;
        int slices = 0;
        std::string text;
        for (int i = 0; i < rounds; ++i) {
            TSlicedRecordText snapshot(canvas);
            snapshot.Begin({view.VesselLayer, view.GridLayer});
            double total = 0, longest = 0;
            int count = 0;
            for (bool whole = false; !whole; ++count) {
                const auto start = std::chrono::steady_clock::now();
                whole = snapshot.Step();
                const double s = Since(start);
                total += s;
                longest = std::max(longest, s);
            }
            if (i == 0 || longest < longestSlice) longestSlice = longest;
            if (i == 0 || total < mainPart) mainPart = total;
            slices = count;
            text = snapshot.Take();
        }
        if (text != canvas.CadRecordText({view.VesselLayer, view.GridLayer})) {
            std::printf("the sliced text differs from the whole one\n");
            return 2;
        }
        // (b) The worker's part.
        const double workerPart = bench::BestSeconds(rounds, [&] {
            if (!TVarnelCanvas::CadWriteRecordText(copy, text)) std::exit(2);
        });
        // (c) Map ticks, with the events between them, while a copy is built and written.
        const auto longestTick = [&](const std::function<bool()>& more) {
            double longest = 0;
            int ticks = 0;
            for (; more(); ++ticks) {
                const auto start = std::chrono::steady_clock::now();
                QCoreApplication::processEvents();
                tick();
                longest = std::max(longest, Since(start));
            }
            return std::pair{longest, ticks};
        };
        int left = 200;
        const auto [quiet, quietTicks] = longestTick([&] { return left-- > 0; });
        const int before = recovery.Finished();
        nav.WriteRecoveryCopy();
        const auto [during, ticks] = longestTick([&] { return recovery.Finished() == before; });
        (void)quietTicks;

        const double meanSlice = mainPart / slices;
        const bool mainMet = meanSlice < 0.005;
        const bool workerMet = workerPart < 15.0;
        met = met && mainMet && workerMet;
        std::printf("%d segments, %d shapes, record text %.1f MB, copy %.1f MB:\n", segments,
                    static_cast<int>(canvas.Shapes.size()), text.size() / 1048576.0,
                    QFileInfo(copy).size() / 1048576.0);
        std::printf(
            "  (a) main thread %.1f ms per copy in %d slices: %.2f ms each, the longest %.2f ms: %s\n",
            mainPart * 1000, slices, meanSlice * 1000, longestSlice * 1000, mainMet ? "met" : "MISSED");
        std::printf("  (b) worker %.2f s per copy: %s\n", workerPart, workerMet ? "met" : "MISSED");
        std::printf("  (c) longest map tick %.2f ms without a write, %.2f ms over %d ticks while one ran\n",
                    quiet * 1000, during * 1000, ticks);
        std::fflush(stdout);
    }
    nav.EndRecoveryCopies();
    return met ? 0 : 1;
}
