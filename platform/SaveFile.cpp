#include "platform/SaveFile.h"

#include "platform/AppendLog.h"

#include <QSaveFile>
#include <cerrno>

namespace varnel {
namespace {

// The system's reason when the failed call set errno, else the device's own text.
QString FailureReason(const QIODevice& device, int error) {
    return error != 0 ? SystemErrorText(error) : device.errorString();
}

} // namespace

bool WriteToDevice(QIODevice& device, const char* data, long long size, QString* error) {
    errno = 0;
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

bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error, bool* created,
                    QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (created) *created = opened;
    QString reason;
    const bool ok = opened && (!permissions || file.setPermissions(permissions)) &&
                    WriteToDevice(file, bytes.data(), bytes.size(), &reason) && CommitSaveFile(file, &reason);
    if (!ok && error) *error = reason.isEmpty() ? file.errorString() : reason;
    return ok;
}

} // namespace varnel
