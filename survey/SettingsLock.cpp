#include "survey/SettingsLock.h"

#include "platform/AppendLog.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace varnel {

QString SettingsLockName(const QString& settingsFile) {
    return settingsFile + QStringLiteral(".lock");
}

TSettingsLock::TSettingsLock(const QString& settingsFile) : file_(SettingsLockName(settingsFile)) {
    // Opened without truncating, so that a start that finds the lock taken changes nothing; closed on
    // exec, so that programs started from this one do not hold it.
    const QByteArray path = QFile::encodeName(file_);
    do
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        reason_ = SystemErrorText(errno);
        return;
    }
    int locked = 0;
    do
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = TState::Held;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = TState::Taken;
        return;
    }
    reason_ = SystemErrorText(error);
}

TSettingsLock::~TSettingsLock() {
    Release();
}

void TSettingsLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // the lock goes with the file's last descriptor
    fd_ = -1;
    state_ = TState::Released;
}

} // namespace varnel
