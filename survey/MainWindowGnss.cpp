// The main window's real-time mode, the GNSS receiver's events and the NTRIP hand-over.
#include "canvas/VarnelCanvas.h"
#include "hydro/NmeaDecoding.h"
#include "platform/ColorQt.h"
#include "platform/EventLog.h"
#include "platform/NumberText.h"
#include "platform/WindowFit.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DeviceSettings.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/GnssSentences.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <exception>

namespace varnel {

namespace {

// A button's face and text: the text in `text` where it reads on the face as the style paints it,
// else darker or lighter.
void SetButtonColors(QAbstractButton* button, const QColor& face, const QColor& text) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    button->setPalette(palette);
    palette.setColor(QPalette::ButtonText, ReadableOnFace(button, text));
    button->setPalette(palette);
}

} // namespace

void TSondaraMainWindow::ShowRealtimeState(bool recording) {
    if (recording) {
        Realtime->setText(QStringLiteral("Stop"));
        const QColor green = ToQColor(clGreen);
        SetButtonColors(Realtime, green, Qt::white);
        PaintBackgroundAndBase(tRealtime, green);
        // The bar's flat buttons draw their captions straight on the green.
        QPalette bar = tRealtime->palette();
        bar.setColor(QPalette::ButtonText, ReadableOn(green, bar.color(QPalette::ButtonText)));
        tRealtime->setPalette(bar);
        return;
    }
    Realtime->setText(QStringLiteral("Start"));
    Realtime->setPalette(QPalette()); // the style's face, navy text where it reads
    QPalette navy;
    navy.setColor(QPalette::ButtonText, ReadableOnFace(Realtime, QColor(0, 0, 128)));
    Realtime->setPalette(navy);
    tRealtime->setAutoFillBackground(false);
    tRealtime->setPalette(QPalette());
}

void TSondaraMainWindow::DeviceMessage(const QString& text) {
    windows_.Live.LastMessage = text;
    if (windows_.FMsg) windows_.FMsg->ShowLine(text);
    windows_.LogAutoEvent(text);
}

void TSondaraMainWindow::LogStateChange(const TAppendingLog& log) {
    DeviceMessage(log.Failing() ? log.StatusText() : log.RecoveredText());
    ShowLogStates();
}

void TSondaraMainWindow::ShowLogStates() {
    QStringList failing = session_.FailingLogs();
    const QString events = EventLogStatusText(windows_.EventLogPath());
    if (!events.isEmpty()) failing << events;
    const QString text = failing.join(QStringLiteral("; "));
    if (LogStatus->text() != text) LogStatus->setText(text);
    LogStatus->setVisible(!failing.isEmpty());
}

void TSondaraMainWindow::ZGPS1Connect(QObject*, int) {
    DeviceMessage(QStringLiteral("Connected to GPS on ") + session_.ZGPS1->DevicePath());
    // A GGA interval is measured within one opening of the port only.
    windows_.Live.PositionAge.Forget();
    Realtime->setChecked(true);
    if (fcad) {
        windows_.Live.VesselLayer = fcad->LayerFindByName(QStringLiteral("~~Varnel Vessel"));
        if (windows_.Live.VesselLayer >= 0) fcad->SetLayerAction(windows_.Live.VesselLayer, 1);
    }
    session_.SetMapTimerWanted(true);
}

void TSondaraMainWindow::ZGPS1Disconnect(QObject*, int) {
    session_.SetMapTimerWanted(false);
    DeviceMessage(QStringLiteral("Disconnected from GPS on ") + session_.ZGPS1->DevicePath());
    Realtime->setChecked(false);
}

void TSondaraMainWindow::ZGPS1Idle(QObject*) {
    session_.SetMapTimerWanted(false);
    DeviceMessage(QStringLiteral("GPS is idle!"));
    DropGnssPosition();
}

void TSondaraMainWindow::ZGPS1PortLost(QObject*, const QString& reason) {
    DeviceMessage(QStringLiteral("GNSS port closed: ") + reason);
    DropGnssPosition();
}

void TSondaraMainWindow::DropGnssPosition() {
    windows_.Live.GGALatitude = 0;
    windows_.Live.GGALongitude = 0;
    windows_.Live.HasGridPosition = false;
    windows_.Live.PositionAge.Forget();
    if (windows_.fRealtime) windows_.fRealtime->ShowGnssColor(Qt::red);
}

void TSondaraMainWindow::ZGPS1Timeout(QObject*) {
    DeviceMessage(QStringLiteral("GPS Timeout!"));
    if (windows_.FGPS) windows_.FGPS->ShowGnssMonitorColor(Qt::red);
}

void TSondaraMainWindow::ZGPS1PortBack(QObject*, int) {
    DeviceMessage(QStringLiteral("GNSS port reopened: ") + session_.ZGPS1->DevicePath());
}

void TSondaraMainWindow::ZGPS1Send(QObject*, const std::string& text) {
    DeviceMessage(QStringLiteral("Command sent to device: ") + QString::fromStdString(text));
}

void TSondaraMainWindow::ZGPS1SpeedChange(QObject*, long double speed) {
    const long double knots = speed / 1.852L;
    windows_.Live.ReceiverSpeedKnots = static_cast<double>(knots);
    if (windows_.fRealtime)
        windows_.fRealtime->ShowSpeed(
            QString::fromStdString(FloatToStrF(knots, TFloatFormat::ffFixed, 15, 1)));
}

// ---------------------------------------------------------------------------------------------------
// Real-time mode

void TSondaraMainWindow::ReadOffsets() {
    if (!session_.Settings.Offsets) return;
    const TOffsetSettings& o = *session_.Settings.Offsets;
    TLiveState& live = windows_.Live;
    TSettingNumbers& numbers = windows_.Numbers;
    const auto read = [&](const char* label, const TSettingText& setting, double& value, bool positive) {
        bool ok = false;
        const double v = numbers.Float(QString::fromLatin1(label), setting, value, &ok);
        if (ok && std::isfinite(v) && (!positive || v > 0)) value = v;
    };
    read("A", o.OffsetA, live.TransducerDraft, false);
    read("SV", o.SV, live.SoundVelocity, true);
    bool antenna = false;
    const double c = numbers.Float(QStringLiteral("C"), o.OffsetC, 0.0, &antenna);
    live.AntennaHeight = antenna && std::isfinite(c) ? std::optional<double>(c) : std::nullopt;
    read("Tide Ht", o.TideHt, live.ManualTide, false);
}

void TSondaraMainWindow::RealtimeClick() {
    TLiveState& live = windows_.Live;
    TDeviceSettingsWindow* gps = windows_.FGPS.get();
    TRealtimeWindow* panel = windows_.fRealtime.get();
    if (live.RealtimeState == 0) {
        // The day's geodesy header; a file that cannot be written does not stop the start.
        if (gps) {
            try {
                gps->WriteGeodesyLog();
            } catch (const std::exception& e) {
                DeviceMessage(QString::fromStdString(e.what()));
            }
            // The port tabs into the two components through the buttons' handlers, which the lock
            // of the settings tabs does not stop (a click on a disabled button does nothing).
            gps->GPSSetClick();
            gps->SensorSetClick();
        }
        // A port tab with an empty setting (a first start) or a port that does not open is reported,
        // and nothing starts.
        const QString gpsEmpty = gps ? EmptyPortSetting(gps->PortTabTexts(false)) : QString();
        if (!gpsEmpty.isEmpty()) {
            DeviceMessage(QStringLiteral("GPS port: ") + gpsEmpty);
            Realtime->setChecked(false);
            return;
        }
        session_.ZGPS1->Open();
        if (!session_.ZGPS1->Connected) {
            DeviceMessage(QStringLiteral("GPS port ") + session_.ZGPS1->DevicePath() +
                          QStringLiteral(" could not be opened: ") + session_.ZGPS1->LastError);
            Realtime->setChecked(false);
            return;
        }
        // The watch of the GNSS data, and the offsets as they stand now. Grid settings that still
        // do not convert are reported again at this start.
        ForgetGridTextReports(windows_.Numbers);
        live.GpsStartTick = windows_.Tick();
        ReadOffsets();
        // The echo sounder.
        if (gps && session_.Settings.Device && session_.Settings.Device->SensorOn) {
            const QString sensorEmpty = EmptyPortSetting(gps->PortTabTexts(true));
            if (sensorEmpty.isEmpty()) session_.ZSENSOR->Open();
            const QString line =
                session_.ZSENSOR->Connected
                    ? QStringLiteral("ZSENSOR Open called on port: ") + session_.ZSENSOR->DevicePath()
                    : QStringLiteral("ZSENSOR Open failed: ") +
                          (sensorEmpty.isEmpty() ? session_.ZSENSOR->LastError : sensorEmpty);
            if (windows_.FMsg) windows_.FMsg->AppendLine(line);
            if (!session_.ZSENSOR->Connected) windows_.LogAutoEvent(line);
            session_.tEchogram->start();
            live.SensorStartTick = windows_.Tick();
            live.SensorWatchdogFired = false;
            if (panel) panel->ShowDepthFrames(false);
        } else if (panel) {
            panel->ShowDepthFrames(false);
            panel->resize(panel->width(), 191);
            FitToContent(panel);
        }
        // 6-8.
        ShowRealtimeState(true);
        session_.SetMapTimerWanted(true);
        windows_.LogAutoEvent(QStringLiteral("Realtime STARTED"));
        live.RealtimeState = 1;
        return;
    }
    // Stop. The NTRIP client writes nothing more into the GNSS port before it closes.
    if (windows_.frmNTRIPSettings) windows_.frmNTRIPSettings->AttachGpsPort(nullptr, QString());
    session_.ZGPS1->Close();
    session_.ZSENSOR->Close();
    session_.SetMapTimerWanted(false);
    session_.tEchogram->stop();
    live.SensorSeen = false;
    live.LastSensorTick = 0;
    live.SensorStartTick = 0;
    live.SensorWatchdogFired = false;
    live.LastGpsTick = 0;
    live.GpsStartTick = 0;
    if (windows_.fCanvas) windows_.fCanvas->hide();
    ShowRealtimeState(false);
    windows_.LogAutoEvent(QStringLiteral("Realtime STOPPED"));
    live.RealtimeState = 0;
}

// ---------------------------------------------------------------------------------------------------
// GNSS sentences and position

void TSondaraMainWindow::ZGPS1NewCommand(QObject*, const std::string& text, const TNmeaSentence& sentence) {
    TLiveState& live = windows_.Live;
    TDeviceSettingsWindow* gps = windows_.FGPS.get();
    TRealtimeWindow* panel = windows_.fRealtime.get();
    // 1.
    live.LastGpsTick = windows_.Tick();
    // Recovery after a silence: the map timer is wanted again (a shape being drawn may hold it).
    if (!session_.MapTimerWanted() && live.GpsStartTick != 0) {
        session_.SetMapTimerWanted(true);
        if (windows_.FMsg)
            windows_.FMsg->AppendLine(QStringLiteral("GPS data recovered - resuming operation"));
        windows_.LogAutoEvent(QStringLiteral("GPS DATA RECOVERED"));
        if (panel) panel->ShowGnssColor(ToQColor(clLime));
        if (gps) gps->ShowGnssMonitorColor(Qt::white);
    }
    // The monitor.
    if (gps && !gps->isHidden() && session_.MemoUpdateAllowed)
        gps->MonitorGnssLine(QString::fromStdString(text));
    // 4, 5 and 7: heading, speed and RTK antenna height, as the component decoded the line.
    // The position that this GGA gives (the component takes it after this handler) is recent from now.
    if (sentence.Gga()) live.PositionAge.NoteGga(live.LastGpsTick, windows_.Now(), sentence.GgaPosition());
    if (sentence.Heading) live.GyroHeading = *sentence.Heading;
    if (sentence.SpeedKnots) live.SpeedKnots = *sentence.SpeedKnots;
    // The offsets, while their window is hidden.
    if (session_.Settings.Offsets && !session_.Settings.Offsets->Shown) ReadOffsets();
    if (sentence.RTKAntennaHeight) {
        live.RTKAntennaHeight = *sentence.RTKAntennaHeight;
        live.RTKTide = live.AntennaHeight ? std::optional<double>(live.RTKAntennaHeight - *live.AntennaHeight)
                                          : std::nullopt;
    }
    // The fix colour: the component takes this line into its state after the handler, so it follows the last
    // GGA.
    const int quality = session_.ZGPS1->GetFixQuality();
    if (quality != live.LastFixQuality) {
        if (panel) panel->ShowGnssColor(ToQColor(FixQualityColor(quality)));
        live.LastFixQuality = quality;
    }
}

void TSondaraMainWindow::ZGPS1Position3DChange(QObject*, long double latitude, long double longitude,
                                               long double altitude) {
    TLiveState& live = windows_.Live;
    live.GGALatitude = static_cast<double>(latitude);
    live.GGALongitude = static_cast<double>(longitude);
    live.GGAAltitude = static_cast<double>(altitude);
    // 0,0 is no position (a GGA without fix): no grid position, and the caster gets none.
    if (!HasPosition(live.GGALatitude, live.GGALongitude)) {
        live.HasGridPosition = false;
        return;
    }
    if (windows_.frmNTRIPSettings)
        windows_.frmNTRIPSettings->FeedGpsPosition(live.GGALatitude, live.GGALongitude, live.GGAAltitude);
}

void TSondaraMainWindow::VarnelNTRIPClient1Click() {
    TNTRIPSettingsWindow& ntrip = windows_.NTRIPSettings();
    if (session_.ZGPS1 && session_.ZGPS1->Connected) {
        ntrip.AttachGpsPort(session_.ZGPS1, session_.ZGPS1->DevicePath());
        const double latitude = static_cast<double>(session_.ZGPS1->GetLatitude());
        const double longitude = static_cast<double>(session_.ZGPS1->GetLongitude());
        if (HasPosition(latitude, longitude))
            ntrip.FeedGpsPosition(latitude, longitude, static_cast<double>(session_.ZGPS1->GetAltitude()));
    }
    ntrip.show();
}

} // namespace varnel
