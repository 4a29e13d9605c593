// The main window as a view of the live survey: the real-time button, the texts and colours of the
// receiver's events, and the NTRIP menu command.
#include "canvas/VarnelCanvas.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/EventLog.h"
#include "platform/NumberText.h"
#include "platform/WindowFit.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/GnssSentences.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace varnel {

namespace {

// A button's face and text: the text in `text` where it reads on the face as the style paints it,
// else darker or lighter.
void SetButtonColors(QAbstractButton* button, const QColor& face, const QColor& text) {
    // The face is set on the button before the text colour is chosen, so ReadableOnFace judges the
    // text against the new face and not the one the button had before.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    button->setPalette(palette);
    palette.setColor(QPalette::ButtonText, ReadableOnFace(button, text));
    button->setPalette(palette);
}

// A status text of the session's: shown while it has something to say.
void ShowStatus(TStatusText* label, const QString& status) {
    // An empty status hides the label, so a session with nothing to say leaves no blank space in
    // the window.
    label->setText(status);
    label->setVisible(!status.isEmpty());
}

} // namespace

// Recording shows "Stop" on a green bar and a dark green button; not recording shows "Start" and
// puts the bar and button back on the style's palette.
void TSondaraMainWindow::ShowRealtimeState(bool recording) {
    if (recording) {
        Realtime->setText(QStringLiteral("Stop"));
        const QColor green = ToQColor(clGreen);
        PaintBackgroundAndBase(tRealtime, green);
        // The bar's flat buttons draw their captions straight on the green.
        QPalette bar = tRealtime->palette();
        // The bar's current caption colour is handed to ReadableOn together with the green, so the
        // captions are chosen against the background the bar now has.
        bar.setColor(QPalette::ButtonText, ReadableOn(green, bar.color(QPalette::ButtonText)));
        tRealtime->setPalette(bar);
        // The button a darker green: the style paints a face lighter than its colour (#008000 shows
        // as #238A23 held down, where neither white nor black reads), and white reads on this one
        // held down or not.
        SetButtonColors(Realtime, QColor(0, 80, 0), Qt::white);
        // The return keeps the stopped-state resets below from undoing the green just painted.
        return;
    }
    Realtime->setText(QStringLiteral("Start"));
    // Going back to the default palette first means ReadableOnFace judges the navy against the
    // style's own face, not against the dark green left from recording.
    Realtime->setPalette(QPalette()); // the style's face, navy text where it reads
    QPalette navy;
    navy.setColor(QPalette::ButtonText, ReadableOnFace(Realtime, QColor(0, 0, 128)));
    Realtime->setPalette(navy);
    // With no background fill of its own and the default palette, the bar no longer shows the
    // green of the recording state.
    tRealtime->setAutoFillBackground(false);
    tRealtime->setPalette(QPalette());
}

// Joins the session's failing logs and the event log's status with "; ". For example, failing logs
// "A" and "B" plus event status "E" give "A; B; E". The label shows only while something is
// failing.
void TSondaraMainWindow::ShowLogStates() {
    QStringList failing = session_.FailingLogs();
    const QString events = EventLogStatusText(windows_.EventLogPath());
    if (!events.isEmpty()) failing << events;
    const QString text = failing.join(QStringLiteral("; "));
    // The text is set only when it differs, so the many ticks that change nothing leave the label
    // alone.
    if (LogStatus->text() != text) LogStatus->setText(text);
    LogStatus->setVisible(!failing.isEmpty());
}

// Only toggles the session; the button's checked state and look follow from RecordingChanged and
// RealtimeStarted/Stopped, not from here.
void TSondaraMainWindow::RealtimeClick() {
    if (session_.Realtime())
        session_.StopRealtime();
    else
        session_.StartRealtime();
}

void TSondaraMainWindow::VarnelNTRIPClient1Click() {
    // The port handed over and the last position fed, then the window shown.
    TNTRIPSettingsWindow& ntrip = windows_.NTRIPSettings();
    // The port goes to the corrections first, so the window has the port (via
    // CorrectionPortChanged) by the time it is shown.
    session_.HandGpsPortToCorrections();
    ntrip.show();
}

// Connects each session signal to the view update it needs; each handler checks that its window
// exists, since any of them may be absent. Every call adds another set of connections, so this is
// meant to run once per window and session.
void TSondaraMainWindow::BindSession() {
    TSurveySession* s = &session_;
    // Texts.
    connect(s, &TSurveySession::Told, this, [this](const QString& line) {
        if (windows_.FMsg) windows_.FMsg->ShowLine(line);
    });
    connect(s, &TSurveySession::Noted, this, [this](const QString& line) {
        if (windows_.FMsg) windows_.FMsg->AppendLine(line);
    });
    connect(s, &TSurveySession::LogChanged, this, [this] { ShowLogStates(); });
    // Real time and the receiver.
    connect(s, &TSurveySession::RecordingChanged, this, [this](bool recording) {
        Realtime->setChecked(recording);
        if (recording && fcad) {
            // The vessel layer is looked up again each time recording starts, because loading a
            // drawing can change layer indices; a negative index means no such layer, and
            // DrawVesselSymbol then draws nothing.
            view_.VesselLayer = fcad->LayerFindByName(QStringLiteral("~~Varnel Vessel"));
            if (view_.VesselLayer >= 0) fcad->SetLayerAction(view_.VesselLayer, 1);
        }
    });
    connect(s, &TSurveySession::RealtimeStarted, this, [this](bool sensor) {
        if (TRealtimeWindow* panel = windows_.fRealtime.get()) {
            // The depth frames stay hidden until ShowDepthHeard reports the first depth from the
            // sensor.
            panel->ShowDepthFrames(false);
            if (!sensor) {
                // Without a sensor the panel is resized and then fitted to the content it still
                // shows.
                panel->resize(panel->width(), 191);
                FitToContent(panel);
            }
        }
        ShowRealtimeState(true);
    });
    connect(s, &TSurveySession::RealtimeStopped, this, [this] {
        // Stopping hides the echogram; it is shown again by the first depth or the menu item.
        if (windows_.fCanvas) windows_.fCanvas->hide();
        ShowRealtimeState(false);
    });
    connect(s, &TSurveySession::GnssLineReceived, this, [this](const std::string& line) {
        TDeviceSettingsWindow* gps = windows_.FGPS.get();
        // isHidden, unlike isVisible, does not depend on the parent windows, so the GNSS monitor
        // is fed whenever the settings window itself has not been hidden.
        if (gps && !gps->isHidden() && session_.MemoUpdateAllowed)
            gps->MonitorGnssLine(QString::fromStdString(line));
    });
    connect(s, &TSurveySession::GnssDropped, this, [this] {
        if (windows_.fRealtime) windows_.fRealtime->ShowGnssColor(Qt::red);
    });
    connect(s, &TSurveySession::GnssRecovered, this, [this] {
        // On recovery the panel goes back to lime and the settings window's monitor to white,
        // undoing the red of GnssDropped and GnssSilent.
        if (windows_.fRealtime) windows_.fRealtime->ShowGnssColor(ToQColor(clLime));
        if (windows_.FGPS) windows_.FGPS->ShowGnssMonitorColor(Qt::white);
    });
    connect(s, &TSurveySession::GnssSilent, this, [this] {
        if (windows_.FGPS) windows_.FGPS->ShowGnssMonitorColor(Qt::red);
    });
    connect(s, &TSurveySession::FixQualityChanged, this, [this](int quality) {
        if (windows_.fRealtime) windows_.fRealtime->ShowGnssColor(ToQColor(FixQualityColor(quality)));
    });
    // The speed arrives in knots and is shown with one decimal, for example 3.456 as "3.5".
    connect(s, &TSurveySession::SpeedChanged, this, [this](long double knots) {
        if (windows_.fRealtime)
            windows_.fRealtime->ShowSpeed(
                QString::fromStdString(FloatToStrF(knots, TFloatFormat::ffFixed, 15, 1)));
    });
    connect(s, &TSurveySession::PositionStatusChanged, this,
            [this](const QString& status) { ShowStatus(PositionStatus, status); });
    connect(s, &TSurveySession::GridStatusChanged, this,
            [this](const QString& status) { ShowStatus(GridStatus, status); });
    connect(s, &TSurveySession::PortStatusChanged, this,
            [this](const QString& status) { ShowStatus(PortStatus, status); });
    connect(s, &TSurveySession::CorrectionStatusChanged, this,
            [this](const QString& status) { ShowStatus(CorrectionStatus, status); });
    connect(s, &TSurveySession::CorrectionPortChanged, this, [this](const QString& portName) {
        if (windows_.frmNTRIPSettings) windows_.frmNTRIPSettings->ShowGpsPort(portName);
    });
    connect(s, &TSurveySession::CorrectionPosition, this, [this](double latitude, double longitude) {
        if (windows_.frmNTRIPSettings) windows_.frmNTRIPSettings->ShowGpsPosition(latitude, longitude);
    });
    connect(s, &TSurveySession::MapTicked, this,
            [this](const TMapTickResult& result) { Guarded([&] { DrawMapTick(result); }); });
    // The echo sounder.
    connect(s, &TSurveySession::SensorHeard, this,
            [this](const std::string& line) { MonitorSensorLine(line); });
    connect(s, &TSurveySession::DepthHeard, this, [this](bool first) { ShowDepthHeard(first); });
    // Silence also hides the echogram, while a dropped sensor only clears the depths and reddens
    // the frames.
    connect(s, &TSurveySession::SensorSilent, this, [this] {
        if (windows_.fCanvas) windows_.fCanvas->hide();
        ShowNoDepth();
    });
    connect(s, &TSurveySession::SensorDropped, this, [this] { ShowNoDepth(); });
    connect(s, &TSurveySession::DepthStatusChanged, this,
            [this](const QString& status) { ShowStatus(DepthStatus, status); });
    connect(s, &TSurveySession::BatteryVoltage, this, [this](double volts) {
        // The voltage is shown with two decimals, for example 12.3 as "12.30".
        if (windows_.fJoystick)
            windows_.fJoystick->ShowBattery(
                QString::fromStdString(FloatToStrF(volts, TFloatFormat::ffFixed, 15, 2)));
    });
    connect(s, &TSurveySession::DepthsChanged, this,
            [this](std::optional<double> high, std::optional<double> low) { ShowDepths(high, low); });
    connect(s, &TSurveySession::DepthAlarmChanged, this, [this](TDepthAlarm alarm) {
        if (!fcad) return;
        // A shallow alarm turns the canvas red. Any other alarm restores the navigation colour,
        // but only when the navigation settings exist. The canvas is repainted either way.
        if (alarm == TDepthAlarm::Shallow)
            fcad->SetBackColor(RGB(255, 0, 0));
        else if (session_.Settings.Navigation)
            fcad->SetBackColor(session_.Settings.Navigation->CanvasColor);
        fcad->update();
    });
    connect(s, &TSurveySession::EchogramSample, this, [this](double depth) { DrawEchogramSample(depth); });
}

} // namespace varnel
