// The fitting pages of the main window: the 2-D affine and similarity fits with their grid
// appliers, the 3-D Helmert estimation and "Set As New Datum". Each handler reads the page's
// cells, calls the calculator library and writes labels, grids and the report back.
#include "calculator/DatumWindow.h"
#include "calculator/HelmertEstimation.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NewDatumWindow.h"
#include "calculator/PageControls.h"
#include "calculator/ProgressWindow.h"
#include "calculator/ReportWindow.h"
#include "calculator/StringGrid.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace varnel {

using namespace pages;

namespace {

// A window made for one command: held in its global slot of the window set while it lives, and
// destroyed (the slot emptied) when the command ends, also through an exception.
template <typename W> class TTransientWindow {
  public:
    // Puts the new window into the shared slot straight away, so other code that looks at the slot
    // finds this window while the command runs; this object becomes the window's only owner
    // through window_.
    TTransientWindow(W*& slot, W* window) : slot_(slot), window_(window) { slot_ = window; }
    // The slot is emptied in the destructor body, before the member window_ is destroyed, so the
    // slot is cleared before the window it points to is deleted.
    ~TTransientWindow() { slot_ = nullptr; }
    TTransientWindow(const TTransientWindow&) = delete;
    TTransientWindow& operator=(const TTransientWindow&) = delete;
    // Gives calls such as form->exec() access to the owned window without handing out ownership.
    W* operator->() const { return window_.get(); }

  private:
    // A reference to the caller's slot, so the slot must outlive this object.
    W*& slot_;
    // Owns the window; it is deleted when this object goes out of scope, on a normal return or
    // during stack unwinding.
    std::unique_ptr<W> window_;
};

// One repaint of a grid for all the writes of its lifetime.
class TGridUpdate {
  public:
    // BeginUpdate here and EndUpdate in the destructor always come in pairs, even when a write
    // throws; copying is deleted so EndUpdate runs only once per grid.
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
    // Finish(0) runs on every exit of the owning scope, so the progress window is closed even if
    // the applier throws or never reports.
    ~TProgressRun() { window_.Finish(0); }
    TProgressRun(const TProgressRun&) = delete;
    TProgressRun& operator=(const TProgressRun&) = delete;
    // The returned callable captures this, so it must not be called after the TProgressRun is
    // gone. Its first call only starts the window with the reported maximum and ignores the
    // position; later calls step to the position. For reports (0,100), (1,100), (2,100) the window
    // gets Start(100), Step(1), Step(2).
    ApplyProgress Bar() {
        return [this](int position, int maximum) {
            if (!started_)
                window_.Start(maximum);
            else
                window_.Step(position);
            // Set on every call, so only the very first report reaches Start.
            started_ = true;
        };
    }

  private:
    TProgressWindow& window_;
    bool started_ = false;
};

// Returns the label texts in the order the labels are listed, so callers must list parameter
// labels in the order the applier expects them.
QStringList Texts(std::initializer_list<QLabel*> labels) {
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    return texts;
}

// Writes texts by position into the labels. QStringList::value returns an empty string past the
// end, so if there are fewer texts than labels the extra labels are blanked, and any texts beyond
// the label count are ignored. For example, 6 labels and 4 texts leave the last two labels empty.
void SetTexts(std::initializer_list<QLabel*> labels, const QStringList& texts) {
    int i = 0;
    for (QLabel* l : labels)
        l->setText(texts.value(i++));
}

} // namespace

// "2-D Affine Trans": control points and parameters above, the source and target grids below.
void TMeridaneMainWindow::BuildAffinePage() {
    TAffinePage& p = affinePage;
    p.AffineGr = ControlPointGrid("AffineGr", 5, 210);
    p.openControlPoints =
        Button("SpeedButton54", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    p.AffFileName = Edit("AffFileName");
    // Read-only, so the user cannot type here and the text is changed only by code, which then
    // triggers the textChanged connection at the end of this method.
    p.AffFileName->setReadOnly(true);
    p.fit = Button("SpeedButton17", QStringLiteral("Calculate"));
    p.ChkBoxAfn = Check("ChkBoxAfn", QStringLiteral("Report"), true, false);
    p.affTransPar = Group("affTransPar", kParameters);
    // The comma operator creates several labels in one statement; their captions are set later by
    // CaptionAffineLabels.
    p.La0 = Label("La0"), p.La1 = Label("La1"), p.La2 = Label("La2");
    p.Lb0 = Label("Lb0"), p.Lb1 = Label("Lb1"), p.Lb2 = Label("Lb2");
    p.A0 = ValueLabel("A0"), p.A1 = ValueLabel("A1"), p.A2 = ValueLabel("A2");
    p.B0 = ValueLabel("B0"), p.B1 = ValueLabel("B1"), p.B2 = ValueLabel("B2");
    // Each pair puts a caption label next to the value label it describes. The value labels A0 to
    // B2 are later both the fit's output and the applier's input.
    ParameterRows(p.affTransPar,
                  {{p.La0, p.A0}, {p.La1, p.A1}, {p.La2, p.A2}, {p.Lb0, p.B0}, {p.Lb1, p.B1}, {p.Lb2, p.B2}});
    // FitPage receives the tab created by AddPage along with the control-point widgets and the
    // parameter group created above, so these must exist before this call.
    FitPage(AddPage(TabDatum, p.page, "Tab2DAffineParTr", QStringLiteral("2-D Affine Trans")), p.upperPanel,
            "Panel7", p.AffineGr, p.openControlPoints, p.AffFileName, p.fit, p.ChkBoxAfn, p.affTransPar,
            p.leftPanel, "AffinPanel1", p.rightPanel, "AffinPanel2");
    p.applyForward = Button("SpeedButton18", QStringLiteral(">>"));
    p.applyReverse = Button("SpeedButton19", QStringLiteral("<<"));
    p.sUTMFileOpen1 = Button("sUTMFileOpen1", QStringLiteral("Open"), kFileHint);
    p.sUTMFileOpen2 = Button("sUTMFileOpen2", QStringLiteral("Open"), kFileHint);
    p.saveSource = Button("Save9", QStringLiteral("Save"), kSaveHint);
    p.saveTarget = Button("Save10", QStringLiteral("Save"), kSaveHint);
    p.renumberSource = Button("SpeedButton75", QStringLiteral("1..n"), kRenumberHint);
    p.renumberTarget = Button("SpeedButton77", QStringLiteral("1..n"), kRenumberHint);
    // The source grid's group carries the forward ">>" button and the target grid's group the
    // reverse "<<" button, so each button sits next to the grid it reads from.
    SidePanel(p.leftPanel, GridGroup(p.Graffine01, "Graffine01", QStringLiteral("SOURCE Coordinates"),
                                     {p.sUTMFileOpen1, p.saveSource, p.renumberSource, p.applyForward}));
    SidePanel(p.rightPanel, GridGroup(p.Graffine02, "Graffine02", QStringLiteral("TARGET Coordinates"),
                                      {p.applyReverse, p.sUTMFileOpen2, p.saveTarget, p.renumberTarget}));
    connect(p.AffFileName, &QLineEdit::textChanged, this,
            GuardedSlot(windows_.Dialogs(), [this] { AffFileNameChange(); }));
}

// "2-D Similarity Trans": control points and parameters above, the source and target grids below.
void TMeridaneMainWindow::BuildSimilarityPage() {
    TSimilarityPage& p = similarityPage;
    p.SimilarityGrd = ControlPointGrid("SimilarityGrd", 5, 200);
    p.openControlPoints =
        Button("SpeedButton53", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    p.SimilFileName = Edit("SimilFileName");
    p.SimilFileName->setReadOnly(true);
    p.fit = Button("SpeedButton20", QStringLiteral("Calculate"));
    p.ChkBoxSml = Check("ChkBoxSml", QStringLiteral("Report"), true, false);
    p.SimilTransParam = Group("SimilTransParam", kParameters);
    p.Laa0 = Label("Laa0"), p.Laa1 = Label("Laa1"), p.Lbb0 = Label("Lbb0"), p.Lbb1 = Label("Lbb1");
    // This statement goes on to the next line; the comma operator chains the fourth assignment.
    p.aa0 = ValueLabel("aa0"), p.aa1 = ValueLabel("aa1"), p.bb0 = ValueLabel("bb0"),
    p.bb1 = ValueLabel("bb1");
    ParameterRows(p.SimilTransParam, {{p.Laa0, p.aa0}, {p.Laa1, p.aa1}, {p.Lbb0, p.bb0}, {p.Lbb1, p.bb1}});
    FitPage(AddPage(TabDatum, p.page, "TabSimilarity", QStringLiteral("2-D Similarity Trans")), p.upperPanel,
            "Panel14", p.SimilarityGrd, p.openControlPoints, p.SimilFileName, p.fit, p.ChkBoxSml,
            p.SimilTransParam, p.leftPanel, "SimilarityPanel1", p.rightPanel, "SimilarityPanel2");
    p.applyForward = Button("SpeedButton21", QStringLiteral(">>"));
    p.applyReverse = Button("SpeedButton22", QStringLiteral("<<"));
    p.sUTMFileOpen3 = Button("sUTMFileOpen3", QStringLiteral("Open"), kFileHint);
    p.sUTMFileOpen4 = Button("sUTMFileOpen4", QStringLiteral("Open"), kFileHint);
    p.saveSource = Button("Save11", QStringLiteral("Save"), kSaveHint);
    p.saveTarget = Button("Save12", QStringLiteral("Save"), kSaveHint);
    p.renumberSource = Button("SpeedButton76", QStringLiteral("1..n"), kRenumberHint);
    p.renumberTarget = Button("SpeedButton78", QStringLiteral("1..n"), kRenumberHint);
    SidePanel(p.leftPanel, GridGroup(p.Grsimilarity01, "Grsimilarity01", QStringLiteral("SOURCE Coordinates"),
                                     {p.sUTMFileOpen3, p.saveSource, p.renumberSource, p.applyForward}));
    SidePanel(p.rightPanel,
              GridGroup(p.Grsimilarity02, "Grsimilarity02", QStringLiteral("TARGET Coordinates"),
                        {p.applyReverse, p.sUTMFileOpen4, p.saveTarget, p.renumberTarget}));
    connect(p.SimilFileName, &QLineEdit::textChanged, this,
            GuardedSlot(windows_.Dialogs(), [this] { SimilFileNameChange(); }));
}

// "Datum Param Estimation": ECEF control points, the WGS-84 definition and the estimated parameters.
void TMeridaneMainWindow::BuildEstimationPage() {
    TEstimationPage& p = estimationPage;
    // The page is created first because the horizontal layout built at the end of this method is
    // installed on p.page.
    AddPage(TabDatum, p.page, "Tab3DRevHelmTr", QStringLiteral("Datum Param Estimation"));
    p.helmStrGrd = ControlPointGrid("helmStrGrd", 7, 190);
    p.openControlPoints =
        Button("SpeedButton52", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    p.estimate = Button("SpeedButton23", QStringLiteral("Calculate"));
    p.gridPanel = Named(new QWidget, "Panel19");
    {
        QGroupBox* g =
            Group("", QStringLiteral("WGS-84 && LOCAL Earth Centered Eearth Fixed (ECEF) coordinates"));
        auto* gv = new QVBoxLayout(g);
        gv->addLayout(Row({p.openControlPoints, p.estimate}));
        gv->addWidget(p.helmStrGrd, 1);
        (new QVBoxLayout(p.gridPanel))->addWidget(g);
    }
    // The ellipsoid is shown in plain labels with WGS-84 defaults; EstimateHelmertClick passes
    // their texts unchanged as strings to EstimateHelmert.
    p.SemiM = Label("SemiM", QStringLiteral("6378137"));
    p.IFlat = Label("IFlat", QStringLiteral("298.257223563"));
    QGroupBox* wgs = Group("", QStringLiteral("WGS-84 definition"));
    {
        auto* grid = new QGridLayout(wgs);
        grid->addWidget(new QLabel(QStringLiteral("Semi Mj. Ax:")), 0, 0);
        grid->addWidget(p.SemiM, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("m")), 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Inv Flt. (1/f):")), 1, 0);
        grid->addWidget(p.IFlat, 1, 1);
    }
    p.scale = ValueLabel("scale"), p.rx = ValueLabel("rx"), p.ry = ValueLabel("ry"), p.rz = ValueLabel("rz");
    p.dx = ValueLabel("dx"), p.dy = ValueLabel("dy"), p.dz = ValueLabel("dz");
    QGroupBox* estimated = Group("", QStringLiteral("Estimated parameters"));
    ParameterRows(estimated, {{new QLabel(QStringLiteral("Scale Diff.")), p.scale},
                              {new QLabel(QStringLiteral("X Rotation")), p.rx},
                              {new QLabel(QStringLiteral("Y Rotation")), p.ry},
                              {new QLabel(QStringLiteral("Z Rotation")), p.rz},
                              {new QLabel(QStringLiteral("X Shifting")), p.dx},
                              {new QLabel(QStringLiteral("Y Shifting")), p.dy},
                              {new QLabel(QStringLiteral("Z Shifting")), p.dz}});
    p.ChkBoxHlm = Check("ChkBoxHlm", QStringLiteral("Report calculation details"), true, false);
    p.BitBtnHelmert = Button("BitBtnHelmert", QStringLiteral("Set As New Datum"));
    // Stays disabled until an estimate succeeds; EstimateHelmertClick enables it and disables it
    // again after a failed estimate.
    p.BitBtnHelmert->setEnabled(false);
    {
        auto* side = new QVBoxLayout;
        side->addWidget(wgs);
        side->addWidget(estimated);
        side->addWidget(p.ChkBoxHlm);
        side->addWidget(p.BitBtnHelmert);
        side->addStretch(1);
        // Constructing the layout with p.page installs it on the page. The grid panel gets stretch
        // 1 and takes the extra width, while the side column keeps its natural size.
        auto* h = new QHBoxLayout(p.page);
        h->addWidget(p.gridPanel, 1);
        h->addLayout(side);
    }
}

// Show steps 3 and 5: the parameter name labels.
void TMeridaneMainWindow::CaptionAffineLabels() {
    affinePage.La0->setText(QStringLiteral("A0:"));
    affinePage.La1->setText(QStringLiteral("A1:"));
    affinePage.La2->setText(QStringLiteral("A2:"));
    affinePage.Lb0->setText(QStringLiteral("B0:"));
    affinePage.Lb1->setText(QStringLiteral("B1:"));
    affinePage.Lb2->setText(QStringLiteral("B2:"));
}

void TMeridaneMainWindow::CaptionSimilarityLabels() {
    // These captions sit next to aa0, aa1, bb0 and bb1 in that order, matching the pairing made in
    // BuildSimilarityPage.
    similarityPage.Laa0->setText(QStringLiteral("Xsour. orj.:"));
    similarityPage.Laa1->setText(QStringLiteral("Ysour. orj.:"));
    similarityPage.Lbb0->setText(QStringLiteral("Rotation:"));
    similarityPage.Lbb1->setText(QStringLiteral("Scale:"));
}

// A new control-point file name shows selected.
void TMeridaneMainWindow::AffFileNameChange() {
    // Selecting the whole text makes the new name visible as a selection.
    affinePage.AffFileName->selectAll();
}

void TMeridaneMainWindow::SimilFileNameChange() {
    similarityPage.SimilFileName->selectAll();
}

// Wires each fitting page button to its handler; the two apply buttons on each page share one
// applier and differ only in direction.
void TMeridaneMainWindow::ConnectFitting() {
    ConnectClick(affinePage.fit, &TMeridaneMainWindow::AffineFitClick);
    ConnectClick(affinePage.applyForward, &TMeridaneMainWindow::AffineForwardClick);
    ConnectClick(affinePage.applyReverse, &TMeridaneMainWindow::AffineReverseClick);
    ConnectClick(similarityPage.fit, &TMeridaneMainWindow::SimilarityFitClick);
    ConnectClick(similarityPage.applyForward, &TMeridaneMainWindow::SimilarityForwardClick);
    ConnectClick(similarityPage.applyReverse, &TMeridaneMainWindow::SimilarityReverseClick);
    ConnectClick(estimationPage.estimate, &TMeridaneMainWindow::EstimateHelmertClick);
    ConnectClick(estimationPage.BitBtnHelmert, &TMeridaneMainWindow::BitBtnHelmertClick);
}

// A new report window is built on each call and held in FormOutput while this method runs. The
// report is always loaded, but the modal exec happens only when reportBox is checked; in both
// cases the window is destroyed on return. The window is also given all three pages' report boxes.
void TMeridaneMainWindow::ShowFitReport(const QStringList& report, QCheckBox* reportBox) {
    TTransientWindow<TReportWindow> form(
        windows_.FormOutput,
        new TReportWindow(this, {similarityPage.ChkBoxSml, affinePage.ChkBoxAfn, estimationPage.ChkBoxHlm},
                          windows_.Dialogs()));
    form->SetReport(report);
    if (reportBox->isChecked()) form->exec();
}

// The order of checks matters. TooFewPoints only shows the message and leaves the grids and labels
// alone. Any other non-Done status first clears the listed grids and then shows the message, while
// the labels keep their old values. Done clears the grids, writes fit.labels into the labels in
// list order and shows the report.
void TMeridaneMainWindow::FinishPlaneFit(const PlaneFit& fit, std::initializer_list<TStringGrid*> emptied,
                                         std::initializer_list<QLabel*> labels, QCheckBox* reportBox) {
    if (fit.status == FitStatus::TooFewPoints) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        return;
    }
    for (TStringGrid* grid : emptied)
        ClearGrid(grid);
    if (fit.status != FitStatus::Done) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        return;
    }
    SetTexts(labels, fit.labels);
    ShowFitReport(fit.report, reportBox);
}

// Affine fit from AffineGr.
void TMeridaneMainWindow::AffineFitClick() {
    // The labels are listed as A0, A1, A2, B0, B1, B2, and fit.labels is written into them in that
    // order. The applied grids are cleared because they may hold results of the previous
    // parameters.
    FinishPlaneFit(FitAffine(affinePage.AffineGr->Model(), windows_.Precisions()),
                   {affinePage.affInput, affinePage.affOutput},
                   {affinePage.A0, affinePage.A1, affinePage.A2, affinePage.B0, affinePage.B1, affinePage.B2},
                   affinePage.ChkBoxAfn);
}

// Similarity fit from SimilarityGrd.
void TMeridaneMainWindow::SimilarityFitClick() {
    // The same flow as the affine fit, with four parameters: the two source-origin values, the
    // rotation and the scale.
    FinishPlaneFit(FitSimilarity(similarityPage.SimilarityGrd->Model(), windows_.Precisions()),
                   {similarityPage.SimilSourGrd, similarityPage.SimilTargGrd},
                   {similarityPage.aa0, similarityPage.aa1, similarityPage.bb0, similarityPage.bb1},
                   similarityPage.ChkBoxSml);
}

// The applier gets its parameters from the current texts of the value labels, not from the last
// fit, so it uses whatever those labels show. If either grid is null, the applier is not called,
// done stays false and the failure message is shown.
void TMeridaneMainWindow::ApplyFitToGrid(TGridApplier apply, int direction, TStringGrid* source,
                                         TStringGrid* target, std::initializer_list<QLabel*> labels) {
    bool done = false;
    {
        // The inner block ends before the message is shown, so the grid updates end and the
        // progress window closes before any dialog appears.
        TProgressRun progress(*windows_.fProgressBar);
        if (source && target) {
            // Only the output grid is cleared: for direction 12 the target is filled from the
            // source, for 21 the source is filled from the target. The clear happens before the
            // update guards are created, so its repaint is separate.
            ClearGrid(direction == 12 ? target : source);
            // Both grids are held in update mode for the whole run. The guards end in reverse
            // order, target first, then source, and then the progress window finishes.
            TGridUpdate sourceUpdate(source), targetUpdate(target);
            done = apply(direction, progress.Bar(), source->Model(), target->Model(), Texts(labels),
                         windows_.Precisions());
        }
    }
    if (!done) windows_.Dialogs().ShowMessage(this, kApplyFailure);
}

void TMeridaneMainWindow::AffineForwardClick() {
    // Forward and reverse pass the same two grids in the same order; only the direction code
    // chooses which one is read.
    ApplyFitToGrid(
        &ApplyAffineToGrid, 12, affinePage.affInput, affinePage.affOutput,
        {affinePage.A0, affinePage.A1, affinePage.A2, affinePage.B0, affinePage.B1, affinePage.B2});
}

void TMeridaneMainWindow::AffineReverseClick() {
    ApplyFitToGrid(
        &ApplyAffineToGrid, 21, affinePage.affInput, affinePage.affOutput,
        {affinePage.A0, affinePage.A1, affinePage.A2, affinePage.B0, affinePage.B1, affinePage.B2});
}

void TMeridaneMainWindow::SimilarityForwardClick() {
    ApplyFitToGrid(&ApplySimilarityToGrid, 12, similarityPage.SimilSourGrd, similarityPage.SimilTargGrd,
                   {similarityPage.aa0, similarityPage.aa1, similarityPage.bb0, similarityPage.bb1});
}

void TMeridaneMainWindow::SimilarityReverseClick() {
    ApplyFitToGrid(&ApplySimilarityToGrid, 21, similarityPage.SimilSourGrd, similarityPage.SimilTargGrd,
                   {similarityPage.aa0, similarityPage.aa1, similarityPage.bb0, similarityPage.bb1});
}

// 3-D Helmert estimation from helmStrGrd on the ellipsoid of SemiM and IFlat.
void TMeridaneMainWindow::EstimateHelmertClick() {
    // The ellipsoid values are passed as the label texts.
    const HelmertFit fit = EstimateHelmert(estimationPage.helmStrGrd->Model(), estimationPage.SemiM->text(),
                                           estimationPage.IFlat->text(), windows_.Precisions());
    if (fit.status != FitStatus::Done) {
        windows_.Dialogs().ShowMessage(this, fit.message);
        // Only Failed disables "Set As New Datum". Other non-Done statuses leave the button as it
        // was, so an earlier good estimate can still be used, and they also keep the shown
        // parameters.
        if (fit.status == FitStatus::Failed) estimationPage.BitBtnHelmert->setEnabled(false);
        return;
    }
    SetTexts({estimationPage.scale, estimationPage.rx, estimationPage.ry, estimationPage.rz,
              estimationPage.dx, estimationPage.dy, estimationPage.dz},
             fit.labels);
    ShowFitReport(fit.report, estimationPage.ChkBoxHlm);
    // The button is enabled only here, after the seven labels hold a successful estimate.
    estimationPage.BitBtnHelmert->setEnabled(true);
}

// "Set As New Datum": the estimate into Datum A or B of the datum window.
void TMeridaneMainWindow::BitBtnHelmertClick() {
    // Reads the datum window's current Datum A and Datum B to give to the dialog, so windows_.fd
    // must be set before this button is clicked.
    const TDatumWindow& fd = *windows_.fd;
    // The dialog is given the seven estimate labels in the same order as EstimateHelmertClick
    // fills them; it stays in FormEnterData only while exec runs and is destroyed when this method
    // returns.
    TTransientWindow<TNewDatumWindow> form(
        windows_.FormEnterData,
        new TNewDatumWindow(this, fd.DatumA(), fd.DatumB(),
                            {estimationPage.scale, estimationPage.rx, estimationPage.ry, estimationPage.rz,
                             estimationPage.dx, estimationPage.dy, estimationPage.dz},
                            windows_.Dialogs()));
    form->exec();
}

} // namespace varnel
