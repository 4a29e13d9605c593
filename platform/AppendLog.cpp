/*
 * Appends a record to a file with POSIX calls, so that a partial write can be cut back, and tracks
 * each log's failure state. AppendWhole opens the file for appending and uses fstat's size to
 * choose a header or a CR LF prefix. It writes in a loop and truncates to the old size when a
 * write fails partway. TAppendingLog::Append passes that result to Record, which switches the
 * failing state, counts lost records and runs OnChange at each transition. StatusText and
 * RecoveredText format that state.
 */
#include "platform/AppendLog.h"

#include "platform/SurveyFolders.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

// A file-size limit makes a write fail with EFBIG instead of ending the program.
void IgnoreFileSizeSignal() {
    // The static initializer runs the signal call once per process; C++ makes that first
    // initialization thread-safe.
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

TAppendResult Failure(bool opened, int error) {
    TAppendResult result;
    result.Opened = opened;
    // An error of 0 is mapped to EIO so that a failure result never reads as Written().
    result.Error = error != 0 ? error : EIO;
    result.Reason = SystemErrorText(result.Error);
    return result;
}

// strerror_r: the GNU form returns the text (maybe a static one), the XSI form fills the buffer.
[[maybe_unused]] const char* ErrorText(const char* text, const char*) {
    return text;
}
// Overload resolution on strerror_r's return type picks the GNU or the XSI form at compile time.
[[maybe_unused]] const char* ErrorText(int, const char* buffer) {
    return buffer;
}

int OpenForAppend(const QByteArray& path) {
    const int flags = O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(path.constData(), O_RDWR | flags, 0666);
    // Read-write access is needed for the pread of the last byte; when the retry opens write-only,
    // that pread fails, last stays '\n', and no CR LF is added.
    if (fd < 0 && errno == EACCES) fd = ::open(path.constData(), O_WRONLY | flags, 0666);
    return fd;
}

} // namespace

QString SystemErrorText(int error) {
    char buffer[256] = {};
    return QString::fromLocal8Bit(ErrorText(strerror_r(error, buffer, sizeof buffer), buffer));
}

TAppendResult AppendWhole(const QString& fileName, const QByteArray& record, const QByteArray& header,
                          bool ownLine) {
    IgnoreFileSizeSignal();
    const int fd = OpenForAppend(QFile::encodeName(fileName));
    if (fd < 0) return Failure(false, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure(true, error);
    }
    QByteArray bytes;
    // An empty file gets the header, and the line-end check is skipped.
    if (st.st_size == 0) {
        bytes = header;
    } else if (ownLine) {
        char last = '\n';
        // For example, a file ending in "abc" gets "\r\n" before the record; one ending in '\n'
        // gets nothing.
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') bytes = "\r\n";
    }
    bytes += record;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        // An interrupted write is retried with the same pointer and count.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 is treated as ENOSPC, so the loop cannot spin without
            // progress.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= n;
    }
    // Part of the record went in: cut it off again.
    if (error != 0 && left != bytes.size()) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
    }
    // A close error counts only when the writes succeeded; EINTR from close is not treated as a
    // failure.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) return Failure(true, error);
    TAppendResult written;
    written.Opened = true;
    return written;
}

TAppendingLog::TAppendingLog(QString name, QString unit) : name_(std::move(name)), unit_(std::move(unit)) {}

bool TAppendingLog::Append(const QString& fileName, const QByteArray& record, const QByteArray& header,
                           bool ownLine) {
    const TAppendResult result = AppendWhole(fileName, record, header, ownLine);
    Record(result);
    return result.Written();
}

void TAppendingLog::Record(const TAppendResult& result) {
    // The clock is read only when a failure starts; a written result or an ongoing failure passes
    // an invalid time that Record never stores.
    Record(result, result.Written() || failing_ ? QDateTime() : Clock ? Clock() : ClockNow());
}

void TAppendingLog::Record(const TAppendResult& result, const QDateTime& when) {
    if (!result.Written()) {
        // Every failed record counts, the first one included.
        ++lost_;
        if (failing_) return;
        failing_ = true;
        since_ = when;
        reason_ = result.Reason;
        if (OnChange) OnChange(*this);
        return;
    }
    if (!failing_) return;
    failing_ = false;
    // OnChange runs before lost_ is reset, so RecoveredText still sees the count: 673 failures
    // followed by a success read "673 lines lost".
    if (OnChange) OnChange(*this);
    lost_ = 0;
    reason_.clear();
}

QString TAppendingLog::StatusText() const {
    if (!failing_) return {};
    return name_ + QStringLiteral(" not written since ") + since_.toString(QStringLiteral("hh:mm:ss")) +
           QStringLiteral(": ") + reason_;
}

QString TAppendingLog::RecoveredText() const {
    // For example, lost_ of 1 with unit "rows" gives "1 row"; 2 gives "2 rows".
    const QString unit = lost_ == 1 && unit_.endsWith(QLatin1Char('s')) ? unit_.chopped(1) : unit_;
    return name_ + QStringLiteral(" written again: ") + QString::number(lost_) + QLatin1Char(' ') + unit +
           QStringLiteral(" lost since ") + since_.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace varnel
