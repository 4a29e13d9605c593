/*
 * Turns typed or INI port names into Linux device paths, lists the ports found, and opens a
 * QSerialPort with a TSerialSettings. When the settings leave parity unset, OpenSerialPort first
 * reads the device's current parity through a short POSIX open and tcgetattr, then hands
 * everything to QSerialPort. The file also supplies the fixed item lists for setting choosers, a
 * check that throws when a chosen setting is blank, and a zero-byte write probe that tells a lost
 * device from a passing error.
 */
#include "platform/SerialPorts.h"

#include "platform/AppendLog.h"

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace varnel {

// Examples: " com3 " gives "/dev/ttyS2". "COM0" converts but n < 1, so it gives "/dev/COM0". "COM"
// alone fails size() > 3 and gives "/dev/COM". "/dev/pts/3" holds '/' and is returned as it is.
QString SerialDevicePath(const QString& name) {
    const QString text = name.trimmed();
    if (text.isEmpty()) return text;
    if (text.contains(QLatin1Char('/'))) return text;
    if (text.size() > 3 && text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = text.mid(3).toInt(&ok);
        if (ok && n >= 1) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return QStringLiteral("/dev/") + text;
}

QStringList AvailableSerialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    // The sort compares strings, so "/dev/ttyS10" comes before "/dev/ttyS2".
    std::sort(ports.begin(), ports.end());
    return ports;
}

namespace {

// The parity the device is set to now, read without changing anything but the open count.
std::optional<QSerialPort::Parity> CurrentParity(const QString& path) {
    // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY keeps the device from
    // becoming the process's controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    termios tio{};
    const bool ok = ::tcgetattr(fd, &tio) == 0;
    ::close(fd);
    if (!ok) return std::nullopt;
    if (!(tio.c_cflag & PARENB)) return QSerialPort::NoParity;
    // With CMSPAR the parity bit is fixed: PARODD set means mark, clear means space.
    if (tio.c_cflag & CMSPAR)
        return (tio.c_cflag & PARODD) ? QSerialPort::MarkParity : QSerialPort::SpaceParity;
    return (tio.c_cflag & PARODD) ? QSerialPort::OddParity : QSerialPort::EvenParity;
}

} // namespace

QString OpenSerialPort(QSerialPort& port, const QString& path, const TSerialSettings& settings) {
    // Closing first makes a reopen apply the new settings.
    if (port.isOpen()) port.close();
    if (path.isEmpty()) return QStringLiteral("No serial device given");
    if (settings.baudRate <= 0)
        return QStringLiteral("%1: invalid baud rate %2").arg(path).arg(settings.baudRate);
    if (settings.stopBits == QSerialPort::OneAndHalfStop)
        return QStringLiteral("%1: 1.5 stop bits are not supported on this system").arg(path);

    QSerialPort::Parity parity = QSerialPort::NoParity;
    // When the current parity cannot be read, NoParity is used.
    if (settings.parity) {
        parity = *settings.parity;
    } else if (const auto current = CurrentParity(path)) {
        parity = *current;
    }

    // QSerialPort applies these at open on top of raw mode (cfmakeraw, no flow control by default).
    port.setPortName(path);
    port.setBaudRate(settings.baudRate);
    port.setDataBits(settings.dataBits);
    port.setParity(parity);
    port.setStopBits(settings.stopBits);
    port.setFlowControl(settings.flowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const QString reason = port.errorString();
        // The error is cleared after its text is taken, so later error checks on the port do not
        // see this failed open.
        port.clearError();
        return QStringLiteral("%1: %2").arg(path, reason);
    }
    // Lines a pseudo-terminal lacks are not an error.
    port.setDataTerminalReady(settings.dtr);
    // With hardware flow control RTS belongs to the flow control and is left alone.
    if (settings.flowControl != QSerialPort::HardwareControl) port.setRequestToSend(settings.rts);
    port.clear(QSerialPort::AllDirections);
    port.clearError();
    return QString();
}

// Returns the text untrimmed; only the emptiness test ignores blanks.
const QString& RequiredSetting(const QString& text, const char* setting, const char* choice) {
    if (text.trimmed().isEmpty()) throw EEmptySetting(std::string(setting) + " is empty: choose " + choice);
    return text;
}

QStringList BaudRateItems() {
    return {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
            "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
}

QStringList DataWidthItems() {
    return {"5", "6", "7", "8"};
}
QStringList StopBitsItems() {
    return {"1", "1.5", "2"};
}
QStringList ParityItems() {
    return {"Even", "Mark", "None", "Odd", "Space"};
}
QStringList PriorityItems() {
    return {"Higher", "Highest", "Idle", "Lower", "Lowest", "Normal", "TimeCritical"};
}

QStringList DelayItems() {
    return {"1",   "5",   "10",   "100",  "200",  "300",  "400",   "500",   "600",   "700",
            "800", "900", "1000", "2000", "3000", "5000", "10000", "20000", "50000", "100000"};
}

QStringList BooleanItems() {
    return {"True", "False"};
}

QString SerialDeviceFailure(int fd) {
    // errno is reset so a failure that sets no errno is still reported, as EIO.
    errno = 0;
    if (::write(fd, "", 0) == 0) return {};
    return SystemErrorText(errno != 0 ? errno : EIO);
}

} // namespace varnel
