#include "survey/SurveySession.h"

#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/Echogram.h"
#include "survey/LiveState.h"

#include <QTimer>

namespace varnel {

TSurveySession::TSurveySession(TLiveState& live, std::function<QDateTime()> now,
                               std::function<long long()> tick, QObject* parent)
    : QObject(parent), live_(live), tick_(std::move(tick)) {
    tMap = new QTimer(this);
    tMap->setObjectName(QStringLiteral("tMap"));
    tMap->setInterval(500);
    tEchogram = new QTimer(this);
    tEchogram->setObjectName(QStringLiteral("tEchogram"));
    tEchogram->setInterval(200);
    tEchogram->start();

    ZGPS1 = new TVarnelSerialGPS(this);
    ZGPS1->setObjectName(QStringLiteral("ZGPS1"));
    ZSENSOR = new TVarnelSerialGPS(this);
    ZSENSOR->setObjectName(QStringLiteral("ZSENSOR"));
    ZGPS1->RawLog = TAppendingLog(QStringLiteral("GNSS raw log"));
    ZSENSOR->RawLog = TAppendingLog(QStringLiteral("Echo-sounder raw log"));
    for (TAppendingLog* log : {&ZGPS1->RawLog, &ZSENSOR->RawLog, &coordinatesLog_, &xyzLog_}) {
        log->OnChange = [this](const TAppendingLog& changed) { emit LogChanged(changed); };
        log->Clock = now;
    }
    // Raw-log stamps.
    for (TVarnelSerialGPS* port : {ZGPS1, ZSENSOR}) {
        port->Clock = now;
        port->LogTimeFormat = kRawLogTimeFormat;
        port->LogDateFormat = kRawLogDateFormat;
    }
}

TSurveySession::~TSurveySession() {
    ReleasePorts();
}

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
    if (run && !tMap->isActive())
        tMap->start();
    else if (!run)
        tMap->stop();
}

double TSurveySession::NoteLatency(long long elapsed) {
    ++LatencyCount;
    LatencyAverage = ((LatencyCount - 1) * LatencyAverage + static_cast<double>(elapsed)) / LatencyCount;
    return LatencyAverage;
}

void TSurveySession::tEchogramTimer() {
    if (SensorWatchdogExpired(live_, tick_())) emit SensorSilent();
    if (live_.NewDepth && ZSENSOR->Connected) emit EchogramSample(live_.TrueDepthHi);
    live_.NewDepth = false;
}

void TSurveySession::ClosePorts() {
    for (TVarnelSerialGPS* port : {ZGPS1, ZSENSOR}) {
        try {
            port->Close();
        } catch (...) {
            // A port that fails to close does not stop the rest.
        }
    }
}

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

namespace {

// Each row whole or not at all; a log that fails is shown until it writes again.
void Append(TAppendingLog& log, const QString& path, const QByteArray& header, const QByteArray& bytes) {
    TAppendResult result;
    AppendLogRow(path, header, bytes, &result);
    log.Record(result);
}

} // namespace

void TSurveySession::LogCoordinatesRow(const SessionPaths& paths, const TDepthRow& row) {
    Append(coordinatesLog_, paths.CoordinatesLogPath, CoordinatesLogHeader(), CoordinatesLogRow(row));
}

void TSurveySession::LogXyzRow(const SessionPaths& paths, double easting, double northing, double elevation) {
    Append(xyzLog_, SimpleXyzLogFile(paths), SimpleXyzHeader(), SimpleXyzRow(easting, northing, elevation));
}

QStringList TSurveySession::FailingLogs() const {
    QStringList failing;
    const TAppendingLog* const logs[] = {&coordinatesLog_, &xyzLog_, &ZGPS1->RawLog, &ZSENSOR->RawLog};
    for (const TAppendingLog* l : logs)
        if (l->Failing()) failing << l->StatusText();
    return failing;
}

} // namespace varnel
