#include "platform/SerialPorts.h"
#include "platform/testing/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <gtest/gtest.h>
#include <termios.h>

using varnel::testing::TPtyPair;

using namespace varnel;
using namespace std::chrono_literals;

TEST(SerialDevicePath, MapsUserAndIniTexts) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},       // old settings file
        {"com12", "/dev/ttyS11"},     // any case
        {" COM3 ", "/dev/ttyS2"},     // blanks around
        {"ttyUSB0", "/dev/ttyUSB0"},  // bare name under /dev
        {"/dev/pts/7", "/dev/pts/7"}, // path as it is
        {"serial/by-id/x", "serial/by-id/x"},
        {"COM0", "/dev/COM0"}, // no port 0: a name
        {"COMX", "/dev/COMX"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialDevicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path)) << c.name;
}

namespace {

// Settings an earlier user of a tty may leave behind: line editing, echo, XON/XOFF, CR LF mapping.
// (A pseudo-terminal always keeps 8 data bits without parity, so those are not seen here.)
void LeaveCookedSettings(int fd) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_iflag |= IXON | IXOFF | ICRNL;
    tio.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
}

termios Settings(int fd) {
    termios tio{};
    ::tcgetattr(fd, &tio);
    return tio;
}

std::string ReadPort(QSerialPort& port, size_t want) {
    QElapsedTimer clock;
    clock.start();
    std::string got;
    while (got.size() < want && clock.elapsed() < varnel::testing::kHangMs) {
        port.waitForReadyRead(50);
        got += port.readAll().toStdString();
    }
    return got;
}

} // namespace

TEST(OpenSerialPort, RawModeWithoutFlowControlOnAPseudoTerminal) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    LeaveCookedSettings(pty.Slave());

    QSerialPort port;
    TSerialSettings settings;
    settings.baudRate = 115200;
    settings.stopBits = QSerialPort::TwoStop;
    settings.dtr = true; // a pty has no DTR/RTS lines: still opens
    settings.rts = true;
    ASSERT_EQ(OpenSerialPort(port, pty.Path(), settings), QString());
    ASSERT_TRUE(port.isOpen());

    const termios tio = Settings(pty.Slave());
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    // XON, XOFF, CR, a zero byte and a high byte pass unchanged in both directions.
    const std::string bytes("\x11\x13\r\n\0\xB5$GPGGA\r\n", 14);
    pty.Write(bytes);
    EXPECT_EQ(ReadPort(port, bytes.size()), bytes);
    port.write(bytes.data(), static_cast<qint64>(bytes.size()));
    port.waitForBytesWritten(1000);
    EXPECT_EQ(pty.Read(bytes.size()), bytes);
}

TEST(OpenSerialPort, FailuresGiveAReadableTextAndLeaveThePortClosed) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    struct Case {
        const char* what;
        QString path;
        TSerialSettings settings;
        const char* mentions;
    };
    TSerialSettings oneAndHalf;
    oneAndHalf.stopBits = QSerialPort::OneAndHalfStop;
    TSerialSettings zeroRate;
    zeroRate.baudRate = 0;
    const Case cases[] = {
        {"1.5 stop bits", pty.Path(), oneAndHalf, "1.5 stop bits"},
        {"rate 0", pty.Path(), zeroRate, "baud rate"},
        {"missing device", QStringLiteral("/dev/varnel-no-such-port"), TSerialSettings{},
         "varnel-no-such-port"},
        {"no device", QString(), TSerialSettings{}, "No serial device"},
    };
    for (const Case& c : cases) {
        QSerialPort port;
        const QString error = OpenSerialPort(port, c.path, c.settings);
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << c.what << ": " << error.toStdString();
        EXPECT_FALSE(port.isOpen()) << c.what;
    }
}
