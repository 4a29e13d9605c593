/*
 * Turns a pseudo-terminal pair into a raw byte pipe, so a test can act as a serial device on the
 * master end: Write sends bytes toward the slave and Read collects what the slave side sent.
 * PacedWriter feeds chunks through one PtyPair's Write from its own thread. It holds that PtyPair
 * by reference, so the pair must outlive the writer or Join must be called first.
 */
#include "PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // Both descriptors go to -1, so Ok returns false and the destructor closes nothing.
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // The master side passes bytes unchanged in both directions.
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

void PtyPair::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // The master's buffer is full: wait up to 100 ms for room, then retry the remaining
            // bytes.
            if (errno == EAGAIN) {
                pollfd p{master_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            // Any other error ends the call, and the bytes not yet written are dropped without a
            // report.
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

std::string PtyPair::Read(std::chrono::milliseconds wait, size_t want) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + wait;
    // One deadline covers the whole call. A single read can return up to 4096 bytes, so out may
    // end longer than want.
    while (out.size() < want) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{master_, POLLIN, 0};
        // A timeout or a poll error ends the loop. A deadline already past is clamped to 0, so
        // poll only checks readiness.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

PacedWriter::PacedWriter(PtyPair& pty, std::vector<std::string> chunks, std::chrono::milliseconds pause)
    : thread_([&pty, chunks = std::move(chunks), pause] {
          for (const std::string& chunk : chunks) {
              pty.Write(chunk);
              // The pause also follows the last chunk, so Join waits at least the number of chunks
              // times pause.
              std::this_thread::sleep_for(pause);
          }
      }) {}

PacedWriter::~PacedWriter() {
    Join();
}

void PacedWriter::Join() {
    if (thread_.joinable()) thread_.join();
}
