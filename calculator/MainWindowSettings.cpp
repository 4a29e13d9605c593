// The main window's settings file (read and applied when the window is shown, written on a close
// request, "Close To Tray"), the datum menu items and choosers, the angle-form buttons, the TM parameter
// label and the clipboard buttons.
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumChooser.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/TmParametersWindow.h"
#include "calculator/WidgetClick.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void TMeridaneMainWindow::ConnectSettingsAndDatums() {
    const auto bind = [this](QAction* action, void (TMeridaneMainWindow::*handler)()) {
        connect(action, &QAction::triggered, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(OpenSourceDatum1, &TMeridaneMainWindow::OpenSourceDatum1Click);
    bind(OpenTargetDatum1, &TMeridaneMainWindow::OpenTargetDatum1Click);
    const std::pair<QLineEdit*, void (TMeridaneMainWindow::*)()> choosers[] = {
        {Datum1, &TMeridaneMainWindow::Datum1Click}, {Datum2, &TMeridaneMainWindow::Datum2Click},
        {Datum3, &TMeridaneMainWindow::Datum3Click}, {Datum4, &TMeridaneMainWindow::Datum4Click},
        {Datum5, &TMeridaneMainWindow::Datum5Click}, {Datum6, &TMeridaneMainWindow::Datum6Click},
        {Datum7, &TMeridaneMainWindow::Datum7Click}, {Datum8, &TMeridaneMainWindow::Datum8Click},
    };
    for (const auto& [chooser, handler] : choosers)
        varnel::OnClick(chooser, windows_.Dialogs(), [this, h = handler] { (this->*h)(); });
    varnel::OnClick(GrPar, windows_.Dialogs(), [this] { GrParDblClick(); });
    const std::pair<QPushButton*, void (TMeridaneMainWindow::*)()> buttons[] = {
        {BitBtn1, &TMeridaneMainWindow::BitBtn1Click},
        {BitBtn5, &TMeridaneMainWindow::BitBtn5Click},
        {BitBtn8, &TMeridaneMainWindow::BitBtn8Click},
        {BitBtn9, &TMeridaneMainWindow::BitBtn9Click},
        {SpeedButton38, &TMeridaneMainWindow::SpeedButton38Click},
        {SpeedButton40, &TMeridaneMainWindow::SpeedButton40Click},
        {SpeedButton42, &TMeridaneMainWindow::SpeedButton42Click},
        {SpeedButton44, &TMeridaneMainWindow::SpeedButton44Click},
        {SpeedButton24, &TMeridaneMainWindow::SpeedButton24Click},
        {SpeedButton36, &TMeridaneMainWindow::SpeedButton36Click},
        {SpeedButton46, &TMeridaneMainWindow::SpeedButton46Click},
        {SpeedButton48, &TMeridaneMainWindow::SpeedButton48Click},
        {SpeedButton37, &TMeridaneMainWindow::SpeedButton37Click},
        {SpeedButton39, &TMeridaneMainWindow::SpeedButton39Click},
        {SpeedButton41, &TMeridaneMainWindow::SpeedButton41Click},
        {SpeedButton43, &TMeridaneMainWindow::SpeedButton43Click},
        {SpeedButton25, &TMeridaneMainWindow::SpeedButton25Click},
        {SpeedButton35, &TMeridaneMainWindow::SpeedButton35Click},
        {SpeedButton45, &TMeridaneMainWindow::SpeedButton45Click},
        {SpeedButton47, &TMeridaneMainWindow::SpeedButton47Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, h = handler] { (this->*h)(); }));
}

std::array<QLineEdit*, 8> TMeridaneMainWindow::DatumChoosers() const {
    return {Datum1, Datum2, Datum3, Datum4, Datum5, Datum6, Datum7, Datum8};
}

std::array<QLineEdit*, 23> TMeridaneMainWindow::TransformedValueEdits() const {
    return {North,    East,   Height, ECEFX,   ECEFY,  ECEFZ,  North1,  East1,
            Height1,  North2, East2,  Height2, North3, East3,  Height3, Easting,
            Northing, ecefx2, ecefy2, ecefz2,  ecefx3, ecefy3, ecefz3};
}

// ---- show steps ----

void TMeridaneMainWindow::OpenSettingsFile() {
    shownSettings_ = varnel::ReadMeridaneSettings(varnel::TIniFile(windows_.Environment.iniFile));
}

void TMeridaneMainWindow::RestoreAffine() {
    AffFileName->setText(shownSettings_->affineFileName);
    QLabel* const labels[] = {A0, A1, A2, B0, B1, B2};
    for (size_t i = 0; i < 6; ++i)
        labels[i]->setText(shownSettings_->affine[i]);
}

void TMeridaneMainWindow::RestoreSimilarity() {
    SimilFileName->setText(shownSettings_->similarityFileName);
    aa0->setText(shownSettings_->xso);
    aa1->setText(shownSettings_->yso);
    bb0->setText(shownSettings_->rotation);
    bb1->setText(shownSettings_->scale);
}

void TMeridaneMainWindow::RestoreDatums() {
    varnel::SetDatum(windows_.fd->DatumA(), shownSettings_->blueDatum);
    varnel::SetDatum(windows_.fd->DatumB(), shownSettings_->greenDatum);
}

void TMeridaneMainWindow::RestoreTmParameters() {
    windows_.fTMParameters->SetParameters(
        varnel::LoadTmParameters(varnel::TIniFile(windows_.Environment.iniFile)));
    GrPar->setText(varnel::TmParameterCaption(windows_.fTMParameters->Parameters()));
}

void TMeridaneMainWindow::RestoreDatumNames() {
    const auto choosers = DatumChoosers();
    for (size_t i = 0; i < choosers.size(); ++i)
        choosers[i]->setText(shownSettings_->datumNames[i]);
}

void TMeridaneMainWindow::RestoreTransformedValues() {
    const auto edits = TransformedValueEdits();
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(shownSettings_->transformedValues[i]);
}

void TMeridaneMainWindow::RestorePageControl() {
    // A page control here always shows a page: an index outside the pages selects the first.
    const int index = shownSettings_->activePageIndex;
    TabDatum->setCurrentIndex(index >= 0 && index < TabDatum->count() ? index : 0);
}

void TMeridaneMainWindow::RestoreCloseToTray() {
    CloseToTray1->setChecked(shownSettings_->closeToTray);
}

void TMeridaneMainWindow::RestoreEcholant() {
    SensorFormatString->setCurrentText(shownSettings_->sensorStringFormat);
    ZeroDepth->setCurrentText(shownSettings_->zeroDepthClean);
}

void TMeridaneMainWindow::CloseSettingsFile() {
    shownSettings_.reset();
}

void TMeridaneMainWindow::ColorDatumChoosers() {
    for (QLineEdit* chooser : DatumChoosers())
        varnel::ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

// ---- writing ----

void TMeridaneMainWindow::ReportSettingsNotWritten() {
    windows_.Dialogs().MessageDlg(
        this, QStringLiteral("The settings could not be saved to \"%1\".").arg(windows_.Environment.iniFile),
        varnel::TMsgDlgType::mtError, varnel::mbOK);
}

void TMeridaneMainWindow::SaveSettings() {
    varnel::TMeridaneSettings s;
    s.affineFileName = AffFileName->text();
    const QLabel* const affine[] = {A0, A1, A2, B0, B1, B2};
    for (size_t i = 0; i < 6; ++i)
        s.affine[i] = affine[i]->text();
    s.similarityFileName = SimilFileName->text();
    s.xso = aa0->text();
    s.yso = aa1->text();
    s.rotation = bb0->text();
    s.scale = bb1->text();
    s.blueDatum = varnel::DatumOf(windows_.fd->DatumA());
    s.greenDatum = varnel::DatumOf(windows_.fd->DatumB());
    const auto choosers = DatumChoosers();
    for (size_t i = 0; i < choosers.size(); ++i)
        s.datumNames[i] = choosers[i]->text();
    const auto edits = TransformedValueEdits();
    for (size_t i = 0; i < edits.size(); ++i)
        s.transformedValues[i] = edits[i]->text();
    s.sensorStringFormat = SensorFormatString->currentText();
    s.zeroDepthClean = ZeroDepth->currentText();
    s.activePageIndex = TabDatum->currentIndex();
    varnel::TIniFile ini(windows_.Environment.iniFile);
    if (!varnel::WriteMeridaneSettings(ini, s)) ReportSettingsNotWritten();
}

void TMeridaneMainWindow::CloseToTray1Click() {
    // The menu has toggled the check; it stays as the user chose even when it cannot be stored.
    varnel::TIniFile ini(windows_.Environment.iniFile);
    if (!varnel::WriteCloseToTray(ini, CloseToTray1->isChecked())) ReportSettingsNotWritten();
}

// ---- datums and choosers ----

void TMeridaneMainWindow::OpenSourceDatum1Click() {
    windows_.fd->Datum1OpenClick();
}
void TMeridaneMainWindow::OpenTargetDatum1Click() {
    windows_.fd->Datum2OpenClick();
}

void TMeridaneMainWindow::ChooserClick(QLineEdit* chooser) {
    varnel::ToggleDatumName(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
    varnel::ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

void TMeridaneMainWindow::Datum1Click() {
    ChooserClick(Datum1);
}
void TMeridaneMainWindow::Datum2Click() {
    ChooserClick(Datum2);
}
void TMeridaneMainWindow::Datum3Click() {
    ChooserClick(Datum3);
}
void TMeridaneMainWindow::Datum4Click() {
    ChooserClick(Datum4);
}
void TMeridaneMainWindow::Datum5Click() {
    ChooserClick(Datum5);
}
void TMeridaneMainWindow::Datum6Click() {
    ChooserClick(Datum6);
}
void TMeridaneMainWindow::Datum7Click() {
    ChooserClick(Datum7);
}
void TMeridaneMainWindow::Datum8Click() {
    ChooserClick(Datum8);
}

void TMeridaneMainWindow::BitBtn1Click() {
    varnel::CycleAngleFormatOfEdits(North, East, windows_.Precisions());
}
void TMeridaneMainWindow::BitBtn5Click() {
    varnel::CycleAngleFormatOfEdits(North1, East1, windows_.Precisions());
}
void TMeridaneMainWindow::BitBtn8Click() {
    varnel::CycleAngleFormatOfEdits(North2, East2, windows_.Precisions());
}
void TMeridaneMainWindow::BitBtn9Click() {
    varnel::CycleAngleFormatOfEdits(North3, East3, windows_.Precisions());
}

// ---- TM parameters ----

void TMeridaneMainWindow::GrParDblClick() {
    windows_.fTMParameters->exec();
    // No confirm or cancel: whatever the fields hold is stored, even when nothing changed.
    const varnel::TTmParameters tm = windows_.fTMParameters->Parameters();
    GrPar->setText(varnel::TmParameterCaption(tm));
    varnel::TIniFile ini(windows_.Environment.iniFile);
    if (!varnel::SaveTmParameters(ini, tm)) ReportSettingsNotWritten();
}

// ---- clipboard ----

void TMeridaneMainWindow::SpeedButton38Click() {
    windows_.fc->Copy(North, East, Height);
}
void TMeridaneMainWindow::SpeedButton40Click() {
    windows_.fc->Copy(ECEFX, ECEFY, ECEFZ);
}
void TMeridaneMainWindow::SpeedButton42Click() {
    windows_.fc->Copy(North1, East1, Height1);
}
void TMeridaneMainWindow::SpeedButton44Click() {
    windows_.fc->Copy(North2, East2, Height2);
}
void TMeridaneMainWindow::SpeedButton24Click() {
    windows_.fc->Copy(North3, East3, Height3);
}
void TMeridaneMainWindow::SpeedButton36Click() {
    windows_.fc->Copy(Easting, Northing, nullptr);
}
void TMeridaneMainWindow::SpeedButton46Click() {
    windows_.fc->Copy(ecefx2, ecefy2, ecefz2);
}
void TMeridaneMainWindow::SpeedButton48Click() {
    windows_.fc->Copy(ecefx3, ecefy3, ecefz3);
}

void TMeridaneMainWindow::SpeedButton37Click() {
    windows_.fc->Paste(North, East, Height);
}
void TMeridaneMainWindow::SpeedButton39Click() {
    windows_.fc->Paste(ECEFX, ECEFY, ECEFZ);
}
void TMeridaneMainWindow::SpeedButton41Click() {
    windows_.fc->Paste(North1, East1, Height1);
}
void TMeridaneMainWindow::SpeedButton43Click() {
    windows_.fc->Paste(North2, East2, Height2);
}
void TMeridaneMainWindow::SpeedButton25Click() {
    windows_.fc->Paste(North3, East3, Height3);
}
void TMeridaneMainWindow::SpeedButton35Click() {
    windows_.fc->Paste(Easting, Northing, nullptr);
}
void TMeridaneMainWindow::SpeedButton45Click() {
    windows_.fc->Paste(ecefx2, ecefy2, ecefz2);
}
void TMeridaneMainWindow::SpeedButton47Click() {
    windows_.fc->Paste(ecefx3, ecefy3, ecefz3);
}
