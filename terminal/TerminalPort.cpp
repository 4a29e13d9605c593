/*
 * Wraps a QSerialPort for the terminal. Settings are stored and, while the port is open, applied
 * at once, raising ESerialError when the system refuses them. Open applies the stored settings and
 * starts a timer that polls the port every delay milliseconds. Each poll splits the bytes into
 * sentences for the log and OnUnknownCommand, then passes the whole chunk to OnReceive. Close
 * stops polling and drops any partial sentence, and a resource or read error on an open device
 * closes it and reports through OnLost.
 */
#include "terminal/TerminalPort.h"

#include "platform/SerialPorts.h"
#include "platform/SurveyFolders.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace varnel {

namespace {

// IntToBaudRate accepts only these rates.
constexpr std::array<int, 22> kKnownRates = {75,     110,    134,    150,    300,    600,   1200,  1800,
                                             2400,   4800,   7200,   9600,   14400,  19200, 38400, 57600,
                                             115200, 128000, 230400, 256000, 460800, 921600};

// sbOneStopBit, and any value that is none of the listed cases, maps to one stop bit.
QSerialPort::StopBits ToQt(TTerminalPort::TStopBits stopBits) {
    switch (stopBits) {
    case TTerminalPort::sbOne5StopBits:
        return QSerialPort::OneAndHalfStop;
    case TTerminalPort::sbTwoStopBits:
        return QSerialPort::TwoStop;
    case TTerminalPort::sbOneStopBit:
        break;
    }
    return QSerialPort::OneStop;
}

// Why an open device stopped answering, in the system's words. Qt's own text may be a stale error
// number ("Resource temporarily unavailable"), so the device is asked: one that left /dev gives
// "No such file or directory", else the failure the device gives now; Qt's text when it gives none.
QString LostReason(QSerialPort& serial, const QString& device) {
    if (!QFile::exists(device)) return QString::fromLocal8Bit(std::strerror(ENOENT));
    const int fd = static_cast<int>(serial.handle());
    const QString failure = fd >= 0 ? SerialDeviceFailure(fd) : QString();
    return failure.isEmpty() ? serial.errorString() : failure;
}

} // namespace

TTerminalPort::TTerminalPort(QObject* parent) : QObject(parent) {
    commPort_ = StringToCommPort(QStringLiteral("COM1"));
    poll_.setInterval(delay_);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    // A device that goes away (a USB adapter pulled, the other end of a pty closed) would keep
    // signalling a dead descriptor (Qt reports it as a resource or read error): the port is closed.
    connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
        // An error on a port that is not active reports nothing.
        if (!Active()) return;
        // Device and reason are taken before Close, which clears openPort_ and closes the handle
        // that LostReason asks.
        const QString device = openPort_;
        const QString reason = LostReason(serial_, device);
        Close();
        // A throwing handler is swallowed so that nothing escapes into Qt's signal dispatch.
        if (OnLost) try {
                OnLost(this, device, reason);
            } catch (...) {
            }
    });
}

TTerminalPort::~TTerminalPort() {
    Close();
}

QString TTerminalPort::StringToCommPort(const QString& text) const {
    const QString name = text.trimmed();
    if (name.isEmpty()) return SerialDevicePath(CustomPortName);
    // "COM3" gives SerialDevicePath("COM3"); "COM0" and "COM300" fall back to CustomPortName;
    // "COMX" is no number and is passed on as the name "COMX".
    if (name.size() > 3 && name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool number = false;
        const int n = name.mid(3).toInt(&number);
        if (number) return (n >= 1 && n <= 254) ? SerialDevicePath(name) : SerialDevicePath(CustomPortName);
    }
    return SerialDevicePath(name);
}

void TTerminalPort::SetCommPort(const QString& device) {
    commPort_ = device;
}

int TTerminalPort::IntToBaudRate(int value) {
    // 9600 stays 9600 and 9601 gives 0, which SetBaudRate refuses on an open port.
    return std::find(kKnownRates.begin(), kKnownRates.end(), value) != kKnownRates.end() ? value : 0;
}

void TTerminalPort::Raise(const QString& message) const {
    throw ESerialError(message.toStdString());
}

void TTerminalPort::ApplyOrRaise(bool ok, const QString& what) {
    if (ok) return;
    const QString reason = serial_.errorString();
    // Clearing keeps this reason out of errorString for later calls.
    serial_.clearError();
    Raise(QStringLiteral("%1: cannot set %2: %3").arg(openPort_, what, reason));
}

void TTerminalPort::SetBaudRate(int rate) {
    // On a closed port the rate is only stored, for Open to apply; an open port is not asked again
    // for the rate it already has.
    if (Active() && rate != baudRate_) {
        if (rate <= 0) Raise(QStringLiteral("%1: invalid baud rate %2").arg(openPort_).arg(rate));
        ApplyOrRaise(serial_.setBaudRate(rate), QStringLiteral("the baud rate %1").arg(rate));
    }
    baudRate_ = rate;
}

void TTerminalPort::SetDataWidth(int bits) {
    // 5 data bits allow 1 or 1.5 stop bits, and 6 to 8 allow 1 or 2. The check uses the current
    // stop bits, so going from 5 bits with 1.5 stops to 8 bits with 2 stops needs SetStopBits
    // first.
    if (bits < 5 || bits > 8) Raise(QStringLiteral("Invalid data width %1.").arg(bits));
    if ((bits == 5 && stopBits_ == sbTwoStopBits) || (bits > 5 && stopBits_ == sbOne5StopBits))
        Raise(QStringLiteral("Invalid data-width and stop-bits combination."));
    if (Active() && bits != dataWidth_)
        ApplyOrRaise(serial_.setDataBits(static_cast<QSerialPort::DataBits>(bits)),
                     QStringLiteral("%1 data bits").arg(bits));
    dataWidth_ = bits;
}

void TTerminalPort::SetStopBits(TStopBits stopBits) {
    if (Active() && stopBits != stopBits_) {
        // On an open port 1.5 stop bits are refused before Qt is asked; on a closed port they are
        // stored, and Open then raises with the system's error.
        if (stopBits == sbOne5StopBits)
            Raise(QStringLiteral("%1: 1.5 stop bits are not supported on this system").arg(openPort_));
        ApplyOrRaise(serial_.setStopBits(ToQt(stopBits)), QStringLiteral("the stop bits"));
    }
    stopBits_ = stopBits;
}

void TTerminalPort::SetParity(QSerialPort::Parity parity) {
    if (Active() && parity != parity_) ApplyOrRaise(serial_.setParity(parity), QStringLiteral("the parity"));
    parity_ = parity;
}

void TTerminalPort::SetDelay(int milliseconds) {
    delay_ = milliseconds;
    // The interval is held to at least 1 ms, so a delay of 0 polls every millisecond.
    poll_.setInterval(std::max(1, milliseconds));
}

void TTerminalPort::SetEnableDTROnOpen(bool on) {
    dtr_ = on;
    if (Active()) {
        serial_.setDataTerminalReady(on); // a device without the line keeps going
        // Clearing keeps a control-line error out of errorString, where a later ApplyOrRaise would
        // report it.
        serial_.clearError();
    }
}

void TTerminalPort::SetEnableRTSOnOpen(bool on) {
    rts_ = on;
    if (Active()) {
        serial_.setRequestToSend(on);
        serial_.clearError();
    }
}

void TTerminalPort::Open() {
    openError_.clear();
    // Opening the device that is already open leaves it open; settings reach an open port through
    // the setters.
    if (Active() && openPort_ == commPort_) return;
    Close();
    // A missing device stores the system's not-found text without raising; the caller reads it
    // through OpenError.
    if (commPort_.isEmpty() || !QFile::exists(commPort_)) {
        openError_ = QString::fromLocal8Bit(std::strerror(ENOENT));
        return;
    }

    TSerialSettings settings;
    settings.baudRate = baudRate_;
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataWidth_);
    settings.parity = parity_;
    settings.stopBits = ToQt(stopBits_);
    settings.dtr = dtr_;
    settings.rts = rts_;
    const QString error = OpenSerialPort(serial_, commPort_, settings);
    if (!error.isEmpty()) {
        const QString prefix = commPort_ + QStringLiteral(": ");
        // The device prefix is dropped because the status line names the device already; an error
        // "/dev/ttyS0: Permission denied" is stored as "Permission denied".
        openError_ = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
        // Settings this system cannot give keep their own reason; any other failure is the port's.
        if (baudRate_ <= 0 || stopBits_ == sbOne5StopBits) Raise(error);
        Raise(QStringLiteral("Cannot connect to port %1.").arg(commPort_));
    }
    // openPort_ is set only after a successful open; it names the device in later errors and lets
    // a repeated Open of it return early.
    openPort_ = commPort_;
    poll_.start();
}

void TTerminalPort::Close() {
    poll_.stop();
    if (serial_.isOpen()) serial_.close();
    openPort_.clear();
    // Bytes left from the old device are dropped so they cannot join the next device's first
    // sentence.
    splitter_.Clear();
}

int TTerminalPort::Send(const std::string& text) {
    if (!Active()) Raise(QStringLiteral("Port %1 is not open.").arg(commPort_));
    const qint64 written = serial_.write(text.data(), static_cast<qint64>(text.size()));
    // Nothing written, or an error, returns 0.
    if (written <= 0) return 0;
    // write only queues the bytes; waiting up to 1 s pushes them out on this thread, and the
    // returned count is what was queued, whatever the wait gives.
    serial_.waitForBytesWritten(1000);
    return static_cast<int>(written);
}

void TTerminalPort::Poll() {
    if (!Active()) return;
    // The chunk holds what arrived since the last tick: several sentences, or part of one.
    const QByteArray bytes = serial_.readAll();
    if (bytes.isEmpty()) return;
    const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Every sentence in the chunk shares one timestamp.
    const QDateTime now = Clock ? Clock() : ClockNow();
    // A handler's error stops that handler only; polling goes on.
    for (const std::string& sentence : splitter_.Add(text)) {
        // Each sentence is logged before its handler runs, so a handler that throws cannot cost a
        // log line.
        if (nmeaLog_) logState_.Record(log_.Append(sentence, now));
        if (OnUnknownCommand) try {
                OnUnknownCommand(this, sentence);
            } catch (...) {
            }
    }
    // OnReceive gets the raw chunk after its sentences have been handled, neither split nor
    // filtered by the prefix.
    if (OnReceive) try {
            OnReceive(this, text);
        } catch (...) {
        }
}

} // namespace varnel
