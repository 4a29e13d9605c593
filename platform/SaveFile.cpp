/*
 * Writes a whole file in one of two ways. A path that does not exist, cannot be examined, or names
 * a regular file or directory goes through QSaveFile, which writes a temporary and renames it into
 * place on commit. Any other existing node, such as a FIFO or a terminal, is written in place.
 * TWholeFileWriter chooses the way in its constructor and expects Open, then optionally
 * SetPermissions, then writes to Device, then Commit or Cancel. While an in-place file is open,
 * SIGPIPE is blocked for the calling thread, so a vanished reader surfaces as a write error.
 * WriteWholeFile runs that sequence for one buffer.
 */
#include "platform/SaveFile.h"

#include "platform/AppendLog.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

// The system's reason when the failed call set errno, else the device's own text.
QString FailureReason(const QIODevice& device, int error) {
    return error != 0 ? SystemErrorText(error) : device.errorString();
}

} // namespace

bool WriteToDevice(QIODevice& device, const char* data, long long size, QString* error) {
    // errno is cleared so that a failure the device detects without a system call is not blamed on
    // a stale errno; FailureReason then falls back to the device's own text.
    errno = 0;
    // A short write counts as a failure, just as -1 does.
    if (device.write(data, size) == size) return true;
    if (error) *error = FailureReason(device, errno);
    return false;
}

bool CommitSaveFile(QSaveFile& file, QString* error) {
    errno = 0;
    if (!file.flush()) {
        if (error) *error = FailureReason(file, errno); // before cancelling, which replaces the text
        file.cancelWriting();
        return false;
    }
    const bool committed = file.commit();
    if (!committed && error) *error = file.errorString();
    return committed;
}

bool WritesInPlace(const QString& path) {
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0) return false;
    // For example, a FIFO is written in place, because renaming a temporary over it would replace
    // the node instead of feeding its reader.
    return !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
}

TWholeFileWriter::TWholeFileWriter(const QString& path) : path_(path), inPlace_(WritesInPlace(path)) {
    if (inPlace_)
        device_ = std::make_unique<QFile>(path);
    else
        device_ = std::make_unique<QSaveFile>(path);
}

TWholeFileWriter::~TWholeFileWriter() {
    if (inPlace_) Cancel(); // a QSaveFile left uncommitted removes its temporary file itself
}

bool TWholeFileWriter::Open(QString* error) {
    if (!inPlace_) {
        const bool opened = device_->open(QIODevice::WriteOnly);
        if (!opened && error) *error = device_->errorString();
        return opened;
    }
    // Opened as it is: no O_CREAT (it exists), no O_TRUNC, and a terminal does not become this
    // process's controlling terminal. Opening a pipe waits for its reader, as a shell's ">" does.
    const QByteArray name = QFile::encodeName(path_);
    int fd = -1;
    // Retried on EINTR because opening a pipe can block until a reader appears, and a signal may
    // interrupt that wait.
    do
        fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error) *error = SystemErrorText(errno);
        return false;
    }
    auto& file = static_cast<QFile&>(*device_);
    // On success QFile owns fd and closes it; on failure it is closed here.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = file.errorString();
        return false;
    }
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // previousMask_ keeps the thread's mask so that EndPipeSignalBlock can restore it exactly.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask_);
    sigset_t pending;
    sigpending(&pending);
    // This lets EndPipeSignalBlock take back only a SIGPIPE raised during the writes, never one
    // that was already pending.
    pipeSignalWasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pipeSignalBlocked_ = true;
    return true;
}

QIODevice& TWholeFileWriter::Device() {
    return *device_;
}

bool TWholeFileWriter::SetPermissions(QFileDevice::Permissions permissions) {
    // An existing node written in place keeps its permissions, and that counts as success.
    return inPlace_ || device_->setPermissions(permissions);
}

bool TWholeFileWriter::Commit(QString* error) {
    if (!inPlace_) return CommitSaveFile(static_cast<QSaveFile&>(*device_), error);
    errno = 0;
    bool ok = device_->flush();
    if (!ok && error) *error = FailureReason(*device_, errno);
    if (device_->isOpen()) {
        errno = 0;
        device_->close();
        // A close error is reported only when flush succeeded, so the first failure's reason is
        // the one kept.
        if (ok && device_->error() != QFileDevice::NoError) {
            ok = false;
            if (error) *error = FailureReason(*device_, errno);
        }
    }
    EndPipeSignalBlock();
    return ok;
}

void TWholeFileWriter::Cancel() {
    if (!inPlace_) {
        static_cast<QSaveFile&>(*device_).cancelWriting();
        return;
    }
    if (device_->isOpen()) device_->close();
    EndPipeSignalBlock();
}

// Takes back a SIGPIPE that a write raised while it was blocked, then restores the thread's mask.
void TWholeFileWriter::EndPipeSignalBlock() {
    if (!pipeSignalBlocked_) return;
    pipeSignalBlocked_ = false;
    sigset_t pending;
    sigpending(&pending);
    if (!pipeSignalWasPending_ && sigismember(&pending, SIGPIPE) == 1) {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        const timespec now{};
        // The zero timeout takes the pending signal without waiting, and the call is repeated only
        // when interrupted.
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error, bool* created,
                    QFileDevice::Permissions permissions) {
    TWholeFileWriter file(path);
    QString reason;
    const bool opened = file.Open(&reason);
    // This tells WholeFileFailureText whether the failure came after opening ("write") or at
    // opening ("create").
    if (created) *created = opened;
    const bool ok = opened && (!permissions || file.SetPermissions(permissions)) &&
                    WriteToDevice(file.Device(), bytes.data(), bytes.size(), &reason) && file.Commit(&reason);
    // Falls back to the device's text when the failing step gave no reason, as SetPermissions does
    // not.
    if (!ok && error) *error = reason.isEmpty() ? file.Device().errorString() : reason;
    return ok;
}

QString WholeFileFailureText(const QString& path, const QString& reason, bool created) {
    return (created ? QStringLiteral("Cannot write file \"%1\". %2")
                    : QStringLiteral("Cannot create file \"%1\". %2"))
        .arg(path, reason);
}

} // namespace varnel
