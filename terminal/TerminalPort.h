// The terminal's serial port: settings, opening, sending, and the received bytes handed over chunk
// by chunk, with a sentence log. It reads on the main thread: a timer polls the port every `Delay`
// milliseconds and delivers all bytes waiting at that moment as one chunk.
#pragma once

#include "terminal/SentenceLog.h"

#include <QDateTime>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>

namespace varnel {

// An operation of the port failed; the message says why.
class ESerialError : public std::runtime_error {
  public:
    explicit ESerialError(const std::string& message) : std::runtime_error(message) {}
};

class TTerminalPort : public QObject {
  public:
    // Stop bits in list order.
    enum TStopBits { sbOneStopBit = 0, sbOne5StopBits = 1, sbTwoStopBits = 2 };
    // Reader priorities, lowest first. Kept for the settings only: the port has no reader thread.
    enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

    // Received chunk: everything read in one poll (several sentences, part of one, line ends).
    using TReceiveEvent = std::function<void(QObject* sender, const std::string& text)>;
    // A sentence cut from the input. The port decodes no sentence types, so each one is unknown.
    using TSentenceEvent = std::function<void(QObject* sender, const std::string& sentence)>;
    // The open device went away (unplugged, the other end of a pty closed): its path and the system's
    // reason ("No such file or directory" for a device gone from /dev, "Input/output error", ...).
    using TLostEvent = std::function<void(QObject* sender, const QString& device, const QString& reason)>;

    // Framing setters apply a changed value to an open port at once and raise the device's refusal.
    explicit TTerminalPort(QObject* parent = nullptr);
    ~TTerminalPort() override;

    // The device for a port text: "COM1" to "COM254" (blanks around ignored, any case) name the
    // devices /dev/ttyS0 to /dev/ttyS253; other "COMn" and an empty text name the custom port
    // CustomPortName; any other text is a device name or path (see SerialDevicePath).
    QString StringToCommPort(const QString& text) const;
    // Chooses the port for the next Open.
    void SetCommPort(const QString& device);
    const QString& CommPort() const { return commPort_; }
    // The device used for the custom port name, taken under /dev/.
    QString CustomPortName = QStringLiteral("vcom1");

    // The rate for an integer: one of the known rates, else the custom rate 0.
    static int IntToBaudRate(int value);
    // Rates below 1 are not possible; with an open port they raise an error at once, otherwise Open does.
    void SetBaudRate(int rate);
    int BaudRate() const { return baudRate_; }
    // 5 to 8 data bits. Raises "Invalid data-width and stop-bits combination." for 5 data bits with
    // two stop bits and 6 to 8 with one and a half.
    void SetDataWidth(int bits);
    int DataWidth() const { return dataWidth_; }
    void SetStopBits(TStopBits stopBits);
    TStopBits StopBits() const { return stopBits_; }
    void SetParity(QSerialPort::Parity parity);
    QSerialPort::Parity Parity() const { return parity_; }
    void SetPriority(TThreadPriority priority) { priority_ = priority; }
    TThreadPriority Priority() const { return priority_; }
    // Milliseconds between two polls; values below 1 poll every millisecond.
    void SetDelay(int milliseconds);
    int Delay() const { return delay_; }
    // DTR and RTS raised while the port is open (lines a device lacks are ignored).
    void SetEnableDTROnOpen(bool on);
    bool EnableDTROnOpen() const { return dtr_; }
    void SetEnableRTSOnOpen(bool on);
    bool EnableRTSOnOpen() const { return rts_; }

    // Sentence cutting and the log of the sentences that begin with the prefix.
    void SetNMEAPrefix(const std::string& prefix) { splitter_.SetPrefix(prefix); }
    const std::string& NMEAPrefix() const { return splitter_.Prefix(); }
    void SetNMEATerminator(const std::string& terminator) { splitter_.SetTerminator(terminator); }
    const std::string& NMEATerminator() const { return splitter_.Terminator(); }
    void SetNMEALog(bool on) { nmeaLog_ = on; }
    bool NMEALog() const { return nmeaLog_; }
    void SetLogDateTime(bool on) { log_.DateTime = on; }
    bool LogDateTime() const { return log_.DateTime; }
    void SetLogFile(const QString& fileName) { log_.FileName = fileName; }
    const QString& LogFile() const { return log_.FileName; }
    TLogDateTimeFormat& LogDateTimeFormat() { return log_.Format; }
    // The log's writing state: failing while sentences cannot be written, and the lines lost. Its
    // OnChange runs when a failure starts and when it ends.
    TAppendingLog& LogState() { return logState_; }

    // Opens the chosen port with the settings and starts polling. Does nothing when that port is
    // the one open; otherwise closes the open port first, then opens nothing when the device does
    // not exist. Raises "Cannot connect to port <device>." when the device cannot be opened, and the
    // reason when the settings cannot be set on this system (a rate of 0, 1.5 stop bits).
    void Open();
    // Why the last Open opened nothing, e.g. "No such file or directory" or "Permission denied";
    // empty after an Open that opened or found the port open.
    const QString& OpenError() const { return openError_; }
    // Stops polling and closes the port; bytes waiting for a terminator are dropped. A device that
    // disappears while open is closed this way too, and OnLost is raised.
    void Close();
    bool Active() const { return serial_.isOpen(); }

    // Writes the bytes at once (waiting up to 1 s for them to leave) and returns how many were
    // written. Raises "Port <device> is not open." when no port is open.
    int Send(const std::string& text);

    // Takes the waiting bytes now, as a timer tick does.
    void Poll();

    TReceiveEvent OnReceive;
    TSentenceEvent OnUnknownCommand;
    TLostEvent OnLost;
    // The clock that stamps the sentence log's lines; empty: ClockNow().
    std::function<QDateTime()> Clock;

  private:
    void Raise(const QString& message) const;
    void ApplyOrRaise(bool ok, const QString& what);

    QSerialPort serial_;
    QTimer poll_;
    QString commPort_;
    QString openPort_;
    QString openError_;
    int baudRate_ = 4800;
    int dataWidth_ = 8;
    TStopBits stopBits_ = sbOneStopBit;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    TThreadPriority priority_ = tpNormal;
    int delay_ = 50;
    bool dtr_ = false;
    bool rts_ = false;
    bool nmeaLog_ = false;
    TSentenceSplitter splitter_;
    TSentenceLog log_;
    TAppendingLog logState_{QStringLiteral("Terminal log")};
};

} // namespace varnel
