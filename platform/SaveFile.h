// Whole-file writes. A QSaveFile writes beside its target and renames into place on commit, so a
// failed write leaves an existing file as it was.
#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;
class QSaveFile;

namespace varnel {

// Flushes, then commits. QSaveFile::commit() alone does not see a failure of its own last buffered
// write, so a file cut short (a full disk) would replace the good one and be reported as written.
// On failure the temporary file is removed and the target keeps its old contents, and *error (when
// given) holds the system's reason.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Writes `size` bytes to `device`; false on a failed or short write, with the system's reason in
// *error (when given): a short write leaves the device's own text at "Unknown error".
bool WriteToDevice(QIODevice& device, const char* data, long long size, QString* error = nullptr);

// Writes `bytes` as the whole of `path`; on failure *error (when given) holds the reason.
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace varnel
