// TVarnelSerialGPS: a serial device read by polling on the main thread. It cuts the received bytes
// into lines at line feed, writes each line to an optional raw log, decodes each line once
// (hydro/NmeaDecoding.h), raises an event per line with its decoding, then takes the GGA, RMC and VTG
// sentences of an NMEA 0183 receiver into its state, and reports a port that falls silent.
//
// Threads: everything runs on the thread that owns the component (the main thread), driven by two
// timers; the one exception is WriteFromAnyThread, which any thread may call. Bytes from other threads
// never touch the QSerialPort: they reach it through a queued call on the component's thread.
#pragma once

#include "hydro/NmeaDecoding.h"
#include "hydro/RawLogLine.h"
#include "platform/AppendLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

class QSerialPort;
class QTimer;

namespace varnel {

// The decoded values (Latitude, Longitude, Altitude, Speed, Course, FixQuality, Satellites) come from
// TNmeaState.
class TVarnelSerialGPS : public QObject, public TNmeaState {
    Q_OBJECT

  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TPortEvent = std::function<void(QObject* Sender, int port)>;
    using TTextEvent = std::function<void(QObject* Sender, const std::string& text)>;
    using TLineEvent =
        std::function<void(QObject* Sender, const std::string& line, const TNmeaSentence& sentence)>;
    using TPositionEvent = std::function<void(QObject* Sender, long double latitude, long double longitude,
                                              long double altitude)>;
    using TSpeedEvent = std::function<void(QObject* Sender, long double speed)>;
    using TLostEvent = std::function<void(QObject* Sender, const QString& reason)>;
    using TErrorEvent = std::function<void(std::exception_ptr error)>;

    explicit TVarnelSerialGPS(QObject* owner = nullptr);
    // Closes the port (raising OnDisconnect when it was open).
    ~TVarnelSerialGPS() override;

    // The open port's file descriptor, -1 while closed. For display and checks only: other threads
    // write through WriteFromAnyThread, never into the descriptor.
    int Handle = -1;
    // Open was successful and Close has not run since. A port whose device went away (OnPortLost)
    // stays Connected with Handle -1 until its device is back (OnPortBack) or Close: nothing is read
    // or written meanwhile, and its silence is reported as any other.
    bool Connected = false;

    // Settings, copied in by the owner before Open.
    int PortNumber = 1;    // used when PortPath is empty: "/dev/ttyS" + (PortNumber - 1)
    QString PortPath;      // device path or name (SerialDevicePath rules), e.g. "/dev/ttyUSB0"
    int BaudRate = 9600;   // bits per second; 0 or below makes Open fail
    int DataBits = 4;      // code 1..4 for 5..8 data bits; another code makes Open fail
    int StopBits = 1;      // 1 one, 2 one and a half (not available: Open fails), 3 two, other one
    int Parity = 0;        // 0 none, 1 odd, 2 even, 3 mark, 4 space, other: the device's current parity
    quint8 Priority = 3;   // stored only
    int PollInterval = 50; // poll timer interval (ms), applied at Open; below 1 gives 50
    bool LogEnabled = false;
    bool LogTimeStamp = false;
    bool EnableDTR = false; // a device without the line (a pseudo-terminal) opens all the same
    bool EnableRTS = false;
    QString LogFileName;
    // The raw log's writing state: failing while lines cannot be written, and the lines lost. The
    // owner names it and sets its OnChange to show the failure.
    TAppendingLog RawLog{QStringLiteral("Raw log")};
    // The clock of the raw log's time stamps; empty: ClockNow().
    std::function<QDateTime()> Clock;

    std::string LineBuffer;    // received bytes not yet cut into lines
    QTimer* PollTimer;         // runs PollTimerTick
    QTimer* NoDataTimer;       // runs NoDataTimerTick
    bool DataSeen = false;     // a read returned data since the last NoDataTimerTick
    bool IdleReported = false; // this port's silence has been reported (one flag per instance)

    // Events: each fires only when assigned; Sender is the component.
    TPortEvent OnConnect;              // end of a successful Open (port = PortNumber)
    TPortEvent OnDisconnect;           // end of Close of an open port
    TNotifyEvent OnIdle;               // a silence is reported
    TNotifyEvent OnTimeout;            // right after OnIdle
    TLineEvent OnNewCommand;           // every non-empty received line, trimmed, with its decoding
    TTextEvent OnSend;                 // after every Write on the open port
    TPositionEvent OnPosition3DChange; // a GGA changed latitude, longitude or altitude
    TSpeedEvent OnSpeedChange;         // an RMC or VTG changed the speed
    TLostEvent OnPortLost;             // the open port's device failed or went away (once per open)
    TPortEvent OnPortBack;             // a lost port's device is back and open again
    // An exception raised by an event handler during a poll, a silence report, a lost device or the
    // closing destructor ends that step and goes here: the program's error box. Without a handler
    // its text goes to the Qt log.
    TErrorEvent OnError;

    // Raw log stamp formats (FormatDateTime notation).
    std::string LogTimeFormat = kRawLogTimeFormat;
    std::string LogDateFormat = kRawLogDateFormat;

    // Silence timer interval (ms), applied at Open (below 1: 5000): a port that brings nothing is
    // reported one interval after Open, a port that falls silent two intervals after its last byte.
    int NoDataInterval = 5000;
    // Bytes that cannot go out for this long (ms) are dropped, as a write time-out would drop them
    // (below 1: 1000).
    int WriteTimeout = 1000;
    // A port whose device went away is opened again every ReopenInterval ms (below 1: 3000) with the
    // settings of the moment, until it opens or Close runs.
    int ReopenInterval = 3000;
    // Input that waited in the device while the port was closed (in a serial adapter, in a relay)
    // comes in right after an open, behind the system's discard of what was queued. After every open
    // the polls drop what arrives until the line has been quiet for InputSettleGap ms (below 1: 100),
    // for at most InputSettleLimit ms (below 1: 500); a line that the limit cuts is dropped up to its
    // end. The open itself does not wait: the other port's polls go on meanwhile.
    int InputSettleGap = 100;
    int InputSettleLimit = 500;
    // Why the last Open failed (empty after a successful Open), for the program to show.
    QString LastError;

    // The device Open uses for the current settings: PortPath by the SerialDevicePath rules, or
    // "/dev/ttyS" + (PortNumber - 1) when PortPath is empty. Names the port in messages.
    QString DevicePath() const;
    // Opens the port described by the settings, without waiting for the device: the polls then
    // discard the input that waited in it (see InputSettleGap). Nothing when already open. A failure
    // raises nothing, leaves Connected false and Handle -1, and keeps its reason in LastError.
    void Open();
    // The polls still drop what arrives as input that waited in the device while the port was closed.
    bool DiscardingWaitingInput() const { return discarding_; }
    // Closes an open port, zeroes the decoded values and raises OnDisconnect; nothing when closed.
    void Close();
    // Sends the bytes of `data` to the open port and raises OnSend; nothing when closed. The bytes
    // are queued without blocking; what the device has not taken WriteTimeout ms after the output
    // stopped moving is dropped.
    void Write(const std::string& data);
    // Thread-safe: callable from any thread. The bytes reach the port on the component's thread
    // through a queued call; at most 64 KiB (kMaxWaitingBytes) may wait, counting the port's own
    // output backlog: a whole chunk that would go beyond is dropped and false is returned. Bytes that
    // arrive while the port is closed are discarded. OnSend is not raised for these bytes. Do not call
    // it while the component is being destroyed.
    bool WriteFromAnyThread(const QByteArray& bytes);
    static constexpr qint64 kMaxWaitingBytes = 64 * 1024;

    // "COM7" or "7" to 7; text that is not a number gives 1; the result is kept within 1..20.
    static int PortNumberFromName(const QString& name);
    // "COM" followed by n.
    static QString PortName(int n);
    // rate when it is one of the standard rates the settings offer, otherwise 9600.
    static int ValidBaudRate(int rate);

    int GetFixQuality() const { return FixQuality; }
    int GetSatellites() const { return Satellites; }
    long double GetCourse() const { return Course; }
    long double GetLatitude() const { return Latitude; }
    long double GetLongitude() const { return Longitude; }
    long double GetAltitude() const { return Altitude; }

    // One poll: while the input that waited in the device is being discarded, drops what arrived;
    // afterwards reads at most kReadChunk bytes that are waiting, drops zero bytes, appends the rest
    // to LineBuffer and processes the complete lines.
    void PollTimerTick();
    static constexpr qint64 kReadChunk = 1023;
    // One silence check: reports a port that brought nothing since the last check, once per silence.
    void NoDataTimerTick();
    // Cuts LineBuffer at line feeds; each trimmed non-empty line is logged, decoded, raised with its
    // decoding, and then taken into the state. Beyond 4096 bytes without a line feed only the last 2048
    // are kept.
    void ProcessBuffer();
    // Appends a line to the raw log (with the date and time stamp when LogTimeStamp), ended by CR LF,
    // whole or not at all; the outcome goes to RawLog. Each line opens and closes the file.
    void LogRawLine(const std::string& line);

    // Takes a decoded sentence into the state (ApplyNmeaSentence): a changed position raises
    // OnPosition3DChange, a changed speed OnSpeedChange.
    void DispatchSentence(const TNmeaSentence& sentence);

  private:
    void PositionChanged() override;
    void SpeedChanged() override;
    // A read or write error, or the device removed, on the open port: the descriptor is closed, the
    // decoded values are zeroed, OnPortLost gets the system's reason and the reopening starts.
    void PortLost(const QString& reason);
    // Opens the device with the current settings; the empty text on success, else why not.
    QString OpenDevice();
    // After the device opened: polls start on an empty line buffer, discarding the waiting input first.
    void StartReading();
    // One reopening attempt of a lost port.
    void TryReopen();
    // One poll's share of the discard after an open (see InputSettleGap): drops what arrived and
    // ends the discard once the line was quiet or the limit passed.
    void DiscardWaitingInput();
    void WriteToPort(const QByteArray& bytes);
    void UpdateBacklog();

    QSerialPort* port_;
    QTimer* writeStallTimer_;
    QTimer* reopenTimer_;
    std::atomic<qint64> queuedBytes_{0}; // handed to WriteFromAnyThread, not yet at the port
    std::atomic<qint64> portBacklog_{0}; // in the port's output buffer
    quint64 opened_ = 0;                 // counts the successful opens
    bool lostPending_ = false;           // this open's lost device is being handled
    bool discarding_ = false;            // the polls drop the input that waited in the device
    QElapsedTimer discardClock_;         // since the open whose waiting input is being dropped
    qint64 lastDiscarded_ = 0;           // when a poll last dropped bytes, ms on discardClock_
    bool skipToLineEnd_ = false;         // the settle limit cut a line: drop it up to its end
};

} // namespace varnel
