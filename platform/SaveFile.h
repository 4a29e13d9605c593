// Whole-file writes. A QSaveFile writes beside its target and renames into place on commit, so a
// failed write leaves an existing file as it was.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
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

// Writes `bytes` as the whole of `path`; on failure *error (when given) holds the reason, and
// *created (when given) says whether the file could be created at all (false: a missing folder, no
// right to write there), so that a caller can tell "cannot create" from "cannot write".
// `permissions`, when not empty, become the file's mode (set before anything is written).
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                    bool* created = nullptr, QFileDevice::Permissions permissions = {});

} // namespace varnel
