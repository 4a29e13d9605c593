// The main window's recovery copy of the drawing: offered at the start after a run that did not
// close, written every interval while the program runs, removed at the close.
#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "survey/DrawingRecovery.h"
#include "survey/MainWindow.h"
#include "survey/RecoveryText.h"
#include "survey/SondaraWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace varnel {

void TSondaraMainWindow::StartRecoveryCopies() {
    if (!fcad || recovery_) return;
    const QString iniFile = windows_.IniFileName();
    const QString left = RecoveryMark(iniFile);
    const QString copy = RecoveryCopyName(windows_.Paths());
    if (!left.isEmpty()) OfferRecoveryCopy(left);
    // A copy loaded from another day's folder is kept aside there; this run's own goes to its day's.
    if (!left.isEmpty() && left != copy && QFileInfo::exists(left)) {
        const QString aside = RecoveryAsideName(left, windows_.Now());
        if (QFile::rename(left, aside))
            windows_.LogAutoEvent(QStringLiteral("Recovery copy kept as: ") + aside);
    }
    recovery_ = std::make_unique<TDrawingRecovery>(copy, &TVarnelCanvas::CadWriteRecordText,
                                                   windows_.Environment.now);
    connect(recovery_.get(), &TDrawingRecovery::StatusChanged, this, [this](const QString& status) {
        RecoveryStatus->setText(status);
        RecoveryStatus->setVisible(!status.isEmpty());
        if (recovery_->Failing())
            windows_.LogAutoEvent(QStringLiteral("Recovery copy FAILED: ") + recovery_->File() +
                                  QStringLiteral(" (") + recovery_->Reason() + QLatin1Char(')'));
    });
    if (!SetRecoveryMark(iniFile, copy))
        windows_.LogAutoEvent(QStringLiteral("The recovery copy could not be named in the settings file: ") +
                              iniFile);
    recoveryText_ = std::make_unique<TSlicedRecordText>(*fcad);
    recoverySlice_ = new QTimer(this);
    recoverySlice_->setSingleShot(true);
    recoverySlice_->setInterval(0);
    connect(recoverySlice_, &QTimer::timeout, this, GuardedSlot([this] { ContinueRecoveryCopy(); }));
    WriteRecoveryCopy();
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setInterval(windows_.Environment.recoveryInterval);
    connect(recoveryTimer_, &QTimer::timeout, this, GuardedSlot([this] { WriteRecoveryCopy(); }));
    recoveryTimer_->start();
}

void TSondaraMainWindow::OfferRecoveryCopy(const QString& copy) {
    const QFileInfo info(copy);
    if (!info.exists()) {
        windows_.LogAutoEvent(QStringLiteral("Sondara did not close at its last run; no recovery copy of the "
                                             "drawing was left: ") +
                              copy);
        return;
    }
    const QString written = info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    windows_.LogAutoEvent(
        QStringLiteral("Sondara did not close at its last run; recovery copy of the drawing: ") + copy +
        QStringLiteral(" (written ") + written + QLatin1Char(')'));
    const int answer = windows_.Dialogs().MessageDlg(
        this,
        QStringLiteral("Sondara did not close at its last run (a crash or a power cut).\n"
                       "A recovery copy of the drawing was kept: ") +
            copy + QStringLiteral("\nwritten ") + written +
            QStringLiteral(".\n\nLoad it?\nYes: continue with the recovered drawing.\n"
                           "No: start with the last saved drawing; the copy is kept under a dated name."),
        TMsgDlgType::mtConfirmation, mbYesNo);
    if (answer == mrYes) {
        EndCanvasDrawing();
        if (fcad->CadLoad(copy, -1, -1, 0)) {
            windows_.LogAutoEvent(QStringLiteral("Recovery copy loaded: ") + copy);
            EnsureLayers(); // the copy holds no vessel and no grid
            setWindowTitle(QStringLiteral("Varnel Sondara - ") + copy);
            return;
        }
        windows_.LogAutoEvent(QStringLiteral("Recovery copy could not be loaded: ") + copy +
                              QStringLiteral(" (") + fcad->CadLoadError + QLatin1Char(')'));
        Warn(QStringLiteral("The recovery copy could not be loaded: ") + copy + QLatin1Char('\n') +
             fcad->CadLoadError + QStringLiteral("\nIt is kept under a dated name."));
        EnsureLayers();
    }
    const QString aside = RecoveryAsideName(copy, windows_.Now());
    if (QFile::rename(copy, aside))
        windows_.LogAutoEvent(QStringLiteral("Recovery copy kept as: ") + aside);
    else
        windows_.LogAutoEvent(QStringLiteral("Recovery copy could not be kept as: ") + aside);
}

void TSondaraMainWindow::WriteRecoveryCopy() {
    if (!recovery_ || !fcad || recovery_->Busy() || recoveryText_->Active()) return;
    recoveryText_->Begin({view_.VesselLayer, view_.GridLayer});
    ContinueRecoveryCopy();
}

void TSondaraMainWindow::ContinueRecoveryCopy() {
    if (!recovery_ || !recoveryText_->Active()) return;
    if (recoveryText_->Step())
        recovery_->Write(recoveryText_->Take());
    else
        recoverySlice_->start();
}

void TSondaraMainWindow::EndRecoveryCopies() {
    if (recoveryTimer_) recoveryTimer_->stop();
    if (recoverySlice_) recoverySlice_->stop();
    if (!recovery_) return;
    recoveryText_.reset();
    if (!recovery_->Remove())
        windows_.LogAutoEvent(QStringLiteral("The recovery copy could not be removed: ") + recovery_->File());
    SetRecoveryMark(windows_.IniFileName(), QString());
    recovery_.reset();
    RecoveryStatus->hide();
}

} // namespace varnel
