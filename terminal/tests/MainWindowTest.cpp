#include "terminal/MainWindow.h"
#include "platform/AppendLog.h"
#include "platform/IniFile.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/ReferenceTool.h"
#include "platform/testing/ScriptedDialogs.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/TervalisWindows.h"
#include "terminal/tests/TestSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using varnel::TAverageWindow;
using varnel::TTerminalSettings;
using varnel::TTervalisMainWindow;
using varnel::testing::TPtyPair;
using varnel::testing::WaitFor;

namespace {

constexpr const char* kGga = "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

varnel::TTervalisEnvironment Environment(const QString& iniFile, const QString& surveyRoot,
                                         const QDate& startDate) {
    varnel::TTervalisEnvironment e;
    e.iniFile = iniFile;
    e.surveyRoot = surveyRoot;
    e.startDate = startDate;
    return e;
}

class TervalisMainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath("Tervalis.INI");
        root_ = dir_.filePath("VQZ");
    }

    // Settings that open the test's pty, log with time and search GGA sentences.
    TTerminalSettings PtySettings() const {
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
        ASSERT_TRUE(varnel::WriteTerminalSettings(ini, s));
    }

    // Creates the windows as start-up does and shows the main one (which connects).
    TTervalisMainWindow& Start(const QDate& startDate = QDate::currentDate()) {
        windows_.reset();
        windows_ = std::make_unique<varnel::TTervalisWindows>(Environment(ini_, root_, startDate));
        monitor_ = windows_->fIOMonitor.get();
        monitor_->show();
        return *monitor_;
    }
    TAverageWindow& Average() const { return *windows_->fAverage; }

    // Sends a line from the device and waits until the terminal or the value box shows its effect.
    void Receive(const std::string& line) {
        const QString before = monitor_->mTerminal->toPlainText() + monitor_->eValue->text();
        ASSERT_TRUE(pty_.Write(line + "\r\n"));
        ASSERT_TRUE(WaitFor([&] {
            return monitor_->mTerminal->toPlainText() + monitor_->eValue->text() != before;
        })) << line;
    }

    QString Terminal() const { return monitor_->mTerminal->toPlainText(); }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TPtyPair pty_;
    QTemporaryDir dir_;
    QString ini_;
    QString root_;
    varnel::TScriptedDialogs dialogs_;
    std::unique_ptr<varnel::TTervalisWindows> windows_;
    TTervalisMainWindow* monitor_ = nullptr;
};

TEST_F(TervalisMainWindow, BroadcastSendsTheTextAndOneCarriageReturn) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    ASSERT_TRUE(w.zSerial->Active());
    w.Button1->click();
    EXPECT_EQ(pty_.Read(2), std::string("\x6D\x0D"));
    EXPECT_EQ(pty_.Read(1, std::chrono::milliseconds(300)), "") << "one carriage return only";
    EXPECT_EQ(Terminal(), "Varnel\nm\n");
    EXPECT_TRUE(dialogs_.shown.isEmpty());
}

TEST_F(TervalisMainWindow, BroadcastWithoutAPortShowsTheErrorAndAddsNoLine) {
    TTervalisMainWindow& w = Start(); // no settings file: nothing is opened
    EXPECT_FALSE(w.zSerial->Active());
    w.Button1->click();
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Port /dev/vcom1 is not open."});
    EXPECT_EQ(Terminal(), "Varnel");
}

TEST_F(TervalisMainWindow, ReceivedLinesReachTheTerminalAndTheDayLog) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    Receive(kGga);
    Receive("$SDDPT,12.5,0.3*00");
    EXPECT_TRUE(Terminal().startsWith(QString("Varnel\n") + kGga + "\n")) << Terminal().toStdString();
    EXPECT_TRUE(Terminal().contains("$SDDPT,12.5,0.3*00"));

    QStringList lines;
    ASSERT_TRUE(WaitFor([&] { return (lines = varnel::testing::FileLines(w.TerminalLogPath)).size() == 2; }))
        << lines.join('\n').toStdString();
    const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QString(" ") + kGga));
    EXPECT_TRUE(lines[1].endsWith(" $SDDPT,12.5,0.3*00"));
}

// A disk that fills under the terminal log: the lines that do not fit are lost whole (no torn line,
// nothing glued onto the next), the status line says so with the system's reason while it lasts and
// counts the lines lost once the log writes again.
TEST_F(TervalisMainWindow, AFullDiskLosesWholeLinesAndTheStatusLineShowsIt) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    Receive(kGga);
    QByteArray before;
    ASSERT_TRUE(WaitFor([&] { return (before = FileBytes(w.TerminalLogPath)).endsWith("\r\n"); }));
    EXPECT_EQ(w.LogStatus->text(), QString());
    {
        varnel::testing::TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 30));
        ASSERT_TRUE(limit.Ok());
        Receive("$SDDPT,12.5,0.3*00");
        Receive("$SDDPT,12.6,0.3*00");
    }
    EXPECT_EQ(FileBytes(w.TerminalLogPath), before);
    EXPECT_TRUE(w.LogStatus->text().startsWith("Terminal log not written since "))
        << w.LogStatus->text().toStdString();
    EXPECT_TRUE(w.LogStatus->text().endsWith(": " + varnel::SystemErrorText(EFBIG)));

    Receive("$SDDPT,12.7,0.3*00");
    const QStringList lines = varnel::testing::FileLines(w.TerminalLogPath);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].endsWith(" $SDDPT,12.7,0.3*00")) << lines[1].toStdString();
    EXPECT_TRUE(w.LogStatus->text().startsWith("Terminal log written again: 2 lines lost since "))
        << w.LogStatus->text().toStdString();
}

TEST_F(TervalisMainWindow, MatchingLinesUpdateTheValueAndTheMean) {
    TTerminalSettings s = PtySettings();
    s.eAX = "2";
    s.eB = "0.5";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    Average().show();

    Receive("$GPGGA,1.0,x*00");
    EXPECT_EQ(w.eValue->text(), "2.5");
    Receive("$GPGGA,2.0,x*00");
    EXPECT_EQ(w.eValue->text(), "4.5");
    EXPECT_EQ(Average().eAvrage->text(), "3.5");
    EXPECT_EQ(Average().eSample->text(), "2");

    // Fault guarded: a chunk with the search text that the format does not match emptied the box (at
    // 115200 baud most chunks begin inside a sentence); before that it reused the last x. The chunk is
    // passed over: the box keeps the last value found, the mean takes no sample.
    Receive("$GPRMC,GGA,9.0*00");
    EXPECT_EQ(w.eValue->text(), "4.5");
    EXPECT_EQ(w.SearchStatus->text(), "");
    EXPECT_EQ(Average().eSample->text(), "2");
    EXPECT_EQ(w.Mean.SampleCount, 2);
    Receive("$GPGGA,3.0*00");
    EXPECT_EQ(w.eValue->text(), "6.5");
    EXPECT_EQ(w.Mean.SampleCount, 3);
    Receive("$GPRMC,GGA,9.0*00");
    EXPECT_EQ(w.eValue->text(), "6.5");
    EXPECT_EQ(Average().eSample->text(), "3");

    // A value found while "Average" is hidden resets the mean; the next one starts over.
    Average().hide();
    Receive("$GPGGA,5.0,x*00");
    EXPECT_EQ(w.eValue->text(), "10.5");
    EXPECT_EQ(w.Mean.SampleCount, 0);
    w.PopupMenu11->trigger();
    EXPECT_FALSE(Average().isHidden());
    Receive("$GPGGA,3.0,x*00");
    EXPECT_EQ(Average().eAvrage->text(), "6.5");
    EXPECT_EQ(Average().eSample->text(), "1");
    // Captions read exactly as designed; "Average" opens wide enough for its caption and controls.
    EXPECT_EQ(Average().windowTitle(), "Average");
    EXPECT_EQ(windows_->fAbout->windowTitle(), "About");
    EXPECT_GE(Average().width(), Average().minimumSizeHint().width());
    EXPECT_GE(Average().width(), Average().fontMetrics().horizontalAdvance("Average") + 100);
}

// Fault guarded: a factor that is not a number dropped the received text from the terminal; then it
// left the last value in the box. The box is emptied and the status line says why.
TEST_F(TervalisMainWindow, AFactorThatIsNoNumberStopsOnlyTheValueSearch) {
    TTerminalSettings s = PtySettings();
    s.eAX = "two";
    s.eValue = "0";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    Receive(kGga);
    EXPECT_TRUE(Terminal().contains(kGga));
    EXPECT_EQ(w.eValue->text(), "");
    EXPECT_EQ(w.SearchStatus->text(), "Value search: 'two' is not a valid floating point value");
}

TEST_F(TervalisMainWindow, ARefusedScanFormatIsReportedAndSearchesNothingUntilMended) {
    TTerminalSettings s = PtySettings();
    s.eFormatIdentifier = "$GPGGA,%s";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    EXPECT_TRUE(w.SearchStatus->text().startsWith("Value search off: "))
        << w.SearchStatus->text().toStdString();
    Receive(kGga);
    EXPECT_EQ(w.eValue->text(), "0");

    w.eFormatIdentifier->setText("$GPGGA,%lf");
    EXPECT_EQ(w.SearchStatus->text(), "");
    Receive(kGga);
    EXPECT_EQ(w.eValue->text(), "123519");
}

TEST_F(TervalisMainWindow, PauseKeepsSearchingButAddsNoLinesUntilConnect) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    w.bPause->click();
    Receive("$GPGGA,7.25,x*00");
    EXPECT_EQ(w.eValue->text(), "7.25");
    EXPECT_EQ(Terminal(), "Varnel");

    w.bConnect->click();
    EXPECT_FALSE(w.Paused);
    Receive("$GPGGA,8,x*00");
    EXPECT_TRUE(Terminal().contains("$GPGGA,8,x*00"));
}

TEST_F(TervalisMainWindow, TheTimerEmptiesATerminalOfMoreThan1000Lines) {
    TTervalisMainWindow& w = Start();
    w.Timer1->setInterval(10);
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QString::number(i);
    w.mTerminal->setPlainText(lines.join('\n'));
    varnel::testing::RunEvents(60);
    EXPECT_EQ(w.mTerminal->document()->blockCount(), 1000); // exactly 1000 lines stay

    w.mTerminal->appendPlainText("one more");
    EXPECT_TRUE(WaitFor([&] { return Terminal().isEmpty(); }, varnel::testing::kHangMs));
}

TEST_F(TervalisMainWindow, MenuCommands) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    w.DateTime1->trigger();
    EXPECT_TRUE(w.ShowDateTime);
    Receive("$GPRMC,1*00");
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

TEST_F(TervalisMainWindow, WhatStartUpRestoresIsWhatTheLastCloseSaved) {
    // First start without a settings file: empty lists, the edits' defaults, nothing opened.
    TTervalisMainWindow& first = Start();
    EXPECT_EQ(first.ControlSettings(), TTerminalSettings());
    EXPECT_FALSE(first.zSerial->Active());
    first.close();
    ASSERT_TRUE(QFile::exists(ini_));

    TTervalisMainWindow& second = Start();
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
    EXPECT_TRUE(file.readAll().contains("\r\nPort No        =" + pty_.Path().toLatin1() + "\r\n"));

    TTervalisMainWindow& third = Start();
    EXPECT_EQ(third.ControlSettings(), chosen);
    EXPECT_EQ(third.Priority->currentIndex(), 2); // the chosen item follows the text
    EXPECT_TRUE(third.zSerial->Active());
}

// Fault guarded: the day folder was made for the date of the first show, the log named the start date.
TEST_F(TervalisMainWindow, TheDayFolderAndTheLogShareTheStartDate) {
    const QDate start(2001, 2, 3);
    TTervalisMainWindow& w = Start(start);
    EXPECT_EQ(w.TerminalLogPath, root_ + "/2001-02-03/Tervalis/2001-02-03 Terminal.log");
    EXPECT_TRUE(QDir(root_ + "/2001-02-03/Tervalis").exists());
    EXPECT_EQ(QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"2001-02-03"});
}

// Two sets of windows in one process: each main window reads its own "Average" and "About".
TEST_F(TervalisMainWindow, TwoWindowSetsLiveSideBySide) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& first = Start();
    auto other = std::make_unique<varnel::TTervalisWindows>(
        Environment(dir_.filePath("Other.INI"), root_, QDate(2001, 2, 3)));
    TTervalisMainWindow& second = *other->fIOMonitor;
    second.show(); // no settings: nothing opened
    EXPECT_NE(other->fAverage, windows_->fAverage);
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
    other.reset(); // the first set goes on
    Receive("$GPGGA,4.0,x*00");
    EXPECT_EQ(Average().eAvrage->text(), "3");
}

// The terminal's time stamps come from the clock the windows are given.
TEST_F(TervalisMainWindow, TerminalStampsComeFromTheGivenClock) {
    TTerminalSettings s = PtySettings();
    s.ShowDateTime = true;
    WriteSettings(s);
    varnel::TTervalisEnvironment environment = Environment(ini_, root_, QDate());
    environment.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 8, 7)); };
    windows_ = std::make_unique<varnel::TTervalisWindows>(environment);
    monitor_ = windows_->fIOMonitor.get();
    monitor_->show();
    Receive("$GPRMC,1*00");
    EXPECT_TRUE(Terminal().contains("\n2024-03-07 09:08:07 $GPRMC,1*00\n")) << Terminal().toStdString();
    // The day log's lines too.
    QStringList lines;
    ASSERT_TRUE(
        WaitFor([&] { return !(lines = varnel::testing::FileLines(monitor_->TerminalLogPath)).isEmpty(); }));
    EXPECT_EQ(lines[0], "2024-03-07 09:08:07.000 $GPRMC,1*00");
}

// Fault guarded: the log took the piece from the last occurrence of the catch string, so tails of
// sentences reached it. A sentence is logged whole when it begins with the catch string (after the
// line ends before it), and not at all otherwise.
TEST_F(TervalisMainWindow, TheLogTakesWholeSentencesThatBeginWithTheCatchString) {
    const std::vector<std::string> chunks = {"$GPGGA,1,0324*00\r\n$SDDPT,$GP,2*00\r", "\n$GP",
                                             "RMC,3*00\r\nGGA,4\r\n0,5\r\n"};
    struct Case {
        const char* catchString;
        QStringList logged;
    } cases[] = {
        {"0", {"0,5"}},
        {"$GP", {"$GPGGA,1,0324*00", "$GPRMC,3*00"}},
        {"", {"$GPGGA,1,0324*00", "$SDDPT,$GP,2*00", "$GPRMC,3*00", "GGA,4", "0,5"}},
        {"GGA", {"GGA,4"}},
    };
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catchString);
        TTerminalSettings s = PtySettings();
        s.NMEALog = "True";
        s.LogTime = "False";
        s.eCatchString = c.catchString;
        WriteSettings(s);
        TTervalisMainWindow& w = Start(QDate(2024, 1, day++)); // a fresh day log per case
        for (const std::string& chunk : chunks) {
            ASSERT_TRUE(pty_.Write(chunk));
            varnel::testing::RunEvents(20);
        }
        ASSERT_TRUE(WaitFor([&] { return Terminal().contains("0,5"); }));
        EXPECT_EQ(varnel::testing::FileLines(w.TerminalLogPath), c.logged);
    }
}

// Fault guarded: each keystroke in a list ran Connect, opening every partial device path typed on the
// way. Typed text applies when finished (Enter, or the focus leaving); a chosen item at once.
TEST_F(TervalisMainWindow, TypedPortPathOpensOnlyWhenFinished) {
    TTerminalSettings s = PtySettings();
    s.Port = "";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    ASSERT_FALSE(w.zSerial->Active());
    const QString before = w.zSerial->CommPort();
    QLineEdit* edit = w.Port->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, pty_.Path());
    EXPECT_EQ(w.Port->currentText(), pty_.Path());
    EXPECT_EQ(w.zSerial->CommPort(), before); // no Connect ran: not even the chosen port changed
    EXPECT_FALSE(w.zSerial->Active());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(w.zSerial->Active());
    EXPECT_EQ(w.zSerial->CommPort(), pty_.Path());
    EXPECT_EQ(w.PortStatus->text(), "Connected to " + pty_.Path());

    // Typing, then the focus leaving the list.
    w.zSerial->Close();
    edit->clear();
    const QString missing = dir_.filePath("missing");
    QTest::keyClicks(edit, missing);
    EXPECT_EQ(w.zSerial->CommPort(), pty_.Path());
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
    EXPECT_EQ(w.zSerial->CommPort(), missing);
    // Leaving again without typing runs nothing.
    w.zSerial->SetCommPort("unchanged");
    QApplication::sendEvent(edit, &focusOut);
    EXPECT_EQ(w.zSerial->CommPort(), "unchanged");

    // Choosing an item connects at once.
    w.Port->addItem(pty_.Path());
    w.Port->setCurrentIndex(w.Port->count() - 1);
    emit w.Port->activated(w.Port->count() - 1);
    EXPECT_TRUE(w.zSerial->Active());
    EXPECT_EQ(w.zSerial->CommPort(), pty_.Path());
}

// Fault guarded: a device that went away closed the port with no sign. The status line says when the
// port is lost, when Connect cannot open it, and when it opens; Connect opens it again once it is back.
TEST_F(TervalisMainWindow, ThePortStateIsShownInTheStatusLine) {
    VARNEL_REQUIRE_TOOL("socat");
    const QString device = dir_.filePath("device");
    QProcess socat;
    const auto startDevice = [&] {
        socat.start("socat",
                    {"pty,raw,echo=0,link=" + device, "pty,raw,echo=0,link=" + dir_.filePath("peer")});
        return socat.waitForStarted(varnel::testing::kHangMs) &&
               WaitFor([&] { return QFile::exists(device); }, varnel::testing::kHangMs);
    };
    TTerminalSettings s = PtySettings();
    s.Port = device;
    WriteSettings(s);
    TTervalisMainWindow& w = Start(); // the device is not there yet
    EXPECT_FALSE(w.zSerial->Active());
    EXPECT_EQ(w.PortStatus->text(), "Port " + device + " could not be opened: No such file or directory");

    ASSERT_TRUE(startDevice());
    w.bConnect->click();
    ASSERT_TRUE(w.zSerial->Active());
    EXPECT_EQ(w.PortStatus->text(), "Connected to " + device);

    socat.terminate();
    ASSERT_TRUE(socat.waitForFinished(varnel::testing::kHangMs));
    ASSERT_TRUE(WaitFor([&] { return !w.zSerial->Active(); },
                        varnel::testing::kHangMs)); // the poll runs every millisecond
    EXPECT_EQ(w.PortStatus->text(), "Port " + device + " closed: the device is gone (" +
                                        QString::fromLocal8Bit(strerror(ENOENT)) + ")");

    ASSERT_TRUE(startDevice());
    w.bConnect->click();
    EXPECT_TRUE(w.zSerial->Active());
    EXPECT_EQ(w.PortStatus->text(), "Connected to " + device);
    socat.terminate();
    socat.waitForFinished(varnel::testing::kHangMs);
}

// Fault guarded: a first start without a settings file blamed the port ("Port /dev/vcom1 could not
// be opened: '' is not a valid integer value"). The status line names the empty setting.
TEST_F(TervalisMainWindow, AFirstStartNamesTheEmptySetting) {
    TTervalisMainWindow& w = Start();
    EXPECT_FALSE(w.zSerial->Active());
    EXPECT_EQ(w.PortStatus->text(), "Baud Rate is empty: choose a rate");
    // Once chosen, Connect goes on to the port.
    w.BaudRate->setCurrentText("9600");
    w.bConnect->click();
    EXPECT_NE(w.PortStatus->text(), "Baud Rate is empty: choose a rate");
}

// Fault guarded: a device that went away showed a stale "Resource temporarily unavailable". A pty
// whose master side closes while connected leaves /dev: the device is gone, with the system's reason.
TEST_F(TervalisMainWindow, AClosedPtyMasterIsReportedAsLost) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    ASSERT_TRUE(w.zSerial->Active());
    const QString path = pty_.Path();
    pty_.Close();
    ASSERT_TRUE(WaitFor([&] { return !w.zSerial->Active(); }, varnel::testing::kHangMs));
    EXPECT_EQ(w.PortStatus->text().toStdString(), ("Port " + path + " closed: the device is gone (" +
                                                   QString::fromLocal8Bit(strerror(ENOENT)) + ")")
                                                      .toStdString());
}

// Mended: at the window's least height the layout squeezed the buttons to their text's height.
TEST_F(TervalisMainWindow, TheButtonsKeepTheirFaceAtTheLeastHeight) {
    WriteSettings(PtySettings());
    TTervalisMainWindow& w = Start();
    // The least height as the status texts wrap in the window's width.
    for (int i = 0; i < 3 && w.height() != w.minimumHeight(); ++i) {
        w.resize(w.width(), w.minimumHeight());
        QApplication::processEvents();
    }
    ASSERT_EQ(w.height(), w.minimumHeight());
    for (const QPushButton* button : {w.bConnect, w.bPause, w.Button1})
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
}

// Mended: a long port message cut the value search's message ("Value search off: T…"), and a long
// typed device path pushed the Port list's arrow past the window's edge.
TEST_F(TervalisMainWindow, LongStatusTextsAndPortPathsStayInsideTheWindow) {
    TTerminalSettings s = PtySettings();
    s.eFormatIdentifier = "$GPGGA,%s";
    s.Port = "/dev/ttyUSB10";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    w.resize(760, 500);
    QApplication::processEvents();
    const QString port = "Port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 could not "
                         "be opened: Resource temporarily unavailable";
    w.PortStatus->setText(port);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(w.width(), 760);
    const QString search = w.SearchStatus->text();
    ASSERT_TRUE(search.startsWith("Value search off: ")) << search.toStdString();
    EXPECT_EQ(w.SearchStatus->toolTip(), search);
    EXPECT_EQ(w.PortStatus->toolTip(), port);
    EXPECT_TRUE(w.SearchStatus->ShownText().startsWith("Value search off: "))
        << w.SearchStatus->ShownText().toStdString();
    for (const QLabel* panel : {static_cast<QLabel*>(w.SearchStatus), static_cast<QLabel*>(w.PortStatus)})
        EXPECT_LE(panel->mapTo(&w, QPoint(panel->width(), 0)).x(), w.width());

    // A usual path shows whole; a longer one scrolls inside the list, its arrow inside the window.
    const auto arrowInside = [&] {
        return w.Port->mapTo(&w, QPoint(w.Port->width(), 0)).x() <= w.width() &&
               w.pSettings->mapTo(&w, QPoint(w.pSettings->width(), 0)).x() <= w.width() &&
               w.Port->mapTo(w.pSettings, QPoint(w.Port->width(), 0)).x() <= w.pSettings->width();
    };
    EXPECT_EQ(w.Port->currentText(), "/dev/ttyUSB10");
    EXPECT_GE(w.Port->lineEdit()->width(),
              w.Port->lineEdit()->fontMetrics().horizontalAdvance("/dev/ttyUSB10") + 4);
    EXPECT_TRUE(arrowInside());
    const int width = w.width();
    w.Port->setEditText("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    w.hide();
    w.show(); // fitted again as it shows
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(w.width(), width);
    EXPECT_TRUE(arrowInside());
}

// Mended: the status texts were cut just where they say what matters ("Port /dev/ttyUSB10 could not
// be opened: No …", "Terminal log written again: 673 lines lost s…"), the last panel even in a
// 1,300-px window. The panels share the line; a text longer than its share wraps and shows whole.
TEST_F(TervalisMainWindow, StatusTextsShowWholeWithTheirReasonsAndCounts) {
    TTerminalSettings s = PtySettings();
    s.eFormatIdentifier = "$GPGGA,%s";
    WriteSettings(s);
    TTervalisMainWindow& w = Start();
    const QString search = w.SearchStatus->text();
    ASSERT_TRUE(search.startsWith("Value search off: The scan format ")) << search.toStdString();
    w.PortStatus->setText("Port /dev/ttyUSB10 could not be opened: No such file or directory");

    const auto expectWhole = [&](int width) {
        SCOPED_TRACE(width);
        w.resize(width, 600);
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_EQ(w.width(), width);
        QRect taken;
        for (const varnel::TStatusText* panel : {w.SearchStatus, w.PortStatus, w.LogStatus}) {
            const QStringList lines = panel->ShownLines();
            EXPECT_EQ(lines.join("").toStdString(), panel->text().toStdString());
            EXPECT_EQ(panel->toolTip(), panel->text());
            EXPECT_GE(panel->height(), panel->LinesHeight(static_cast<int>(lines.size())))
                << panel->text().toStdString();
            const QRect placed(panel->mapTo(&w, QPoint(0, 0)), panel->size());
            EXPECT_TRUE(w.rect().contains(placed)) << panel->text().toStdString();
            EXPECT_FALSE(taken.intersects(placed)) << panel->text().toStdString();
            taken = taken.united(placed);
        }
    };
    for (const QString& log :
         {QStringLiteral("Terminal log not written since 12:32:13: No space left on device"),
          QStringLiteral("Terminal log written again: 673 lines lost since 12:32:13")}) {
        w.LogStatus->setText(log);
        expectWhole(760);
        expectWhole(std::max(w.minimumSizeHint().width(), 560)); // all three wrap
    }
}

} // namespace
