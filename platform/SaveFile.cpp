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

bool WriteWholeFile(const QString& path, std::string_view bytes, QString* error) {
    QSaveFile file(path);
    const bool ok =
        file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        CommitSaveFile(file);
    if (!ok && error) *error = file.errorString();
    return ok;
}

} // namespace varnel
