/*
 * Connects to an NTRIP caster over a TCP socket on a worker thread, sends the request and periodic
 * GGA positions, and hands the caster's source table or correction stream to the owning client on
 * the Qt main thread. The free functions build the request and GGA texts and classify the caster's
 * reply. The worker reads until the reply is classified, then feeds the body, unchunked when the
 * header asks for it, into the table or the stream. Every call it posts to the main thread carries
 * its generation and runs only while the client still reports that generation current, so a
 * released worker's queued calls are dropped. The received tail and the serial handle, which both
 * threads reach, each have their own mutex.
 */
#include "positioning/VarnelNTRIPClient.h"

#include "hydro/NmeaDecoding.h"
#include "platform/AnsiText.h"
#include "positioning/ChunkedDecoder.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace varnel {

// ---------------------------------------------------------------------------------------------------
// Request, GGA and reply texts

QByteArray Base64Encode(const QByteArray& text) {
    return text.toBase64();
}

// version == 1 selects the HTTP/1.1 request with Host and Ntrip-Version headers; any other value
// gives the plain HTTP/1.0 request.
QByteArray BuildNtripRequest(int version, const QByteArray& host, const QByteArray& mountPoint,
                             const QByteArray& username, const QByteArray& password) {
    QByteArray r;
    const QByteArray agent = "User-Agent: NTRIP VarnelNTRIPClient/1.0\r\n";
    QByteArray authorization;
    // The header is sent only when a username is set; an empty password still gives "user:" before
    // encoding.
    if (!username.isEmpty())
        authorization = "Authorization: Basic " + Base64Encode(username + ':' + password) + "\r\n";
    if (version == 1) {
        r += "GET /" + mountPoint + " HTTP/1.1\r\n";
        r += "Host: " + host + "\r\n";
        r += "Ntrip-Version: Ntrip/2.0\r\n";
    } else {
        r += "GET /" + mountPoint + " HTTP/1.0\r\n";
    }
    r += agent;
    r += authorization;
    // The blank line ends the header; the request has no body.
    r += "\r\n";
    return r;
}

// Degrees and decimal minutes with the sign dropped. Example: latitude 52.5 gives d = 52 and m =
// 30, so "5230.0000"; longitude 4.25 gives "00415.0000", with three degree digits.
QByteArray GgaDegreesMinutes(double value, bool longitude) {
    const double a = std::fabs(value);
    const double d = std::floor(a);
    const double m = (a - d) * 60.0;
    return QString::asprintf(longitude ? "%03.0f%07.4f" : "%02.0f%07.4f", d, m).toLatin1();
}

QByteArray BuildGgaSentence(double latitude, double longitude, double altitude, const QTime& utc) {
    // Whole seconds only; the time of day is taken as given, so the caller supplies UTC.
    QByteArray body = "GPGGA," + utc.toString(QStringLiteral("HHmmss")).toLatin1() + ',';
    body += GgaDegreesMinutes(latitude, false) + (latitude >= 0 ? ",N," : ",S,");
    body += GgaDegreesMinutes(longitude, true) + (longitude >= 0 ? ",E," : ",W,");
    // The remaining fields are fixed: fix quality 1, 10 satellites, HDOP 1.0 and geoid separation
    // 0.0. Only the altitude varies, written with one decimal.
    body += QString::asprintf("1,10,1.0,%.1f,M,0.0,M,,", altitude).toLatin1();
    // The checksum covers the body between '$' and '*', as NMEA defines it.
    return '$' + body + '*' + QByteArray::fromStdString(NmeaChecksumHex(body.toStdString()));
}

namespace {
// The status line's protocol and code: "ICY 200 OK" gives ("ICY", 200); 0 when the second word is no
// three-digit number.
struct TStatusLine {
    QByteArray protocol;
    int code = 0;
};

TStatusLine ParseStatusLine(const QByteArray& line) {
    TStatusLine s;
    // simplified collapses runs of blanks, so "HTTP/1.1   200 OK" splits like "HTTP/1.1 200 OK";
    // value() gives an empty word when one is missing.
    const QList<QByteArray> words = line.simplified().split(' ');
    s.protocol = words.value(0);
    const QByteArray code = words.value(1);
    if (code.size() == 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        s.code = code.toInt();
    return s;
}

// The value of an HTTP reply header's field `name` (given in lower case), trimmed and in lower case; empty
// when the header has no such field. Of several, the last counts.
QByteArray HeaderField(const QByteArray& header, const QByteArray& name) {
    QByteArray value;
    for (const QByteArray& line : header.split('\n')) {
        // Lowering the whole line is why the name must be lower case and why the value comes back
        // lowered.
        const QByteArray l = line.trimmed().toLower();
        // The colon must follow the name directly, so "content-type-x: a" does not match
        // "content-type", and neither does "content-type : a".
        if (l.startsWith(name) && l.mid(name.size()).startsWith(':'))
            value = l.mid(name.size() + 1).trimmed();
    }
    return value;
}

// An HTTP reply whose header names the source-table content type (how an NTRIP 2.0 caster sends it).
bool HasSourceTableContentType(const QByteArray& header) {
    return HeaderField(header, "content-type").startsWith("gnss/sourcetable");
}

// An HTTP reply whose body comes in the chunked transfer coding (the last coding the header names).
bool HasChunkedBody(const QByteArray& header) {
    // "gzip, chunked" gives true and "chunked, gzip" false; a missing field splits into one empty
    // part, which gives false.
    return HeaderField(header, "transfer-encoding").split(',').last().trimmed() == "chunked";
}
} // namespace

TNtripReply ClassifyNtripReply(const QByteArray& reply, bool closed) {
    TNtripReply r;
    const qsizetype lineEnd = reply.indexOf("\r\n"); // -1: the status line has not ended yet
    const QByteArray statusLine = lineEnd >= 0 ? reply.left(lineEnd) : reply;
    const TStatusLine status = ParseStatusLine(statusLine);
    const bool icy = status.protocol == "ICY";
    const bool sourceTableLine = status.protocol == "SOURCETABLE";
    const bool http = status.protocol.startsWith("HTTP/");
    // The 200 counts only with a known protocol: "HTTP/1.0 200 OK" is accepted, "RTSP/1.0 200 OK"
    // is not.
    const bool accepted = status.code == 200 && (icy || sourceTableLine || http);
    const auto unknown = [&] {
        r.kind = TNtripReply::Unknown;
        if (lineEnd >= 0) {
            r.hasFirstLine = true;
            r.firstLine = statusLine;
        }
        return r;
    };

    // An ICY reply ends with its status line; any other with its blank line.
    qsizetype dataStart = -1;
    if (icy && lineEnd >= 0) {
        // Example: "ICY 200 OK\r\n" followed by data gives lineEnd 10 and dataStart 12.
        dataStart = lineEnd + 2;
    } else {
        const qsizetype end = reply.indexOf("\r\n\r\n");
        if (end >= 0) dataStart = end + 4;
    }
    if (dataStart < 0) {
        if (reply.size() > kMaxNtripReplyBytes) return unknown(); // a header without end beyond the cap
        if (!closed) return r;                                    // Incomplete
        // A connection closed before the header ended is Closed when nothing arrived or the status
        // line was accepted. Otherwise the partial status line falls through to the refusal codes
        // below.
        if (reply.isEmpty() || accepted) {
            r.kind = TNtripReply::Closed;
            return r;
        }
    } else if (accepted) {
        // A SOURCETABLE status line always means a table and an ICY line always a stream; an HTTP
        // reply is a table only by its content type.
        const bool table = sourceTableLine || (http && HasSourceTableContentType(reply.left(dataStart)));
        r.kind = table ? TNtripReply::SourceTable : TNtripReply::Stream;
        r.dataStart = dataStart;
        // Only HTTP replies can be chunked; ICY and SOURCETABLE bodies are always taken as raw
        // bytes.
        r.chunked = http && HasChunkedBody(reply.left(dataStart));
        return r;
    }
    // Refused: the status code decides; a status line of another form is searched for the codes.
    int code = status.code;
    if (code == 0) {
        // Example: "ERROR - Bad Password 401" has no three-digit second word but contains "401",
        // so it becomes Unauthorized. A line containing both 401 and 404 counts as 401.
        for (int c : {401, 404, 403}) {
            if (statusLine.contains(QByteArray::number(c))) {
                code = c;
                break;
            }
        }
    }
    switch (code) {
    case 401:
        r.kind = TNtripReply::Unauthorized;
        break;
    case 404:
        r.kind = TNtripReply::NotFound;
        break;
    case 403:
        r.kind = TNtripReply::Forbidden;
        break;
    // Any other code, including a 200 under an unknown protocol, gives Unknown.
    default:
        return unknown();
    }
    return r;
}

void ParseSourceTableText(const QString& text, QStringList& mountPoints, QStringList& nmeaFlags) {
    // Both lists are rebuilt from scratch and stay parallel: entry i of nmeaFlags belongs to mount
    // point i.
    mountPoints.clear();
    nmeaFlags.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.startsWith(QLatin1String("STR;"))) continue;
        // The mount point is the text between "STR;" and the next semicolon; a line without that
        // semicolon adds to neither list.
        const qsizetype semi = line.indexOf(QLatin1Char(';'), 4);
        if (semi < 0) continue;
        mountPoints << line.mid(4, semi - 4);
        const QStringList fields = line.split(QLatin1Char(';'));
        // The twelfth field "1" marks a mount point that wants NMEA; a line with fewer fields
        // counts as "0".
        nmeaFlags << ((fields.size() >= 12 && fields[11] == QLatin1String("1")) ? QStringLiteral("1")
                                                                                : QStringLiteral("0"));
    }
}

// ---------------------------------------------------------------------------------------------------
// Worker

namespace {
// Holds one of the worker's hand-over permits until the main thread has run (or dropped) the call.
struct TPermit {
    std::shared_ptr<QSemaphore> semaphore;
    // The permit is shared by every copy of the queued lambda, so it is released exactly once,
    // when the last copy is destroyed, whether the call ran or was dropped.
    ~TPermit() { semaphore->release(); }
};
// Data chunks that may wait for the main thread before the worker stops reading.
constexpr int kPendingChunks = 256;

// Steady time, so timeouts are not moved by changes to the wall clock.
qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// All settings are copied when the worker is built, so changes to the client's fields affect only
// the next connection. A timeout of zero or less becomes 30000 ms, and the clock and UTC sources
// fall back to the system ones when the client sets none.
TNTRIPWorkerThread::TNTRIPWorkerThread(TVarnelNTRIPClient* client, quint64 generation)
    : Version(client->NtripVersion), client_(client), generation_(generation), host_(client->Host),
      port_(client->Port),
      request_(BuildNtripRequest(client->NtripVersion, StringToAnsi(client->Host),
                                 StringToAnsi(client->MountPoint), StringToAnsi(client->Username),
                                 StringToAnsi(client->Password))),
      mountPoint_(client->MountPoint), ggaInterval_(client->GgaInterval),
      timeoutMs_(client->SocketTimeoutMs > 0 ? client->SocketTimeoutMs : 30000),
      clock_(client->MonotonicMs ? client->MonotonicMs : std::function<qint64()>(SteadyMs)),
      utcNow_(client->UtcNow ? client->UtcNow
                             : std::function<QDateTime()>([] { return QDateTime::currentDateTimeUtc(); })),
      chunkPermits_(std::make_shared<QSemaphore>(kPendingChunks)) {
    // The eventfd lets Stop wake any poll. If eventfd fails the descriptor is negative, and poll
    // ignores negative descriptors.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TNTRIPWorkerThread::~TNTRIPWorkerThread() {
    // Stop and wait come first so run has returned before its socket and eventfd are closed.
    Stop();
    wait();
    CloseSocket();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TNTRIPWorkerThread::Stop() {
    // The flag is set before the wake so the woken thread already sees it.
    StopRequested = true;
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        // The eventfd is never read, so once written it stays readable and every later poll
        // returns at once.
        [[maybe_unused]] ssize_t w = ::write(wakeFd_, &one, sizeof one);
    }
    QMutexLocker lock(&socketLock_);
    // shutdown rather than close ends a blocked send or recv while the descriptor stays valid for
    // the worker; CloseSocket closes it later.
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

void TNTRIPWorkerThread::CloseSocket() {
    QMutexLocker lock(&socketLock_);
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

void TNTRIPWorkerThread::PostStatus(int status, const QString& text, bool failedBeforeConnect) {
    // Status is written at once from this thread, so addToStream's check sees the new value before
    // the queued call runs.
    client_->Status = status;
    TVarnelNTRIPClient* c = client_;
    const quint64 g = generation_;
    QMetaObject::invokeMethod(
        c,
        [c, g, status, text, failedBeforeConnect] {
            if (c->IsCurrent(g)) c->DoStatusChange(status, text, failedBeforeConnect);
        },
        Qt::QueuedConnection);
}

void TNTRIPWorkerThread::PostLog(const QString& text) {
    TVarnelNTRIPClient* c = client_;
    const quint64 g = generation_;
    QMetaObject::invokeMethod(
        c,
        [c, g, text] {
            if (c->IsCurrent(g)) c->DoLog(text);
        },
        Qt::QueuedConnection);
}

bool TNTRIPWorkerThread::HandleReceivedData(const char* bytes, qsizetype n) {
    // The counter, the tail and the serial write all happen on this thread before the hand-over,
    // so the serial port is fed even while the main thread lags.
    client_->BytesReceived += n;
    client_->AppendTail(bytes, n);
    if (client_->ForwardToSerial) client_->WriteToSerial(bytes, n);
    // Hand a copy to the main thread; wait while too many chunks are still unhandled there.
    while (!chunkPermits_->tryAcquire(1, 50)) {
        if (StopRequested) return false;
    }
    auto permit = std::make_shared<TPermit>(TPermit{chunkPermits_});
    TVarnelNTRIPClient* c = client_;
    const quint64 g = generation_;
    QMetaObject::invokeMethod(
        c,
        [c, g, data = QByteArray(bytes, n), permit] {
            if (c->IsCurrent(g)) c->DoDataReceived(data);
        },
        Qt::QueuedConnection);
    return true;
}

void TNTRIPWorkerThread::SendGga() {
    {
        QMutexLocker lock(&socketLock_);
        if (socket_ < 0) return;
    }
    const QByteArray line =
        BuildGgaSentence(client_->Latitude, client_->Longitude, client_->Altitude, utcNow_().toUTC().time()) +
        "\r\n";
    const qsizetype sent = SendAll(line);
    // A partial send still counts its bytes.
    if (sent > 0) client_->BytesSent += sent;
}

bool TNTRIPWorkerThread::ConnectSocket(const QByteArray& host) {
    addrinfo hints{};
    // IPv4 only: only AF_INET addresses are looked up and used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.isEmpty() || ::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found) {
        // failedBeforeConnect lets DoStatusChange retry this failure when the attempt was
        // automatic.
        if (!StopRequested) PostStatus(4, QStringLiteral("Failed to resolve host: ") + host_, true);
        return false;
    }
    sockaddr_in address{};
    // getaddrinfo got no service, so the port is set separately below.
    std::memcpy(&address, found->ai_addr, std::min<size_t>(sizeof address, found->ai_addrlen));
    ::freeaddrinfo(found);
    // getaddrinfo cannot be woken by the eventfd, so the stop flag is checked again once it
    // returns.
    if (StopRequested) return false;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        PostStatus(4, QStringLiteral("Failed to create socket"), true);
        return false;
    }
    {
        QMutexLocker lock(&socketLock_);
        // The descriptor is published under the lock so that Stop can shut it down while the
        // connect is still in progress.
        socket_ = fd;
    }
    auto fail = [this] {
        CloseSocket();
        if (!StopRequested) PostStatus(4, QStringLiteral("Failed to connect to ") + host_, true);
        return false;
    };
    // The port is checked after the socket exists, so fail closes it; port 0 or 70000 fails here.
    if (port_ < 1 || port_ > 65535) return fail();
    address.sin_port = htons(static_cast<uint16_t>(port_));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The socket is non-blocking, so EINPROGRESS is the normal answer; the result is awaited
        // with poll.
        if (errno != EINPROGRESS) return fail();
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(fds, 2, timeoutMs_);
        } while (ready < 0 && errno == EINTR);
        if (StopRequested || (fds[1].revents & POLLIN)) return fail();
        int error = 0;
        socklen_t len = sizeof error;
        // A poll that timed out gives ready == 0; SO_ERROR reports how the pending connect ended.
        if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return fail();
    }
    return true;
}

qsizetype TNTRIPWorkerThread::SendAll(const QByteArray& bytes) {
    qsizetype sent = 0;
    // One deadline for the whole buffer, not for each partial send.
    const qint64 deadline = SteadyMs() + timeoutMs_;
    while (sent < bytes.size() && !StopRequested) {
        int fd;
        {
            QMutexLocker lock(&socketLock_);
            // The descriptor is read again each round, so a CloseSocket from another thread ends
            // the loop at fd < 0.
            fd = socket_;
        }
        if (fd < 0) break;
        const ssize_t n = ::send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const qint64 left = deadline - SteadyMs();
            if (left <= 0) break;
            pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
            // A wake from Stop ends the send; a timed-out poll loops, and the next EAGAIN finds
            // the deadline passed.
            if (fds[1].revents & POLLIN) break;
            continue;
        }
        // A send of zero or any other error ends the loop; the bytes sent so far are returned.
        break;
    }
    return sent;
}

TNTRIPWorkerThread::Io TNTRIPWorkerThread::Receive(char* buffer, qsizetype size, qsizetype& received) {
    received = 0;
    // The deadline covers the whole call, so a caster silent for timeoutMs_ gives TimedOut even if
    // EINTR or EAGAIN rounds occur.
    const qint64 deadline = SteadyMs() + timeoutMs_;
    for (;;) {
        if (StopRequested) return Io::Stopped;
        const qint64 left = deadline - SteadyMs();
        if (left <= 0) return Io::TimedOut;
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Io::Closed;
        }
        if (ready == 0) return Io::TimedOut;
        if (StopRequested || (fds[1].revents & POLLIN)) return Io::Stopped;
        // MSG_DONTWAIT keeps a readiness that turns out empty from blocking; EAGAIN then goes back
        // to poll.
        const ssize_t n = ::recv(socket_, buffer, size, MSG_DONTWAIT);
        if (n > 0) {
            received = n;
            return Io::Ok;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        // A return of 0 means the caster closed; an error during Stop, caused by the shutdown,
        // reports Stopped instead of Closed.
        return StopRequested ? Io::Stopped : Io::Closed;
    }
}

void TNTRIPWorkerThread::run() {
    PostStatus(1, QStringLiteral("Connecting to ") + host_ + QLatin1Char(':') + QString::number(port_));
    if (!ConnectSocket(StringToAnsi(host_))) return;
    if (!request_.isEmpty()) SendAll(request_);

    enum class Phase { Reply, Table, Stream } phase = Phase::Reply;
    QByteArray reply;
    QByteArray table;
    qint64 lastGga = 0;
    char buffer[4096];

    // True after posting the error status for a refusal; false for Stream, SourceTable, Closed and
    // Incomplete.
    auto refuse = [this](const TNtripReply& r) {
        switch (r.kind) {
        case TNtripReply::Unauthorized:
            PostStatus(4, QStringLiteral("401 - Invalid username or password"));
            return true;
        case TNtripReply::NotFound:
            PostStatus(4, QStringLiteral("404 - Mount point not found: ") + mountPoint_);
            return true;
        case TNtripReply::Forbidden:
            PostStatus(4, QStringLiteral("403 - Access forbidden"));
            return true;
        case TNtripReply::Unknown:
            // The first line is logged only when the status line had ended.
            if (r.hasFirstLine) PostLog(QStringLiteral("Server response: ") + AnsiToString(r.firstLine));
            PostStatus(4, QStringLiteral("Unknown server response"));
            return true;
        default:
            return false;
        }
    };
    auto handOverTable = [this, &table] {
        TVarnelNTRIPClient* c = client_;
        const quint64 g = generation_;
        QMetaObject::invokeMethod(
            c,
            [c, g, text = AnsiToString(table)] {
                if (c->IsCurrent(g)) c->ParseSourceTable(text);
            },
            Qt::QueuedConnection);
    };
    // A source table in answer to a stream request: the caster does not have the mount point.
    const QString tableForMount = QStringLiteral("Mount point ") + mountPoint_ +
                                  QStringLiteral(" not found: the caster sent its source table");
    // Appends to the table text; true when the table is complete or too large (reported).
    auto addToTable = [&](const char* bytes, qsizetype n) {
        // The search restarts 13 bytes back, one fewer than "ENDSOURCETABLE" has, so a marker
        // split across two reads is still found without scanning the whole table again.
        const qsizetype from = std::max<qsizetype>(0, table.size() - 13);
        table.append(bytes, n);
        if (table.indexOf("ENDSOURCETABLE", from) >= 0) {
            handOverTable();
            // With an empty mount point (FetchSourceTable) a complete table is the wanted result;
            // with one set, it means the mount point is missing.
            if (!mountPoint_.isEmpty()) PostStatus(4, tableForMount);
            return true;
        }
        if (table.size() > kMaxSourceTableBytes) {
            PostStatus(4, QStringLiteral("Source table larger than 8 MiB"));
            return true;
        }
        return false;
    };
    // Correction data; false when the worker was stopped while handing them over.
    auto addToStream = [&](const char* bytes, qsizetype n, bool checkGga) {
        if (!HandleReceivedData(bytes, n)) return false;
        // Comparing first avoids posting a status for every chunk.
        if (client_->Status != 3) PostStatus(3, QStringLiteral("Receiving correction data"));
        if (checkGga && ggaInterval_ >= 1) {
            const qint64 now = clock_();
            // ggaInterval_ is in seconds: with 10, a GGA goes out on the first chunk at least
            // 10000 ms after the last one.
            if (now - lastGga >= static_cast<qint64>(ggaInterval_) * 1000) {
                SendGga();
                lastGga = now;
            }
        }
        return true;
    };
    // The caster closed the connection (or ended its chunked body).
    auto reportEnd = [&] {
        // A refusal that the caster sent just before closing is still reported as such.
        if (phase == Phase::Reply && refuse(ClassifyNtripReply(reply, true))) return;
        // The table ended without its ENDSOURCETABLE marker.
        if (phase == Phase::Table && !mountPoint_.isEmpty()) {
            PostStatus(4, tableForMount);
            return;
        }
        PostStatus(0, QStringLiteral("Connection closed"));
    };
    // Bytes of the table or stream body as they arrive, unchunked first when the reply said so; false when
    // the connection is to end (its end reported).
    std::optional<TChunkedDecoder> chunks;
    std::string unchunked;
    auto addBody = [&](const char* bytes, qsizetype n, bool checkGga) {
        TChunkedDecoder::Result framing = TChunkedDecoder::Result::More;
        // The decoded bytes replace the raw ones. Feed can return payload together with End or
        // Malformed, so the payload is handled before the framing result.
        if (chunks) {
            unchunked.clear();
            framing = chunks->Feed(bytes, static_cast<std::size_t>(n), unchunked);
            bytes = unchunked.data();
            n = static_cast<qsizetype>(unchunked.size());
        }
        if (n > 0) {
            // addToTable returns true when the table is done, addToStream false when stopped;
            // either way the connection ends.
            if (phase == Phase::Table ? addToTable(bytes, n) : !addToStream(bytes, n, checkGga)) return false;
        }
        if (framing == TChunkedDecoder::Result::Malformed) {
            PostStatus(4,
                       QStringLiteral("Malformed chunked data: ") + QString::fromStdString(chunks->Error()));
            return false;
        }
        if (framing == TChunkedDecoder::Result::End) {
            reportEnd();
            return false;
        }
        return true;
    };

    while (!StopRequested) {
        qsizetype n = 0;
        const Io io = Receive(buffer, 4095, n);
        if (io == Io::Stopped) break;
        if (io != Io::Ok) {
            // A timeout and a close are both reported through reportEnd, unless Stop caused them.
            if (!StopRequested) reportEnd();
            break;
        }
        if (phase != Phase::Reply) {
            if (!addBody(buffer, n, true)) break;
            continue;
        }
        reply.append(buffer, n);
        // closed is false here, so a header that has not ended gives Incomplete and more bytes are
        // read.
        const TNtripReply r = ClassifyNtripReply(reply);
        if (r.kind == TNtripReply::Incomplete) continue;
        if (refuse(r)) break;
        // The decoder exists before the leftover bytes after the header are fed, so those are
        // decoded too.
        if (r.chunked) chunks.emplace();
        if (r.kind == TNtripReply::SourceTable) {
            phase = Phase::Table;
        } else {
            PostStatus(2, QStringLiteral("Connected to ") + mountPoint_);
            client_->Connected = true;
            client_->ReconnectCount = 0;
            // The first GGA goes out as soon as the stream is accepted; lastGga then starts the
            // interval.
            SendGga();
            lastGga = clock_();
            phase = Phase::Stream;
        }
        const QByteArray rest = reply.mid(r.dataStart);
        reply.clear();
        // Bytes that came with the header belong to the body; checkGga is false because a GGA was
        // just sent.
        if (!addBody(rest.constData(), rest.size(), false)) break;
    }
    CloseSocket();
    client_->Connected = false;
    // Status 0 here, unlike after Stop, lets DoStatusChange schedule a reconnect.
    if (!StopRequested) PostStatus(0, QStringLiteral("Disconnected"));
}

// ---------------------------------------------------------------------------------------------------
// Client

TVarnelNTRIPClient::TVarnelNTRIPClient(QObject* owner) : QObject(owner), ReconnectTimer(new QTimer(this)) {
    // ReconnectTimerTick stops the timer on each tick, so it fires once per start, 5000 ms later.
    ReconnectTimer->setInterval(5000);
    connect(ReconnectTimer, &QTimer::timeout, this, &TVarnelNTRIPClient::ReconnectTimerTick);
}

TVarnelNTRIPClient::~TVarnelNTRIPClient() {
    // The worker holds a pointer to this client, so it must be stopped and joined before the
    // client goes away.
    Disconnect();
}

void TVarnelNTRIPClient::Connect() {
    StartConnection(false);
}

void TVarnelNTRIPClient::StartConnection(bool automatic) {
    // Any earlier worker is stopped and joined first; this blocks the main thread until its run
    // returns.
    if (Connected || WorkerThread) ReleaseWorker();
    // An empty host ends here, after any earlier worker was already released.
    if (Host.isEmpty()) {
        DoLog(QStringLiteral("Error: Caster address is empty"));
        return;
    }
    BytesReceived = 0;
    BytesSent = 0;
    ReconnectTimer->stop();
    DoLog(QStringLiteral("Connecting to ") + Host + QLatin1Char(':') + QString::number(Port));
    // The new generation makes calls still queued from any earlier worker stale.
    generation_ = ++lastGeneration_;
    automaticAttempt_ = automatic;
    WorkerThread = new TNTRIPWorkerThread(this, generation_);
    WorkerThread->start();
}

void TVarnelNTRIPClient::ReleaseWorker() {
    ReconnectTimer->stop();
    // Generation 0 also keeps the released worker's last calls from running.
    generation_ = 0; // calls of the old worker still queued are dropped
    if (WorkerThread) {
        WorkerThread->Stop();
        // wait returns promptly because Stop woke every poll and HandleReceivedData's wait checks
        // the stop flag every 50 ms.
        WorkerThread->wait();
        delete WorkerThread;
        WorkerThread = nullptr;
    }
    Connected = false;
    Status = 0;
    DoLog(QStringLiteral("Disconnected"));
}

void TVarnelNTRIPClient::Disconnect() {
    // AutoReconnect is cleared first, so nothing that arrives later restarts the timer.
    AutoReconnect = false;
    ReleaseWorker();
}

void TVarnelNTRIPClient::FetchSourceTable() {
    // An empty mount point makes the request "GET /", which asks the caster for its source table;
    // addToTable then treats the complete table as the result.
    MountPoint.clear();
    AutoReconnect = false;
    Connect();
}

void TVarnelNTRIPClient::SetSerialHandle(TCorrectionPort* port) {
    {
        // The lock keeps the swap from overlapping a WriteToSerial on the worker thread.
        QMutexLocker lock(&portLock_);
        serialHandle_ = port;
    }
    DoLog(QStringLiteral("Serial port handle set"));
}

TCorrectionPort* TVarnelNTRIPClient::SerialHandle() const {
    QMutexLocker lock(&portLock_);
    return serialHandle_;
}

void TVarnelNTRIPClient::UpdatePosition(double latitude, double longitude, double altitude) {
    // With ManualPosition set, positions from the receiver leave the hand-entered ones in place.
    if (ManualPosition) return;
    Latitude = latitude;
    Longitude = longitude;
    Altitude = altitude;
}

QByteArray TVarnelNTRIPClient::ReceivedTail() const {
    QMutexLocker lock(&tailLock_);
    return receivedTail_;
}

void TVarnelNTRIPClient::AppendTail(const char* bytes, qsizetype n) {
    QMutexLocker lock(&tailLock_);
    receivedTail_.append(bytes, n);
    // Only the last kTailBytes stay: with the tail full, appending 100 bytes drops its first 100.
    if (receivedTail_.size() > kTailBytes) receivedTail_.remove(0, receivedTail_.size() - kTailBytes);
}

void TVarnelNTRIPClient::WriteToSerial(const char* bytes, qsizetype n) {
    QMutexLocker lock(&portLock_);
    // Holding the lock for the write means SetSerialHandle cannot replace the port during it;
    // empty chunks are skipped.
    if (serialHandle_ && n >= 1) serialHandle_->WriteFromAnyThread(QByteArray(bytes, n));
}

void TVarnelNTRIPClient::ReconnectTimerTick() {
    ReconnectTimer->stop();
    // The worker resets ReconnectCount to 0 once a stream is accepted, so the limit counts
    // consecutive failed attempts.
    if (!AutoReconnect || ReconnectCount >= MaxReconnectAttempts) {
        if (ReconnectCount >= MaxReconnectAttempts) DoLog(QStringLiteral("Max reconnect attempts reached"));
        return;
    }
    ++ReconnectCount;
    DoLog(QStringLiteral("Reconnect attempt %1/%2").arg(ReconnectCount.load()).arg(MaxReconnectAttempts));
    StartConnection(true);
}

void TVarnelNTRIPClient::DoStatusChange(int status, const QString& text, bool failedBeforeConnect) {
    emit OnStatusChange(status, text);
    DoLog(text);
    // A lost connection is retried; so is an automatic attempt that failed before the connection stood.
    if (AutoReconnect && (status == 0 || (failedBeforeConnect && automaticAttempt_))) ReconnectTimer->start();
}

void TVarnelNTRIPClient::DoDataReceived(const QByteArray& data) {
    // The size is narrowed to int; chunks are at most 4095 bytes.
    emit OnDataReceived(data.constData(), static_cast<int>(data.size()));
}

void TVarnelNTRIPClient::DoSourceTable() {
    emit OnSourceTable(MountPoints);
}

void TVarnelNTRIPClient::DoLog(const QString& text) {
    emit OnLog(text);
}

void TVarnelNTRIPClient::ParseSourceTable(const QString& text) {
    ParseSourceTableText(text, MountPoints, MountPointNmea);
    DoLog(QStringLiteral("Source table parsed: %1 mount points").arg(MountPoints.size()));
    DoSourceTable();
}

} // namespace varnel
