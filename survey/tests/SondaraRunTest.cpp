// The program as a user starts it: the executable copied into a folder of its own with its own
// Sondara.INI and home folder, closed by a terminate signal as at log-out.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(SondaraRun, StartsBuildsTheDayTreeAndClosesSavingTheDrawing) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("program"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    const QString program = dir.filePath("program/Sondara");
    ASSERT_TRUE(QFile::copy(SONDARA_EXECUTABLE, program));
    ASSERT_TRUE(varnel::TIniFile(program + ".INI").WriteString("APPLICATION", "ThemeStyle", "Dark"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess sondara;
    sondara.setProcessEnvironment(env);
    sondara.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QDate firstDay = QDate::currentDate();
    sondara.start(program, QStringList());
    ASSERT_TRUE(sondara.waitForStarted(10000));

    // The main window exists once the NTRIP window's settings... the day tree with "MP4" is made in
    // the main window's creation, before it shows.
    QString day;
    QElapsedTimer clock;
    clock.start();
    while (day.isEmpty() && sondara.state() == QProcess::Running &&
           clock.elapsed() < varnel::testing::kHangMs) {
        for (const QDate& d : {firstDay, QDate::currentDate()}) {
            const QString path = dir.filePath("home/VQZ/" + d.toString("yyyy-MM-dd") + "/");
            if (QFileInfo(path + "MP4").isDir()) day = path;
        }
        QThread::msleep(50);
    }
    ASSERT_FALSE(day.isEmpty()) << "no day folders";
    QThread::msleep(500); // the window shows
    ASSERT_EQ(sondara.state(), QProcess::Running);
    sondara.terminate();
    ASSERT_TRUE(sondara.waitForFinished(30000));
    EXPECT_EQ(sondara.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sondara.exitCode(), 0);

    const varnel::TIniFile ini(program + ".INI");
    const QString saved = ini.ReadString("FILE", "Last File Saved", QString());
    EXPECT_TRUE(saved.startsWith(day + "VQZ/")) << saved.toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(ini.SectionExists("CANVAS"));
    EXPECT_TRUE(ini.SectionExists("FNav"));
}

// A terminate signal waits for no one: a drawing that cannot be saved is logged, no question is
// asked, and the rest of the close runs.
TEST(SondaraRun, ATerminateSignalLogsADrawingThatCannotBeSavedAndAsksNothing) {
    varnel::testing::TProgramCopy sondara(SONDARA_EXECUTABLE, "Sondara");
    ASSERT_TRUE(sondara.Ok());
    // A file where the day's drawing folder belongs (today's, and tomorrow's for a start at midnight).
    for (const QDate& d : {QDate::currentDate(), QDate::currentDate().addDays(1)}) {
        const QString day = sondara.Home() + "/VQZ/" + d.toString("yyyy-MM-dd");
        ASSERT_TRUE(QDir().mkpath(day));
        QFile blocker(day + "/VQZ");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(sondara.StartAndWaitForTerminateHandler());
    QThread::msleep(500); // the window shows
    EXPECT_TRUE(sondara.TerminateAndWait(30000)) << sondara.ErrorOutput().toStdString();

    QByteArray events;
    for (QDirIterator it(sondara.Home() + "/VQZ", {"* Events.log"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile log(it.next());
        if (log.open(QIODevice::ReadOnly)) events += log.readAll();
    }
    EXPECT_TRUE(events.contains("\tAuto-save FAILED: ")) << events.toStdString();
    EXPECT_TRUE(events.contains(" (" + QByteArray(std::strerror(ENOTDIR)) + ")")) << events.toStdString();
    EXPECT_FALSE(sondara.ErrorOutput().contains("could not be saved")) << sondara.ErrorOutput().toStdString();
    const varnel::TIniFile ini(sondara.IniFile());
    EXPECT_TRUE(ini.SectionExists("CANVAS"));
    EXPECT_TRUE(ini.ReadString("FILE", "Last File Saved", QString()).isEmpty());
}

} // namespace
