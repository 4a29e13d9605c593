/*
 * Runs one start of the program: the settings lock comes before anything else, and a start that
 * finds it taken warns and returns 1. Otherwise the style, the terminate handling and the windows
 * are set up, and the event loop runs until the main window's Closed signal quits it. The lock is
 * released from aboutToQuit, before the windows are destroyed at the end of the guarded block.
 */
#include "survey/SondaraRun.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/TerminateSignal.h"
#include "survey/MainWindow.h"
#include "survey/SettingsLock.h"
#include "survey/SondaraWindows.h"
#include "survey/ThemeStyle.h"

namespace varnel {

QString AlreadyRunningText(const QString& iniFile) {
    return QStringLiteral("Sondara is already running with these settings: ") + iniFile +
           QStringLiteral("\n\nThis start ends without changing anything; go on in the running Sondara.");
}

int RunSondara(const TSondaraEnvironment& environment, const std::function<void(TSondaraWindows&)>& started) {
    const QString iniFile =
        environment.iniFileName.isEmpty() ? ApplicationIniPath() : environment.iniFileName;
    TDialogSeam& dialogs = environment.dialogs ? *environment.dialogs : Dialogs();
    TSettingsLock lock(iniFile);
    // Only Taken ends the start; an Unavailable lock goes on and is logged once the windows exist.
    if (lock.State() == TSettingsLock::TState::Taken) {
        dialogs.MessageDlg(nullptr, AlreadyRunningText(iniFile), TMsgDlgType::mtWarning, mbOK);
        return 1;
    }
    // Connected before any window's: it runs first at the quit.
    QObject releaser;
    // The releaser is a local declared after the lock, so it is destroyed first and its connection
    // goes with it.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &releaser,
                     [&lock] { lock.Release(); });
    ApplyThemeStyle(iniFile, dialogs);
    // Closing the main window ends the program, whichever windows are still open.
    QApplication::setQuitOnLastWindowClosed(false);
    // A terminate signal (log-out, kill) closes the main window as the user would.
    InstallTerminateHandler();
    // Stays 1 unless the guarded body returns from the event loop.
    int result = 1;
    Guarded(dialogs, [&] {
        TSondaraWindows windows(environment);
        if (lock.State() == TSettingsLock::TState::Unavailable)
            windows.LogAutoEvent(QStringLiteral("The settings lock could not be taken: ") + lock.File() +
                                 QStringLiteral(" (") + lock.Reason() +
                                 QStringLiteral("); a second start on these settings is not refused"));
        // Queued, so quit runs after the Closed signal's other handlers have returned.
        QObject::connect(windows.FNav.get(), &TSondaraMainWindow::Closed, QCoreApplication::instance(),
                         &QCoreApplication::quit, Qt::QueuedConnection);
        CloseOnTerminate(windows.FNav.get());
        windows.FNav->show();
        if (started) started(windows);
        result = QApplication::exec();
        // Cleared before the windows are destroyed at the end of this block.
        CloseOnTerminate(nullptr);
    });
    return result;
}

} // namespace varnel
