// Sondara: the survey program on board. GNSS and echo-sounder input, NTRIP corrections, the survey
// drawing and the day's logs.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "survey/SondaraRun.h"
#include "survey/SondaraWindows.h"

int main(int argc, char** argv) {
    // The session's day folders take the date of the start, before any window exists.
    varnel::TSondaraEnvironment environment;
    environment.now = [] { return QDateTime::currentDateTime(); };
    environment.startDate = environment.now().date();
    environment.dialogs = &varnel::Dialogs();
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Sondara"));
    environment.iniFileName = varnel::ApplicationIniPath();
    environment.surveyRoot = varnel::SurveyRoot();
    return varnel::RunSondara(environment);
}
