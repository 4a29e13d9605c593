// TSurveySession: Sondara's live survey without its windows, and the one place that decides about it.
// It owns the GNSS receiver's and the echo sounder's serial components, binds their events and judges
// what they bring: the sentences and positions, the offsets, the depth telegrams with their correction
// and the survey logs' rows, the vessel's grid position and the track, the start and stop of real-time
// mode, lost ports and their return, the hand-over of the GNSS port to its NTRIP client. It reads
// the typed settings the settings windows write (Settings) and tells its views what happened through
// its signals; the windows only show it.
#pragma once

#include "platform/AppendLog.h"
#include "platform/SurveyFolders.h"
#include "survey/DepthTelegram.h"
#include "survey/LiveState.h"
#include "survey/MapTick.h"
#include "survey/OffsetValues.h"
#include "survey/SurveySettings.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace varnel {

class TVarnelSerialGPS;
class TVarnelNTRIPClient;
class TCorrectionPort;
struct TDepthRow;
struct TNmeaSentence;
namespace testing {
struct TLiveStateAccess;
}

// What the live survey reads beside its settings: clocks, the day folders and the settings file.
struct TSurveyContext {
    std::function<QDateTime()> now;     // stamps logs, records and rows
    std::function<long long()> tick;    // monotonic ms: silences, the position's age, the map tick
    SessionPaths paths;                 // the day folders; no logs are written while empty
    QString iniFileName;                // the settings file the day's geodesy header is written from
    TSettingNumbers* numbers = nullptr; // reports of settings texts; the session's own when none
};

// The live survey's two serial devices.
enum class TSurveyPort { Gnss, Sensor };

// What one map tick decided: the receiver's status for the panel and, when the last position has a
// grid position, the vessel's place and the track segment that this tick adds. A position older than
// its bound shows as none, as on the rows: no fix quality, antenna height or tide with it.
struct TMapTickResult {
    long long Start = 0;   // the tick it began at
    bool Status = false;   // the settings it needs exist: the receiver's status below is set
    bool Position = false; // the last position stands for the vessel's (not 0,0, within its bound)
    int FixQuality = 0;    // the receiver's while Position, else 0
    int Satellites = 0;
    std::optional<double> RTKAntennaHeight; // none without Position
    QString TideText;                       // the rows' RTK tide: "-" without Position or without an RTK tide
    QString MissingText; // without Position: "No position since hh:mm:ss" ("No position" before any)
    // The status box's text: the status, with the depth while the sounder is on and a depth stands.
    QString OverlayText;
    // The vessel has a grid position: the position it stands for (WGS-84 degrees, south and west
    // negative), its grid place (m) and heading (degrees, the course plus the grid convergence).
    bool Vessel = false;
    double Latitude = 0, Longitude = 0;
    double Easting = 0, Northing = 0, Heading = 0;
    std::optional<TTrackRule::TStep> Track;
    // With the vessel, what the chart draws beside it: the vessel's shape as read for the run, the
    // corrected depths (m, the high-frequency or only channel and the low-frequency one; 0 while none
    // stands) and the speed (knots).
    TVesselShape Shape;
    double DepthHi = 0, DepthLo = 0, SpeedKnots = 0;
};

class TSurveySession : public QObject {
    Q_OBJECT

  public:
    explicit TSurveySession(TSurveyContext context, QObject* parent = nullptr);
    // A session without day folders or settings file (no survey logs, no geodesy header).
    TSurveySession(std::function<QDateTime()> now, std::function<long long()> tick,
                   QObject* parent = nullptr);
    ~TSurveySession() override;
    TSurveySession(const TSurveySession&) = delete;
    TSurveySession& operator=(const TSurveySession&) = delete;

    TVarnelSerialGPS* ZGPS1 = nullptr;   // GNSS receiver
    TVarnelSerialGPS* ZSENSOR = nullptr; // echo sounder
    QTimer* tMap = nullptr;              // map timer, 500 ms: started and stopped only through the gate
    QTimer* tEchogram = nullptr;         // echogram timer, 200 ms: runs from the start
    // The device settings' monitors take the received lines (not while the user holds one).
    bool MemoUpdateAllowed = true;
    // The settings the live survey reads, as the settings windows last wrote them.
    TSurveySettings Settings;
    // The NTRIP client: the GNSS port is handed to it while real time runs and it gets every position
    // (the NTRIP window shows it, its settings and its log).
    TVarnelNTRIPClient* Corrections = nullptr;
    // An exception raised while the session handles a port's event: it goes no further than this (the
    // port goes on with its later lines).
    std::function<void(std::exception_ptr)> OnHandlerError;

    // The session's state as it last decided; only the session writes it.
    const TLiveState& Live() const { return live_; }
    const SessionPaths& Paths() const { return context_.paths; }
    TSettingNumbers& Numbers() { return *numbers_; }
    QDateTime Now() const { return context_.now(); }
    long long Tick() const { return context_.tick(); }
    // Appends an "Auto Event" record to the day's event log (none without day folders).
    void LogEvent(const QString& text) const;

    // ---- Real-time mode ----------------------------------------------------------------------------
    // Starts real time: the day's geodesy header, the port settings into both components, the GNSS
    // port opened (an empty port setting or a port that does not open is told and nothing starts),
    // the offsets read, the echo sounder opened while it is switched on, the GNSS port handed to the
    // NTRIP client. True when real time runs.
    bool StartRealtime();
    // Stops real time: the NTRIP client lets go of the GNSS port before both ports close.
    void StopRealtime();
    bool Realtime() const;
    // Real time shows as recording: set by the start and the GNSS port's opening, cleared by a start
    // that fails and by the GNSS port's closing.
    bool Recording() const { return recording_; }
    // The GNSS port's settings into its component, as the port tab's "Set" button does; the same for
    // the echo sounder's.
    void ApplyGpsPortSettings();
    void ApplySensorPortSettings();
    // Hands the open GNSS port and the receiver's last position to the NTRIP client (the NTRIP menu
    // command).
    void HandGpsPortToCorrections();

    // ---- The receiver's events ---------------------------------------------------------------------
    void GnssConnected();
    void GnssDisconnected();
    void GnssIdle();
    void GnssTimeout();
    void GnssLost(const QString& reason);
    void GnssBack();
    void GnssSent(const std::string& text);
    // One received line, decoded once by the receiver (it takes the line into its state after this).
    void GnssLine(const std::string& text, const TNmeaSentence& sentence);
    void GnssPosition(double latitude, double longitude, double altitude);
    void GnssSpeed(long double kilometresPerHour);
    // Copies the offsets into the live values; a text that does not convert keeps the last value, a
    // sound velocity counts only above 0. A change of the offsets in use is noted in the event log
    // and stored in the settings file at once, so a restart after a crash goes on with them.
    void ReadOffsets();
    // The offsets the rows are corrected and logged with, as last taken.
    const TOffsetsInUse& OffsetsInUse() const { return offsetsInUse_; }

    // ---- The echo sounder's events -----------------------------------------------------------------
    // One received line, e.g. "$SDDPT,12.3,0.5*hh" for "NMEA DPT": taken when it carries the chosen
    // type's marker, scanned with the chosen format, corrected and logged. Only a telegram that gives
    // a depth (a row) restarts the watchdog.
    void SensorLine(const std::string& text);
    void SensorLost(const QString& reason);
    void SensorBack();

    // ---- Map ticks ---------------------------------------------------------------------------------
    // One tick: the receiver's status and the overlay text, the vessel's grid position and heading,
    // the track rule. Emits MapTicked with what it decided.
    void MapTick();
    // The grid position of a WGS-84 position on the chosen projection with the cached values (the map
    // tick's and each depth row's own). Why there is none is reported once per start and told through
    // GridStatusChanged while it lasts; a position of 0,0 has none without a reason.
    TGridPosition GridPositionOf(double latitude, double longitude, double altitude);
    std::optional<TGridCache> GridCache; // read at the first tick that can read it
    TTrackRule Track;
    int LatencyCount = 0;
    double LatencyAverage = 0.0;
    // Counts a tick that took `elapsed` ms into the running average, which it returns.
    double NoteLatency(long long elapsed);

    // ---- Map timer gate ----------------------------------------------------------------------------
    // tMap runs exactly while it is wanted and no shape is being drawn on the canvas.
    void SetMapTimerWanted(bool wanted);
    bool MapTimerWanted() const { return mapWanted_; }
    void SetShapeDrawing(bool drawing);
    bool ShapeDrawing() const { return shapeDrawing_; }

    // ---- Echogram timer ----------------------------------------------------------------------------
    // The watchdog of the echo sounder (SensorSilent and no depth when no telegram gave one within its
    // bound), then the depth of a telegram received since the last tick (EchogramSample while the
    // sounder's port is open).
    void tEchogramTimer();

    // ---- Ports -------------------------------------------------------------------------------------
    // Closes both ports; a port that fails to close does not stop the other. The NTRIP client lets
    // go of the GNSS port first.
    void ClosePorts();
    // Closes both ports (raising their events) and unbinds every event of the two components.
    void ReleasePorts();

    // ---- Survey logs -------------------------------------------------------------------------------
    void LogCoordinatesRow(const TDepthRow& row);
    void LogXyzRow(double easting, double northing, double elevation);
    // The status texts of the survey logs and the raw port logs that cannot be written now.
    QStringList FailingLogs() const;

  signals:
    // ---- Texts -------------------------------------------------------------------------------------
    // A device status text (kept as the last message and logged): shown as the message window's line.
    void Told(const QString& text);
    // A line added to the message window's list.
    void Noted(const QString& text);
    // A log started or stopped failing.
    void LogChanged(const TAppendingLog& log);
    // The ports that are lost now and since when, by the session's clock ("GNSS port lost since
    // hh:mm:ss: <reason>", one per port, joined by "; "); empty once they are back and while real time
    // does not run.
    void PortStatusChanged(const QString& text);

    // ---- Real time and the receiver ----------------------------------------------------------------
    // Real time started (`sensor`: the echo sounder is switched on) or stopped.
    void RealtimeStarted(bool sensor);
    void RealtimeStopped();
    // The real-time button's state.
    void RecordingChanged(bool recording);
    // A line of the receiver for its monitor.
    void GnssLineReceived(const std::string& text);
    // No position comes from the receiver any more (idle, lost).
    void GnssDropped();
    // Data came again after a silence.
    void GnssRecovered();
    void GnssSilent();
    // The fix quality shown: the receiver's while its position stands for the vessel's, else 0.
    void FixQualityChanged(int quality);
    // The receiver's speed event, knots.
    void SpeedChanged(long double knots);
    // Why the rows and the views have no position ("No position since hh:mm:ss"); empty while they
    // have one.
    void PositionStatusChanged(const QString& text);
    // Why the last position has no grid position ("No grid position: <reason>"); empty while it has.
    void GridStatusChanged(const QString& text);
    // The map tick's outcome.
    void MapTicked(const TMapTickResult& result);
    // The GNSS port was handed to the NTRIP client (its device path) or withdrawn (empty).
    void CorrectionPortChanged(const QString& portName);
    // A position went to the NTRIP client.
    void CorrectionPosition(double latitude, double longitude);

    // ---- The echo sounder --------------------------------------------------------------------------
    // A line arrived from the sounder, a telegram or not.
    void SensorHeard(const std::string& text);
    // A telegram gave a depth (a row); `first` for the first since the start or the last silence.
    void DepthHeard(bool first);
    // No telegram gave a depth within the watchdog's time: no depth stands any more.
    void SensorSilent();
    // Why the rows and the views have no depth ("No depth since hh:mm:ss", the last row's time, or
    // "No depth" before any), from the watchdog's report until the next row; empty while real time
    // does not run.
    void DepthStatusChanged(const QString& text);
    // The sounder's port device failed or went away: no depth any more.
    void SensorDropped();
    // A battery voltage from a telegram that carries one.
    void BatteryVoltage(double volts);
    // The corrected depths (none: "---").
    void DepthsChanged(std::optional<double> high, std::optional<double> low);
    // The shallow-water alarm's verdict for a telegram (not None).
    void DepthAlarmChanged(TDepthAlarm alarm);
    // A corrected depth (m, high-frequency or only channel) for the echogram.
    void EchogramSample(double depth);
    // Why the depths are logged without correction ("Depths logged without correction: no valid sound
    // velocity"), while they are; empty once a telegram is corrected and while real time does not run.
    void CorrectionStatusChanged(const QString& text);

  private:
    // Tests and benchmarks arrange the state before they drive an event.
    friend struct testing::TLiveStateAccess;

    void BindPorts();
    template <typename F> void Handle(F&& step) noexcept;
    void Tell(const QString& text);
    void DropGnssPosition();
    // Whether the receiver's last position stands for the vessel's now: one that is not 0,0, from a
    // GGA no older than its bound. The rows and what the views show of the position follow it.
    bool PositionStands() const;
    // Tells the views since when there is no position (empty while there is one), when it changes.
    void TellPositionStatus(bool position);
    // The fix quality shown with `position`, told when it changes.
    int ShowFixQuality(bool position);
    void SetRecording(bool recording);
    std::optional<TTelegramValues> ReadSensorTelegram(const std::string& text, const QString& type,
                                                      const QString& scanFormat);
    TDepthCorrection CorrectSoundings(const TTelegramValues& values);
    // A telegram gave a depth: the watchdog starts again and the depth stands.
    void HearDepth();
    // No depth stands: the live depths are cleared.
    void ForgetDepths();
    void TellDepthStatus(const QString& status);
    // Takes `inUse` as the offsets in use; a change is noted in the event log and stored.
    void TakeOffsetsInUse(const TOffsetsInUse& inUse);
    void KeepSoundings(const TDepthCorrection& depths, const QString& type);
    void LogSoundings(const TTelegramValues& values, const TDepthCorrection& depths, const QString& type);
    bool ReadGridSettings(TProjectionKind kind, QString* reason);
    void UpdateMapTimer();

    TLiveState live_;
    TSurveyContext context_;
    std::unique_ptr<TSettingNumbers> ownNumbers_;
    TSettingNumbers* numbers_;
    // The survey logs' writing states (the raw port logs keep theirs in the serial components).
    TAppendingLog coordinatesLog_{QStringLiteral("Coordinates log"), QStringLiteral("rows")};
    TAppendingLog xyzLog_{QStringLiteral("Simple XYZ log"), QStringLiteral("rows")};
    bool mapWanted_ = false;
    bool shapeDrawing_ = false;
    bool recording_ = false;
    void HandGpsPort(bool hand);
    std::unique_ptr<TCorrectionPort> gpsHandle_; // the GNSS port as the NTRIP client holds it
    QString gridStatus_;
    QString positionStatus_;
    // The lost ports, in TSurveyPort's order: since when and why; none while the port is open.
    struct TLostPort {
        QDateTime Since;
        QString Reason;
    };
    std::array<std::optional<TLostPort>, 2> lostPorts_;
    QString portStatus_;
    void SetPortLost(TSurveyPort port, std::optional<QString> reason);
    // The last telegram's depths had no valid sound velocity, no valid draft.
    bool noSoundVelocity_ = false;
    bool noDraft_ = false;
    QString correctionStatus_;
    void ShowCorrectionStatus();
    QString depthStatus_;
    TOffsetsInUse offsetsInUse_;
};

} // namespace varnel
