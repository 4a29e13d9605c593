// Sondara's depth handler per telegram, its position projected and both logs written (each opened, appended
// and closed per row), with the session's coordinates log empty and with 250 MB already in it (a day at 20
// Hz), side by side. Each round handles a block of "NMEA DPT" telegrams; the figure is the mean per telegram
// of the best round.
//
//   survey_depth_bench [telegrams per round] [rounds]    (default 2000 and 5)
//
// Targets: mean under 1 ms; the 250 MB figure within 1.2 x the empty one.
#include "bench/BestTime.h"
#include "bench/SondaraBench.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/GnssSentences.h"
#include "survey/MainWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/GridSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace varnel;

namespace {

// Fills the log with rows of the usual length up to `bytes`.
bool FillLog(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray block = CoordinatesLogHeader();
    const QByteArray row = "2024-05-01 143512345,41.0123456789,28.98765432101,667123.46,4541234.00,-10.25,,"
                           "10.50,,10,,NMEA DPT,1500.00,0.50,4,2.35,0.25,-0.13\r\n";
    while (block.size() < (1 << 20))
        block += row;
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block) != block.size()) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bench::TSondaraBench bench(argc, argv);
    TSondaraWindows& windows = *bench.windows;
    const int telegrams = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    TSondaraMainWindow& nav = *windows.FNav;
    varnel::TSurveySession& session = windows.Session();
    nav.show();
    QCoreApplication::processEvents();
    windows.FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    windows.FGPS->cSBESMessageChange();
    windows.Offsets->OffsetA->setText("0.5");
    TLiveState& live = testing::ArrangedLive(windows.Session());
    live.SoundVelocity = 1500;
    // Each row projects its own position.
    testing::SetGridSettings(windows);
    live.GGALatitude = 41.0123456789;
    live.GGALongitude = 28.98765432101;
    // As from a receiver that sends a GGA once an hour: every row carries the position.
    live.PositionAge.NoteGga(MonotonicTick() - 3600 * 1000, QDateTime(), true);
    live.PositionAge.NoteGga(MonotonicTick(), QDateTime(), true);

    std::vector<std::string> lines;
    for (int i = 0; i < telegrams; ++i)
        lines.push_back("$SDDPT," + std::to_string(10 + (i % 100) * 0.01) + ",0.5*6F");
    const QString log = windows.Paths().CoordinatesLogPath;
    const qint64 full = 250LL << 20;
    double perTelegram[2] = {0, 0};
    for (int filled = 0; filled < 2; ++filled) {
        double best = 0;
        for (int round = 0; round < rounds; ++round) {
            if (filled) {
                if (QFileInfo(log).size() < full && !FillLog(log, full)) {
                    std::printf("the 250 MB log cannot be written: %s\n", qPrintable(log));
                    return 1;
                }
            } else {
                QFile::remove(log);
            }
            const double seconds = bench::BestSeconds(1, [&] {
                for (const std::string& line : lines)
                    session.SensorLine(line);
            });
            if (round == 0 || seconds < best) best = seconds;
        }
        perTelegram[filled] = best / telegrams * 1000.0;
    }
    const double ratio = perTelegram[1] / perTelegram[0];
    std::printf("depth handler per telegram with both logs, best of %d rounds of %d: empty log %.4f ms, "
                "250 MB log %.4f ms, ratio %.2f (targets < 1 ms, ratio < 1.2)\n",
                rounds, telegrams, perTelegram[0], perTelegram[1], ratio);
    nav.close();
    return perTelegram[0] < 1.0 && perTelegram[1] < 1.0 && ratio < 1.2 ? 0 : 1;
}
