// The main window's grid commands: the grids made at the show and by the purge, column drags,
// renumbering, angle cycling, saves with the thinned list, control-point files and KMZ export,
// answered through the scripted dialogs.
#include "calculator/CoordinateFiles.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/StringGrid.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using varnel::TMeridaneMainWindow;
using varnel::TMeridaneWindows;
using varnel::TStringGrid;

namespace {

// Reads row 0 across every column, so a test can compare a grid's whole fixed header against one
// list.
QStringList Header(const TStringGrid* g) {
    QStringList h;
    for (int c = 0; c < g->ColCount(); ++c)
        h << g->Cells(c, 0);
    return h;
}

// ASSERT_TRUE in a void helper returns only from this helper when the open fails, so the calling
// test keeps running after the reported failure.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable file yields the text "<missing>" instead of an empty array, so a content
// comparison shows a readable value when no file was written.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each test builds a fresh kit and window set in SetUp, so scripted answers, paths and shown
// dialogs never carry over between tests.
class MeridaneMainWindowGrids : public ::testing::Test {
  protected:
    // Quitting on the last closed window is turned off so that windows closing during a test do
    // not end the application; the main form is sized and shown only after the windows are built.
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        w_ = std::make_unique<TMeridaneWindows>(kit_.Environment());
        f_ = w_->GeoForm;
        f_->resize(902, 531);
        f_->show();
    }
    // Entry r of `rows` goes to grid row r + 1 because row 0 is the fixed header. For example,
    // {{"A"}} sets Cells(0, 1) to "A"; a shorter list fills only its leading columns.
    void Fill(TStringGrid* g, const std::vector<QStringList>& rows) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->SetCells(c, static_cast<int>(r) + 1, rows[r][c]);
    }
    // kit_ must stay declared first: dialogs_ and dir_ are references into it, and members are
    // initialized in declaration order.
    varnel::testing::TMeridaneTestEnvironment kit_;
    varnel::TScriptedDialogs& dialogs_ = kit_.dialogs;
    const QTemporaryDir& dir_ = kit_.folder;
    // w_ owns the windows; f_ points into w_->GeoForm and is valid only while w_ lives.
    std::unique_ptr<TMeridaneWindows> w_;
    TMeridaneMainWindow* f_ = nullptr;
};

TEST_F(MeridaneMainWindowGrids, TheShowMakesTwelveEmptyGridsAndThePurgeAsksFirst) {
    TMeridaneMainWindow& f = *f_;
    const struct {
        TStringGrid* grid;
        QGroupBox* box;
        varnel::TColor color;
        QStringList header;
    } grids[] = {
        {f.ecefPage.ecefDMSgrd, f.ecefPage.Grecef01, 0xC0FFFF, {"ID", "Latitude", "Longitude", "Height"}},
        {f.ecefPage.ecefECEFgrd, f.ecefPage.Grecef02, 0xFFDDC8, {"No", "X", "Y", "Z"}},
        {f.datumPage.datumTrGrid1,
         f.datumPage.Grdatum01,
         0xC0FFFF,
         {"No", "Latitude", "Longitude", "Height"}},
        {f.datumPage.datumTrGrid2,
         f.datumPage.Grdatum02,
         0xC0FFFF,
         {"No", "Latitude", "Longitude", "Height"}},
        {f.tmPage.utmDMS, f.tmPage.Grutm01, 0xC0FFFF, {"No", "Latitude", "Longitude", "Height"}},
        {f.tmPage.utmEN, f.tmPage.Grutm02, 0xC0FFC0, {"No", "Easting", "Northing", "Elevation"}},
        {f.xyzPage.grdEcef2, f.xyzPage.Grxyz01, 0xFFDDC8, {"No", "X", "Y", "Z"}},
        {f.xyzPage.grdEcef3, f.xyzPage.Grxyz02, 0xFFDDC8, {"No", "X", "Y", "Z"}},
        {f.affinePage.affInput,
         f.affinePage.Graffine01,
         0xC0FFC0,
         {"No", "Eeasting", "Northing", "Elevation"}},
        {f.affinePage.affOutput,
         f.affinePage.Graffine02,
         0xC0FFC0,
         {"No", "Easting", "Northing", "Elevation"}},
        {f.similarityPage.SimilSourGrd,
         f.similarityPage.Grsimilarity01,
         0xC0FFC0,
         {"No", "Easting", "Northing", "Elevation"}},
        {f.similarityPage.SimilTargGrd,
         f.similarityPage.Grsimilarity02,
         0xC0FFC0,
         {"No", "Easting", "Northing", "Elevation"}},
    };
    // SCOPED_TRACE tags any failure with the grid's object name, since all twelve entries run
    // through the same checks.
    for (const auto& g : grids) {
        ASSERT_NE(g.grid, nullptr);
        SCOPED_TRACE(g.grid->objectName().toStdString());
        EXPECT_EQ(g.grid->parentWidget(), g.box);
        EXPECT_EQ(g.grid->Color(), g.color);
        EXPECT_EQ(g.grid->RowCount(), 10);
        EXPECT_EQ(g.grid->ColCount(), 4);
        EXPECT_EQ(g.grid->FixedRows(), 1);
        EXPECT_TRUE(g.grid->ColMoving());
        EXPECT_EQ(Header(g.grid), g.header);
    }
    EXPECT_EQ(Header(f.estimationPage.helmStrGrd),
              (QStringList{"No", "Xwgs", "Ywgs", "Zwgs", "Xloc", "Yloc", "Zloc"}));

    // "No" keeps grids and memos; "Yes" (from the File menu too) rebuilds the grids and empties the memos.
    f.tmPage.utmEN->SetCells(1, 1, "500000");
    f.echolantPage.GPSMemo->setPlainText("gga");
    f.echolantPage.SonarMemo->setPlainText("dbt");
    // The pointer is kept to show that "No" leaves the very same grid object in place; after "Yes"
    // only the parent box and the empty cell are checked.
    TStringGrid* before = f.tmPage.utmEN;
    // Each confirmation consumes the next queued answer. The two menu actions, "all conversion
    // tables" and "transformation cells", lead to the same question.
    dialogs_.answers = {varnel::mrNo};
    f.PurgeAllConversionTables1->trigger();
    EXPECT_EQ(dialogs_.Texts().last(), "Are you sure to delete all data in the conversion cells?");
    EXPECT_EQ(f.tmPage.utmEN, before);
    EXPECT_EQ(f.tmPage.utmEN->Cells(1, 1), "500000");
    EXPECT_EQ(f.echolantPage.GPSMemo->toPlainText(), "gga");
    dialogs_.answers = {varnel::mrYes};
    f.PurgeTransformationCells1->trigger();
    EXPECT_EQ(f.tmPage.utmEN->Cells(1, 1), "");
    EXPECT_EQ(f.tmPage.utmEN->parentWidget(), f.tmPage.Grutm02);
    EXPECT_EQ(f.echolantPage.GPSMemo->toPlainText(), "");
    EXPECT_EQ(f.echolantPage.SonarMemo->toPlainText(), "");
    EXPECT_FALSE(f.RegenerateCells1->isVisible());
}

// The header after a move is the page's fixed header, not the old header cells shifted. Column 1's
// data, "40 30 0", ends up in column 3 under "H".
TEST_F(MeridaneMainWindowGrids, ADraggedColumnMovesItsDataUnderTheAfterMoveHeader) {
    TMeridaneMainWindow& f = *f_;
    Fill(f.ecefPage.ecefDMSgrd, {{"P1", "40 30 0", "29 0 0", "12"}});
    f.ecefPage.ecefDMSgrd->MoveColumn(1, 3);
    EXPECT_EQ(Header(f.ecefPage.ecefDMSgrd), (QStringList{"No", "N/S(+/-)", "E/W(+/-)", "H"}));
    EXPECT_EQ(f.ecefPage.ecefDMSgrd->Cells(3, 1), "40 30 0");
    // Three words: the fourth header cell keeps what the move put there.
    f.tmPage.utmEN->MoveColumn(0, 3);
    EXPECT_EQ(Header(f.tmPage.utmEN), (QStringList{"No", "Easting", "Northing", "No"}));
    // The affine control grid has five columns; after the move its header matches the one a
    // control-point file gives it.
    f.affinePage.AffineGr->MoveColumn(1, 2);
    EXPECT_EQ(Header(f.affinePage.AffineGr), (QStringList{"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}));
}

// SetRowCount(9) is the header plus rows 1 to 8; "Yes" numbers all eight rows, including the five
// left empty by Fill, and leaves the header "No".
TEST_F(MeridaneMainWindowGrids, RenumberingAsksAndNumbersEveryRow) {
    TMeridaneMainWindow& f = *f_;
    f.tmPage.utmEN->SetRowCount(9);
    Fill(f.tmPage.utmEN, {{"A"}, {"B"}, {"C"}});
    dialogs_.answers = {varnel::mrNo};
    f.tmPage.renumberProjected->click();
    EXPECT_EQ(dialogs_.Texts().last(), "Do you really want to renumarate the point numbers?");
    EXPECT_EQ(f.tmPage.utmEN->Cells(0, 1), "A");
    dialogs_.answers = {varnel::mrYes};
    f.tmPage.renumberProjected->click();
    for (int r = 1; r < 9; ++r)
        EXPECT_EQ(f.tmPage.utmEN->Cells(0, r), QString::number(r));
    EXPECT_EQ(f.tmPage.utmEN->Cells(0, 0), "No");
}

// 40 30 15.5 becomes 40 + 30/60 + 15.5/3600 = 40.5043055556, written with nine decimals as
// "40.504305556". "-0 30 0" gives -0.500000000, so the sign on a zero degree still applies.
TEST_F(MeridaneMainWindowGrids, DoubleClickCyclesTheGeographicGrids) {
    TMeridaneMainWindow& f = *f_;
    Fill(f.tmPage.utmDMS, {{"P1", "40 30 15.5", "-0 30 0", "1"}});
    emit f.tmPage.utmDMS->DblClick();
    EXPECT_EQ(f.tmPage.utmDMS->Cells(1, 1), "40.504305556");
    EXPECT_EQ(f.tmPage.utmDMS->Cells(2, 1), "-0.500000000");
    // Double-clicking the planar grid writes nothing, so the empty cell stays empty.
    emit f.tmPage.utmEN->DblClick(); // planar: no cycling
    EXPECT_EQ(f.tmPage.utmEN->Cells(1, 1), "");
}

// The row count is trimmed to the header plus the three points. With a spacing of 5, A at 0 is
// kept, B at 3 is dropped (3 < 5 from A), and C at 6 is kept (6 from A). The thinned list is
// tab-separated, while the chosen CSV filter makes the full save comma-separated; both use CR LF.
TEST_F(MeridaneMainWindowGrids, SaveProjectedWritesTheGridThenTheThinnedList) {
    TMeridaneMainWindow& f = *f_;
    Fill(f.tmPage.utmEN,
         {{"A", "0.000", "0.000", "1"}, {"B", "3.000", "0.000", "2"}, {"C", "6.000", "0.000", "3"}});
    f.tmPage.utmEN->SetRowCount(4);
    f.tmPage.cSpacing->setChecked(true);
    f.tmPage.eSpacing->setText("5");
    const QString path = dir_.filePath("track.csv");
    dialogs_.paths = {path};
    dialogs_.filters = {"CSV Comma Delimited [*.csv] (*.csv)"};
    f.tmPage.saveProjected->click();
    EXPECT_EQ(dialogs_.shown.first().caption, "SAVE AS ASCII FILE");
    EXPECT_EQ(ReadFile(path),
              "No,Easting,Northing,Elevation\r\nA,0.000,0.000,1\r\nB,3.000,0.000,2\r\nC,6.000,0.000,3\r\n");
    EXPECT_EQ(ReadFile(dir_.filePath("track.spaced.5.0m.txt")),
              "A\t0.000\t0.000\t1\r\nC\t6.000\t0.000\t3\r\n");
    EXPECT_EQ(dialogs_.Texts().last(),
              "Saved 2 points (reduced from 3) to:\n" + dir_.filePath("track.spaced.5.0m.txt"));

    // A spacing of 0 warns; a save that cannot be written says so, and the thinning does not run.
    dialogs_.paths = {path};
    f.tmPage.eSpacing->setText("0");
    f.tmPage.saveProjected->click();
    EXPECT_EQ(dialogs_.Texts().last(), "Spacing must be greater than 0");
    // The directory "missing" does not exist, so the save cannot create the file.
    dialogs_.paths = {dir_.filePath("missing/track.csv")};
    f.tmPage.saveProjected->click();
    EXPECT_TRUE(
        dialogs_.Texts().last().startsWith("Cannot create file \"" + dir_.filePath("missing/track.csv")));
    // Cancelled: nothing.
    const int shown = static_cast<int>(dialogs_.shown.size());
    // The dialog queue is empty here, so the save dialog returns nothing and only that dialog is
    // recorded.
    f.ecefPage.saveGeographic->click();
    EXPECT_EQ(dialogs_.shown.size(), shown + 1); // the dialog only
}

// Two Helmert points fill a header plus two rows, warn about too few points and leave the status
// text alone. Three points add no message and set the status to "File: " and the path.
TEST_F(MeridaneMainWindowGrids, ControlPointFilesCountTheirPointsFromTheGrid) {
    TMeridaneMainWindow& f = *f_;
    const QString helmert = dir_.filePath("helmert.txt");
    WriteFile(helmert, "H1 1 2 3 4 5 6\r\nH2 1 2 3 4 5 6\r\n");
    f.SetStatusText(2, "before");
    dialogs_.paths = {helmert};
    f.estimationPage.openControlPoints->click();
    EXPECT_EQ(dialogs_.shown.first().caption, "OPEN ASCII FILE");
    EXPECT_EQ(f.estimationPage.helmStrGrd->RowCount(), 3);
    EXPECT_EQ(dialogs_.Texts().last(), varnel::kTooFewPointsMessage);
    EXPECT_EQ(f.StatusText(2), "before");
    WriteFile(helmert, "H1 1 2 3 4 5 6\r\nH2 1 2 3 4 5 6\r\nH3 1 2 3 4 5 6\r\n");
    dialogs_.paths = {helmert};
    // The message count is taken before the second open to prove that the three-point file adds
    // none.
    const int texts = static_cast<int>(dialogs_.Texts().size());
    f.estimationPage.openControlPoints->click();
    EXPECT_EQ(dialogs_.Texts().size(), texts);
    EXPECT_EQ(f.StatusText(2), "File: " + helmert);
    EXPECT_EQ(f.estimationPage.helmStrGrd->Cells(1, 0), "Xwgs");

    const QString control = dir_.filePath("control.txt");
    WriteFile(control, "C1 1 2 3 4\r\nC2 5 6 7 8\r\nC3 9 10 11 12\r\n");
    // A0 and the input cell hold stale values; opening a control file clears both.
    f.affinePage.A0->setText("1.5");
    f.affinePage.affInput->SetCells(1, 1, "x");
    dialogs_.paths = {control};
    f.affinePage.openControlPoints->click();
    EXPECT_EQ(dialogs_.Texts().last(), varnel::kSingleSolutionMessage);
    EXPECT_EQ(f.StatusText(2), control);
    EXPECT_EQ(f.affinePage.AffFileName->text(), control);
    EXPECT_EQ(f.affinePage.A0->text(), "");
    EXPECT_EQ(f.affinePage.affInput->Cells(1, 1), "");
    EXPECT_EQ(f.affinePage.AffineGr->RowCount(), 4);
    EXPECT_EQ(Header(f.affinePage.AffineGr), (QStringList{"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}));

    WriteFile(control, "C1 1 2 3 4\r\nC2 5 6 7 8\r\n");
    // Two paths are queued because each of the next two clicks consumes one. Two points are a
    // single solution for the similarity page, but too few for the affine page.
    dialogs_.paths = {control, control};
    f.similarityPage.openControlPoints->click();
    EXPECT_EQ(dialogs_.Texts().last(), varnel::kSingleSolutionMessage);
    EXPECT_EQ(f.similarityPage.SimilFileName->text(), control);
    f.affinePage.openControlPoints->click();
    EXPECT_EQ(dialogs_.Texts().last(), varnel::kTooFewPointsMessage);
    // An unreadable file leaves the cleared grid (header and eight rows): enough rows, no message.
    dialogs_.paths = {dir_.filePath("none.txt")};
    const int before = static_cast<int>(dialogs_.Texts().size());
    f.similarityPage.openControlPoints->click();
    EXPECT_EQ(dialogs_.Texts().size(), before);
    EXPECT_EQ(f.similarityPage.SimilarityGrd->RowCount(), 9);
}

// With no opened file, the save dialog supplies the base, and ".zdr" goes before the extension:
// chosen.kmz becomes chosen.zdr.kmz. The last shown entry is a "Document" request naming that
// file.
TEST_F(MeridaneMainWindowGrids, KmzExportUsesTheLastOpenedFileElseAsks) {
    TMeridaneMainWindow& f = *f_;
    Fill(f.datumPage.datumTrGrid2, {{"P1", "40 30 0", "29 15", "10"}});
    const QString base = dir_.filePath("chosen.kmz");
    dialogs_.paths = {base};
    f.datumPage.kmzTarget->click();
    // At least three entries are expected: the save dialog, the created message and the document
    // request.
    ASSERT_GE(dialogs_.shown.size(), 3);
    EXPECT_EQ(dialogs_.shown[0].caption, "Save KMZ File");
    EXPECT_EQ(dialogs_.Texts().last(), "KMZ file created: " + dir_.filePath("chosen.zdr.kmz"));
    EXPECT_EQ(dialogs_.shown.last().kind, "Document");
    EXPECT_EQ(dialogs_.shown.last().text, dir_.filePath("chosen.zdr.kmz"));

    // After a control-point file was opened, its name is the base; an empty grid exports nothing.
    f.OpenDialog1.FileName = dir_.filePath("control.txt");
    Fill(f.tmPage.utmDMS, {{"P1", "40.5", "29.25", "1"}});
    f.tmPage.kmzGeographic->click();
    EXPECT_TRUE(QFile::exists(dir_.filePath("control.zdr.kmz")));
    const int shown = static_cast<int>(dialogs_.shown.size());
    // datumTrGrid1 is empty, so the source export shows no dialog and the count stays the same.
    f.datumPage.kmzSource->click();
    EXPECT_EQ(dialogs_.shown.size(), shown);
}

} // namespace
