// "Select Track" and Delete in Sondara's main window on a survey drawing of 100,000 track segments
// on the three fix-quality layers (run lines east-west over 10 x 6 km). Each round draws the
// selection polygon around the western half, ends it as the canvas's polygon tool does (draw end,
// polygon type), and deletes the selection with the Del key's handler. The drawing is rebuilt
// between rounds, outside the timing.
//
//   survey_select_tracks_bench [rounds]    (default 5)
//
// Target: select and delete together under 0.5 s.
#include "bench/BestTime.h"
#include "bench/SondaraBench.h"
#include "canvas/VarnelCanvas.h"
#include "survey/MainWindow.h"
#include "survey/SondaraWindows.h"

#include <QLabel>
#include <cstdio>
#include <cstdlib>

using namespace varnel;

namespace {

constexpr double kEast = 500000.0, kNorth = 4500000.0, kWidth = 10000.0, kHeight = 6000.0;
constexpr int kSegments = 100000;

} // namespace

int main(int argc, char** argv) {
    bench::TSondaraBench bench(argc, argv);
    TSondaraWindows& windows = *bench.windows;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TSondaraMainWindow& nav = *windows.FNav;
    nav.show();
    QCoreApplication::processEvents();
    TVarnelCanvas& canvas = *nav.fcad;

    const std::vector<QPointF> westHalf{{kEast - 10, kNorth - 10},
                                        {kEast + kWidth / 2, kNorth - 10},
                                        {kEast + kWidth / 2, kNorth + kHeight + 10},
                                        {kEast - 10, kNorth + kHeight + 10}};
    double best = 0.0;
    int selected = 0, left = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int id : {windows.FNav->View().TrackFixLayer, windows.FNav->View().TrackFloatLayer,
                       windows.FNav->View().TrackNoFixLayer})
            canvas.CadClearShapes(id);
        bench::BuildTrackLines(canvas, windows.FNav->View(), kSegments, kEast, kNorth, kWidth, kHeight);
        const double seconds = bench::BestSeconds(1, [&] {
            nav.bSelectTracksClick();
            canvas.DrawPolyline(westHalf, canvas.CurrentLayer, true); // the polygon tool's shape
            nav.fcadDrawEnd(&canvas, 6, 0.0, 0.0);
            selected = canvas.SelectedShapeCount();
            int del = Qt::Key_Delete;
            nav.FormKeyDown(del, 0);
        });
        left = canvas.ShapeCount;
        if (round == 0 || seconds < best) best = seconds;
    }
    std::printf("select track + delete, %d segments: %d selected, %d left, best %.3f s of %d rounds (target "
                "< 0.5 s)\n",
                kSegments, selected, left, best, rounds);
    nav.close();
    return best < 0.5 ? 0 : 1;
}
