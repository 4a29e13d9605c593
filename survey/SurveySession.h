// TSurveySession: Sondara's live survey without its windows. It owns the GNSS receiver's and the echo
// sounder's serial components, the map and echogram timers with the map timer's gate, the echogram
// tick's watchdog, the survey logs' appenders, what the map ticks keep for the program run and the
// settings the live handlers read (written by the settings windows). The windows object owns it; the
// main window binds the ports' events and draws what the timers report.
#pragma once

#include "platform/AppendLog.h"
#include "survey/MapTick.h"
#include "survey/SurveySettings.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QTimer;

namespace varnel {

struct TLiveState;
class TVarnelSerialGPS;
struct SessionPaths;
struct TDepthRow;

class TSurveySession : public QObject {
    Q_OBJECT

  public:
    // `live` outlives the session; `now` stamps the logs' failures and recoveries; `tick` (monotonic
    // milliseconds) times the echo sounder's silence.
    TSurveySession(TLiveState& live, std::function<QDateTime()> now, std::function<long long()> tick,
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

    // ---- Map timer gate --------------------------------------------------------------------------
    // tMap runs exactly while it is wanted (set and cleared by the real-time handlers) and no shape
    // is being drawn on the canvas.
    void SetMapTimerWanted(bool wanted);
    bool MapTimerWanted() const { return mapWanted_; }
    void SetShapeDrawing(bool drawing);
    bool ShapeDrawing() const { return shapeDrawing_; }

    // ---- Map ticks: what lives for the program run -------------------------------------------------
    std::optional<TGridCache> GridCache; // read at the first tick that can read it
    TTrackRule Track;
    int LatencyCount = 0;
    double LatencyAverage = 0.0;
    // Counts a tick that took `elapsed` ms into the running average, which it returns.
    double NoteLatency(long long elapsed);

    // ---- Echogram timer ----------------------------------------------------------------------------
    // The watchdog of the echo sounder (SensorSilent when it fell silent), then the depth of a telegram
    // received since the last tick (EchogramSample while the sounder's port is open).
    void tEchogramTimer();

    // ---- Ports -------------------------------------------------------------------------------------
    // Closes both ports; a port that fails to close does not stop the other.
    void ClosePorts();
    // Closes both ports (raising their events) and unbinds every event of the two components.
    void ReleasePorts();

    // ---- Survey logs -------------------------------------------------------------------------------
    // One row into the day's coordinates log, whole or not at all.
    void LogCoordinatesRow(const SessionPaths& paths, const TDepthRow& row);
    // One row (grid metres, elevation = tide − depth) into the day's simple XYZ log.
    void LogXyzRow(const SessionPaths& paths, double easting, double northing, double elevation);
    // The status texts of the survey logs and the raw port logs that cannot be written now.
    QStringList FailingLogs() const;

  signals:
    // A log started or stopped failing.
    void LogChanged(const TAppendingLog& log);
    // The echo sounder sent nothing within the watchdog's time.
    void SensorSilent();
    // A corrected depth (m, high-frequency or only channel) for the echogram.
    void EchogramSample(double depth);

  private:
    void UpdateMapTimer();

    TLiveState& live_;
    std::function<long long()> tick_;
    // The survey logs' writing states (the raw port logs keep theirs in the serial components).
    TAppendingLog coordinatesLog_{QStringLiteral("Coordinates log"), QStringLiteral("rows")};
    TAppendingLog xyzLog_{QStringLiteral("Simple XYZ log"), QStringLiteral("rows")};
    bool mapWanted_ = false;
    bool shapeDrawing_ = false;
};

} // namespace varnel
