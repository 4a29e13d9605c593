// Hit tests, bounding boxes and the translate, scale and rotate operations of every shape class.
#include "canvas/Shapes.h"
#include "canvas/ShapeIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace varnel;

namespace {

using Factory = std::function<std::unique_ptr<TVShape>()>;

// Each factory sets fields directly and then calls UpdateBounds, so Bounds() is current before any
// test reads it. Z is fixed at 7.5 so the transform cases can check that it is left alone.
std::unique_ptr<TVShape> Point(double x, double y, int size = 3) {
    auto s = std::make_unique<TVPoint>();
    s->X = x;
    s->Y = y;
    s->Z = 7.5;
    s->Size = size;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Line(double x1, double y1, double x2, double y2) {
    auto s = std::make_unique<TVLine>();
    s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Circle(double cx, double cy, double r) {
    auto s = std::make_unique<TVCircle>();
    s->CX = cx, s->CY = cy, s->Radius = r;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Rect(double x1, double y1, double x2, double y2) {
    auto s = std::make_unique<TVRectangle>();
    s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Ellipse(double x1, double y1, double x2, double y2) {
    auto s = std::make_unique<TVEllipse>();
    s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Arc(double x1, double y1, double x2, double y2, double x3, double y3) {
    auto s = std::make_unique<TVArc>();
    s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2, s->X3 = x3, s->Y3 = y3;
    s->UpdateBounds();
    return s;
}
std::unique_ptr<TVShape> Text(double x, double y, const QString& text, double angle = 0.0) {
    auto s = std::make_unique<TVText>();
    s->X = x, s->Y = y, s->DisplayText = text, s->Angle = angle, s->Height = 50.0;
    s->UpdateBounds();
    return s;
}
// No UpdateBounds call here. The polyline bounds case still expects the box of all vertices, and
// the vertex test shows SetPoint keeping the box current.
std::unique_ptr<TVShape> Poly(std::vector<QPointF> points, bool closed = false) {
    auto s = std::make_unique<TVPolyline>();
    for (const QPointF& p : points)
        s->AddPoint(p.x(), p.y());
    s->Closed = closed;
    return s;
}

// The geometry of a shape as a flat list: what each class stores in world units.
std::vector<double> Geometry(const TVShape& s) {
    // Each branch lists the stored fields in a fixed order that the transform table's geometry
    // vectors follow.
    if (auto* p = dynamic_cast<const TVPoint*>(&s)) return {p->X, p->Y, p->Z, double(p->Size)};
    if (auto* l = dynamic_cast<const TVLine*>(&s)) return {l->X1, l->Y1, l->X2, l->Y2};
    if (auto* c = dynamic_cast<const TVCircle*>(&s)) return {c->CX, c->CY, c->Radius};
    if (auto* r = dynamic_cast<const TVRectangle*>(&s)) return {r->X1, r->Y1, r->X2, r->Y2};
    if (auto* e = dynamic_cast<const TVEllipse*>(&s)) return {e->X1, e->Y1, e->X2, e->Y2};
    if (auto* a = dynamic_cast<const TVArc*>(&s)) return {a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3};
    if (auto* t = dynamic_cast<const TVText*>(&s)) return {t->X, t->Y, t->Angle, t->Height};
    // Polyline vertices are flattened as x0, y0, x1, y1 and so on.
    if (auto* pl = dynamic_cast<const TVPolyline*>(&s)) {
        std::vector<double> g;
        for (const QPointF& p : pl->Points)
            g.insert(g.end(), {p.x(), p.y()});
        return g;
    }
    // An unknown type gives an empty list, which ExpectNear's size check then reports.
    return {};
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                const std::string& what) {
    // Stops before indexing if the sizes differ. The tolerance of 1e-9 absorbs the rounding that
    // sin and cos bring into Rotate.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " [" << i << "]";
}

// ---- hit tests

struct HitCase {
    const char* name;
    Factory make;
    double x, y, tolerance;
    bool hit;
};

TEST(ShapeHitTest, TableOfCases) {
    // Worked distances. The point probe at (13, 14) is √(3² + 4²) = 5 from (10, 10), so a distance
    // equal to the tolerance counts as a hit. Line ends measure to the segment's end: (12, 0) is 2
    // from (10, 0). The circle tests only its rim, with |distance − r| ≤ tolerance, so (10.5, 0)
    // gives 0.5. Rectangles are hit anywhere inside even at tolerance 0. Ellipses, like circles,
    // test only the rim. Text "abc" has the box x 0..30, y −10..10.
    const HitCase cases[] = {
        {"point: exactly at the tolerance", [] { return Point(10, 10); }, 13, 14, 5, true},
        {"point: just beyond", [] { return Point(10, 10); }, 13, 14.01, 5, false},
        {"line: beside the middle", [] { return Line(0, 0, 10, 0); }, 5, 2, 2, true},
        {"line: beside the middle, too far", [] { return Line(0, 0, 10, 0); }, 5, 2.1, 2, false},
        {"line: beyond the end measures to the end", [] { return Line(0, 0, 10, 0); }, 12, 0, 2, true},
        {"line: beyond the end, too far", [] { return Line(0, 0, 10, 0); }, 12, 0, 1.9, false},
        {"line of zero length: near its point", [] { return Line(3, 3, 3, 3); }, 4, 3, 1, true},
        {"line of zero length: too far", [] { return Line(3, 3, 3, 3); }, 4.1, 3, 1, false},
        {"circle: centre is not the rim", [] { return Circle(0, 0, 10); }, 0, 0, 1, false},
        {"circle: inside, far from the rim", [] { return Circle(0, 0, 10); }, 5, 0, 1, false},
        {"circle: just outside the rim", [] { return Circle(0, 0, 10); }, 10.5, 0, 1, true},
        {"circle: just inside the rim", [] { return Circle(0, 0, 10); }, 0, -9, 1, true},
        {"rectangle: inside (corners reversed)", [] { return Rect(10, 5, 0, 0); }, 5, 2, 0, true},
        {"rectangle: within tolerance outside", [] { return Rect(0, 0, 10, 5); }, 11, 2, 1, true},
        {"rectangle: beyond tolerance", [] { return Rect(0, 0, 10, 5); }, 11.1, 2, 1, false},
        {"ellipse: on the rim", [] { return Ellipse(0, 0, 20, 10); }, 20, 5, 0.1, true},
        {"ellipse: centre", [] { return Ellipse(0, 0, 20, 10); }, 10, 5, 0.1, false},
        {"ellipse: zero width never hit", [] { return Ellipse(5, 0, 5, 10); }, 5, 5, 100, false},
        {"ellipse: zero height never hit", [] { return Ellipse(0, 5, 10, 5); }, 0, 5, 100, false},
        {"arc: inside its box, far from its points", [] { return Arc(0, 0, 5, 10, 10, 0); }, 5, 1, 0, true},
        {"arc: outside its box", [] { return Arc(0, 0, 5, 10, 10, 0); }, 10.6, 5, 0.5, false},
        {"text: inside its box", [] { return Text(0, 0, "abc"); }, 29, 9, 0, true},
        {"text: beside its box within tolerance", [] { return Text(0, 0, "abc"); }, 31, 0, 1, true},
        {"text: beyond tolerance", [] { return Text(0, 0, "abc"); }, 31, 0, 0.5, false},
        {"polyline: on the second segment",
         [] {
             // (10.4, 5) is 0.4 from the segment (10, 0)–(10, 10).
             return Poly({{0, 0}, {10, 0}, {10, 10}});
         },
         10.4, 5, 0.5, true},
        {"polyline: open end not closed",
         [] {
             // (5, 5) is 5 from both segments but lies on the line from the last vertex back to
             // the first, which an open polyline does not test.
             return Poly({{0, 0}, {10, 0}, {10, 10}});
         },
         5, 5, 0.5, false},
        {"polygon: closing edge not tested",
         [] {
             // (0, 5) lies on the closing edge (0, 10)–(0, 0), yet it is not hit even with Closed
             // set.
             return Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
         },
         0, 5, 0.5, false},
        {"polygon: interior not tested",
         [] {
             return Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
         },
         5, 5, 0.5, false},
        {"polyline of two equal vertices never hit",
         [] {
             // Unlike a TVLine of zero length, a degenerate polyline is never hit, even at
             // distance 0.
             return Poly({{3, 3}, {3, 3}});
         },
         3, 3, 5, false},
        {"polyline of one vertex never hit",
         [] {
             return Poly({{3, 3}});
         },
         3, 3, 5, false},
    };
    // Each case builds a fresh shape, and the temporary is destroyed once the expectation has run.
    for (const HitCase& c : cases)
        EXPECT_EQ(c.make()->HitTest(c.x, c.y, c.tolerance), c.hit) << c.name;
}

// ---- bounds

struct BoundsCase {
    const char* name;
    Factory make;
    double minX, minY, maxX, maxY;
};

TEST(ShapeBounds, TableOfCases) {
    const BoundsCase cases[] = {
        {"point: position +- Size", [] { return Point(10, 20, 3); }, 7, 17, 13, 23},
        {"line: reversed ends", [] { return Line(5, 8, -1, 2); }, -1, 2, 5, 8},
        {"circle", [] { return Circle(1, 2, 3); }, -2, -1, 4, 5},
        {"rectangle: reversed corners", [] { return Rect(10, 5, 0, -5); }, 0, -5, 10, 5},
        {"ellipse", [] { return Ellipse(4, 9, 2, 1); }, 2, 1, 4, 9},
        {"arc: three points", [] { return Arc(0, 0, 5, 10, 10, -1); }, 0, -1, 10, 10},
        {"text: 10 units a letter, +-10 whatever the height", [] { return Text(1, 2, "abcd"); }, 1, -8, 41,
         12},
        {"polyline: all vertices",
         [] {
             return Poly({{3, 1}, {-2, 4}, {5, -6}});
         },
         -2, -6, 5, 4},
    };
    for (const BoundsCase& c : cases) {
        // Takes a fresh shape per case.
        const TShapeBox b = c.make()->Bounds();
        EXPECT_EQ(b.MinX, c.minX) << c.name;
        EXPECT_EQ(b.MinY, c.minY) << c.name;
        EXPECT_EQ(b.MaxX, c.maxX) << c.name;
        EXPECT_EQ(b.MaxY, c.maxY) << c.name;
    }
}

// An empty polyline's UpdateBounds leaves whatever box it already had, rather than resetting it.
TEST(ShapeBounds, EmptyPolylineKeepsItsBox) {
    TVPolyline p;
    p.MinX = 1, p.MinY = 2, p.MaxX = 3, p.MaxY = 4;
    p.UpdateBounds();
    EXPECT_EQ(p.MinX, 1);
    EXPECT_EQ(p.MaxY, 4);
}

// ---- translate, scale, rotate

struct TransformCase {
    const char* name;
    Factory make;
    std::function<void(TVShape&)> op;
    std::vector<double> geometry; // as Geometry() lists it
    std::vector<double> bounds;   // MinX, MinY, MaxX, MaxY afterwards
};

TEST(ShapeTransform, TableOfCases) {
    // Worked numbers. Line: (2, 2) scaled by (2, 3) about (1, 1) gives (1 + 2·1, 1 + 3·1) = (3,
    // 4). Circle: the radius factors fit the mean of |sx| and |sy|, (2 + 4)/2 = 3 and (1 + 1)/2 =
    // 1. Rectangle and ellipse corners do not rotate. Arc about (1, 1): (2, 1) is offset (1, 0),
    // which turns to (0, 1), giving (1, 2). Text: the angle becomes 10 + 30 = 40 while the anchor
    // stays, and the text box ignores the angle.
    const TransformCase cases[] = {
        {"point translate; Z and Size stay",
         [] { return Point(1, 2, 3); },
         [](TVShape& s) { s.Translate(3, -1); },
         {4, 1, 7.5, 3},
         {1, -2, 7, 4}},
        {"point rotate 90 about the origin",
         [] { return Point(1, 0, 1); },
         [](TVShape& s) { s.Rotate(90, 0, 0); },
         {0, 1, 7.5, 1},
         {-1, 0, 1, 2}},
        {"line scale (2, 3) about (1, 1)",
         [] { return Line(1, 1, 2, 2); },
         [](TVShape& s) { s.Scale(2, 3, 1, 1); },
         {1, 1, 3, 4},
         {1, 1, 3, 4}},
        {"line rotate 180 about the origin",
         [] { return Line(1, 2, 3, 4); },
         [](TVShape& s) { s.Rotate(180, 0, 0); },
         {-1, -2, -3, -4},
         {-3, -4, -1, -2}},
        {"circle scale (2, 4) about its centre: radius x3",
         [] { return Circle(5, 5, 2); },
         [](TVShape& s) { s.Scale(2, 4, 5, 5); },
         {5, 5, 6},
         {-1, -1, 11, 11}},
        // Mended: a mirror used to give (−1 + 1) / 2 = 0 as the radius.
        {"circle mirrored in x keeps its radius",
         [] { return Circle(5, 0, 2); },
         [](TVShape& s) { s.Scale(-1, 1, 0, 0); },
         {-5, 0, 2},
         {-7, -2, -3, 2}},
        // Mended: scaling by (−1, −1) used to give a negative radius.
        {"circle scaled by (-1, -1) keeps a positive radius",
         [] { return Circle(5, 0, 2); },
         [](TVShape& s) { s.Scale(-1, -1, 0, 0); },
         {-5, 0, 2},
         {-7, -2, -3, 2}},
        {"circle rotate 90 about another point moves the centre",
         [] { return Circle(5, 0, 2); },
         [](TVShape& s) { s.Rotate(90, 0, 0); },
         {0, 5, 2},
         {-2, 3, 2, 7}},
        {"rectangle rotate: corners stay",
         [] { return Rect(0, 0, 10, 5); },
         [](TVShape& s) { s.Rotate(45, 3, 3); },
         {0, 0, 10, 5},
         {0, 0, 10, 5}},
        {"rectangle mirrored in x",
         [] { return Rect(1, 0, 10, 5); },
         [](TVShape& s) { s.Scale(-1, 1, 0, 0); },
         {-1, 0, -10, 5},
         {-10, 0, -1, 5}},
        {"ellipse rotate: corners stay",
         [] { return Ellipse(0, 0, 10, 5); },
         [](TVShape& s) { s.Rotate(30, 0, 0); },
         {0, 0, 10, 5},
         {0, 0, 10, 5}},
        {"ellipse translate",
         [] { return Ellipse(0, 0, 10, 5); },
         [](TVShape& s) { s.Translate(-1, 1); },
         {-1, 1, 9, 6},
         {-1, 1, 9, 6}},
        {"arc rotate 90 about (1, 1)",
         [] { return Arc(2, 1, 1, 2, 0, 1); },
         [](TVShape& s) { s.Rotate(90, 1, 1); },
         {1, 2, 0, 1, 1, 0},
         {0, 0, 1, 2}},
        {"arc scale about the origin",
         [] { return Arc(1, 1, 2, 2, 3, 1); },
         [](TVShape& s) { s.Scale(2, -1, 0, 0); },
         {2, -1, 4, -2, 6, -1},
         {2, -2, 6, -1}},
        {"text rotate changes only the angle",
         [] { return Text(3, 4, "ab", 10); },
         [](TVShape& s) { s.Rotate(30, 100, 100); },
         {3, 4, 40, 50},
         {3, -6, 23, 14}},
        {"text scale moves the anchor, height stays",
         [] { return Text(3, 4, "ab"); },
         [](TVShape& s) { s.Scale(2, 2, 0, 0); },
         {6, 8, 0, 50},
         {6, -2, 26, 18}},
        {"polyline rotate 90 about the origin",
         [] {
             return Poly({{1, 0}, {2, 0}});
         },
         [](TVShape& s) { s.Rotate(90, 0, 0); },
         {0, 1, 0, 2},
         {0, 1, 0, 2}},
        {"polyline translate",
         [] {
             return Poly({{1, 0}, {2, 3}});
         },
         [](TVShape& s) { s.Translate(1, 1); },
         {2, 1, 3, 4},
         {2, 1, 3, 4}},
        {"polyline scale",
         [] {
             return Poly({{1, 1}, {2, 3}});
         },
         [](TVShape& s) { s.Scale(2, 2, 0, 0); },
         {2, 2, 4, 6},
         {2, 2, 4, 6}},
    };
    // Each case applies its operation to a fresh shape. It then checks both the stored geometry
    // and the bounds that follow from it.
    for (const TransformCase& c : cases) {
        auto s = c.make();
        c.op(*s);
        ExpectNear(Geometry(*s), c.geometry, c.name);
        ExpectNear({s->Bounds().MinX, s->Bounds().MinY, s->Bounds().MaxX, s->Bounds().MaxY}, c.bounds,
                   std::string(c.name) + " bounds");
    }
}

// ---- vertex methods

TEST(PolylineVertices, OutOfRangeIndicesReadZeroAndChangeNothing) {
    TVPolyline p;
    p.AddPoint(1, 2);
    p.AddPoint(3, 4);
    // Indices −1 and 2 fall just outside the two vertices.
    for (int i : {-1, 2}) {
        EXPECT_EQ(p.GetPointX(i), 0.0) << i;
        EXPECT_EQ(p.GetPointY(i), 0.0) << i;
        p.SetPoint(i, 99, 99);
    }
    ExpectNear(Geometry(p), {1, 2, 3, 4}, "after out-of-range SetPoint");
    p.SetPoint(1, -5, 10);
    // The vertices are now (1, 2) and (−5, 10), so the box becomes x −5..1 and y 2..10.
    ExpectNear({p.MinX, p.MinY, p.MaxX, p.MaxY}, {-5, 2, 1, 10}, "SetPoint updates the bounds");
}

TEST(PolylineVertices, KeepDoublePrecisionAtLargeGridCoordinates) {
    // Vertices are doubles: a northing of 4 500 000.3 does not snap to the float grid of 0.5 m.
    TVPolyline p;
    p.AddPoint(4500000.3, 523456.789);
    p.SetPoint(0, 4500000.3, 523456.789);
    // Compared exactly: the values come back unchanged through AddPoint and SetPoint.
    EXPECT_EQ(p.GetPointX(0), 4500000.3);
    EXPECT_EQ(p.GetPointY(0), 523456.789);
}

TEST(ShapeExtras, DefaultsUntilSetAndCopiedDeeply) {
    TVLine a;
    // Each setter is given its field's default value: pen style 0, brush background 0xFFFFFF,
    // brush mode 0, z order 0 and empty notes.
    a.SetPenStyle(0), a.SetBrushBg(0xFFFFFF), a.SetBrushMode(0), a.SetZOrder(0), a.SetNotes(QString());
    EXPECT_FALSE(a.HasExtras()) << "a default value needs no extras";
    EXPECT_EQ((std::array{a.PenStyle(), int(a.BrushBg()), a.BrushMode(), a.ZOrder()}),
              (std::array{0, 0xFFFFFF, 0, 0}));
    EXPECT_TRUE(a.Notes().isEmpty());
    EXPECT_TRUE(a.Text().isEmpty());

    a.SetNotes(QStringLiteral("survey note"));
    a.SetZOrder(7);
    a.SetText(QStringLiteral("label"));
    // The copy is taken while a holds notes, a z order and free text. Clearing a afterwards must
    // not reach b.
    TVLine b = a;
    a.SetNotes(QString());
    a.SetZOrder(0);
    a.SetText(QString());
    EXPECT_TRUE(a.Notes().isEmpty());
    EXPECT_EQ(a.ZOrder(), 0);
    EXPECT_EQ(b.Notes(), QStringLiteral("survey note"));
    EXPECT_EQ(b.ZOrder(), 7);
    EXPECT_EQ(b.Text(), QStringLiteral("label"));

    TVLine c;
    c.SetBrushMode(2);
    c = b; // assignment replaces the extras with copies of the source's
    // Changing b after the assignment leaves c alone, so c holds its own copy. c's earlier brush
    // mode 2 was replaced by b's 0.
    b.SetZOrder(1);
    EXPECT_EQ((std::array{c.ZOrder(), c.BrushMode()}), (std::array{7, 0}));
    c = TVLine(); // and drops them when the source has none
    EXPECT_FALSE(c.HasExtras());
    EXPECT_TRUE(c.Notes().isEmpty());
}

// Mended: a shape whose extra fields were all set back to their defaults kept its entry in the
// extras table, so a drawing whose notes were set and cleared kept one entry a shape.
TEST(ShapeExtras, GoWhenEveryFieldIsBackAtItsDefault) {
    struct Case {
        const char* what;
        void (*set)(TVLine&);
        void (*reset)(TVLine&);
    } cases[] = {
        {"notes", [](TVLine& l) { l.SetNotes(QStringLiteral("n")); }, [](TVLine& l) { l.SetNotes({}); }},
        {"pen style", [](TVLine& l) { l.SetPenStyle(2); }, [](TVLine& l) { l.SetPenStyle(0); }},
        {"brush background", [](TVLine& l) { l.SetBrushBg(0x00FF00); },
         [](TVLine& l) { l.SetBrushBg(0xFFFFFF); }},
        {"brush mode", [](TVLine& l) { l.SetBrushMode(1); }, [](TVLine& l) { l.SetBrushMode(0); }},
        {"z order", [](TVLine& l) { l.SetZOrder(-4); }, [](TVLine& l) { l.SetZOrder(0); }},
        {"free text", [](TVLine& l) { l.SetText(QStringLiteral("t")); }, [](TVLine& l) { l.SetText({}); }},
    };
    // Setting any one field creates the extras, and putting that field back to its default removes
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVLine line;
        c.set(line);
        EXPECT_TRUE(line.HasExtras());
        c.reset(line);
        EXPECT_FALSE(line.HasExtras());
    }
    // Two fields set: the entry stays until the second is back too, and keeps the first's value.
    TVLine line;
    line.SetNotes(QStringLiteral("keep"));
    line.SetZOrder(5);
    line.SetNotes({});
    ASSERT_TRUE(line.HasExtras());
    EXPECT_EQ(line.ZOrder(), 5);
    line.SetZOrder(0);
    EXPECT_FALSE(line.HasExtras());
    // A copy of a shape whose extras went has none either.
    TVLine copy = line;
    EXPECT_FALSE(copy.HasExtras());
}

TEST(ShapeExtras, GoWithTheirShapeAndAreNotHandedToTheNextInItsPlace) {
    // The extras are kept apart from the shape, by its address: a shape made in the block of a
    // deleted one starts without them, and a text shape keeps its free text itself.
    auto first = std::make_unique<TVLine>();
    first->SetNotes(QStringLiteral("old"));
    first->SetText(QStringLiteral("old text"));
    first->SetZOrder(3);
    const void* block = first.get();
    first.reset();
    auto second = std::make_unique<TVLine>();
    // The test stops here if the allocator does not reuse the freed block, since the check after
    // it depends on that reuse.
    ASSERT_EQ(static_cast<const void*>(second.get()), block) << "the pool hands the freed block out again";
    EXPECT_FALSE(second->HasExtras());
    second->SetBrushMode(2); // extras of its own, with the other fields at their defaults
    EXPECT_TRUE(second->Notes().isEmpty());
    EXPECT_TRUE(second->Text().isEmpty());
    EXPECT_EQ((std::array{second->ZOrder(), second->BrushMode()}), (std::array{0, 2}));

    TVText text;
    text.SetText(QStringLiteral("Buoy 7"));
    // For a TVText, SetText does not create extras.
    EXPECT_FALSE(text.HasExtras());
    TVText copy = text;
    text.SetText(QString());
    EXPECT_EQ(copy.Text(), QStringLiteral("Buoy 7"));
    EXPECT_TRUE(text.Text().isEmpty());
}

// ---- the world-to-pixel transform handed to Draw

TEST(CanvasTransform, TruncatesTowardZeroAndGuardsAZeroSpan) {
    // World 0..1000 in both axes maps onto 500 × 250 pixels, so the scale is 0.5 pixel per unit
    // across and 0.25 down.
    TCanvasTransform t(0, 1000, 1000, 0, 500, 250);
    EXPECT_EQ(t.Pixel(500, 500), QPoint(250, 125));
    // −1.8 × 0.5 = −0.9, which truncates toward zero to 0, while −2.2 gives −1.1 and so −1.
    EXPECT_EQ(t.PixelX(-1.8), 0) << "0.9 pixel left of the window is column 0, not -1";
    EXPECT_EQ(t.PixelX(-2.2), -1);
    TCanvasTransform flat(10, 10, 5, 5, 100, 100); // zero spans count as 1
    // The x span of zero counts as 1: (12 − 10)/1 · 100 = 200. For y, (5 − 4)/1 · 100 = 100.
    EXPECT_EQ(flat.PixelX(12), 200);
    EXPECT_EQ(flat.PixelY(4), 100);
    // 1e300 · 0.5 is capped at 1000000000 instead of going past the range of int.
    EXPECT_EQ(t.PixelX(1e300), 1000000000);
}

} // namespace

// ---- runs of shapes

TEST(ShapeIndex, RunsMeetingAWindowHoldEveryShapeThatMeetsItInListOrder) {
    // A fixed seed makes the random windows and track repeat on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    std::vector<std::unique_ptr<TVShape>> shapes;
    auto addLine = [&](double x1, double y1, double x2, double y2) {
        auto line = std::make_unique<TVLine>();
        line->SetPoints(x1, y1, x2, y2);
        shapes.push_back(std::move(line));
    };
    // A track: each segment starts where the last one ended.
    double x = -1000, y = 0;
    // Each step moves x by 0.1 to 1.1 and y by up to ±10, so neighbouring segments sit close
    // together in list order.
    for (int i = 0; i < 3000; ++i) {
        const double nx = x + 0.6 + coordinate(random) / 2000, ny = y + coordinate(random) / 100;
        addLine(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    addLine(nan, 0, 1, 1); // a box with NaN meets every window in the drawing pass's test
    auto empty = std::make_unique<TVPolyline>(); // no vertices: the box stays at 0
    shapes.push_back(std::move(empty));

    TShapeIndex index;
    size_t looked = 0;
    for (int round = 0; round < 200; ++round) {
        // After the erase, everything from position 10 on shifts down one place. Shape 500 is also
        // moved, and Invalidate(10) gets the first changed position.
        if (round == 100) { // shapes moved, removed and appended half way
            shapes.erase(shapes.begin() + 10);
            static_cast<TVLine&>(*shapes[500]).SetPoints(0, 0, 1, 1);
            index.Invalidate(10);
            addLine(5, 5, 6, 6);
        }
        index.Update(shapes);
        // After Update, the index must account for every shape in the list.
        ASSERT_EQ(index.Covered(), shapes.size());
        const double left = coordinate(random), bottom = coordinate(random);
        // Windows are at most 250 units wide and tall.
        const double right = left + std::abs(coordinate(random)) / 4,
                     top = bottom + std::abs(coordinate(random)) / 4;
        std::vector<char> visited(shapes.size(), 0);
        size_t last = 0;
        // Runs arrive as half-open ranges [begin, end). Each must start at or after the previous
        // run's end.
        index.ForEachRunMeeting(left, right, bottom, top, [&](size_t begin, size_t end) {
            EXPECT_GE(begin, last) << "in list order";
            last = end;
            for (size_t i = begin; i < end; ++i)
                visited[i] = 1;
        });
        for (size_t i = 0; i < shapes.size(); ++i) {
            const TShapeBox b = shapes[i]->Bounds();
            // This is the same overlap test the drawing pass uses. A NaN in a box makes every
            // comparison false, so that shape meets every window and must be visited in every
            // round.
            const bool meets = !(b.MaxX < left || b.MinX > right || b.MaxY < bottom || b.MinY > top);
            if (meets) {
                ASSERT_TRUE(visited[i]) << "shape " << i << " in round " << round;
            }
            looked += visited[i];
        }
    }
    // Across 200 rounds, fewer than a quarter of all shape visits may happen, which shows the runs
    // skip most of the list.
    EXPECT_LT(looked, 200 * shapes.size() / 4) << "small windows pass most runs over";
}
