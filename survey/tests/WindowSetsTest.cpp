// Two sets of Sondara's windows in one process, each with its own settings file, survey root, clock and
// dialogs: what a set writes lands in its own day folders, dated by its own clock, and its questions
// reach its own seam only.
#include "hydro/NmeaDecoding.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/ScriptedDialogs.h"
#include "positioning/NTRIPSettingsWindow.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"
#include "survey/MainWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <zlib.h>

using namespace varnel;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record text of a drawing file: what follows "VQZ1", inflated.
QByteArray DrawingText(const QString& path) {
    const QByteArray bytes = FileBytes(path);
    QByteArray text(1 << 22, Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(text.size());
    if (bytes.size() < 4 || uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
                                       reinterpret_cast<const Bytef*>(bytes.constData() + 4),
                                       static_cast<uLong>(bytes.size() - 4)) != Z_OK)
        return {};
    text.resize(static_cast<qsizetype>(size));
    return text;
}

// One set of windows with what it takes from outside: a folder, a clock and a tick that the test
// sets, a recording dialog seam and a keyring in memory.
struct TWindowSet {
    TWindowSet(const QString& folder, const QDateTime& start)
        : folder(folder), startDate(start.date()), now(start) {
        QDir().mkpath(folder);
    }
    ~TWindowSet() {
        if (windows) windows->FNav->close();
    }

    void Start() {
        TSondaraEnvironment environment;
        environment.iniFileName = folder + "/Sondara.INI";
        environment.surveyRoot = Root();
        environment.startDate = startDate;
        environment.now = [this] { return now; };
        environment.tick = [this] { return tick; };
        environment.dialogs = &dialogs;
        environment.ntrip.profilesFileName = folder + "/profiles.txt";
        environment.ntrip.passwordStore = &store;
        windows = std::make_unique<TSondaraWindows>(environment);
        windows->FNav->show();
        QCoreApplication::processEvents();
    }
    QString Root() const { return folder + "/VQZ/"; }
    QString Day() const { return Root() + DateString(startDate) + "/"; }
    QByteArray EventLog() const { return FileBytes(Day() + "LOG/" + DateString(now.date()) + " Events.log"); }

    QString folder;
    QDate startDate;
    QDateTime now;
    long long tick = 1;
    TScriptedDialogs dialogs;
    varnel::testing::TMemoryPasswordStore store;
    std::unique_ptr<TSondaraWindows> windows;
};

TEST(SondaraWindowSets, EachSetWritesIntoItsOwnFoldersByItsOwnClockAndAsksThroughItsOwnSeam) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TWindowSet a(dir.filePath("a"), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)));
    TWindowSet b(dir.filePath("b"), QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7)));
    TScriptedDialogs process; // the process-wide seam, installed last: no set may reach it
    a.Start();
    b.Start();
    EXPECT_EQ(a.windows->Environment.dialogs, &a.dialogs);
    EXPECT_EQ(b.windows->Paths().LogFolder, b.Root() + "2031-12-30/LOG/");

    // Each main window made the session's day folders under its own root only.
    const auto days = [](const TWindowSet& set) {
        return QDir(set.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(days(a), QStringList{"2024-05-01"});
    EXPECT_EQ(days(b), QStringList{"2031-12-30"});
    EXPECT_TRUE(QFileInfo(b.Day() + "XYZ").isDir());

    // An event mark in each set: stamped by the set's clock, in the set's event log.
    a.windows->FNav->btEventAdd->click();
    b.windows->FNav->btEventAdd->click();
    EXPECT_TRUE(a.EventLog().startsWith("\r\nEvent No:1,Date & Time:2024-05-01 090530000,"))
        << a.EventLog().toStdString();
    EXPECT_TRUE(b.EventLog().startsWith("\r\nEvent No:1,Date & Time:2031-12-30 235807000,"))
        << b.EventLog().toStdString();

    // The same base station reaches both NTRIP windows: each records it in its own set's event log.
    const QByteArray station = rtcmtest::StationFrame({7, 4216249.9107, 2337105.4887, 4162488.8066});
    a.windows->NTRIPSettings().ClientDataReceived(station.constData(), int(station.size()));
    b.windows->NTRIPSettings().ClientDataReceived(station.constData(), int(station.size()));
    EXPECT_TRUE(a.EventLog().contains("\r\nAuto Event:\t2024-05-01 090530000\tNTRIP Base Station #7: "));
    EXPECT_TRUE(b.EventLog().contains("\r\nAuto Event:\t2031-12-30 235807000\tNTRIP Base Station #7: "));

    // Past midnight in set B only: its questions go to its seam, its record to the new date's log in
    // the start day's folder, its automatic save is named by its clock.
    b.now = QDateTime(QDate(2031, 12, 31), QTime(0, 0, 1));
    b.dialogs.answers << mrYes;
    b.windows->FNav->btEventReset->click();
    EXPECT_EQ(b.dialogs.Texts(), QStringList{"Event ID will restart from 1 again. Continue?"});
    EXPECT_TRUE(a.dialogs.shown.isEmpty());
    EXPECT_EQ(b.EventLog(), "\r\nAuto Event:\t2031-12-31 000001000\tEvent number was reset.");
    a.windows->FNav->btEventReset->click(); // answered No: nothing written
    EXPECT_EQ(a.dialogs.Texts(), QStringList{"Event ID will restart from 1 again. Continue?"});
    EXPECT_EQ(b.dialogs.shown.size(), 1);

    a.windows->FNav->Save1Click();
    b.windows->FNav->Save1Click();
    EXPECT_TRUE(QFileInfo::exists(a.Day() + "VQZ/2024-05-01 0905.vqz"));
    EXPECT_TRUE(QFileInfo::exists(b.Day() + "VQZ/2031-12-31 0000.vqz"));
    EXPECT_TRUE(b.EventLog().endsWith("\tAuto-saved: " + (b.Day() + "VQZ/2031-12-31 0000.vqz").toUtf8()));
    // Each drawing is dated by its set's clock.
    EXPECT_TRUE(DrawingText(a.Day() + "VQZ/2024-05-01 0905.vqz")
                    .contains("\n# Created on: 2024-05-01 09:05:30.00\n"));
    EXPECT_TRUE(DrawingText(b.Day() + "VQZ/2031-12-31 0000.vqz")
                    .contains("\n# Created on: 2031-12-31 00:00:01.00\n"));
    EXPECT_EQ(days(a), QStringList{"2024-05-01"});
    EXPECT_EQ(days(b), QStringList{"2031-12-30"});
    EXPECT_TRUE(process.shown.isEmpty()) << process.Texts().join('\n').toStdString();
}

TEST(SondaraWindowSets, EachSetTimesItsReceiversByItsOwnTick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TWindowSet a(dir.filePath("a"), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)));
    TWindowSet b(dir.filePath("b"), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)));
    a.tick = 1000;
    b.tick = 50000000;
    a.Start();
    b.Start();
    EXPECT_EQ(a.windows->Tick(), 1000);

    // A sentence is noted at the set's own tick.
    const std::string zda = "$GPZDA,090530.00,01,05,2024,00,00*69";
    a.windows->Session().GnssLine(zda, DecodeNmeaSentence(zda));
    b.windows->Session().GnssLine(zda, DecodeNmeaSentence(zda));
    EXPECT_EQ(a.windows->Session().Live().LastGpsTick, 1000);
    EXPECT_EQ(b.windows->Session().Live().LastGpsTick, 50000000);

    // The echo sounder's watch: set A's tick passes its limit, set B's stands still.
    varnel::testing::ArrangedLive(a.windows->Session()).SensorStartTick = a.tick;
    varnel::testing::ArrangedLive(b.windows->Session()).SensorStartTick = b.tick;
    a.tick += 5001;
    a.windows->Session().tEchogramTimer();
    b.windows->Session().tEchogramTimer();
    EXPECT_TRUE(a.windows->Session().Live().SensorWatchdogFired);
    EXPECT_FALSE(b.windows->Session().Live().SensorWatchdogFired);
    EXPECT_EQ(a.windows->Session().Live().LastMessage, "Sensor TimeOut.");
}

} // namespace
