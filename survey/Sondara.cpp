// Sondara: the survey program on board. GNSS and echo-sounder input, NTRIP corrections, the survey
// drawing and the day's logs.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "platform/TerminateSignal.h"
#include "survey/MainWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/ThemeStyle.h"

int main(int argc, char** argv) {
    // The session's day folders take the date of the start, before any window exists.
    varnel::TSondaraEnvironment environment;
    environment.now = [] { return QDateTime::currentDateTime(); };
    environment.startDate = environment.now().date();
    environment.dialogs = &varnel::Dialogs();
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Sondara"));
    environment.iniFileName = varnel::ApplicationIniPath();
    environment.surveyRoot = varnel::SurveyRoot();
    varnel::ApplyThemeStyle(environment.iniFileName, *environment.dialogs);
    // Closing the main window ends the program, whichever windows are still open.
    QApplication::setQuitOnLastWindowClosed(false);
    // A terminate signal (log-out, kill) closes the main window as the user would.
    varnel::InstallTerminateHandler();
    int result = 1;
    varnel::Guarded([&] {
        varnel::TSondaraWindows windows(environment);
        QObject::connect(windows.FNav.get(), &varnel::TSondaraMainWindow::Closed, &app,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        varnel::CloseOnTerminate(windows.FNav.get());
        windows.FNav->show();
        result = QApplication::exec();
        varnel::CloseOnTerminate(nullptr);
    });
    return result;
}
