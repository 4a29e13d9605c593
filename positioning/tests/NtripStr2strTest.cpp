// rtklib's str2str as an outside caster on 127.0.0.1: source table, a bare 401, the source table in
// answer to an unknown mount point, and a stream that arrives byte for byte. str2str reads a file input
// whole as soon as it starts, before any client can connect, so the frames go in through its TCP input
// once the client is connected.
#include "platform/testing/ReferenceTool.h"
#include "positioning/Rtcm3.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"
#include "positioning/testing/TestCaster.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>

using namespace varnel;

namespace {

// Binds a loopback TCP socket to port zero so the kernel picks an unused port, reads that port
// back with getsockname, and closes the socket. It returns the number in host byte order, so the
// port is only known to have been free while this socket held it.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Succeeds only when something is already listening on the loopback port, so it works as a WaitFor
// predicate for a caster that starts listening some time after its process is launched.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Runs str2str with a TCP server input on inputPort and an NTRIP caster output on port. The caster
// has credentials user:pass and the single mount point MOUNT, and the process lives exactly as
// long as this object.
class Str2strCaster {
  public:
    Str2strCaster(const QString& program, int inputPort, int port) {
        process_.setProgram(program);
        process_.setArguments({"-in", QStringLiteral("tcpsvr://:%1").arg(inputPort), "-out",
                               QStringLiteral("ntripc://user:pass@:%1/MOUNT").arg(port)});
        // Both output streams go to the null device, so nothing the child prints is buffered in
        // the QProcess.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        // Started only means the process launched, not that either port is listening yet.
        started_ = process_.waitForStarted(varnel::testing::kHangMs);
    }
    ~Str2strCaster() {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
            if (!process_.waitForFinished(varnel::testing::kHangMs)) {
                process_.kill();
                process_.waitForFinished(varnel::testing::kHangMs);
            }
        }
    }
    bool Started() const { return started_; }

  private:
    QProcess process_;
    bool started_ = false;
};

} // namespace

// Runs four exchanges against one caster. Each exchange clears statuses first, so the last entries
// always belong to that exchange, and each one ends with status 0 because AutoReconnect is off.
TEST(Str2strCaster, SourceTableRefusalAndStream) {
    VARNEL_REQUIRE_TOOL("str2str");
    const QString program = QStandardPaths::findExecutable("str2str");
    const int inputPort = FreePort();
    const int port = FreePort();
    Str2strCaster caster(program, inputPort, port);
    ASSERT_TRUE(caster.Started());
    // str2str opens its caster port asynchronously after launch, so the test polls until a connect
    // succeeds.
    ASSERT_TRUE(WaitFor([&] { return Accepts(port); }));

    QList<std::pair<int, QString>> statuses;
    QByteArray data;
    QList<QStringList> tables;
    QStringList logs;
    TVarnelNTRIPClient client; // destroyed first: its destructor still logs
    client.Host = "127.0.0.1";
    client.Port = port;
    client.SocketTimeoutMs = 5000;
    QObject::connect(&client, &TVarnelNTRIPClient::OnStatusChange, [&](int s, const QString& t) {
        statuses.append({s, t});
    });
    QObject::connect(&client, &TVarnelNTRIPClient::OnDataReceived,
                     [&](const char* d, int n) { data.append(d, n); });
    QObject::connect(&client, &TVarnelNTRIPClient::OnSourceTable, [&](const QStringList& m) { tables << m; });
    // Status 0 closes every exchange below, so each WaitFor waits on it. The step before it is
    // found at size minus two.
    auto lastStatusIs = [&](int s) { return !statuses.isEmpty() && statuses.last().first == s; };
    QObject::connect(&client, &TVarnelNTRIPClient::OnLog, [&](const QString& t) { logs << t; });

    client.FetchSourceTable();
    // The table holds exactly one mount point, the MOUNT named on the str2str command line.
    ASSERT_TRUE(WaitFor([&] { return lastStatusIs(0); }));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0], QStringList{"MOUNT"});

    // A wrong password: str2str answers a bare "HTTP/1.0 401 Unauthorized" and closes.
    statuses.clear();
    client.MountPoint = "MOUNT";
    client.Username = "user";
    client.Password = "wrong";
    client.AutoReconnect = false;
    client.Connect();
    ASSERT_TRUE(WaitFor([&] { return lastStatusIs(0); })) << logs.join('|').toStdString();
    // The entry just before the final status 0 is the refusal, reported as status 4 with its text.
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses[statuses.size() - 2],
              std::make_pair(4, QStringLiteral("401 - Invalid username or password")));

    // A mount point it does not have: str2str answers with its source table.
    statuses.clear();
    tables.clear();
    client.MountPoint = "NOPE";
    client.Password = "pass";
    client.Connect();
    ASSERT_TRUE(WaitFor([&] { return lastStatusIs(0); })) << logs.join('|').toStdString();
    EXPECT_EQ(tables, QList<QStringList>{QStringList{"MOUNT"}});
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(
        statuses[statuses.size() - 2],
        std::make_pair(4, QStringLiteral("Mount point NOPE not found: the caster sent its source table")));

    statuses.clear();
    client.MountPoint = "MOUNT";
    client.Connect();
    // Frames are sent only after status 2 is reached, because str2str passes on only the input
    // that arrives while the client is connected.
    ASSERT_TRUE(WaitFor([&] { return lastStatusIs(2); }));
    EXPECT_EQ(statuses.last().second, "Connected to MOUNT");
    const QByteArray frames =
        rtcmtest::StationFrame(rtcmtest::Arp{7, 4216249.9107, 2337105.4887, 4162488.8066}) +
        rtcmtest::PlainFrame(1077, 60) + rtcmtest::PlainFrame(1087, 50);
    // This is a client socket to str2str's tcpsvr input; CasterConnection holds the descriptor and
    // sends on it.
    CasterConnection input(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(inputPort));
        ASSERT_EQ(::connect(input.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    input.Send(frames.toStdString());
    // The relay may deliver the bytes in several reads, so the test waits until at least the full
    // length has arrived and then compares the bytes exactly.
    ASSERT_TRUE(WaitFor([&] { return data.size() >= frames.size(); }));
    EXPECT_EQ(data, frames);
    // Of the three frames, only the station frame counts as a base station.
    EXPECT_EQ(ScanBaseStations(data.constData(), data.size()).size(), 1u);
    client.Disconnect();
}
