// What Sondara's benchmarks share: a set of windows in a temporary home without a keyring, and a survey
// drawing of run lines on the three track layers.
#pragma once

#include "canvas/VarnelCanvas.h"
#include "platform/Locale.h"
#include "platform/SurveyFolders.h"
#include "positioning/NTRIPPasswordStore.h"
#include "survey/LiveView.h"
#include "survey/SondaraWindows.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace varnel::bench {

class TNoKeyring : public TPasswordStore {
  public:
    bool Available() override { return false; }
    std::optional<QString> Read(const QString&) override { return std::nullopt; }
    bool Write(const QString&, const QString&) override { return false; }
    bool Remove(const QString&) override { return false; }
};

// The program for a benchmark: offscreen, in a temporary home, numbers with a point, the session paths of
// today, and Sondara's windows with their settings file, NTRIP profiles and survey root in that home.
class TSondaraBench {
  public:
    TSondaraBench(int& argc, char** argv) : app_(Prepare(home_, argc), argv) {
        ResetNumericLocale();
        TSondaraEnvironment environment;
        environment.iniFileName = home_.filePath("Sondara.INI");
        environment.surveyRoot = home_.filePath("VQZ/");
        environment.ntrip.profilesFileName = home_.filePath("profiles.txt");
        environment.ntrip.passwordStore = &keyring_;
        windows = std::make_unique<TSondaraWindows>(environment);
    }

  private:
    static int& Prepare(const QTemporaryDir& home, int& argc) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toUtf8());
        return argc;
    }
    QTemporaryDir home_;
    QApplication app_;
    TNoKeyring keyring_;

  public:
    std::unique_ptr<TSondaraWindows> windows;
};

// 100 run lines east-west over width x height metres from (east, north), `segments` segments in all,
// the layer changing every 50 segments among "track_fix", "track_float" and "track_nofix".
inline void BuildTrackLines(TVarnelCanvas& canvas, const TLiveView& view, int segments, double east,
                            double north, double width, double height) {
    const int layers[] = {view.TrackFixLayer, view.TrackFloatLayer, view.TrackNoFixLayer};
    const int lines = 100, perLine = segments / lines;
    const double step = width / perLine;
    for (int line = 0; line < lines; ++line) {
        const double y = north + line * (height / lines);
        for (int i = 0; i < perLine; ++i) {
            const double x = east + i * step;
            canvas.DrawLine(x, y, x + step, y, layers[(line + i / 50) % 3]);
        }
    }
}

} // namespace varnel::bench
