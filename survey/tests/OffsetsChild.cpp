// A Sondara run that the offsets tests end with SIGKILL: the windows on the test's folder (Sondara.INI
// and the survey root home/VQZ/ in it, the clock at the given time), shown as at the program start, the
// GNSS receiver and the echo sounder ("NMEA DPT") on the given ports. Real time is started with the
// offsets window's start button (draft A 0.5 m, tide 0.10 m), then "STARTED" goes to standard output.
// A line on standard input opens the offsets window as Tools > Offsets... does, types a draft of 0.9 m
// and a tide of 0.30 m and closes it with Cancel; "CHANGED" follows. The program runs until it is
// killed.
//
//   survey_offsets_child <folder> <yyyy-MM-ddTHH:mm:ss> <GNSS port> <echo sounder port>
#include "platform/Locale.h"
#include "platform/testing/ScriptedDialogs.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/testing/SondaraTestKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

using namespace varnel;

namespace {

// Whether a line waits on standard input; reads it.
bool LineOnInput() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN)) return false;
    char buffer[256];
    return ::read(STDIN_FILENO, buffer, sizeof buffer) > 0;
}

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetNumericLocale();
    if (argc < 5) return 2;
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    TScriptedDialogs dialogs{TScriptedDialogs::TNotInstalled{}};
    varnel::testing::TMemoryPasswordStore store;
    TSondaraWindows windows(varnel::testing::FolderEnvironment(
        QString::fromLocal8Bit(argv[1]), [now] { return now; }, dialogs, store));
    windows.FNav->show();
    QCoreApplication::processEvents();

    varnel::testing::FillPortTabs(windows);
    TDeviceSettingsWindow& device = *windows.FGPS;
    device.Port->setEditText(QString::fromLocal8Bit(argv[3]));
    device.SPort->setEditText(QString::fromLocal8Bit(argv[4]));
    device.SensorEnabled->setChecked(true);
    device.cSBESMessage->setCurrentText(QStringLiteral("NMEA DPT"));
    device.cSBESMessageChange();
    windows.Session().ZGPS1->NoDataInterval = 60000; // a loaded machine's pause is no silence

    TOffsetsWindow& offsets = *windows.Offsets;
    offsets.OffsetA->setText(QStringLiteral("0.5"));
    offsets.OffsetB->setText(QStringLiteral("2.5"));
    offsets.OffsetC->setText(QStringLiteral("2.0"));
    offsets.SV->setText(QStringLiteral("1500"));
    offsets.TideHt->setText(QStringLiteral("0.10"));
    offsets.Location->setText(QStringLiteral("Haven"));
    offsets.SurveyBoat->setText(QStringLiteral("Deniz 2"));
    offsets.Surveyor->setText(QStringLiteral("A. Surveyor"));
    offsets.BitBtn1->click();
    if (!windows.Session().Realtime()) return 3;
    Say("STARTED");

    bool changed = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!changed && LineOnInput()) {
            windows.FNav->OffsetsandValues1->trigger();
            offsets.OffsetA->setText(QStringLiteral("0.9"));
            offsets.TideHt->setText(QStringLiteral("0.30"));
            offsets.BitBtn3->click();
            changed = true;
            Say("CHANGED");
        }
        QThread::msleep(5);
    }
}
