// Sondara: the survey program on board. GNSS and echo-sounder input, NTRIP corrections, the survey
// drawing and the day's logs.
#include "platform/Application.h"
#include "platform/SurveyFolders.h"
#include "platform/TerminateSignal.h"
#include "survey/FNav.h"
#include "survey/SondaraWindows.h"
#include "survey/ThemeStyle.h"

int main(int argc, char** argv) {
    // The day folders are fixed before any window exists (the NTRIP window's event log reads them).
    varnel::SetSessionPaths(varnel::SessionPaths::Build(varnel::ClockNow().date()));
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Sondara"));
    varnel::ApplyThemeStyle(varnel::ApplicationIniPath());
    // Closing the main window ends the program, whichever windows are still open.
    QApplication::setQuitOnLastWindowClosed(false);
    // A terminate signal (log-out, kill) closes the main window as the user would.
    varnel::InstallTerminateHandler();
    int result = 1;
    varnel::Guarded([&] {
        TSondaraWindows windows;
        QObject::connect(windows.FNav.get(), &TFNav::Closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        varnel::CloseOnTerminate(windows.FNav.get());
        windows.FNav->show();
        result = QApplication::exec();
        varnel::CloseOnTerminate(nullptr);
    });
    return result;
}
