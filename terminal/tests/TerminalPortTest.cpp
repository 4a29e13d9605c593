/*
 * Tests TTerminalPort with the test acting as the device on the master side of a pseudo-terminal,
 * while the port opens the slave's path. It covers port names and rates, each refusal with its
 * exact text, sending, polling received bytes into OnReceive chunks, closing when the device goes
 * away, and logging of prefixed sentences. It also covers ConnectTerminalPort, which applies a
 * TTerminalSettings record to the port one setting at a time. Reading happens only while Qt events
 * run, so tests pump events through WaitFor and set a large delay when they drive Poll by hand.
 */
#include "terminal/TerminalPort.h"
#include "platform/ConvertError.h"
#include "platform/testing/PtyPair.h"
#include "terminal/TerminalSettings.h"
#include "terminal/tests/TestSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <vector>

using varnel::ESerialError;
using varnel::TTerminalPort;
using varnel::TTerminalSettings;
using varnel::testing::OpenablePortSettings;
using varnel::testing::TPtyPair;

namespace {

// By the table: "COMn", trimmed and in any case, names /dev/ttyS(n-1) for n from 1 to 254, so "
// com254 " gives /dev/ttyS253. COM0, COM255 and above, and the empty text all give /dev/vcom1. A
// bare name gains "/dev/", and a full path is kept.
TEST(TerminalPortNames, PortTextsNameDevices) {
    TTerminalPort port;
    const struct {
        const char* text;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},      {" com254 ", "/dev/ttyS253"}, {"COM255", "/dev/vcom1"},
        {"COM256", "/dev/vcom1"},    {"COM0", "/dev/vcom1"},       {"", "/dev/vcom1"},
        {"ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/7", "/dev/pts/7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(port.StringToCommPort(c.text), c.device) << c.text;
}

// Standard rates come back unchanged. Any other value, including zero and negatives, gives 0,
// which stands for the custom rate.
TEST(TerminalPortNames, UnknownRatesSelectTheCustomRate) {
    for (int rate : {75, 9600, 115200, 921600})
        EXPECT_EQ(TTerminalPort::IntToBaudRate(rate), rate);
    for (int rate : {56000, 0, -9600, 1000})
        EXPECT_EQ(TTerminalPort::IntToBaudRate(rate), 0) << rate;
}

// The port's refusals, each with its text.
struct ErrorCase {
    // Both callbacks receive the pty's slave path and the path of an existing regular file, so
    // each message can name the device the case used.
    const char* name;
    std::function<void(TTerminalPort&, const QString& pty, const QString& file)> act;
    std::function<QString(const QString& pty, const QString& file)> message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalPortErrors : public ::testing::TestWithParam<ErrorCase> {};

// A case passes only if act throws ESerialError with exactly the expected text. Returning normally
// fails, and any other exception type escapes the catch.
TEST_P(TerminalPortErrors, RaiseTheirTexts) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QTemporaryDir dir;
    const QString file = dir.filePath("plain-file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    TTerminalPort port;
    try {
        GetParam().act(port, pty.Path(), file);
        FAIL() << "no error raised";
    } catch (const ESerialError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), GetParam().message(pty.Path(), file));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalPortErrors,
    ::testing::Values(
        ErrorCase{"send_while_closed", [](TTerminalPort& p, auto&, auto&) { p.Send("m\r"); },
                  [](auto&, auto&) { return QString("Port /dev/ttyS0 is not open."); }},
        ErrorCase{"five_bits_with_two_stop_bits",
                  [](TTerminalPort& p, auto&, auto&) {
                      // Stop bits go first, so the width setter is the one that finds the
                      // combination invalid, on a port that is not even open.
                      p.SetStopBits(TTerminalPort::sbTwoStopBits);
                      p.SetDataWidth(5);
                  },
                  [](auto&, auto&) { return QString("Invalid data-width and stop-bits combination."); }},
        ErrorCase{"eight_bits_with_one_and_a_half",
                  [](TTerminalPort& p, auto&, auto&) {
                      // Width 5 makes 1.5 stop bits acceptable. Moving to 8 bits while 1.5 is
                      // stored is then refused by the width setter.
                      p.SetDataWidth(5);
                      p.SetStopBits(TTerminalPort::sbOne5StopBits);
                      p.SetDataWidth(8);
                  },
                  [](auto&, auto&) { return QString("Invalid data-width and stop-bits combination."); }},
        ErrorCase{"one_and_a_half_stop_bits_at_open",
                  [](TTerminalPort& p, const QString& pty, auto&) {
                      // The setters accept 5 bits with 1.5 stop bits. Only applying them to the
                      // pty at Open fails, and the text starts with the device path.
                      p.SetDataWidth(5);
                      p.SetStopBits(TTerminalPort::sbOne5StopBits);
                      p.SetCommPort(pty);
                      p.Open();
                  },
                  [](const QString& pty, auto&) {
                      return pty + QString(": 1.5 stop bits are not supported on this system");
                  }},
        ErrorCase{"custom_rate_zero_at_open",
                  [](TTerminalPort& p, const QString& pty, auto&) {
                      // 56000 is no standard rate, so IntToBaudRate gives 0, and Open refuses that
                      // rate.
                      p.SetBaudRate(TTerminalPort::IntToBaudRate(56000));
                      p.SetCommPort(pty);
                      p.Open();
                  },
                  [](const QString& pty, auto&) { return pty + QString(": invalid baud rate 0"); }},
        ErrorCase{"custom_rate_zero_on_an_open_port",
                  [](TTerminalPort& p, const QString& pty, auto&) {
                      // On an open port the rate is applied at once, so the setter itself raises
                      // the same text Open gives.
                      p.SetCommPort(pty);
                      p.Open();
                      p.SetBaudRate(0);
                  },
                  [](const QString& pty, auto&) { return pty + QString(": invalid baud rate 0"); }},
        ErrorCase{"one_and_a_half_on_an_open_port",
                  [](TTerminalPort& p, const QString& pty, auto&) {
                      // The width is set before Open so that 1.5 passes the combination check. The
                      // failure comes from applying it to the open device.
                      p.SetCommPort(pty);
                      p.SetDataWidth(5);
                      p.Open();
                      p.SetStopBits(TTerminalPort::sbOne5StopBits);
                  },
                  [](const QString& pty, auto&) {
                      return pty + QString(": 1.5 stop bits are not supported on this system");
                  }},
        ErrorCase{"device_that_is_no_port",
                  [](TTerminalPort& p, auto&, const QString& file) {
                      // The file exists but is not a terminal, so Open raises. A missing device
                      // instead opens nothing without an error.
                      p.SetCommPort(file);
                      p.Open();
                  },
                  [](auto&, const QString& file) { return "Cannot connect to port " + file + "."; }}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Each test gets a new pty, a port named after its slave path and not yet opened, and OnReceive
// recording chunks in arrival order.
class TerminalPortOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        port_.SetCommPort(pty_.Path());
        port_.OnReceive = [this](QObject*, const std::string& chunk) { chunks_.push_back(chunk); };
    }

    // Writes as the device and waits until the port holds the bytes for its next poll: the line has them
    // all (no events run, so the port takes none yet), then the port's notifier takes them up.
    bool WriteIntoThePort(std::string_view bytes) {
        // The first wait needs the slave to hold exactly all written bytes. FIONREAD on the test's
        // slave descriptor counts the input not yet read, and since no events run, the port cannot
        // have taken any. The second wait pumps events until that count reaches 0, which means the
        // port has read everything. For "kept" the count goes 0, then 4, then 0.
        if (!pty_.Write(bytes)) return false;
        const auto waiting = [this] {
            int n = 0;
            ::ioctl(pty_.Slave(), FIONREAD, &n);
            return static_cast<std::size_t>(n);
        };
        QElapsedTimer clock;
        clock.start();
        while (waiting() != bytes.size()) {
            if (clock.elapsed() > varnel::testing::kHangMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return varnel::testing::WaitFor([&] { return waiting() == 0; });
    }

    TPtyPair pty_;
    TTerminalPort port_;
    std::vector<std::string> chunks_;
};

// The fixture's pty is unused here: only the port name changes, and Open must return without
// throwing and leave the port inactive.
TEST_F(TerminalPortOnPty, AMissingDeviceOpensNothingQuietly) {
    port_.SetCommPort("/dev/does-not-exist-vcom1");
    EXPECT_NO_THROW(port_.Open());
    EXPECT_FALSE(port_.Active());
}

// Send returns the number of bytes written, and the master reads 'm' and CR unchanged.
TEST_F(TerminalPortOnPty, SendsTheBytesAsGiven) {
    port_.Open();
    ASSERT_TRUE(port_.Active());
    EXPECT_EQ(port_.Send("m\r"), 2);
    EXPECT_EQ(pty_.Read(2), std::string("\x6D\x0D"));
}

// The huge delay keeps the timer from polling, so only these Poll calls deliver data. Each one
// passes everything taken in since the last as one chunk, regardless of where sentences end, and
// an empty poll adds no chunk.
TEST_F(TerminalPortOnPty, OnePollDeliversAllWaitingBytesAsOneChunk) {
    port_.SetDelay(100000); // no timer poll during the test
    port_.Open();
    ASSERT_TRUE(WriteIntoThePort("$GPGGA,1*00\r\n$GPRMC,2"));
    port_.Poll();
    ASSERT_TRUE(WriteIntoThePort("*00\r\n"));
    port_.Poll();
    port_.Poll(); // nothing waiting: no event
    EXPECT_EQ(chunks_, (std::vector<std::string>{"$GPGGA,1*00\r\n$GPRMC,2", "*00\r\n"}));
}

// No Poll call here: the 5 delay lets the timer deliver "abc" while WaitFor runs events.
TEST_F(TerminalPortOnPty, TheTimerPollsEveryDelay) {
    port_.SetDelay(5);
    port_.Open();
    ASSERT_TRUE(pty_.Write("abc"));
    ASSERT_TRUE(varnel::testing::WaitFor([&] { return !chunks_.empty(); }));
    EXPECT_EQ(chunks_.front(), "abc");
}

// The second Open must not close and reopen the device. "kept", already taken in by the port, must
// survive and arrive at the next Poll.
TEST_F(TerminalPortOnPty, OpeningTheOpenPortAgainKeepsItAsItIs) {
    port_.SetDelay(100000);
    port_.Open();
    ASSERT_TRUE(WriteIntoThePort("kept"));
    port_.Open(); // a reopen would discard the waiting bytes
    port_.Poll();
    EXPECT_EQ(chunks_, std::vector<std::string>{"kept"});
}

// The pty is held by a unique_ptr so that both of its descriptors can be closed mid-test. The port
// must notice the hang-up and become inactive within kHangMs.
TEST(TerminalPort, ADeviceThatGoesAwayClosesThePort) {
    auto pty = std::make_unique<TPtyPair>();
    ASSERT_TRUE(pty->Ok());
    TTerminalPort port;
    port.SetCommPort(pty->Path());
    port.SetDelay(5);
    port.Open();
    ASSERT_TRUE(port.Active());
    pty.reset();
    EXPECT_TRUE(varnel::testing::WaitFor([&] { return !port.Active(); }, varnel::testing::kHangMs));
}

// With prefix "$GP" and terminator CR, the $SDDPT line is dropped. Each stamped line is 24 stamp
// characters, 11 sentence characters and CR LF, so 37 bytes. A size over 60 therefore means the
// second line has at least started. The anchored pattern requires exactly the two $GP lines.
TEST_F(TerminalPortOnPty, LogsTheSentencesThatBeginWithThePrefix) {
    QTemporaryDir dir;
    port_.SetNMEAPrefix("$GP");
    port_.SetNMEATerminator("\r");
    port_.SetNMEALog(true);
    port_.SetLogDateTime(true);
    port_.LogDateTimeFormat().LongTimeFormat = "hh:mm:ss.zzz";
    port_.SetLogFile(dir.filePath("t.log"));
    port_.SetDelay(1);
    port_.Open();
    ASSERT_TRUE(pty_.Write("$GPGGA,1*00\r\n$SDDPT,2*00\r\n$GPRMC,3*00\r\n"));
    QFile log(dir.filePath("t.log"));
    ASSERT_TRUE(varnel::testing::WaitFor([&] { return log.size() > 60; }));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    const QRegularExpression expected(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\$GPGGA,1\\*00\r\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\$GPRMC,3\\*00\r\n$");
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

// The settings applied by the connection. A pty keeps 8 bits without parity whatever it is told,
// so the framing is read from the port and the speed from the device.
TEST_F(TerminalPortOnPty, ConnectAppliesTheChosenSettingsByName) {
    // A pty keeps only what it supports, so the speed is read back from the device's termios,
    // while the framing comes from the port's own getters. RTS and priority come from the
    // unchanged base settings.
    TTerminalSettings s = OpenablePortSettings(pty_.Path());
    s.BaudRate = "19200";
    s.StopBits = "2";
    s.Parity = "Odd";
    s.EnableDTR = "False";
    varnel::ConnectTerminalPort(port_, s, "unused.log");
    ASSERT_TRUE(port_.Active());
    termios device = pty_.Settings();
    EXPECT_EQ(cfgetispeed(&device), static_cast<speed_t>(B19200));
    EXPECT_EQ(port_.StopBits(), TTerminalPort::sbTwoStopBits);
    // Fault guarded: the parity list was stored but the port always opened without parity.
    EXPECT_EQ(port_.Parity(), QSerialPort::OddParity);
    // Fault guarded: "False" raised the line all the same.
    EXPECT_FALSE(port_.EnableDTROnOpen());
    EXPECT_TRUE(port_.EnableRTSOnOpen());
    EXPECT_EQ(port_.Priority(), TTerminalPort::tpNormal);

    // A second connection applies the changes to the open port at once.
    s.Parity = "Mark";
    // The port is already active, so the changes are applied to the open device without closing
    // it. The device speed now reads B38400.
    s.BaudRate = "38400";
    s.Priority = "TimeCritical";
    varnel::ConnectTerminalPort(port_, s, "unused.log");
    EXPECT_TRUE(port_.Active());
    EXPECT_EQ(port_.Parity(), QSerialPort::MarkParity);
    EXPECT_EQ(port_.Priority(), TTerminalPort::tpTimeCritical);
    device = pty_.Settings();
    EXPECT_EQ(cfgetispeed(&device), static_cast<speed_t>(B38400));
}

// What a connection that stops part-way has applied, and that it opened nothing.
TEST_F(TerminalPortOnPty, ConnectStopsAtTheFirstFailingSetting) {
    // "fast" is no number, so the delay raises EConvertError. Parity, priority and the log file,
    // applied before it, stay set. The NMEA log and DTR, applied after it, are untouched, and Open
    // never runs. The log file becomes the passed name here because none was set.
    TTerminalSettings s = OpenablePortSettings(pty_.Path());
    s.Parity = "Even";
    s.Priority = "Highest";
    s.Delay = "fast";
    s.NMEALog = "True";
    s.LogTime = "True";
    EXPECT_THROW(varnel::ConnectTerminalPort(port_, s, "day.log"), varnel::EConvertError);
    EXPECT_EQ(port_.Parity(), QSerialPort::EvenParity);
    EXPECT_EQ(port_.Priority(), TTerminalPort::tpHighest);
    EXPECT_EQ(port_.LogFile(), "day.log");
    EXPECT_FALSE(port_.NMEALog());
    EXPECT_FALSE(port_.EnableDTROnOpen());
    EXPECT_FALSE(port_.Active());

    // A settings file without the port keys: the speed stops the attempt.
    TTerminalPort fresh;
    // Default settings hold no values. The empty port text has already named /dev/vcom1 by the
    // time the empty rate stops the attempt.
    EXPECT_THROW(varnel::ConnectTerminalPort(fresh, TTerminalSettings(), "day.log"), varnel::EEmptySetting);
    EXPECT_EQ(fresh.CommPort(), "/dev/vcom1");
    EXPECT_FALSE(fresh.Active());
}

// Fault guarded: an empty list was reported as "'' is not a valid integer value", which names no
// setting. Each list that must hold a value names itself when it is empty (blanks count as empty).
TEST_F(TerminalPortOnPty, AnEmptySettingIsNamed) {
    // Each case blanks a single field of otherwise openable settings to one space. The expected
    // EEmptySetting text names that field, and a new port for each case must stay closed.
    const struct {
        QString TTerminalSettings::*field;
        const char* message;
    } cases[] = {
        {&TTerminalSettings::BaudRate, "Baud Rate is empty: choose a rate"},
        {&TTerminalSettings::DataWidth, "Data Width is empty: choose a width"},
        {&TTerminalSettings::StopBits, "Stop Bits is empty: choose a number"},
        {&TTerminalSettings::Delay, "Delay is empty: choose a delay"},
        {&TTerminalSettings::NMEALog, "NMEA LOG is empty: choose True or False"},
        {&TTerminalSettings::LogTime, "Log Time is empty: choose True or False"},
    };
    for (const auto& c : cases) {
        TTerminalSettings s = OpenablePortSettings(pty_.Path());
        s.*c.field = " ";
        TTerminalPort port;
        try {
            varnel::ConnectTerminalPort(port, s, "day.log");
            ADD_FAILURE() << c.message << ": connected";
        } catch (const varnel::EEmptySetting& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(port.Active()) << c.message;
    }
}

// "true" in lower case turns the log on and "0" is accepted for the time stamp. The log file set
// beforehand is kept, not replaced by "day.log".
TEST_F(TerminalPortOnPty, NmeaLogInLowerCaseLogsButKeepsTheLogFile) {
    TTerminalSettings s = OpenablePortSettings(pty_.Path());
    s.NMEALog = "true";
    s.LogTime = "0";
    port_.SetLogFile("varnel_GPS.log");
    varnel::ConnectTerminalPort(port_, s, "day.log");
    EXPECT_TRUE(port_.NMEALog());
    EXPECT_EQ(port_.LogFile(), "varnel_GPS.log");
    EXPECT_TRUE(port_.Active());
}

// The data width is tested against the stop bits of the previous attempt.
TEST_F(TerminalPortOnPty, DataWidthMeetsThePreviousStopBits) {
    // The setters accept 5 bits with 1.5 stop bits, but the pty cannot apply 1.5, so the connect
    // throws while 1.5 stays stored.
    TTerminalSettings s = OpenablePortSettings(pty_.Path());
    s.DataWidth = "5";
    s.StopBits = "1.5";
    EXPECT_THROW(varnel::ConnectTerminalPort(port_, s, "day.log"), ESerialError); // 1.5 cannot be set here
    EXPECT_EQ(port_.StopBits(), TTerminalPort::sbOne5StopBits);

    // Width 8 is checked against the stored 1.5 stop bits and refused before the new stop bits are
    // applied, so the width stays 5.
    s.DataWidth = "8";
    s.StopBits = "1";
    EXPECT_THROW(varnel::ConnectTerminalPort(port_, s, "day.log"), ESerialError);
    EXPECT_EQ(port_.DataWidth(), 5);
    EXPECT_FALSE(port_.Active());

    // The way out: one stop bit with the old width first, then the new width.
    s.DataWidth = "5";
    varnel::ConnectTerminalPort(port_, s, "day.log");
    s.DataWidth = "8";
    varnel::ConnectTerminalPort(port_, s, "day.log");
    EXPECT_TRUE(port_.Active());
    EXPECT_EQ(pty_.Settings().c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

} // namespace
