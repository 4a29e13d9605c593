/*
 * Builds the live survey session and runs its real-time start and stop, the reporting of lost
 * ports, the map timer gate, the echogram tick and the survey log appends. The constructor creates
 * both timers and both serial components, gives every log and port the context's clock, and binds
 * the port events. Every timer and port event passes through Handle, so a handler's exception
 * never reaches the port or Qt's event loop. StartRealtime opens the GNSS port before the sounder
 * and hands that port to the NTRIP client last. StopRealtime takes the handle back before either
 * port closes.
 */
#include "survey/SurveySession.h"

#include "platform/IniFile.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/DeviceSettings.h"
#include "survey/Echogram.h"
#include "survey/GeodeticSettings.h"
#include "survey/SurveyFiles.h"

#include <QTimer>
#include <QtGlobal>

namespace varnel {

// Empty paths and settings file name leave LogEvent, the survey logs and the geodesy header with
// nothing to do; a null numbers pointer makes the session create its own.
TSurveySession::TSurveySession(std::function<QDateTime()> now, std::function<long long()> tick,
                               QObject* parent)
    : TSurveySession(TSurveyContext{std::move(now), std::move(tick), {}, {}, nullptr}, parent) {}

TSurveySession::TSurveySession(TSurveyContext context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {
    // Numbers passed in are only borrowed. The session's own instance emits Told and logs each
    // report, but unlike Tell it does not replace the last message.
    if (context_.numbers) {
        numbers_ = context_.numbers;
    } else {
        ownNumbers_ = std::make_unique<TSettingNumbers>([this](const QString& line) {
            emit Told(line);
            LogEvent(line);
        });
        numbers_ = ownNumbers_.get();
    }
    tMap = new QTimer(this);
    tMap->setObjectName(QStringLiteral("tMap"));
    // The map timer is not started here; only UpdateMapTimer starts or stops it.
    tMap->setInterval(500);
    tEchogram = new QTimer(this);
    tEchogram->setObjectName(QStringLiteral("tEchogram"));
    tEchogram->setInterval(200);
    // The echogram timer runs from construction, before any real time.
    tEchogram->start();
    connect(tMap, &QTimer::timeout, this, [this] { Handle([this] { MapTick(); }); });
    connect(tEchogram, &QTimer::timeout, this, [this] { Handle([this] { tEchogramTimer(); }); });

    ZGPS1 = new TVarnelSerialGPS(this);
    ZGPS1->setObjectName(QStringLiteral("ZGPS1"));
    ZSENSOR = new TVarnelSerialGPS(this);
    ZSENSOR->setObjectName(QStringLiteral("ZSENSOR"));
    ZGPS1->RawLog = TAppendingLog(QStringLiteral("GNSS raw log"));
    ZSENSOR->RawLog = TAppendingLog(QStringLiteral("Echo-sounder raw log"));
    // All four logs, two survey logs and two raw logs, share one change handler and the session's
    // clock.
    for (TAppendingLog* log : {&ZGPS1->RawLog, &ZSENSOR->RawLog, &coordinatesLog_, &xyzLog_}) {
        // A log's failure (with its reason) and its recovery (with the count of records lost) are told.
        log->OnChange = [this](const TAppendingLog& changed) {
            Tell(changed.Failing() ? changed.StatusText() : changed.RecoveredText());
            emit LogChanged(changed);
        };
        log->Clock = context_.now;
    }
    // Raw-log stamps.
    for (TVarnelSerialGPS* port : {ZGPS1, ZSENSOR}) {
        port->Clock = context_.now;
        port->LogTimeFormat = kRawLogTimeFormat;
        port->LogDateFormat = kRawLogDateFormat;
    }
    BindPorts();
    Corrections = new TVarnelNTRIPClient(this);
    Corrections->setObjectName(QStringLiteral("Corrections"));
}

// ReleasePorts closes both ports and clears their handlers before the session's members go away.
TSurveySession::~TSurveySession() {
    ReleasePorts();
    // The client's connection ends while the session still stands.
    delete Corrections;
    Corrections = nullptr;
}

// Handle is noexcept, so nothing may escape it. An exception from the step goes to OnHandlerError,
// or becomes a warning without one. An exception thrown by OnHandlerError itself is also caught
// and warned about.
template <typename F> void TSurveySession::Handle(F&& step) noexcept {
    try {
        std::forward<F>(step)();
    } catch (...) {
        if (OnHandlerError) {
            try {
                OnHandlerError(std::current_exception());
            } catch (...) {
                qWarning("Survey event handler failed");
            }
        } else {
            qWarning("Survey event handler failed");
        }
    }
}

void TSurveySession::BindPorts() {
    // Each event is handled here and goes no further: the port goes on with its later lines.
    ZGPS1->OnConnect = [this](QObject*, int) { Handle([this] { GnssConnected(); }); };
    ZGPS1->OnDisconnect = [this](QObject*, int) { Handle([this] { GnssDisconnected(); }); };
    ZGPS1->OnIdle = [this](QObject*) { Handle([this] { GnssIdle(); }); };
    ZGPS1->OnTimeout = [this](QObject*) { Handle([this] { GnssTimeout(); }); };
    ZGPS1->OnNewCommand = [this](QObject*, const std::string& text, const TNmeaSentence& sentence) {
        // Handle runs the step before returning, so the reference captures of the event's
        // arguments still hold.
        Handle([&] { GnssLine(text, sentence); });
    };
    ZGPS1->OnPosition3DChange = [this](QObject*, long double latitude, long double longitude,
                                       long double altitude) {
        Handle([&] {
            // The receiver's long double coordinates are narrowed to double here.
            GnssPosition(static_cast<double>(latitude), static_cast<double>(longitude),
                         static_cast<double>(altitude));
        });
    };
    ZGPS1->OnSpeedChange = [this](QObject*, long double speed) { Handle([&] { GnssSpeed(speed); }); };
    ZGPS1->OnSend = [this](QObject*, const std::string& text) { Handle([&] { GnssSent(text); }); };
    ZGPS1->OnPortLost = [this](QObject*, const QString& reason) { Handle([&] { GnssLost(reason); }); };
    ZGPS1->OnPortBack = [this](QObject*, int) { Handle([this] { GnssBack(); }); };
    ZSENSOR->OnNewCommand = [this](QObject*, const std::string& text, const TNmeaSentence&) {
        Handle([&] { SensorLine(text); });
    };
    ZSENSOR->OnPortLost = [this](QObject*, const QString& reason) { Handle([&] { SensorLost(reason); }); };
    ZSENSOR->OnPortBack = [this](QObject*, int) { Handle([this] { SensorBack(); }); };
}

void TSurveySession::TakeOffsetsInUse(const TOffsetsInUse& inUse) {
    // An empty note means no change: the offsets in use stay and nothing is logged or written.
    const QString note = OffsetsInUseNote(offsetsInUse_, inUse);
    if (note.isEmpty()) return;
    offsetsInUse_ = inUse;
    LogEvent(note);
    // The change is kept and logged even without a settings file; only the store is skipped.
    if (context_.iniFileName.isEmpty()) return;
    TIniFile ini(context_.iniFileName);
    if (!WriteOffsetsInUse(ini, inUse))
        Tell(QStringLiteral("The offsets in use could not be stored in ") + context_.iniFileName);
}

void TSurveySession::LogEvent(const QString& text) const {
    // Without day folders nothing is logged; no error is raised.
    if (context_.paths.LogFolder.isEmpty()) return;
    LogAutoEvent(text, context_.paths, Now());
}

void TSurveySession::Tell(const QString& text) {
    // Tell keeps the text as the last message, then shows and logs it; LogEvent alone only logs.
    live_.LastMessage = text;
    emit Told(text);
    LogEvent(text);
}

void TSurveySession::SetRecording(bool recording) {
    recording_ = recording;
    emit RecordingChanged(recording);
}

// ---------------------------------------------------------------------------------------------------
// Real-time mode

bool TSurveySession::Realtime() const {
    // StartRealtime sets the state to 1 and StopRealtime to 0; any nonzero value counts as
    // running.
    return live_.RealtimeState != 0;
}

void TSurveySession::ApplyGpsPortSettings() {
    if (!Settings.Device) return;
    // The raw log's file name takes the date from Now() at the time of the call, so applying the
    // settings on a later day switches to that day's file.
    ApplyPortTab(Settings.Device->GpsPort, *ZGPS1,
                 PortLogFileName(context_.paths.LogFolder, kGnssLogSuffix, Now().date()));
}

void TSurveySession::ApplySensorPortSettings() {
    if (!Settings.Device) return;
    ApplyPortTab(Settings.Device->SensorPort, *ZSENSOR,
                 PortLogFileName(context_.paths.LogFolder, kSensorLogSuffix, Now().date()));
}

bool TSurveySession::StartRealtime() {
    TLiveState& live = live_;
    // Without device settings nothing is applied, gpsEmpty stays empty, and the GNSS port opens
    // with whatever its component already holds.
    const std::optional<TDeviceSettingsValues>& device = Settings.Device;
    if (device) {
        // The day's geodesy header; a file that cannot be written does not stop the start.
        if (!context_.iniFileName.isEmpty() && !context_.paths.LogFolder.isEmpty()) {
            // Any std::exception from the geodesy header is told, and the start continues.
            try {
                const QDateTime now = Now();
                WriteGeodesyLog(GeodesyLogPath(context_.paths.LogFolder, now.date()),
                                TIniFile(context_.iniFileName), now);
            } catch (const std::exception& e) {
                Tell(QString::fromStdString(e.what()));
            }
        }
        ApplyGpsPortSettings();
        ApplySensorPortSettings();
    }
    // A port setting that is empty (a first start) or a port that does not open is told, and
    // nothing starts.
    const QString gpsEmpty = device ? EmptyPortSetting(device->GpsPortTexts) : QString();
    if (!gpsEmpty.isEmpty()) {
        Tell(QStringLiteral("GPS port: ") + gpsEmpty);
        SetRecording(false);
        return false;
    }
    ZGPS1->Open();
    // Open's success is judged by Connected; LastError gives the reason when it stays false.
    if (!ZGPS1->Connected) {
        Tell(QStringLiteral("GPS port ") + ZGPS1->DevicePath() + QStringLiteral(" could not be opened: ") +
             ZGPS1->LastError);
        SetRecording(false);
        return false;
    }
    // The watch of the GNSS data, and the offsets as they stand now. Grid settings that still do not
    // convert are reported again at this start.
    ForgetGridTextReports(*numbers_);
    live.GpsStartTick = Tick();
    ReadOffsets();
    // The echo sounder.
    const bool sensor = device && device->SensorOn;
    if (sensor) {
        const QString sensorEmpty = EmptyPortSetting(device->SensorPortTexts);
        // The sounder opens only when its port setting is filled in. Otherwise the failure line
        // carries the empty-setting text in place of LastError.
        if (sensorEmpty.isEmpty()) ZSENSOR->Open();
        const QString line = ZSENSOR->Connected
                                 ? QStringLiteral("ZSENSOR Open called on port: ") + ZSENSOR->DevicePath()
                                 : QStringLiteral("ZSENSOR Open failed: ") +
                                       (sensorEmpty.isEmpty() ? ZSENSOR->LastError : sensorEmpty);
        emit Noted(line);
        // A failed sounder open is both noted and logged; a successful one is only noted.
        if (!ZSENSOR->Connected) LogEvent(line);
        // StopRealtime stopped this timer, so it is started again, and the watchdog's start tick
        // and fired flag are reset with it.
        tEchogram->start();
        live.SensorStartTick = Tick();
        live.SensorWatchdogFired = false;
    }
    SetMapTimerWanted(true);
    LogEvent(QStringLiteral("Realtime STARTED"));
    // The state becomes running only after every step that can fail has passed.
    live.RealtimeState = 1;
    // The corrections reach the receiver while real time runs.
    HandGpsPort(true);
    emit RealtimeStarted(sensor);
    return true;
}

void TSurveySession::StopRealtime() {
    TLiveState& live = live_;
    // The NTRIP client writes nothing more into the GNSS port before it closes.
    HandGpsPort(false);
    ZGPS1->Close();
    ZSENSOR->Close();
    SetMapTimerWanted(false);
    tEchogram->stop();
    // Every tick and flag goes back to zero, so the next start's watchdogs do not count from this
    // run.
    live.SensorSeen = false;
    live.LastSensorTick = 0;
    live.SensorStartTick = 0;
    live.SensorWatchdogFired = false;
    live.LastGpsTick = 0;
    live.GpsStartTick = 0;
    LogEvent(QStringLiteral("Realtime STOPPED"));
    live.RealtimeState = 0;
    // Nothing is lost or logged any more.
    SetPortLost(TSurveyPort::Gnss, std::nullopt);
    SetPortLost(TSurveyPort::Sensor, std::nullopt);
    noSoundVelocity_ = noDraft_ = false;
    ShowCorrectionStatus();
    TellDepthStatus(QString());
    emit RealtimeStopped();
}

void TSurveySession::SetPortLost(TSurveyPort port, std::optional<QString> reason) {
    // A loss told again while the port is still lost keeps its first time.
    std::optional<TLostPort>& lost = lostPorts_[port == TSurveyPort::Gnss ? 0 : 1];
    // A null reason clears the loss. A reason while already lost keeps both the first time and the
    // first reason.
    if (!reason)
        lost.reset();
    else if (!lost)
        lost = TLostPort{Now(), *reason};
    QStringList parts;
    const char* const names[] = {"GNSS port", "Echo sounder port"};
    for (size_t i = 0; i < lostPorts_.size(); ++i)
        if (const std::optional<TLostPort>& l = lostPorts_[i])
            parts << QString::fromLatin1(names[i]) + QStringLiteral(" lost since ") +
                         l->Since.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": ") + l->Reason;
    // The status joins both ports' texts. Example: GNSS lost at 10:15:02 because the device was
    // removed, sounder fine, gives "GNSS port lost since 10:15:02: device removed".
    const QString status = parts.join(QStringLiteral("; "));
    // The signal fires only when the joined text changes, so a loss repeated within the same
    // second does not reach the views again.
    if (status == portStatus_) return;
    portStatus_ = status;
    emit PortStatusChanged(status);
}

void TSurveySession::HandGpsPort(bool hand) {
    std::unique_ptr<TCorrectionPort> handle;
    if (hand) handle = std::make_unique<TCorrectionPortOf<TVarnelSerialGPS>>(ZGPS1);
    // The client receives the new handle, or null, before the previous one is destroyed on the
    // next line.
    Corrections->SetSerialHandle(handle.get());
    gpsHandle_ = std::move(handle); // the previous one is no longer used once the handle changed
    emit CorrectionPortChanged(hand ? ZGPS1->DevicePath() : QString());
}

void TSurveySession::HandGpsPortToCorrections() {
    // This does nothing while the GNSS port is closed. The position is sent only when HasPosition
    // accepts the receiver's last coordinates.
    if (!ZGPS1->Connected) return;
    HandGpsPort(true);
    const double latitude = static_cast<double>(ZGPS1->GetLatitude());
    const double longitude = static_cast<double>(ZGPS1->GetLongitude());
    if (HasPosition(latitude, longitude)) {
        Corrections->UpdatePosition(latitude, longitude, static_cast<double>(ZGPS1->GetAltitude()));
        emit CorrectionPosition(latitude, longitude);
    }
}

// ---------------------------------------------------------------------------------------------------
// Map timer gate

void TSurveySession::SetMapTimerWanted(bool wanted) {
    mapWanted_ = wanted;
    UpdateMapTimer();
}

void TSurveySession::SetShapeDrawing(bool drawing) {
    shapeDrawing_ = drawing;
    UpdateMapTimer();
}

void TSurveySession::UpdateMapTimer() {
    const bool run = mapWanted_ && !shapeDrawing_;
    // A running timer is not restarted: QTimer::start on an active timer would reset its interval
    // and delay the next tick.
    if (run && !tMap->isActive())
        tMap->start();
    else if (!run)
        tMap->stop();
}

double TSurveySession::NoteLatency(long long elapsed) {
    ++LatencyCount;
    // Incremental mean: with an average of 100 ms over 1 tick, a tick of 40 ms gives (1·100 + 40)
    // / 2 = 70.
    LatencyAverage = ((LatencyCount - 1) * LatencyAverage + static_cast<double>(elapsed)) / LatencyCount;
    return LatencyAverage;
}

// ---------------------------------------------------------------------------------------------------
// Echogram timer

void TSurveySession::tEchogramTimer() {
    // The watchdog is checked first, so a sample is still emitted on the tick where the silence is
    // reported.
    if (SensorWatchdogExpired(live_, Tick())) {
        // Past the watchdog's bound no depth stands: the views show none until the next row.
        ForgetDepths();
        Tell(QStringLiteral("Sensor TimeOut."));
        emit SensorSilent();
        TellDepthStatus(NoneSinceText(QStringLiteral("depth"), live_.LastDepthTime));
    }
    if (live_.NewDepth && ZSENSOR->Connected) emit EchogramSample(live_.TrueDepthHi);
    // NewDepth is cleared on every tick, so each depth is sampled at most once. A depth that
    // arrives while the sounder port is closed is dropped.
    live_.NewDepth = false;
}

// ---------------------------------------------------------------------------------------------------
// Ports

void TSurveySession::ClosePorts() {
    // The client gives up the GNSS port only if it currently holds it.
    if (gpsHandle_) HandGpsPort(false);
    for (TVarnelSerialGPS* port : {ZGPS1, ZSENSOR}) {
        try {
            port->Close();
        } catch (...) {
            // A port that fails to close does not stop the rest.
        }
    }
}

// Handlers are cleared after closing, so the close events still reach the session; no later event
// does.
void TSurveySession::ReleasePorts() {
    ClosePorts();
    for (TVarnelSerialGPS* port : {ZGPS1, ZSENSOR}) {
        port->OnConnect = nullptr;
        port->OnDisconnect = nullptr;
        port->OnIdle = nullptr;
        port->OnTimeout = nullptr;
        port->OnNewCommand = nullptr;
        port->OnSend = nullptr;
        port->OnPosition3DChange = nullptr;
        port->OnSpeedChange = nullptr;
        port->OnPortLost = nullptr;
        port->OnPortBack = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Survey logs

namespace {

// Each row whole or not at all; a log that fails is shown until it writes again.
void Append(TAppendingLog& log, const QString& path, const QByteArray& header, const QByteArray& bytes) {
    TAppendResult result;
    // AppendLogRow writes the row; Record keeps the outcome in the log's state.
    AppendLogRow(path, header, bytes, &result);
    log.Record(result);
}

} // namespace

void TSurveySession::LogCoordinatesRow(const TDepthRow& row) {
    // Without a coordinates log path the row is dropped without any report.
    if (context_.paths.CoordinatesLogPath.isEmpty()) return;
    Append(coordinatesLog_, context_.paths.CoordinatesLogPath, CoordinatesLogHeader(),
           CoordinatesLogRow(row));
}

void TSurveySession::LogXyzRow(double easting, double northing, double elevation) {
    // The XYZ folder guards the write, and SimpleXyzLogFile derives the file from the paths.
    if (context_.paths.XyzFolder.isEmpty()) return;
    Append(xyzLog_, SimpleXyzLogFile(context_.paths), SimpleXyzHeader(),
           SimpleXyzRow(easting, northing, elevation));
}

QStringList TSurveySession::FailingLogs() const {
    QStringList failing;
    // Failures are listed in this order: coordinates, XYZ, GNSS raw, sounder raw.
    const TAppendingLog* const logs[] = {&coordinatesLog_, &xyzLog_, &ZGPS1->RawLog, &ZSENSOR->RawLog};
    for (const TAppendingLog* l : logs)
        if (l->Failing()) failing << l->StatusText();
    return failing;
}

} // namespace varnel
