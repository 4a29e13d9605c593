// The sixteen arrow buttons of the conversion pages: they collect the texts and call the page
// conversions (PageConversions.h).
#include "calculator/CoordinateFiles.h"
#include "calculator/DatumChooser.h"
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PageConversions.h"
#include "calculator/ParameterTexts.h"
#include "calculator/ProgressWindow.h"
#include "calculator/StringGrid.h"
#include "calculator/TmParametersWindow.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <climits>

using varnel::TPageConversion;

namespace {

using Fields = std::array<QLineEdit*, 3>;

} // namespace

QLineEdit* TMeridaneMainWindow::Chooser(int n) const {
    QLineEdit* const choosers[] = {Datum1, Datum2, Datum3, Datum4, Datum5, Datum6, Datum7, Datum8};
    return choosers[n - 1];
}

varnel::TConversionTexts TMeridaneMainWindow::ConversionTexts(TPageConversion conversion) const {
    const varnel::TDatumEdits a = windows_.fd->DatumA();
    const varnel::TDatumEdits b = windows_.fd->DatumB();
    const varnel::TChooserPair pair = varnel::DatumChoosers(conversion);
    varnel::TConversionTexts texts;
    if (varnel::IsTmConversion(conversion)) {
        const varnel::TChooserPair e = varnel::EllipsoidChoosers();
        texts.ellipsoid = varnel::BuildEllipsoidParamString(a, b, Chooser(e.first), Chooser(e.second));
    }
    texts.datum = varnel::BuildDatumParamString(a, b, Chooser(pair.first), Chooser(pair.second));
    if (varnel::IsTmConversion(conversion))
        texts.tm = varnel::BuildTmParamString(windows_.fTMParameters->Parameters());
    return texts;
}

void TMeridaneMainWindow::ConvertPointFields(TPageConversion conversion, const Fields& source,
                                             const Fields& target) {
    std::array<QString, 3> in;
    for (int i = 0; i < 3; ++i)
        if (source[static_cast<size_t>(i)])
            in[static_cast<size_t>(i)] = source[static_cast<size_t>(i)]->text();
    std::array<QString, 3> out;
    if (!varnel::ConvertFields(conversion, in, ConversionTexts(conversion), windows_.Precisions(), out))
        return;
    for (int i = 0; i < varnel::ResultCount(conversion); ++i)
        target[static_cast<size_t>(i)]->setText(out[static_cast<size_t>(i)]);
}

void TMeridaneMainWindow::ConvertGridRows(TPageConversion conversion, TStringGrid* source,
                                          TStringGrid* target) {
    if (!source || !target) return; // the grids exist once they are generated
    TProgressWindow& progress = *windows_.fProgressBar;
    const int n = source->RowCount();
    progress.Start(n);
    ClearGrid(target);
    struct Hide {
        TProgressWindow& p;
        ~Hide() { p.Finish(0); }
    } hide{progress};
    if (n <= 1) return;
    const varnel::TConversionTexts texts = ConversionTexts(conversion);
    std::vector<varnel::TGridRow> rows(static_cast<size_t>(n - 1));
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = source->Cells(c, r);
    std::vector<varnel::TGridRow> out;
    if (!varnel::ConvertGrid(conversion, rows, texts, windows_.Precisions(), out,
                             [&](long long i) { progress.Step(static_cast<int>(i)); }))
        return;
    target->BeginUpdate();
    target->SetRowCount(n);
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            target->SetCells(c, r, out[static_cast<size_t>(r - 1)][static_cast<size_t>(c)]);
    target->EndUpdate();
}

void TMeridaneMainWindow::ConnectConversions() {
    const auto on = [this](QPushButton* button, void (TMeridaneMainWindow::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
    };
    on(SpeedButton1, &TMeridaneMainWindow::SpeedButton1Click);
    on(SpeedButton2, &TMeridaneMainWindow::SpeedButton2Click);
    on(SpeedButton3, &TMeridaneMainWindow::SpeedButton3Click);
    on(SpeedButton4, &TMeridaneMainWindow::SpeedButton4Click);
    on(SpeedButton5, &TMeridaneMainWindow::SpeedButton5Click);
    on(SpeedButton6, &TMeridaneMainWindow::SpeedButton6Click);
    on(SpeedButton7, &TMeridaneMainWindow::SpeedButton7Click);
    on(SpeedButton8, &TMeridaneMainWindow::SpeedButton8Click);
    on(SpeedButton9, &TMeridaneMainWindow::SpeedButton9Click);
    on(SpeedButton10, &TMeridaneMainWindow::SpeedButton10Click);
    on(SpeedButton11, &TMeridaneMainWindow::SpeedButton11Click);
    on(SpeedButton12, &TMeridaneMainWindow::SpeedButton12Click);
    on(SpeedButton13, &TMeridaneMainWindow::SpeedButton13Click);
    on(SpeedButton14, &TMeridaneMainWindow::SpeedButton14Click);
    on(SpeedButton15, &TMeridaneMainWindow::SpeedButton15Click);
    on(SpeedButton16, &TMeridaneMainWindow::SpeedButton16Click);
}

void TMeridaneMainWindow::SpeedButton1Click() {
    ConvertPointFields(TPageConversion::GeographicToEcef, {North, East, Height}, {ECEFX, ECEFY, ECEFZ});
}
void TMeridaneMainWindow::SpeedButton2Click() {
    ConvertPointFields(TPageConversion::EcefToGeographic, {ECEFX, ECEFY, ECEFZ}, {North, East, Height});
}
void TMeridaneMainWindow::SpeedButton3Click() {
    ConvertGridRows(TPageConversion::GeographicToEcef, ecefDMSgrd, ecefECEFgrd);
}
void TMeridaneMainWindow::SpeedButton4Click() {
    ConvertGridRows(TPageConversion::EcefToGeographic, ecefECEFgrd, ecefDMSgrd);
}
void TMeridaneMainWindow::SpeedButton5Click() {
    ConvertPointFields(TPageConversion::DatumForward, {North1, East1, Height1}, {North2, East2, Height2});
}
void TMeridaneMainWindow::SpeedButton6Click() {
    ConvertPointFields(TPageConversion::DatumReverse, {North2, East2, Height2}, {North1, East1, Height1});
}
void TMeridaneMainWindow::SpeedButton7Click() {
    ConvertGridRows(TPageConversion::DatumForward, datumTrGrid1, datumTrGrid2);
}
void TMeridaneMainWindow::SpeedButton8Click() {
    ConvertGridRows(TPageConversion::DatumReverse, datumTrGrid2, datumTrGrid1);
}
void TMeridaneMainWindow::SpeedButton9Click() {
    ConvertPointFields(TPageConversion::GeographicToTm, {North3, East3, nullptr},
                       {Easting, Northing, nullptr});
}
void TMeridaneMainWindow::SpeedButton10Click() {
    ConvertPointFields(TPageConversion::TmToGeographic, {Easting, Northing, nullptr},
                       {North3, East3, nullptr});
}
void TMeridaneMainWindow::SpeedButton11Click() {
    ConvertGridRows(TPageConversion::GeographicToTm, utmDMS, utmEN);
}
void TMeridaneMainWindow::SpeedButton12Click() {
    ConvertGridRows(TPageConversion::TmToGeographic, utmEN, utmDMS);
}
void TMeridaneMainWindow::SpeedButton13Click() {
    ConvertPointFields(TPageConversion::EcefDatumForward, {ecefx2, ecefy2, ecefz2}, {ecefx3, ecefy3, ecefz3});
}
void TMeridaneMainWindow::SpeedButton14Click() {
    ConvertPointFields(TPageConversion::EcefDatumReverse, {ecefx3, ecefy3, ecefz3}, {ecefx2, ecefy2, ecefz2});
}
void TMeridaneMainWindow::SpeedButton15Click() {
    ConvertGridRows(TPageConversion::EcefDatumForward, grdEcef2, grdEcef3);
}
void TMeridaneMainWindow::SpeedButton16Click() {
    ConvertGridRows(TPageConversion::EcefDatumReverse, grdEcef3, grdEcef2);
}

// The batch open buttons beside the conversion and fitting grids (BatchConversion.h).
TStringGrid* TMeridaneMainWindow::BatchGrid(const varnel::TBatchMember& member) const {
    return findChild<TStringGrid*>(QString::fromLatin1(member.grid));
}

void TMeridaneMainWindow::LoadBatchGrid(const varnel::TBatchMember& member, const QString& path,
                                        TStringGrid* grid) {
    varnel::TCoordinateLoad load;
    switch (member.input) {
    case varnel::TBatchInput::Ecef:
        varnel::LoadPoint3File(path, grid->Model(), windows_.Precisions(), &load);
        break;
    case varnel::TBatchInput::Planar:
        varnel::LoadPoint2File(path, grid->Model(), windows_.Precisions(), &load);
        break;
    case varnel::TBatchInput::Geographic:
        varnel::LoadGeographicFile(path, grid->Model(), windows_.Precisions(), nullptr, &load);
        if (load.notGeographic) windows_.Dialogs().ShowMessage(this, varnel::kNotGeographicMessage);
        break;
    }
    ShowSkippedLines(load);
}

void TMeridaneMainWindow::RunBatchMember(const varnel::TBatchMember& member) {
    varnel::TDialogSeam& dialogs = windows_.Dialogs();
    OpenDialog1.Title = member.openTitle;
    if (!OpenDialog1.Execute(this, false, windows_.Dialogs())) return;
    const QString path = OpenDialog1.FileName;
    const long long n = varnel::CountBatchLines(path);
    if (n < 0) return dialogs.ShowMessage(this, QStringLiteral("Cannot open input file"));
    if (n == 0) return dialogs.ShowMessage(this, QStringLiteral("Input file is empty"));
    TStringGrid* grid = BatchGrid(member);
    const bool fitted = member.fitted != varnel::TFittedTransform::None;
    if (!fitted) ClearGrid(grid);
    if (n <= varnel::kBatchGridLimit) {
        if (grid) LoadBatchGrid(member, path, grid);
        SetStatusText(2, QStringLiteral("%1 (%2 lines)").arg(path).arg(n));
        return;
    }
    const std::vector<varnel::TPreviewRow> preview =
        varnel::PreviewBatchFile(member, path, windows_.Precisions());
    if (grid) {
        grid->BeginUpdate();
        grid->SetRowCount(varnel::kBatchPreviewRows + 1);
        for (size_t r = 0; r < preview.size(); ++r)
            for (int c = 0; c < 4; ++c)
                if (preview[r][static_cast<size_t>(c)])
                    grid->SetCells(c, static_cast<int>(r) + 1, *preview[r][static_cast<size_t>(c)]);
        grid->EndUpdate();
    }
    SetStatusText(2, QStringLiteral("%1 (%2 lines - PREVIEW ONLY)").arg(path).arg(n));
    Status->repaint();
    if (dialogs.MessageBox(this, varnel::LargeFileQuestion(member, n), QStringLiteral("Large File Detected"),
                           varnel::MB_YESNO | varnel::MB_ICONQUESTION) != varnel::IDYES)
        return;
    SDtxt.Title = member.saveTitle;
    if (!SDtxt.Execute(this, true, windows_.Dialogs())) return;
    const QString outPath = SDtxt.FileName;
    varnel::TBatchParameters parameters;
    switch (member.fitted) {
    case varnel::TFittedTransform::None:
        parameters.texts = ConversionTexts(member.conversion);
        break;
    case varnel::TFittedTransform::AffineForward:
    case varnel::TFittedTransform::AffineReverse:
        for (QLabel* l : {A0, A1, A2, B0, B1, B2})
            parameters.captions << l->text();
        break;
    default:
        for (QLabel* l : {aa0, aa1, bb0, bb1})
            parameters.captions << l->text();
    }
    TProgressWindow& progress = *windows_.fProgressBar;
    progress.Start(static_cast<int>(std::min<long long>(n, INT_MAX)));
    const bool tm = member.Tm();
    const varnel::TBatchResult result = varnel::ConvertBatchFile(
        member, path, outPath,
        std::string(1, varnel::SeparatorOfKind(varnel::SeparatorFromFilterIndex(SDtxt.FilterIndex))),
        parameters, windows_.Precisions(), n, [&](long long k) {
            progress.Step(static_cast<int>(std::min<long long>(k, INT_MAX)));
            // The window repaints but takes no input: no second run, purge or close starts mid-run.
            if (tm) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    const QString text = varnel::BatchResultText(member, result, outPath);
    if (tm && result.status == varnel::TBatchStatus::Converted) {
        progress.Finish(static_cast<int>(std::min<long long>(n, INT_MAX)));
        SetStatusText(2, varnel::BatchResultText(member, {}, outPath));
        Status->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Skipped or missing lines are told in a message, not hidden in the status bar.
        if (text != StatusText(2)) dialogs.ShowMessage(this, text);
        return;
    }
    progress.Finish(0);
    dialogs.ShowMessage(this, text);
}

void TMeridaneMainWindow::ConnectBatchButtons() {
    const std::vector<varnel::TBatchMember>& members = varnel::BatchMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        const varnel::TBatchMember* member = &members[i];
        auto* button = findChild<QPushButton*>(QString::fromLatin1(member->handler).chopped(5));
        if (!button) continue;
        connect(button, &QPushButton::clicked, this,
                varnel::GuardedSlot(windows_.Dialogs(), [this, member] { RunBatchMember(*member); }));
    }
}
