// Sondara under a real X server with a window manager (Xvfb 1366×768 and openbox), started three
// times with the settings file it leaves: every stored window place comes back unchanged and on the
// screen. Skipped where Xvfb or openbox is missing or no X server can start.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kWidth = 1366, kHeight = 768;

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

// An X server on a free display with openbox managing it; both end with the object.
class TXSession {
  public:
    // Empty when it could not start, with the reason in `why`.
    bool Start(QString& why) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            why = QStringLiteral("Xvfb or openbox is not installed (packages xvfb, openbox)");
            return false;
        }
        for (int n = 73; n < 200 && display_.isEmpty(); n += 7) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted(5000)) break;
            if (WaitFor([&] { return QFileInfo::exists(socket) || server_.state() != QProcess::Running; },
                        5000) &&
                server_.state() == QProcess::Running)
                display_ = QStringLiteral(":%1").arg(n);
            else
                Stop(server_);
        }
        if (display_.isEmpty()) {
            why = QStringLiteral("no X server could start");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("HOME"), home_.path());
        manager_.setProcessEnvironment(env);
        manager_.start(openbox, QStringList());
        // openbox takes the screen within a moment; one that ends at once cannot.
        if (!manager_.waitForStarted(5000) || manager_.waitForFinished(1500)) {
            why = QStringLiteral("openbox could not start");
            return false;
        }
        return true;
    }
    QString Display() const { return display_; }
    ~TXSession() {
        Stop(manager_);
        Stop(server_);
    }

  private:
    static void Stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess server_, manager_;
    QTemporaryDir home_;
    QString display_;
};

// Mended: under a window manager a window climbed by its title bar at every start, the main
// window's title bar went off the screen from the second start.
TEST(SondaraOnX, RestartsKeepEveryWindowWhereItWas) {
    TXSession x;
    QString why;
    if (!x.Start(why)) GTEST_SKIP() << why.toStdString();
    varnel::testing::TProgramCopy sondara(SONDARA_EXECUTABLE, QStringLiteral("Sondara"));
    ASSERT_TRUE(sondara.Ok());
    sondara.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    sondara.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    // The X platform's D-Bus library keeps a buffer past the exit: not the program's leak.
    QTemporaryDir scratch;
    QFile suppressions(scratch.filePath(QStringLiteral("lsan.supp")));
    ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly) && suppressions.write("leak:libdbus-1.so\n") > 0);
    suppressions.close();
    sondara.SetEnvironment(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=") + suppressions.fileName());
    const char* sections[] = {"FNav", "Offsets", "Navset"};
    std::map<std::string, QPoint> first;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(sondara.StartAndWaitForTerminateHandler()) << sondara.ErrorOutput().toStdString();
        // The windows show once the day folders exist; their places settle within a second.
        const QString mp4 = sondara.Home() + QStringLiteral("/VQZ/") +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral("/MP4");
        ASSERT_TRUE(WaitFor([&] { return QFileInfo(mp4).isDir(); }, 60000));
        QThread::msleep(3000);
        ASSERT_TRUE(sondara.TerminateAndWait(30000)) << sondara.ErrorOutput().toStdString();
        const varnel::TIniFile ini(sondara.IniFile());
        for (const char* section : sections) {
            const QPoint at(ini.ReadInteger(section, "Left", -10000),
                            ini.ReadInteger(section, "Top", -10000));
            EXPECT_GE(at.x(), 0) << section;
            EXPECT_GE(at.y(), 0) << section << ": the title bar off the screen";
            EXPECT_LT(at.x(), kWidth) << section;
            EXPECT_LT(at.y(), kHeight) << section;
            if (start == 1)
                first[section] = at;
            else
                EXPECT_EQ(at, first[section]) << section << " moved from " << first[section].x() << ","
                                              << first[section].y() << " to " << at.x() << "," << at.y();
        }
    }
}

} // namespace
