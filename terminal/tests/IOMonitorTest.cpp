/*
 * Drives the I/O monitor window end to end over a pseudo-terminal pair. Each test writes a
 * settings file into a temporary folder, builds a window set through TTervalisWindows as start-up
 * does, and shows the main window so that it connects. It then writes device lines into the pty
 * and waits until the terminal text or the value box changes. The checks read widgets, the day log
 * under the survey root, and the settings file written on close. Start destroys any earlier set,
 * so a test can restart and check what the last close saved.
 */
#include "terminal/IOMonitor.h"
#include "platform/IniFile.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/ScriptedDialogs.h"
#include "terminal/About.h"
#include "terminal/Average.h"
#include "terminal/TervalisWindows.h"
#include "terminal/tests/TestSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using varnel::TTerminalSettings;
using varnel::testing::TPtyPair;
using varnel::testing::WaitFor;

namespace {

// With the format "$GPGGA,%lf", the first field of this line scans to 123519.
constexpr const char* kGga = "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// The clock and dialogs are left empty, so the window set fills in its own defaults for them.
varnel::TTervalisEnvironment Environment(const QString& iniFile, const QString& surveyRoot,
                                         const QDate& startDate) {
    varnel::TTervalisEnvironment e;
    e.iniFile = iniFile;
    e.surveyRoot = surveyRoot;
    e.startDate = startDate;
    return e;
}

class IOMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath("Tervalis.INI");
        // The survey root lies inside the temporary folder, so day folders are made only there.
        root_ = dir_.filePath("VQZ");
    }

    // Settings that open the test's pty, log with time and search GGA sentences.
    TTerminalSettings PtySettings() const {
        // ShowDateTime is off so that terminal lines compare without stamps; the "$" catch string
        // sends sentences to the log.
        TTerminalSettings s = varnel::testing::OpenablePortSettings(pty_.Path());
        s.NMEALog = "True";
        s.LogTime = "True";
        s.eCatchString = "$";
        s.eSearcString = "GGA";
        s.eFormatIdentifier = "$GPGGA,%lf";
        s.eAX = "1";
        s.eB = "0";
        s.ShowDateTime = false;
        return s;
    }

    void WriteSettings(const TTerminalSettings& s) {
        varnel::TIniFile ini(ini_);
        // A failed ASSERT here returns only from this helper; the test itself goes on.
        ASSERT_TRUE(varnel::WriteTerminalSettings(ini, s));
    }

    // Creates the windows as start-up does and shows the main one (which connects).
    TfIOMonitor& Start(const QDate& startDate = QDate::currentDate()) {
        // The old set is destroyed before the new one is built, so it is gone before the new set
        // reads the settings file and opens the pty.
        windows_.reset();
        windows_ = std::make_unique<varnel::TTervalisWindows>(Environment(ini_, root_, startDate));
        monitor_ = windows_->fIOMonitor.get();
        monitor_->show();
        return *monitor_;
    }
    TfAverage& Average() const { return *windows_->fAverage; }

    // Sends a line from the device and waits until the terminal or the value box shows its effect.
    void Receive(const std::string& line) {
        // The baseline joins the terminal text and the value box, so a line that changes only the
        // value, as while paused, still ends the wait.
        const QString before = monitor_->mTerminal->toPlainText() + monitor_->eValue->text();
        ASSERT_TRUE(pty_.Write(line + "\r\n"));
        ASSERT_TRUE(WaitFor([&] {
            return monitor_->mTerminal->toPlainText() + monitor_->eValue->text() != before;
        })) << line;
    }

    QString Terminal() const { return monitor_->mTerminal->toPlainText(); }

    TPtyPair pty_;
    QTemporaryDir dir_;
    QString ini_;
    QString root_;
    varnel::TScriptedDialogs dialogs_;
    std::unique_ptr<varnel::TTervalisWindows> windows_;
    TfIOMonitor* monitor_ = nullptr;
};

TEST_F(IOMonitor, BroadcastSendsTheTextAndOneCarriageReturn) {
    WriteSettings(PtySettings());
    TfIOMonitor& w = Start();
    ASSERT_TRUE(w.zSerial->Active());
    w.Button1->click();
    // Asking for 3 bytes within 300 ms means a second carriage return would show up as a third
    // byte.
    EXPECT_EQ(pty_.Read(3, std::chrono::milliseconds(300)), std::string("\x6D\x0D"));
    EXPECT_EQ(Terminal(), "Varnel\nm\n");
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(IOMonitor, BroadcastWithoutAPortShowsTheErrorAndAddsNoLine) {
    TfIOMonitor& w = Start(); // no settings file: nothing is opened
    EXPECT_FALSE(w.zSerial->Active());
    w.Button1->click();
    // The message box text is all that marks the failure; the terminal stays at its opening
    // "Varnel".
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Port /dev/vcom1 is not open."});
    EXPECT_EQ(Terminal(), "Varnel");
}

TEST_F(IOMonitor, ReceivedLinesReachTheTerminalAndTheDayLog) {
    WriteSettings(PtySettings());
    TfIOMonitor& w = Start();
    Receive(kGga);
    Receive("$SDDPT,12.5,0.3*00");
    EXPECT_TRUE(Terminal().startsWith(QString("Varnel\n") + kGga + "\n")) << Terminal().toStdString();
    EXPECT_TRUE(Terminal().contains("$SDDPT,12.5,0.3*00"));

    QStringList lines;
    // The log is written after the terminal, hence the wait; the lambda keeps the last read so a
    // failure message can show it.
    ASSERT_TRUE(WaitFor([&] { return (lines = varnel::testing::FileLines(w.TerminalLogPath)).size() == 2; }))
        << lines.join('\n').toStdString();
    // With LogTime on, each log line starts with the date, the time to milliseconds, and a space.
    const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QString(" ") + kGga));
    EXPECT_TRUE(lines[1].endsWith(" $SDDPT,12.5,0.3*00"));
}

TEST_F(IOMonitor, MatchingLinesUpdateTheValueAndTheMean) {
    TTerminalSettings s = PtySettings();
    s.eAX = "2";
    s.eB = "0.5";
    WriteSettings(s);
    TfIOMonitor& w = Start();
    // Average is shown before the first line so that both values enter the mean.
    Average().show();

    Receive("$GPGGA,1.0,x*00");
    // With a = 2 and b = 0.5, x = 1.0 gives 2.5 and x = 2.0 gives 4.5; their mean is (2.5 + 4.5)/2
    // = 3.5.
    EXPECT_EQ(w.eValue->text(), "2.5");
    Receive("$GPGGA,2.0,x*00");
    EXPECT_EQ(w.eValue->text(), "4.5");
    EXPECT_EQ(Average().eAvrage->text(), "3.5");
    EXPECT_EQ(Average().eSample->text(), "2");

    // Fault guarded: a chunk with the search text that the format does not match reused the last x.
    Receive("$GPRMC,GGA,9.0*00");
    EXPECT_EQ(w.eValue->text(), "4.5");
    EXPECT_EQ(Average().eSample->text(), "2");
    EXPECT_EQ(w.Mean.SampleCount, 2);

    // A value found while "Average" is hidden resets the mean; the next one starts over.
    Average().hide();
    // 2·5.0 + 0.5 = 10.5, found while Average is hidden, so the mean resets to 0 samples.
    Receive("$GPGGA,5.0,x*00");
    EXPECT_EQ(w.eValue->text(), "10.5");
    EXPECT_EQ(w.Mean.SampleCount, 0);
    // The menu command shows Average again; then 2·3.0 + 0.5 = 6.5 starts a new mean of one
    // sample.
    w.PopupMenu11->trigger();
    EXPECT_FALSE(Average().isHidden());
    Receive("$GPGGA,3.0,x*00");
    EXPECT_EQ(Average().eAvrage->text(), "6.5");
    EXPECT_EQ(Average().eSample->text(), "1");
}

// Fault guarded: a factor that is not a number dropped the received text from the terminal.
TEST_F(IOMonitor, AFactorThatIsNoNumberStopsOnlyTheValueSearch) {
    TTerminalSettings s = PtySettings();
    s.eAX = "two";
    s.eValue = "0";
    WriteSettings(s);
    TfIOMonitor& w = Start();
    // The factor is no number, yet the sentence must still reach the terminal.
    Receive(kGga);
    EXPECT_TRUE(Terminal().contains(kGga));
    EXPECT_EQ(w.eValue->text(), "0");
}

TEST_F(IOMonitor, ARefusedScanFormatIsReportedAndSearchesNothingUntilMended) {
    TTerminalSettings s = PtySettings();
    s.eFormatIdentifier = "$GPGGA,%s";
    WriteSettings(s);
    TfIOMonitor& w = Start();
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Value search off: "))
        << w.statusBar()->currentMessage().toStdString();
    Receive(kGga);
    // A refused format finds nothing, so the box keeps its starting text.
    EXPECT_EQ(w.eValue->text(), "0");

    // Editing the format sets it again and clears the status message; 123519.00 times 1 plus 0
    // then shows as "123519".
    w.eFormatIdentifier->setText("$GPGGA,%lf");
    EXPECT_EQ(w.statusBar()->currentMessage(), "");
    Receive(kGga);
    EXPECT_EQ(w.eValue->text(), "123519");
}

TEST_F(IOMonitor, PauseKeepsSearchingButAddsNoLinesUntilConnect) {
    WriteSettings(PtySettings());
    TfIOMonitor& w = Start();
    // While paused the value still changes, which alone ends Receive's wait.
    w.bPause->click();
    Receive("$GPGGA,7.25,x*00");
    EXPECT_EQ(w.eValue->text(), "7.25");
    EXPECT_EQ(Terminal(), "Varnel");

    w.bConnect->click();
    EXPECT_FALSE(w.Paused);
    Receive("$GPGGA,8,x*00");
    EXPECT_TRUE(Terminal().contains("$GPGGA,8,x*00"));
}

TEST_F(IOMonitor, TheTimerEmptiesATerminalOfMoreThan1000Lines) {
    TfIOMonitor& w = Start();
    // The 10 ms interval lets the timer fire within RunEvents(60).
    w.Timer1->setInterval(10);
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QString::number(i);
    w.mTerminal->setPlainText(lines.join('\n'));
    varnel::testing::RunEvents(60);
    // Exactly 1000 lines are kept; the 1001st line makes the timer empty the whole terminal.
    EXPECT_EQ(w.mTerminal->document()->blockCount(), 1000); // exactly 1000 lines stay

    w.mTerminal->appendPlainText("one more");
    EXPECT_TRUE(WaitFor([&] { return Terminal().isEmpty(); }, 2000));
}

TEST_F(IOMonitor, MenuCommands) {
    WriteSettings(PtySettings());
    TfIOMonitor& w = Start();
    w.DateTime1->trigger();
    EXPECT_TRUE(w.ShowDateTime);
    Receive("$GPRMC,1*00");
    // Terminal stamps go to whole seconds, unlike the log's milliseconds.
    const QRegularExpression stamped("\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\$GPRMC,1\\*00\n");
    EXPECT_TRUE(stamped.match(Terminal()).hasMatch()) << Terminal().toStdString();

    w.Clear1->trigger();
    EXPECT_EQ(Terminal(), "");
    w.ShowControls1->trigger();
    EXPECT_TRUE(w.pSettings->isHidden());
    w.ShowControls1->trigger();
    EXPECT_FALSE(w.pSettings->isHidden());
    w.About2->trigger();
    EXPECT_FALSE(windows_->fAbout->isHidden());
}

TEST_F(IOMonitor, WhatStartUpRestoresIsWhatTheLastCloseSaved) {
    // First start without a settings file: empty lists, the edits' defaults, nothing opened.
    TfIOMonitor& first = Start();
    EXPECT_EQ(first.ControlSettings(), TTerminalSettings());
    EXPECT_FALSE(first.zSerial->Active());
    first.close();
    // Close writes the settings file even when none existed at start.
    ASSERT_TRUE(QFile::exists(ini_));

    TfIOMonitor& second = Start();
    EXPECT_EQ(second.ControlSettings(), TTerminalSettings());

    // The user's choices survive a restart, padded port keys included, and the port opens again.
    TTerminalSettings chosen = PtySettings();
    chosen.Priority = "Idle";
    chosen.eValue = "12.5";
    chosen.eBroadcast = "$PVAR,1";
    second.SetControlSettings(chosen);
    second.close();
    varnel::TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadString("TERMINAL", "Priority", ""), "Idle");
    QFile file(ini_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes show the key padded with spaces and lines ending in CRLF.
    EXPECT_TRUE(file.readAll().contains("\r\nPort No        =" + pty_.Path().toLatin1() + "\r\n"));

    TfIOMonitor& third = Start();
    EXPECT_EQ(third.ControlSettings(), chosen);
    EXPECT_EQ(third.Priority->currentIndex(), 2); // the chosen item follows the text
    EXPECT_TRUE(third.zSerial->Active());
}

// Fault guarded: the day folder was made for the date of the first show, the log named the start date.
TEST_F(IOMonitor, TheDayFolderAndTheLogShareTheStartDate) {
    // A fixed past date differs from today, so the folder and log name can only come from the
    // start date.
    const QDate start(2001, 2, 3);
    TfIOMonitor& w = Start(start);
    EXPECT_EQ(w.TerminalLogPath, root_ + "/2001-02-03/Tervalis/2001-02-03 Terminal.log");
    EXPECT_TRUE(QDir(root_ + "/2001-02-03/Tervalis").exists());
    // Exactly one day folder exists, so no second folder was made for the day of the first show.
    EXPECT_EQ(QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"2001-02-03"});
}

// Two sets of windows in one process: each main window reads its own "Average" and "About".
TEST_F(IOMonitor, TwoWindowSetsLiveSideBySide) {
    WriteSettings(PtySettings());
    TfIOMonitor& first = Start();
    auto other = std::make_unique<varnel::TTervalisWindows>(
        Environment(dir_.filePath("Other.INI"), root_, QDate(2001, 2, 3)));
    TfIOMonitor& second = *other->fIOMonitor;
    second.show(); // no settings: nothing opened
    EXPECT_NE(other->fAverage, windows_->fAverage);
    // Each Average window is a child of its own set's main window.
    EXPECT_EQ(other->fAverage->parent(), &second);
    EXPECT_TRUE(second.TerminalLogPath.endsWith("2001-02-03 Terminal.log"));

    first.PopupMenu11->trigger();
    EXPECT_FALSE(Average().isHidden());
    EXPECT_TRUE(other->fAverage->isHidden());
    Receive("$GPGGA,2.0,x*00");
    EXPECT_EQ(Average().eSample->text(), "1");
    EXPECT_EQ(other->fAverage->eSample->text(), "");
    EXPECT_EQ(second.eValue->text(), "0"); // as designed: nothing found in this set

    second.About2->trigger();
    EXPECT_FALSE(other->fAbout->isHidden());
    EXPECT_TRUE(windows_->fAbout->isHidden());
    // Destroying the second set leaves the first set's port and mean working: (2.0 + 4.0)/2 = 3
    // with a = 1 and b = 0.
    other.reset(); // the first set goes on
    Receive("$GPGGA,4.0,x*00");
    EXPECT_EQ(Average().eAvrage->text(), "3");
}

// The terminal's time stamps come from the clock the windows are given.
TEST_F(IOMonitor, TerminalStampsComeFromTheGivenClock) {
    TTerminalSettings s = PtySettings();
    s.ShowDateTime = true;
    WriteSettings(s);
    varnel::TTervalisEnvironment environment = Environment(ini_, root_, QDate());
    // With a fixed clock, the terminal stamp must read exactly 2024-03-07 09:08:07.
    environment.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 8, 7)); };
    windows_ = std::make_unique<varnel::TTervalisWindows>(environment);
    monitor_ = windows_->fIOMonitor.get();
    monitor_->show();
    Receive("$GPRMC,1*00");
    EXPECT_TRUE(Terminal().contains("\n2024-03-07 09:08:07 $GPRMC,1*00\n")) << Terminal().toStdString();
}

} // namespace
