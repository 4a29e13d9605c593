/*
 * Names the recovery copy and its settings-file mark, and writes copies off the caller's thread.
 * TDrawingRecovery runs each write on one worker thread at a time and queues the outcome back to
 * its own thread. There Settle tracks whether copies are failing and signals only when that state
 * flips.
 */
#include "survey/DrawingRecovery.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace varnel {

namespace {

const QString kSection = QStringLiteral("FILE");
const QString kMarkKey = QStringLiteral("Recovery Copy");

} // namespace

QString RecoveryCopyName(const SessionPaths& paths) {
    return paths.DrawingFolder + QStringLiteral("Recovery.vqz");
}

QString RecoveryAsideName(const QString& copy, const QDateTime& now) {
    const QString stem = QFileInfo(copy).absolutePath() + QStringLiteral("/Recovery ") +
                         DateString(now.date()) + QLatin1Char(' ') + now.toString(QStringLiteral("HHmmss"));
    QString name = stem + QStringLiteral(".vqz");
    // Suffixes start at " (2)" and rise until a name is free, so an earlier aside copy is never
    // overwritten.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral(" (%1).vqz").arg(n);
    return name;
}

QString RecoveryMark(const QString& iniFile) {
    return TIniFile(iniFile).ReadString(kSection, kMarkKey, QString());
}

bool SetRecoveryMark(const QString& iniFile, const QString& copy) {
    TIniFile ini(iniFile);
    return copy.isEmpty() ? ini.DeleteKey(kSection, kMarkKey) : ini.WriteString(kSection, kMarkKey, copy);
}

TDrawingRecovery::TDrawingRecovery(QString file, TWriter writer, std::function<QDateTime()> clock)
    : file_(std::move(file)), writer_(std::move(writer)), clock_(std::move(clock)) {}

TDrawingRecovery::~TDrawingRecovery() {
    Wait(); // an outcome posted meanwhile goes with the object
}

bool TDrawingRecovery::Write(std::string text) {
    if (busy_.load()) return false;
    // The previous worker has finished but is still joinable, and assigning over a joinable
    // std::thread calls std::terminate.
    Wait();
    busy_ = true;
    worker_ = std::thread([this, text = std::move(text)] {
        QString reason;
        const bool written = writer_(file_, text, &reason);
        // failing_ and reason_ belong to the object's thread, so the outcome is queued there
        // rather than settled on the worker.
        QMetaObject::invokeMethod(
            this, [this, written, reason] { Settle(written, reason); }, Qt::QueuedConnection);
        ++finished_;
        busy_ = false;
    });
    return true;
}

void TDrawingRecovery::Settle(bool written, const QString& reason) {
    // A success while not failing, or another failure while failing, stops here, so since_ and
    // reason_ keep the first failure of a run.
    if (written == !failing_) return;
    failing_ = !written;
    if (failing_) {
        since_ = clock_ ? clock_() : ClockNow();
        reason_ = reason.isEmpty() ? QStringLiteral("the copy could not be written") : reason;
    } else {
        reason_.clear();
    }
    emit StatusChanged(StatusText());
}

QString TDrawingRecovery::StatusText() const {
    if (!failing_) return {};
    return QStringLiteral("Recovery copy failed since ") + since_.toString(QStringLiteral("hh:mm:ss")) +
           QStringLiteral(": ") + reason_;
}

void TDrawingRecovery::Wait() {
    if (worker_.joinable()) worker_.join();
}

bool TDrawingRecovery::Remove() {
    Wait();
    return !QFileInfo::exists(file_) || QFile::remove(file_);
}

} // namespace varnel
