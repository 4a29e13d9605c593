// The program as a user starts it: the executable in a folder of its own, a home folder of its own,
// no display. The start-up report shows what the program started with; "Exit" ends it. A terminate
// signal (log-out) ends it as a close does.
#include "platform/IniFile.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MeridaneRun, StartsOnPageZeroWithItsWindowsInOrderAndEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("program"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    const QString program = dir.filePath("program/Meridane");
    ASSERT_TRUE(QFile::copy(MERIDANE_EXECUTABLE, program));
    const QString report = dir.filePath("start.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("MERIDANE_STARTUP_REPORT", report);
    QProcess meridane;
    meridane.setProcessEnvironment(env);
    meridane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    meridane.start(program, QStringList());
    ASSERT_TRUE(meridane.waitForStarted(varnel::testing::kHangMs));
    ASSERT_TRUE(meridane.waitForFinished(varnel::testing::kHangMs)) << "the program did not end";
    EXPECT_EQ(meridane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(meridane.exitCode(), 0);

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{"caption=Varnel Varnel Meridane Version 2.10", "page=0",
                                  "windows=GeoForm,fd,FormUnits,fc,formAbout,fSV,fTMParameters,fProgressBar",
                                  "tray=Varnel Meridane"}));
}

// The session ends with a terminate signal while "Close To Tray" is on: the settings are saved as on
// a close and the program ends instead of hiding; a save that fails is reported on standard error,
// where no one has to answer it.
TEST(MeridaneRun, ATerminateSignalSavesTheSettingsAndEnds) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "settings writable" : "settings not writable");
        varnel::testing::TProgramCopy meridane(MERIDANE_EXECUTABLE, "Meridane");
        ASSERT_TRUE(meridane.Ok());
        if (writable)
            ASSERT_TRUE(varnel::TIniFile(meridane.IniFile()).WriteString("CloseToTray", "CloseToTray", "1"));
        else
            ASSERT_TRUE(QDir().mkpath(meridane.IniFile())); // no file can replace a folder
        ASSERT_TRUE(meridane.StartAndWaitForTerminateHandler());
        EXPECT_TRUE(meridane.TerminateAndWait(varnel::testing::kHangMs))
            << meridane.ErrorOutput().toStdString();
        if (writable) {
            const varnel::TIniFile ini(meridane.IniFile());
            for (const char* section :
                 {"Affine", "BlueDatum", "DatumNames", "TransformedValues", "PageControl"})
                EXPECT_TRUE(ini.SectionExists(section)) << section;
            EXPECT_EQ(ini.ReadString("CloseToTray", "CloseToTray", ""), "1");
        } else {
            EXPECT_TRUE(meridane.ErrorOutput().contains("The settings could not be saved"))
                << meridane.ErrorOutput().toStdString();
        }
    }
}

} // namespace
