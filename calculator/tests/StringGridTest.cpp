// The string grid's view: row 0 frozen in its strip, a drag there moves a column with its data,
// one repaint per update bracket.
#include "calculator/StringGrid.h"

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using varnel::TStringGrid;

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
  public:
    int paints = 0;
    // Returns false, so each paint still reaches the widget after being counted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void Fill(TStringGrid& g) {
    g.SetColCount(3);
    g.SetRowCount(5);
    const QStringList header = {"No", "Easting", "Northing"};
    for (int c = 0; c < 3; ++c) {
        g.SetCells(c, 0, header[c]);
        for (int r = 1; r < 5; ++r)
            g.SetCells(c, r, header[c] + QString::number(r));
    }
}

TEST(StringGrid, ADragInTheFixedRowMovesTheColumnWithRowZero) {
    for (const bool moving : {true, false}) {
        TStringGrid g;
        Fill(g);
        g.SetDefaultColWidth(60);
        g.SetColMoving(moving);
        g.resize(300, 200);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QSignalSpy moved(&g, &TStringGrid::ColumnMoved);
        QWidget* strip = g.FixedRowStrip();
        ASSERT_NE(strip, nullptr);
        // The press and release land mid-strip, 10 px inside columns 0 and 2, so the drag goes
        // from column 0 to column 2.
        const int y = strip->height() / 2;
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(g.columnViewportPosition(0) + 10, y));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(g.columnViewportPosition(2) + 10, y));
        // With column moving on, the header word and the data rows go to column 2 together. With
        // it off, the same drag changes nothing.
        if (moving) {
            ASSERT_EQ(moved.count(), 1);
            EXPECT_EQ(moved.first(), (QList<QVariant>{0, 2}));
            EXPECT_EQ(g.Cells(2, 0), "No");
            EXPECT_EQ(g.Cells(2, 3), "No3");
            EXPECT_EQ(g.Cells(0, 0), "Easting");
        } else {
            EXPECT_EQ(moved.count(), 0);
            EXPECT_EQ(g.Cells(0, 0), "No");
        }
        // Row 0 is shown in the strip, not as a scrolling row; RowCount counts it.
        EXPECT_TRUE(g.isRowHidden(0));
        EXPECT_FALSE(g.isRowHidden(1));
        EXPECT_EQ(g.RowCount(), 5);
        EXPECT_EQ(g.columnWidth(2), 60); // widths stay through the move
    }
}

TEST(StringGrid, AnUpdateBracketRepaintsOnce) {
    TStringGrid g;
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Paints from showing the window are let through before the counter is installed, so only the
    // update's paints are counted.
    QApplication::processEvents();
    TPaintCounter counter;
    g.viewport()->installEventFilter(&counter);
    g.BeginUpdate();
    g.SetColCount(4);
    g.SetRowCount(2000);
    for (int r = 0; r < 2000; ++r)
        for (int c = 0; c < 4; ++c)
            g.SetCells(c, r, QString::number(r * 4 + c));
    QApplication::processEvents(); // nothing announced yet: nothing to paint
    EXPECT_EQ(counter.paints, 0);
    g.EndUpdate();
    QApplication::processEvents();
    // The 8000 writes and two resizes inside the bracket lead to a single repaint after EndUpdate.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(g.RowCount(), 2000);
    EXPECT_TRUE(g.isRowHidden(0)); // the reset keeps row 0 frozen
}

TEST(StringGrid, DoubleClickColourAndHelpContext) {
    TStringGrid g;
    Fill(g);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy clicked(&g, &TStringGrid::DblClick);
    const QRect cell = g.visualRect(g.model()->index(1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    // The click and the double click together raise DblClick once.
    EXPECT_EQ(clicked.count(), 1);
    // 0xC0FFFF read as BGR is blue C0, green FF and red FF, which becomes the palette's base
    // colour.
    g.SetColor(0xC0FFFF);
    EXPECT_EQ(g.Color(), 0xC0FFFF);
    EXPECT_EQ(g.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0)); // TColor is BGR
    // The help context reads back as it was set.
    g.SetHelpContext(210);
    EXPECT_EQ(g.HelpContext(), 210);
}

} // namespace
