// NTRIP client: fetches RTK corrections (or the source table) from a caster over TCP on a worker
// thread, forwards the stream into the GNSS receiver's port and hands status, data and the source
// table to the main thread as signals. Reconnects by itself after a lost stream, up to a limit.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

namespace varnel {

// Where the worker writes corrections: the GNSS receiver's port (the "serial handle"). Called on the
// worker thread; must be thread-safe. Returns false when the bytes were dropped.
class TCorrectionPort {
  public:
    virtual ~TCorrectionPort() = default;
    virtual bool WriteFromAnyThread(const QByteArray& bytes) = 0;
};

// Adapts any component with a thread-safe WriteFromAnyThread (the serial receiver component).
template <class Port> class TCorrectionPortOf final : public TCorrectionPort {
  public:
    explicit TCorrectionPortOf(Port* port) : port_(port) {}
    bool WriteFromAnyThread(const QByteArray& bytes) override { return port_->WriteFromAnyThread(bytes); }

  private:
    Port* port_;
};

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
QByteArray Base64Encode(const QByteArray& text);

// The request bytes. version 1 gives the NTRIP 2.0 form, anything else NTRIP 1.0. An empty user gives
// no authorization line; an empty mount point asks for the source table.
QByteArray BuildNtripRequest(int version, const QByteArray& host, const QByteArray& mountPoint,
                             const QByteArray& username, const QByteArray& password);

// Degrees and minutes of the absolute value as GGA writes them: "ddmm.mmmm" for a latitude
// ("%02.0f%07.4f"), "dddmm.mmmm" for a longitude ("%03.0f%07.4f").
QByteArray GgaDegreesMinutes(double value, bool longitude);

// "$GPGGA,hhmmss,ddmm.mmmm,N,dddmm.mmmm,E,1,10,1.0,alt,M,0.0,M,,*hh" (without line end) for a signed
// position in degrees, an altitude in metres and a UTC time of day.
QByteArray BuildGgaSentence(double latitude, double longitude, double altitude, const QTime& utc);

// The caster's reply, classified once it is complete.
struct TNtripReply {
    enum Kind {
        Incomplete,   // wait for more bytes
        Stream,       // stream accepted; data start at dataStart
        SourceTable,  // source table; its text starts at dataStart
        Unauthorized, // "401"
        NotFound,     // "404"
        Forbidden,    // "403"
        Unknown,      // anything else not accepted (also a reply header beyond the cap)
        Closed,       // the caster closed during an accepted or source-table reply: nothing to report
    };
    Kind kind = Incomplete;
    qsizetype dataStart = 0;
    bool chunked = false;      // Stream, SourceTable: the body is in the chunked transfer coding
    bool hasFirstLine = false; // Unknown: the reply holds a CR LF
    QByteArray firstLine;      // the text before it
};

// Largest reply header and source table kept in memory.
constexpr qsizetype kMaxNtripReplyBytes = 64 * 1024;
constexpr qsizetype kMaxSourceTableBytes = 8 * 1024 * 1024;

// Classifies the reply collected so far on its status line alone: code 200 after "ICY", "SOURCETABLE" or
// "HTTP/x.y" accepts it; the code of any other refuses it. An ICY reply ends with its status line, any
// other with its blank line; an HTTP reply's header may put its body in the chunked transfer coding
// ("Transfer-Encoding: chunked"). closed: the caster has closed the connection, so what has
// arrived is all there is (a reply that is not accepted is then classified as it stands).
TNtripReply ClassifyNtripReply(const QByteArray& reply, bool closed = false);

// Mount points of a source table's "STR;" records, and per mount point "1" when its NMEA field (the
// 12th) is "1", else "0".
void ParseSourceTableText(const QString& text, QStringList& mountPoints, QStringList& nmeaFlags);

class TVarnelNTRIPClient;

// One connection: socket, request, reply, source table or stream, GGA uploads.
class TNTRIPWorkerThread : public QThread {
  public:
    TNTRIPWorkerThread(TVarnelNTRIPClient* client, quint64 generation);
    ~TNTRIPWorkerThread() override;

    // Main thread: ends the connection; a blocked connect, receive or send returns at once.
    void Stop();

    const int Version;
    std::atomic<bool> StopRequested{false};

  protected:
    void run() override;

  private:
    enum class Io { Ok, Closed, TimedOut, Stopped };

    void PostStatus(int status, const QString& text, bool failedBeforeConnect = false);
    void PostLog(const QString& text);
    bool HandleReceivedData(const char* bytes, qsizetype n);
    void SendGga();
    bool ConnectSocket(const QByteArray& host);
    qsizetype SendAll(const QByteArray& bytes);
    Io Receive(char* buffer, qsizetype size, qsizetype& received);
    void CloseSocket();

    TVarnelNTRIPClient* const client_;
    const quint64 generation_;
    // Settings copied from the client when the worker is created.
    const QString host_;
    const int port_;
    const QByteArray request_;
    const QString mountPoint_;
    const int ggaInterval_;
    const int timeoutMs_;
    const std::function<qint64()> clock_;
    const std::function<QDateTime()> utcNow_;
    const std::shared_ptr<QSemaphore> chunkPermits_;

    QMutex socketLock_;
    int socket_ = -1;
    int wakeFd_ = -1;
};

class TVarnelNTRIPClient : public QObject {
    Q_OBJECT

  public:
    explicit TVarnelNTRIPClient(QObject* owner = nullptr);
    ~TVarnelNTRIPClient() override;

    // Settings, written by the owner before Connect; a running worker keeps the values it started with.
    QString Host;
    int Port = 2101;
    QString Username;
    QString Password;
    QString MountPoint; // empty requests the source table
    int NtripVersion = 0;
    // Position for the GGA uploads (signed degrees, metres); read by the worker while it runs.
    std::atomic<double> Latitude{0.0};
    std::atomic<double> Longitude{0.0};
    std::atomic<double> Altitude{0.0};
    bool ManualPosition = false; // UpdatePosition is ignored
    std::atomic<bool> ForwardToSerial{true};

    // State written by the worker, read by the main thread.
    std::atomic<int> Status{0}; // 0 Disconnected, 1 Connecting, 2 Connected, 3 Receiving data, 4 Error
    std::atomic<bool> Connected{false};
    std::atomic<qint64> BytesReceived{0};
    std::atomic<qint64> BytesSent{0};
    std::atomic<int> ReconnectCount{0};
    int MaxReconnectAttempts = 10;
    bool AutoReconnect = true;

    TNTRIPWorkerThread* WorkerThread = nullptr; // kept after its stream ended until Connect/Disconnect
    QTimer* ReconnectTimer;                     // 5000 ms, runs ReconnectTimerTick
    int GgaInterval = 10;                       // seconds between GGA uploads; below 1 only at connect
    QStringList MountPoints;
    QStringList MountPointNmea;

    // Connect and receive/send time-out (ms), the monotonic clock of the GGA timing (ms) and the UTC
    // time written into GGA; tests replace them. The functions are called on the worker thread.
    int SocketTimeoutMs = 30000;
    std::function<qint64()> MonotonicMs;
    std::function<QDateTime()> UtcNow;

    void Connect();
    void Disconnect();
    void FetchSourceTable();
    // The GNSS port that receives the stream (not owned); nullptr withdraws it. When this returns, no
    // write of the worker uses the previous port any more.
    void SetSerialHandle(TCorrectionPort* port);
    TCorrectionPort* SerialHandle() const;
    void UpdatePosition(double latitude, double longitude, double altitude);
    // A copy of the last 8192 bytes received.
    QByteArray ReceivedTail() const;

    static constexpr qsizetype kTailBytes = 8192;

  signals:
    void OnStatusChange(int status, const QString& text);
    // The bytes are valid only during the call.
    void OnDataReceived(const char* data, int length);
    void OnSourceTable(const QStringList& mountPoints);
    void OnLog(const QString& text);

  private:
    friend class TNTRIPWorkerThread;

    void StartConnection(bool automatic);
    void ReleaseWorker();
    void ReconnectTimerTick();
    void DoStatusChange(int status, const QString& text, bool failedBeforeConnect);
    void DoDataReceived(const QByteArray& data);
    void DoSourceTable();
    void DoLog(const QString& text);
    void ParseSourceTable(const QString& text);
    // Worker side.
    void AppendTail(const char* bytes, qsizetype n);
    void WriteToSerial(const char* bytes, qsizetype n);
    bool IsCurrent(quint64 generation) const { return generation != 0 && generation == generation_; }

    mutable QMutex tailLock_;
    QByteArray receivedTail_;
    mutable QMutex portLock_;
    TCorrectionPort* serialHandle_ = nullptr;
    quint64 generation_ = 0;
    quint64 lastGeneration_ = 0;
    bool automaticAttempt_ = false;
};

} // namespace varnel
