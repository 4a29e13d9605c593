#include "survey/SondaraWindows.h"

#include "platform/Application.h"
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

TSondaraWindows::TSondaraWindows(TSondaraEnvironment environment)
    : Numbers([this](const QString& line) {
          if (FMsg) FMsg->ShowLine(line);
          varnel::LogAutoEvent(line);
      }),
      environment_(std::move(environment)) {
    IniFileName =
        environment_.iniFileName.isEmpty() ? varnel::ApplicationIniPath() : environment_.iniFileName;
    if (environment_.ntrip.iniFileName.isEmpty()) environment_.ntrip.iniFileName = IniFileName;
    varnel::FitWindowsWhenShown();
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

varnel::TfrmNTRIPSettings& TSondaraWindows::NTRIPSettings() {
    if (!frmNTRIPSettings)
        frmNTRIPSettings = std::make_unique<varnel::TfrmNTRIPSettings>(nullptr, environment_.ntrip);
    return *frmNTRIPSettings;
}
