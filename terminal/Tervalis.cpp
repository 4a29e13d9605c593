// Tervalis: a serial-port terminal that shows, logs and searches the lines of one port.
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "terminal/IOMonitor.h"
#include "terminal/TervalisWindows.h"

int main(int argc, char** argv) {
    // The terminal log's day is fixed before any window exists.
    const QDate startDate = varnel::ClockNow().date();
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Tervalis"));
    const QString iniFile = varnel::ApplicationIniPath();
    varnel::ApplyStyle(varnel::TIniFile(iniFile).ReadString(
        QStringLiteral("APPLICATION"), QStringLiteral("ThemeStyle"), QStringLiteral("Windows")));
    int result = 1;
    varnel::Guarded([&] {
        varnel::TTervalisEnvironment environment;
        environment.iniFile = iniFile;
        environment.startDate = startDate;
        varnel::TTervalisWindows windows(environment);
        windows.fIOMonitor->show();
        result = QApplication::exec();
    });
    return result;
}
