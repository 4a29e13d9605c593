// The recovery copy of Sondara's drawing: while the program runs, the drawing's record text is
// written every interval to a copy beside the automatic saves, so that a crash or power cut loses at
// most one interval of shapes and track. The copy is compressed and written on a worker thread
// through a save file (a copy is always whole); the user's own drawing files are never touched. The
// settings file names the copy while the program runs, and a normal close removes both, so a start
// that finds the name knows that the last run did not close. While copies cannot be written (a full
// disk), the writer says so until the next copy is written.
#pragma once

#include "platform/SurveyFolders.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace varnel {

// The session's recovery copy: DrawingFolder + "Recovery.vqz".
QString RecoveryCopyName(const SessionPaths& paths);
// Where a copy that was not taken back is kept: its folder + "Recovery " + the date + " " + hhmmss of
// `now` + ".vqz", with " (2)", " (3)", ... before ".vqz" while that name is taken.
QString RecoveryAsideName(const QString& copy, const QDateTime& now);

// The copy the settings file names as the running program's: empty when the last run closed.
QString RecoveryMark(const QString& iniFile);
// Names `copy` in the settings file (the program runs), or removes the name (empty: it closed).
bool SetRecoveryMark(const QString& iniFile, const QString& copy);

// Writes the copies of one run, one at a time, each on a worker thread. Lives on a thread with an
// event loop: each write's outcome comes back to it there.
class TDrawingRecovery : public QObject {
    Q_OBJECT

  public:
    // Writes a record text as a drawing file (whole or not at all); false with the reason in *error.
    // Called on the worker thread.
    using TWriter = std::function<bool(const QString& file, std::string_view text, QString* error)>;

    // `clock` dates a failure (empty: ClockNow()).
    TDrawingRecovery(QString file, TWriter writer, std::function<QDateTime()> clock = {});
    // Waits for the write under way.
    ~TDrawingRecovery() override;
    TDrawingRecovery(const TDrawingRecovery&) = delete;
    TDrawingRecovery& operator=(const TDrawingRecovery&) = delete;

    const QString& File() const { return file_; }
    // Hands a snapshot of the drawing to the worker. False, and the text dropped, while the previous
    // write is still under way (the next interval brings a newer one).
    bool Write(std::string text);
    // Whether a write is under way.
    bool Busy() const { return busy_.load(); }
    // Waits for the write under way, if any.
    void Wait();
    // Waits for the write under way, then removes the copy; false when it is still there.
    bool Remove();
    // Writes finished so far (whether they succeeded or not).
    int Finished() const { return finished_.load(); }
    // Copies fail from a write that failed until the next one written. While they do: the reason of
    // the first failed write, and "Recovery copy failed since hh:mm:ss: <reason>" with the clock's
    // time when it came back; empty otherwise.
    bool Failing() const { return failing_; }
    const QString& Reason() const { return reason_; }
    QString StatusText() const;

  signals:
    // Copies began to fail, or a copy was written after failures: StatusText changed (to `status`).
    // Once per run of failures, however many writes fail in it.
    void StatusChanged(const QString& status);

  private:
    // A write's outcome, on the object's thread.
    void Settle(bool written, const QString& reason);

    const QString file_;
    const TWriter writer_;
    const std::function<QDateTime()> clock_;
    std::thread worker_;
    std::atomic<bool> busy_{false};
    std::atomic<int> finished_{0};
    bool failing_ = false;
    QDateTime since_;
    QString reason_;
};

} // namespace varnel
