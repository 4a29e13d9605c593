// The fitting pages of the main window: the 2-D affine and similarity fits with their grid
// appliers, the 3-D Helmert estimation and "Set As New Datum". Each handler reads the page's
// cells, calls the calculator library and writes labels, grids and the report back.
#include "calculator/DatumWindow.h"
#include "calculator/HelmertEstimation.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NewDatumWindow.h"
#include "calculator/ProgressWindow.h"
#include "calculator/ReportWindow.h"
#include "calculator/StringGrid.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// A window made for one command: held in its global slot of the window set while it lives, and
// destroyed (the slot emptied) when the command ends, also through an exception.
template <typename W> class TTransientWindow {
  public:
    TTransientWindow(W*& slot, W* window) : slot_(slot), window_(window) { slot_ = window; }
    ~TTransientWindow() { slot_ = nullptr; }
    TTransientWindow(const TTransientWindow&) = delete;
    TTransientWindow& operator=(const TTransientWindow&) = delete;
    W* operator->() const { return window_.get(); }

  private:
    W*& slot_;
    std::unique_ptr<W> window_;
};

// One repaint of a grid for all the writes of its lifetime.
class TGridUpdate {
  public:
    explicit TGridUpdate(TStringGrid* grid) : grid_(grid) { grid_->BeginUpdate(); }
    ~TGridUpdate() { grid_->EndUpdate(); }
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

  private:
    TStringGrid* grid_;
};

// The progress window around an applier: shown with the applier's range at its first report,
// stepped, and hidden at the end of the run whatever happened.
class TProgressRun {
  public:
    explicit TProgressRun(TProgressWindow& window) : window_(window) {}
    ~TProgressRun() { window_.Finish(0); }
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    varnel::ApplyProgress Bar() {
        return [this](int position, int maximum) {
            if (!started_)
                window_.Start(maximum);
            else
                window_.Step(position);
            started_ = true;
        };
    }

  private:
    TProgressWindow& window_;
    bool started_ = false;
};

QStringList Texts(std::initializer_list<QLabel*> labels) {
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    return texts;
}

void SetTexts(std::initializer_list<QLabel*> labels, const QStringList& texts) {
    int i = 0;
    for (QLabel* l : labels)
        l->setText(texts.value(i++));
}

} // namespace

void TMeridaneMainWindow::ConnectFitting() {
    ConnectClick(SpeedButton17, &TMeridaneMainWindow::SpeedButton17Click);
    ConnectClick(SpeedButton18, &TMeridaneMainWindow::SpeedButton18Click);
    ConnectClick(SpeedButton19, &TMeridaneMainWindow::SpeedButton19Click);
    ConnectClick(SpeedButton20, &TMeridaneMainWindow::SpeedButton20Click);
    ConnectClick(SpeedButton21, &TMeridaneMainWindow::SpeedButton21Click);
    ConnectClick(SpeedButton22, &TMeridaneMainWindow::SpeedButton22Click);
    ConnectClick(SpeedButton23, &TMeridaneMainWindow::SpeedButton23Click);
    ConnectClick(BitBtnHelmert, &TMeridaneMainWindow::BitBtnHelmertClick);
}

void TMeridaneMainWindow::ShowFitReport(const QStringList& report, QCheckBox* reportBox) {
    TTransientWindow<varnel::TReportWindow> form(
        windows_.FormOutput,
        new varnel::TReportWindow(this, {ChkBoxSml, ChkBoxAfn, ChkBoxHlm}, windows_.Dialogs()));
    form->SetReport(report);
    if (reportBox->isChecked()) form->exec();
}

void TMeridaneMainWindow::FinishPlaneFit(const varnel::PlaneFit& fit,
                                         std::initializer_list<TStringGrid*> emptied,
                                         std::initializer_list<QLabel*> labels, QCheckBox* reportBox) {
    if (fit.status == varnel::FitStatus::TooFewPoints) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        return;
    }
    for (TStringGrid* grid : emptied)
        ClearGrid(grid);
    if (fit.status != varnel::FitStatus::Done) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        return;
    }
    SetTexts(labels, fit.labels);
    ShowFitReport(fit.report, reportBox);
}

// Affine fit from AffineGr.
void TMeridaneMainWindow::SpeedButton17Click() {
    FinishPlaneFit(varnel::FitAffine(AffineGr->Model(), windows_.Precisions()), {affInput, affOutput},
                   {A0, A1, A2, B0, B1, B2}, ChkBoxAfn);
}

// Similarity fit from SimilarityGrd.
void TMeridaneMainWindow::SpeedButton20Click() {
    FinishPlaneFit(varnel::FitSimilarity(SimilarityGrd->Model(), windows_.Precisions()),
                   {SimilSourGrd, SimilTargGrd}, {aa0, aa1, bb0, bb1}, ChkBoxSml);
}

void TMeridaneMainWindow::ApplyFitToGrid(TGridApplier apply, int direction, TStringGrid* source,
                                         TStringGrid* target, std::initializer_list<QLabel*> labels) {
    bool done = false;
    {
        TProgressRun progress(*windows_.fProgressBar);
        if (source && target) {
            ClearGrid(direction == 12 ? target : source);
            TGridUpdate sourceUpdate(source), targetUpdate(target);
            done = apply(direction, progress.Bar(), source->Model(), target->Model(), Texts(labels),
                         windows_.Precisions());
        }
    }
    if (!done) windows_.Dialogs().ShowMessage(this, varnel::kApplyFailure);
}

void TMeridaneMainWindow::SpeedButton18Click() {
    ApplyFitToGrid(&varnel::ApplyAffineToGrid, 12, affInput, affOutput, {A0, A1, A2, B0, B1, B2});
}

void TMeridaneMainWindow::SpeedButton19Click() {
    ApplyFitToGrid(&varnel::ApplyAffineToGrid, 21, affInput, affOutput, {A0, A1, A2, B0, B1, B2});
}

void TMeridaneMainWindow::SpeedButton21Click() {
    ApplyFitToGrid(&varnel::ApplySimilarityToGrid, 12, SimilSourGrd, SimilTargGrd, {aa0, aa1, bb0, bb1});
}

void TMeridaneMainWindow::SpeedButton22Click() {
    ApplyFitToGrid(&varnel::ApplySimilarityToGrid, 21, SimilSourGrd, SimilTargGrd, {aa0, aa1, bb0, bb1});
}

// 3-D Helmert estimation from helmStrGrd on the ellipsoid of SemiM and IFlat.
void TMeridaneMainWindow::SpeedButton23Click() {
    const varnel::HelmertFit fit =
        varnel::EstimateHelmert(helmStrGrd->Model(), SemiM->text(), IFlat->text(), windows_.Precisions());
    if (fit.status != varnel::FitStatus::Done) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        if (fit.status == varnel::FitStatus::Failed) BitBtnHelmert->setEnabled(false);
        return;
    }
    SetTexts({scale, rx, ry, rz, dx, dy, dz}, fit.labels);
    ShowFitReport(fit.report, ChkBoxHlm);
    BitBtnHelmert->setEnabled(true);
}

// "Set As New Datum": the estimate into Datum A or B of the datum window.
void TMeridaneMainWindow::BitBtnHelmertClick() {
    const TDatumWindow& fd = *windows_.fd;
    TTransientWindow<varnel::TNewDatumWindow> form(
        windows_.FormEnterData,
        new varnel::TNewDatumWindow(this, fd.DatumA(), fd.DatumB(), {scale, rx, ry, rz, dx, dy, dz},
                                    windows_.Dialogs()));
    form->exec();
}
