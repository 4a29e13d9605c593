// The live survey's echo sounder: the depth telegrams, their correction and the survey logs' rows.
#include "platform/NumberText.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/SurveySession.h"

#include <cmath>
#include <limits>

namespace varnel {

namespace {

// Report keys of the depth path (the settings numbers use the settings' labels as theirs).
const QString kFormatKey = QStringLiteral("depth: scan format");
const QString kSoundVelocityKey = QStringLiteral("depth: no sound velocity");
const QString kDraftKey = QStringLiteral("depth: no draft");
const QString kErrorKey = QStringLiteral("depth: error");

} // namespace

void TSurveySession::SensorLine(const std::string& text) {
    // Nothing may escape: the serial component would hold back the chunk's later lines.
    try {
        TLiveState& live = live_;
        emit SensorHeard(text);
        if (Settings.Navigation)
            live.DepthAlarm = ShallowAlarmDepthOf(*Settings.Navigation, *numbers_, live.DepthAlarm);
        if (!Settings.Device) return;
        const QString type = Settings.Device->TelegramType;
        const std::optional<TTelegramValues> values =
            ReadSensorTelegram(text, type, Settings.Device->TelegramFormat);
        if (!values) return;
        if (values->Battery && std::isfinite(*values->Battery)) emit BatteryVoltage(*values->Battery);
        // Lines that give no depth (silence, another telegram, noise) do not keep the depth standing.
        if (ChannelDepth(values->RawHi) || ChannelDepth(values->RawLo)) HearDepth();
        const TDepthCorrection depths = CorrectSoundings(*values);
        KeepSoundings(depths, type);
        LogSoundings(*values, depths, type);
    } catch (const std::exception& e) {
        numbers_->ReportOnce(kErrorKey, QStringLiteral("Depth telegram: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        numbers_->ReportOnce(kErrorKey, QStringLiteral("Depth telegram: unknown error"));
    }
}

std::optional<TTelegramValues>
TSurveySession::ReadSensorTelegram(const std::string& text, const QString& type, const QString& scanFormat) {
    const std::string format = scanFormat.toStdString();
    TTelegramValues v = ReadDepthTelegram(text, type, format);
    if (v.Count < 0) {
        numbers_->ReportOnce(kFormatKey, QStringLiteral("The scan format \"") +
                                             QString::fromStdString(format) + QStringLiteral("\" of ") +
                                             type + QStringLiteral(" is refused: ") +
                                             QString::fromStdString(v.FormatError));
        return std::nullopt;
    }
    if (v.Taken) numbers_->Clear(kFormatKey);
    if (!v.IsTelegram()) return std::nullopt;
    return v;
}

TDepthCorrection TSurveySession::CorrectSoundings(const TTelegramValues& values) {
    TSettingNumbers& numbers = *numbers_;
    // The draft is read under the offsets' caption "A", as the GNSS handler reads it, so one bad text
    // is reported once; none before it was ever valid.
    std::optional<double> draft;
    if (Settings.Offsets) {
        const TSettingText& a = Settings.Offsets->OffsetA;
        bool typed = false;
        const double d =
            numbers.Float(QStringLiteral("A"), a, std::numeric_limits<double>::quiet_NaN(), &typed);
        if (std::isfinite(d)) draft = d;
        if (typed && draft) {
            TOffsetsInUse inUse = offsetsInUse_;
            inUse.OffsetA = TOffsetInUse{*draft, a.Text};
            TakeOffsetsInUse(inUse);
        }
    }
    TSoundVelocitySource source;
    source.SoundVelocity = live_.SoundVelocity;
    if (Settings.Svp && Settings.Svp->UseProfile) {
        source.UseProfile = true;
        source.Column = &Settings.Svp->Column;
    }
    const TDepthCorrection c =
        CorrectDepths(ChannelDepth(values.RawHi), ChannelDepth(values.RawLo), draft, source, numbers);
    if (c.NoSoundVelocity)
        numbers.ReportOnce(kSoundVelocityKey,
                           QStringLiteral("No valid sound velocity: depths are logged without correction."));
    else if (c.SoundVelocityUsed)
        numbers.Clear(kSoundVelocityKey);
    if (c.NoDraft)
        numbers.ReportOnce(
            kDraftKey, QStringLiteral("No valid transducer draft: depths are logged without correction."));
    else if (c.DraftUsed)
        numbers.Clear(kDraftKey);
    // The status lasts as long as the depths go uncorrected; a telegram without a depth changes nothing.
    if (ChannelDepth(values.RawHi) || ChannelDepth(values.RawLo)) {
        noSoundVelocity_ = c.NoSoundVelocity;
        noDraft_ = c.NoDraft;
        ShowCorrectionStatus();
    }
    return c;
}

void TSurveySession::HearDepth() {
    TLiveState& live = live_;
    live.LastSensorTick = Tick();
    live.LastDepthTime = Now();
    live.SensorWatchdogFired = false;
    const bool first = !live.SensorSeen;
    live.SensorSeen = true;
    TellDepthStatus(QString());
    emit DepthHeard(first);
}

void TSurveySession::ForgetDepths() {
    live_.TrueDepthHi = 0.0;
    live_.TrueDepthLo = 0.0;
    live_.NewDepth = false;
}

void TSurveySession::TellDepthStatus(const QString& status) {
    if (status == depthStatus_) return;
    depthStatus_ = status;
    emit DepthStatusChanged(status);
}

void TSurveySession::ShowCorrectionStatus() {
    QStringList missing;
    if (noSoundVelocity_) missing << QStringLiteral("no valid sound velocity");
    if (noDraft_) missing << QStringLiteral("no valid transducer draft");
    const QString status = missing.isEmpty() ? QString()
                                             : QStringLiteral("Depths logged without correction: ") +
                                                   missing.join(QStringLiteral(", "));
    if (status == correctionStatus_) return;
    correctionStatus_ = status;
    emit CorrectionStatusChanged(status);
}

void TSurveySession::KeepSoundings(const TDepthCorrection& depths, const QString& type) {
    TLiveState& live = live_;
    live.TrueDepthHi = depths.TrueHi.value_or(0.0);
    live.TrueDepthLo = depths.TrueLo.value_or(0.0);
    emit DepthsChanged(depths.TrueHi, depths.TrueLo);
    live.NewDepth = true;
    const std::optional<double> followed = FollowsLowChannel(type) ? depths.TrueLo : depths.TrueHi;
    const TDepthAlarm alarm = DepthAlarmFor(followed, live.DepthAlarm, recording_);
    if (alarm != TDepthAlarm::None) emit DepthAlarmChanged(alarm);
}

void TSurveySession::LogSoundings(const TTelegramValues& values, const TDepthCorrection& depths,
                                  const QString& type) {
    // The logs, each opened and closed for its row.
    const std::optional<double> rawHi = ChannelDepth(values.RawHi);
    const std::optional<double> rawLo = ChannelDepth(values.RawLo);
    if (!rawHi && !rawLo) return;
    const TLiveState& live = live_;
    // A position older than its bound no longer stands for the vessel's: the row has none, as after a
    // silence report, and the views say since when.
    const bool position = PositionStands();
    TellPositionStatus(position);
    // The row's grid position is the projection of its own latitude, longitude and height, not the
    // last map tick's, which is up to a tick older (a whole drawing older while one holds the timer).
    TGridPosition grid;
    if (position) grid = GridPositionOf(live.GGALatitude, live.GGALongitude, live.GGAAltitude);
    TDepthRow row;
    row.When = Now();
    if (position) {
        row.Latitude = live.GGALatitude;
        row.Longitude = live.GGALongitude;
    }
    if (grid.Ok) {
        row.Easting = grid.Easting;
        row.Northing = grid.Northing;
    }
    row.TrueHi = depths.TrueHi;
    row.TrueLo = depths.TrueLo;
    row.RawHi = rawHi;
    row.RawLo = rawLo;
    row.MessageFormat = type;
    row.SoundVelocity = depths.SoundVelocityUsed;
    row.TransducerDraft = depths.DraftUsed;
    // The fix quality and the RTK antenna height and tide belong to a position: a row without one (a
    // silent or lost receiver, no fix) has none of them.
    if (position) {
        row.Gps = ZGPS1->GetFixQuality();
        row.RTKAntennaHeight = live.RTKAntennaHeight;
        row.RTKTide = live.RTKTide;
    }
    row.ManualTide = live.ManualTide;
    // Each row whole or not at all; a log that fails is shown until it writes again.
    LogCoordinatesRow(row);
    const std::optional<double> followed = FollowsLowChannel(type) ? depths.TrueLo : depths.TrueHi;
    if (grid.Ok && followed) LogXyzRow(grid.Easting, grid.Northing, live.ManualTide - *followed);
}

void TSurveySession::SensorLost(const QString& reason) {
    Tell(QStringLiteral("Echo sounder port closed: ") + reason);
    ForgetDepths();
    emit SensorDropped();
    SetPortLost(TSurveyPort::Sensor, reason);
}

void TSurveySession::SensorBack() {
    Tell(QStringLiteral("Echo sounder port reopened: ") + ZSENSOR->DevicePath());
    SetPortLost(TSurveyPort::Sensor, std::nullopt);
}

} // namespace varnel
