#include "platform/testing/FifoReader.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::testing {

TFifoReader::TFifoReader(const QString& path, std::size_t leaveAfter) : leaveAfter_(leaveAfter) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0) return;
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ok_ = fd_ >= 0;
    if (ok_) thread_ = std::thread([this] { Run(); });
}

TFifoReader::~TFifoReader() {
    Finish();
    if (fd_ >= 0) ::close(fd_);
}

std::string TFifoReader::Finish() {
    writeOver_ = true;
    if (thread_.joinable()) thread_.join();
    return bytes_;
}

// Waits in short polls: a pipe that no writer has opened yet reports nothing (no hang-up), so the
// end of the write is what stops a reader that never got a writer.
void TFifoReader::Run() {
    for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        const int n = ::poll(&ready, 1, 50);
        if (n < 0 && errno != EINTR) return;
        if (n <= 0) {
            if (writeOver_) return;
            continue;
        }
        char buffer[65536];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got == 0) return; // the writer closed its end
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return;
        }
        bytes_.append(buffer, static_cast<std::size_t>(got));
        if (bytes_.size() >= leaveAfter_) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

TFifoLeavingReader::TFifoLeavingReader(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0) return;
    fd_ = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    const std::string block(4096, 'x');
    while (::write(fd_, block.data(), block.size()) > 0) {
    }
    if (errno != EAGAIN) return;
    // Watched after the reader's own open, so the first open seen is the writer's.
    watch_ = ::inotify_init1(IN_CLOEXEC);
    ok_ = watch_ >= 0 && ::inotify_add_watch(watch_, name.constData(), IN_OPEN) >= 0;
    if (ok_) thread_ = std::thread([this] { Run(); });
}

TFifoLeavingReader::~TFifoLeavingReader() {
    Left();
    if (fd_ >= 0) ::close(fd_);
    if (watch_ >= 0) ::close(watch_);
}

bool TFifoLeavingReader::Left() {
    if (thread_.joinable()) thread_.join();
    return left_;
}

void TFifoLeavingReader::Run() {
    pollfd opened{watch_, POLLIN, 0};
    int n = 0;
    do
        n = ::poll(&opened, 1, 60000);
    while (n < 0 && errno == EINTR);
    if (n != 1) return;
    ::close(fd_);
    fd_ = -1;
    left_ = true;
}

bool IsFifo(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace varnel::testing
