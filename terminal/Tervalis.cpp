// Tervalis: a serial-port terminal that shows, logs and searches the lines of one port.
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/TerminateSignal.h"
#include "terminal/MainWindow.h"
#include "terminal/TervalisWindows.h"

int main(int argc, char** argv) {
    // The terminal log's day is fixed before any window exists.
    const QDate startDate = varnel::ClockNow().date();
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Tervalis"));
    const QString iniFile = varnel::ApplicationIniPath();
    varnel::ApplyStyle(varnel::TIniFile(iniFile).ReadString(
        QStringLiteral("APPLICATION"), QStringLiteral("ThemeStyle"), QStringLiteral("Windows")));
    // A terminate signal (log-out, kill) closes the main window, which saves the settings.
    varnel::InstallTerminateHandler();
    int result = 1;
    varnel::Guarded([&] {
        varnel::TTervalisEnvironment environment;
        environment.iniFile = iniFile;
        environment.startDate = startDate;
        varnel::TTervalisWindows windows(environment);
        varnel::CloseOnTerminate(windows.fIOMonitor.get());
        windows.ShowMainWindow();
        result = QApplication::exec();
        varnel::CloseOnTerminate(nullptr);
    });
    return result;
}
