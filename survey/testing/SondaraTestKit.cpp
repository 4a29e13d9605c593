/*
 * Test scaffolding for Sondara's windows. FolderEnvironment points a window set at a temporary
 * folder, a set clock, scripted dialogs and an in-memory keyring. SondaraTest builds on it with
 * Start and Stop and readers for the event log, and SondaraWindowTest starts a window set for each
 * test and keeps its main window, session and canvas at hand. Free helpers compose NMEA sentences,
 * fill the port tabs with values that apply, and collect the status bar's texts.
 */
#include "survey/testing/SondaraTestKit.h"

#include "canvas/VarnelCanvas.h"
#include "hydro/NmeaDecoding.h"
#include "platform/SurveyFolders.h"
#include "positioning/testing/SerialSettle.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/SurveySession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

namespace varnel::testing {

TSondaraEnvironment FolderEnvironment(const QString& folder, std::function<QDateTime()> now,
                                      TDialogSeam& dialogs, TPasswordStore& store) {
    const QDir dir(folder);
    TSondaraEnvironment environment;
    environment.iniFileName = dir.filePath("Sondara.INI");
    environment.surveyRoot = dir.filePath("home/VQZ/");
    // now() must be called before the move below empties the local. The date is fixed at this
    // call, while environment.now keeps calling the clock.
    environment.startDate = now().date();
    environment.now = std::move(now);
    environment.dialogs = &dialogs;
    environment.ntrip.profilesFileName = dir.filePath("profiles.txt");
    environment.ntrip.passwordStore = &store;
    return environment;
}

std::string NmeaSentence(const std::string& body) {
    // For example, body "GPGGA,..." becomes "$GPGGA,...*" followed by NmeaChecksumHex(body) and CR
    // LF. The checksum is computed over the body alone, without '$' or '*'.
    return "$" + body + "*" + NmeaChecksumHex(body) + "\r\n";
}

std::string GgaSentence(double lat, double lon, int quality, double altitude, double separation) {
    // Degrees to NMEA ddmm form: the whole degrees are zero-padded to width (2 for latitude, 3 for
    // longitude), then the minutes take 9 characters with 6 decimals. For example, 41.5 with width
    // 2 gives "41" + "30.000000".
    const auto dm = [](double degrees, int width) {
        const int d = static_cast<int>(degrees);
        return QString("%1%2").arg(d, width, 10, QChar('0')).arg((degrees - d) * 60, 9, 'f', 6, QChar('0'));
    };
    // Fixed time 123519.00, hemispheres N and E, 8 satellites and HDOP 0.9; altitude and
    // separation are printed with one decimal.
    return NmeaSentence(QString("GPGGA,123519.00,%1,N,%2,E,%3,08,0.9,%4,M,%5,M,,")
                            .arg(dm(lat, 2), dm(lon, 3))
                            .arg(quality)
                            .arg(altitude, 0, 'f', 1)
                            .arg(separation, 0, 'f', 1)
                            .toStdString());
}

bool PortsSettled(TSurveySession& session) {
    // Short-circuits: the sensor port is not waited for when the GNSS port does not settle.
    return WaitUntilSettled(*session.ZGPS1) && WaitUntilSettled(*session.ZSENSOR);
}

void FillPortTabs(TSondaraWindows& windows) {
    TDeviceSettingsWindow& g = *windows.FGPS;
    // One pass per tab: false fills the GNSS port's combos, true the sensor port's S-prefixed
    // ones.
    for (bool sensor : {false, true}) {
        (sensor ? g.SBaudRate : g.BaudRate)->setEditText("9600");
        (sensor ? g.SDataWidth : g.DataWidth)->setEditText("8");
        (sensor ? g.SStopBits : g.StopBits)->setEditText("1");
        (sensor ? g.SPriority : g.Priority)->setEditText("Normal");
        (sensor ? g.SDelay : g.Delay)->setEditText("5");
        for (QComboBox* flag : {sensor ? g.SNMEALog : g.NMEALog, sensor ? g.SLogTime : g.LogTime,
                                sensor ? g.SEnableDTR : g.EnableDTR, sensor ? g.SEnableRTS : g.EnableRTS})
            flag->setEditText("False");
    }
}

QStringList StatusBarTexts(const TSondaraMainWindow& nav) {
    QStringList texts;
    // findChildren searches recursively, so labels nested inside panels count. Hidden and empty
    // labels are skipped.
    for (const QLabel* label : nav.sStatusBar->findChildren<QLabel*>())
        if (!label->isHidden() && !label->text().isEmpty()) texts << label->text();
    return texts;
}

void SondaraTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    // The day folders are fixed to this date, so a test may move now afterwards without moving
    // Paths().
    startDate_ = now.date();
}

void SondaraTest::TearDown() {}

TSondaraEnvironment SondaraTest::Environment() {
    TSondaraEnvironment environment = FolderEnvironment(
        dir.path(), [this] { return now; }, dialogs, store);
    // Replaces the date FolderEnvironment took from the clock, so the windows and Paths() agree
    // even when the test has moved now since SetUp.
    environment.startDate = startDate_;
    return environment;
}

std::unique_ptr<TSondaraWindows> SondaraTest::Start() {
    auto windows = std::make_unique<TSondaraWindows>(Environment());
    windows->FNav->show();
    // Lets the events queued by show run before the test touches the windows.
    QCoreApplication::processEvents();
    return windows;
}

void SondaraTest::Stop(std::unique_ptr<TSondaraWindows>& windows) {
    windows->FNav->close();
    windows.reset();
}

QByteArray SondaraTest::EventLog() const {
    // Reads the log named for now's current date under the set-up date's paths. A missing file
    // gives empty bytes through FileBytes.
    return FileBytes(EventLogPath(Paths(), now.date()));
}

QStringList SondaraTest::LogTexts() const {
    QStringList texts;
    for (const QByteArray& line : EventLog().split('\n')) {
        // The first two tab-separated fields are dropped and the rest rejoined with tabs, so a
        // text holding tabs survives. Lines with fewer than three fields are skipped.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() >= 3) texts << QString::fromUtf8(fields.mid(2).join('\t'));
    }
    return texts;
}

QByteArray SondaraTest::FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SondaraWindowTest::SetUp() {
    SondaraTest::SetUp();
    w = Start();
    nav = w->FNav.get();
    session = &w->Session();
    canvas = nav->fcad;
}

void SondaraWindowTest::TearDown() {
    // The windows are reset directly rather than through Stop, so the main window is not closed
    // first.
    w.reset();
    SondaraTest::TearDown();
}

void SondaraWindowTest::Click(double x, double y, Qt::MouseButton button) {
    int px = 0, py = 0;
    // Converts the world point to canvas pixels, then clicks there with no modifiers.
    canvas->WorldToScreen(x, y, px, py);
    QTest::mouseClick(canvas, button, {}, QPoint(px, py));
}

} // namespace varnel::testing
