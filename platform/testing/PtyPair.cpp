#include "platform/testing/PtyPair.h"

#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace varnel::testing {

TPtyPair::TPtyPair() {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(name);
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TPtyPair::~TPtyPair() {
    Close();
    if (heldSlave_ >= 0) ::close(heldSlave_);
}

void TPtyPair::Close() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) heldSlave_ = slave_;
    slave_ = master_ = -1;
}

bool TPtyPair::Write(std::string_view bytes) const {
    QElapsedTimer clock;
    clock.start();
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (clock.elapsed() > kHangMs) return false;
        RunEvents(1);
    }
    return true;
}

std::string TPtyPair::Read(std::size_t count, std::chrono::milliseconds wait) const {
    std::string got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < count) {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (clock.elapsed() >= wait.count()) break;
        RunEvents(1);
    }
    return got;
}

termios TPtyPair::Settings() const {
    termios tio{};
    ::tcgetattr(slave_, &tio);
    return tio;
}

TPacedWriter::TPacedWriter(const TPtyPair& pty, std::vector<std::string> chunks,
                           std::chrono::milliseconds pause)
    : TPacedWriter(
          pty,
          [chunks = std::move(chunks), next = std::size_t(0)]() mutable -> std::optional<std::string> {
              if (next == chunks.size()) return std::nullopt;
              return chunks[next++];
          },
          pause) {}

TPacedWriter::TPacedWriter(const TPtyPair& pty, std::function<std::optional<std::string>()> next,
                           std::chrono::milliseconds pause)
    : thread_([&pty, next = std::move(next), pause] {
          // The writer thread runs no Qt events: it writes directly and waits on a full master.
          for (std::optional<std::string> chunk = next(); chunk; chunk = next()) {
              std::string_view rest = *chunk;
              while (!rest.empty()) {
                  const ssize_t n = ::write(pty.master_, rest.data(), rest.size());
                  if (n > 0)
                      rest.remove_prefix(static_cast<std::size_t>(n));
                  else if (n < 0 && errno != EAGAIN && errno != EINTR)
                      return;
                  else
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              std::this_thread::sleep_for(pause);
          }
      }) {}

TPacedWriter::~TPacedWriter() {
    Join();
}

void TPacedWriter::Join() {
    if (thread_.joinable()) thread_.join();
}

} // namespace varnel::testing
