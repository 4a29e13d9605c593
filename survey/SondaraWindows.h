// The one object that owns Sondara's windows. The program's entry creates it; its members are the
// windows under their global names, created in the start-up order with the main window first, and the
// live survey (ports, timers, survey logs and its state). What the windows take from
// outside (settings file, survey root, start date, clock, dialogs) comes in as one environment and
// reaches them through this object, so a test builds a fresh set and two sets can live in one process.
// Process-wide remain the Qt application with its style, the program's default dialog seam (an
// environment without dialogs falls back to it), the writing state of each event-log file (by its
// path), and the Lambert projection's records.
#pragma once

#include "platform/SurveyFolders.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "survey/DisplayValues.h"
#include "survey/SettingNumbers.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace varnel {
class TSondaraMainWindow;
class TNavigationSettingsWindow;
class TVesselShapeWindow;
class TDeviceSettingsWindow;
class TRealtimeWindow;
class TMessageWindow;
class TOffsetsWindow;
class TSondaraAboutWindow;
class TSvpWindow;
class TRunlineWindow;
class TLatencyWindow;
class TEchogramWindow;
class TThemeWindow;
class TBatteryWindow;
class TSvpGraphWindow;

class TDialogSeam;
class TVarnelCanvas;
class TVarnelSerialGPS;
class TSurveySession;

// What the windows take from outside; empty members take the program's defaults.
struct TSondaraEnvironment {
    QString iniFileName;            // the settings file: the executable's path + ".INI"
    QString surveyRoot;             // the folder of the day folders: SurveyRoot()
    QDate startDate;                // the date of the session's day folders: the clock's date at start
    std::function<QDateTime()> now; // the clock that dates folders, file names and records: the system clock
    // The monotonic milliseconds (never 0) that time the receivers' silence, the position's age and the
    // map tick: MonotonicTick().
    std::function<long long()> tick;
    TDialogSeam* dialogs = nullptr; // message boxes and file dialogs: the program's seam, Dialogs()
    // Milliseconds between the drawing's recovery copies (DrawingRecovery.h): 30 s, so that a copy
    // is never a minute behind.
    int recoveryInterval = 0;
    // The NTRIP window's; its settings file, survey root, session folders, clock and dialogs default to
    // the ones above.
    TNTRIPSettingsEnvironment ntrip;
};

class TSondaraWindows {
  public:
    explicit TSondaraWindows(TSondaraEnvironment environment = {});
    // Closes both serial ports while every window still exists, then destroys the windows, the
    // main window last.
    ~TSondaraWindows();
    TSondaraWindows(const TSondaraWindows&) = delete;
    TSondaraWindows& operator=(const TSondaraWindows&) = delete;

    // The environment with its defaults filled in.
    const TSondaraEnvironment Environment;
    QDateTime Now() const { return Environment.now(); }
    long long Tick() const { return Environment.tick(); }
    TDialogSeam& Dialogs() const { return *Environment.dialogs; }
    // The session's day folders (the start date's, under the survey root).
    const SessionPaths& Paths() const { return paths_; }
    // The day's event log: the session's LOG folder + the clock's date + " Events.log".
    QString EventLogPath() const;
    // Appends an "Auto Event" record stamped with the clock to the day's event log; a log that cannot
    // be opened is skipped.
    void LogAutoEvent(const QString& text) const;

    const QString& IniFileName() const { return Environment.iniFileName; }
    TDisplayValues Display;
    // Numbers read from settings texts per line or per tick; a text that does not convert is reported
    // once, in the message window and the event log.
    TSettingNumbers Numbers;

    std::unique_ptr<TSondaraMainWindow> FNav;
    std::unique_ptr<TNavigationSettingsWindow> Navset;
    std::unique_ptr<TVesselShapeWindow> FShape;
    std::unique_ptr<TDeviceSettingsWindow> FGPS;
    std::unique_ptr<TRealtimeWindow> fRealtime;
    std::unique_ptr<TMessageWindow> FMsg;
    std::unique_ptr<TOffsetsWindow> Offsets;
    std::unique_ptr<TSondaraAboutWindow> formAbout;
    std::unique_ptr<TSvpWindow> fSVP;
    std::unique_ptr<TRunlineWindow> fRunline1;
    std::unique_ptr<TLatencyWindow> fLatency;
    std::unique_ptr<TEchogramWindow> fCanvas;
    std::unique_ptr<TThemeWindow> fTheme;
    std::unique_ptr<TBatteryWindow> fJoystick;
    std::unique_ptr<TSvpGraphWindow> fSVPGraph;
    // Shows the live survey's NTRIP client with its settings and log, and owns its report window
    // (fRTCMParsing, created on demand by this window).
    std::unique_ptr<TNTRIPSettingsWindow> frmNTRIPSettings;

    // Creates the NTRIP window anew when it is gone (its users re-create it on demand).
    TNTRIPSettingsWindow& NTRIPSettings();

    // The live survey: the ports, the timers, the survey logs. Created before the windows and
    // destroyed after them.
    TSurveySession& Session() const { return *session_; }

    // ---- The chart and the live survey, for the other windows ----------------------------------
    // Each does nothing (or gives none) while the main window is gone.
    // The drawing canvas.
    TVarnelCanvas* Canvas() const;
    // The main window as a widget, to place a window over it.
    QWidget* MainWidget() const;
    // Where a window goes while it has no stored place: a free place on the screen (FindFreePlace).
    std::optional<QPoint> FirstStartPlace(const QWidget& window) const;
    // The language of the bilingual windows: Turkish unless the main window says otherwise.
    bool TurkishChosen() const;
    // The drawing's save, as File > Save does it.
    void SaveDrawing();
    // The chart's zoom buttons.
    void ZoomIn();
    void ZoomOut();
    // The real-time button as it shows while recording or not.
    void ShowRealtimeState(bool recording);
    // Ends any drawing under way on the canvas and lets the map timer run again.
    void EndCanvasDrawing();
    // Id of the canvas layer of that name, opened when missing, else emptied; -1 without a canvas.
    int OpenEmptyLayer(const QString& name);
    // The chart alone (no tool bars, menu, status bar, frame or panels over it), or everything back.
    void ShowChartOnly(bool chartOnly);
    // The GNSS receiver's port (the session's).
    TVarnelSerialGPS* GpsPort() const;
    // The map and echogram timers' intervals (ms), and whether the echogram timer runs.
    void SetMapInterval(int milliseconds);
    void SetEchogramInterval(int milliseconds);
    bool EchogramRunning() const;
    // Whether the device settings' monitors take the lines the ports receive (not while the user
    // holds the mouse on one).
    void SetMonitorUpdates(bool allowed);

  private:
    SessionPaths paths_;
    std::unique_ptr<TSurveySession> session_;
};

} // namespace varnel
