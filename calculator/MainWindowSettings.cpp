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

namespace varnel {

// Connects the two datum menu items, the eight datum choosers, the TM caption, the four angle-form
// buttons and the eight clipboard pairs to their handlers, each wrapped in GuardedSlot or OnClick
// with the window's dialogs. It reads the page structs' pointers, which stay null until the page
// builders have filled them.
void TMeridaneMainWindow::ConnectSettingsAndDatums() {
    // bind takes a member-function pointer, so every menu item calls its handler on this window
    // through the same guarded wrapper.
    const auto bind = [this](QAction* action, void (TMeridaneMainWindow::*handler)()) {
        connect(action, &QAction::triggered, this,
                GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    bind(OpenSourceDatum1, &TMeridaneMainWindow::OpenSourceDatum1Click);
    bind(OpenTargetDatum1, &TMeridaneMainWindow::OpenTargetDatum1Click);
    // Each lambda captures its own edit, so ChooserClick knows which of the eight choosers was
    // clicked.
    for (QLineEdit* chooser : DatumChoosers())
        OnClick(chooser, windows_.Dialogs(), [this, chooser] { ChooserClick(chooser); });
    OnClick(tmPage.GrPar, windows_.Dialogs(), [this] { GrParDblClick(); });
    // Each angle-form button is paired with the handler that cycles the North and East edits of
    // its own panel.
    const std::pair<QPushButton*, void (TMeridaneMainWindow::*)()> buttons[] = {
        {ecefPage.angleFormat, &TMeridaneMainWindow::EcefAngleFormatClick},
        {datumPage.sourceAngleFormat, &TMeridaneMainWindow::DatumSourceAngleFormatClick},
        {datumPage.targetAngleFormat, &TMeridaneMainWindow::DatumTargetAngleFormatClick},
        {tmPage.angleFormat, &TMeridaneMainWindow::TmAngleFormatClick},
    };
    // The init-capture copies the member pointer into the lambda, which outlives the local buttons
    // array it comes from.
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                GuardedSlot(windows_.Dialogs(), [this, h = handler] { (this->*h)(); }));
    // The clipboard buttons of the eight coordinate panels: copy, paste and the panel's fields.
    struct TClipboardPair {
        QPushButton* copy;
        QPushButton* paste;
        std::array<QLineEdit*, 3> fields;
    };
    // The TM projected panel has only Easting and Northing, so its third field is null and is
    // passed as null to Copy and Paste.
    const TClipboardPair pairs[] = {
        {ecefPage.copyGeographic, ecefPage.pasteGeographic, {ecefPage.North, ecefPage.East, ecefPage.Height}},
        {ecefPage.copyEcef, ecefPage.pasteEcef, {ecefPage.ECEFX, ecefPage.ECEFY, ecefPage.ECEFZ}},
        {datumPage.copySource, datumPage.pasteSource, {datumPage.North1, datumPage.East1, datumPage.Height1}},
        {datumPage.copyTarget, datumPage.pasteTarget, {datumPage.North2, datumPage.East2, datumPage.Height2}},
        {tmPage.copyGeographic, tmPage.pasteGeographic, {tmPage.North3, tmPage.East3, tmPage.Height3}},
        {tmPage.copyProjected, tmPage.pasteProjected, {tmPage.Easting, tmPage.Northing, nullptr}},
        {xyzPage.copySource, xyzPage.pasteSource, {xyzPage.ecefx2, xyzPage.ecefy2, xyzPage.ecefz2}},
        {xyzPage.copyTarget, xyzPage.pasteTarget, {xyzPage.ecefx3, xyzPage.ecefy3, xyzPage.ecefz3}},
    };
    // The three pointers are copied into each lambda because pairs is local and is gone once this
    // function returns.
    for (const TClipboardPair& pair : pairs) {
        QLineEdit* const a = pair.fields[0];
        QLineEdit* const b = pair.fields[1];
        QLineEdit* const c = pair.fields[2];
        connect(pair.copy, &QPushButton::clicked, this,
                GuardedSlot(windows_.Dialogs(), [this, a, b, c] { windows_.fc->Copy(a, b, c); }));
        connect(pair.paste, &QPushButton::clicked, this,
                GuardedSlot(windows_.Dialogs(), [this, a, b, c] { windows_.fc->Paste(a, b, c); }));
    }
}

// The order matches DatumNameKeys by position: index 0 is stored as ECEF_Left and index 7 as
// XYZTr_Right. Reordering one list without the other would move the saved names between choosers.
std::array<QLineEdit*, 8> TMeridaneMainWindow::DatumChoosers() const {
    return {ecefPage.leftDatum, ecefPage.rightDatum, datumPage.leftDatum, datumPage.rightDatum,
            tmPage.leftDatum,   tmPage.rightDatum,   xyzPage.leftDatum,   xyzPage.rightDatum};
}

// The order matches TransformedValueKeys by position. For example, index 12 (tmPage.North3) is
// stored as UTMTLat0 and index 22 (xyzPage.ecefz3) as XYZTZ2.
std::array<QLineEdit*, 23> TMeridaneMainWindow::TransformedValueEdits() const {
    return {ecefPage.North,  ecefPage.East,     ecefPage.Height, ecefPage.ECEFX,    ecefPage.ECEFY,
            ecefPage.ECEFZ,  datumPage.North1,  datumPage.East1, datumPage.Height1, datumPage.North2,
            datumPage.East2, datumPage.Height2, tmPage.North3,   tmPage.East3,      tmPage.Height3,
            tmPage.Easting,  tmPage.Northing,   xyzPage.ecefx2,  xyzPage.ecefy2,    xyzPage.ecefz2,
            xyzPage.ecefx3,  xyzPage.ecefy3,    xyzPage.ecefz3};
}

// ---- show steps ----

void TMeridaneMainWindow::OpenSettingsFile() {
    // The values read here stay in shownSettings_ until CloseSettingsFile, so every Restore step
    // that reads shownSettings_ has to run between the two.
    shownSettings_ = ReadMeridaneSettings(TIniFile(windows_.Environment.iniFile));
}

void TMeridaneMainWindow::RestoreAffine() {
    affinePage.AffFileName->setText(shownSettings_->affineFileName);
    // The labels are listed in the order of the affine keys, A0 to B2, so labels[i] receives
    // affine[i].
    QLabel* const labels[] = {affinePage.A0, affinePage.A1, affinePage.A2,
                              affinePage.B0, affinePage.B1, affinePage.B2};
    for (size_t i = 0; i < 6; ++i)
        labels[i]->setText(shownSettings_->affine[i]);
}

void TMeridaneMainWindow::RestoreSimilarity() {
    similarityPage.SimilFileName->setText(shownSettings_->similarityFileName);
    // aa0 and aa1 show Xso and Yso, bb0 the rotation and bb1 the scale. SaveSettings reads them
    // back into the same fields.
    similarityPage.aa0->setText(shownSettings_->xso);
    similarityPage.aa1->setText(shownSettings_->yso);
    similarityPage.bb0->setText(shownSettings_->rotation);
    similarityPage.bb1->setText(shownSettings_->scale);
}

void TMeridaneMainWindow::RestoreDatums() {
    // DatumA is restored from the BlueDatum section and DatumB from GreenDatum, the same pairing
    // SaveSettings writes.
    varnel::SetDatum(windows_.fd->DatumA(), shownSettings_->blueDatum);
    varnel::SetDatum(windows_.fd->DatumB(), shownSettings_->greenDatum);
}

void TMeridaneMainWindow::RestoreTmParameters() {
    // Unlike the other Restore steps, this one reads the ini file itself instead of
    // shownSettings_, so it does not depend on OpenSettingsFile.
    windows_.fTMParameters->SetParameters(LoadTmParameters(TIniFile(windows_.Environment.iniFile)));
    tmPage.GrPar->setText(TmParameterCaption(windows_.fTMParameters->Parameters()));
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
    // With nine pages, for example, a stored 9 or -1 selects page 0, while a stored 4 selects page
    // 4.
    TabDatum->setCurrentIndex(index >= 0 && index < TabDatum->count() ? index : 0);
}

void TMeridaneMainWindow::RestoreCloseToTray() {
    CloseToTray1->setChecked(shownSettings_->closeToTray);
}

void TMeridaneMainWindow::RestoreEcholant() {
    echolantPage.SensorFormatString->setCurrentText(shownSettings_->sensorStringFormat);
    // For a combo box that is not editable, Qt changes the selection only when the text matches an
    // item, so an unknown stored text leaves the current item selected.
    echolantPage.ZeroDepth->setCurrentText(shownSettings_->zeroDepthClean);
}

void TMeridaneMainWindow::CloseSettingsFile() {
    // After this, Restore steps that read shownSettings_ must not run.
    shownSettings_.reset();
}

void TMeridaneMainWindow::ColorDatumChoosers() {
    // Recolors all eight choosers against the current target and source datum names.
    for (QLineEdit* chooser : DatumChoosers())
        ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

// ---- writing ----

void TMeridaneMainWindow::ReportSettingsNotWritten() {
    // The message includes the ini path, so the user sees which file could not be written.
    windows_.Dialogs().MessageDlg(
        this, QStringLiteral("The settings could not be saved to \"%1\".").arg(windows_.Environment.iniFile),
        TMsgDlgType::mtError, mbOK);
}

// Gathers the page values into one TMeridaneSettings and writes them in one pass. The
// close-to-tray flag and the TM parameters are not part of it; CloseToTray1Click and GrParDblClick
// store those.
void TMeridaneMainWindow::SaveSettings() {
    TMeridaneSettings s;
    s.affineFileName = affinePage.AffFileName->text();
    const QLabel* const affine[] = {affinePage.A0, affinePage.A1, affinePage.A2,
                                    affinePage.B0, affinePage.B1, affinePage.B2};
    for (size_t i = 0; i < 6; ++i)
        s.affine[i] = affine[i]->text();
    s.similarityFileName = similarityPage.SimilFileName->text();
    s.xso = similarityPage.aa0->text();
    s.yso = similarityPage.aa1->text();
    s.rotation = similarityPage.bb0->text();
    s.scale = similarityPage.bb1->text();
    s.blueDatum = varnel::DatumOf(windows_.fd->DatumA());
    s.greenDatum = varnel::DatumOf(windows_.fd->DatumB());
    const auto choosers = DatumChoosers();
    for (size_t i = 0; i < choosers.size(); ++i)
        s.datumNames[i] = choosers[i]->text();
    const auto edits = TransformedValueEdits();
    for (size_t i = 0; i < edits.size(); ++i)
        s.transformedValues[i] = edits[i]->text();
    s.sensorStringFormat = echolantPage.SensorFormatString->currentText();
    s.zeroDepthClean = echolantPage.ZeroDepth->currentText();
    s.activePageIndex = TabDatum->currentIndex();
    TIniFile ini(windows_.Environment.iniFile);
    // A failed write shows one error dialog, and the window's values stay as they are.
    if (!WriteMeridaneSettings(ini, s)) ReportSettingsNotWritten();
}

void TMeridaneMainWindow::CloseToTray1Click() {
    // The menu has toggled the check; it stays as the user chose even when it cannot be stored.
    TIniFile ini(windows_.Environment.iniFile);
    // Only the CloseToTray key is written here, independently of SaveSettings.
    if (!WriteCloseToTray(ini, CloseToTray1->isChecked())) ReportSettingsNotWritten();
}

// ---- datums and choosers ----

void TMeridaneMainWindow::OpenSourceDatum1Click() {
    windows_.fd->Datum1OpenClick();
}
void TMeridaneMainWindow::OpenTargetDatum1Click() {
    windows_.fd->Datum2OpenClick();
}

void TMeridaneMainWindow::ChooserClick(QLineEdit* chooser) {
    // The name is toggled first so that the coloring reflects the new name, not the old one.
    ToggleDatumName(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
    ColorDatumEdit(chooser, windows_.fd->TargetDatumName, windows_.fd->SourceDatumName);
}

void TMeridaneMainWindow::EcefAngleFormatClick() {
    // Only North and East change form; Height is not an angle.
    CycleAngleFormatOfEdits(ecefPage.North, ecefPage.East, windows_.Precisions());
}
void TMeridaneMainWindow::DatumSourceAngleFormatClick() {
    CycleAngleFormatOfEdits(datumPage.North1, datumPage.East1, windows_.Precisions());
}
void TMeridaneMainWindow::DatumTargetAngleFormatClick() {
    CycleAngleFormatOfEdits(datumPage.North2, datumPage.East2, windows_.Precisions());
}
void TMeridaneMainWindow::TmAngleFormatClick() {
    CycleAngleFormatOfEdits(tmPage.North3, tmPage.East3, windows_.Precisions());
}

// ---- TM parameters ----

void TMeridaneMainWindow::GrParDblClick() {
    // exec blocks until the TM parameter dialog is closed.
    windows_.fTMParameters->exec();
    // No confirm or cancel: whatever the fields hold is stored, even when nothing changed.
    const TTmParameters tm = windows_.fTMParameters->Parameters();
    tmPage.GrPar->setText(TmParameterCaption(tm));
    TIniFile ini(windows_.Environment.iniFile);
    // The parameters are written to the UTM section here, separately from SaveSettings.
    if (!SaveTmParameters(ini, tm)) ReportSettingsNotWritten();
}

} // namespace varnel
