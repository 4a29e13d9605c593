/*
 * Runs the Sondara windows inside the test process against a temporary home folder and a fixed
 * clock. SondaraTest::SetUp saves HOME and points it at the fixture's home, makes the clock return
 * the fixture's now and builds session paths for that date; TearDown clears the clock and restores
 * HOME. Start builds TSondaraWindows from an environment naming the INI file, the NTRIP profiles
 * file, the password store and the survey root. SondaraWindowTest starts the windows in SetUp and
 * clicks the canvas at world coordinates.
 */
#include "survey/tests/SondaraTestKit.h"

#include "canvas/VarnelCanvas.h"
#include "platform/SurveyFolders.h"
#include "survey/FNav.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace varnel::testing {

void SondaraTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", dir.filePath("home").toUtf8());
    SetClock([this] { return now; });
    SetSessionPaths(SessionPaths::Build(now.date()));
}

void SondaraTest::TearDown() {
    SetClock({});
    qputenv("HOME", oldHome_);
}

std::unique_ptr<TSondaraWindows> SondaraTest::Start() {
    TSondaraEnvironment environment;
    environment.iniFileName = IniFile();
    environment.ntrip.profilesFileName = dir.filePath("profiles.txt");
    environment.ntrip.passwordStore = &store;
    environment.ntrip.surveyRoot = Root();
    auto windows = std::make_unique<TSondaraWindows>(environment);
    windows->FNav->show();
    // Pending events are handled once, so the show is processed before Start returns the windows.
    QCoreApplication::processEvents();
    return windows;
}

void SondaraTest::Stop(std::unique_ptr<TSondaraWindows>& windows) {
    windows->FNav->close();
    windows.reset();
}

QByteArray SondaraTest::EventLog() const {
    return FileBytes(EventLogPath(CurrentSessionPaths(), now.date()));
}

QByteArray SondaraTest::FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SondaraWindowTest::SetUp() {
    SondaraTest::SetUp();
    w = Start();
    nav = w->FNav.get();
    canvas = nav->fcad;
}

void SondaraWindowTest::TearDown() {
    // The windows are destroyed first, while HOME and the clock are still the test's.
    w.reset();
    SondaraTest::TearDown();
}

void SondaraWindowTest::Click(double x, double y, Qt::MouseButton button) {
    int px = 0, py = 0;
    canvas->WorldToScreen(x, y, px, py);
    QTest::mouseClick(canvas, button, {}, QPoint(px, py));
}

} // namespace varnel::testing
