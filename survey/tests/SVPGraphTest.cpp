// The sound velocity graph editor offscreen: painting, dragging and lasso with the mouse, the wheel in
// small pieces, table edits, and the modal results the sound velocity window reads.
#include "survey/SvpGraphWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace varnel;

using varnel::TSondaraWindows;

namespace {

// A profile with one spike at 30 m.
const QStringList kProfile = {"0,1500.00,3",  "10,1502.00,2", "",
                              "20,1498.00,1", "30,1520.00,4", "40,1497.50,1"};

// Each test starts the program through the shared fixture, takes its sound velocity graph window,
// loads kProfile and shows it offscreen. TearDown stops the run again.
class SVPGraphTest : public varnel::testing::SondaraTest {
  protected:
    void SetUp() override {
        SondaraTest::SetUp();
        w = Start();
        g = w->fSVPGraph.get();
        g->LoadFromStrings(kProfile);
        g->show();
        QCoreApplication::processEvents();
        // The paint box must already be laid out wider than 300 pixels. Its width and height are
        // then copied into the profile, so the profile's pixel mappings match the widget that the
        // tests grab.
        ASSERT_GT(g->PaintBox1->width(), 300);
        g->Profile.Width = g->PaintBox1->width();
        g->Profile.Height = g->PaintBox1->height();
    }
    void TearDown() override {
        Stop(w);
        SondaraTest::TearDown();
    }
    // The pixel of point i in the paint box.
    QPoint Px(int i) const {
        // Px goes through the profile's own velocity-to-x and depth-to-y mappings, so the tests
        // find each point wherever the current zoom has put it.
        const auto& p = g->Profile.Points.at(i);
        return {g->Profile.SvToX(p.Velocity), g->Profile.DepthToY(p.Depth)};
    }
    QString Cell(int row, int col) const {
        // A cell with no item reads as an empty text.
        const QTableWidgetItem* item = g->StringGrid1->item(row, col);
        return item ? item->text() : QString();
    }
    void Wheel(QPoint at, int dy, int dx = 0) {
        // The angle delta is (dx, dy) with no pixel delta. A standard notch is 120, so dy = 15 is
        // an eighth of a notch.
        QWheelEvent event(at, g->PaintBox1->mapToGlobal(at), QPoint(), QPoint(dx, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->PaintBox1, &event);
    }
    // How many of n pixels from `from`, `step` apart, have the colour.
    static int Count(const QImage& image, QPoint from, QPoint step, int n, QColor colour) {
        int count = 0;
        // Counting red pixels along a run lets a test bound how much of a line is drawn. For
        // example, a dashed edge is partly red but not wholly red.
        for (int i = 0; i < n; ++i)
            count += image.pixelColor(from + i * step) == colour;
        return count;
    }
    void ClickCell(int row, int col) {
        // The click lands at the centre of the cell's visible rectangle in the grid's viewport,
        // which is the widget that receives the item view's mouse input.
        QTest::mouseClick(g->StringGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          g->StringGrid1->visualItemRect(g->StringGrid1->item(row, col)).center());
    }
    // A move with no button held, as the pointer passes over the plot.
    void Hover(QPoint at) {
        // Both button arguments are NoButton, so the paint box sees a move that is neither a drag
        // nor a lasso.
        QMouseEvent event(QEvent::MouseMove, at, g->PaintBox1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(g->PaintBox1, &event);
    }
    QStringList Saved() const {
        // The list starts with "old", and none of the expected results contain it. This shows that
        // SaveToStrings replaces the list's contents rather than appending to them.
        QStringList lines{"old"};
        g->SaveToStrings(lines);
        return lines;
    }

    std::unique_ptr<TSondaraWindows> w;
    TSvpGraphWindow* g = nullptr;
};

TEST_F(SVPGraphTest, OpensWithTheProfileInTheTable) {
    EXPECT_EQ(g->windowTitle(), "SVP Profile Graph - Drag Points or Lasso Select");
    EXPECT_EQ(g->size(), QSize(900, 550));
    EXPECT_EQ(g->PanelGrid->width(), 195);
    EXPECT_EQ(g->Panel1->height(), 50);
    EXPECT_EQ(g->Label1->text(), "Drag points to edit SV, or draw lasso to select spikes");
    EXPECT_EQ(g->bDeleteSelected->text(), "Delete Selected (0)");
    EXPECT_FALSE(g->bDeleteSelected->isEnabled());
    EXPECT_EQ(g->bSaveAndClose->text(), "Save && Close");
    EXPECT_EQ(g->StringGrid1->horizontalHeaderItem(0)->text(), "Depth (m)");
    EXPECT_EQ(g->StringGrid1->horizontalHeaderItem(1)->text(), "SV (m/s)");
    EXPECT_EQ(g->StringGrid1->horizontalHeaderItem(2)->text(), "Hits");
    // The blank string in kProfile makes no point, so six strings give five rows. Row 3 is the 30
    // m spike.
    ASSERT_EQ(g->StringGrid1->rowCount(), 5);
    EXPECT_EQ(Cell(3, 0), "30");
    EXPECT_EQ(Cell(3, 1), "1520.00");
    EXPECT_EQ(Cell(3, 2), "4");
    EXPECT_FALSE(g->Modified());
    // The saved lines leave out the blank line and write each velocity with two decimals.
    EXPECT_EQ(Saved(),
              QStringList({"0,1500.00,3", "10,1502.00,2", "20,1498.00,1", "30,1520.00,4", "40,1497.50,1"}));

    // Neither "" nor "x" makes a point, so the grid ends up empty, and painting an empty profile
    // still yields an image.
    g->LoadFromStrings({"", "x"}); // nothing to show: the header row only
    EXPECT_EQ(g->StringGrid1->rowCount(), 0);
    EXPECT_FALSE(g->PaintBox1->grab().isNull());
}

TEST_F(SVPGraphTest, PaintsMarkersByStateAxesAndTheLasso) {
    const QPoint spike = Px(3), other = Px(0);
    QImage image = g->PaintBox1->grab().toImage();
    // Point 3 is the 1520 m/s spike. An unselected marker has a blue centre with a navy outline,
    // found within the 6 to 3 pixels above the centre.
    EXPECT_EQ(image.pixelColor(spike), QColor(0, 0, 255));                                 // blue marker
    EXPECT_GE(Count(image, spike + QPoint(0, -6), QPoint(0, 1), 4, QColor(0, 0, 128)), 1); // navy outline
    EXPECT_EQ(image.pixelColor(60, 250), QColor(Qt::black)); // depth axis at the left margin
    // The top-right corner of the plot is the white background.
    EXPECT_EQ(image.pixelColor(g->PaintBox1->width() - 2, 2), QColor(Qt::white));

    // Clicking row 3 selects point 3 alone: its marker turns red while point 0 stays blue. The
    // delete button does not follow a selection made from the table.
    ClickCell(3, 1); // row click: that point alone selected
    image = g->PaintBox1->grab().toImage();
    EXPECT_EQ(image.pixelColor(spike), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(other), QColor(0, 0, 255));
    EXPECT_EQ(g->bDeleteSelected->text(), "Delete Selected (0)"); // the button keeps its state

    // a lasso in progress is closed back to its start; red, dashed
    g->Profile.LassoPath = {{100, 100}, {200, 100}, {200, 200}};
    // The lasso fields are set directly, with no mouse events. While Lassoing is set, the
    // three-point path is closed from (200,200) back to (100,100); the pixels from (101,101) run
    // along that closing diagonal.
    g->Profile.Lassoing = true;
    image = g->PaintBox1->grab().toImage();
    const QColor red(255, 0, 0);
    const int top = Count(image, QPoint(101, 100), QPoint(1, 0), 98, red);
    // Of the 98 pixels along the top edge (y = 100, x from 101 to 198), more than 30 but fewer
    // than all are red, which is what a dashed pen gives.
    EXPECT_GT(top, 30);
    EXPECT_LT(top, 98);                                                   // gaps of the dashes
    EXPECT_GT(Count(image, QPoint(101, 101), QPoint(1, 1), 98, red), 30); // the closing diagonal
    g->Profile.Lassoing = false;
    image = g->PaintBox1->grab().toImage();
    // Once Lassoing is false the closing diagonal is no longer drawn, but the path's own edges
    // still are.
    EXPECT_EQ(Count(image, QPoint(101, 101), QPoint(1, 1), 98, red), 0); // left open after release
    EXPECT_GT(Count(image, QPoint(101, 100), QPoint(1, 0), 98, red), 30);
}

TEST_F(SVPGraphTest, DraggingAPointChangesItsVelocityWithinRange) {
    // A press 7 pixels off on both axes still grabs point 1. The hover check further down shows
    // that 8 pixels sideways from point 0 is outside a point.
    const QPoint start = Px(1) + QPoint(7, 7); // grabbed 7 pixels away
    const double minSv = g->Profile.MinSV;
    QTest::mousePress(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_TRUE(g->Profile.Dragging);
    EXPECT_EQ(g->PaintBox1->cursor().shape(), Qt::SizeAllCursor);
    // The pointer goes one pixel past the x of 1505 m/s and 30 pixels lower. The drag sets the
    // velocity from x alone, so the result is about 1505 within 0.1 and the depth stays at 10 m.
    const int x1505 = g->Profile.SvToX(1505.0) + 1;
    QTest::mouseMove(g->PaintBox1, QPoint(x1505, start.y() + 30));
    const double v = g->Profile.Points[1].Velocity;
    EXPECT_NEAR(v, 1505.0, 0.1);
    EXPECT_EQ(g->Profile.Points[1].Depth, 10);
    EXPECT_EQ(Cell(1, 1), QString::number(v, 'f', 2));
    EXPECT_TRUE(g->Modified());
    EXPECT_TRUE(g->Label1->text().startsWith("SV: 1505.")) << g->Label1->text().toStdString();
    EXPECT_TRUE(g->Label1->text().endsWith(" m  (Drag point to edit SV)"));
    EXPECT_EQ(g->PaintBox1->grab().toImage().pixelColor(Px(1)), QColor(0, 255, 0)); // lime while dragged

    // beyond the plot, where the axis reads about 1750 m/s: the point stays
    QTest::mouseMove(g->PaintBox1, QPoint(g->Profile.SvToX(1750), start.y()));
    // Where the axis would read about 1750 m/s is outside the plot, so the point keeps the
    // velocity it had.
    EXPECT_DOUBLE_EQ(g->Profile.Points[1].Velocity, v);
    QTest::mouseRelease(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x1505, start.y()));
    EXPECT_FALSE(g->Profile.Dragging);
    EXPECT_EQ(g->Profile.DragIndex, -1);
    EXPECT_EQ(g->PaintBox1->cursor().shape(), Qt::ArrowCursor);
    // The axes are refitted on release. MinSV is unchanged because point 4's 1497.5 m/s is still
    // the smallest velocity.
    EXPECT_DOUBLE_EQ(g->Profile.MinSV, minSv); // refitted (1497.5 is still the least)

    // hover: hand over a point, arrow elsewhere
    Hover(Px(0));
    // The hand cursor shows over a point, and the arrow shows 8 pixels to the side of it.
    EXPECT_EQ(g->PaintBox1->cursor().shape(), Qt::PointingHandCursor);
    Hover(Px(0) + QPoint(8, 0));
    EXPECT_EQ(g->PaintBox1->cursor().shape(), Qt::ArrowCursor);

    // other buttons do nothing
    QTest::mousePress(g->PaintBox1, Qt::RightButton, Qt::NoModifier, Px(0));
    // A right-button press starts neither a drag nor a lasso.
    EXPECT_FALSE(g->Profile.Dragging);
    EXPECT_FALSE(g->Profile.Lassoing);
    QTest::mouseRelease(g->PaintBox1, Qt::RightButton, Qt::NoModifier, Px(0));
}

TEST_F(SVPGraphTest, LassoSelectsAndDeleteSelectedRemovesWithoutConfirmation) {
    const QPoint s = Px(3);
    // two path points: nothing selected, the button unchanged
    QTest::mousePress(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, s + QPoint(-30, -30));
    // A press plus one move make a two-point lasso, which encloses nothing, so no point is
    // selected.
    QTest::mouseMove(g->PaintBox1, s + QPoint(30, -30));
    QTest::mouseRelease(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, s + QPoint(30, -30));
    EXPECT_EQ(g->Profile.SelectedCount(), 0);
    EXPECT_EQ(g->bDeleteSelected->text(), "Delete Selected (0)");
    EXPECT_FALSE(g->bDeleteSelected->isEnabled());

    // around the spike alone
    QTest::mousePress(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, s + QPoint(-10, -10));
    // The press starts the lasso path with one point. The moves and the release outline a box
    // about 22 pixels across around the spike.
    EXPECT_EQ(g->Profile.LassoPath.size(), 1u);
    for (QPoint p : {QPoint(12, -10), QPoint(12, 2), QPoint(12, 12), QPoint(-10, 12)})
        QTest::mouseMove(g->PaintBox1, s + p);
    QTest::mouseRelease(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, s + QPoint(-10, 12));
    EXPECT_EQ(g->bDeleteSelected->text(), "Delete Selected (1)");
    ASSERT_TRUE(g->bDeleteSelected->isEnabled());
    EXPECT_TRUE(g->Profile.Points[3].Selected);
    // Selecting by lasso does not count as a change to the profile.
    EXPECT_FALSE(g->Modified());

    // One click deletes the selected point with no confirmation box. It also empties the lasso
    // path, resets the button's count and marks the profile modified.
    QTest::mouseClick(g->bDeleteSelected, Qt::LeftButton);
    EXPECT_EQ(g->bDeleteSelected->text(), "Delete Selected (0)");
    EXPECT_FALSE(g->bDeleteSelected->isEnabled());
    EXPECT_TRUE(g->Profile.LassoPath.empty());
    EXPECT_EQ(g->StringGrid1->rowCount(), 4);
    EXPECT_TRUE(g->Modified());
    EXPECT_EQ(Saved(), QStringList({"0,1500.00,3", "10,1502.00,2", "20,1498.00,1", "40,1497.50,1"}));
}

TEST_F(SVPGraphTest, OneNotchInSmallPiecesZoomsOnceAndADoubleClickRefits) {
    // Wheel deltas add up. Seven eighths (7 × 15 = 105) stay under a notch and change nothing. The
    // eighth brings the total to 120, so both spans shrink to 0.9 of their size around the
    // velocity under the pointer.
    const double span = g->Profile.MaxSV - g->Profile.MinSV;
    const double depthSpan = g->Profile.MaxDepth - g->Profile.MinDepth;
    const QPoint at = Px(2);
    const double v = g->Profile.XToSv(at.x());
    for (int i = 0; i < 7; ++i)
        Wheel(at, 15);
    EXPECT_DOUBLE_EQ(g->Profile.MaxSV - g->Profile.MinSV, span);
    Wheel(at, 15);
    EXPECT_NEAR(g->Profile.MaxSV - g->Profile.MinSV, span * 0.9, 1e-9);
    EXPECT_NEAR(g->Profile.MaxDepth - g->Profile.MinDepth, depthSpan * 0.9, 1e-9);
    EXPECT_NEAR(g->Profile.XToSv(Px(2).x()), v, 0.1); // about the point under the pointer

    // A purely sideways wheel does not zoom.
    Wheel(at, 0, 120); // sideways: no zoom
    EXPECT_NEAR(g->Profile.MaxSV - g->Profile.MinSV, span * 0.9, 1e-9);
    // A notch the other way zooms out by 1.1, so the span becomes 0.9 × 1.1 = 0.99 of the
    // original.
    Wheel(at, -120);
    EXPECT_NEAR(g->Profile.MaxSV - g->Profile.MinSV, span * 0.99, 1e-9);

    // A double click refits the axes to the original spans and is not counted as a change.
    QTest::mouseDClick(g->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(g->Profile.MaxSV - g->Profile.MinSV, span);
    EXPECT_FALSE(g->Modified());
}

TEST_F(SVPGraphTest, ZoomWithAllPointsAtOneDepthKeepsTheDepthInTheMiddle) {
    // Both points lie at 20 m, so the depth range after the zoom is centred on 20 (17.5 to 22.5).
    // That puts point 0 in the middle of the plot, between the top and bottom margins, and it is
    // still painted blue.
    g->LoadFromStrings({"20,1490,1", "20,1510,1"});
    Wheel(QPoint(300, 300), 120);
    EXPECT_DOUBLE_EQ(g->Profile.MinDepth, 17.5);
    EXPECT_DOUBLE_EQ(g->Profile.MaxDepth, 22.5);
    const int mid =
        g->Profile.MarginTop + (g->Profile.Height - g->Profile.MarginTop - g->Profile.MarginBottom) / 2;
    EXPECT_NEAR(Px(0).y(), mid, 1);
    EXPECT_EQ(g->PaintBox1->grab().toImage().pixelColor(Px(0)), QColor(0, 0, 255));
}

TEST_F(SVPGraphTest, TableEditsReachThePointsWhenApplied) {
    // Typing in the grid changes no point; the table is applied only when a button reads it.
    g->StringGrid1->item(0, 1)->setText("1499.25");
    g->StringGrid1->item(1, 0)->setText("ten");              // does not convert: passed over, kept as typed
    EXPECT_DOUBLE_EQ(g->Profile.Points[0].Velocity, 1500.0); // not applied while typing

    // Add Row applies the table first. The 0 m velocity becomes 1499.25, and row 1's "ten" does
    // not convert, so the 10 m point is gone. The new row is 1 m below the last depth (40 → 41),
    // repeats the last velocity and has 0 hits. The grid still shows the unconverted row, so it
    // has 6 rows.
    QTest::mouseClick(g->bAddRow, Qt::LeftButton);
    ASSERT_EQ(g->StringGrid1->rowCount(), 6);
    EXPECT_EQ(Cell(5, 0), "41");
    EXPECT_EQ(Cell(5, 1), "1497.50");
    EXPECT_EQ(Cell(5, 2), "0");
    EXPECT_EQ(Cell(1, 0), "ten");
    EXPECT_TRUE(g->Modified());
    EXPECT_EQ(Saved(),
              QStringList({"0,1499.25,3", "20,1498.00,1", "30,1520.00,4", "40,1497.50,1", "41,1497.50,0"}));

    ClickCell(1, 0);
    EXPECT_TRUE(
        g->Profile.Points[1].Selected); // the point in that row number, though the row was passed over
    // Delete Row removes grid row 1, the "ten" row, which leaves five rows matching the five
    // points.
    QTest::mouseClick(g->bDeleteRow, Qt::LeftButton);
    ASSERT_EQ(g->StringGrid1->rowCount(), 5);
    EXPECT_EQ(Cell(1, 0), "20");
    EXPECT_EQ(Cell(4, 0), "41");
    EXPECT_EQ(g->Profile.Points.size(), 5u);
}

TEST_F(SVPGraphTest, DeleteRowKeepsTheOnlyRowButMarksTheProfileChanged) {
    g->LoadFromStrings({"5,1500.00,2"});
    ClickCell(0, 0);
    ASSERT_FALSE(g->Modified());
    // The only row is kept, yet the profile is marked modified.
    QTest::mouseClick(g->bDeleteRow, Qt::LeftButton);
    ASSERT_EQ(g->StringGrid1->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "5");
    EXPECT_EQ(Saved(), QStringList({"5,1500.00,2"}));
    EXPECT_TRUE(g->Modified());

    g->LoadFromStrings({});
    // With no points, Add Row adds 0 m, 1500 m/s and 0 hits.
    QTest::mouseClick(g->bAddRow, Qt::LeftButton); // no points: 0 m, 1500 m/s
    EXPECT_EQ(Saved(), QStringList({"0,1500.00,0"}));
}

TEST_F(SVPGraphTest, SaveAndCloseAcceptsAfterApplyingTheTable) {
    // The window is hidden so that exec can open it modally. The click is queued with a zero timer
    // so it runs inside exec's own event loop. Save && Close applies the edit to row 4 before
    // accepting.
    g->hide();
    g->StringGrid1->item(4, 1)->setText("1496.5");
    QTimer::singleShot(0, g, [this] { QTest::mouseClick(g->bSaveAndClose, Qt::LeftButton); });
    EXPECT_EQ(g->exec(), QDialog::Accepted);
    EXPECT_TRUE(g->Modified());
    EXPECT_EQ(Saved().last(), "40,1496.50,1");

    QTimer::singleShot(0, g, [this] { QTest::mouseClick(g->bCancel, Qt::LeftButton); });
    EXPECT_EQ(g->exec(), QDialog::Rejected);
    // Closing the window rejects it, as Cancel does. Modified stays true from the earlier accepted
    // save.
    QTimer::singleShot(0, g, [this] { g->close(); }); // the close box
    EXPECT_EQ(g->exec(), QDialog::Rejected);
    EXPECT_TRUE(g->Modified()); // kept across openings
}

TEST_F(SVPGraphTest, SaveAndCloseWithoutEditsStillCountsAsAChange) {
    g->hide();
    // Accepting marks the profile modified even without edits, and all five points are saved.
    QTimer::singleShot(0, g, [this] { QTest::mouseClick(g->bSaveAndClose, Qt::LeftButton); });
    EXPECT_EQ(g->exec(), QDialog::Accepted);
    EXPECT_TRUE(g->Modified());
    EXPECT_EQ(Saved().size(), 5);
}

} // namespace
