// Tervalis: a serial-port terminal that shows, logs and searches the lines of one port.
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "terminal/About.h"
#include "terminal/Average.h"
#include "terminal/IOMonitor.h"
#include "terminal/LogFolders.h"

int main(int argc, char** argv) {
    // The terminal log's day is fixed before any window exists.
    const QDate startDate = varnel::ClockNow().date();
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Tervalis"));
    const QString iniFile = varnel::ApplicationIniPath();
    varnel::ApplyStyle(varnel::TIniFile(iniFile).ReadString(
        QStringLiteral("APPLICATION"), QStringLiteral("ThemeStyle"), QStringLiteral("Windows")));
    int result = 1;
    varnel::Guarded([&] {
        TfIOMonitor monitor(iniFile, varnel::SurveyRoot(), startDate);
        TfAbout about(&monitor);
        TfAverage average(&monitor);
        monitor.show();
        result = QApplication::exec();
    });
    return result;
}
