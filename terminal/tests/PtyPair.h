// A pseudo-terminal pair for serial tests: the program opens the slave's path as its port, the
// test plays the device on the master side.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace varnel::testing {

class TPtyPair {
  public:
    TPtyPair() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        path_ = QString::fromLocal8Bit(name);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~TPtyPair() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    // The device path the program opens.
    const QString& Path() const { return path_; }
    // The slave side, held open by the test so the master never sees a hang-up.
    int Slave() const { return slave_; }

    // Writes bytes as the device would send them; false when they cannot all go within a second.
    bool Write(const std::string& bytes) const {
        std::size_t done = 0;
        QElapsedTimer clock;
        clock.start();
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (n > 0) done += static_cast<std::size_t>(n);
            if (n <= 0) {
                if (clock.elapsed() > 1000) return false;
                Pump();
            }
        }
        return true;
    }

    // Bytes the program sent, collected while Qt events run, until `count` bytes or the time-out.
    std::string Read(std::size_t count, int timeoutMs = 3000) const {
        std::string got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < timeoutMs) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, static_cast<std::size_t>(n));
            else
                Pump();
        }
        return got;
    }

    // The slave's terminal settings (whoever set them last: the port applies them at open).
    termios Settings() const {
        termios tio{};
        ::tcgetattr(slave_, &tio);
        return tio;
    }

  private:
    static void Pump() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

// Runs Qt events until `done` holds or the time-out passes; returns whether it held.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// Runs Qt events for a while (lets a port's notifier take bytes in before a poll).
inline void RunEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace varnel::testing
