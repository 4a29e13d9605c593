#include "platform/SaveFile.h"

#include <QSaveFile>

namespace varnel {

bool CommitSaveFile(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error) {
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(bytes.data(), bytes.size()) == bytes.size() && CommitSaveFile(file);
    if (!ok && error) *error = file.errorString();
    return ok;
}

} // namespace varnel
