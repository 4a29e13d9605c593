// Appending logs (survey logs, port logs, the terminal log, the event log): each record reaches the
// end of its file whole or not at all, and a log remembers while it cannot write, since when, why and
// how many records it lost, so that its program can show the failure while it lasts and count the gap.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace varnel {

// The system's text for an errno value, e.g. "No space left on device".
QString SystemErrorText(int error);

// What one append did.
struct TAppendResult {
    bool Opened = false; // the file could be opened (or created) for appending
    int Error = 0;       // errno of the failure; 0 when the record was written
    QString Reason;      // the system's text for Error; empty when written

    bool Written() const { return Error == 0; }
    explicit operator bool() const { return Written(); }
};

// Appends `record` to the end of `fileName` (created when missing) in one piece. `header` goes
// before it when the file is empty; with `ownLine`, a file that does not end in a line feed (a line
// torn by an earlier program) gets CR LF first, so the record starts a line of its own. When the
// system takes only part of the bytes (a full disk, a file-size limit), the file is cut back to its
// size before the append: it never holds part of a record.
TAppendResult AppendWhole(const QString& fileName, const QByteArray& record, const QByteArray& header = {},
                          bool ownLine = false);

// One appending log's state across appends. It is failing from the first record that cannot be
// written until the next one that is; the records that failed in between are counted as lost.
// OnChange runs when the failure starts and when it ends (with Lost() still holding the count).
class TAppendingLog {
  public:
    // `name` names the log in texts ("Coordinates log"); `unit` names its records ("rows").
    explicit TAppendingLog(QString name, QString unit = QStringLiteral("lines"));

    // Appends through AppendWhole and records the outcome; true when written.
    bool Append(const QString& fileName, const QByteArray& record, const QByteArray& header = {},
                bool ownLine = false);
    // Records the outcome of an append made elsewhere; a failure starting now is dated by Clock
    // (the process clock when empty), or by `when`.
    void Record(const TAppendResult& result);
    void Record(const TAppendResult& result, const QDateTime& when);

    bool Failing() const { return failing_; }
    // The clock's time of the first failed record, its reason, and the records lost since.
    const QDateTime& Since() const { return since_; }
    const QString& Reason() const { return reason_; }
    qint64 Lost() const { return lost_; }
    const QString& Name() const { return name_; }

    // While failing: "<name> not written since hh:mm:ss: <reason>"; otherwise empty.
    QString StatusText() const;
    // After a failure ended (from OnChange): "<name> written again: <n> <unit> lost since hh:mm:ss"
    // (the unit without its plural "s" for one record).
    QString RecoveredText() const;

    std::function<void(const TAppendingLog& log)> OnChange;
    // The clock that dates a failure; empty: ClockNow().
    std::function<QDateTime()> Clock;

  private:
    QString name_;
    QString unit_;
    bool failing_ = false;
    QDateTime since_;
    QString reason_;
    qint64 lost_ = 0;
};

} // namespace varnel
