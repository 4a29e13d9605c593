// The serial receiver on real pseudo-terminals: the test plays the device on the master side.
#include "positioning/VarnelSerialGPS.h"
#include "hydro/NmeaDecoding.h"
#include "platform/Application.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/ReferenceTool.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/SerialCaptures.h"
#include "positioning/testing/SerialSettle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

using varnel::testing::RunEvents;
using varnel::testing::SerialCaptureEpochs;
using varnel::testing::SerialCaptureLines;
using varnel::testing::TPacedWriter;
using varnel::testing::TPtyPair;
using varnel::testing::WaitFor;
using varnel::testing::WaitUntilSettled;

using varnel::TVarnelSerialGPS;
using namespace std::chrono_literals;

namespace {

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kAis = "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C";
// An RTK rover's run at 10 Hz: GGA, RMC and VTG per epoch, ZDA each second; fixed, float, lost, autonomous.
const std::string kRun = "gnss-rtk-run-10hz.nmea";

int WaitingAtSlave(int slaveFd) {
    int n = 0;
    ::ioctl(slaveFd, FIONREAD, &n);
    return n;
}

class SerialGps : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(dir.isValid());
        gps.PortPath = pty.Path();
        gps.OnNewCommand = [this](QObject* sender, const std::string& line, const varnel::TNmeaSentence&) {
            EXPECT_EQ(sender, &gps);
            lines.push_back(line);
        };
    }

    void OpenOrFail() {
        gps.Open();
        ASSERT_TRUE(gps.Connected) << gps.LastError.toStdString();
        // The polls are driven by hand unless a test lets the timers run.
        gps.PollTimer->stop();
        gps.NoDataTimer->stop();
        ASSERT_TRUE(WaitUntilSettled(gps));
    }

    // Ticks the poll by hand until `done`.
    bool PollUntil(const std::function<bool()>& done) {
        return WaitFor(done, varnel::testing::kHangMs, [this] { gps.PollTimerTick(); });
    }

    std::string LogBytes() const {
        QFile file(gps.LogFileName);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }

    TPtyPair pty;
    QTemporaryDir dir;
    TVarnelSerialGPS gps;
    std::vector<std::string> lines;
};

TEST_F(SerialGps, CutsLinesAcrossReadsAndLogsThemRaw) {
    gps.LogEnabled = true;
    gps.LogFileName = dir.filePath("2024-03-07 JXQ_GNSS_V3.log");
    int positions = 0;
    gps.OnPosition3DChange = [&](QObject*, long double, long double, long double) { ++positions; };
    OpenOrFail();

    // A GGA split across two reads.
    pty.Write(kGga.substr(0, 30));
    ASSERT_TRUE(PollUntil([&] { return gps.LineBuffer.size() == 30; }));
    EXPECT_TRUE(lines.empty());
    pty.Write(kGga.substr(30) + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    EXPECT_EQ(lines[0], kGga); // without its CR
    EXPECT_EQ(positions, 1);
    EXPECT_NEAR(gps.GetLatitude(), 48.1173L, 1e-9L);

    // Blank lines raise nothing; an AIS line is raised but not decoded; a started RMC waits.
    pty.Write("\r\n   \t \r\n\n" + kAis + "\r\n$GPRMC,12");
    ASSERT_TRUE(PollUntil([&] { return gps.LineBuffer == "$GPRMC,12"; }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], kAis);
    EXPECT_EQ(gps.Speed, 0);

    // Leading blanks are trimmed, a carriage return inside a line stays.
    pty.Write(kRmc.substr(9) + "\n  $PINNER\rCR\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 4; }));
    EXPECT_EQ(lines[2], kRmc);
    EXPECT_EQ(lines[3], "$PINNER\rCR");
    EXPECT_NEAR(gps.Speed, 22.4 * 1.852, 1e-9);

    // Without the time stamp the raw log holds exactly the trimmed lines, each ended by CR LF.
    EXPECT_EQ(LogBytes(), kGga + "\r\n" + kAis + "\r\n" + kRmc + "\r\n$PINNER\rCR\r\n");
}

// Bytes a device held while its port was closed (here the backlog of a relay between two
// pseudo-terminals, as a serial adapter holds its buffer) used to be read at the next open, logged and
// raised as the first new lines.
TEST_F(SerialGps, InputThatWaitedInTheDeviceWhileThePortWasClosedIsDiscardedAtOpen) {
    VARNEL_REQUIRE_TOOL("socat");
    const QString port = dir.filePath("gnss");
    const QString feed = dir.filePath("feed");
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + port, "pty,raw,echo=0,link=" + feed});
    ASSERT_TRUE(socat.waitForStarted(3000));
    ASSERT_TRUE(
        WaitFor([&] { return QFile::exists(port) && QFile::exists(feed); }, varnel::testing::kHangMs));
    const int device = ::open(QFile::encodeName(feed).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(device, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(device, &tio), 0);
    ::cfmakeraw(&tio);
    ASSERT_EQ(::tcsetattr(device, TCSANOW, &tio), 0);
    // What the device end takes without waiting.
    const auto send = [&](const std::string& bytes) {
        const ssize_t n = ::write(device, bytes.data(), bytes.size());
        return n > 0 ? static_cast<size_t>(n) : size_t(0);
    };

    // Bytes the device end takes once the line has room, while the port polls.
    const auto deliver = [&](const std::string& bytes) {
        std::string_view rest = bytes;
        return PollUntil([&] {
            rest.remove_prefix(send(std::string(rest)));
            return rest.empty();
        });
    };

    gps.PortPath = port;
    gps.LogEnabled = true;
    gps.LogFileName = dir.filePath("2024-03-07 JXQ_GNSS_V3.log");
    OpenOrFail();
    ASSERT_TRUE(deliver(kGga + "\r\n"));
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    gps.Close();
    // The device goes on sending while the port is closed, until the line holds no more.
    size_t held = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "$GPTXT,01,01,02,stale " + std::to_string(i) + "\r\n";
        const size_t n = send(line);
        held += n;
        if (n < line.size()) break;
    }
    ASSERT_GT(held, 4096u);

    OpenOrFail(); // the polls drop what the relay held until its line is quiet
    const std::string fresh = "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D";
    ASSERT_TRUE(deliver(fresh + "\r\n"));
    ASSERT_TRUE(PollUntil([&] { return std::find(lines.begin(), lines.end(), fresh) != lines.end(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{kGga, fresh}));
    EXPECT_EQ(LogBytes(), kGga + "\r\n" + fresh + "\r\n");
    gps.Close();
    ::close(device);
    socat.terminate();
    socat.waitForFinished(3000);
}

TEST_F(SerialGps, RawLogTimeStampAndAppend) {
    gps.LogEnabled = true;
    gps.LogTimeStamp = true;
    gps.LogFileName = dir.filePath("stamped.log");
    {
        QFile old(gps.LogFileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier\r\n");
    }
    OpenOrFail();
    pty.Write(kGga + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    const QString log = QString::fromLatin1(LogBytes());
    // The line form the log merge reads: date, blank, hhnnsszzz, blank, line.
    const QRegularExpression form(QStringLiteral("^earlier\r\n\\d{4}-\\d\\d-\\d\\d \\d{9} ") +
                                  QRegularExpression::escape(QString::fromStdString(kGga)) +
                                  QStringLiteral("\r\n$"));
    EXPECT_TRUE(form.match(log).hasMatch()) << log.toStdString();
}

// A receiver's run replayed as it sent it, an epoch's burst at a time: every line raised in order and
// logged raw byte for byte, the fix followed from RTK fixed through float and the lost fix (the
// position goes to 0, once) to autonomous, and the last epoch's position and speed kept.
TEST_F(SerialGps, ACapturedRunIsRaisedLineByLineAndFollowsItsFix) {
    gps.LogEnabled = true;
    gps.LogFileName = dir.filePath("2024-05-01 JXQ_GNSS_V3.log");
    std::vector<int> qualities; // at each position event
    gps.OnPosition3DChange = [&](QObject*, long double, long double, long double) {
        qualities.push_back(gps.GetFixQuality());
    };
    OpenOrFail();
    const std::vector<std::string> sent = SerialCaptureLines(kRun);
    ASSERT_EQ(sent.size(), 186u);
    TPacedWriter writer(pty, SerialCaptureEpochs(kRun, "GGA"), 2ms);
    ASSERT_TRUE(PollUntil([&] { return lines.size() == sent.size(); })) << lines.size();
    writer.Join();
    EXPECT_EQ(lines, sent);
    EXPECT_TRUE(LogBytes() == varnel::testing::SerialCapture(kRun));

    // 47 fixed, 6 float, the lost fix's first epoch and 3 autonomous epochs moved the vessel.
    ASSERT_EQ(qualities.size(), 57u);
    std::vector<int> changes;
    for (int q : qualities)
        if (changes.empty() || changes.back() != q) changes.push_back(q);
    EXPECT_EQ(changes, (std::vector<int>{4, 5, 0, 1}));
    EXPECT_EQ(std::count(qualities.begin(), qualities.end(), 0), 1);

    // The last sentence of a type, without its checksum.
    const auto last = [&](const char* type) {
        for (auto line = sent.rbegin(); line != sent.rend(); ++line)
            if (line->compare(3, 3, type) == 0) return line->substr(0, line->find('*'));
        return std::string();
    };
    const std::string lastGga = last("GGA"), lastVtg = last("VTG");
    const auto gga = varnel::SplitNmeaFields(lastGga), vtg = varnel::SplitNmeaFields(lastVtg);
    ASSERT_GE(gga.size(), 6u);
    ASSERT_GE(vtg.size(), 8u);
    EXPECT_EQ(gps.GetFixQuality(), 1);
    EXPECT_NEAR(gps.GetLatitude(), varnel::NmeaCoordToDegrees(gga[2], gga[3]), 1e-12L);
    EXPECT_NEAR(gps.GetLongitude(), varnel::NmeaCoordToDegrees(gga[4], gga[5]), 1e-12L);
    EXPECT_NEAR(gps.Speed, static_cast<double>(varnel::StrToFloat(vtg[7])), 1e-9);
}

// Binary noise used to cut a read at its first zero byte and lose the NMEA behind it.
TEST_F(SerialGps, ZeroBytesAreDroppedAndWhatFollowsIsKept) {
    OpenOrFail();
    pty.Write(std::string("\x00\xB5\x62\x00", 4) + kGga + std::string("\x00\r\n", 3));
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    EXPECT_EQ(lines[0], "\xB5\x62" + kGga);
    pty.Write(std::string("\x00", 1) + kRmc + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 2; }));
    EXPECT_EQ(lines[1], kRmc);
    EXPECT_NEAR(gps.Speed, 22.4 * 1.852, 1e-9);
}

TEST_F(SerialGps, ReadsAtMostOneChunkPerTickAndCapsALineWithoutEnd) {
    OpenOrFail();
    std::string noise(5000, ' ');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>('A' + i % 23 + (i / 23) % 3);
    std::vector<size_t> sizes;
    // Each part waits whole at the device (its input queue holds 4095 bytes) before the ticks.
    for (const auto& [from, count, ticks] : {std::tuple{0, 4092, 4}, std::tuple{4092, 908, 1}}) {
        pty.Write(std::string_view(noise).substr(from, count));
        // No event loop here: the port must not take the bytes up before the ticks do.
        for (int wait = 0; wait < varnel::testing::kHangMs && WaitingAtSlave(pty.Slave()) != count; ++wait)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(WaitingAtSlave(pty.Slave()), count);
        for (int i = 0; i < ticks; ++i) {
            gps.PollTimerTick();
            sizes.push_back(gps.LineBuffer.size());
        }
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1023, 2046, 3069, 4092, 2048}));
    EXPECT_EQ(gps.LineBuffer, noise.substr(5000 - 2048));
    EXPECT_TRUE(lines.empty());
}

// A handler's exception ends the tick in the program's error box; the line it was raised for is
// gone, the lines after it wait for the next tick that reads data.
TEST_F(SerialGps, HandlerExceptionEndsTheTickInTheErrorBox) {
    varnel::TScriptedDialogs dialogs;
    gps.OnError = [](std::exception_ptr error) { varnel::ShowException(error); }; // as the program sets it
    gps.OnNewCommand = [this](QObject*, const std::string& line, const varnel::TNmeaSentence&) {
        lines.push_back(line);
        if (line == "$PFAIL") throw std::runtime_error("handler failed");
    };
    gps.PollInterval = 5;
    gps.Open();
    ASSERT_TRUE(gps.Connected);
    ASSERT_TRUE(WaitUntilSettled(gps));
    gps.PollTimer->stop(); // both lines wait whole at the device, so one read takes them
    pty.Write("$PFAIL\r\n$PNEXT\r\n");
    for (int wait = 0; wait < varnel::testing::kHangMs && WaitingAtSlave(pty.Slave()) != 16; ++wait)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(WaitingAtSlave(pty.Slave()), 16);
    gps.PollTimer->start();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.shown.isEmpty(); }, varnel::testing::kHangMs));
    EXPECT_EQ(lines, std::vector<std::string>{"$PFAIL"});
    EXPECT_EQ(gps.LineBuffer, "$PNEXT\r\n");
    EXPECT_TRUE(dialogs.Texts().join(QString()).contains(QLatin1String("handler failed")));
    pty.Write("$PLAST\r\n");
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 3; }, varnel::testing::kHangMs));
    EXPECT_EQ(lines, (std::vector<std::string>{"$PFAIL", "$PNEXT", "$PLAST"}));
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(SerialGps, OpenAppliesSettingsAndRaisesConnectOnce) {
    struct Case {
        int stopBits;
        bool opens;
        bool twoStopBits;
    } cases[] = {
        {0, true, false}, // what the settings window stores with nothing chosen: one stop bit
        {1, true, false},
        {3, true, true},
        {2, false, false}, // one and a half: not available here
    };
    for (const Case& c : cases) {
        TVarnelSerialGPS port;
        port.PortPath = pty.Path();
        port.PortNumber = 4;
        port.StopBits = c.stopBits;
        port.PollInterval = 0;
        port.EnableDTR = port.EnableRTS = true;
        std::vector<int> connects;
        port.OnConnect = [&](QObject*, int n) { connects.push_back(n); };
        port.Open();
        port.Open(); // a second Open changes nothing
        EXPECT_EQ(port.Connected, c.opens) << c.stopBits;
        EXPECT_EQ(port.LastError.isEmpty(), c.opens) << c.stopBits << port.LastError.toStdString();
        if (!c.opens) {
            EXPECT_EQ(port.Handle, -1);
            EXPECT_TRUE(connects.empty());
            continue;
        }
        EXPECT_NE(port.Handle, -1);
        EXPECT_EQ(connects, std::vector<int>{4});
        EXPECT_EQ(port.PollTimer->interval(), 50);
        termios tio{};
        ASSERT_EQ(::tcgetattr(pty.Slave(), &tio), 0);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStopBits) << c.stopBits;
        port.Close();
    }
}

TEST_F(SerialGps, FailedOpenIsSilentAndKeepsItsReason) {
    bool raised = false;
    gps.OnConnect = [&](QObject*, int) { raised = true; };
    gps.PortPath = QStringLiteral("/dev/varnel-no-such-port");
    gps.Open();
    EXPECT_FALSE(gps.Connected);
    EXPECT_EQ(gps.Handle, -1);
    EXPECT_FALSE(raised);
    EXPECT_TRUE(gps.LastError.contains(QLatin1String("varnel-no-such-port"))) << gps.LastError.toStdString();

    gps.PortPath.clear(); // then the port number names the device
    gps.PortNumber = 20;
    gps.Open();
    if (!gps.Connected) {
        EXPECT_TRUE(gps.LastError.contains(QLatin1String("/dev/ttyS19")));
    }
    gps.Close();

    gps.PortPath = pty.Path();
    gps.DataBits = 5; // no such code
    gps.Open();
    EXPECT_FALSE(gps.Connected);
    EXPECT_FALSE(gps.LastError.isEmpty());
}

TEST_F(SerialGps, DevicePathNamesThePortThatOpenUses) {
    const std::tuple<QString, int, QString> cases[] = {
        {QString(), 1, "/dev/ttyS0"},        {"  ", 20, "/dev/ttyS19"},
        {"/dev/ttyUSB0", 3, "/dev/ttyUSB0"}, {" /dev/ttyUSB1 ", 3, "/dev/ttyUSB1"},
        {"COM25", 20, "/dev/ttyS24"},
    };
    for (const auto& [path, number, expected] : cases) {
        gps.PortPath = path;
        gps.PortNumber = number;
        EXPECT_EQ(gps.DevicePath(), expected) << path.toStdString();
    }
    gps.PortPath = QStringLiteral("/dev/varnel-no-such-port");
    gps.Open();
    EXPECT_TRUE(gps.LastError.contains(gps.DevicePath())) << gps.LastError.toStdString();
    gps.PortPath = pty.Path();
    OpenOrFail();
    EXPECT_EQ(gps.DevicePath(), pty.Path());
}

TEST_F(SerialGps, ALogThatCannotBeOpenedLeavesThePortWorking) {
    gps.LogEnabled = true;
    gps.LogFileName = dir.filePath("no-such-folder/raw.log");
    OpenOrFail();
    pty.Write(kGga + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    EXPECT_FALSE(QFile::exists(gps.LogFileName));
    EXPECT_TRUE(gps.RawLog.Failing());
}

// A raw log on a disk that fills: the lines that do not fit are lost whole (no torn line, nothing
// glued onto the next), the log says so while it lasts and counts the lines once it writes again.
TEST_F(SerialGps, ARawLogOnAFullDiskLosesWholeLinesAndShowsTheFailure) {
    gps.LogEnabled = true;
    gps.LogFileName = dir.filePath("2024-03-07 JXQ_GNSS_V3.log");
    gps.RawLog = varnel::TAppendingLog(QStringLiteral("GNSS raw log"));
    std::vector<QString> changes;
    gps.RawLog.OnChange = [&](const varnel::TAppendingLog& log) {
        changes.push_back(log.Failing() ? log.StatusText() : log.RecoveredText());
    };
    OpenOrFail();
    pty.Write(kGga + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 1; }));
    {
        varnel::testing::TFileSizeLimit limit(static_cast<rlim_t>(LogBytes().size() + 20));
        ASSERT_TRUE(limit.Ok());
        pty.Write(kRmc + "\r\n" + kAis + "\r\n");
        ASSERT_TRUE(PollUntil([&] { return lines.size() == 3; }));
    }
    EXPECT_EQ(LogBytes(), kGga + "\r\n");
    EXPECT_TRUE(gps.RawLog.Failing());
    EXPECT_EQ(gps.RawLog.Lost(), 2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].startsWith(QStringLiteral("GNSS raw log not written since ")))
        << changes[0].toStdString();
    EXPECT_TRUE(changes[0].endsWith(varnel::SystemErrorText(EFBIG))) << changes[0].toStdString();

    pty.Write(kGga + "\r\n");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 4; }));
    EXPECT_EQ(LogBytes(), kGga + "\r\n" + kGga + "\r\n");
    EXPECT_FALSE(gps.RawLog.Failing());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[1].startsWith(QStringLiteral("GNSS raw log written again: 2 lines lost since ")))
        << changes[1].toStdString();
}

TEST(SerialGpsNames, PortNumbersNamesAndRates) {
    struct Case {
        const char* name;
        int number;
    } names[] = {{"com7", 7}, {"COM", 1},  {"COM25", 20}, {"7", 7},
                 {"COM0", 1}, {"COMX", 1}, {"com12", 12}, {"-3", 1}};
    for (const Case& c : names)
        EXPECT_EQ(TVarnelSerialGPS::PortNumberFromName(QString::fromLatin1(c.name)), c.number) << c.name;
    EXPECT_EQ(TVarnelSerialGPS::PortName(7), QStringLiteral("COM7"));
    EXPECT_EQ(TVarnelSerialGPS::PortName(12), QStringLiteral("COM12"));
    for (const auto& [rate, valid] : {std::pair{56000, 9600},
                                      {230400, 230400},
                                      {9600, 9600},
                                      {110, 110},
                                      {14400, 14400},
                                      {128000, 9600},
                                      {0, 9600}})
        EXPECT_EQ(TVarnelSerialGPS::ValidBaudRate(rate), valid) << rate;
}

TEST_F(SerialGps, PollIntervalIsTakenAtOpen) {
    gps.PollInterval = 5;
    gps.Open();
    ASSERT_TRUE(gps.Connected);
    EXPECT_EQ(gps.PollTimer->interval(), 5);
    EXPECT_TRUE(gps.PollTimer->isActive());
    EXPECT_TRUE(gps.NoDataTimer->isActive());
}

TEST_F(SerialGps, CloseZeroesTheDecodedValues) {
    std::vector<int> disconnects;
    gps.OnDisconnect = [&](QObject*, int n) { disconnects.push_back(n); };
    gps.PortNumber = 3;
    OpenOrFail();
    pty.Write(kGga + "\r\n" + kRmc + "\r\n$GPVTG,1");
    ASSERT_TRUE(PollUntil([&] { return lines.size() == 2; }));
    EXPECT_NE(gps.GetLatitude(), 0);
    EXPECT_NE(gps.GetCourse(), 0);
    gps.Close();
    EXPECT_FALSE(gps.Connected);
    EXPECT_EQ(gps.Handle, -1);
    EXPECT_EQ(disconnects, std::vector<int>{3});
    EXPECT_EQ(gps.GetLatitude(), 0);
    EXPECT_EQ(gps.GetLongitude(), 0);
    EXPECT_EQ(gps.GetAltitude(), 0);
    EXPECT_EQ(gps.GetCourse(), 0);
    EXPECT_EQ(gps.Speed, 0);
    EXPECT_EQ(gps.GetFixQuality(), 0);
    EXPECT_EQ(gps.GetSatellites(), 0);
    EXPECT_EQ(gps.LineBuffer, "$GPVTG,1"); // kept until the next Open
    gps.Close();
    EXPECT_EQ(disconnects.size(), 1u);
}

// Silence with the real timers at short intervals: one interval after an open without data, two
// after the last byte, each silence once.
TEST_F(SerialGps, SilenceIsReportedOnceAfterOpenAndAfterTheLastByte) {
    constexpr int kInterval = 100;
    gps.NoDataInterval = kInterval;
    gps.PollInterval = 5;
    std::vector<std::string> order;
    QElapsedTimer clock;
    std::vector<qint64> reports;
    gps.OnIdle = [&](QObject* sender) {
        EXPECT_EQ(sender, &gps);
        order.push_back("idle");
        reports.push_back(clock.elapsed());
    };
    gps.OnTimeout = [&](QObject*) { order.push_back("timeout"); };
    clock.start();
    gps.Open();
    ASSERT_TRUE(gps.Connected);
    ASSERT_TRUE(WaitFor([&] { return reports.size() == 1; }, varnel::testing::kHangMs));
    EXPECT_GE(reports[0], kInterval - 10);
    EXPECT_EQ(order, (std::vector<std::string>{"idle", "timeout"}));
    RunEvents(3 * kInterval); // the silence goes on
    EXPECT_EQ(reports.size(), 1u);

    // Data for three intervals and more: no report; then silence: one report two intervals later.
    // The device sends an epoch after the port has polled three times in vain since the last one
    // came (15 ms at 5 ms a poll): its pauses are counted in the port's polls, which run on the
    // silence timer's thread, so a busy machine cannot stretch them past the silence interval.
    qint64 lastLine = 0;
    gps.OnNewCommand = [&](QObject*, const std::string& line, const varnel::TNmeaSentence&) {
        lines.push_back(line);
        lastLine = clock.elapsed();
    };
    std::vector<std::string> epochs = SerialCaptureEpochs(kRun, "GGA");
    epochs.resize(15);
    size_t written = 0, sent = 0;
    int polls = 0;
    bool writeFailed = false;
    QElapsedTimer streaming;
    streaming.start();
    // Connected after the port's own poll: runs once that poll has taken what it found.
    const QMetaObject::Connection device = QObject::connect(gps.PollTimer, &QTimer::timeout, [&] {
        if (lines.size() < sent || ++polls <= 3) return;
        polls = 0;
        const std::string& epoch = epochs[written++ % epochs.size()];
        sent += static_cast<size_t>(std::count(epoch.begin(), epoch.end(), '\n'));
        writeFailed = !pty.Write(epoch) || writeFailed;
    });
    const bool streamed = WaitFor([&] {
        return writeFailed || (sent > 0 && lines.size() == sent && streaming.elapsed() > 3 * kInterval);
    });
    QObject::disconnect(device);
    ASSERT_TRUE(streamed && !writeFailed) << lines.size() << " of " << sent << " lines";
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return reports.size() == 2; }, varnel::testing::kHangMs));
    EXPECT_GE(reports[1] - lastLine, 2 * kInterval - 15); // timers may fire 5 % early
    RunEvents(3 * kInterval);
    EXPECT_EQ(reports.size(), 2u);
}

// A device that went away (read errors on a dead descriptor) used to be cleared at every poll and
// told only by the silence report, seconds later.
TEST_F(SerialGps, ALostDeviceIsToldAtOnceWithItsReasonAndItsSilenceFollows) {
    gps.NoDataInterval = 200;
    gps.PollInterval = 5;
    std::vector<std::string> order;
    std::vector<QString> reasons;
    gps.OnPortLost = [&](QObject* sender, const QString& reason) {
        EXPECT_EQ(sender, &gps);
        order.push_back("lost");
        reasons.push_back(reason);
    };
    gps.OnIdle = [&](QObject*) { order.push_back("idle"); };
    gps.OnDisconnect = [&](QObject*, int) { order.push_back("disconnect"); };
    gps.Open();
    ASSERT_TRUE(gps.Connected);
    ASSERT_TRUE(WaitUntilSettled(gps));
    ASSERT_TRUE(pty.Write(kGga + "\r\n"));
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, varnel::testing::kHangMs));
    EXPECT_EQ(gps.GetFixQuality(), 1);

    pty.Close(); // the other end of the line is gone: reads fail with EIO
    ASSERT_TRUE(WaitFor([&] { return !reasons.empty(); }, varnel::testing::kHangMs));
    EXPECT_EQ(order, std::vector<std::string>{"lost"}) << "before the silence report";
    EXPECT_EQ(reasons[0], QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_TRUE(gps.Connected);
    EXPECT_EQ(gps.Handle, -1);
    EXPECT_EQ(gps.GetFixQuality(), 0);
    EXPECT_EQ(gps.GetLatitude(), 0);
    gps.Write("$PCMD\r\n"); // nothing to write to
    EXPECT_TRUE(gps.WriteFromAnyThread("$PCMD\r\n"));
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2; }, varnel::testing::kHangMs));
    EXPECT_EQ(order.back(), "idle");
    RunEvents(100);
    gps.Close();
    EXPECT_EQ(order, (std::vector<std::string>{"lost", "idle", "disconnect"}));
    EXPECT_FALSE(gps.Connected);
    EXPECT_EQ(reasons.size(), 1u);
}

// A lost device stayed lost until the port was closed and opened again by hand.
TEST_F(SerialGps, ALostDeviceIsOpenedAgainWhenItIsBackUntilThePortCloses) {
    const QString link = dir.filePath("ttyGNSS"); // the device's name, as a udev link keeps it
    ASSERT_TRUE(QFile::link(pty.Path(), link));
    gps.PortPath = link;
    gps.PollInterval = 5;
    gps.ReopenInterval = 20;
    std::vector<std::string> order;
    gps.OnPortLost = [&](QObject*, const QString&) { order.push_back("lost"); };
    gps.OnPortBack = [&](QObject* sender, int port) {
        EXPECT_EQ(sender, &gps);
        EXPECT_EQ(port, gps.PortNumber);
        order.push_back("back");
    };
    gps.OnConnect = [&](QObject*, int) { order.push_back("connect"); };
    gps.OnDisconnect = [&](QObject*, int) { order.push_back("disconnect"); };
    gps.Open();
    ASSERT_TRUE(gps.Connected) << gps.LastError.toStdString();

    pty.Close(); // unplugged: the link names no device while it is away
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2; }, varnel::testing::kHangMs));
    RunEvents(100); // tries that find no device
    EXPECT_EQ(order, (std::vector<std::string>{"connect", "lost"}));
    EXPECT_EQ(gps.Handle, -1);
    EXPECT_FALSE(gps.LastError.isEmpty());

    TPtyPair again; // plugged in again: the same name, a new device
    ASSERT_TRUE(again.Ok());
    ASSERT_TRUE(QFile::link(again.Path(), link));
    ASSERT_TRUE(WaitFor([&] { return order.size() == 3; }, varnel::testing::kHangMs));
    EXPECT_EQ(order.back(), "back");
    EXPECT_TRUE(gps.Connected);
    EXPECT_NE(gps.Handle, -1);
    EXPECT_TRUE(gps.LastError.isEmpty());
    ASSERT_TRUE(WaitUntilSettled(gps));
    ASSERT_TRUE(again.Write(kGga + "\r\n"));
    ASSERT_TRUE(WaitFor([&] { return lines.size() == 1; }, varnel::testing::kHangMs));
    EXPECT_EQ(lines[0], kGga);
    gps.Write("$PCMD\r\n");
    EXPECT_EQ(again.Read(7), "$PCMD\r\n");

    // Lost again and closed: no more tries.
    again.Close();
    ASSERT_TRUE(WaitFor([&] { return order.size() == 4; }, varnel::testing::kHangMs));
    gps.Close();
    TPtyPair third;
    ASSERT_TRUE(third.Ok());
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(third.Path(), link));
    RunEvents(200);
    EXPECT_EQ(order, (std::vector<std::string>{"connect", "lost", "back", "lost", "disconnect"}));
    EXPECT_FALSE(gps.Connected);
}

TEST(SerialDeviceFailure, NoneWhileTheDeviceWorksTheSystemsReasonOnceItHungUp) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const int fd = ::open(pty.Path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(varnel::SerialDeviceFailure(fd), QString());
    pty.Close();
    EXPECT_EQ(varnel::SerialDeviceFailure(fd), QString::fromLocal8Bit(std::strerror(EIO)));
    ::close(fd);
}

// One receiver's silence used to hide or repeat the other's through a shared flag.
TEST(SerialGpsTwoPorts, EachPortReportsItsOwnSilence) {
    TPtyPair ptyA, ptyB;
    ASSERT_TRUE(ptyA.Ok() && ptyB.Ok());
    TVarnelSerialGPS a, b;
    a.PortPath = ptyA.Path();
    b.PortPath = ptyB.Path();
    int idleA = 0, idleB = 0;
    a.OnIdle = [&](QObject*) { ++idleA; };
    b.OnIdle = [&](QObject*) { ++idleB; };
    a.Open();
    b.Open();
    ASSERT_TRUE(a.Connected && b.Connected);
    for (TVarnelSerialGPS* p : {&a, &b}) {
        p->PollTimer->stop();
        p->NoDataTimer->stop();
        ASSERT_TRUE(WaitUntilSettled(*p));
    }
    auto feedA = [&] {
        ptyA.Write("$GPGGA,1\r\n");
        ASSERT_TRUE(
            WaitFor([&] { return a.DataSeen; }, varnel::testing::kHangMs, [&] { a.PollTimerTick(); }));
    };

    b.NoDataTimerTick(); // the sounder is silent from the start
    EXPECT_EQ(idleB, 1);
    feedA();
    a.NoDataTimerTick(); // the receiver brought data: clears only its own flag
    b.NoDataTimerTick(); // still silent: not reported again
    EXPECT_EQ(idleB, 1);
    a.NoDataTimerTick(); // the receiver falls silent: reported although the sounder's was
    EXPECT_EQ(idleA, 1);
    a.NoDataTimerTick();
    b.NoDataTimerTick();
    EXPECT_EQ(idleA, 1);
    EXPECT_EQ(idleB, 1);
}

// An open used to discard the device's waiting input in a loop that held the event loop until the
// line had been quiet for the settle gap, at most the settle limit: a device that never pauses held
// every open and reopen that long, and the other port's lines waited behind it. Both devices send a
// line every 20 ms stamped with the time it was written; the receiver is closed and opened again
// three times while the sounder streams.
TEST(SerialGpsTwoPorts, AnOpenHoldsUpNeitherTheEventLoopNorTheOtherPort) {
    using namespace std::chrono;
    const auto now = [] {
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    const auto stampOf = [](const std::string& line) { return std::stoll(line.substr(line.rfind(',') + 1)); };
    std::vector<long long> sounderWaits, gnssStamps; // ms from writing to raising; the raised lines' stamps
    std::vector<std::pair<long long, long long>> closed; // from the close to the return of the open
    std::vector<long long> openTimes;
    TPtyPair gnssPty, sounderPty;
    ASSERT_TRUE(gnssPty.Ok() && sounderPty.Ok());
    TVarnelSerialGPS gnss, sounder;
    gnss.PortPath = gnssPty.Path();
    sounder.PortPath = sounderPty.Path();
    // A limit far beyond a poll interval: an open that waited for a quiet line would wait it out.
    gnss.InputSettleLimit = 3000;
    sounder.OnNewCommand = [&](QObject*, const std::string& line, const varnel::TNmeaSentence&) {
        sounderWaits.push_back(now() - stampOf(line));
    };
    gnss.OnNewCommand = [&](QObject*, const std::string& line, const varnel::TNmeaSentence&) {
        gnssStamps.push_back(stampOf(line));
    };
    sounder.Open();
    gnss.Open();
    ASSERT_TRUE(sounder.Connected && gnss.Connected);
    std::atomic<bool> stop{false};
    const auto stamped = [&](const char* talker) {
        return [&stop, &now, talker, n = 0]() mutable -> std::optional<std::string> {
            if (stop) return std::nullopt;
            return std::string(talker) + "," + std::to_string(n++) + "," + std::to_string(now()) + "\r\n";
        };
    };
    TPacedWriter sounderDevice(sounderPty, stamped("$SDTST"), 20ms);
    TPacedWriter gnssDevice(gnssPty, stamped("$GPTST"), 20ms);
    ASSERT_TRUE(WaitFor([&] { return sounderWaits.size() >= 5; }, varnel::testing::kHangMs));

    sounderWaits.clear();
    for (int i = 0; i < 3; ++i) {
        RunEvents(200);
        const long long closing = now();
        gnss.Close();
        RunEvents(100); // the device goes on sending into the closed port
        QElapsedTimer open;
        open.start();
        gnss.Open();
        openTimes.push_back(open.elapsed());
        closed.emplace_back(closing, now());
        ASSERT_TRUE(gnss.Connected);
    }
    const size_t sounderLines = sounderWaits.size();
    ASSERT_TRUE(WaitFor([&] { return sounderWaits.size() >= sounderLines + 5; }, varnel::testing::kHangMs));
    // The receiver's lines come again once its waiting input is dropped.
    ASSERT_TRUE(WaitFor([&] { return !gnssStamps.empty() && gnssStamps.back() > closed.back().second; },
                        varnel::testing::kHangMs));
    stop = true;
    sounderDevice.Join();
    gnssDevice.Join();

    // An open that waited for a quiet line would take the whole settle limit, and the sounder's lines
    // written meanwhile would wait as long: half of it is far beyond what a busy machine adds.
    const long long held = gnss.InputSettleLimit / 2;
    for (long long ms : openTimes)
        EXPECT_LT(ms, held) << "an open waited for the line";
    ASSERT_FALSE(sounderWaits.empty());
    EXPECT_LT(*std::max_element(sounderWaits.begin(), sounderWaits.end()), held)
        << "a sounder line waited behind an open";
    for (long long stamp : gnssStamps)
        for (const auto& [from, to] : closed)
            EXPECT_FALSE(stamp > from && stamp < to)
                << "a line sent while the port was closed, raised as new";
}

TEST_F(SerialGps, WriteSendsBytesAndRaisesOnSend) {
    std::vector<std::string> sent;
    gps.OnSend = [&](QObject*, const std::string& data) { sent.push_back(data); };
    gps.Write("$PNOTOPEN\r\n"); // closed: nothing, no event
    EXPECT_TRUE(sent.empty());
    OpenOrFail();
    gps.Write("$PVARNEL,1\r\n");
    EXPECT_EQ(sent, std::vector<std::string>{"$PVARNEL,1\r\n"});
    std::string got;
    ASSERT_TRUE(WaitFor([&] { return got.size() >= 12; }, varnel::testing::kHangMs,
                        [&] { got += pty.Read(1, 1ms); }));
    EXPECT_EQ(got, "$PVARNEL,1\r\n");
}

// Corrections written from another thread arrive complete and in order; none while closed.
TEST_F(SerialGps, WriteFromAnotherThreadReachesTheDevice) {
    std::string expected;
    std::vector<QByteArray> chunks;
    for (int i = 0; i < 200; ++i) {
        QByteArray chunk(100, '\0');
        for (int j = 0; j < chunk.size(); ++j)
            chunk[j] = static_cast<char>((i * 7 + j) & 0xFF);
        chunks.push_back(chunk);
        expected.append(chunk.constData(), static_cast<size_t>(chunk.size()));
    }
    EXPECT_TRUE(gps.WriteFromAnyThread("while closed"));
    QCoreApplication::processEvents();
    OpenOrFail();
    std::atomic<int> refused{0};
    std::thread writer([&] {
        for (const QByteArray& chunk : chunks) {
            while (!gps.WriteFromAnyThread(chunk)) {
                ++refused;
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    std::string got;
    const bool all = WaitFor([&] { return got.size() >= expected.size(); }, varnel::testing::kHangMs,
                             [&] { got += pty.Read(1, 1ms); });
    writer.join();
    ASSERT_TRUE(all) << got.size();
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST_F(SerialGps, WaitingBytesAreBoundedAndAStalledOutputIsDropped) {
    gps.WriteTimeout = 100;
    OpenOrFail();
    // Nobody reads the device. Without the event loop nothing moves: 64 KiB may wait, no more.
    const QByteArray kib(1024, 'x');
    int accepted = 0;
    std::thread writer([&] {
        while (gps.WriteFromAnyThread(kib))
            ++accepted;
    });
    writer.join();
    EXPECT_EQ(accepted, 64);
    // More than the device can take: the output stops moving, and WriteTimeout later the rest is
    // dropped, so bytes are taken again.
    gps.Write(std::string(1 << 20, 'y'));
    EXPECT_FALSE(gps.WriteFromAnyThread(kib));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitFor([&] { return gps.WriteFromAnyThread(kib); }, varnel::testing::kHangMs));
    EXPECT_GE(clock.elapsed(), gps.WriteTimeout - 10);
}

} // namespace
