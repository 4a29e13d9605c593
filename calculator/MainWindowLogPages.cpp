// The main window's log pages: "Echolant" (loading the GGA and echo-sounder logs, their filters and
// the merge into the merged depth log) and "Depth" (HydroBox ODC records turned into points for the
// TM page's geographic grid). The handlers read the controls and call the calculator library.
#include "calculator/CoordinateFiles.h"
#include "calculator/FileFilters.h"
#include "calculator/MainWindow.h"
#include "calculator/PageControls.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace varnel {

using namespace pages;

namespace {

// Each load or filter rewrites its count label as one of these prefixes plus the memo's line
// count.
const QString kGpsCount = QStringLiteral("GPS Data Count: ");
const QString kSensorCount = QStringLiteral("Sensor Data Count: ");
const QString kOdcCount = QStringLiteral("Valid Data Count: ");

// Replaces the memo's lines by those that contain `search` (Keep) or do not (Drop) and refreshes
// its count label.
void FilterMemo(QPlainTextEdit* memo, const QString& search, TLineSelect mode, QLabel* count,
                const QString& prefix) {
    // Works on the whole memo text at once. The count is taken after the text is replaced, so it
    // matches what is shown.
    SetMemoText(memo, SelectMemoLines(memo->toPlainText(), search, mode));
    count->setText(CountLabel(prefix, MemoLineCount(memo)));
}

// Runs `done` when the scope ends, however it ends.
template <typename F> class TAtExit {
  public:
    // The callable is moved in and stored; it runs once, from the destructor.
    explicit TAtExit(F done) : done_(std::move(done)) {}
    ~TAtExit() { done_(); }
    // Copying is deleted so that two objects can never both run the same action.
    TAtExit(const TAtExit&) = delete;
    TAtExit& operator=(const TAtExit&) = delete;

  private:
    F done_;
};

} // namespace

// "Echolant": GGA and echo-sounder logs, their filters and the merge.
void TMeridaneMainWindow::BuildEcholantPage() {
    TEcholantPage& p = echolantPage;
    AddPage(TabDatum, p.page, "HXTab", QStringLiteral("Echolant"));
    p.loadFixes = Button("SpeedButton55", QStringLiteral("NMEA GGA"));
    p.GGAFormat = Edit("GGAFormat", QStringLiteral("$GPGGA"));
    p.GPSIntervalEdit = Edit("GPSIntervalEdit", QStringLiteral("1000"));
    p.GPSMemo = Memo("GPSMemo", QStringLiteral("Only NMEA GGA Data (file to contain GGA message only)"));
    p.GPSCount = Label("GPSCount", QStringLiteral("GPS Data Count: "));
    p.loadSoundings = Button("SpeedButton56", QStringLiteral("NMEA SENSOR"));
    // The selected entry is both the search string for the sensor load and the sensor text passed
    // to ReadMergeSettings; " 3 " is preselected.
    p.SensorFormatString = List("SensorFormatString",
                                {QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "),
                                 QStringLiteral("DBT"), QStringLiteral("DPT"), QStringLiteral("DBK"),
                                 QStringLiteral("DBS"), QStringLiteral("HDT"), QStringLiteral("HXV")},
                                QStringLiteral(" 3 "));
    p.SonarMemo = Memo("SonarMemo", QStringLiteral("Sensor Data (any)"));
    p.SonarCount = Label("SonarCount", QStringLiteral("Sensor Data Count: "));
    p.Draft = Edit("Draft", QStringLiteral("0.00"));
    p.Tide = Edit("Tide", QStringLiteral("0.00"));
    p.SV = Edit("SV", QStringLiteral("1500.00"));
    p.cSVP = Check("cSVP", QStringLiteral("Use SVP"), false);
    p.bConvertUTM = Button("bConvertUTM", QStringLiteral("Process"));
    // Fix strings ",E,1," to ",E,9," are shared by the drop and keep lists; for example, q = 4
    // gives ",E,4,", the keep list's default.
    QStringList fixes;
    for (int q = 1; q <= 9; ++q)
        fixes << QStringLiteral(",E,%1,").arg(q);
    p.dropFixKind = Button("SpeedButton58", QStringLiteral("Clean Fix :"));
    // The drop list puts the empty-fields string ahead of them; the keep list below puts ",E,0,"
    // there.
    p.FixKind = List("FixKind", QStringList{QStringLiteral(",,,,,")} + fixes, QStringLiteral(",,,,,"));
    p.keepFixKind = Button("SpeedButton59", QStringLiteral("Keep Fix :"));
    p.GoodFixKind =
        List("GoodFixKind", QStringList{QStringLiteral(",E,0,")} + fixes, QStringLiteral(",E,4,"));
    // Zero-depth patterns: "T,0," first, then "T,d,0," for d from 1 to 9 (for example, d = 2 gives
    // "T,2,0,"), then an empty entry.
    QStringList zeros{QStringLiteral("T,0,")};
    for (int d = 1; d <= 9; ++d)
        zeros << QStringLiteral("T,%1,0,").arg(d);
    zeros << QString();
    p.dropZeroDepth = Button("SpeedButton60", QStringLiteral("Clean '0' depth"));
    p.ZeroDepth = List("ZeroDepth", zeros, QStringLiteral("T,0,"));
    QGroupBox* gga = Group("", QStringLiteral("Date and Time Stamped NMEA GGA Log"));
    auto* gv = new QVBoxLayout(gga);
    gv->addLayout(Row({p.loadFixes, Captioned(QStringLiteral("Search String"), p.GGAFormat),
                       Captioned(QStringLiteral("Interval (ms)"), p.GPSIntervalEdit)}));
    gv->addLayout(Row({p.dropFixKind, p.FixKind, p.keepFixKind, p.GoodFixKind}));
    gv->addWidget(p.GPSMemo, 1);
    gv->addWidget(p.GPSCount);
    QGroupBox* sonar = Group("", QStringLiteral("Date and Time Stamped Sensor Data"));
    auto* sv = new QVBoxLayout(sonar);
    sv->addLayout(Row({p.loadSoundings, Captioned(QStringLiteral("Search String"), p.SensorFormatString)}));
    sv->addLayout(Row({p.dropZeroDepth, p.ZeroDepth}));
    sv->addWidget(p.SonarMemo, 1);
    sv->addWidget(p.SonarCount);
    QGroupBox* applies = Group("", QStringLiteral("Applies to HXV, DBT and DPT Strings"));
    auto* av = new QVBoxLayout(applies);
    av->addWidget(Captioned(QStringLiteral("Transducer draft"), p.Draft));
    av->addWidget(Captioned(QStringLiteral("Tide Ht."), p.Tide));
    av->addWidget(Captioned(QStringLiteral("SV (m/s)"), p.SV));
    av->addWidget(p.cSVP);
    av->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(applies, 1);
    side->addWidget(p.bConvertUTM);
    auto* h = new QHBoxLayout(p.page);
    // The two log boxes share the width equally; the settings column is added without stretch.
    h->addWidget(gga, 1);
    h->addWidget(sonar, 1);
    h->addLayout(side);
}

// "Depth": ODC depth records.
void TMeridaneMainWindow::BuildDepthPage() {
    TDepthPage& p = depthPage;
    AddPage(TabDatum, p.page, "HydroBox", QStringLiteral("Depth"));
    p.loadOdc = Button("SpeedButton61", QStringLiteral("Message"));
    p.ODCFormat = Edit("ODCFormat", QStringLiteral("M,A"));
    p.ODCMemo = Memo("ODCMemo", QStringLiteral("Valid ODC strings"));
    p.ODCCount = Label("ODCCount", QStringLiteral("Valid Data Count: "));
    p.ODCTide = Edit("ODCTide", QStringLiteral("0.00"));
    p.convertToTm = Button("SpeedButtonHB", QStringLiteral("Convert To (U)TM"));
    auto* d = new QVBoxLayout(p.page);
    d->addLayout(Row({p.loadOdc, Captioned(QStringLiteral("Search String"), p.ODCFormat),
                      Captioned(QStringLiteral("Tide Ht."), p.ODCTide), p.convertToTm}));
    d->addWidget(p.ODCMemo, 1);
    d->addWidget(p.ODCCount);
}

void TMeridaneMainWindow::SetUpLogPages() {
    // dlg1 also serves the Depth page's ODC load, so the two loaders share its filter and last
    // file name. The merged file's name is derived from that last file.
    dlg1.Title = QStringLiteral("GPS LOG FILE");
    dlg1.Filter = GpsLogFilter();
    dlg2.Title = QStringLiteral("SONAR / SENSOR LOG FILE");
    dlg2.Filter = QStringLiteral("SONAR / SENSOR Log File [*.log]|*.log|SONAR / SENSOR Text File "
                                 "[*.txt]|*.txt|SONAR / SENSOR All Files [*.*]|*.*");
    ConnectClick(echolantPage.loadFixes, &TMeridaneMainWindow::LoadFixesClick);
    ConnectClick(echolantPage.loadSoundings, &TMeridaneMainWindow::LoadSoundingsClick);
    ConnectClick(echolantPage.dropFixKind, &TMeridaneMainWindow::DropFixKindClick);
    ConnectClick(echolantPage.keepFixKind, &TMeridaneMainWindow::KeepFixKindClick);
    ConnectClick(echolantPage.dropZeroDepth, &TMeridaneMainWindow::DropZeroDepthClick);
    ConnectClick(depthPage.loadOdc, &TMeridaneMainWindow::LoadOdcClick);
    ConnectClick(echolantPage.bConvertUTM, &TMeridaneMainWindow::bConvertUTMClick);
    ConnectClick(depthPage.convertToTm, &TMeridaneMainWindow::OdcToTmClick);
    // A change of the check by code runs the handler too, as a click would.
    connect(echolantPage.cSVP, &QCheckBox::toggled, this,
            GuardedSlot(windows_.Dialogs(), [this] { cSVPClick(); }));
}

// ---- loaders ----

void TMeridaneMainWindow::LoadLogIntoMemo(TFileDialog& dialog, const QString& search, QPlainTextEdit* memo,
                                          QLabel* count, const QString& prefix) {
    // A cancelled dialog changes nothing, not even the count.
    if (!dialog.Execute(this, false, windows_.Dialogs())) return;
    // The status bar names the chosen file before it is read, so it shows that file even when
    // reading fails.
    SetStatusText(2, dialog.FileName);
    // A file that cannot be read leaves the memo as it was.
    if (const auto lines = LoadLogLines(dialog.FileName, StringToAnsiStd(search)))
        SetMemoText(memo, AnsiToString(*lines));
    // The count is refreshed whether or not the load succeeded.
    count->setText(CountLabel(prefix, MemoLineCount(memo)));
}

void TMeridaneMainWindow::LoadFixesClick() {
    LoadLogIntoMemo(dlg1, echolantPage.GGAFormat->text(), echolantPage.GPSMemo, echolantPage.GPSCount,
                    kGpsCount);
}

void TMeridaneMainWindow::LoadSoundingsClick() {
    LoadLogIntoMemo(dlg2, echolantPage.SensorFormatString->currentText(), echolantPage.SonarMemo,
                    echolantPage.SonarCount, kSensorCount);
}

void TMeridaneMainWindow::LoadOdcClick() {
    LoadLogIntoMemo(dlg1, depthPage.ODCFormat->text(), depthPage.ODCMemo, depthPage.ODCCount, kOdcCount);
}

// ---- filters ----

void TMeridaneMainWindow::DropFixKindClick() {
    FilterMemo(echolantPage.GPSMemo, echolantPage.FixKind->currentText(), TLineSelect::Drop,
               echolantPage.GPSCount, kGpsCount);
}

void TMeridaneMainWindow::KeepFixKindClick() {
    FilterMemo(echolantPage.GPSMemo, echolantPage.GoodFixKind->currentText(), TLineSelect::Keep,
               echolantPage.GPSCount, kGpsCount);
}

void TMeridaneMainWindow::DropZeroDepthClick() {
    FilterMemo(echolantPage.SonarMemo, echolantPage.ZeroDepth->currentText(), TLineSelect::Drop,
               echolantPage.SonarCount, kSensorCount);
}

// ---- merge ----

void TMeridaneMainWindow::cSVPClick() {
    // A ticked box disables the fixed sound-velocity edit and shows the profile window.
    if (echolantPage.cSVP->isChecked()) {
        echolantPage.SV->setEnabled(false);
        windows_.fSV->show();
    } else {
        echolantPage.SV->setEnabled(true); // the profile window stays as it is
    }
}

// Merges the sensor lines with the GPS fixes into one text, keeps it in TempMemo and saves it
// under a name built from dlg1's last file and the work folder.
void TMeridaneMainWindow::bConvertUTMClick() {
    TProgressWindow* progress = windows_.fProgressBar;
    // Declared outside the inner scope so the text outlives the guard and reaches the save below.
    std::string merged;
    {
        echolantPage.bConvertUTM->setEnabled(false);
        // Whatever ends the run (no lines, a setting that is not a number, the end of the merge):
        // "Process" enabled again and the progress window hidden.
        const TAtExit runEnd([this, progress] {
            progress->Finish(0);
            echolantPage.bConvertUTM->setEnabled(true);
        });
        // The string_views split from these two strings point into them. Both stay alive to the
        // end of the scope, after the merge has used the views.
        const std::string fixText = MemoAnsiText(echolantPage.GPSMemo);
        const std::string soundingText = MemoAnsiText(echolantPage.SonarMemo);
        const std::vector<std::string_view> fixes = SplitMemoLines(fixText);
        const std::vector<std::string_view> soundings = SplitMemoLines(soundingText);
        // With either memo empty the function returns at once: the guard still runs, and nothing
        // is saved or shown.
        if (fixes.empty() || soundings.empty()) return;
        // The progress range is the number of sensor lines, and the merge's callback steps it by
        // line index.
        progress->Start(static_cast<int>(soundings.size()));

        TMergeSettings settings = ReadMergeSettings(
            StringToAnsiStd(echolantPage.GPSIntervalEdit->text()), StringToAnsiStd(echolantPage.Tide->text()),
            StringToAnsiStd(echolantPage.Draft->text()), StringToAnsiStd(echolantPage.SV->text()),
            echolantPage.cSVP->isChecked(), StringToAnsiStd(echolantPage.SensorFormatString->currentText()),
            windows_.Now(), windows_.Precisions());
        // Profile lines are read from the sound-velocity window only when the settings say to use
        // them.
        if (settings.useProfile) settings.profile = MemoLines(windows_.fSV->mSVP);
        merged = MergeLogs(soundings, fixes, settings,
                           [progress](int64_t i) { progress->Step(static_cast<int>(i)); });
        TempMemo.SetText(merged);
    }
    // TempMemo holds the merged text line for line, so the text is saved as it stands.
    const QString message =
        SaveAndShowMergedFile(MergedFileName(dlg1.FileName, windows_.Environment.workFolder), merged,
                              [this](const QString& path) { windows_.Dialogs().ShowInFileManager(path); });
    // An empty message means nothing to report; any other text is shown as an error.
    if (!message.isEmpty()) windows_.Dialogs().MessageDlg(this, message, TMsgDlgType::mtError, mbOK);
}

// ---- Depth page ----

void TMeridaneMainWindow::OdcToTmClick() {
    TempMemo.Clear();
    // The tide comes from the Depth page's own edit, not the Echolant page's.
    const double tide = static_cast<double>(StrToFloat(depthPage.ODCTide->text()));
    // The point lines are built from the ODC memo's lines and that tide, and are held in TempMemo
    // for the grid load.
    TempMemo.SetText(OdcPointLines(MemoLines(depthPage.ODCMemo), tide));
    TabDatum->setCurrentIndex(2);
    // The reader leaves column 0 alone: no identifier of an earlier file stays beside these points.
    ClearGrid(tmPage.utmDMS);
    // This loads only when the grid exists. The unqualified ClearGrid above is the member
    // overload, which takes the grid pointer.
    if (tmPage.utmDMS) LoadMemoToGrid(TempMemo, tmPage.utmDMS->Model(), windows_.Precisions());
}

} // namespace varnel
