// The drawing of each shape class through the world-to-pixel transform, checked at pixels (one
// pixel of slack at shape edges; text is checked by where its ink lies, never by its metrics).
#include "ViewTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace varnel;
using namespace varnel::testing;

namespace {

// World x 0..200 and y 0..200 on 200 x 200 pixels: world (x, y) is pixel (x, 200 − y).
const TCanvasTransform kView(0, 200, 200, 0, 200, 200);

// Paints one shape onto a fresh image sized from the transform's Width and Height and filled
// white. Any pixel the shape leaves alone therefore reads as exactly white in the checks below.
QImage Draw(TVShape& shape, const TCanvasTransform& view = kView) {
    QImage image(view.Width, view.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    shape.Draw(painter, view);
    return image;
}

// A pixel position in image coordinates: column x and row y, with row 0 at the top.
struct Probe {
    int x, y;
};

// Checks every probe with ColourNear and puts the failing probe's coordinates in the message. The
// default slack of 1 is for probes on shape edges; callers pass 0 where the colour must be exact.
void ExpectColourAt(const QImage& image, const std::vector<Probe>& probes, TColor colour, int slack = 1) {
    for (const Probe& p : probes)
        EXPECT_TRUE(ColourNear(image, p.x, p.y, colour, slack)) << "(" << p.x << ", " << p.y << ")";
}

// Unlike ExpectColourAt, this check has no slack: each probe must be exactly white.
void ExpectWhiteAt(const QImage& image, const std::vector<Probe>& probes) {
    for (const Probe& p : probes)
        EXPECT_TRUE(IsColour(image, p.x, p.y, clWhite)) << "(" << p.x << ", " << p.y << ")";
}

// Each case's name gives r = Size + PenWidth. For example, "r 4" is 3 + 1. Small r gives one pixel
// or a square block, and r 5 gives a disc. In the r 4 case the square runs 96..104, so probes at
// 97 and 102 are inside, and probes at 94 and 106 leave a margin outside.
TEST(ShapeDrawPoint, RadiusOfSizePlusPenWidthChoosesPixelSquareOrDisc) {
    const struct {
        const char* what;
        int size, penWidth;
        std::vector<Probe> inside, outside;
    } cases[] = {
        {"r 1: one pixel", 1, 0, {{100, 100}}, {{101, 100}, {100, 101}, {99, 100}, {100, 99}}},
        {"r 2: a 2 x 2 block",
         1,
         1,
         {{100, 100}, {101, 100}, {100, 101}, {101, 101}},
         {{102, 100}, {99, 100}, {100, 102}, {100, 99}}},
        {"r 4: filled square 96..104",
         3,
         1,
         {{97, 97}, {102, 102}, {97, 102}, {102, 97}},
         {{94, 100}, {106, 100}, {100, 94}, {100, 106}}},
        {"r 5: filled disc, corners empty",
         3,
         2,
         {{100, 100}, {97, 100}, {100, 103}},
         {{95, 95}, {104, 104}, {94, 100}}},
    };
    for (const auto& k : cases) {
        // Labels any failure inside this iteration with the case's name.
        SCOPED_TRACE(k.what);
        TVPoint point;
        // World (100, 100) is pixel (100, 200 − 100) = (100, 100), so the probes centre on the
        // point.
        point.X = 100, point.Y = 100, point.Size = k.size, point.PenWidth = k.penWidth, point.PenFg = clBlue;
        point.Selected = true; // a point looks the same selected or not
        const QImage image = Draw(point);
        // Slack 0: inside pixels must be exactly blue.
        ExpectColourAt(image, k.inside, clBlue, 0);
        ExpectWhiteAt(image, k.outside);
    }
}

// The line lies on world y 100, which is pixel row 100, and runs from column 20 to column 180.
TEST(ShapeDrawLine, SelectedLinesAreRedAndOnePixelWider) {
    TVLine line;
    line.X1 = 20, line.Y1 = 100, line.X2 = 180, line.Y2 = 100, line.PenFg = clBlue;
    QImage image = Draw(line);
    ExpectColourAt(image, {{20, 100}, {100, 100}, {180, 100}}, clBlue);
    // The 1 × 11 column covers rows 95..105 across the line, so exactly one blue pixel means a pen
    // one pixel wide.
    EXPECT_EQ(CountColour(image, QRect(100, 95, 1, 11), clBlue), 1);
    // Columns 10 and 190 lie beyond the ends, so the line must not overrun them.
    ExpectWhiteAt(image, {{100, 95}, {10, 100}, {190, 100}});

    line.Selected = true;
    image = Draw(line);
    // Once selected, no blue is left anywhere: the pen colour is replaced, not drawn over.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 200, 200), clBlue), 0);
    // The same column now crosses two red pixels, one wider than the unselected line.
    EXPECT_EQ(CountColour(image, QRect(100, 95, 1, 11), clRed), 2);
}

TEST(ShapeDrawCircle, RadiiScaleSeparatelyInXAndY) {
    // World y 0..100 on 200 rows: the circle's pixel box is 80 wide and 160 high.
    const TCanvasTransform tall(0, 200, 100, 0, 200, 200);
    // The centre, world (100, 50), is pixel (100, 100). A radius of 40 gives columns 60..140 at
    // one pixel per unit, and rows 20..180 at two pixels per unit.
    TVCircle circle;
    circle.CX = 100, circle.CY = 50, circle.Radius = 40, circle.PenFg = clBlue;
    QImage image = Draw(circle, tall);
    ExpectColourAt(image, {{60, 100}, {139, 100}, {100, 20}, {100, 179}}, clBlue);
    // The centre stays white without a brush. Row 16 and column 56 lie four pixels outside the
    // box.
    ExpectWhiteAt(image, {{100, 100}, {100, 16}, {56, 100}});

    // With a solid lime brush the same circle is filled, so its centre turns lime.
    circle.BrushStyle = bsSolid;
    circle.BrushFg = clLime;
    image = Draw(circle, tall);
    EXPECT_TRUE(IsColour(image, 100, 100, clLime));
}

// In world terms the box is x 40..160 and y 40..120, which is pixel rows 80..160. Corner probes
// show the outline colour, or the fill where there is no outline. The centre probe shows the fill.
// The white probes lie four pixels outside each side.
TEST(ShapeDrawRectangle, FilledCellsHaveNoOutline) {
    const struct {
        const char* what;
        int penWidth;
        std::uint8_t brush;
        bool selected;
        TColor corner, centre;
    } cases[] = {
        {"pen 0, solid brush: a cell", 0, bsSolid, false, clLime, clLime},
        {"pen 1, solid brush: outline and fill", 1, bsSolid, false, clBlue, clLime},
        {"selected cell: red outline", 0, bsSolid, true, clRed, clLime},
        {"clear brush: outline only", 1, bsClear, false, clBlue, clWhite},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TVRectangle rect;
        rect.X1 = 160, rect.Y1 = 40, rect.X2 = 40,
        rect.Y2 = 120; // corners in any order: box 40..160 × 80..160
        rect.PenFg = clBlue, rect.PenWidth = k.penWidth, rect.BrushFg = clLime, rect.BrushStyle = k.brush;
        rect.Selected = k.selected;
        const QImage image = Draw(rect);
        // (40, 80) is the top-left pixel and (159, 159) the bottom-right one inside the box.
        ExpectColourAt(image, {{40, 80}, {159, 159}}, k.corner);
        EXPECT_TRUE(IsColour(image, 100, 120, k.centre));
        ExpectWhiteAt(image, {{36, 120}, {164, 120}, {100, 76}, {100, 164}});
    }
}

TEST(ShapeDrawEllipse, InscribedInTheBoxOfItsCorners) {
    TVEllipse ellipse;
    // The box is columns 40..160 and rows 200 − 120 = 80 to 160.
    ellipse.X1 = 40, ellipse.Y1 = 40, ellipse.X2 = 160, ellipse.Y2 = 120, ellipse.PenFg = clBlue;
    const QImage image = Draw(ellipse);
    // These probes are the middles of the four sides, where an inscribed ellipse touches its box.
    ExpectColourAt(image, {{40, 120}, {159, 120}, {100, 80}, {100, 159}}, clBlue);
    // (42, 82) and (157, 157) are inside the box but outside the ellipse near its corners. The
    // centre stays white because nothing is filled.
    ExpectWhiteAt(image, {{42, 82}, {157, 157}, {100, 120}});
}

TEST(ShapeDrawArc, ThreePointArcObjectIsTwoSegments) {
    TVArc arc;
    arc.X1 = 20, arc.Y1 = 20, arc.X2 = 100, arc.Y2 = 180, arc.X3 = 180, arc.Y3 = 20, arc.PenFg = clBlue;
    const QImage image = Draw(arc);
    // Pixels (20, 180) → (100, 20) → (180, 180): straight, so the middles lie on the segments.
    ExpectColourAt(image, {{60, 100}, {140, 100}, {100, 20}}, clBlue);
    // The centre lies between the two legs and stays white: nothing spans or fills the gap.
    ExpectWhiteAt(image, {{100, 100}});
}

// Brush is set to solid lime so each test can tell whether a type fills. Vertices are given as
// pixels and turned into world y by 200 − y, while x is the same in both under kView.
TVPolyline MakePolyline(int type, bool closed, const std::vector<QPointF>& pixels) {
    TVPolyline poly;
    poly.Type = type;
    poly.Closed = closed;
    poly.PenFg = clBlue;
    poly.BrushFg = clLime;
    poly.BrushStyle = bsSolid;
    for (const QPointF& p : pixels)
        poly.AddPoint(p.x(), 200 - p.y()); // given as pixels
    return poly;
}

TEST(ShapeDrawPolyline, OpenPolylinesAreNotFilledPolygonsAre) {
    TVPolyline open = MakePolyline(stPolyline, false, {{20, 180}, {100, 20}, {180, 180}});
    QImage image = Draw(open);
    ExpectColourAt(image, {{60, 100}, {140, 100}}, clBlue);
    // (100, 120) lies inside the triangle and (100, 180) where a closing edge would run. Both stay
    // white for an open polyline despite the solid brush.
    ExpectWhiteAt(image, {{100, 120}, {100, 180}});

    TVPolyline polygon = MakePolyline(stPolygon, true, {{20, 180}, {100, 20}, {180, 180}});
    image = Draw(polygon);
    ExpectColourAt(image, {{60, 100}, {100, 180}}, clBlue); // the closing edge is drawn
    EXPECT_TRUE(IsColour(image, 100, 120, clLime));

    TVPolyline selected = MakePolyline(stPolyline, false, {{20, 100}, {180, 100}});
    selected.Selected = true;
    image = Draw(selected);
    // A selected polyline, like a line, is red and two pixels thick across row 100.
    EXPECT_EQ(CountColour(image, QRect(100, 95, 1, 11), clRed), 2);
}

TEST(ShapeDrawPolyline, SplineOfTwoVerticesIsStraight) {
    TVPolyline spline = MakePolyline(stSpline, false, {{20, 100}, {180, 100}});
    const QImage image = Draw(spline);
    ExpectColourAt(image, {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}}, clBlue);
    // These rectangles cover rows 0..97 and 103..199, so all blue ink lies within rows 98..102.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 200, 98), clBlue), 0);
    EXPECT_EQ(CountColour(image, QRect(0, 103, 200, 97), clBlue), 0);
}

TEST(ShapeDrawPolyline, SplinePassesThroughItsVertices) {
    TVPolyline spline = MakePolyline(stSpline, false, {{20, 150}, {70, 50}, {120, 150}, {170, 50}});
    const QImage image = Draw(spline);
    ExpectColourAt(image, {{20, 150}, {70, 50}, {120, 150}, {170, 50}}, clBlue);
    // Brush is solid lime, yet none appears.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 200, 200), clLime), 0) << "a spline is never filled";
}

TEST(ShapeDrawPolyline, ThreePointArcIsSteeredByItsMiddleVertex) {
    TVPolyline arc = MakePolyline(stArc, false, {{0, 0}, {50, 100}, {100, 0}});
    const QImage image = Draw(arc);
    // Row 50 is where a quadratic curve that has the middle vertex as its control point peaks:
    // 0.25·0 + 0.5·100 + 0.25·0 = 50.
    ExpectColourAt(image, {{0, 0}, {50, 50}, {100, 0}}, clBlue);
    // This 11 × 11 box around the middle vertex at pixel (50, 100) must hold no ink.
    EXPECT_EQ(CountColour(image, QRect(45, 95, 11, 11), clBlue), 0)
        << "the curve does not reach its control point";
}

// ---- texts

TVText MakeText(const QString& text, double height, double x, double y) {
    // Height is in world units, and at kView one unit is one pixel.
    TVText t;
    t.DisplayText = text;
    t.Height = height;
    t.X = x;
    t.Y = y;
    t.PenFg = clBlue;
    return t;
}

TEST(ShapeDrawText, TooSmallToReadDrawsAnOutlinedBox) {
    // Height 4 at one world unit per pixel: font size trunc(3.2) = 3, below 4.
    TVText text = MakeText(QStringLiteral("ABCDEFGHIJ"), 4, 50, 100);
    const QImage image = Draw(text);
    // Box from the anchor (50, 100) up by trunc(3.2) = 3 rows and right by trunc(10·4·0.6) = 24.
    ExpectColourAt(image, {{50, 97}, {73, 99}, {60, 97}}, clBlue);
    EXPECT_TRUE(IsColour(image, 60, 98, clWhite)) << "outline only";
    // Nothing above row 95 and nothing right of column 80, so no glyphs spill past the box.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 200, 95), clBlue), 0);
    EXPECT_EQ(CountColour(image, QRect(80, 0, 120, 200), clBlue), 0);
}

// hAlign and vAlign take 0 for left or top and 2 for right or bottom, as the case names use them.
struct TextPlacement {
    const char* what;
    double angle;
    int hAlign, vAlign;
    QRect inkArea;       // where the ink of the text lies (pixels)
    QRect emptyAreas[2]; // where none may be
};

TEST(ShapeDrawText, AnchorAlignmentAndCounterClockwiseRotation) {
    // Anchor at pixel (100, 100); letters about 40 pixels high.
    const TextPlacement cases[] = {
        {"top-left at the anchor",
         0,
         0,
         0,
         QRect(99, 99, 101, 101),
         {QRect(0, 0, 200, 98), QRect(0, 0, 98, 200)}},
        {"right and bottom aligned: up and to the left",
         0,
         2,
         2,
         QRect(0, 0, 102, 102),
         {QRect(0, 103, 200, 97), QRect(103, 0, 97, 200)}},
        {"90°: the text runs up from the anchor",
         90,
         0,
         0,
         QRect(99, 0, 101, 102),
         {QRect(0, 103, 200, 97), QRect(0, 0, 98, 200)}},
        {"-90°: the text runs down, its cell to the left",
         -90,
         0,
         0,
         QRect(0, 99, 102, 101),
         {QRect(0, 0, 200, 98), QRect(103, 0, 97, 200)}},
    };
    for (const TextPlacement& k : cases) {
        SCOPED_TRACE(k.what);
        // The anchor is world (100, 100), which is pixel (100, 100), and the letters are 40 units
        // tall.
        TVText text = MakeText(QStringLiteral("HHH"), 40, 100, 100);
        text.Angle = k.angle;
        text.HAlign = k.hAlign;
        text.VAlign = k.vAlign;
        const QImage image = Draw(text);
        // CountInk counts pixels that are not clWhite. More than 50 in inkArea shows the text
        // landed there.
        EXPECT_GT(CountInk(image, k.inkArea, clWhite), 50);
        for (const QRect& empty : k.emptyAreas)
            EXPECT_EQ(CountInk(image, empty, clWhite), 0) << empty.x() << "," << empty.y();
    }
}

TEST(ShapeDrawText, LightColoursAreDrawnBlack) {
    TVText text = MakeText(QStringLiteral("HHH"), 40, 20, 150);
    text.PenFg = RGB(240, 230, 250); // mean 240 > 200
    const QImage image = Draw(text);
    int dark = 0;
    // The anchor is pixel (20, 50), and 40-pixel letters hang below it. Rows 50..119 from column
    // 20 take in all the text.
    for (int y = 50; y < 120; ++y)
        for (int x = 20; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 40) ++dark;
    EXPECT_GT(dark, 50);
}

TEST(ShapeDrawText, FarOutsideOrEmptyDrawsNothing) {
    // Right-aligned, this long text would reach into view from its anchor at column 720, more
    // than 500 pixels right of the surface: it is passed over.
    TVText far = MakeText(QString(40, QLatin1Char('H')), 40, 720, 100);
    far.HAlign = 2;
    // The whole surface stays blank.
    EXPECT_EQ(CountInk(Draw(far), QRect(0, 0, 200, 200), clWhite), 0);
    far.X = 690; // within the margin: drawn
    // At column 690, right alignment brings part of the 40 letters onto the surface.
    EXPECT_GT(CountInk(Draw(far), QRect(0, 0, 200, 200), clWhite), 50);
    TVText empty = MakeText(QString(), 40, 100, 100);
    // An empty string leaves no ink even at an anchor inside the view.
    EXPECT_EQ(CountInk(Draw(empty), QRect(0, 0, 200, 200), clWhite), 0);
}

} // namespace
