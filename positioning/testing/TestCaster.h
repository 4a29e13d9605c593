// A small NTRIP caster for tests: listens on 127.0.0.1 (ephemeral port) and plays one script per
// accepted connection on its own thread. Connections beyond the scripts are closed at once.
#pragma once

#include "platform/testing/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Owns one accepted socket and closes it when destroyed. Received bytes wait in pending_, so that
// bytes arriving after the awaited end are kept for the next read.
class CasterConnection {
  public:
    explicit CasterConnection(int fd) : fd_(fd) {}
    ~CasterConnection() { Close(); }
    int Fd() const { return fd_; }

    // Loops because send may take only part of the bytes. It stops without a word on an error, on
    // a closed peer or once Close ran. MSG_NOSIGNAL makes a vanished peer return an error instead
    // of raising SIGPIPE in the test process.
    void Send(std::string_view bytes) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    // Reads until `end` has arrived (returned with it), the peer closes or the time is up.
    std::string ReadUntil(std::string_view end, int timeoutMs = 3000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const size_t at = pending_.find(end);
            // Only the part up to and including `end` is returned. For example, with pending
            // "A\r\nB" and end "\n", "A\r\n" is returned and "B" stays.
            if (at != std::string::npos) {
                std::string out = pending_.substr(0, at + end.size());
                pending_.erase(0, at + end.size());
                return out;
            }
            const int left = timeoutMs - static_cast<int>(t.elapsed());
            // On time-out or peer close, whatever has arrived is handed back without `end` and the
            // buffer is emptied. The caller tells the cases apart by checking whether `end` is at
            // the tail.
            if (left <= 0 || !Fill(left)) return std::exchange(pending_, {});
        }
    }
    std::string ReadRequest(int timeoutMs = 3000) { return ReadUntil("\r\n\r\n", timeoutMs); }
    std::string ReadLine(int timeoutMs = 3000) { return ReadUntil("\n", timeoutMs); }
    // Everything until the peer closes (or the time is up).
    std::string ReadAll(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        // Each Fill waits only for the time still left. The loop ends on the first Fill that
        // brings nothing, whether from a close or a time-out.
        while (t.elapsed() < timeoutMs && Fill(timeoutMs - static_cast<int>(t.elapsed()))) {
        }
        return std::exchange(pending_, {});
    }
    // True when the peer closed within the time.
    bool WaitClosed(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            // Data that keeps arriving only goes into pending_. A Fill that fails from a poll
            // time-out leaves closed_ false, so only a real close gives true.
            if (!Fill(timeoutMs - static_cast<int>(t.elapsed()))) return closed_;
        }
        return false;
    }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    // One receive; false when nothing came (closed or time-out).
    bool Fill(int timeoutMs) {
        if (fd_ < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        // A poll error or time-out counts as nothing received. Below, recv returning 0 (an orderly
        // close) or an error marks the peer closed.
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        pending_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int fd_;
    bool closed_ = false;
    std::string pending_;
};

class TestCaster {
  public:
    using Script = std::function<void(CasterConnection&)>;

    // refuseAfterScripts: once every script has run, stop listening, so further connects are refused.
    explicit TestCaster(std::vector<Script> scripts, bool refuseAfterScripts = false)
        : scripts_(std::move(scripts)), refuseAfterScripts_(refuseAfterScripts) {
        // Binding a zeroed port lets the system pick a free one; getsockname then reads back which
        // one was chosen.
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // The eventfd only serves to wake Run out of its blocking poll when the caster is
        // destroyed.
        wake_ = eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { Run(); });
    }
    ~TestCaster() {
        const uint64_t one = 1;
        // Run notices the wake only between connections. A script still blocked in a read delays
        // the join until that read's own time-out.
        [[maybe_unused]] ssize_t w = ::write(wake_, &one, sizeof one);
        thread_.join();
        if (listen_ >= 0) ::close(listen_);
        ::close(wake_);
    }
    int Port() const { return port_; }
    int Accepted() const { return accepted_; }
    // True once every script has run to its end.
    bool Done() const { return done_; }

  private:
    void Run() {
        for (;;) {
            // Once listening has stopped, the thread has nothing left but to wait for the
            // destructor's wake.
            if (listen_ < 0) {
                pollfd w{wake_, POLLIN, 0};
                while (::poll(&w, 1, -1) < 0 && errno == EINTR) {
                }
                return;
            }
            pollfd p[2] = {{listen_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Checked before accepting, so a pending connection never delays shutdown.
            if (p[1].revents & POLLIN) return;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Counts every accepted connection, including those beyond the scripts.
            const size_t index = static_cast<size_t>(accepted_++);
            // The connection lives for one loop turn only. Its socket closes right after its
            // script returns, or at once when no script is left. Scripts run one at a time, so a
            // second client waits in the listen backlog until the earlier script has ended.
            CasterConnection connection(fd);
            if (index < scripts_.size()) {
                scripts_[index](connection);
                if (index + 1 == scripts_.size()) {
                    done_ = true;
                    if (refuseAfterScripts_) {
                        ::close(listen_);
                        listen_ = -1;
                    }
                }
            }
        }
    }

    std::vector<Script> scripts_;
    bool refuseAfterScripts_;
    int listen_ = -1;
    int wake_ = -1;
    int port_ = 0;
    // Atomic because the test thread reads these while Run updates them.
    std::atomic<int> accepted_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

using varnel::testing::RunEvents;
using varnel::testing::WaitFor;
