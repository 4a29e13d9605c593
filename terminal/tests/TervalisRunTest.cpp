// The program as a user starts it: its own folder with a prepared Tervalis.INI, a home folder of its
// own, a pseudo-terminal as the GNSS receiver's port, and the terminal log checked line by line.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/PtyPair.h"
#include "terminal/tests/TestSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using varnel::testing::TPtyPair;

namespace {

TEST(TervalisRun, LogsTheReceivedSentencesInTheDayFolder) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("program"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("home"));
    const QString program = dir.filePath("program/Tervalis");
    ASSERT_TRUE(QFile::copy(TERVALIS_EXECUTABLE, program));

    varnel::TIniFile ini(program + ".INI");
    ASSERT_TRUE(ini.WriteString("APPLICATION", "ThemeStyle", "Dark"));
    varnel::TTerminalSettings s = varnel::testing::OpenablePortSettings(pty.Path());
    s.BaudRate = "4800";
    s.Delay = "5";
    s.NMEALog = "True";
    s.LogTime = "True";
    s.eCatchString = "$GP";
    ASSERT_TRUE(varnel::WriteTerminalSettings(ini, s));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess tervalis;
    tervalis.setProcessEnvironment(env);
    tervalis.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QDate firstDay = QDate::currentDate();
    tervalis.start(program, QStringList());
    ASSERT_TRUE(tervalis.waitForStarted(varnel::testing::kHangMs));
    const QDate lastDay = QDate::currentDate();

    // The log of the start date (a start at midnight may give either day).
    const auto logOf = [&](const QDate& d) {
        const QString day = d.toString("yyyy-MM-dd");
        return dir.filePath("home/VQZ/" + day + "/Tervalis/" + day + " Terminal.log");
    };
    QString log;
    // Until the program has opened the port, what is written may be discarded: repeat a ready
    // sentence until it is logged.
    const bool ready = varnel::testing::WaitFor(
        [&] {
            pty.Write("$GPTXT,01,01,02,ready*00\r\n");
            QThread::msleep(50);
            for (const QDate& d : {firstDay, lastDay})
                if (QFile::exists(logOf(d))) log = logOf(d);
            return !log.isEmpty() || tervalis.state() != QProcess::Running;
        },
        varnel::testing::kHangMs);
    ASSERT_TRUE(ready && !log.isEmpty()) << "no terminal log";
    ASSERT_EQ(tervalis.state(), QProcess::Running);

    const QStringList sentences = {
        "$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D",
        "$GPRMC,120000.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
        "$GPGGA,120001.00,4807.039,N,01131.001,E,4,12,0.7,545.6,M,46.9,M,1.0,0000*5F"};
    for (const QString& sentence : sentences) {
        ASSERT_TRUE(pty.Write(sentence.toStdString() + "\r\n"));
        ASSERT_TRUE(pty.Write("$SDDPT,12.5,0.3*6E\r\n")); // not caught: another prefix
        QThread::msleep(20);
    }
    ASSERT_TRUE(varnel::testing::WaitFor(
        [&] { return varnel::testing::FileLines(log).filter("$GPGGA,120001.00").size() == 1; },
        varnel::testing::kHangMs))
        << varnel::testing::FileLines(log).join('\n').toStdString();
    QThread::msleep(100);
    tervalis.kill();
    tervalis.waitForFinished(5000);

    QStringList lines = varnel::testing::FileLines(log);
    while (!lines.isEmpty() && lines.first().endsWith("ready*00"))
        lines.removeFirst();
    ASSERT_EQ(lines.size(), sentences.size()) << lines.join('\n').toStdString();
    const QRegularExpression stamp("^(\\d{4}-\\d\\d-\\d\\d) \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.*)$");
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = stamp.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_GE(QDate::fromString(m.captured(1), "yyyy-MM-dd"), firstDay);
        EXPECT_EQ(m.captured(2), sentences[i]);
    }
}

// The session ends with a terminate signal: the settings are saved as on a close and the program ends;
// a save that fails is reported on standard error, where no one has to answer it.
TEST(TervalisRun, ATerminateSignalSavesTheSettingsAndEnds) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "settings writable" : "settings not writable");
        varnel::testing::TProgramCopy tervalis(TERVALIS_EXECUTABLE, "Tervalis");
        ASSERT_TRUE(tervalis.Ok());
        if (!writable) ASSERT_TRUE(QDir().mkpath(tervalis.IniFile())); // no file can replace a folder
        ASSERT_TRUE(tervalis.StartAndWaitForTerminateHandler());
        EXPECT_TRUE(tervalis.TerminateAndWait(varnel::testing::kHangMs))
            << tervalis.ErrorOutput().toStdString();
        if (writable) {
            // A first start: the defaults of the first show are what the close writes.
            const varnel::TIniFile ini(tervalis.IniFile());
            EXPECT_EQ(ini.ReadString("TERMINAL", "eBroadcast", ""), "m");
            EXPECT_EQ(ini.ReadString("TERMINAL", "eAX", ""), "0");
        } else {
            EXPECT_TRUE(tervalis.ErrorOutput().contains("The settings could not be saved"))
                << tervalis.ErrorOutput().toStdString();
        }
    }
}

} // namespace
