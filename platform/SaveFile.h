// Whole-file writes. To a regular file (or a new one) a QSaveFile writes beside its target and
// renames into place on commit, so a failed write leaves an existing file as it was; a symbolic link
// keeps its target. To anything else that can be written (a named pipe, a terminal or another
// device) the bytes go in place: a rename would put a regular file in its stead, and the pipe's
// reader would get nothing.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <csignal>
#include <memory>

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

// True when `path`, its links followed, names something that exists and is neither a regular file
// nor a folder (a named pipe, a device, a socket): a whole-file write goes there in place.
bool WritesInPlace(const QString& path);

// One whole-file write: Open, write to Device(), then Commit (or Cancel). A regular or missing
// target goes through a QSaveFile (Cancel or a failed Commit keeps the old file); any other target
// (WritesInPlace) is opened as it is, without creating or truncating, and written in place, where a
// cancelled or failed write cannot be taken back. While an in-place write is open its thread takes
// no SIGPIPE: a reader that leaves early makes the write fail with "Broken pipe" instead of ending
// the program. Use it on one thread.
class TWholeFileWriter {
  public:
    explicit TWholeFileWriter(const QString& path);
    ~TWholeFileWriter();
    TWholeFileWriter(const TWholeFileWriter&) = delete;
    TWholeFileWriter& operator=(const TWholeFileWriter&) = delete;

    // False when the target cannot be opened or created, with the reason in *error (when given).
    bool Open(QString* error = nullptr);
    bool InPlace() const { return inPlace_; }
    QIODevice& Device();
    // Sets the mode of a regular file's replacement (before anything is written); an in-place
    // target keeps its own mode. False when the mode cannot be set.
    bool SetPermissions(QFileDevice::Permissions permissions);
    // Writes out what is buffered and finishes: renames into place, or closes the target. False on
    // any failure, with the system's reason in *error (when given).
    bool Commit(QString* error = nullptr);
    // Drops the write: the temporary file is removed; an in-place target is closed.
    void Cancel();

  private:
    void EndPipeSignalBlock();

    QString path_;
    bool inPlace_ = false;
    std::unique_ptr<QFileDevice> device_;
    bool pipeSignalBlocked_ = false;
    bool pipeSignalWasPending_ = false;
    sigset_t previousMask_{};
};

// Writes `bytes` as the whole of `path` (TWholeFileWriter); on failure *error (when given) holds the
// reason, and *created (when given) says whether the file could be opened or created at all (false:
// a missing folder, no right to write there), so that a caller can tell "cannot create" from
// "cannot write". `permissions`, when not empty, become a regular file's mode (set before anything
// is written).
bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                    bool* created = nullptr, QFileDevice::Permissions permissions = {});

// The message of a failed WriteWholeFile: "Cannot create file "<path>". <reason>" when the file could
// not be opened or created, "Cannot write file "<path>". <reason>" when it was and the write failed
// (a full disk, a pipe whose reader left).
QString WholeFileFailureText(const QString& path, const QString& reason, bool created);

} // namespace varnel
