// Header words, clearing, point numbering and the angle-format cycle of the conversion grids.
#include "calculator/ConversionGrids.h"
#include "geodesy/testing/TestPrecisions.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Collects row 0 across every column.
QStringList Header(const varnel::TStringGridModel& g) {
    QStringList h;
    for (int c = 0; c < g.ColCount(); ++c)
        h << g.Cells(c, 0);
    return h;
}

TEST(ConversionGrids, HeaderWordsFillTheCellsTheGridHas) {
    // The constructor takes columns, then rows.
    varnel::TStringGridModel grid(4, 10);
    // The double blank gives no empty word, because runs of blanks separate words.
    varnel::SetGridHeader(grid, "ID Latitude  Longitude Height");
    EXPECT_EQ(Header(grid), (QStringList{"ID", "Latitude", "Longitude", "Height"}));
    // Three words leave the fourth cell alone; an empty caption writes nothing.
    grid.SetCells(3, 0, "kept");
    // Leading and trailing blanks and a TAB also separate words.
    varnel::SetGridHeader(grid, " No\tEasting  Northing ");
    varnel::SetGridHeader(grid, "");
    EXPECT_EQ(Header(grid), (QStringList{"No", "Easting", "Northing", "kept"}));
    // At most twelve words; a long word is written whole.
    varnel::TStringGridModel wide(14, 2);
    // With 14 columns and thirteen words, columns 0–11 take the first twelve words and column 12
    // stays empty.
    varnel::SetGridHeader(wide, "a b c d e f g h i j k Twelfth_word_is_long thirteen");
    EXPECT_EQ(wide.Cells(11, 0), "Twelfth_word_is_long");
    EXPECT_EQ(wide.Cells(12, 0), "");
}

TEST(ConversionGrids, ClearingKeepsTheHeaderAndLeavesEightEmptyRows) {
    varnel::TStringGridModel grid(4, 30);
    varnel::SetGridHeader(grid, "No X Y Z");
    for (int r = 1; r < 30; ++r)
        grid.SetCells(2, r, "1");
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    // Thirty rows shrink to the header plus eight rows, with a single modelReset.
    varnel::ClearGrid(grid);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(Header(grid), (QStringList{"No", "X", "Y", "Z"}));
    for (int r = 1; r < 9; ++r)
        EXPECT_EQ(grid.Cells(2, r), "");
    // Rows beyond the new count come back empty.
    grid.SetRowCount(30);
    EXPECT_EQ(grid.Cells(2, 20), "");
}

TEST(ConversionGrids, RenumberingNumbersEveryRowEmptyOnesIncluded) {
    varnel::TStringGridModel grid(4, 9);
    grid.SetCells(0, 0, "No");
    for (int r = 1; r <= 3; ++r)
        grid.SetCells(0, r, QString("P%1").arg(r * 10));
    // Column 0 of every row below the header is overwritten with its row index, so "P10" in row 1
    // becomes "1".
    varnel::RenumberPointIds(grid);
    EXPECT_EQ(grid.Cells(0, 0), "No");
    for (int r = 1; r < 9; ++r)
        EXPECT_EQ(grid.Cells(0, r), QString::number(r));
}

class AngleCycle : public ::testing::Test {
  protected:
    varnel::testing::TestPrecisions precisions_; // minutes 6, seconds 4 decimals
    // A header and three data rows. Fill writes latitudes to column 1 and longitudes to column 2.
    varnel::TStringGridModel grid_{4, 4};
    void Fill(std::initializer_list<std::pair<const char*, const char*>> rows) {
        int r = 1;
        for (const auto& [lat, lon] : rows) {
            grid_.SetCells(1, r, lat);
            grid_.SetCells(2, r, lon);
            ++r;
        }
    }
    QStringList Angles() const {
        QStringList out;
        for (int r = 1; r < grid_.RowCount(); ++r)
            out << grid_.Cells(1, r) + " / " + grid_.Cells(2, r);
        return out;
    }
};

TEST_F(AngleCycle, DmsToDToDmToDmsKeepingTheSignOfMinusZero) {
    // Worked example: 40 + 30/60 + 15.5/3600 = 40.504305556, and 0.504305556·60 gives the minutes
    // 30.258333. The empty row becomes zeros.
    Fill({{"40 30 15.5", "29 10 5"}, {"-0 30 0", "-0 0 36"}, {"", ""}});
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles(), (QStringList{"40.504305556 / 29.168055556", "-0.500000000 / -0.010000000",
                                     "0.000000000 / 0.000000000"}));
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles(), (QStringList{"40  30.258333 / 29  10.083333", "-0  30.000000 / -0  0.600000",
                                     "0  0.000000 / 0  0.000000"}));
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles(), (QStringList{"40  30  15.5000 / 29  10  5.0000", "-0  30  0.0000 / -0  0  36.0000",
                                     "0  0  0.0000 / 0  0  0.0000"}));
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    // A fourth cycle returns to D, and the sign of −0 survives all three conversions.
    EXPECT_EQ(Angles()[1], "-0.500000000 / -0.010000000");
}

TEST_F(AngleCycle, RowOneChoosesTheStepForEveryRow) {
    // A DM latitude and a DMS longitude in row 1: the DMS → D step, also for the D row below.
    Fill({{"40 30", "29 10 30"}, {"41.25", "30 15"}});
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles()[0], "40.500000000 / 29.175000000");
    EXPECT_EQ(Angles()[1], "41.250000000 / 30.250000000");
    // Row 1 in D: D → DM for all rows.
    Fill({{"40.5", ""}, {"41 15 0", "30 15"}});
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles()[0], "40  30.000000 / 0  0.000000");
    EXPECT_EQ(Angles()[1], "41  15.000000 / 30  15.000000");
}

TEST_F(AngleCycle, NothingChangesWithoutANumberInRowOneOrWithoutRows) {
    // Row 1 has no latitude and a longitude "x" that is not a number, so no step is chosen and row
    // 2 keeps its DMS text.
    Fill({{"", "x"}, {"41 15 0", "30 15"}});
    varnel::CycleAngleFormatOfGrid(grid_, precisions_);
    EXPECT_EQ(Angles()[1], "41 15 0 / 30 15");
    varnel::TStringGridModel headerOnly(4, 1);
    // A grid with only the header has no row 1, so nothing is read and the row count stays 1.
    varnel::CycleAngleFormatOfGrid(headerOnly, precisions_);
    EXPECT_EQ(headerOnly.RowCount(), 1);
}

} // namespace
