// The values of Sondara's live survey: the survey session's own state (TSurveySession::Live), written
// only by the session as it decides; the views read it. What only the windows keep (the chart's
// layers, the follow flag, the status box) is the main window's (LiveView.h). Angles in decimal
// degrees, lengths in metres, ticks in milliseconds of the monotonic tick counter.
#pragma once

#include "survey/PositionAge.h"

#include <QString>
#include <optional>

namespace varnel {

struct TLiveState {
    // Position event: WGS-84, south and west negative; both 0 while the GNSS port is idle.
    double GGALatitude = 0.0;
    double GGALongitude = 0.0;
    double GGAAltitude = 0.0;
    // The GGA sentences' ticks: a depth row carries the position only while the last GGA is recent.
    TPositionAge PositionAge;
    // GNSS sentence handler.
    double GyroHeading = 0.0;      // from HDT
    double SpeedKnots = 0.0;       // from RMC or VTG
    double RTKAntennaHeight = 0.0; // GGA altitude + geoid separation of the last RTK-fixed GGA
    // RTKAntennaHeight − AntennaHeight at the last RTK-fixed GGA; none when that had no antenna height.
    std::optional<double> RTKTide = 0.0;
    // The receiver component's last speed event, knots (the real-time panel shows it).
    double ReceiverSpeedKnots = 0.0;
    // Copies of the offsets window's values (sound velocity m/s, antenna height m, tide m); the depth
    // path reads the draft at each telegram. The antenna height is none while its text is not a number
    // (no last value stands in for it).
    double SoundVelocity = 0.0;
    std::optional<double> AntennaHeight = 0.0;
    double ManualTide = 0.0;
    // Depth handler.
    double DepthAlarm = 0.0;  // shallow-water alarm depth
    double TrueDepthHi = 0.0; // corrected depth, high-frequency (or only) channel
    double TrueDepthLo = 0.0; // corrected depth, low-frequency channel
    bool NewDepth = false;    // a telegram arrived since the last echogram tick
    // Map timer.
    double VesselEasting = 0.0; // grid m
    double VesselNorthing = 0.0;
    double VesselHeading = 1e-9; // gyro or GNSS course plus grid convergence
    double GridConvergence = 0.0;
    // True while the vessel's grid position is that of the last tick's fix; cleared with position 0,0
    // and by every tick that projects nothing. Depth rows project their own position instead.
    bool HasGridPosition = false;
    // Real-time mode and device watch.
    int RealtimeState = 0; // 0 stopped, 1 started
    qint64 GpsStartTick = 0;
    qint64 LastGpsTick = 0;
    qint64 SensorStartTick = 0;
    // The echo sounder's watchdog follows the rows: only a telegram that gives a depth restarts it.
    qint64 LastSensorTick = 0; // that telegram's tick
    QDateTime LastDepthTime;   // its local time; invalid before the first
    bool SensorWatchdogFired = false;
    bool SensorSeen = false; // a telegram gave a depth since the start or the last silence
    int LastFixQuality = 0;
    QString LastMessage;
};

} // namespace varnel
