// The live survey's receiver: its events, the offsets, the position's grid place and the map tick.
#include "hydro/NmeaDecoding.h"
#include "platform/NumberText.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/SurveySession.h"

#include <cmath>

namespace varnel {

void TSurveySession::GnssConnected() {
    Tell(QStringLiteral("Connected to GPS on ") + ZGPS1->DevicePath());
    // A GGA interval is measured within one opening of the port only.
    live_.PositionAge.Forget();
    SetRecording(true);
    SetMapTimerWanted(true);
}

void TSurveySession::GnssDisconnected() {
    SetMapTimerWanted(false);
    Tell(QStringLiteral("Disconnected from GPS on ") + ZGPS1->DevicePath());
    SetRecording(false);
}

void TSurveySession::GnssIdle() {
    SetMapTimerWanted(false);
    Tell(QStringLiteral("GPS is idle!"));
    DropGnssPosition();
}

void TSurveySession::GnssLost(const QString& reason) {
    Tell(QStringLiteral("GNSS port closed: ") + reason);
    DropGnssPosition();
    SetPortLost(TSurveyPort::Gnss, reason);
}

void TSurveySession::DropGnssPosition() {
    live_.GGALatitude = 0;
    live_.GGALongitude = 0;
    live_.HasGridPosition = false;
    live_.PositionAge.Forget();
    emit GnssDropped();
}

void TSurveySession::GnssTimeout() {
    Tell(QStringLiteral("GPS Timeout!"));
    emit GnssSilent();
}

void TSurveySession::GnssBack() {
    Tell(QStringLiteral("GNSS port reopened: ") + ZGPS1->DevicePath());
    SetPortLost(TSurveyPort::Gnss, std::nullopt);
}

void TSurveySession::GnssSent(const std::string& text) {
    Tell(QStringLiteral("Command sent to device: ") + QString::fromStdString(text));
}

void TSurveySession::GnssSpeed(long double kilometresPerHour) {
    const long double knots = kilometresPerHour / 1.852L;
    live_.ReceiverSpeedKnots = static_cast<double>(knots);
    emit SpeedChanged(knots);
}

void TSurveySession::ReadOffsets() {
    if (!Settings.Offsets) return;
    const TOffsetSettings& o = *Settings.Offsets;
    TLiveState& live = live_;
    TSettingNumbers& numbers = *numbers_;
    TOffsetsInUse inUse = offsetsInUse_;
    const auto read = [&](const char* label, const TSettingText& setting, double& value, bool positive,
                          std::optional<TOffsetInUse>& used) {
        bool ok = false;
        const double v = numbers.Float(QString::fromLatin1(label), setting, value, &ok);
        if (ok && std::isfinite(v) && (!positive || v > 0)) {
            value = v;
            used = TOffsetInUse{v, setting.Text};
        }
    };
    // The depth path reads the draft at each telegram; read here too, a bad text is reported with the
    // others and the last valid draft is the one that stands in for it.
    double draft = 0.0;
    read("A", o.OffsetA, draft, false, inUse.OffsetA);
    read("SV", o.SV, live.SoundVelocity, true, inUse.SV);
    bool antenna = false;
    const double c = numbers.Float(QStringLiteral("C"), o.OffsetC, 0.0, &antenna);
    live.AntennaHeight = antenna && std::isfinite(c) ? std::optional<double>(c) : std::nullopt;
    inUse.OffsetC = live.AntennaHeight ? std::optional(TOffsetInUse{c, o.OffsetC.Text}) : std::nullopt;
    read("Tide Ht", o.TideHt, live.ManualTide, false, inUse.TideHt);
    TakeOffsetsInUse(inUse);
}

void TSurveySession::GnssLine(const std::string& text, const TNmeaSentence& sentence) {
    TLiveState& live = live_;
    live.LastGpsTick = Tick();
    // Recovery after a silence: the map timer is wanted again (a shape being drawn may hold it).
    if (!MapTimerWanted() && live.GpsStartTick != 0) {
        SetMapTimerWanted(true);
        emit Noted(QStringLiteral("GPS data recovered - resuming operation"));
        LogEvent(QStringLiteral("GPS DATA RECOVERED"));
        emit GnssRecovered();
    }
    emit GnssLineReceived(text);
    // Heading, speed and RTK antenna height, as the receiver decoded the line. The position that this
    // GGA gives (the receiver takes it after this handler) is recent from now.
    if (sentence.Gga()) live.PositionAge.NoteGga(live.LastGpsTick, Now(), sentence.GgaPosition());
    if (sentence.Heading) live.GyroHeading = *sentence.Heading;
    if (sentence.SpeedKnots) live.SpeedKnots = *sentence.SpeedKnots;
    // The offsets, while nobody edits them.
    if (Settings.Offsets && !Settings.Offsets->Shown) ReadOffsets();
    if (sentence.RTKAntennaHeight) {
        live.RTKAntennaHeight = *sentence.RTKAntennaHeight;
        live.RTKTide = live.AntennaHeight ? std::optional<double>(live.RTKAntennaHeight - *live.AntennaHeight)
                                          : std::nullopt;
    }
    // The fix quality: the receiver takes this line into its state after the handler, so it follows the
    // last GGA, and only while that GGA's position stands.
    ShowFixQuality(PositionStands());
}

bool TSurveySession::PositionStands() const {
    return HasPosition(live_.GGALatitude, live_.GGALongitude) && live_.PositionAge.Recent(Tick());
}

void TSurveySession::TellPositionStatus(bool position) {
    const QString missing = position ? QString() : live_.PositionAge.MissingText();
    if (missing == positionStatus_) return;
    positionStatus_ = missing;
    emit PositionStatusChanged(missing);
}

int TSurveySession::ShowFixQuality(bool position) {
    const int quality = position ? ZGPS1->GetFixQuality() : 0;
    if (quality != live_.LastFixQuality) {
        live_.LastFixQuality = quality;
        emit FixQualityChanged(quality);
    }
    return quality;
}

void TSurveySession::GnssPosition(double latitude, double longitude, double altitude) {
    TLiveState& live = live_;
    live.GGALatitude = latitude;
    live.GGALongitude = longitude;
    live.GGAAltitude = altitude;
    // 0,0 is no position (a GGA without fix): no grid position, and the caster gets none.
    if (!HasPosition(latitude, longitude)) {
        live.HasGridPosition = false;
        return;
    }
    Corrections->UpdatePosition(latitude, longitude, altitude);
    emit CorrectionPosition(latitude, longitude);
}

// ---------------------------------------------------------------------------------------------------
// Grid position and map tick

// The datum and vessel-shape values, and those of the chosen projection only, are read once for the
// run; while any of them does not convert (reported once per start), nothing is projected.
bool TSurveySession::ReadGridSettings(TProjectionKind kind, QString* reason) {
    if (GridCache && GridCache->Has(kind)) return true;
    const TGridSettings texts = *LiveGridSettings(Settings);
    if (!GridCache) GridCache = BuildGridCache(texts, *numbers_, reason);
    return GridCache && ReadProjectionTexts(*GridCache, texts, kind, *numbers_, reason);
}

TGridPosition TSurveySession::GridPositionOf(double latitude, double longitude, double altitude) {
    TGridPosition grid;
    if (!Settings.Device || !Settings.Shape) return grid;
    const TProjectionKind kind = Settings.Device->Projection;
    if (ReadGridSettings(kind, &grid.Error)) {
        grid = ProjectToGrid(*GridCache, kind, latitude, longitude, altitude);
        if (!grid.Error.isEmpty()) ReportNoGridPosition(*numbers_, grid.Error);
    }
    const QString status =
        grid.Error.isEmpty() ? QString() : QStringLiteral("No grid position: ") + grid.Error;
    if (status != gridStatus_) {
        gridStatus_ = status;
        emit GridStatusChanged(status);
    }
    return grid;
}

void TSurveySession::MapTick() {
    TMapTickResult result;
    result.Start = Tick();
    if (!Settings.Device || !Settings.Navigation || !Settings.Shape) {
        emit MapTicked(result);
        return;
    }
    TLiveState& live = live_;
    // The receiver's status, by the rows' rule: a position older than its bound shows as none, and
    // with it no fix quality, antenna height or tide.
    const bool position = PositionStands();
    TellPositionStatus(position);
    result.Status = true;
    result.Position = position;
    result.FixQuality = ShowFixQuality(position);
    result.Satellites = ZGPS1->GetSatellites();
    if (position) result.RTKAntennaHeight = live.RTKAntennaHeight;
    // The tide the rows carry, whoever set the offsets and whether their window is open.
    result.TideText = position && live.RTKTide ? FixedQText(*live.RTKTide, 2, 15) : QStringLiteral("-");
    if (!position) result.MissingText = live.PositionAge.MissingText();
    // Since when there is no position, once there was one.
    const QString missing = live.PositionAge.LastPositionTime().isValid() ? result.MissingText : QString();
    const QString status = StatusText(result.FixQuality, live.ReceiverSpeedKnots, result.Satellites,
                                      result.RTKAntennaHeight, result.TideText, missing);
    result.OverlayText = OverlayText(status, Settings.Device->SensorOn, live.TrueDepthHi);
    // The vessel's grid position and heading: no position and a failed projection give none.
    const TGridPosition grid = position
                                   ? GridPositionOf(live.GGALatitude, live.GGALongitude, live.GGAAltitude)
                                   : GridPositionOf(0, 0, 0);
    if (!grid.Ok) {
        live.HasGridPosition = false;
        emit MapTicked(result);
        return;
    }
    live.VesselEasting = grid.Easting;
    live.VesselNorthing = grid.Northing;
    live.GridConvergence = grid.Convergence;
    live.HasGridPosition = true;
    const double course =
        Settings.Device->GyroOn ? live.GyroHeading : static_cast<double>(ZGPS1->GetCourse());
    live.VesselHeading = course + live.GridConvergence;
    result.Vessel = true;
    result.Latitude = live.GGALatitude;
    result.Longitude = live.GGALongitude;
    result.Easting = live.VesselEasting;
    result.Northing = live.VesselNorthing;
    result.Heading = live.VesselHeading;
    result.Shape = GridCache->Shape;
    result.DepthHi = live.TrueDepthHi;
    result.DepthLo = live.TrueDepthLo;
    result.SpeedKnots = live.SpeedKnots;
    // A track segment every TrackInterval ticks on the layer of the fix quality.
    result.Track = Track.Tick(live.VesselEasting, live.VesselNorthing, result.FixQuality,
                              TrackTickIntervalOf(*Settings.Navigation, *numbers_));
    emit MapTicked(result);
}

} // namespace varnel
