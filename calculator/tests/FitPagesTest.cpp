// The fitting pages of the main window end to end: the buttons run the fits on the control-point
// grids, write the labels, show the report window and apply the parameters to the conversion grids;
// "Set As New Datum" writes the estimate into the datum window. Every box goes through the scripted
// dialogs; modal windows are answered by a watcher.
#include "HelmertControlPoints.h"
#include "calculator/DatumWindow.h"
#include "calculator/HelmertEstimation.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NewDatumWindow.h"
#include "calculator/PlaneFitting.h"
#include "calculator/ProgressWindow.h"
#include "calculator/ReportWindow.h"
#include "calculator/StringGrid.h"
#include "calculator/UnitsWindow.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using varnel::TDatumWindow;
using varnel::TMeridaneMainWindow;
using varnel::TStringGrid;

namespace varnel {
namespace {

using testing::CctToWgs;
using testing::kLocal;
using testing::LocalPoints;

const QString kPrompt = QStringLiteral("The data will be lost. Save it now?");

// While alive, acts on every modal window that comes up: runs `action` on it once (by default a
// close, which for the report window runs its save prompt) and records it. A modal window still up
// after its action is ended, so a fault cannot hang the test.
class TModalWatch {
  public:
    explicit TModalWatch(std::function<void(QDialog*)> action = [](QDialog* d) { d->close(); })
        : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal) return;
            if (!seen.isEmpty() && seen.back() == modal) {
                ADD_FAILURE() << "a modal window stayed open after its answer";
                modal->done(QDialog::Rejected);
                return;
            }
            seen.append(modal);
            action_(modal);
        });
        timer_.start(0);
    }
    QList<QDialog*> seen;

  private:
    std::function<void(QDialog*)> action_;
    QTimer timer_;
};

void Fill(TStringGrid* grid, const std::vector<QStringList>& rows) {
    grid->SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<size_t>(r)].size(); ++c)
            grid->SetCells(c, r, rows[static_cast<size_t>(r)][c]);
}

QStringList Row(const TStringGrid* grid, int r) {
    QStringList cells;
    for (int c = 0; c < grid->ColCount(); ++c)
        cells << grid->Cells(c, r);
    return cells;
}

QStringList Texts(const QList<QLabel*>& labels) {
    QStringList t;
    for (QLabel* l : labels)
        t << l->text();
    return t;
}

const QStringList kPlaneHeader{"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"};

// Control points of a plane transformation given as two functions of (x, y); `jitter` moves the
// target of the last point by that many metres, so the fit has residuals.
std::vector<QStringList> PlanePoints(const std::vector<std::pair<double, double>>& source,
                                     const std::function<std::pair<double, double>(double, double)>& map,
                                     double jitter = 0) {
    std::vector<QStringList> rows{kPlaneHeader};
    for (size_t i = 0; i < source.size(); ++i) {
        auto [X, Y] = map(source[i].first, source[i].second);
        if (i + 1 == source.size()) X += jitter;
        rows.push_back(
            {QStringLiteral("P%1").arg(i + 1), QString::fromStdString(FloatToStrFixed(source[i].first, 3)),
             QString::fromStdString(FloatToStrFixed(source[i].second, 3)),
             QString::fromStdString(FloatToStrFixed(X, 4)), QString::fromStdString(FloatToStrFixed(Y, 4))});
    }
    return rows;
}

const std::vector<std::pair<double, double>> kSource{{1000, 2000}, {4200, 2500}, {3100, 6100}, {900, 5300}};

std::pair<double, double> Affine(double x, double y) {
    return {512.25 + 1.0002 * x + 0.0003 * y, -318.5 - 0.0004 * x + 0.9997 * y};
}

// Similarity of θ = 30° and s = 1.00002 as the fit's model writes it.
std::pair<double, double> Similarity(double x, double y) {
    const double t = 30 * M_PI / 180, s = 1.00002;
    return {500 + s * std::cos(t) * x + s * std::sin(t) * y,
            -300 - s * std::sin(t) * x + s * std::cos(t) * y};
}

class FitPages : public ::testing::Test {
  protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        // The conversion grids of the two 2-D pages, as the main window's show creates them.
        f.affinePage.affInput = new TStringGrid(f.affinePage.Graffine01, 4, 10);
        f.affinePage.affOutput = new TStringGrid(f.affinePage.Graffine02, 4, 10);
        f.similarityPage.SimilSourGrd = new TStringGrid(f.similarityPage.Grsimilarity01, 4, 10);
        f.similarityPage.SimilTargGrd = new TStringGrid(f.similarityPage.Grsimilarity02, 4, 10);
        for (TStringGrid* g : {f.affinePage.affInput, f.affinePage.affOutput, f.similarityPage.SimilSourGrd,
                               f.similarityPage.SimilTargGrd})
            Fill(g, {{"No", "E", "N", "h"}, {"old", "1", "2", "3"}});
    }
    varnel::testing::TMeridaneTestEnvironment kit;
    TScriptedDialogs& dialogs = kit.dialogs;
    varnel::TMeridaneWindows w{kit.Environment()};
    TMeridaneMainWindow& f = *w.GeoForm;
};

// The first report is shown (the boxes start checked and disabled); its close leaves the three
// report boxes unchecked and enabled, so the next fit writes its labels without a window.
TEST_F(FitPages, AffineFitWritesLabelsAndShowsTheFirstReportOnly) {
    const auto points = PlanePoints(kSource, Affine, 0.05);
    Fill(f.affinePage.AffineGr, points);
    QStringList reportLines;
    varnel::TReportWindow* shownForm = nullptr;
    {
        TModalWatch watch([&](QDialog* d) {
            shownForm = w.FormOutput;
            EXPECT_EQ(d, static_cast<QDialog*>(w.FormOutput));
            reportLines = w.FormOutput->Lines();
            d->close(); // the prompt, answered No by default, empties and closes
        });
        f.affinePage.fit->click();
        EXPECT_EQ(watch.seen.size(), 1);
    }
    ASSERT_NE(shownForm, nullptr);
    EXPECT_EQ(w.FormOutput, nullptr);
    EXPECT_EQ(dialogs.Texts(), QStringList{kPrompt});
    TCellTable cells(5, points);
    const PlaneFit expected = FitAffine(cells, w.Precisions());
    EXPECT_EQ(Texts({f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
                     f.affinePage.B2}),
              expected.labels);
    EXPECT_NEAR(f.affinePage.A0->text().toDouble(), 512.25, 0.5);
    EXPECT_EQ(reportLines, expected.report);
    EXPECT_EQ(reportLines.value(0), "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT");
    EXPECT_TRUE(reportLines.contains("RESIDUALS OF TARGET COORDINATES"));
    for (QCheckBox* box : {f.affinePage.ChkBoxAfn, f.similarityPage.ChkBoxSml, f.estimationPage.ChkBoxHlm}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
    }
    // The page's conversion grids were emptied to the header and eight rows.
    for (TStringGrid* g : {f.affinePage.affInput, f.affinePage.affOutput}) {
        EXPECT_EQ(g->RowCount(), 9);
        EXPECT_EQ(Row(g, 0), QStringList({"No", "E", "N", "h"}));
        EXPECT_EQ(Row(g, 1), QStringList({"", "", "", ""}));
    }
    EXPECT_EQ(f.similarityPage.SimilSourGrd->Cells(0, 1), "old");

    // Box unchecked: a new fit overwrites the labels, and no window comes up.
    const auto exact = PlanePoints({{0, 0}, {100, 0}, {0, 100}}, Affine);
    Fill(f.affinePage.AffineGr, exact);
    dialogs.shown.clear();
    TModalWatch none;
    f.affinePage.fit->click();
    EXPECT_TRUE(none.seen.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(Texts({f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
                     f.affinePage.B2}),
              FitAffine(TCellTable(5, exact), w.Precisions()).labels);
}

// Each page's failures: too few points changes nothing but shows its message; a cell that is not a
// number or points without a unique solution show the data message after the page's conversion
// grids were emptied; the labels keep their texts and no report window comes up.
TEST_F(FitPages, FitFailuresKeepTheLabels) {
    const std::vector<QStringList> collinear{kPlaneHeader,
                                             {"1", "0.1", "0.1", "10.1", "20.1"},
                                             {"2", "1.1", "1.1", "11.1", "21.1"},
                                             {"3", "2.1", "2.1", "12.1", "22.1"},
                                             {"4", "3.1", "3.1", "13.1", "23.1"}};
    auto affinePoints = PlanePoints(kSource, Affine);
    auto withText = affinePoints;
    withText[2][3] = "12O4.5";
    const std::vector<QStringList> oneSimilarity{kPlaneHeader, {"1", "1", "2", "3", "4"}};
    const std::vector<QStringList> repeated{
        kPlaneHeader, {"1", "5.5", "6.5", "7.5", "8.5"}, {"2", "5.5", "6.5", "7.5", "8.5"}};
    struct Case {
        const char* name;
        TStringGrid* grid;
        std::vector<QStringList> rows;
        QPushButton* button;
        QString message;
        std::vector<TStringGrid*> emptied, kept;
        QList<QLabel*> labels;
    } cases[] = {
        {"affine, two points",
         f.affinePage.AffineGr,
         {affinePoints[0], affinePoints[1], affinePoints[2]},
         f.affinePage.fit,
         kAffineTooFewPoints,
         {},
         {f.affinePage.affInput, f.affinePage.affOutput},
         {f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
          f.affinePage.B2}},
        {"affine, text in a cell",
         f.affinePage.AffineGr,
         withText,
         f.affinePage.fit,
         kAffineBadData,
         {f.affinePage.affInput, f.affinePage.affOutput},
         {f.similarityPage.SimilSourGrd},
         {f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
          f.affinePage.B2}},
        {"affine, collinear points",
         f.affinePage.AffineGr,
         collinear,
         f.affinePage.fit,
         kAffineBadData,
         {f.affinePage.affInput, f.affinePage.affOutput},
         {},
         {f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
          f.affinePage.B2}},
        {"similarity, one point",
         f.similarityPage.SimilarityGrd,
         oneSimilarity,
         f.similarityPage.fit,
         kSimilarityTooFewPoints,
         {},
         {f.similarityPage.SimilSourGrd, f.similarityPage.SimilTargGrd},
         {f.similarityPage.aa0, f.similarityPage.aa1, f.similarityPage.bb0, f.similarityPage.bb1}},
        {"similarity, a repeated point",
         f.similarityPage.SimilarityGrd,
         repeated,
         f.similarityPage.fit,
         kSimilarityBadData,
         {f.similarityPage.SimilSourGrd, f.similarityPage.SimilTargGrd},
         {f.affinePage.affInput},
         {f.similarityPage.aa0, f.similarityPage.aa1, f.similarityPage.bb0, f.similarityPage.bb1}},
        {"similarity, an empty row",
         f.similarityPage.SimilarityGrd,
         {kPlaneHeader, oneSimilarity[1], {"2", "3", "4", "5", "6"}, {}},
         f.similarityPage.fit,
         kSimilarityBadData,
         {f.similarityPage.SimilSourGrd, f.similarityPage.SimilTargGrd},
         {},
         {f.similarityPage.aa0, f.similarityPage.aa1, f.similarityPage.bb0, f.similarityPage.bb1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (TStringGrid* g : {f.affinePage.affInput, f.affinePage.affOutput, f.similarityPage.SimilSourGrd,
                               f.similarityPage.SimilTargGrd})
            Fill(g, {{"No", "E", "N", "h"}, {"old", "1", "2", "3"}});
        for (QLabel* l : c.labels)
            l->setText("kept");
        Fill(c.grid, c.rows);
        dialogs.shown.clear();
        TModalWatch watch;
        c.button->click();
        EXPECT_TRUE(watch.seen.isEmpty());
        EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
        for (QLabel* l : c.labels)
            EXPECT_EQ(l->text(), "kept");
        for (TStringGrid* g : c.emptied)
            EXPECT_EQ(Row(g, 1), QStringList({"", "", "", ""}));
        for (TStringGrid* g : c.kept)
            EXPECT_EQ(g->Cells(0, 1), "old");
    }
}

// Fit, then forward into the target grid and back into the source grid: names and heights copied,
// coordinates with the distance decimals; the progress window took the grid's range and is hidden.
TEST_F(FitPages, SimilarityAppliesForwardAndBack) {
    Fill(f.similarityPage.SimilarityGrd, PlanePoints(kSource, Similarity));
    f.similarityPage.ChkBoxSml->setChecked(false);
    f.similarityPage.fit->click();
    ASSERT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_NEAR(f.similarityPage.bb0->text().toDouble(), 30, 1e-5);

    const std::vector<std::pair<double, double>> points{{1500.5, 2500.25}, {-800, 4100.75}, {3000, -1200}};
    std::vector<QStringList> source{{"No", "E", "N", "h"}};
    for (size_t i = 0; i < points.size(); ++i)
        source.push_back({QStringLiteral("Q%1").arg(i), QString::number(points[i].first),
                          QString::number(points[i].second), QStringLiteral("%1.5").arg(i)});
    Fill(f.similarityPage.SimilSourGrd, source);
    f.similarityPage.applyForward->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(f.similarityPage.SimilTargGrd->RowCount(), 4);
    EXPECT_TRUE(w.fProgressBar->isHidden());
    EXPECT_EQ(w.fProgressBar->progbar->maximum(), 4);
    for (int r = 1; r <= 3; ++r) {
        const auto [X, Y] =
            Similarity(points[static_cast<size_t>(r - 1)].first, points[static_cast<size_t>(r - 1)].second);
        EXPECT_EQ(f.similarityPage.SimilTargGrd->Cells(0, r), QStringLiteral("Q%1").arg(r - 1));
        EXPECT_EQ(f.similarityPage.SimilTargGrd->Cells(1, r).section('.', 1).size(), 3); // distance decimals
        EXPECT_NEAR(f.similarityPage.SimilTargGrd->Cells(1, r).toDouble(), X, 0.0015);
        EXPECT_NEAR(f.similarityPage.SimilTargGrd->Cells(2, r).toDouble(), Y, 0.0015);
        EXPECT_EQ(f.similarityPage.SimilTargGrd->Cells(3, r), QStringLiteral("%1.5").arg(r - 1));
    }
    // Back: the source grid is emptied first, then refilled from the target grid.
    f.similarityPage.applyReverse->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(f.similarityPage.SimilSourGrd->RowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(f.similarityPage.SimilSourGrd->Cells(1, r).toDouble(),
                    points[static_cast<size_t>(r - 1)].first, 0.002);
        EXPECT_NEAR(f.similarityPage.SimilSourGrd->Cells(2, r).toDouble(),
                    points[static_cast<size_t>(r - 1)].second, 0.002);
    }
}

// The apply message: labels that are empty or admit no reverse, and rows that are not numbers. The
// receiving grid was emptied to nine rows (the rows before a failing row stay converted); the
// progress window is hidden.
TEST_F(FitPages, ApplyFailuresShowTheApplyMessage) {
    struct Case {
        const char* name;
        QPushButton* button;
        QList<QLabel*> labels;
        QStringList texts;
        TStringGrid *from, *to;
        int convertedRows;
    } cases[] = {
        {"affine forward before any fit",
         f.affinePage.applyForward,
         {f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
          f.affinePage.B2},
         {"", "", "", "", "", ""},
         f.affinePage.affInput,
         f.affinePage.affOutput,
         0},
        {"affine reverse with a zero determinant",
         f.affinePage.applyReverse,
         {f.affinePage.A0, f.affinePage.A1, f.affinePage.A2, f.affinePage.B0, f.affinePage.B1,
          f.affinePage.B2},
         {"1", "2", "4", "3", "1", "2"},
         f.affinePage.affOutput,
         f.affinePage.affInput,
         0},
        {"similarity reverse with a zero scale",
         f.similarityPage.applyReverse,
         {f.similarityPage.aa0, f.similarityPage.aa1, f.similarityPage.bb0, f.similarityPage.bb1},
         {"10", "20", "30", "0"},
         f.similarityPage.SimilTargGrd,
         f.similarityPage.SimilSourGrd,
         0},
        {"similarity forward stops at an empty row",
         f.similarityPage.applyForward,
         {f.similarityPage.aa0, f.similarityPage.aa1, f.similarityPage.bb0, f.similarityPage.bb1},
         {"10", "20", "0", "1"},
         f.similarityPage.SimilSourGrd,
         f.similarityPage.SimilTargGrd,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int i = 0;
        for (QLabel* l : c.labels)
            l->setText(c.texts.value(i++));
        Fill(c.from, {{"No", "E", "N", "h"}, {"a", "100", "200", "5"}, {}, {"c", "300", "400", "6"}});
        Fill(c.to, {{"No", "E", "N", "h"}, {"old", "1", "2", "3"}, {"old", "1", "2", "3"}});
        dialogs.shown.clear();
        c.button->click();
        EXPECT_EQ(dialogs.Texts(), QStringList{kApplyFailure});
        EXPECT_TRUE(w.fProgressBar->isHidden());
        EXPECT_EQ(c.to->Cells(0, 1), c.convertedRows ? "a" : "");
        EXPECT_EQ(c.to->Cells(0, 2), "");
        EXPECT_EQ(c.to->Cells(0, 3), "");
        if (c.convertedRows) {
            EXPECT_EQ(c.to->Cells(1, 1), "110.000");
        }
    }
}

void Enter(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

// The estimation page: a failed estimation disables "Set As New Datum", a successful one enables it.
TEST_F(FitPages, HelmertEstimationEnablesSetAsNewDatum) {
    const std::vector<QStringList> twoPoints{
        testing::kHeader, {"1", "1", "2", "3", "4", "5", "6"}, {"2", "1", "2", "3", "4", "5", "6"}};
    std::vector<QStringList> emptyRow = twoPoints;
    emptyRow.push_back({});
    emptyRow.push_back({"3", "7", "8", "9", "1", "2", "3"});
    struct Case {
        const char* name;
        std::vector<QStringList> rows;
        bool enabledBefore, enabledAfter;
        QString message;
    } cases[] = {
        {"too few points leave the button as it was", twoPoints, true, true, kHelmertTooFewPoints},
        {"an empty row disables it", emptyRow, true, false, kHelmertBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.estimationPage.BitBtnHelmert->setEnabled(c.enabledBefore);
        f.estimationPage.scale->setText("kept");
        Fill(f.estimationPage.helmStrGrd, c.rows);
        dialogs.shown.clear();
        TModalWatch watch;
        f.estimationPage.estimate->click();
        EXPECT_TRUE(watch.seen.isEmpty());
        EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
        EXPECT_EQ(f.estimationPage.BitBtnHelmert->isEnabled(), c.enabledAfter);
        EXPECT_EQ(f.estimationPage.scale->text(), "kept");
    }
}

// Points made with cct from a local datum's parameters: estimate, then "Set As New Datum" into
// Datum B through the real windows. Datum B then holds the generating parameters, sign included
// (the labels show them negated).
TEST_F(FitPages, SetAsNewDatumWritesTheGeneratingParametersIntoDatumB) {
    VARNEL_REQUIRE_TOOL("cct");
    w.FormUnits->UDistEdit->setText("6");
    w.FormUnits->USecEdit->setText("6");
    TDatumWindow& fd = *w.fd;
    const QList<QLineEdit*> datumA{fd.TargetDatumName, fd.WGSa,  fd.WGSf_1, fd.WGSm,  fd.WGSrx,
                                   fd.WGSry,           fd.WGSrz, fd.WGSdx,  fd.WGSdy, fd.WGSdz};
    const QList<QLineEdit*> datumB{fd.SourceDatumName, fd.LOCa,  fd.LOCf_1, fd.LOCm,  fd.LOCrx,
                                   fd.LOCry,           fd.LOCrz, fd.LOCdx,  fd.LOCdy, fd.LOCdz};
    const QStringList aTexts{"WGS84", "6378137", "298.257223563", "0", "0", "0", "0", "0", "0", "0"};
    for (int i = 0; i < 10; ++i) {
        datumA[i]->setText(aTexts[i]);
        datumB[i]->setText(i == 0 ? "ED50" : i == 1 ? "6378388" : i == 2 ? "297" : "0");
    }
    const auto local = LocalPoints();
    const auto wgs = CctToWgs(local, kLocal);
    ASSERT_TRUE(wgs.has_value());
    const TCellTable grid = testing::Grid(local, *wgs);
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        rows.push_back(grid.Row(r));
    Fill(f.estimationPage.helmStrGrd, rows);
    {
        TModalWatch closeReport;
        f.estimationPage.estimate->click();
        ASSERT_EQ(closeReport.seen.size(), 1);
    }
    ASSERT_TRUE(f.estimationPage.BitBtnHelmert->isEnabled()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(f.estimationPage.dx->text().left(1), "-"); // the label shows the estimate negated

    dialogs.shown.clear();
    {
        TModalWatch enter([&](QDialog* d) {
            auto* form = dynamic_cast<TNewDatumWindow*>(d);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form, w.FormEnterData);
            EXPECT_EQ(form->RBB->text(), "Overwrite B: ED50");
            Enter(form->RBB);
            form->RBB->setChecked(true);
            form->NOD->clear();
            QTest::keyClicks(form->NOD, "ANKARA LOCAL");
            dialogs.answers = {mrYes}; // the ellipsoid, loaded from Datum B, is confirmed
            form->BitBtn1->click();
        });
        f.estimationPage.BitBtnHelmert->click();
        ASSERT_EQ(enter.seen.size(), 1);
    }
    EXPECT_EQ(w.FormEnterData, nullptr);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{
                  "Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?"});
    EXPECT_EQ(fd.SourceDatumName->text(), "ANKARA LOCAL");
    EXPECT_EQ(fd.LOCa->text(), "6378388");
    EXPECT_EQ(fd.LOCf_1->text(), "297");
    const double generating[] = {kLocal.ds, kLocal.rx, kLocal.ry, kLocal.rz, kLocal.dx, kLocal.dy, kLocal.dz};
    const double tolerance[] = {0.001, 0.001, 0.001, 0.001, 0.002, 0.002, 0.002}; // ppm, ″, m
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(StrToFloat(datumB[3 + i]->text().toStdString()), generating[i], tolerance[i])
            << datumB[3 + i]->objectName().toStdString();
    QStringList afterA;
    for (QLineEdit* e : datumA)
        afterA << e->text();
    EXPECT_EQ(afterA, aTexts);
}

} // namespace
} // namespace varnel
