#include "terminal/TervalisWindows.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/MainWindow.h"

namespace varnel {

namespace {

TTervalisEnvironment WithDefaults(TTervalisEnvironment e) {
    if (e.iniFile.isEmpty()) e.iniFile = ApplicationIniPath();
    if (e.surveyRoot.isEmpty()) e.surveyRoot = SurveyRoot();
    if (!e.startDate.isValid()) e.startDate = ClockNow().date();
    if (!e.now) e.now = [] { return ClockNow(); };
    if (e.dialogs == nullptr) e.dialogs = &varnel::Dialogs();
    return e;
}

} // namespace

TTervalisWindows::TTervalisWindows(TTervalisEnvironment environment)
    : Environment(WithDefaults(std::move(environment))) {
    FitWindowsWhenShown();
    fIOMonitor = std::make_unique<TTervalisMainWindow>(*this);
    fAbout = new TTervalisAboutWindow(fIOMonitor.get());
    fAverage = new TAverageWindow(fIOMonitor.get());
}

TTervalisWindows::~TTervalisWindows() = default;

} // namespace varnel
