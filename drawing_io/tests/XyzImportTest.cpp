// The XYZ sounding import: the depth colour ramp, the grid test (cells or points), the line rules
// of the text file, and its failures.
#include "drawing_io/XyzImport.h"
#include "drawing_io/tests/DxfTestSupport.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Tests for the depth colour ramp and the XYZ sounding import. DepthRampColor turns a depth and a
// range into a colour, read as 0xBBGGRR: 0x0000FF is red and 0xFF0000 is blue. The XyzImport
// fixture writes each text to one scratch file and hands it to XYZLoad, which adds shapes to the
// canvas on the Soundings layer. A set of soundings that fills its lattice becomes filled
// TVRectangle cells. Any other set becomes TVPoint shapes. A load that reads nothing must leave
// the canvas as it was.
TEST(DepthRamp, RedThroughYellowGreenCyanToBlue) {
    // Each case gives a depth, a range and the expected colour. For 7.5 in 5..25, t = (7.5 - 5) /
    // 20 = 0.125, half way from red at t 0 to yellow at t 0.25, so green is 0x7F. Values outside
    // the range clamp to its ends. With min 20 and max 10, 20 gives red and 21 gives blue.
    const struct {
        double value, min, max;
        TColor color;
        const char* why;
    } cases[] = {
        {5, 5, 25, 0x0000FF, "lowest: red"},
        {7.5, 5, 25, 0x007FFF, "t 0.125: half way to yellow"},
        {10, 5, 25, 0x00FFFF, "t 0.25: yellow"},
        {15, 5, 25, 0x00FF00, "t 0.5: green"},
        {17.5, 5, 25, 0x7FFF00, "t 0.625"},
        {20, 5, 25, 0xFFFF00, "t 0.75: cyan"},
        {25, 5, 25, 0xFF0000, "highest: blue"},
        {-2, 0, 50, 0x0000FF, "below the range: red"},
        {80, 0, 50, 0xFF0000, "above the range: blue"},
        {21, 20, 10, 0xFF0000, "reversed range counts as 1: 21 is blue"},
        {20, 20, 10, 0x0000FF, "reversed range: 20 is red"},
        {3, 3, 3, 0x0000FF, "empty range: red"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepthRampColor(c.value, c.min, c.max), c.color) << c.why;
}

// The canvas, the layer and the scratch folder are fresh for each test.
class XyzImport : public ::testing::Test {
  protected:
    // Soundings is opened first, so `layer` holds its index. Default is opened afterwards, so the
    // import has to use the layer it is given.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        layer = canvas.LayerOpen(QStringLiteral("Soundings"));
        canvas.LayerOpen(QStringLiteral("Default"));
    }
    // Each call overwrites the same soundings.xyz. With zMin and zMax both 0, the colour range
    // comes from the data, as LineRules shows.
    bool Load(const QByteArray& text, double zMin = 0, double zMax = 0) {
        const QString file = dir.filePath("soundings.xyz");
        EXPECT_TRUE(WriteFile(file, text));
        return XYZLoad(canvas, file, layer, zMin, zMax);
    }
    // When the cast fails, the failure is recorded and a static default T is returned, so the test
    // goes on without touching null. An index past the end throws from at().
    template <typename T> const T& Shape(std::size_t i) const {
        const auto* s = dynamic_cast<const T*>(canvas.Shapes.at(i).get());
        EXPECT_NE(s, nullptr) << "shape " << i;
        static const T none;
        return s ? *s : none;
    }

    QTemporaryDir dir;
    TVarnelCanvas canvas;
    int layer = -1;
};

TEST_F(XyzImport, RegularGridBecomesFilledCells) {
    // 5 x 5 soundings, 2 apart in x and 3 in y, row by row; depths 0 .. 24.
    QByteArray text;
    // Sounding (col, row) lies at (100 + 2 col, 500 + 3 row) and has depth row * 5 + col.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            text += QByteArray::number(100 + 2 * col) + " " + QByteArray::number(500 + 3 * row) + " " +
                    QByteArray::number(row * 5 + col) + "\n";
    // This line takes shape number 1, so the 25 cells are numbered 2 to 26.
    canvas.DrawLine(0, 0, 1, 1, 0); // already on the canvas: numbering goes on after it
    canvas.Dirty = false;
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(canvas.Shapes.size(), 26u);
    EXPECT_EQ(canvas.ShapeCount, 26);
    for (int i = 0; i < 25; ++i) {
        const auto& cell = Shape<TVRectangle>(static_cast<std::size_t>(i) + 1);
        const double x = 100 + 2 * (i % 5), y = 500 + 3 * (i / 5);
        EXPECT_EQ(cell.Type, stRectangle);
        // Each cell is centred on its sounding and reaches half a step each way. The first
        // sounding, at (100, 500), gives the cell (99, 498.5) to (101, 501.5).
        EXPECT_EQ((std::array{cell.X1, cell.Y1, cell.X2, cell.Y2}),
                  (std::array{x - 1, y - 1.5, x + 1, y + 1.5}));
        EXPECT_EQ((std::array{cell.Bounds().MinX, cell.Bounds().MaxY}), (std::array{x - 1, y + 1.5}));
        EXPECT_EQ(cell.Value, i);
        EXPECT_EQ(cell.Number, i + 2);
        EXPECT_EQ(cell.Layer, layer);
        EXPECT_EQ(cell.PenWidth, 0);
        EXPECT_EQ(cell.BrushStyle, bsSolid);
        // The range comes from the data, 0 to 24, so cell 1 is red and cell 25 is blue.
        EXPECT_EQ(cell.PenFg, DepthRampColor(i, 0, 24));
        EXPECT_EQ(cell.BrushFg, cell.PenFg);
        EXPECT_FALSE(cell.Rounded);
        EXPECT_EQ(cell.CornerRadius, 10.0);
    }
    EXPECT_EQ(Shape<TVRectangle>(1).PenFg, 0x0000FF);
    EXPECT_EQ(Shape<TVRectangle>(25).PenFg, 0xFF0000);
    EXPECT_TRUE(canvas.Dirty);
    // The line at (0, 0) pulls the left edge of the view below zero.
    EXPECT_LT(canvas.WorldLeft, 0) << "the view fits the whole drawing, not only the soundings";
    EXPECT_GT(canvas.WorldRight, 109);
    EXPECT_GT(canvas.WorldTop, 513.5);
}

TEST_F(XyzImport, FewOrScatteredSoundingsBecomePoints) {
    const struct {
        QByteArray text;
        const char* why;
    } cases[] = {
        {"0 0 1\n2 0 1\n4 0 1\n6 0 1\n8 0 1\n0 3 1\n2 3 1\n4 3 1\n6 3 1\n8 3 1\n",
         "10 soundings: too few to test"},
        {"0 5 1\n1 5 2\n2 5 3\n3 5 4\n4 5 5\n5 5 6\n6 5 7\n7 5 8\n8 5 9\n9 5 10\n10 5 11\n11 5 12\n",
         "one line of soundings: no y step"},
        {"0 0 1\n1.37 0.2 1\n0.11 2.9 1\n5.5 0.31 1\n2.2 7.7 1\n9.1 3.3 1\n4.4 1.05 1\n0.7 6.6 1\n"
         "8.8 8.1 1\n3.9 5.2 1\n6.3 0.9 1\n7.45 4.4 1\n",
         "scattered"},
    };
    for (const auto& c : cases) {
        // Only the shapes are cleared between cases. The numbering and the view carry over.
        canvas.Shapes.clear();
        ASSERT_TRUE(Load(c.text)) << c.why;
        ASSERT_FALSE(canvas.Shapes.empty());
        for (std::size_t i = 0; i < canvas.Shapes.size(); ++i) {
            const auto& p = Shape<TVPoint>(i);
            EXPECT_EQ(p.Type, stPoint) << c.why;
            EXPECT_EQ(p.Size, 1);
            EXPECT_EQ(p.PenWidth, 0);
            EXPECT_EQ(p.Layer, layer);
            EXPECT_EQ(p.BrushStyle, bsClear);
        }
    }
    // The shapes left over belong to the last case, the scattered one. Index 11 is its twelfth
    // line, and MinX and MaxX lie 1 either side of X.
    const auto& last = Shape<TVPoint>(11);
    EXPECT_EQ((std::array{last.X, last.Y, last.Z}), (std::array{7.45, 4.4, 1.0}));
    EXPECT_EQ((std::array{last.MinX, last.MaxX}), (std::array{6.45, 8.45}));
}

// A grid is a set of soundings that fills most of the lattice of its steps; rounded coordinates
// alone (every difference a whole number of centimetres or metres) do not make one.
TEST_F(XyzImport, GridOnlyWhenTheSoundingsFillTheirLattice) {
    // Two decimals, so every coordinate is a whole number of centimetres.
    auto line = [](double x, double y, double z) {
        return QByteArray::number(x, 'f', 2) + " " + QByteArray::number(y, 'f', 2) + " " +
               QByteArray::number(z, 'f', 2) + "\n";
    };
    QByteArray grid, gappy, fineTrack, metreTrack;
    for (int i = 0; i < 400; ++i) {
        // A 20 by 20 lattice with a 5 m step, 400 soundings in all.
        const double x = 512000 + 5 * (i % 20), y = 4410000 + 5 * (i / 20), z = 10 + i % 7;
        grid += line(x, y, z);
        // As i mod 10 runs through 0 to 9, (7 i) mod 10 takes each digit once. Six of every ten
        // soundings are kept.
        if ((i * 7) % 10 >= 4) gappy += line(x, y, z); // 40 % of the points removed
    }
    for (int i = 0; i < 800; ++i) {
        // A vessel's track at about 1.5 m/s with ten positions a second, bending gently.
        const double x = 512000 + 0.15 * i + 20 * std::sin(i / 50.0);
        const double y = 4410000 + 0.075 * i + 15 * std::cos(i / 70.0);
        // The same track rounded to centimetres and to whole metres. Both keep regular
        // differences, yet neither fills a lattice.
        fineTrack += line(std::round(x * 100) / 100, std::round(y * 100) / 100, 12.5);
        metreTrack += line(std::round(x), std::round(y), 12.5);
    }
    const struct {
        QByteArray text;
        int type;
        const char* why;
    } cases[] = {
        {grid, stRectangle, "a regular 5 m grid"},
        {gappy, stRectangle, "the same grid with 40 % of the points removed"},
        {fineTrack, stPoint, "an irregular track rounded to 0.01 m"},
        {metreTrack, stPoint, "a track rounded to 1 m"},
        {grid + grid.left(grid.indexOf('\n') + 1), stPoint, "a grid with one cell sounded twice"},
        {"1 1 1\n2 5 1\n3 3 1\n", stPoint, "three points"},
    };
    for (const auto& c : cases) {
        canvas.Shapes.clear();
        ASSERT_TRUE(Load(c.text)) << c.why;
        // Each line gives exactly one shape, cell or point, so no sounding is dropped or merged.
        ASSERT_EQ(canvas.Shapes.size(), static_cast<std::size_t>(c.text.count('\n'))) << c.why;
        EXPECT_EQ(canvas.Shapes.front()->Type, c.type) << c.why;
        EXPECT_EQ(canvas.Shapes.back()->Type, c.type) << c.why;
    }
    canvas.Shapes.clear();
    ASSERT_TRUE(Load(gappy));
    const auto& cell = Shape<TVRectangle>(0);
    // The first cell of the gappy grid is still 5 wide, the step of the full grid.
    EXPECT_EQ(cell.X2 - cell.X1, 5.0) << "cells keep the grid step across the gaps";
}

TEST_F(XyzImport, LineRules) {
    // Commas, spaces and tabs all separate fields, and trailing text after three numbers is
    // ignored. A line starting with # or ; is a comment. A line with fewer than three numbers is
    // skipped, and so is one with a value that is not finite; 1e999 overflows to infinity.
    const QByteArray text = "1,2,3\n"
                            "# comment\n"
                            "; comment\n"
                            "  # not a comment, and no numbers\n"
                            "4 5\n"
                            "\n"
                            "7\t8\t9 trailing text\n"
                            "nan 1 2\n" // not finite: skipped
                            "1 inf 2\n"
                            "1e999 2 3\n"
                            "10 11 12\r\n"     // CR LF
                            "13.5 14.25 -0.5"; // no line end at the end
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(canvas.Shapes.size(), 4u);
    // Only the four lines that hold three finite numbers survive, in file order.
    const double expected[4][3] = {{1, 2, 3}, {7, 8, 9}, {10, 11, 12}, {13.5, 14.25, -0.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& p = Shape<TVPoint>(i);
        EXPECT_EQ((std::array{p.X, p.Y, p.Z}), (std::array{expected[i][0], expected[i][1], expected[i][2]}));
    }
    // The range comes from the data: -0.5 is red, 12 blue.
    EXPECT_EQ(Shape<TVPoint>(3).PenFg, 0x0000FF);
    EXPECT_EQ(Shape<TVPoint>(2).PenFg, 0xFF0000);
}

TEST_F(XyzImport, GivenRangeColours) {
    // The range 0..50 is given. -2 lies below it and shows red, 25 is at t 0.5 and shows green,
    // and 60 lies above it and shows blue.
    ASSERT_TRUE(Load("0 0 -2\n1 1 25\n2 2 60\n", 0, 50));
    EXPECT_EQ(Shape<TVPoint>(0).PenFg, 0x0000FF);
    EXPECT_EQ(Shape<TVPoint>(1).PenFg, 0x00FF00);
    EXPECT_EQ(Shape<TVPoint>(2).PenFg, 0xFF0000);
}

TEST_F(XyzImport, NothingReadableAddsNothing) {
    canvas.Dirty = false;
    // A missing file and a folder both fail to load.
    EXPECT_FALSE(XYZLoad(canvas, dir.filePath("missing.xyz"), layer, 0, 0));
    EXPECT_FALSE(XYZLoad(canvas, dir.path(), layer, 0, 0));
    EXPECT_FALSE(Load(""));
    // Neither file has a line with three numbers, so nothing is read.
    EXPECT_FALSE(Load("# only a comment\nx y z\n1 2\n"));
    EXPECT_TRUE(canvas.Shapes.empty());
    // A failed load changes nothing: no number is taken, the canvas is not marked dirty and the
    // view keeps its default right edge.
    EXPECT_EQ(canvas.NextShapeNumber, 1);
    EXPECT_FALSE(canvas.Dirty);
    EXPECT_EQ(canvas.WorldRight, 1000);
}

} // namespace
