// The main window's settings file (read and applied when the window is shown, written on a close
// request, "Close To Tray"), the datum menu items and choosers, the angle-form buttons, the TM parameter
// label and the clipboard buttons.
#include "calculator/CoordinateClipboard.h"
#include "calculator/DatumChooser.h"
#include "calculator/DatumDefinition.h"
#include "calculator/GeoForm.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/TMParameters.h"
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

// Connects the two datum menu items, the eight datum choosers (clicks through OnClick), the TM
// caption and the buttons to their handlers, each call wrapped by GuardedSlot with the window
// set's dialogs.
void TGeoForm::ConnectSettingsAndDatums() {
    const auto bind = [this](QAction* action, void (TGeoForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(OpenSourceDatum1, &TGeoForm::OpenSourceDatum1Click);
    bind(OpenTargetDatum1, &TGeoForm::OpenTargetDatum1Click);
    const std::pair<QLineEdit*, void (TGeoForm::*)()> choosers[] = {
        {Datum1, &TGeoForm::Datum1Click}, {Datum2, &TGeoForm::Datum2Click}, {Datum3, &TGeoForm::Datum3Click},
        {Datum4, &TGeoForm::Datum4Click}, {Datum5, &TGeoForm::Datum5Click}, {Datum6, &TGeoForm::Datum6Click},
        {Datum7, &TGeoForm::Datum7Click}, {Datum8, &TGeoForm::Datum8Click},
    };
    // "h = handler" copies the member pointer into the lambda, since a structured binding cannot
    // be captured before C++20.
    for (const auto& [chooser, handler] : choosers)
        varnel::OnClick(chooser, windows_.Dialogs(), [this, h = handler] { (this->*h)(); });
    varnel::OnClick(GrPar, windows_.Dialogs(), [this] { GrParDblClick(); });
    const std::pair<QPushButton*, void (TGeoForm::*)()> buttons[] = {
        {BitBtn1, &TGeoForm::BitBtn1Click},
        {BitBtn5, &TGeoForm::BitBtn5Click},
        {BitBtn8, &TGeoForm::BitBtn8Click},
        {BitBtn9, &TGeoForm::BitBtn9Click},
        {SpeedButton38, &TGeoForm::SpeedButton38Click},
        {SpeedButton40, &TGeoForm::SpeedButton40Click},
        {SpeedButton42, &TGeoForm::SpeedButton42Click},
        {SpeedButton44, &TGeoForm::SpeedButton44Click},
        {SpeedButton24, &TGeoForm::SpeedButton24Click},
        {SpeedButton36, &TGeoForm::SpeedButton36Click},
        {SpeedButton46, &TGeoForm::SpeedButton46Click},
        {SpeedButton48, &TGeoForm::SpeedButton48Click},
        {SpeedButton37, &TGeoForm::SpeedButton37Click},
        {SpeedButton39, &TGeoForm::SpeedButton39Click},
        {SpeedButton41, &TGeoForm::SpeedButton41Click},
        {SpeedButton43, &TGeoForm::SpeedButton43Click},
        {SpeedButton25, &TGeoForm::SpeedButton25Click},
        {SpeedButton35, &TGeoForm::SpeedButton35Click},
        {SpeedButton45, &TGeoForm::SpeedButton45Click},
        {SpeedButton47, &TGeoForm::SpeedButton47Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, h = handler] { (this->*h)(); }));
}

// The order is fixed: the i-th chooser pairs with datumNames[i] both when restoring and when
// saving.
std::array<QLineEdit*, 8> TGeoForm::DatumChoosers() const {
    return {Datum1, Datum2, Datum3, Datum4, Datum5, Datum6, Datum7, Datum8};
}

// Twenty-three edits in the order of transformedValues; RestoreTransformedValues and SaveSettings
// both index by this order, so an edit added here takes the same place in both.
std::array<QLineEdit*, 23> TGeoForm::TransformedValueEdits() const {
    return {North,    East,   Height, ECEFX,   ECEFY,  ECEFZ,  North1,  East1,
            Height1,  North2, East2,  Height2, North3, East3,  Height3, Easting,
            Northing, ecefx2, ecefy2, ecefz2,  ecefx3, ecefy3, ecefz3};
}

// ---- show steps ----

void TGeoForm::OpenSettingsFile() {
    // The show steps must run between OpenSettingsFile and CloseSettingsFile: every Restore step
    // reads shownSettings_, which is empty before the first and after the second.
    shownSettings_ = varnel::ReadMeridaneSettings(varnel::TIniFile(windows_.Environment.iniFile));
}

void TGeoForm::RestoreAffine() {
    AffFileName->setText(shownSettings_->affineFileName);
    QLabel* const labels[] = {A0, A1, A2, B0, B1, B2};
    for (size_t i = 0; i < 6; ++i)
        labels[i]->setText(shownSettings_->affine[i]);
}

void TGeoForm::RestoreSimilarity() {
    SimilFileName->setText(shownSettings_->similarityFileName);
    aa0->setText(shownSettings_->xso);
    aa1->setText(shownSettings_->yso);
    bb0->setText(shownSettings_->rotation);
    bb1->setText(shownSettings_->scale);
}

void TGeoForm::RestoreDatums() {
    // SetDatum writes field by field, and each changed text resets the eight choosers, so chooser
    // names restored before this step would be reset by it.
    varnel::SetDatum(windows_.fd->DatumA(), shownSettings_->blueDatum);
    varnel::SetDatum(windows_.fd->DatumB(), shownSettings_->greenDatum);
}

void TGeoForm::RestoreTmParameters() {
    // The TM parameters come from the ini file directly, not from shownSettings_, and the caption
    // is built from what the parameter window holds afterwards.
    windows_.fTMParameters->SetParameters(
        varnel::LoadTmParameters(varnel::TIniFile(windows_.Environment.iniFile)));
    GrPar->setText(varnel::TmParameterCaption(windows_.fTMParameters->Parameters()));
}

void TGeoForm::RestoreDatumNames() {
    const auto choosers = DatumChoosers();
    for (size_t i = 0; i < choosers.size(); ++i)
        choosers[i]->setText(shownSettings_->datumNames[i]);
}

void TGeoForm::RestoreTransformedValues() {
    const auto edits = TransformedValueEdits();
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(shownSettings_->transformedValues[i]);
}

void TGeoForm::RestorePageControl() {
    // A page control here always shows a page: an index outside the pages selects the first.
    const int index = shownSettings_->activePageIndex;
    // With 7 pages, a stored 9 or -1 selects page 0.
    TabDatum->setCurrentIndex(index >= 0 && index < TabDatum->count() ? index : 0);
}

void TGeoForm::RestoreCloseToTray() {
    CloseToTray1->setChecked(shownSettings_->closeToTray);
}

void TGeoForm::RestoreEcholant() {
    // setCurrentText selects a matching item; with no match a non-editable combo box keeps its
    // current item.
    SensorFormatString->setCurrentText(shownSettings_->sensorStringFormat);
    ZeroDepth->setCurrentText(shownSettings_->zeroDepthClean);
}

void TGeoForm::CloseSettingsFile() {
    // Drops the read settings; a Restore step after this has nothing to read.
    shownSettings_.reset();
}

// Colours each chooser by comparing its name with the two datum names in the datum window.
void TGeoForm::ColorDatumChoosers() {
    for (QLineEdit* chooser : DatumChoosers())
        varnel::ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

// ---- writing ----

void TGeoForm::ReportSettingsNotWritten() {
    windows_.Dialogs().MessageDlg(
        this, QStringLiteral("The settings could not be saved to \"%1\".").arg(windows_.Environment.iniFile),
        varnel::TMsgDlgType::mtError, varnel::mbOK);
}

// Gathers everything the show steps restore except the TM parameters and Close To Tray, which
// their own handlers write at once; writes it all together and only reports a failure.
void TGeoForm::SaveSettings() {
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
    // Datum A is stored as blueDatum and Datum B as greenDatum, the same mapping RestoreDatums
    // reads back.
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

void TGeoForm::CloseToTray1Click() {
    // The menu has toggled the check; it stays as the user chose even when it cannot be stored.
    varnel::TIniFile ini(windows_.Environment.iniFile);
    // Writes only this one key, at once, rather than waiting for the close request's SaveSettings.
    if (!varnel::WriteCloseToTray(ini, CloseToTray1->isChecked())) ReportSettingsNotWritten();
}

// ---- datums and choosers ----

void TGeoForm::OpenSourceDatum1Click() {
    // The source item opens into Datum A, the target item into Datum B.
    windows_.fd->Datum1OpenClick();
}
void TGeoForm::OpenTargetDatum1Click() {
    windows_.fd->Datum2OpenClick();
}

// ToggleDatumName changes the chooser's name using the two datum names, then ColorDatumEdit
// recolours it so that name and colour agree.
void TGeoForm::ChooserClick(QLineEdit* chooser) {
    varnel::ToggleDatumName(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
    varnel::ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

void TGeoForm::Datum1Click() {
    ChooserClick(Datum1);
}
void TGeoForm::Datum2Click() {
    ChooserClick(Datum2);
}
void TGeoForm::Datum3Click() {
    ChooserClick(Datum3);
}
void TGeoForm::Datum4Click() {
    ChooserClick(Datum4);
}
void TGeoForm::Datum5Click() {
    ChooserClick(Datum5);
}
void TGeoForm::Datum6Click() {
    ChooserClick(Datum6);
}
void TGeoForm::Datum7Click() {
    ChooserClick(Datum7);
}
void TGeoForm::Datum8Click() {
    ChooserClick(Datum8);
}

// Each button cycles the angle form of one North/East pair of edits.
void TGeoForm::BitBtn1Click() {
    varnel::CycleAngleFormatOfEdits(North, East);
}
void TGeoForm::BitBtn5Click() {
    varnel::CycleAngleFormatOfEdits(North1, East1);
}
void TGeoForm::BitBtn8Click() {
    varnel::CycleAngleFormatOfEdits(North2, East2);
}
void TGeoForm::BitBtn9Click() {
    varnel::CycleAngleFormatOfEdits(North3, East3);
}

// ---- TM parameters ----

void TGeoForm::GrParDblClick() {
    // exec is modal, so the caption and the ini file are written only after the parameter window
    // closes.
    windows_.fTMParameters->exec();
    // No confirm or cancel: whatever the fields hold is stored, even when nothing changed.
    const varnel::TTmParameters tm = windows_.fTMParameters->Parameters();
    GrPar->setText(varnel::TmParameterCaption(tm));
    varnel::TIniFile ini(windows_.Environment.iniFile);
    // A failed write leaves the new caption and parameters in place and only reports it.
    if (!varnel::SaveTmParameters(ini, tm)) ReportSettingsNotWritten();
}

// ---- clipboard ----

void TGeoForm::SpeedButton38Click() {
    // Each copy button hands one row of edits to the clipboard window.
    windows_.fc->Copy(North, East, Height);
}
void TGeoForm::SpeedButton40Click() {
    windows_.fc->Copy(ECEFX, ECEFY, ECEFZ);
}
void TGeoForm::SpeedButton42Click() {
    windows_.fc->Copy(North1, East1, Height1);
}
void TGeoForm::SpeedButton44Click() {
    windows_.fc->Copy(North2, East2, Height2);
}
void TGeoForm::SpeedButton24Click() {
    windows_.fc->Copy(North3, East3, Height3);
}
// The UTM pair has no height edit, so nullptr stands in its place.
void TGeoForm::SpeedButton36Click() {
    windows_.fc->Copy(Easting, Northing, nullptr);
}
void TGeoForm::SpeedButton46Click() {
    windows_.fc->Copy(ecefx2, ecefy2, ecefz2);
}
void TGeoForm::SpeedButton48Click() {
    windows_.fc->Copy(ecefx3, ecefy3, ecefz3);
}

// Each paste button fills one row of edits from the clipboard window, the mirror of the copy
// buttons above.
void TGeoForm::SpeedButton37Click() {
    windows_.fc->Paste(North, East, Height);
}
void TGeoForm::SpeedButton39Click() {
    windows_.fc->Paste(ECEFX, ECEFY, ECEFZ);
}
void TGeoForm::SpeedButton41Click() {
    windows_.fc->Paste(North1, East1, Height1);
}
void TGeoForm::SpeedButton43Click() {
    windows_.fc->Paste(North2, East2, Height2);
}
void TGeoForm::SpeedButton25Click() {
    windows_.fc->Paste(North3, East3, Height3);
}
void TGeoForm::SpeedButton35Click() {
    // As with the copy, the UTM pair passes nullptr for the height.
    windows_.fc->Paste(Easting, Northing, nullptr);
}
void TGeoForm::SpeedButton45Click() {
    windows_.fc->Paste(ecefx2, ecefy2, ecefz2);
}
void TGeoForm::SpeedButton47Click() {
    windows_.fc->Paste(ecefx3, ecefy3, ecefz3);
}
