// The main window's part in the recovery copies of the drawing (RecoveryCopies.h): the question
// whether to load a copy that a run which did not close left, the load, and the copies' status.
#include "canvas/VarnelCanvas.h"
#include "platform/Dialogs.h"
#include "survey/MainWindow.h"
#include "survey/RecoveryCopies.h"
#include "survey/SondaraWindows.h"

namespace varnel {

// Runs at most once and needs a canvas. LeaveOut is a callback, so the vessel and grid layer
// indices are read when a copy is written, not when it is set up.
void TSondaraMainWindow::StartRecoveryCopies() {
    if (!fcad || recovery_) return;
    TRecoveryCopies::TSettings settings;
    settings.IniFile = windows_.IniFileName();
    settings.Paths = windows_.Paths();
    settings.Interval = windows_.Environment.recoveryInterval;
    settings.Clock = windows_.Environment.now;
    settings.Log = [this](const QString& line) { windows_.LogAutoEvent(line); };
    settings.LeaveOut = [this] { return std::vector<int>{view_.VesselLayer, view_.GridLayer}; };
    recovery_ = std::make_unique<TRecoveryCopies>(*fcad, std::move(settings));
    connect(recovery_.get(), &TRecoveryCopies::StatusChanged, this, [this](const QString& status) {
        RecoveryStatus->setText(status);
        RecoveryStatus->setVisible(!status.isEmpty());
    });
    // Start gets the loader. Its bool tells whether the copy left behind by an unclosed run was
    // loaded into the canvas.
    recovery_->Start(
        [this](const QString& copy, const QString& written) { return LoadRecoveryCopy(copy, written); });
}

// Asks the user. "No" returns false at once. "Yes" ends the current drawing and loads the copy;
// success sets the title, and failure logs, warns and returns false.
bool TSondaraMainWindow::LoadRecoveryCopy(const QString& copy, const QString& written) {
    const int answer = windows_.Dialogs().MessageDlg(
        this,
        QStringLiteral("Sondara did not close at its last run (a crash or a power cut).\n"
                       "A recovery copy of the drawing was kept: ") +
            copy + QStringLiteral("\nwritten ") + written +
            QStringLiteral(".\n\nLoad it?\nYes: continue with the recovered drawing.\n"
                           "No: start with the last saved drawing; the copy is kept under a dated name."),
        TMsgDlgType::mtConfirmation, mbYesNo);
    if (answer != mrYes) return false;
    // The current drawing is ended before loading, so the load starts from a finished canvas.
    EndCanvasDrawing();
    if (fcad->CadLoad(copy, -1, -1, 0)) {
        windows_.LogAutoEvent(QStringLiteral("Recovery copy loaded: ") + copy);
        EnsureLayers(); // the copy holds no vessel and no grid
        setWindowTitle(QStringLiteral("Varnel Sondara - ") + copy);
        return true;
    }
    windows_.LogAutoEvent(QStringLiteral("Recovery copy could not be loaded: ") + copy +
                          QStringLiteral(" (") + fcad->CadLoadError + QLatin1Char(')'));
    Warn(QStringLiteral("The recovery copy could not be loaded: ") + copy + QLatin1Char('\n') +
         fcad->CadLoadError + QStringLiteral("\nIt is kept under a dated name."));
    // The failed load may have left the canvas without its layers, so they are ensured here as on
    // success.
    EnsureLayers();
    return false;
}

void TSondaraMainWindow::WriteRecoveryCopy() {
    if (recovery_) recovery_->Write();
}

void TSondaraMainWindow::EndRecoveryCopies() {
    if (!recovery_) return;
    // End runs before the object is destroyed, and the status label is hidden because nothing will
    // update it again.
    recovery_->End();
    recovery_.reset();
    RecoveryStatus->hide();
}

// Null while no copies are running, for example before StartRecoveryCopies or after
// EndRecoveryCopies.
const TDrawingRecovery* TSondaraMainWindow::Recovery() const {
    return recovery_ ? recovery_->Writer() : nullptr;
}

} // namespace varnel
