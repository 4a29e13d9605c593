#include "positioning/VarnelSerialGPS.h"

#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "platform/SurveyFolders.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace varnel {

namespace {

constexpr int kDefaultPollInterval = 50;
constexpr int kDefaultNoDataInterval = 5000;
constexpr int kDefaultWriteTimeout = 1000;
constexpr int kDefaultReopenInterval = 3000;
constexpr int kDefaultSettleGap = 100;
constexpr int kDefaultSettleLimit = 500;
constexpr size_t kBufferLimit = 4096; // LineBuffer without a line feed beyond this ...
constexpr size_t kBufferKeep = 2048;  // ... keeps only its last bytes
constexpr qint64 kInputBacklog = 64 * 1024;
constexpr int kDiscardRounds = 64; // reads of one discarding poll at most

std::string_view TrimControls(std::string_view s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32)
        --end;
    return s.substr(begin, end - begin);
}

// An exception that ended a step goes to the owner's handler, else to the Qt log.
void ReportError(const TVarnelSerialGPS::TErrorEvent& onError, std::exception_ptr error) noexcept {
    try {
        if (onError) {
            onError(error);
            return;
        }
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Serial port event handler failed: %s", e.what());
    } catch (...) {
        qWarning("Serial port event handler failed");
    }
}

// Runs a step of the port's event handling: an exception from a handler ends it and is reported.
template <typename F> void Catching(const TVarnelSerialGPS& port, F&& step) noexcept {
    try {
        std::forward<F>(step)();
    } catch (...) {
        ReportError(port.OnError, std::current_exception());
    }
}

} // namespace

TVarnelSerialGPS::TVarnelSerialGPS(QObject* owner)
    : QObject(owner), PollTimer(new QTimer(this)), NoDataTimer(new QTimer(this)),
      port_(new QSerialPort(this)), writeStallTimer_(new QTimer(this)), reopenTimer_(new QTimer(this)) {
    PollTimer->setInterval(kDefaultPollInterval);
    NoDataTimer->setInterval(kDefaultNoDataInterval);
    writeStallTimer_->setSingleShot(true);
    // Bytes the polls cannot take up wait in the port up to this bound, then in the device.
    port_->setReadBufferSize(kInputBacklog);
    // An exception from an event handler ends the tick and goes to OnError.
    connect(PollTimer, &QTimer::timeout, this, [this] { Catching(*this, [this] { PollTimerTick(); }); });
    connect(NoDataTimer, &QTimer::timeout, this, [this] { Catching(*this, [this] { NoDataTimerTick(); }); });
    connect(reopenTimer_, &QTimer::timeout, this, [this] { Catching(*this, [this] { TryReopen(); }); });
    connect(port_, &QSerialPort::bytesWritten, this, [this] {
        UpdateBacklog();
        if (portBacklog_ == 0)
            writeStallTimer_->stop();
        else
            writeStallTimer_->start(WriteTimeout < 1 ? kDefaultWriteTimeout : WriteTimeout);
    });
    // A device that fails or goes away (a USB adapter pulled, the other end of a pty closed) would
    // signal its dead descriptor on every poll: it is closed once, on the next turn of the event loop
    // (the error may come from inside a read of this port). Qt's text is no guide here (a read that
    // ends at a hang-up leaves an older errno), and a read error can pass: the device itself says
    // whether and why it failed.
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
            error != QSerialPort::WriteError)
            return;
        if (!Connected || Handle == -1 || lostPending_) return;
        const QString reason = SerialDeviceFailure(Handle);
        if (reason.isEmpty()) return;
        lostPending_ = true;
        const quint64 opened = opened_;
        QMetaObject::invokeMethod(
            this,
            [this, reason, opened] {
                Catching(*this, [&] {
                    if (opened == opened_) PortLost(reason);
                });
            },
            Qt::QueuedConnection);
    });
    // Output that has not moved for WriteTimeout is dropped.
    connect(writeStallTimer_, &QTimer::timeout, this, [this] {
        if (port_->isOpen()) port_->clear(QSerialPort::Output);
        UpdateBacklog();
    });
}

TVarnelSerialGPS::~TVarnelSerialGPS() {
    Catching(*this, [this] { Close(); });
}

QString TVarnelSerialGPS::DevicePath() const {
    return PortPath.trimmed().isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(PortNumber - 1)
                                        : SerialDevicePath(PortPath);
}

void TVarnelSerialGPS::Open() {
    if (Connected) return;
    LastError = OpenDevice();
    if (!LastError.isEmpty()) {
        Handle = -1;
        return;
    }
    Connected = true;
    DataSeen = false;
    IdleReported = false;
    StartReading();
    NoDataTimer->setInterval(NoDataInterval < 1 ? kDefaultNoDataInterval : NoDataInterval);
    NoDataTimer->start();
    if (OnConnect) OnConnect(this, PortNumber);
}

QString TVarnelSerialGPS::OpenDevice() {
    const QString path = DevicePath();
    if (DataBits < 1 || DataBits > 4)
        return QStringLiteral("%1: invalid data bits code %2").arg(path).arg(DataBits);
    TSerialSettings settings;
    settings.baudRate = BaudRate;
    settings.dataBits = static_cast<QSerialPort::DataBits>(DataBits + 4);
    settings.stopBits = StopBits == 2   ? QSerialPort::OneAndHalfStop
                        : StopBits == 3 ? QSerialPort::TwoStop
                                        : QSerialPort::OneStop;
    static constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                        QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                        QSerialPort::SpaceParity};
    if (Parity >= 0 && Parity <= 4)
        settings.parity = kParities[Parity];
    else
        settings.parity.reset();
    settings.dtr = EnableDTR;
    settings.rts = EnableRTS;
    return OpenSerialPort(*port_, path, settings);
}

void TVarnelSerialGPS::StartReading() {
    Handle = port_->handle();
    portBacklog_ = 0;
    ++opened_;
    lostPending_ = false;
    discarding_ = true;
    discardClock_.start();
    lastDiscarded_ = 0;
    skipToLineEnd_ = false;
    LineBuffer.clear();
    PollTimer->setInterval(PollInterval < 1 ? kDefaultPollInterval : PollInterval);
    PollTimer->start();
}

void TVarnelSerialGPS::TryReopen() {
    if (!Connected || Handle != -1) {
        reopenTimer_->stop();
        return;
    }
    LastError = OpenDevice();
    if (!LastError.isEmpty()) return;
    reopenTimer_->stop();
    StartReading();
    if (OnPortBack) OnPortBack(this, PortNumber);
}

void TVarnelSerialGPS::Close() {
    if (!Connected) return;
    PollTimer->stop();
    NoDataTimer->stop();
    writeStallTimer_->stop();
    reopenTimer_->stop();
    if (Handle != -1) {
        port_->close();
        Handle = -1;
    }
    portBacklog_ = 0;
    discarding_ = false;
    Connected = false;
    Latitude = Longitude = Altitude = Speed = Course = 0;
    FixQuality = Satellites = 0;
    if (OnDisconnect) OnDisconnect(this, PortNumber);
}

void TVarnelSerialGPS::PortLost(const QString& reason) {
    if (!Connected || Handle == -1) return;
    // The silence timer runs on: the port's silence is reported as any other.
    PollTimer->stop();
    writeStallTimer_->stop();
    port_->close();
    Handle = -1;
    portBacklog_ = 0;
    Latitude = Longitude = Altitude = Speed = Course = 0;
    FixQuality = Satellites = 0;
    reopenTimer_->start(ReopenInterval < 1 ? kDefaultReopenInterval : ReopenInterval);
    if (OnPortLost) OnPortLost(this, reason);
}

void TVarnelSerialGPS::Write(const std::string& data) {
    if (!Connected || Handle == -1) return;
    WriteToPort(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    if (OnSend) OnSend(this, data);
}

bool TVarnelSerialGPS::WriteFromAnyThread(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    if (size == 0) return true;
    qint64 queued = queuedBytes_.load();
    do {
        if (queued + portBacklog_.load() + size > kMaxWaitingBytes) return false;
    } while (!queuedBytes_.compare_exchange_weak(queued, queued + size));
    QMetaObject::invokeMethod(
        this,
        [this, bytes, size] {
            queuedBytes_ -= size;
            if (Connected && Handle != -1) WriteToPort(bytes);
        },
        Qt::QueuedConnection);
    return true;
}

void TVarnelSerialGPS::WriteToPort(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    port_->write(bytes);
    UpdateBacklog();
    if (portBacklog_ > 0 && !writeStallTimer_->isActive())
        writeStallTimer_->start(WriteTimeout < 1 ? kDefaultWriteTimeout : WriteTimeout);
}

void TVarnelSerialGPS::UpdateBacklog() {
    portBacklog_ = port_->isOpen() ? port_->bytesToWrite() : 0;
}

int TVarnelSerialGPS::PortNumberFromName(const QString& name) {
    QString text = name.toUpper();
    if (text.startsWith(QLatin1String("COM"))) text = text.mid(3);
    const int n = StrToIntDef(text.toStdString(), 1);
    return std::clamp(n, 1, 20);
}

QString TVarnelSerialGPS::PortName(int n) {
    return QStringLiteral("COM%1").arg(n);
}

int TVarnelSerialGPS::ValidBaudRate(int rate) {
    static constexpr int kRates[] = {110,   300,   600,   1200,  2400,   4800,
                                     14400, 19200, 38400, 57600, 115200, 230400};
    return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates) ? rate : 9600;
}

void TVarnelSerialGPS::DiscardWaitingInput() {
    // What the device delivered since the last poll is dropped; a device that floods is read for a
    // bounded number of rounds, the rest waits for the next poll.
    bool dropped = false;
    for (int round = 0; round < kDiscardRounds; ++round) {
        const qint64 waiting = port_->bytesAvailable();
        if (waiting > 0) dropped = port_->skip(waiting) > 0 || dropped;
        if (!port_->waitForReadyRead(0)) break;
    }
    port_->clearError();
    const qint64 now = discardClock_.elapsed();
    if (dropped) lastDiscarded_ = now;
    const qint64 gap = InputSettleGap < 1 ? kDefaultSettleGap : InputSettleGap;
    const qint64 limit = InputSettleLimit < 1 ? kDefaultSettleLimit : InputSettleLimit;
    if (now - lastDiscarded_ >= gap) {
        discarding_ = false;
    } else if (now >= limit) {
        discarding_ = false;
        skipToLineEnd_ = true;
    }
}

void TVarnelSerialGPS::PollTimerTick() {
    if (!Connected || Handle == -1) return;
    if (discarding_) {
        DiscardWaitingInput();
        return;
    }
    // Take up what the device has delivered, without waiting (the port reads in small pieces).
    while (port_->bytesAvailable() < kReadChunk && port_->waitForReadyRead(0)) {
    }
    port_->clearError();
    const qint64 waiting = port_->bytesAvailable();
    if (waiting <= 0) return;
    char buffer[kReadChunk];
    const qint64 n = port_->read(buffer, std::min(waiting, kReadChunk));
    if (n <= 0) {
        port_->clearError();
        return;
    }
    // Zero bytes are binary noise: drop them, keep what follows.
    for (qint64 i = 0; i < n; ++i)
        if (buffer[i] != '\0') LineBuffer.push_back(buffer[i]);
    if (skipToLineEnd_) {
        const size_t lf = LineBuffer.find('\n');
        LineBuffer.erase(0, lf == std::string::npos ? LineBuffer.size() : lf + 1);
        skipToLineEnd_ = lf == std::string::npos;
    }
    DataSeen = true;
    NoDataTimer->start(); // the silence count starts again
    ProcessBuffer();
}

void TVarnelSerialGPS::NoDataTimerTick() {
    if (DataSeen) {
        IdleReported = false;
    } else if (!IdleReported) {
        IdleReported = true;
        if (OnIdle) OnIdle(this);
        if (OnTimeout) OnTimeout(this);
    }
    DataSeen = false;
}

void TVarnelSerialGPS::ProcessBuffer() {
    size_t lf;
    while ((lf = LineBuffer.find('\n')) != std::string::npos) {
        // The line leaves the buffer before anything is raised, so a handler that runs the event loop
        // or throws never sees it twice.
        const std::string line(TrimControls(std::string_view(LineBuffer).substr(0, lf + 1)));
        LineBuffer.erase(0, lf + 1);
        if (line.empty()) continue;
        LogRawLine(line);
        // Decoded once: the line's handler sees the sentence before the state takes it.
        const TNmeaSentence sentence = DecodeNmeaSentence(line);
        if (OnNewCommand) OnNewCommand(this, line, sentence);
        DispatchSentence(sentence);
    }
    if (LineBuffer.size() > kBufferLimit) LineBuffer.erase(0, LineBuffer.size() - kBufferKeep);
}

void TVarnelSerialGPS::LogRawLine(const std::string& line) {
    if (!LogEnabled || LogFileName.isEmpty()) return;
    const std::string text =
        RawLogLine(line, LogTimeStamp, Clock ? Clock() : ClockNow(), LogDateFormat, LogTimeFormat);
    RawLog.Append(LogFileName, QByteArray::fromStdString(text), {}, true);
}

void TVarnelSerialGPS::DispatchSentence(const TNmeaSentence& sentence) {
    ApplyNmeaSentence(sentence, *this);
}

void TVarnelSerialGPS::PositionChanged() {
    if (OnPosition3DChange) OnPosition3DChange(this, Latitude, Longitude, Altitude);
}

void TVarnelSerialGPS::SpeedChanged() {
    if (OnSpeedChange) OnSpeedChange(this, Speed);
}

} // namespace varnel
