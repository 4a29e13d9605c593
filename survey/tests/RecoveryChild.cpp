// A Sondara run that the recovery copy's tests end with SIGKILL: the windows on the test's folder
// (Sondara.INI and the survey root home/VQZ/ in it, the clock at the given time, a recovery copy every
// 50 ms), shown as at the program start; a polyline drawn on the user layer; then, once the recovery
// copy holds it, "READY" on standard output, and the program runs on until it is killed.
//
//   survey_recovery_child <folder> <yyyy-MM-ddTHH:mm:ss>
#include "canvas/VarnelCanvas.h"
#include "platform/Locale.h"
#include "platform/testing/ScriptedDialogs.h"
#include "survey/DrawingRecovery.h"
#include "survey/MainWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

using namespace varnel;

namespace {

bool HoldsPolyline(const QString& file) {
    TVarnelCanvas probe;
    if (!probe.CadLoad(file, -1, -1, 0)) return false;
    for (const auto& shape : probe.Shapes)
        if (shape->Type == stPolyline) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetNumericLocale();
    if (argc < 3) return 2;
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    TScriptedDialogs dialogs{TScriptedDialogs::TNotInstalled{}};
    varnel::testing::TMemoryPasswordStore store;
    TSondaraEnvironment environment = varnel::testing::FolderEnvironment(
        QString::fromLocal8Bit(argv[1]), [now] { return now; }, dialogs, store);
    environment.recoveryInterval = 50;
    TSondaraWindows windows(environment);
    windows.FNav->show();
    QCoreApplication::processEvents();
    windows.Canvas()->DrawPolyline({{10, 10}, {60, 20}, {90, 70}}, windows.FNav->View().UserShapeLayer,
                                   false);
    const QString copy = RecoveryCopyName(windows.Paths());
    while (!HoldsPolyline(copy))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::printf("READY\n");
    std::fflush(stdout);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}
