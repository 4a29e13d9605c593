/*
 * These tests drive TVarnelNTRIPClient against a local TestCaster whose scripts, one per accepted
 * connection in turn, play the caster's side: reading the request, replying in chosen pieces and
 * reading the GGA lines the client sends back. The fixture records every status, log line, data
 * block and source table the client's signals report, and tests wait on those records because the
 * worker thread reports through queued calls. RecordingPort captures what the worker writes
 * towards the GNSS port. EncodeChunked and SendInPieces deliver chunked bodies cut at awkward
 * offsets. As the expectations show, status 1 is connecting, 2 connected, 3 receiving, 4 an error
 * and 0 closed or disconnected.
 */
#include "positioning/Rtcm3.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"
#include "positioning/testing/TestCaster.h"

#include <QElapsedTimer>
#include <QMutex>
#include <gtest/gtest.h>

#include <netinet/tcp.h>
#include <thread>

using namespace varnel;
using namespace std::string_literals;

namespace {

// Records what the worker writes into the GNSS port.
class RecordingPort : public TCorrectionPort {
  public:
    // Runs on the worker thread. inWrite stays set for the whole call, including the delayMs
    // sleep, so a test can catch a write in flight. received is appended under the mutex because
    // Bytes() reads it from the test thread.
    bool WriteFromAnyThread(const QByteArray& bytes) override {
        inWrite = true;
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        {
            QMutexLocker lock(&mutex);
            received += bytes;
        }
        ++writes;
        inWrite = false;
        return true;
    }
    QByteArray Bytes() {
        QMutexLocker lock(&mutex);
        return received;
    }
    std::atomic<bool> inWrite{false};
    // writes only rises after received already holds the bytes of that call.
    std::atomic<int> writes{0};
    int delayMs = 0;

  private:
    QMutex mutex;
    QByteArray received;
};

// Each signal appends to a list in arrival order. Tests inspect these lists rather than the
// client's members alone, since statuses and data arrive later through queued calls.
class NtripClientTest : public ::testing::Test {
  protected:
    QList<std::pair<int, QString>> statuses;
    QStringList logs;
    QByteArray data;
    QList<QStringList> tables;
    TVarnelNTRIPClient client; // destroyed first: its destructor still logs

    void SetUp() override {
        client.Host = QStringLiteral("127.0.0.1");
        client.MountPoint = QStringLiteral("MOUNT");
        client.SocketTimeoutMs = 3000;
        // Retries 20 ms apart keep the reconnect tests short.
        client.ReconnectTimer->setInterval(20);
        // A fixed clock makes the GGA time field deterministic: 10:20:30 gives 102030 in kGga.
        client.UtcNow = [] { return QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC); };
        // These reach kGga as 4130.0000,N (41 + 30/60 = 41.5), 02915.0000,E (29 + 15/60 = 29.25)
        // and 12.3 m.
        client.UpdatePosition(41.5, 29.25, 12.34);
        QObject::connect(&client, &TVarnelNTRIPClient::OnStatusChange, [this](int s, const QString& t) {
            statuses.append({s, t});
        });
        QObject::connect(&client, &TVarnelNTRIPClient::OnLog, [this](const QString& t) { logs << t; });
        QObject::connect(&client, &TVarnelNTRIPClient::OnDataReceived,
                         [this](const char* d, int n) { data.append(d, n); });
        QObject::connect(&client, &TVarnelNTRIPClient::OnSourceTable,
                         [this](const QStringList& m) { tables << m; });
    }
    // Ends any connection or reconnect schedule a test left running.
    void TearDown() override { client.Disconnect(); }

    void ConnectTo(const TestCaster& caster) {
        // Set before every Connect, because loops build a new caster per pass.
        client.Port = caster.Port();
        client.Connect();
    }
    // True as soon as any recorded status has this code, including ones recorded before the call.
    // Tests clear statuses when they wait on a code a second time.
    bool WaitForStatus(int status, int timeoutMs = varnel::testing::kHangMs) {
        return WaitFor(
            [&] {
                for (const auto& s : statuses)
                    if (s.first == status) return true;
                return false;
            },
            timeoutMs);
    }
    bool WaitForLog(const QString& text, int timeoutMs = varnel::testing::kHangMs) {
        return WaitFor([&] { return logs.contains(text); }, timeoutMs);
    }
    // Forgets what earlier connections of a test reported and tried.
    void ClearRecords() {
        statuses.clear();
        logs.clear();
        data.clear();
        tables.clear();
        // Reset so that a loop's later passes again log "Reconnect attempt 1/1".
        client.ReconnectCount = 0;
    }
    QList<int> StatusCodes() const {
        QList<int> codes;
        for (const auto& s : statuses)
            codes << s.first;
        return codes;
    }
};

// What the client sends from the fixture's position and clock, CR LF included, compared byte for
// byte with what the caster reads.
const std::string kGga = "$GPGGA,102030,4130.0000,N,02915.0000,E,1,10,1.0,12.3,M,0.0,M,,*4B\r\n";

// A body in the chunked transfer coding, with the points at which a caster cuts it into TCP pieces.
struct ChunkedBody {
    std::string bytes;
    std::vector<size_t> cuts;
};

// `data` in chunks of the given sizes (repeated as needed), the sizes written alternately in lower and
// upper case, the second chunk with an extension, closed by the zero chunk. The cuts split every chunk
// header after its first digit and between its CR and LF, and every CR LF after the data.
ChunkedBody EncodeChunked(const QByteArray& data, const std::vector<int>& sizes) {
    // Example: data "abc" with sizes {2} gives "2\r\nab\r\n1;name=value\r\nc\r\n0\r\n\r\n" with
    // cuts 1, 2, 6, 8, 20, 23 and 25. sizes must not be empty, since its size is the modulus.
    ChunkedBody b;
    qsizetype at = 0;
    for (size_t i = 0; at < data.size(); ++i) {
        const QByteArray piece = data.mid(at, sizes[i % sizes.size()]);
        at += piece.size();
        std::string size = QByteArray::number(piece.size(), 16).toStdString();
        // Odd chunks get upper-case hex, so 255 at index 3 becomes FF while 300 at index 4 stays
        // 12c.
        if (i % 2) size = QByteArray::fromStdString(size).toUpper().toStdString();
        // One byte past the header start, so a multi-digit size such as 12c arrives as 1 and 2c.
        b.cuts.push_back(b.bytes.size() + 1);
        b.bytes += size + (i == 1 ? ";name=value" : "") + "\r";
        b.cuts.push_back(b.bytes.size());
        b.bytes += "\n" + piece.toStdString() + "\r";
        b.cuts.push_back(b.bytes.size());
        b.bytes += "\n";
    }
    // The zero chunk is also split right after its "0".
    b.cuts.push_back(b.bytes.size() + 1);
    b.bytes += "0\r\n\r\n";
    return b;
}

// Sends the pieces one by one, each in a segment of its own.
void SendInPieces(CasterConnection& c, const std::string& bytes, const std::vector<size_t>& cuts) {
    // TCP_NODELAY keeps small pieces from being held back to merge with the next, and the 2 ms
    // pause gives each piece a chance to arrive as its own read. Cuts are ascending absolute
    // offsets. The rest after the last cut goes at the end, so empty cuts send the whole body at
    // once.
    const int one = 1;
    ::setsockopt(c.Fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    size_t from = 0;
    for (size_t cut : cuts) {
        c.Send(bytes.substr(from, cut - from));
        from = cut;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    c.Send(bytes.substr(from));
}

// "Transfer-Encoding: chunked" is what makes the client strip chunk framing; the identity variant
// below shows the difference.
const std::string kChunkedHeader =
    "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: chunked\r\n\r\n";

} // namespace

// The two scripts answer the first and second connection in turn. With AutoReconnect off, each 401
// ends its attempt at status 0. The Authorization line must appear only while Username is set, and
// no log line may contain the password or the Basic credential.
TEST_F(NtripClientTest, RequestBytesOnTheWire) {
    std::string withUser, withoutUser;
    TestCaster caster({[&](CasterConnection& c) {
                           withUser = c.ReadRequest();
                           c.Send("HTTP/1.0 401 Unauthorized\r\n\r\n");
                       },
                       [&](CasterConnection& c) {
                           withoutUser = c.ReadRequest();
                           c.Send("HTTP/1.0 401 Unauthorized\r\n\r\n");
                       }});
    client.AutoReconnect = false;
    client.Username = "user";
    client.Password = "s3cr3t";
    ConnectTo(caster);
    ASSERT_TRUE(WaitForStatus(0));
    // Cleared so that the second WaitForStatus(0) does not match the first attempt's 0 at once.
    statuses.clear();
    client.Username.clear();
    ConnectTo(caster);
    ASSERT_TRUE(WaitForStatus(0));
    EXPECT_EQ(withUser, "GET /MOUNT HTTP/1.0\r\nUser-Agent: NTRIP VarnelNTRIPClient/1.0\r\n"
                        "Authorization: Basic dXNlcjpzM2NyM3Q=\r\n\r\n");
    EXPECT_EQ(withoutUser, "GET /MOUNT HTTP/1.0\r\nUser-Agent: NTRIP VarnelNTRIPClient/1.0\r\n\r\n");
    for (const QString& line : logs)
        EXPECT_FALSE(line.contains("s3cr3t") || line.contains("dXNlcjpzM2NyM3Q=")) << line.toStdString();
}

TEST_F(NtripClientTest, IcyStreamForwardsEverythingAfterTheStatusLine) {
    RecordingPort port;
    client.SetSerialHandle(&port);
    // The s suffix keeps the embedded NUL and the bytes after it. Built from a plain char array,
    // the string would end at the NUL.
    const std::string frames = "\xd3\x00\x02\x41\x42\x01\x02\x03 binary \0 data"s;
    std::string firstGga;
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n\r\n" + frames);
        // The line the client sends as soon as the caster accepts.
        firstGga = c.ReadLine();
        c.WaitClosed(3000);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    // The blank line after an ICY status line is part of the stream.
    const QByteArray expected = QByteArray("\r\n") + QByteArray::fromStdString(frames);
    // Data and statuses come through separate queued calls: wait for both.
    ASSERT_TRUE(WaitFor([&] { return data.size() >= expected.size() && StatusCodes().size() >= 3; }));
    EXPECT_EQ(data, expected);
    EXPECT_EQ(port.Bytes(), expected);
    EXPECT_EQ(client.ReceivedTail(), expected);
    EXPECT_EQ(client.BytesReceived, expected.size());
    ASSERT_TRUE(WaitFor([&] { return !firstGga.empty(); }));
    EXPECT_EQ(firstGga, kGga) << "one GGA at once on acceptance";
    // Only the acceptance GGA has been sent at this point.
    EXPECT_EQ(client.BytesSent, static_cast<qint64>(kGga.size()));
    EXPECT_TRUE(client.Connected);
    EXPECT_EQ(StatusCodes().mid(0, 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(statuses[1].second, "Connected to MOUNT");
    EXPECT_EQ(statuses[2].second, "Receiving correction data");
    // "Connecting to" appears twice: from Connect and from the worker's status.
    EXPECT_EQ(logs.count(QStringLiteral("Connecting to 127.0.0.1:%1").arg(caster.Port())), 2);
    client.Disconnect();
}

TEST_F(NtripClientTest, ReplySplitAcrossReadsIsClassifiedOnceComplete) {
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        // The status code is cut after its first digit, and the CR LF CR LF ending the header is
        // cut twice. The client must classify only the complete header: the exact 1, 2, 3 below
        // rules out an error from the partial pieces, and DATA is the only data.
        for (const char* part : {"HTTP/1.1 2", "00 OK\r\nNtrip-Version: Ntrip/2.0\r", "\n\r", "\nDATA"}) {
            c.Send(part);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        c.WaitClosed(3000);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    // Data and statuses come through separate queued calls: wait for both.
    ASSERT_TRUE(WaitFor([&] { return data == "DATA" && StatusCodes().size() >= 3; }));
    EXPECT_EQ(StatusCodes(), (QList<int>{1, 2, 3}));
    client.Disconnect();
}

TEST_F(NtripClientTest, ChunkedStreamReachesThePortWithoutItsFraming) {
    // Mended: chunk sizes and their CR LF went into the receiver with the frames.
    QByteArray frames;
    // Six station frames with distinct ids plus two other frames. ScanBaseStations must find all
    // six in the forwarded data, which fails if a framing byte stays inside any frame.
    for (int id = 1; id <= 6; ++id)
        frames += rtcmtest::StationFrame(rtcmtest::Arp{id, 4216249.9107 + id, 2337105.4887, 4162488.8066});
    frames += rtcmtest::PlainFrame(1077, 600) + rtcmtest::PlainFrame(1087, 250);
    // These sizes split frames inside and across chunk boundaries and need one to three hex
    // digits.
    const ChunkedBody body = EncodeChunked(frames, {1, 10, 26, 255, 300, 171, 2, 188});
    client.AutoReconnect = false;
    // Both request versions must dechunk the same way. The client object, and so its received
    // tail, carries over from the first pass to the second.
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        ClearRecords();
        RecordingPort port;
        // The port lives only for one pass, so its handle is withdrawn at the end of the loop
        // before it is destroyed.
        client.SetSerialHandle(&port);
        std::string request;
        bool casterSawClose = false;
        TestCaster caster({[&](CasterConnection& c) {
            request = c.ReadRequest();
            c.Send(kChunkedHeader);
            SendInPieces(c, body.bytes, body.cuts);
            casterSawClose = c.WaitClosed(3000);
        }});
        client.NtripVersion = version;
        ConnectTo(caster);
        // The zero chunk ends the stream as a close does, while the caster still holds the connection.
        // "Connection closed" and "Disconnected" arrive through separate queued calls: wait for both.
        ASSERT_TRUE(WaitFor([&] { return StatusCodes().size() >= 5; }));
        ASSERT_TRUE(WaitFor([&] { return caster.Done(); }));
        // The client, not the caster, closed the connection after the zero chunk.
        EXPECT_TRUE(casterSawClose);
        EXPECT_EQ(request.substr(0, request.find("\r\n")),
                  version == 1 ? "GET /MOUNT HTTP/1.1" : "GET /MOUNT HTTP/1.0");
        EXPECT_EQ(port.Bytes(), frames);
        EXPECT_EQ(data, frames);
        EXPECT_EQ(client.BytesReceived, frames.size());
        EXPECT_TRUE(client.ReceivedTail().endsWith(frames));
        // The tail is not cleared between connections, so after the second pass it holds both
        // passes' frames, twice frames.size().
        EXPECT_EQ(client.ReceivedTail().size(), frames.size() * (version + 1));
        EXPECT_EQ(ScanBaseStations(data.constData(), data.size()).size(), 6u);
        ASSERT_EQ(StatusCodes(), (QList<int>{1, 2, 3, 0, 0}));
        EXPECT_EQ(statuses[3].second, "Connection closed");
        EXPECT_EQ(statuses[4].second, "Disconnected");
        client.SetSerialHandle(nullptr);
    }
}

TEST_F(NtripClientTest, UnchunkedHttpStreamPassesAsItIs) {
    // Without "Transfer-Encoding: chunked" bytes that look like chunk framing are data.
    const std::string stream = "5\r\nhello\r\n0\r\n\r\n";
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: identity\r\n\r\n");
        // The pieces split the size line, the data and the zero chunk. All of it must arrive
        // unchanged as data.
        SendInPieces(c, stream, {1, 3, 8});
        c.WaitClosed(3000);
    }});
    client.AutoReconnect = false;
    client.NtripVersion = 1;
    ConnectTo(caster);
    ASSERT_TRUE(
        WaitFor([&] { return data.size() >= qsizetype(stream.size()) && StatusCodes().size() >= 3; }));
    // Gives a late status time to arrive, so the next check would see a close caused by the zero
    // chunk.
    RunEvents(50);
    EXPECT_EQ(data, QByteArray::fromStdString(stream));
    EXPECT_EQ(StatusCodes(), (QList<int>{1, 2, 3})) << "the connection stays up";
    client.Disconnect();
}

// Three faults. "zz" is no hex number. A 1 followed by sixteen zeros is 16^16 = 2^64, past 64
// bits. Size 3 followed by "defghi" has "ghi" where CR LF must follow "def". Bytes before each
// fault are still delivered.
TEST_F(NtripClientTest, MalformedChunksEndTheConnectionWithAnErrorAndReconnect) {
    struct Case {
        std::string body;
        QByteArray data; // the data that came before the fault
        QString text;
    } cases[] = {
        {"3\r\nabc\r\nzz\r\n", "abc", "Malformed chunked data: invalid chunk size"},
        {"3\r\nabc\r\n10000000000000000\r\nxyz", "abc", "Malformed chunked data: chunk size too large"},
        {"3\r\nabc\r\n3\r\ndefghi\r\n", "abcdef", "Malformed chunked data: no CR LF after chunk data"},
    };
    // One retry, refused by the caster, ends the run with "Max reconnect attempts reached".
    client.MaxReconnectAttempts = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ClearRecords();
        TestCaster caster({[&](CasterConnection& conn) {
                              conn.ReadRequest();
                              conn.Send(kChunkedHeader);
                              // The cut at 2 falls between CR and LF of the first size line; the
                              // cut at 6 separates "abc" from its CR LF.
                              SendInPieces(conn, c.body, {2, 6});
                              conn.WaitClosed(3000);
                          }},
                          /*refuseAfterScripts=*/true);
        ConnectTo(caster);
        ASSERT_TRUE(WaitForLog("Max reconnect attempts reached"));
        EXPECT_EQ(data, c.data);
        ASSERT_GE(statuses.size(), 5);
        // Statuses 0 to 2 are connecting, connected and receiving; the fault comes next as error
        // 4.
        EXPECT_EQ(statuses[3], std::make_pair(4, c.text));
        EXPECT_EQ(statuses[4], std::make_pair(0, QStringLiteral("Disconnected")));
        EXPECT_TRUE(logs.contains("Reconnect attempt 1/1"));
    }
}

TEST_F(NtripClientTest, GgaAtAcceptanceThenOnlyOnDataAtLeastTheIntervalApart) {
    // The GGA clock is read once at acceptance and once per received chunk.
    const std::vector<qint64> clock = {0, 5000, 10000, 12000, 25000};
    std::atomic<size_t> reads{0};
    // Called from the worker thread, hence the atomic counter. Reads past the list repeat 25000.
    client.MonotonicMs = [&] { return clock[std::min(reads++, clock.size() - 1)]; };
    client.GgaInterval = 10;
    std::vector<std::string> ggas;
    std::string rest;
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n");
        ggas.push_back(c.ReadLine());
        qint64 total = 0;
        // Each chunk is sent only after the client counted the previous bytes, so each arrives in
        // its own receive and takes one clock read.
        auto chunk = [&](const std::string& bytes) {
            c.Send(bytes);
            total += static_cast<qint64>(bytes.size());
            QElapsedTimer t;
            t.start();
            while (client.BytesReceived < total && t.elapsed() < varnel::testing::kHangMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        chunk("chunk1"); // 5 s after the first GGA: none
        chunk("chunk2"); // 10 s: GGA
        ggas.push_back(c.ReadLine());
        chunk("chunk3"); // 2 s after it: none
        chunk("chunk4"); // 15 s after it: GGA
        ggas.push_back(c.ReadLine());
        // Anything the client sends in the 300 ms after chunk4 would be an extra GGA.
        rest = c.ReadAll(300);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    // The worker counts a GGA's bytes after the caster may already have read them.
    ASSERT_TRUE(
        WaitFor([&] { return caster.Done() && client.BytesSent >= 3 * static_cast<qint64>(kGga.size()); }));
    EXPECT_EQ(ggas, std::vector<std::string>(3, kGga));
    EXPECT_EQ(rest, "") << "a chunk inside the interval sent a GGA";
    EXPECT_EQ(client.BytesSent, 3 * static_cast<qint64>(kGga.size()));
}

TEST_F(NtripClientTest, GgaIntervalZeroSendsOnlyTheFirst) {
    // Interval 0 turns periodic sending off; with a fixed clock only the acceptance GGA remains.
    client.GgaInterval = 0;
    client.MonotonicMs = [] { return qint64(1000000); };
    std::string sent;
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n");
        for (int i = 0; i < 3; ++i) {
            c.Send("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        sent = c.ReadAll(300);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    ASSERT_TRUE(WaitFor([&] { return caster.Done(); }));
    EXPECT_EQ(sent, kGga);
}

TEST_F(NtripClientTest, RefusalsAndTheirTexts) {
    struct Case {
        std::string reply;
        bool closeAfter;
        QString text;
        QString serverLine;
    } cases[] = {
        {"HTTP/1.0 401 Unauthorized\r\n\r\n", false, "401 - Invalid username or password", {}},
        {"HTTP/1.0 404 Not Found\r\n\r\n", false, "404 - Mount point not found: MOUNT", {}},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", false, "403 - Access forbidden", {}},
        {"HTTP/1.0 500 Internal Server Error\r\nX: y\r\n\r\n", false, "Unknown server response",
         "Server response: HTTP/1.0 500 Internal Server Error"},
        // Mended: a bare refusal followed by a close reports the refusal, not "Connection closed".
        {"HTTP/1.0 401 Unauthorized\r\n", true, "401 - Invalid username or password", {}},
        // The status line decides: "200 OK" elsewhere in a refusal is no acceptance, and its page is
        // no correction data.
        {"HTTP/1.0 404 Not Found\r\nX-Note: 200 OK\r\n\r\n<html>200 OK</html>",
         false,
         "404 - Mount point not found: MOUNT",
         {}},
        {"HTTP/1.0 503 Busy\r\nX-Was: HTTP/1.0 200 OK\r\n\r\n", false, "Unknown server response",
         "Server response: HTTP/1.0 503 Busy"},
    };
    // Every reply must give exactly connecting, error 4 with the case's text, and Disconnected. No
    // data may be forwarded and no "Connection closed" logged, whether the caster closes at once
    // or waits. Unknown replies also log their status line before the error text.
    client.AutoReconnect = false;
    for (const Case& c : cases) {
        statuses.clear();
        logs.clear();
        TestCaster caster({[&](CasterConnection& conn) {
            conn.ReadRequest();
            conn.Send(c.reply);
            // With closeAfter the script returns right away, so the close follows the bare status
            // line with no blank line.
            if (!c.closeAfter) conn.WaitClosed(3000);
        }});
        ConnectTo(caster);
        ASSERT_TRUE(WaitForStatus(0)) << c.text.toStdString();
        ASSERT_EQ(statuses.size(), 3) << c.text.toStdString();
        EXPECT_EQ(statuses[1], std::make_pair(4, c.text));
        EXPECT_EQ(statuses[2], std::make_pair(0, QStringLiteral("Disconnected")));
        if (!c.serverLine.isEmpty()) {
            const qsizetype at = logs.indexOf(c.serverLine);
            EXPECT_GE(at, 0);
            EXPECT_LT(at, logs.indexOf(c.text)) << "the server line comes first";
        }
        EXPECT_FALSE(logs.contains("Connection closed"));
        EXPECT_TRUE(data.isEmpty()) << c.text.toStdString();
        EXPECT_FALSE(client.Connected);
    }
}

TEST_F(NtripClientTest, UnauthorizedIsRetriedUpToTheLimit) {
    client.MaxReconnectAttempts = 3;
    // Four scripts: the first connect plus three retries. Accepted() stays 4 after further events,
    // so no fifth attempt starts and the timer is idle.
    std::vector<TestCaster::Script> scripts(4, [](CasterConnection& c) {
        c.ReadRequest();
        c.Send("HTTP/1.0 401 Unauthorized\r\n\r\n");
    });
    TestCaster caster(scripts);
    ConnectTo(caster);
    ASSERT_TRUE(WaitForLog("Max reconnect attempts reached"));
    EXPECT_TRUE(logs.contains("Reconnect attempt 1/3"));
    EXPECT_TRUE(logs.contains("Reconnect attempt 3/3"));
    EXPECT_FALSE(logs.contains("Reconnect attempt 4/3"));
    RunEvents(100);
    EXPECT_EQ(caster.Accepted(), 4);
    EXPECT_FALSE(client.ReconnectTimer->isActive());
}

TEST_F(NtripClientTest, FailedConnectsDuringReconnectionCountAsAttempts) {
    // Mended: after a lost stream, a caster that refuses connections does not end the reconnection at
    // its first try; every failed connect counts and the schedule goes on to the limit.
    client.MaxReconnectAttempts = 3;
    // One stream that ends when the script returns, then every connect is refused. Each refusal
    // counts as an attempt: three "Failed to connect" logs and ReconnectCount 3.
    TestCaster caster({[](CasterConnection& c) {
                          c.ReadRequest();
                          c.Send("ICY 200 OK\r\nDATA");
                      }},
                      /*refuseAfterScripts=*/true);
    ConnectTo(caster);
    ASSERT_TRUE(WaitForLog("Max reconnect attempts reached"));
    EXPECT_TRUE(logs.contains("Connection closed"));
    EXPECT_EQ(logs.count(QStringLiteral("Failed to connect to 127.0.0.1")), 3);
    EXPECT_TRUE(logs.contains("Reconnect attempt 3/3"));
    EXPECT_EQ(client.ReconnectCount, 3);
}

TEST_F(NtripClientTest, AManualConnectThatFailsIsNotRetried) {
    int closedPort;
    {
        // A caster created and destroyed at once leaves a port with nothing listening on it.
        TestCaster gone({});
        closedPort = gone.Port();
    }
    client.Port = closedPort;
    client.Connect();
    ASSERT_TRUE(WaitForStatus(4));
    EXPECT_EQ(statuses.last().second, "Failed to connect to 127.0.0.1");
    // 150 ms spans several 20 ms reconnect intervals, enough for a scheduled retry to appear.
    RunEvents(150);
    EXPECT_EQ(StatusCodes(), (QList<int>{1, 4}));
    EXPECT_FALSE(logs.contains("Reconnect attempt 1/10"));
}

TEST_F(NtripClientTest, SilentStreamEndsByTheReceiveTimeOutAndReconnects) {
    // A 200 ms receive time-out against a silent caster. The end must read "Connection closed",
    // "Disconnected", then the single retry, in that order.
    client.SocketTimeoutMs = 200;
    client.MaxReconnectAttempts = 1;
    TestCaster caster({[](CasterConnection& c) {
                          c.ReadRequest();
                          c.Send("ICY 200 OK\r\n");
                          c.WaitClosed(3000);
                      }},
                      /*refuseAfterScripts=*/true);
    ConnectTo(caster);
    ASSERT_TRUE(WaitForLog("Max reconnect attempts reached"));
    const qsizetype closed = logs.indexOf("Connection closed");
    ASSERT_GE(closed, 0);
    EXPECT_EQ(logs.mid(closed, 3),
              (QStringList{"Connection closed", "Disconnected", "Reconnect attempt 1/1"}));
}

TEST_F(NtripClientTest, DisconnectWhileBlockedInAReceiveReturnsPromptly) {
    // With a 20 s receive time-out, Disconnect returning in under 10 s shows it does not wait for
    // the blocked receive. Afterwards the worker is gone, no status follows and no reconnect is
    // scheduled.
    client.SocketTimeoutMs = 20000;
    bool casterSawClose = false;
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\nDATA");
        casterSawClose = c.WaitClosed(5000);
    }});
    ConnectTo(caster);
    ASSERT_TRUE(WaitForStatus(3));
    QElapsedTimer t;
    t.start();
    client.Disconnect();
    EXPECT_LT(t.elapsed(), client.SocketTimeoutMs / 2) << "the receive time-out is 20 s";
    EXPECT_EQ(client.WorkerThread, nullptr);
    EXPECT_EQ(client.Status, 0);
    EXPECT_FALSE(client.Connected);
    EXPECT_EQ(logs.last(), "Disconnected");
    const auto seen = statuses.size();
    RunEvents(100);
    EXPECT_EQ(statuses.size(), seen) << "no status after Disconnect";
    EXPECT_FALSE(client.ReconnectTimer->isActive());
    ASSERT_TRUE(WaitFor([&] { return caster.Done(); }));
    EXPECT_TRUE(casterSawClose);
}

TEST_F(NtripClientTest, SourceTableFetch) {
    // The end marker is split as ENDSOURCE and TABLE across sends, so the client must recognise it
    // across reads.
    TestCaster caster({[](CasterConnection& c) {
                           c.ReadRequest();
                           c.Send(
                               "SOURCETABLE 200 OK\r\nServer: test\r\n\r\nSTR;ONE;a;b;c;d;e;f;g;h;i;1;x\r\n");
                           std::this_thread::sleep_for(std::chrono::milliseconds(30));
                           c.Send("STR;TWO;a\r\nENDSOURCE");
                           std::this_thread::sleep_for(std::chrono::milliseconds(30));
                           c.Send("TABLE\r\n");
                           c.WaitClosed(3000);
                       },
                       [](CasterConnection& c) {
                           c.ReadRequest();
                           c.Send("SOURCETABLE 200 OK\r\n\r\nSTR;ONE;a\r\n"); // closes before the end
                       }});
    client.Port = caster.Port();
    client.FetchSourceTable();
    // FetchSourceTable clears MountPoint and turns AutoReconnect off; the fetch ends with status 0
    // and no reconnect.
    EXPECT_TRUE(client.MountPoint.isEmpty());
    EXPECT_FALSE(client.AutoReconnect);
    ASSERT_TRUE(WaitForStatus(0));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0], (QStringList{"ONE", "TWO"}));
    // The field at index 11 of a STR line: 1 for ONE, and 0 for TWO, whose line is too short to
    // have one.
    EXPECT_EQ(client.MountPointNmea, (QStringList{"1", "0"}));
    EXPECT_TRUE(logs.contains("Source table parsed: 2 mount points"));
    // A source-table fetch reports neither connected nor receiving, only 1 and then 0.
    EXPECT_EQ(StatusCodes(), (QList<int>{1, 0}));
    EXPECT_EQ(statuses.last().second, "Disconnected");

    statuses.clear();
    // The second script closes before ENDSOURCETABLE.
    client.FetchSourceTable();
    // "Connection closed" and "Disconnected" arrive through separate queued calls: wait for both.
    ASSERT_TRUE(WaitFor([&] { return statuses.size() >= 3; }));
    RunEvents(50);
    EXPECT_EQ(tables.size(), 1) << "no table without ENDSOURCETABLE";
    EXPECT_EQ(statuses, (QList<std::pair<int, QString>>{
                            {1, "Connecting to 127.0.0.1:" + QString::number(caster.Port())},
                            {0, "Connection closed"},
                            {0, "Disconnected"}}));
}

TEST_F(NtripClientTest, MountRequestAnsweredWithTheSourceTable) {
    // Mended: a caster without the mount point sends its source table; that ended as a plain
    // "Disconnected", never saying that the mount point was not found.
    const std::string table = "STR;ONE;a;b;c;d;e;f;g;h;i;1;x\r\nSTR;TWO;a\r\nENDSOURCETABLE\r\n";
    // Chunks of 7 bytes split the table's lines across chunk boundaries.
    const ChunkedBody chunkedTable = EncodeChunked(QByteArray::fromStdString(table), {7});
    struct Case {
        const char* name;
        std::string header;
        std::string body;
        std::vector<size_t> cuts;
        QList<QStringList> tables;
    } cases[] = {
        {"NTRIP 1.0 source table",
         "SOURCETABLE 200 OK\r\nServer: test\r\n\r\n",
         table,
         {20},
         {{"ONE", "TWO"}}},
        {"NTRIP 2.0 source table, chunked",
         "HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunkedTable.bytes,
         chunkedTable.cuts,
         {{"ONE", "TWO"}}},
        {"closed before its end", "SOURCETABLE 200 OK\r\n\r\n", "STR;ONE;a\r\n", {}, {}},
    };
    // Whatever form the table takes, the client reports error 4 with the same text, emits a table
    // only if its end arrived, retries once and keeps MountPoint as MOUNT.
    client.MaxReconnectAttempts = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        TestCaster caster({[&](CasterConnection& conn) {
                              conn.ReadRequest();
                              conn.Send(c.header);
                              // The third case has no cuts, so its body goes in one send.
                              SendInPieces(conn, c.body, c.cuts);
                          }},
                          /*refuseAfterScripts=*/true);
        ConnectTo(caster);
        ASSERT_TRUE(WaitForLog("Max reconnect attempts reached"));
        EXPECT_EQ(tables, c.tables);
        ASSERT_GE(statuses.size(), 3);
        EXPECT_EQ(statuses.mid(0, 3),
                  (QList<std::pair<int, QString>>{
                      {1, "Connecting to 127.0.0.1:" + QString::number(caster.Port())},
                      {4, "Mount point MOUNT not found: the caster sent its source table"},
                      {0, "Disconnected"}}));
        if (!c.tables.isEmpty())
            EXPECT_LT(logs.indexOf("Source table parsed: 2 mount points"),
                      logs.indexOf("Mount point MOUNT not found: the caster sent its source table"));
        EXPECT_TRUE(logs.contains("Reconnect attempt 1/1"));
        EXPECT_EQ(client.MountPoint, "MOUNT");
        EXPECT_TRUE(data.isEmpty());
    }
}

TEST_F(NtripClientTest, SourceTableBeyondTheCapIsRefused) {
    // Mended: a source table that never ends does not grow without bound.
    TestCaster caster({[](CasterConnection& c) {
        c.ReadRequest();
        c.Send("SOURCETABLE 200 OK\r\n\r\n");
        // Each line is 1026 bytes ("STR;", 1020 x, CR LF), 256 per block. The loop sends whole
        // blocks until the total passes kMaxSourceTableBytes, never ending the table.
        const std::string line = "STR;" + std::string(1020, 'x') + "\r\n";
        std::string block;
        for (int i = 0; i < 256; ++i)
            block += line;
        for (qsizetype sent = 0; sent <= kMaxSourceTableBytes; sent += static_cast<qsizetype>(block.size()))
            c.Send(block);
        c.WaitClosed(5000);
    }});
    client.Port = caster.Port();
    client.FetchSourceTable();
    ASSERT_TRUE(WaitForStatus(0));
    EXPECT_TRUE(tables.isEmpty());
    // Refused with error 4 and then 0, with no table emitted.
    EXPECT_EQ(StatusCodes(), (QList<int>{1, 4, 0}));
    EXPECT_EQ(statuses[1].second, "Source table larger than 8 MiB");
}

TEST_F(NtripClientTest, EmptyHostChangesNothing) {
    client.Host.clear();
    // With an empty host, Connect only logs the error, at once. No worker starts, Status stays 0,
    // and no status signal follows even after events run.
    client.Connect();
    EXPECT_EQ(logs, QStringList{"Error: Caster address is empty"});
    EXPECT_EQ(client.WorkerThread, nullptr);
    EXPECT_EQ(client.Status, 0);
    RunEvents(30);
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(NtripClientTest, ReceivedTailKeepsTheLast8192BytesAcrossConnections) {
    QByteArray stream;
    // Byte i is i*7 + i/256 truncated to char, so content shifts from one 256-byte block to the
    // next instead of repeating with period 256.
    for (int i = 0; i < 10000; ++i)
        stream.append(char(i * 7 + i / 256));
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n");
        for (qsizetype at = 0; at < stream.size(); at += 1000)
            c.Send(stream.mid(at, 1000).toStdString());
        c.WaitClosed(3000);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    // The worker counts the bytes before it keeps them: wait for their hand-over, which comes last.
    ASSERT_TRUE(WaitFor([&] { return client.BytesReceived == 10000 && data.size() == 10000; }));
    // The tail holds 8192 bytes: 10000 - 8192 = 1808 is the first index kept.
    EXPECT_EQ(client.ReceivedTail(), stream.mid(1808)) << "bytes 1809 to 10000";
    client.Disconnect();
    client.Port = caster.Port();
    // A Connect that fails on the empty host must leave the tail of the ended connection as it
    // was.
    client.Host.clear();
    client.Connect();
    EXPECT_EQ(client.ReceivedTail(), stream.mid(1808));
}

TEST_F(NtripClientTest, WithdrawingThePortWaitsForAWriteInFlight) {
    RecordingPort port;
    // Each write sleeps 100 ms, long enough to withdraw the port mid-write.
    // SetSerialHandle(nullptr) must return only after that write finished, and no write may reach
    // the port during the next 200 ms.
    port.delayMs = 100;
    client.SetSerialHandle(&port);
    TestCaster caster({[](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n");
        for (int i = 0; i < 20; ++i) {
            c.Send("chunk");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        c.WaitClosed(5000);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    ASSERT_TRUE(WaitFor([&] { return port.inWrite.load(); }));
    client.SetSerialHandle(nullptr);
    EXPECT_FALSE(port.inWrite) << "a write was still using the withdrawn port";
    const int writes = port.writes;
    RunEvents(200);
    EXPECT_EQ(port.writes, writes);
    EXPECT_TRUE(logs.contains("Serial port handle set"));
    client.Disconnect();
}

TEST_F(NtripClientTest, ForwardingCanBeSwitchedOff) {
    RecordingPort port;
    client.SetSerialHandle(&port);
    // Data still reaches OnDataReceived; only the writes to the port stop.
    client.ForwardToSerial = false;
    TestCaster caster({[](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\nDATA");
        c.WaitClosed(3000);
    }});
    client.AutoReconnect = false;
    ConnectTo(caster);
    ASSERT_TRUE(WaitFor([&] { return data == "DATA"; }));
    EXPECT_EQ(port.writes, 0);
    client.Disconnect();
}

TEST_F(NtripClientTest, ManualPositionIgnoresUpdates) {
    // SetUp set latitude 41.5. While ManualPosition is set, the update to 1, 2, 3 is dropped; once
    // it is cleared, the update is taken.
    client.ManualPosition = true;
    client.UpdatePosition(1, 2, 3);
    EXPECT_EQ(client.Latitude, 41.5);
    client.ManualPosition = false;
    client.UpdatePosition(1, 2, 3);
    EXPECT_EQ(client.Longitude, 2.0);
}
