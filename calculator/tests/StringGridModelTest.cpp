/*
 * Checks the string grid model on its own. Cells are kept by column and row, with row 0 counted
 * like any other; reads and writes outside the grid are ignored, and resizing drops cells or adds
 * empty ones. Moving a column or row carries its data and raises one move signal, but only when
 * something actually moves. Writes inside nested BeginUpdate/EndUpdate brackets announce nothing
 * until the outermost end, which sends a single model reset.
 */
#include "calculator/StringGridModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A 3 × 4 grid: row 0 the header words, rows 1-3 points "pN", "xN".
void Fill(varnel::TStringGridModel& m) {
    m.SetColCount(3);
    m.SetRowCount(4);
    const char* header[] = {"No", "X", "Y"};
    for (int c = 0; c < 3; ++c)
        m.SetCells(c, 0, header[c]);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m.SetCells(c, r, QStringLiteral("%1%2").arg(header[c]).arg(r));
}

TEST(StringGridModel, CountsRowZeroAndIgnoresCellsOutside) {
    varnel::TStringGridModel m;
    Fill(m);
    EXPECT_EQ(m.RowCount(), 4);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.Cells(0, 0), "No");
    m.SetCells(3, 1, "outside");
    m.SetCells(0, 4, "outside");
    // Both writes fell outside the 3 × 4 grid and read back empty, as does a negative column.
    EXPECT_EQ(m.Cells(3, 1), "");
    EXPECT_EQ(m.Cells(-1, 0), "");
    // Shrinking drops cells; growing again brings empty ones.
    m.SetRowCount(2);
    m.SetRowCount(4);
    EXPECT_EQ(m.Cells(1, 1), "X1");
    EXPECT_EQ(m.Cells(1, 3), "");
    // A negative column count is held at 0.
    m.SetColCount(-2);
    EXPECT_EQ(m.ColCount(), 0);
}

TEST(StringGridModel, MovesColumnsAndRowsWithTheirData) {
    struct Case {
        int from, to;
        QStringList header;
    };
    const Case cases[] = {
        {0, 2, {"X", "Y", "No"}},
        {2, 0, {"Y", "No", "X"}},
        {1, 1, {"No", "X", "Y"}}, // no move, no event
        {0, 3, {"No", "X", "Y"}}, // outside: no move
    };
    for (const Case& c : cases) {
        varnel::TStringGridModel m;
        Fill(m);
        QSignalSpy moved(&m, &varnel::TStringGridModel::ColumnMoved);
        // A move takes the column out and inserts it at the target, not a swap: moving 0 to 2
        // turns No X Y into X Y No.
        m.MoveColumn(c.from, c.to);
        QStringList header;
        for (int col = 0; col < 3; ++col)
            header << m.Cells(col, 0);
        EXPECT_EQ(header, c.header) << c.from << "->" << c.to;
        // The data rows go with their header word.
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(m.Cells(col, 2), header[col] + "2");
        EXPECT_EQ(moved.count(), c.header == QStringList({"No", "X", "Y"}) ? 0 : 1);
        if (!moved.isEmpty()) {
            EXPECT_EQ(moved.first(), (QList<QVariant>{c.from, c.to}));
        }
    }

    varnel::TStringGridModel m;
    Fill(m);
    QSignalSpy rowMoved(&m, &varnel::TStringGridModel::RowMoved);
    // Row 3 goes to 1 and rows 1 and 2 shift down, so old row 1 ends up at row 2.
    m.MoveRow(3, 1);
    EXPECT_EQ(m.Cells(0, 1), "No3");
    EXPECT_EQ(m.Cells(2, 2), "Y1");
    EXPECT_EQ(rowMoved.count(), 1);
}

TEST(StringGridModel, AnUpdateBracketAnnouncesOnce) {
    varnel::TStringGridModel m;
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
    m.BeginUpdate();
    m.BeginUpdate(); // brackets nest
    m.SetColCount(4);
    m.SetRowCount(1000);
    for (int r = 0; r < 1000; ++r)
        m.SetCells(1, r, QString::number(r));
    m.EndUpdate();
    EXPECT_EQ(resets.count(), 0);
    // Only the outermost EndUpdate sends the reset, and the thousand writes inside the bracket
    // send no dataChanged.
    m.EndUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m.Cells(1, 999), "999");
    // Outside a bracket a write announces its one cell.
    m.SetCells(0, 0, "No");
    EXPECT_EQ(changes.count(), 1);
    m.EndUpdate(); // an unmatched end changes nothing
    EXPECT_EQ(resets.count(), 1);
}

} // namespace
