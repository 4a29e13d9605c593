// Painting of the canvas: which shapes the drawing pass draws, the grid, the back buffer's Dirty
// contract and the rubber band.
#include "ViewTestSupport.h"
#include "platform/ColorQt.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Pixel row of world y on the 300-pixel-high canvas.
constexpr int Row(double y) {
    return 300 - static_cast<int>(y);
}

void SetPointSize(TVarnelCanvas& c, long number, int size, int penWidth) {
    auto* point = dynamic_cast<TVPoint*>(c.FindShape(number));
    ASSERT_NE(point, nullptr);
    point->Size = size;
    point->PenWidth = penWidth;
    point->UpdateBounds();
}

// ---- the drawing pass

TEST(CanvasPaintShapes, HiddenLayersHiddenShapesAndUnknownLayersAreNotDrawn) {
    auto c = PixelCanvas();
    const int shown = c->LayerOpen(QStringLiteral("shown"));
    const int hidden = c->LayerOpen(QStringLiteral("hidden"));
    c->FindLayer(hidden)->Visible = false;
    c->SetLayerPenFg(shown, clBlue);
    c->SetLayerPenFg(hidden, clBlue);
    c->DrawLine(10, 50, 390, 50, shown);
    c->DrawLine(10, 100, 390, 100, hidden);
    c->FindShape(c->DrawLine(10, 150, 390, 150, shown))->Visible = false;
    c->ShapeToLayer(c->DrawLine(10, 200, 390, 200, shown), 99);
    c->ShapeToLayer(c->DrawLine(10, 250, 390, 250, shown), -1);
    const QImage frame = Frame(*c);
    EXPECT_TRUE(IsColour(frame, 200, Row(50), clBlue));
    for (double y : {100, 150, 200, 250})
        EXPECT_TRUE(IsColour(frame, 200, Row(y), clWhite)) << y;
}

TEST(CanvasPaintShapes, PointsWithinThreePixelsOfTheLastDrawnOneAreThinned) {
    auto c = PixelCanvas();
    c->SetLayerPenFg(0, clBlue);
    // One-pixel points (size 1, pen 0); x pixels 100 102 | 200 203 | 300 302 304.
    for (double x : {100, 102, 200, 203, 300, 302, 304})
        SetPointSize(*c, c->DrawPoint(x, 150, 0), 1, 0);
    const QImage frame = Frame(*c);
    const int row = Row(150);
    EXPECT_TRUE(IsColour(frame, 100, row, clBlue));
    EXPECT_TRUE(IsColour(frame, 102, row, clWhite)) << "2 pixels from the last drawn point";
    EXPECT_TRUE(IsColour(frame, 200, row, clBlue));
    EXPECT_TRUE(IsColour(frame, 203, row, clBlue)) << "3 pixels apart: both drawn";
    EXPECT_TRUE(IsColour(frame, 302, row, clWhite));
    EXPECT_TRUE(IsColour(frame, 304, row, clBlue))
        << "measured from the last drawn point, not the last point";
}

TEST(CanvasPaintShapes, ShapesUnderHalfAPixelAreSkipped) {
    auto c = PixelCanvas();
    c->SetLayerPenFg(0, clBlue);
    c->DrawLine(50, 50, 50.3, 50.3, 0); // 0.3 pixel
    c->DrawLine(60, 50, 60.6, 50, 0);   // 0.6 pixel wide
    const QImage frame = Frame(*c);
    EXPECT_TRUE(IsColour(frame, 50, Row(50), clWhite));
    EXPECT_TRUE(IsColour(frame, 60, Row(50), clBlue));
}

TEST(CanvasPaintShapes, PenColourIsSwappedForContrastOnlyWhileDrawing) {
    auto c = PixelCanvas();
    c->BackColor = clBlack;
    const long line = c->DrawLine(10, 50, 390, 50, 0); // black pen on black
    const QImage frame = Frame(*c);
    EXPECT_TRUE(IsColour(frame, 200, Row(50), clWhite));
    EXPECT_TRUE(IsColour(frame, 200, Row(100), clBlack));
    EXPECT_EQ(c->GetShapePenFg(line), clBlack);
}

// Lines go to the painter many at a time; the frame is the one of drawing each shape on its own, in
// order, with the pen colour swapped for contrast.
TEST(CanvasPaintShapes, LinesDrawnTogetherGiveTheFrameOfOneByOne) {
    auto c = PixelCanvas();
    c->BackColor = clYellow;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 400), y(0, 300), step(1, 12), far(-30000, 30000);
    const TColor colours[] = {clGreen, clBlue, clYellow, clRed};
    double px = 200, py = 150;
    for (int i = 0; i < 3000; ++i) {
        long n = 0;
        if (i % 500 == 250) {
            n = c->DrawCircle(x(random), y(random), 20, 0);
        } else if (i % 3 == 0) {
            n = c->DrawLine(x(random), y(random), x(random), y(random), 0); // across the view
        } else if (i % 97 == 0) {
            n = c->DrawLine(x(random), y(random), far(random), far(random), 0); // far beyond the control
        } else {
            // A track: short segments end to end, each longer than a pixel.
            const double dx = step(random) * (random() % 2 ? 1 : -1);
            const double dy = step(random) * (random() % 2 ? 0.25 : -0.25);
            const double nx = px + dx < 0 || px + dx > 400 ? px - dx : px + dx;
            const double ny = py + dy < 0 || py + dy > 300 ? py - dy : py + dy;
            n = c->DrawLine(px, py, nx, ny, 0);
            px = nx, py = ny;
        }
        // Runs of one pen, then another colour or width; now and then a selected line.
        c->SetShapePenFg(n, colours[(i / 40) % 4]);
        c->SetShapePenWidth(n, (i / 120) % 5);
        if (i % 211 == 0) c->ShapeSelect(n, true);
    }
    const QImage frame = Frame(*c);

    QImage expected(frame.size(), QImage::Format_RGB32);
    expected.fill(ToQColor(c->BackColor));
    {
        QPainter painter(&expected);
        const TCanvasTransform view = c->ViewTransform();
        for (const auto& s : c->Shapes) {
            const TColor pen = s->PenFg;
            s->PenFg = c->GetContrastColor(pen);
            s->Draw(painter, view);
            s->PenFg = pen;
        }
    }
    EXPECT_TRUE(frame == expected);
    EXPECT_GT(CountColour(frame, QRect(0, 0, 400, 300), clBlack), 0); // yellow pens swapped for contrast
    EXPECT_GT(CountColour(frame, QRect(0, 0, 400, 300), clRed), 0);
}

TEST(CanvasPaintShapes, TextsLieAboveEveryOtherShape) {
    auto c = PixelCanvas();
    c->SetLayerPenFg(0, clBlue);
    const long text = c->TextAdd(0, QStringLiteral("HHH"), 100, 200, 0);
    static_cast<TVText*>(c->FindShape(text))->Height = 40;
    const long cell = c->DrawRectangle(50, 50, 350, 250, 0); // added later, filled, covers the text
    c->SetShapePenWidth(cell, 0);
    c->SetShapeBrushStyle(cell, bsSolid);
    c->SetShapeBrushFg(cell, clLime);
    const QImage frame = Frame(*c);
    EXPECT_TRUE(IsColour(frame, 300, 200, clLime));
    EXPECT_GT(CountColour(frame, QRect(100, Row(200), 150, 50), clBlue), 50);
}

// ---- grid

// The pixel canvas with a visible grid in blue.
std::unique_ptr<TTestCanvas> GridCanvas() {
    auto c = PixelCanvas();
    c->GridVisible = true;
    c->GridColor = clBlue;
    return c;
}

TEST(CanvasPaintGrid, AutomaticStepLinesAndAxesThroughTheOrigin) {
    auto c = GridCanvas();
    QImage frame = Frame(*c); // window 0..400: step 50
    // Probed between the lines of the other direction (rows 50, 100 …; columns 50, 100 …).
    EXPECT_GT(CountColour(frame, QRect(50, 55, 1, 40), clBlue), 8) << "dotted line at x 50";
    EXPECT_EQ(CountColour(frame, QRect(75, 55, 1, 40), clBlue), 0);
    EXPECT_GT(CountColour(frame, QRect(105, Row(150), 40, 1), clBlue), 8) << "dotted line at y 150";
    EXPECT_EQ(CountColour(frame, QRect(105, Row(175), 40, 1), clBlue), 0);
    EXPECT_EQ(CountColour(frame, QRect(0, 0, 400, 300), clRed), 0) << "the origin is on the edge, not inside";

    c->WorldSet(-200, 150, 200, -150);
    frame = Frame(*c);
    EXPECT_GT(CountColour(frame, QRect(20, 150, 300, 1), clRed), 250);
    EXPECT_GT(CountColour(frame, QRect(200, 20, 1, 200), clRed), 180);
}

TEST(CanvasPaintGrid, FixedStepsOnlyWhenBothArePositive) {
    auto c = GridCanvas();
    c->GridAutoScale = false;
    c->GridSpacingX = 80;
    c->GridSpacingY = 80;
    // Probed between the lines of the other direction.
    QImage frame = Frame(*c); // rows 60, 140, 220
    EXPECT_GT(CountColour(frame, QRect(80, 70, 1, 60), clBlue), 10);
    EXPECT_EQ(CountColour(frame, QRect(50, 70, 1, 60), clBlue), 0);

    c->GridSpacingY = 0; // both steps automatic (50): rows 50, 100 …
    c->Update();
    frame = Frame(*c);
    EXPECT_EQ(CountColour(frame, QRect(80, 55, 1, 40), clBlue), 0);
    EXPECT_GT(CountColour(frame, QRect(50, 55, 1, 40), clBlue), 8);
}

TEST(CanvasPaintGrid, LineCountIsBoundedAtTinyStepsAndDeepZoom) {
    auto c = GridCanvas();
    c->GridAutoScale = false;
    c->GridSpacingX = c->GridSpacingY = 0.001; // 400000 lines across the window: left out
    EXPECT_EQ(CountColour(Frame(*c), QRect(0, 0, 400, 300), clBlue), 0);

    // Guards an endless loop: two units in the last place at 4.5e6 m give a step where x + step == x.
    c->GridAutoScale = true;
    const double x = 4500000.0, y = 5600000.0;
    c->WorldSet(x, std::nextafter(std::nextafter(y, 1e7), 1e7), std::nextafter(std::nextafter(x, 1e7), 1e7),
                y);
    ASSERT_LT(NiceGridStep(c->GetWorldWidth(), 8), (std::nextafter(x, 1e7) - x) / 2);
    Frame(*c); // returns
    SUCCEED();
}

TEST(CanvasPaintGrid, GridOnTopDrawsOverTheShapes) {
    auto c = GridCanvas();
    const long cell = c->DrawRectangle(20, 20, 380, 280, 0);
    c->SetShapePenWidth(cell, 0);
    c->SetShapeBrushStyle(cell, bsSolid);
    c->SetShapeBrushFg(cell, clLime);
    EXPECT_EQ(CountColour(Frame(*c), QRect(100, 40, 1, 200), clBlue), 0);
    c->GridOnTop = 1;
    c->Update();
    EXPECT_GT(CountColour(Frame(*c), QRect(100, 40, 1, 200), clBlue), 20);
}

// ---- the back buffer

TEST(CanvasPaintBuffer, RedrawnOnlyWhenDirtyOrResized) {
    auto c = PixelCanvas();
    Frame(*c);
    EXPECT_FALSE(c->Dirty);
    const QRgb magenta = qRgb(255, 0, 255);
    c->BackBuffer.setPixel(5, 5, magenta); // marks the buffer; a redraw would clear it

    c->AddDepthLabel(200, 150, 12.5); // overlays repaint over the same buffer
    QImage frame = Frame(*c);
    EXPECT_EQ(frame.pixel(5, 5), magenta);
    EXPECT_GT(CountInk(frame, QRect(170, 130, 60, 40), clWhite), 10) << "the label is drawn all the same";
    EXPECT_FALSE(c->Dirty);

    c->DrawLine(0, 0, 1, 1, 0); // creators set Dirty
    EXPECT_TRUE(c->Dirty);
    EXPECT_EQ(Frame(*c).pixel(5, 5), qRgb(255, 255, 255));

    c->BackBuffer.setPixel(5, 5, magenta);
    c->Refresh(); // nothing changed, still a full redraw
    EXPECT_EQ(Frame(*c).pixel(5, 5), qRgb(255, 255, 255));

    c->BackBuffer.setPixel(5, 5, magenta);
    c->resize(390, 300);
    c->Dirty = false;
    EXPECT_EQ(Frame(*c).pixel(5, 5), qRgb(255, 255, 255)) << "a new size redraws";
}

class TCountingCanvas : public TVarnelCanvas {
  public:
    int Paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        TVarnelCanvas::paintEvent(event);
    }
};

TEST(CanvasPaintBuffer, CreatorsLeaveRepaintingToTheCaller) {
    TCountingCanvas c;
    c.resize(200, 150);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QApplication::processEvents();
    const int before = c.Paints;
    ASSERT_FALSE(c.Dirty);

    c.DrawLine(0, 0, 100, 100, 0);
    c.ShapeTranslate(1, 5, 5);
    QApplication::processEvents();
    EXPECT_EQ(c.Paints, before) << "no paint was requested";
    EXPECT_TRUE(c.Dirty);

    c.Update();
    QApplication::processEvents();
    EXPECT_EQ(c.Paints, before + 1);
    EXPECT_FALSE(c.Dirty);

    c.SetCurrentSpeed(4.5, true); // an overlay invalidates without Dirty
    QApplication::processEvents();
    EXPECT_EQ(c.Paints, before + 2);
    EXPECT_FALSE(c.Dirty);
}

// ---- rubber band

TEST(CanvasPaintRubberBand, PreviewIsDrawnOverTheBufferInXor) {
    const struct {
        const char* what;
        int action;
        QPoint inverted[2]; // pixels the preview turns from white to black
    } cases[] = {
        {"rectangle", stRectangle, {QPoint(100, 50), QPoint(149, 85)}},
        {"zoom box", -3, {QPoint(50, 85), QPoint(100, 119)}},
        {"line", stLine, {QPoint(75, 67), QPoint(100, 85)}},
        // radius √(100² + 70²) = 122.07 world units: 122 pixels
        {"circle about the start", stCircle, {QPoint(171, 50), QPoint(50, 171)}},
        {"polygon closes back to its first vertex", stPolygon, {QPoint(100, 50), QPoint(100, 85)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = PixelCanvas();
        c->CurrentAction = k.action;
        c->DrawingActive = c->RubberBandActive = true;
        c->StartX = 50, c->StartY = Row(50);
        c->CurrentX = 150, c->CurrentY = Row(120);
        if (k.action == stPolygon) {
            c->ConstructionShape = std::make_unique<TVPolyline>();
            c->ConstructionShape->AddPoint(50, Row(50));
            c->ConstructionShape->AddPoint(150, Row(50));
        }
        const QImage frame = Frame(*c);
        for (const QPoint& p : k.inverted)
            EXPECT_TRUE(ColourNear(frame, p.x(), p.y(), clBlack)) << p.x() << "," << p.y();
        EXPECT_EQ(CountColour(c->BackBuffer, QRect(0, 0, 400, 300), clBlack), 0) << "not in the back buffer";
    }

    auto c = PixelCanvas();
    c->CurrentAction = stRectangle;
    c->RubberBandActive = true; // a finished rectangle: no preview until the next first corner
    c->CurrentX = 150, c->CurrentY = Row(120);
    EXPECT_EQ(CountColour(Frame(*c), QRect(0, 0, 400, 300), clBlack), 0);
}

} // namespace

// ---- drawing through the index of shape runs

// A 400 x 300 view on a long track that runs far outside it (many runs of shapes lie off-screen), with
// shapes of several colours in view where the order of drawing shows.
class CanvasPaintRuns : public ::testing::Test {
  public:
    void SetUp() override {
        c = PixelCanvas();
        track = c->LayerOpen(QStringLiteral("track"));
        other = c->LayerOpen(QStringLiteral("other"));
        c->SetLayerPenFg(track, clGreen);
        c->SetLayerPenFg(other, clBlue);
        c->SetLayerPenWidth(other, 3);
        for (int i = 0; i < 1500; ++i) {
            const double x = 1000 + i * 4.0;
            far.push_back(c->DrawLine(x, 20 + i % 7, x + 4, 20 + (i + 1) % 7, track));
            numbers.push_back(far.back());
            if (i % 100 == 0) numbers.push_back(c->DrawPoint(x, 40, other));
            if (i % 250 == 0) numbers.push_back(c->TextAdd(other, QStringLiteral("T"), x, 60, 0));
            if (i == 700) {
                // In view: three crossing shapes whose overlap shows which was drawn last.
                across = c->DrawLine(50, 150, 350, 150, track);
                numbers.push_back(across);
                numbers.push_back(c->DrawLine(200, 20, 200, 280, other));
                circle = c->DrawCircle(200, 150, 40, other);
                numbers.push_back(circle);
            }
        }
        polyline = c->DrawPolyline({{2000, 200}, {2100, 210}, {2200, 200}}, other, false);
        numbers.push_back(polyline);
    }

    // The frame as the index gives it equals the frame of a full look at every shape; the drawing
    // shows something.
    void ExpectSameAsFullScan(const char* step) {
        const QImage indexed = Frame(*c);
        c->ShapesChanged();
        const QImage full = Frame(*c);
        EXPECT_TRUE(indexed == full) << step;
        EXPECT_GT(CountInk(full, QRect(0, 0, 400, 300), clWhite), 0) << step;
    }
    // Number of track segment k, far outside the view: x from 1000 + 4k to 1004 + 4k.
    long Far(int k) const { return far[static_cast<size_t>(k)]; }

    std::unique_ptr<TTestCanvas> c;
    int track = 0, other = 0;
    long polyline = 0, across = 0, circle = 0;
    std::vector<long> numbers, far;
};

TEST_F(CanvasPaintRuns, EditsKeepTheFrameOfAFullScan) {
    const struct {
        const char* step;
        std::function<void(CanvasPaintRuns&)> edit;
    } steps[] = {
        {"first frame", [](CanvasPaintRuns&) {}},
        {"translate into view", [](CanvasPaintRuns& t) { t.c->ShapeTranslate(t.Far(900), -4400, 100); }},
        {"scale into view", [](CanvasPaintRuns& t) { t.c->ShapeScale(t.Far(1200), 0, 0, 0.05, 1); }},
        {"rotate into view", [](CanvasPaintRuns& t) { t.c->ShapeRotate(t.Far(300), 180, 1200, 150); }},
        {"reflect into view", [](CanvasPaintRuns& t) { t.c->ShapeReflect(t.Far(1400), 0, 3400, 0); }},
        {"move the selection into view",
         [](CanvasPaintRuns& t) {
             t.c->ShapeSelect(t.Far(50), false);
             t.c->ShapeSelect(t.Far(1000), true);
             t.c->ShapeSelectMoveDelta(-900, 200);
             t.c->CadDeselectShapes();
         }},
        {"vertex set into view", [](CanvasPaintRuns& t) { t.c->ShapePointSet(t.polyline, 0, 100, 250); }},
        {"vertex insert into view",
         [](CanvasPaintRuns& t) { t.c->ShapePointInsert(t.polyline, 1, 300, 260); }},
        {"vertex delete", [](CanvasPaintRuns& t) { t.c->ShapePointDelete(t.polyline, 0); }},
        {"to front", [](CanvasPaintRuns& t) { t.c->ShapeToFront(t.across); }},
        {"to back", [](CanvasPaintRuns& t) { t.c->ShapeToBack(t.circle); }},
        {"z-order jumps",
         [](CanvasPaintRuns& t) {
             t.c->ShapeZOrderJump(t.Far(10), 1);
             t.c->ShapeZOrderJump(t.Far(1300), -1);
         }},
        {"delete in the middle", [](CanvasPaintRuns& t) { t.c->ShapeDelete(t.Far(200)); }},
        {"delete the last and draw anew in view (the freed place is reused)",
         [](CanvasPaintRuns& t) {
             long gone = 0;
             for (size_t k = 0; k < 2 * TShapeIndex::kRun; ++k) // the last run lies far off
                 gone = t.c->DrawLine(3000, 20, 3004, 22, t.track);
             Frame(*t.c);
             t.c->ShapeDelete(gone);
             t.c->DrawLine(20, 280, 380, 20, t.track);
         }},
        {"delete the selection",
         [](CanvasPaintRuns& t) {
             t.c->ShapeSelect(t.Far(5), false);
             t.c->ShapeSelect(t.Far(600), true);
             t.c->CadClearSelectedShapes();
             t.c->DrawCircle(100, 100, 30, t.other);
         }},
        {"clear a layer, then draw",
         [](CanvasPaintRuns& t) {
             t.c->CadClearShapes(t.track);
             t.c->DrawLine(0, 0, 400, 300, t.track);
         }},
        {"appended directly to the list",
         [](CanvasPaintRuns& t) {
             auto line = std::make_unique<TVLine>();
             line->Type = stLine;
             line->Layer = t.track;
             line->PenFg = clRed;
             line->SetPoints(10, 290, 390, 290);
             t.c->Shapes.push_back(std::move(line));
             ++t.c->ShapeCount;
             t.c->Update();
         }},
    };
    for (const auto& s : steps) {
        s.edit(*this);
        ExpectSameAsFullScan(s.step);
    }
}

TEST_F(CanvasPaintRuns, DrawingFilesKeepTheFrameOfAFullScan) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("view.vqz"));
    ExpectSameAsFullScan("before saving");
    ASSERT_TRUE(c->CadSave(file));
    // The same drawing moved into view, then the saved one loaded in its place and added to it.
    for (long n : numbers)
        c->ShapeTranslate(n, -1000, 0);
    ExpectSameAsFullScan("moved");
    ASSERT_TRUE(c->CadLoad(file, 0, 0, 0));
    c->WorldSet(0, 300, 400, 0);
    ExpectSameAsFullScan("replaced");
    ASSERT_TRUE(c->CadLoad(file, 0, 0, 1));
    ExpectSameAsFullScan("added");
    // A damaged file leaves the drawing as it was.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() / 2);
    damaged.write(QByteArray(64, '\xff'));
    damaged.close();
    c->CadLoad(file, 0, 0, 0);
    ExpectSameAsFullScan("after a failed load");
}
