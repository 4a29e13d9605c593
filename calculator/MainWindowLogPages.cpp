// The main window's log pages: "Echolant" (loading the GGA and echo-sounder logs, their filters and
// the merge into the merged depth log) and "Depth" (HydroBox ODC records turned into points for the
// TM page's geographic grid). The handlers read the controls and call the calculator library.
#include "calculator/CoordinateFiles.h"
#include "calculator/FileFilters.h"
#include "calculator/MainWindow.h"
#include "calculator/StringGrid.h"

#include "calculator/DepthRecords.h"
#include "calculator/LogFilters.h"
#include "calculator/LogMerge.h"
#include "calculator/MemoText.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/ProgressWindow.h"
#include "calculator/SoundVelocityWindow.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kGpsCount = QStringLiteral("GPS Data Count: ");
const QString kSensorCount = QStringLiteral("Sensor Data Count: ");
const QString kOdcCount = QStringLiteral("Valid Data Count: ");

// Replaces the memo's lines by those that contain `search` (Keep) or do not (Drop) and refreshes
// its count label.
void FilterMemo(QPlainTextEdit* memo, const QString& search, varnel::TLineSelect mode, QLabel* count,
                const QString& prefix) {
    SetMemoText(memo, varnel::SelectMemoLines(memo->toPlainText(), search, mode));
    count->setText(varnel::CountLabel(prefix, MemoLineCount(memo)));
}

// Runs `done` when the scope ends, however it ends.
template <typename F> class TAtExit {
  public:
    explicit TAtExit(F done) : done_(std::move(done)) {}
    ~TAtExit() { done_(); }
    TAtExit(const TAtExit&) = delete;
    TAtExit& operator=(const TAtExit&) = delete;

  private:
    F done_;
};

} // namespace

void TMeridaneMainWindow::SetUpLogPages() {
    dlg1.Title = QStringLiteral("GPS LOG FILE");
    dlg1.Filter = varnel::GpsLogFilter();
    dlg2.Title = QStringLiteral("SONAR / SENSOR LOG FILE");
    dlg2.Filter = QStringLiteral("SONAR / SENSOR Log File [*.log]|*.log|SONAR / SENSOR Text File "
                                 "[*.txt]|*.txt|SONAR / SENSOR All Files [*.*]|*.*");
    ConnectClick(SpeedButton55, &TMeridaneMainWindow::SpeedButton55Click);
    ConnectClick(SpeedButton56, &TMeridaneMainWindow::SpeedButton56Click);
    ConnectClick(SpeedButton58, &TMeridaneMainWindow::SpeedButton58Click);
    ConnectClick(SpeedButton59, &TMeridaneMainWindow::SpeedButton59Click);
    ConnectClick(SpeedButton60, &TMeridaneMainWindow::SpeedButton60Click);
    ConnectClick(SpeedButton61, &TMeridaneMainWindow::SpeedButton61Click);
    ConnectClick(bConvertUTM, &TMeridaneMainWindow::bConvertUTMClick);
    ConnectClick(SpeedButtonHB, &TMeridaneMainWindow::SpeedButtonHBClick);
    // A change of the check by code runs the handler too, as a click would.
    connect(cSVP, &QCheckBox::toggled, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { cSVPClick(); }));
}

// ---- loaders ----

void TMeridaneMainWindow::LoadLogIntoMemo(varnel::TFileDialog& dialog, const QString& search,
                                          QPlainTextEdit* memo, QLabel* count, const QString& prefix) {
    if (!dialog.Execute(this, false, windows_.Dialogs())) return;
    SetStatusText(2, dialog.FileName);
    // A file that cannot be read leaves the memo as it was.
    if (const auto lines = varnel::LoadLogLines(dialog.FileName, varnel::StringToAnsiStd(search)))
        SetMemoText(memo, varnel::AnsiToString(*lines));
    count->setText(varnel::CountLabel(prefix, MemoLineCount(memo)));
}

void TMeridaneMainWindow::SpeedButton55Click() {
    LoadLogIntoMemo(dlg1, GGAFormat->text(), GPSMemo, GPSCount, kGpsCount);
}

void TMeridaneMainWindow::SpeedButton56Click() {
    LoadLogIntoMemo(dlg2, SensorFormatString->currentText(), SonarMemo, SonarCount, kSensorCount);
}

void TMeridaneMainWindow::SpeedButton61Click() {
    LoadLogIntoMemo(dlg1, ODCFormat->text(), ODCMemo, ODCCount, kOdcCount);
}

// ---- filters ----

void TMeridaneMainWindow::SpeedButton58Click() {
    FilterMemo(GPSMemo, FixKind->currentText(), varnel::TLineSelect::Drop, GPSCount, kGpsCount);
}

void TMeridaneMainWindow::SpeedButton59Click() {
    FilterMemo(GPSMemo, GoodFixKind->currentText(), varnel::TLineSelect::Keep, GPSCount, kGpsCount);
}

void TMeridaneMainWindow::SpeedButton60Click() {
    FilterMemo(SonarMemo, ZeroDepth->currentText(), varnel::TLineSelect::Drop, SonarCount, kSensorCount);
}

// ---- merge ----

void TMeridaneMainWindow::cSVPClick() {
    if (cSVP->isChecked()) {
        SV->setEnabled(false);
        windows_.fSV->show();
    } else {
        SV->setEnabled(true); // the profile window stays as it is
    }
}

void TMeridaneMainWindow::bConvertUTMClick() {
    TProgressWindow* progress = windows_.fProgressBar;
    std::string merged;
    {
        bConvertUTM->setEnabled(false);
        // Whatever ends the run (no lines, a setting that is not a number, the end of the merge):
        // "Process" enabled again and the progress window hidden.
        const TAtExit runEnd([this, progress] {
            progress->Finish(0);
            bConvertUTM->setEnabled(true);
        });
        const std::string fixText = MemoAnsiText(GPSMemo);
        const std::string soundingText = MemoAnsiText(SonarMemo);
        const std::vector<std::string_view> fixes = varnel::SplitMemoLines(fixText);
        const std::vector<std::string_view> soundings = varnel::SplitMemoLines(soundingText);
        if (fixes.empty() || soundings.empty()) return;
        progress->Start(static_cast<int>(soundings.size()));

        varnel::TMergeSettings settings = varnel::ReadMergeSettings(
            varnel::StringToAnsiStd(GPSIntervalEdit->text()), varnel::StringToAnsiStd(Tide->text()),
            varnel::StringToAnsiStd(Draft->text()), varnel::StringToAnsiStd(SV->text()), cSVP->isChecked(),
            varnel::StringToAnsiStd(SensorFormatString->currentText()), windows_.Now(),
            windows_.Precisions());
        if (settings.useProfile) settings.profile = MemoLines(windows_.fSV->mSVP);
        merged = varnel::MergeLogs(soundings, fixes, settings,
                                   [progress](int64_t i) { progress->Step(static_cast<int>(i)); });
        TempMemo.SetText(merged);
    }
    // TempMemo holds the merged text line for line, so the text is saved as it stands.
    const QString message = varnel::SaveAndShowMergedFile(
        varnel::MergedFileName(dlg1.FileName, windows_.Environment.workFolder), merged,
        [this](const QString& path) { windows_.Dialogs().ShowInFileManager(path); });
    if (!message.isEmpty())
        windows_.Dialogs().MessageDlg(this, message, varnel::TMsgDlgType::mtError, varnel::mbOK);
}

// ---- Depth page ----

void TMeridaneMainWindow::SpeedButtonHBClick() {
    TempMemo.Clear();
    const double tide = static_cast<double>(varnel::StrToFloat(ODCTide->text()));
    TempMemo.SetText(varnel::OdcPointLines(MemoLines(ODCMemo), tide));
    TabDatum->setCurrentIndex(2);
    // The reader leaves column 0 alone: no identifier of an earlier file stays beside these points.
    ClearGrid(utmDMS);
    if (utmDMS) varnel::LoadMemoToGrid(TempMemo, utmDMS->Model(), windows_.Precisions());
}
