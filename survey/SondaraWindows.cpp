#include "survey/SondaraWindows.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WindowFit.h"
#include "survey/FGPS.h"
#include "survey/FMsg.h"
#include "survey/FNav.h"
#include "survey/FShape.h"
#include "survey/Navset.h"
#include "survey/Offsets.h"
#include "survey/SurveyFiles.h"
#include "survey/fCanvas.h"
#include "survey/fJoystick.h"
#include "survey/fLatency.h"
#include "survey/fRealtime.h"
#include "survey/fRunline1.h"
#include "survey/fSVP.h"
#include "survey/fSVPGraph.h"
#include "survey/fTheme.h"
#include "survey/formAbout.h"

namespace varnel {

namespace {

TSondaraEnvironment WithDefaults(TSondaraEnvironment e) {
    if (e.iniFileName.isEmpty()) e.iniFileName = ApplicationIniPath();
    if (e.surveyRoot.isEmpty()) e.surveyRoot = SurveyRoot();
    if (!e.now) e.now = [] { return QDateTime::currentDateTime(); };
    if (!e.startDate.isValid()) e.startDate = e.now().date();
    if (e.dialogs == nullptr) e.dialogs = &varnel::Dialogs();
    TNTRIPSettingsEnvironment& n = e.ntrip;
    if (n.iniFileName.isEmpty()) n.iniFileName = e.iniFileName;
    if (n.surveyRoot.isEmpty()) n.surveyRoot = e.surveyRoot;
    if (n.session.Root.isEmpty()) n.session = SessionPaths::Build(e.startDate, e.surveyRoot);
    if (!n.now) n.now = e.now;
    if (n.dialogs == nullptr) n.dialogs = e.dialogs;
    return e;
}

} // namespace

TSondaraWindows::TSondaraWindows(TSondaraEnvironment environment)
    : Environment(WithDefaults(std::move(environment))), Numbers([this](const QString& line) {
          if (FMsg) FMsg->ShowLine(line);
          LogAutoEvent(line);
      }),
      paths_(SessionPaths::Build(Environment.startDate, Environment.surveyRoot)) {
    IniFileName = Environment.iniFileName;
    FitWindowsWhenShown();
    FNav = std::make_unique<TFNav>(*this);
    Navset = std::make_unique<TNavset>(*this);
    Navset->show(); // visible as designed
    FShape = std::make_unique<TFShape>(*this);
    FGPS = std::make_unique<TFGPS>(*this);
    fRealtime = std::make_unique<TfRealtime>(*this);
    FMsg = std::make_unique<TFMsg>(*this);
    Offsets = std::make_unique<TOffsets>(*this);
    formAbout = std::make_unique<TformAbout>(*this);
    fSVP = std::make_unique<TfSVP>(*this);
    fRunline1 = std::make_unique<TfRunline1>(*this);
    fLatency = std::make_unique<TfLatency>(*this);
    fCanvas = std::make_unique<TfCanvas>(*this);
    fTheme = std::make_unique<TfTheme>(*this);
    fJoystick = std::make_unique<TfJoystick>(*this);
    fJoystick->show(); // visible as designed
    fSVPGraph = std::make_unique<TfSVPGraph>(*this);
    NTRIPSettings();
}

TSondaraWindows::~TSondaraWindows() {
    // A port's close raises its disconnection event, whose handler reads the other windows.
    if (FNav) FNav->ReleasePorts();
    frmNTRIPSettings.reset();
    fSVPGraph.reset();
    fJoystick.reset();
    fTheme.reset();
    fCanvas.reset();
    fLatency.reset();
    fRunline1.reset();
    fSVP.reset();
    formAbout.reset();
    Offsets.reset();
    FMsg.reset();
    fRealtime.reset();
    FGPS.reset();
    FShape.reset();
    Navset.reset();
    FNav.reset();
}

QString TSondaraWindows::EventLogPath() const {
    return varnel::EventLogPath(paths_, Now().date());
}

void TSondaraWindows::LogAutoEvent(const QString& text) const {
    varnel::LogAutoEvent(text, paths_, Now());
}

TfrmNTRIPSettings& TSondaraWindows::NTRIPSettings() {
    if (!frmNTRIPSettings) frmNTRIPSettings = std::make_unique<TfrmNTRIPSettings>(nullptr, Environment.ntrip);
    return *frmNTRIPSettings;
}

} // namespace varnel
