/*
 * Builds the survey windows around one survey session and tears them down in a fixed order. The
 * constructor fills in the environment's defaults and derives the day folders. It then creates the
 * session with the clock, tick, folders, settings file and number reporter, followed by each
 * window with a reference to this object, the main window first. Six windows take a free screen
 * place when shown. The NTRIP window comes last because it takes the session's corrections client,
 * and the destructor closes the ports before any window goes.
 */
#include "survey/SondaraWindows.h"

#include "positioning/VarnelSerialGPS.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/WindowFit.h"
#include "survey/AboutWindow.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/FormPlacement.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SvpGraphWindow.h"
#include "survey/SvpWindow.h"
#include "survey/ThemeWindow.h"
#include "survey/VesselShapeWindow.h"

#include <QTimer>
#include <QToolButton>

namespace varnel {

namespace {

// Order matters: the start date comes from the clock filled just before it, and the NTRIP members
// copy the outer values already filled, so an NTRIP member left empty follows the outer
// environment. A recovery interval of zero or below becomes 30000 ms. Example: with only
// surveyRoot set, the NTRIP window gets that root and session folders built from the clock's date
// under it.
TSondaraEnvironment WithDefaults(TSondaraEnvironment e) {
    if (e.iniFileName.isEmpty()) e.iniFileName = ApplicationIniPath();
    if (e.surveyRoot.isEmpty()) e.surveyRoot = SurveyRoot();
    if (!e.now) e.now = LocalClock();
    if (!e.startDate.isValid()) e.startDate = e.now().date();
    if (!e.tick) e.tick = MonotonicTick;
    if (e.dialogs == nullptr) e.dialogs = &varnel::Dialogs();
    if (e.recoveryInterval <= 0) e.recoveryInterval = 30000;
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
    FitWindowsWhenShown();
    session_ = std::make_unique<TSurveySession>(
        TSurveyContext{Environment.now, Environment.tick, paths_, Environment.iniFileName, &Numbers});
    FNav = std::make_unique<TSondaraMainWindow>(*this);
    Navset = std::make_unique<TNavigationSettingsWindow>(*this);
    Navset->show(); // visible as designed
    FShape = std::make_unique<TVesselShapeWindow>(*this);
    FGPS = std::make_unique<TDeviceSettingsWindow>(*this);
    fRealtime = std::make_unique<TRealtimeWindow>(*this);
    FMsg = std::make_unique<TMessageWindow>(*this);
    Offsets = std::make_unique<TOffsetsWindow>(*this);
    formAbout = std::make_unique<TSondaraAboutWindow>(*this);
    fSVP = std::make_unique<TSvpWindow>(*this);
    fRunline1 = std::make_unique<TRunlineWindow>(*this);
    fLatency = std::make_unique<TLatencyWindow>(*this);
    fCanvas = std::make_unique<TEchogramWindow>(*this);
    fTheme = std::make_unique<TThemeWindow>(*this);
    fJoystick = std::make_unique<TBatteryWindow>(*this);
    fJoystick->show(); // visible as designed
    fSVPGraph = std::make_unique<TSvpGraphWindow>(*this);
    // The windows that keep no place take a free one when shown.
    for (QWidget* form : std::initializer_list<QWidget*>{FShape.get(), FGPS.get(), FMsg.get(),
                                                         formAbout.get(), fLatency.get(), fTheme.get()})
        PlaceWhenShown(*form, [this](const QWidget& window) { return FirstStartPlace(window); });
    // Creates the NTRIP window now; later calls return this same window until it is reset.
    NTRIPSettings();
}

TSondaraWindows::~TSondaraWindows() {
    // A port's close raises its disconnection event, whose handler reads the other windows.
    session_->ReleasePorts();
    // The NTRIP window, created last and holding the session's corrections client, goes first; the
    // rest go in the reverse of their creation order.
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
    session_.reset();
}

QString TSondaraWindows::EventLogPath() const {
    // The file name takes the clock's date at each call, not the start date, so a session running
    // past midnight writes a new file within the start day's folders.
    return varnel::EventLogPath(paths_, Now().date());
}

void TSondaraWindows::LogAutoEvent(const QString& text) const {
    varnel::LogAutoEvent(text, paths_, Now());
}

TNTRIPSettingsWindow& TSondaraWindows::NTRIPSettings() {
    if (!frmNTRIPSettings) {
        TNTRIPSettingsEnvironment ntrip = Environment.ntrip;
        ntrip.firstPlace = [this](const QWidget& window) { return FirstStartPlace(window); };
        ntrip.client = session_->Corrections; // the live survey's client, which the window shows
        frmNTRIPSettings = std::make_unique<TNTRIPSettingsWindow>(nullptr, ntrip);
    }
    return *frmNTRIPSettings;
}

TVarnelSerialGPS* TSondaraWindows::GpsPort() const {
    // session_ is set in the constructor and reset only as the destructor's last step, so this and
    // the forwarders below use it unchecked while the object lives.
    return session_->ZGPS1;
}

void TSondaraWindows::SetMapInterval(int milliseconds) {
    session_->tMap->setInterval(milliseconds);
}

void TSondaraWindows::SetEchogramInterval(int milliseconds) {
    session_->tEchogram->setInterval(milliseconds);
}

bool TSondaraWindows::EchogramRunning() const {
    return session_->tEchogram->isActive();
}

void TSondaraWindows::SetMonitorUpdates(bool allowed) {
    session_->MemoUpdateAllowed = allowed;
}

} // namespace varnel
