// Whole-file writes. A QSaveFile writes beside its target and renames into place on commit, so a
// failed write leaves an existing file as it was.
#pragma once

#include <QByteArrayView>
#include <QString>

class QSaveFile;

namespace varnel {

// Flushes, then commits. QSaveFile::commit() alone does not see a failure of its own last buffered
// write, so a file cut short (a full disk) would replace the good one and be reported as written.
// On failure the temporary file is removed and the target keeps its old contents.
bool CommitSaveFile(QSaveFile& file);

// Writes `bytes` as the whole of `path`; on failure *error (when given) holds the reason.
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace varnel
