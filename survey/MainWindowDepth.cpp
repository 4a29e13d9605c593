// The main window's echo-sounder path: the depth telegram handler with the survey logs, the
// sensor time-out, the echogram's sample and the echogram menu item.
#include "canvas/VarnelCanvas.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/BatteryWindow.h"
#include "survey/DepthLogs.h"
#include "survey/DepthTelegram.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/GnssSentences.h"
#include "survey/MainWindow.h"
#include "survey/MapTick.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"

#include <QToolButton>
#include <cmath>
#include <limits>
#include <optional>

namespace varnel {

namespace {

// Report keys of the depth path (the settings numbers use the settings' labels as theirs).
const QString kFormatKey = QStringLiteral("depth: scan format");
const QString kSoundVelocityKey = QStringLiteral("depth: no sound velocity");
const QString kDraftKey = QStringLiteral("depth: no draft");
const QString kErrorKey = QStringLiteral("depth: error");

QString DepthText(const std::optional<double>& depth) {
    return depth ? QString::fromStdString(FloatToStrF(*depth, TFloatFormat::ffFixed, 15, 2))
                 : QStringLiteral("---");
}

} // namespace

// One received line of the echo sounder, e.g. "$SDDPT,12.3,0.5*hh" for "NMEA DPT": the line is taken
// when it carries the chosen type's marker, scanned with the chosen format, corrected and logged.
void TSondaraMainWindow::ZSENSORNewCommand(QObject*, const std::string& text) {
    // Nothing may escape: the serial component would hold back the chunk's later lines.
    try {
        NoteSensorTelegram(text);
        TLiveState& live = windows_.Live;
        if (session_.Settings.Navigation)
            live.DepthAlarm =
                ShallowAlarmDepthOf(*session_.Settings.Navigation, windows_.Numbers, live.DepthAlarm);
        if (!session_.Settings.Device) return;
        const QString type = session_.Settings.Device->TelegramType;
        const std::optional<TTelegramValues> values =
            ReadSensorTelegram(text, type, session_.Settings.Device->TelegramFormat);
        if (!values) return;
        ShowBattery(*values);
        const TDepthCorrection depths = CorrectSoundings(*values);
        ShowSoundings(depths, type);
        LogSoundings(*values, depths, type);
    } catch (const std::exception& e) {
        windows_.Numbers.ReportOnce(kErrorKey,
                                    QStringLiteral("Depth telegram: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        windows_.Numbers.ReportOnce(kErrorKey, QStringLiteral("Depth telegram: unknown error"));
    }
}

void TSondaraMainWindow::NoteSensorTelegram(const std::string& text) {
    TLiveState& live = windows_.Live;
    live.LastSensorTick = windows_.Tick();
    live.SensorWatchdogFired = false;
    TRealtimeWindow* panel = windows_.fRealtime.get();
    if (!live.SensorSeen) {
        if (windows_.fCanvas) windows_.fCanvas->show();
        if (panel) panel->ShowDepthFrames(true);
        live.SensorSeen = true;
    }
    TDeviceSettingsWindow* settings = windows_.FGPS.get();
    if (settings && settings->isVisible() && session_.MemoUpdateAllowed)
        settings->MonitorSensorLine(DecodeUtf8OrAnsi(QByteArrayView(text)));
    if (panel) panel->SetDepthFramesColor(Qt::green);
}

std::optional<TTelegramValues> TSondaraMainWindow::ReadSensorTelegram(const std::string& text,
                                                                      const QString& type,
                                                                      const QString& scanFormat) {
    TSettingNumbers& numbers = windows_.Numbers;
    const std::string format = scanFormat.toStdString();
    TTelegramValues v = ReadDepthTelegram(text, type, format);
    if (v.Count < 0) {
        numbers.ReportOnce(kFormatKey, QStringLiteral("The scan format \"") + QString::fromStdString(format) +
                                           QStringLiteral("\" of ") + type + QStringLiteral(" is refused: ") +
                                           QString::fromStdString(v.FormatError));
        return std::nullopt;
    }
    if (v.Taken) numbers.Clear(kFormatKey);
    if (!v.IsTelegram()) return std::nullopt;
    return v;
}

void TSondaraMainWindow::ShowBattery(const TTelegramValues& values) {
    if (values.Battery && std::isfinite(*values.Battery) && windows_.fJoystick)
        windows_.fJoystick->ShowBattery(
            QString::fromStdString(FloatToStrF(*values.Battery, TFloatFormat::ffFixed, 15, 2)));
}

TDepthCorrection TSondaraMainWindow::CorrectSoundings(const TTelegramValues& values) {
    TSettingNumbers& numbers = windows_.Numbers;
    // The draft is read under the offsets window's caption "A", as the GNSS handler reads it, so one
    // bad text is reported once; none before it was ever valid.
    std::optional<double> draft;
    if (session_.Settings.Offsets) {
        const double d = numbers.Float(QStringLiteral("A"), session_.Settings.Offsets->OffsetA,
                                       std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(d)) draft = d;
    }
    QStringList column;
    TSoundVelocitySource source;
    source.SoundVelocity = windows_.Live.SoundVelocity;
    if (windows_.fSVP && windows_.fSVP->UseProfile()) {
        source.UseProfile = true;
        column = windows_.fSVP->ProfileColumn();
        source.Column = &column;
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
    return c;
}

void TSondaraMainWindow::ShowSoundings(const TDepthCorrection& depths, const QString& type) {
    TLiveState& live = windows_.Live;
    live.TrueDepthHi = depths.TrueHi.value_or(0.0);
    live.TrueDepthLo = depths.TrueLo.value_or(0.0);
    if (windows_.fRealtime)
        windows_.fRealtime->ShowDepths(DepthText(depths.TrueHi), DepthText(depths.TrueLo));
    live.NewDepth = true;
    const std::optional<double> followed = FollowsLowChannel(type) ? depths.TrueLo : depths.TrueHi;
    const TDepthAlarm alarm = DepthAlarmFor(followed, live.DepthAlarm, Realtime->isChecked());
    if (alarm != TDepthAlarm::None && fcad) {
        if (alarm == TDepthAlarm::Shallow)
            fcad->SetBackColor(RGB(255, 0, 0));
        else if (session_.Settings.Navigation)
            fcad->SetBackColor(session_.Settings.Navigation->CanvasColor);
        fcad->update();
    }
}

void TSondaraMainWindow::LogSoundings(const TTelegramValues& values, const TDepthCorrection& depths,
                                      const QString& type) {
    // The logs, each opened and closed for its row.
    const std::optional<double> rawHi = ChannelDepth(values.RawHi);
    const std::optional<double> rawLo = ChannelDepth(values.RawLo);
    if (!rawHi && !rawLo) return;
    const TLiveState& live = windows_.Live;
    const SessionPaths& paths = windows_.Paths();
    // A position older than its bound no longer stands for the vessel's: the row has none, as after a
    // silence report, and the status bar says since when.
    const bool position =
        HasPosition(live.GGALatitude, live.GGALongitude) && live.PositionAge.Recent(windows_.Tick());
    const QString missing = position ? QString() : live.PositionAge.MissingText();
    if (PositionStatus->text() != missing) PositionStatus->setText(missing);
    PositionStatus->setVisible(!missing.isEmpty());
    // The row's grid position is the projection of its own latitude, longitude and height, not the
    // last map tick's, which is up to a tick older (a whole drawing older while one holds the timer).
    TGridPosition grid;
    if (position) grid = GridPositionOf(live.GGALatitude, live.GGALongitude, live.GGAAltitude);
    TDepthRow row;
    row.When = windows_.Now();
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
        row.Gps = session_.ZGPS1->GetFixQuality();
        row.RTKAntennaHeight = live.RTKAntennaHeight;
        row.RTKTide = live.RTKTide;
    }
    row.ManualTide = live.ManualTide;
    // Each row whole or not at all; a log that fails is shown until it writes again.
    session_.LogCoordinatesRow(paths, row);
    const std::optional<double> followed = FollowsLowChannel(type) ? depths.TrueLo : depths.TrueHi;
    if (grid.Ok && followed)
        session_.LogXyzRow(paths, grid.Easting, grid.Northing, live.ManualTide - *followed);
}

void TSondaraMainWindow::ZSENSORTimeout() {
    DeviceMessage(QStringLiteral("Sensor TimeOut."));
    if (windows_.fRealtime) windows_.fRealtime->SetDepthFramesColor(Qt::red);
}

void TSondaraMainWindow::ZSENSORPortLost(QObject*, const QString& reason) {
    DeviceMessage(QStringLiteral("Echo sounder port closed: ") + reason);
    TLiveState& live = windows_.Live;
    live.TrueDepthHi = 0.0;
    live.TrueDepthLo = 0.0;
    live.NewDepth = false;
    if (windows_.fRealtime) {
        windows_.fRealtime->ShowDepths(DepthText(std::nullopt), DepthText(std::nullopt));
        windows_.fRealtime->SetDepthFramesColor(Qt::red);
    }
    if (fcad) fcad->SetCurrentDepth(0.0, 0.0, true);
}

void TSondaraMainWindow::ZSENSORPortBack(QObject*, int) {
    DeviceMessage(QStringLiteral("Echo sounder port reopened: ") + session_.ZSENSOR->DevicePath());
}

void TSondaraMainWindow::DrawEchogramSample(double depth) {
    TEchogramWindow* echogram = windows_.fCanvas.get();
    if (echogram && echogram->isVisible()) echogram->DrawEchogram(depth, 0, 50, echogram->DataWidth);
}

void TSondaraMainWindow::Echogram1Click() {
    if (session_.ZSENSOR->Connected) {
        if (windows_.fCanvas) windows_.fCanvas->show();
    } else {
        windows_.Dialogs().ShowMessage(
            this, QStringLiteral("Sensor is not connected. Connect sensor to view waterfall."));
    }
}

} // namespace varnel
