// Sondara's map tick in follow mode at the 20 ms update rate, on a survey drawing of 100,000 track
// segments (run lines east-west over 10 x 6 km, TM grid), with the vessel sailing north through the
// middle of it and a depth under the keel:
//   (a) the tick handler alone (projection, pan, vessel symbol, track, labels; no painting), mean per
//       tick; the same with 1,000 segments beside it;
//   (b) the tick plus the one frame it causes, rendered through RenderFrame with the canvas sized
//       1920 x 1080 on a 500 m x 300 m view (most of the track off-screen);
//   (c) (b) on 1,000 and on 300,000 segments in the same run, processor time, and their ratio.
//
//   survey_map_tick_bench [rounds]    (default 5; each round runs 2,000 ticks for (a), 200 for (b))
//
// Targets: (a) under 1 ms, (b) under 10 ms per tick, (c) 300,000 segments within 1.5 times 1,000.
#include "bench/BestTime.h"
#include "bench/SondaraBench.h"
#include "canvas/VarnelCanvas.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/GridSettings.h"

#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

using namespace varnel;

namespace {

// The survey area: TM zone at 27° E, false easting 500 km; the area's south-west corner.
constexpr double kEast = 495000.0, kNorth = 4500000.0, kWidth = 10000.0, kHeight = 6000.0;
constexpr double kStartLatitude = 40.66, kLongitude = 27.0; // about E 500000, N 4501500

} // namespace

int main(int argc, char** argv) {
    bench::TSondaraBench bench(argc, argv);
    TSondaraWindows& windows = *bench.windows;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TSondaraMainWindow& nav = *windows.FNav;
    varnel::TSurveySession& session = windows.Session();
    nav.EnsureLayers();
    TLiveState& live = testing::ArrangedLive(windows.Session());
    const TLiveView& view = windows.FNav->View();
    TVarnelCanvas& canvas = *nav.fcad;
    testing::SetGridSettings(windows);
    windows.Navset->eUpdateRate->setText("20");
    session.tMap->stop(); // the benchmark ticks itself
    canvas.resize(1920, 1080);
    session.ZGPS1->FixQuality = 4;
    session.ZGPS1->Satellites = 14;
    testing::ArrangedView(nav).FollowVesselFlag = true;
    live.TrueDepthHi = 12.5;
    live.GGAAltitude = 40.0;
    double latitude = kStartLatitude;
    const auto tick = [&] {
        latitude += 1e-6; // about 0.11 m north per tick: 5.5 m/s at 20 ms
        live.GGALatitude = latitude;
        live.GGALongitude = kLongitude;
        live.PositionAge.NoteGga(session.Tick(), session.Now(), true); // a GGA's position, recent
        session.MapTick();
    };

    std::printf("map tick, interval %d ms, track interval %s ticks, follow mode\n", session.tMap->interval(),
                qPrintable(windows.Navset->TrackInterval->text()));
    const auto timeTicks = [&](int segments) {
        for (int id : {view.TrackFixLayer, view.TrackFloatLayer, view.TrackNoFixLayer})
            canvas.CadClearShapes(id);
        bench::BuildTrackLines(canvas, view, segments, kEast, kNorth, kWidth, kHeight);
        tick();
        if (!live.HasGridPosition) {
            std::printf("the tick projected nothing\n");
            std::exit(2);
        }
        const int ticks = 2000;
        return bench::BestSeconds(rounds,
                                  [&] {
                                      for (int i = 0; i < ticks; ++i)
                                          tick();
                                  }) /
               ticks * 1000.0;
    };
    const double small = timeTicks(1000);
    const double large = timeTicks(100000);
    std::printf("(a) tick alone: %.3f ms mean with %d shapes (100,000 segments); %.3f ms with 1,000 segments "
                "(target < 1 ms): %s\n",
                large, canvas.ShapeCount, small, large < 1.0 ? "met" : "MISSED");

    // (b) A 500 m x 300 m view around the vessel; the pan keeps it there.
    canvas.WorldSet(live.VesselEasting - 250, live.VesselNorthing + 150, live.VesselEasting + 250,
                    live.VesselNorthing - 150);
    QImage frame;
    const int frames = 200;
    const auto ticksWithFrames = [&] {
        for (int i = 0; i < frames; ++i) {
            tick();
            canvas.RenderFrame(frame);
        }
    };
    const double withFrames = bench::BestSeconds(rounds, ticksWithFrames) / frames * 1000.0;
    std::printf("(b) tick + frame at %dx%d on %.0f m x %.0f m: %.3f ms mean (target < 10 ms): %s\n",
                frame.width(), frame.height(), canvas.GetWorldWidth(), canvas.GetWorldHeight(), withFrames,
                withFrames < 10.0 ? "met" : "MISSED");

    // (c) The same view and vessel on 1,000 and on 300,000 track segments, in this run.
    const auto tickAndFrame = [&](int segments) {
        for (int id : {view.TrackFixLayer, view.TrackFloatLayer, view.TrackNoFixLayer})
            canvas.CadClearShapes(id);
        bench::BuildTrackLines(canvas, view, segments, kEast, kNorth, kWidth, kHeight);
        tick();
        canvas.WorldSet(live.VesselEasting - 250, live.VesselNorthing + 150, live.VesselEasting + 250,
                        live.VesselNorthing - 150);
        canvas.RenderFrame(frame);
        return bench::BestCpuSeconds(rounds, ticksWithFrames) / frames * 1000.0;
    };
    const double few = tickAndFrame(1000);
    const double many = tickAndFrame(300000);
    const double ratio = many / few;
    std::printf("(c) tick + frame on 500 m x 300 m, processor time: %.3f ms at 1,000 segments, %.3f ms at "
                "300,000: ratio %.2f (target <= 1.5): %s\n",
                few, many, ratio, ratio <= 1.5 ? "met" : "MISSED");
    return large < 1.0 && withFrames < 10.0 && ratio <= 1.5 ? 0 : 1;
}
