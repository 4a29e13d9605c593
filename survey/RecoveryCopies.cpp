/*
 * Runs one session's recovery copies. Start handles a copy left by a run that did not close, names
 * this run's copy in the settings file and writes the first snapshot, after which an interval
 * timer calls Write. Write begins a TSlicedRecordText, and Continue steps it one slice per
 * zero-delay timer shot until the text is whole, then hands it to the TDrawingRecovery writer. End
 * stops both timers, removes the copy and clears the mark. Start must come first, since Write and
 * Continue do nothing without a writer.
 */
#include "survey/RecoveryCopies.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "survey/DrawingRecovery.h"
#include "survey/RecoveryText.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace varnel {

TRecoveryCopies::TRecoveryCopies(const TVarnelCanvas& canvas, TSettings settings)
    : canvas_(canvas), settings_(std::move(settings)) {}

TRecoveryCopies::~TRecoveryCopies() = default;

void TRecoveryCopies::Start(const TOffer& offer) {
    // A second Start is ignored, so the offer and the mark happen once per object.
    if (writer_) return;
    const QString left = RecoveryMark(settings_.IniFile);
    const QString copy = RecoveryCopyName(settings_.Paths);
    if (!left.isEmpty()) Offer(left, offer);
    // A copy loaded from another day's folder is kept aside there; this run's own goes to its day's.
    if (!left.isEmpty() && left != copy && QFileInfo::exists(left)) {
        // When the offer was declined, Offer has already renamed the file, so the exists test
        // fails and nothing is renamed twice; a copy loaded from this day's folder is not renamed
        // and stays at the path this run's writer is given.
        const QString aside = RecoveryAsideName(left, settings_.Clock());
        if (QFile::rename(left, aside)) settings_.Log(QStringLiteral("Recovery copy kept as: ") + aside);
    }
    writer_ = std::make_unique<TDrawingRecovery>(copy, &TVarnelCanvas::CadWriteRecordText, settings_.Clock);
    // Failures are logged here before the status is passed on, so the event log holds the failing
    // file and reason whether or not anyone handles StatusChanged.
    connect(writer_.get(), &TDrawingRecovery::StatusChanged, this, [this](const QString& status) {
        if (writer_->Failing())
            settings_.Log(QStringLiteral("Recovery copy FAILED: ") + writer_->File() + QStringLiteral(" (") +
                          writer_->Reason() + QLatin1Char(')'));
        emit StatusChanged(status);
    });
    if (!SetRecoveryMark(settings_.IniFile, copy))
        settings_.Log(QStringLiteral("The recovery copy could not be named in the settings file: ") +
                      settings_.IniFile);
    text_ = std::make_unique<TSlicedRecordText>(canvas_);
    // slice_ must exist before the first Write below, because Continue starts it whenever a
    // snapshot is not yet whole.
    slice_ = new QTimer(this);
    slice_->setSingleShot(true);
    slice_->setInterval(0);
    connect(slice_, &QTimer::timeout, this, GuardedSlot([this] { Continue(); }));
    // The first copy begins at once; the interval timer is made only afterwards, so the first
    // periodic copy comes one Interval (30000 ms by default) later.
    Write();
    interval_ = new QTimer(this);
    interval_->setInterval(settings_.Interval);
    connect(interval_, &QTimer::timeout, this, GuardedSlot([this] { Write(); }));
    interval_->start();
}

void TRecoveryCopies::Offer(const QString& copy, const TOffer& offer) {
    const QFileInfo info(copy);
    if (!info.exists()) {
        settings_.Log(QStringLiteral("Sondara did not close at its last run; no recovery copy of the drawing "
                                     "was left: ") +
                      copy);
        return;
    }
    const QString written = info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    settings_.Log(QStringLiteral("Sondara did not close at its last run; recovery copy of the drawing: ") +
                  copy + QStringLiteral(" (written ") + written + QLatin1Char(')'));
    // A declined offer goes on to the rename below; a loaded copy stays where it is.
    if (offer(copy, written)) return;
    const QString aside = RecoveryAsideName(copy, settings_.Clock());
    if (QFile::rename(copy, aside))
        settings_.Log(QStringLiteral("Recovery copy kept as: ") + aside);
    else
        settings_.Log(QStringLiteral("Recovery copy could not be kept as: ") + aside);
}

void TRecoveryCopies::Write() {
    // A tick that arrives while the last snapshot is still being built or written is skipped, not
    // queued.
    if (!writer_ || writer_->Busy() || text_->Active()) return;
    text_->Begin(settings_.LeaveOut());
    Continue();
}

void TRecoveryCopies::Continue() {
    if (!writer_ || !text_->Active()) return;
    // Each call adds one slice; an unfinished text schedules the next slice with a zero-delay
    // single shot, so waiting events run between slices.
    if (text_->Step())
        writer_->Write(text_->Take());
    else
        slice_->start();
}

void TRecoveryCopies::End() {
    if (interval_) interval_->stop();
    if (slice_) slice_->stop();
    if (!writer_) return;
    // The timers are stopped above so no slice runs on the builder reset here, which also ends its
    // connection to the canvas.
    text_.reset();
    if (!writer_->Remove())
        settings_.Log(QStringLiteral("The recovery copy could not be removed: ") + writer_->File());
    // The mark is cleared whether or not the file could be removed.
    SetRecoveryMark(settings_.IniFile, QString());
    writer_.reset();
}

} // namespace varnel
