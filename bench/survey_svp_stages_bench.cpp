// A 50,000-line probe cast (default scan format, 0 to 200 m, a header and comment lines) through the
// sound velocity window's stages 2, 3 and 4, pressed as the user presses them: each stage reads its
// memo and sets the next memo's text once. The plain stages on line lists are timed as well.
//
//   survey_svp_stages_bench [rounds]    (default 5)
//
// Target: stages 2 to 4 together under 1 s through the window.
#include "bench/BestTime.h"
#include "bench/SondaraBench.h"
#include "platform/Locale.h"
#include "platform/NumberText.h"
#include "platform/SurveyFolders.h"
#include "positioning/NTRIPPasswordStore.h"
#include "survey/MainWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SoundVelocityStages.h"
#include "survey/SvpWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

using namespace varnel;

namespace {

constexpr int kLines = 50000;

TSvpLines Cast() {
    TSvpLines cast = {"# probe cast", "Time                    SV,Depth"};
    for (int i = 0; cast.size() < kLines; ++i) {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "2024-05-01T%02d:%02d:%02d.%03d ", i / 360000 % 24, i / 6000 % 60,
                      i / 100 % 60, i % 100 * 10);
        std::string line = stamp;
        const double depth = 200.0 * i / kLines;
        AppendFixedC(line, 1510.0 - depth * 0.1 + (i % 7) * 0.013, 3);
        line += ',';
        AppendFixedC(line, depth, 3);
        cast.push_back(line);
    }
    return cast;
}

} // namespace

int main(int argc, char** argv) {
    bench::TSondaraBench bench(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const TSvpLines cast = Cast();
    size_t extracted = 0;
    const double plain = bench::BestSeconds(rounds, [&] {
        const TSvpLines stage2 = ExtractSoundVelocities(cast, kDefaultSvpSearchString, true).Lines;
        const TSvpLines stage3 = BinSoundVelocities(stage2, 200);
        const TSvpColumn column = SoundVelocityColumn(stage3, 200);
        extracted = stage2.size() + (column.Status == TSvpColumn::Done ? 0 : 1000000);
    });

    TSondaraWindows& windows = *bench.windows;
    TSvpWindow& svp = *windows.fSVP;
    svp.mRawSVData->setPlainText(SvpTextFromLines(cast));
    svp.eMaxDepth->setText("200");
    const double window = bench::BestSeconds(rounds, [&] {
        svp.bRawToSVV->click();
        svp.bSVVtoAveragedSV->click();
        svp.bAveragedSVtoSVP->click();
    });
    const bool complete = svp.mSVPColumn->blockCount() == 201;
    std::printf(
        "sound velocity stages 2-4, %d cast lines (%zu extracted): plain %.3f s, window %.3f s, best of "
        "%d rounds (target < 1 s)%s\n",
        kLines, extracted, plain, window, rounds, complete ? "" : " - COLUMN INCOMPLETE");
    return window < 1.0 && complete ? 0 : 1;
}
