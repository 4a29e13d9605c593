// Creating, deleting, selecting, ordering, transforming and vertex-editing shapes by number.
#include "canvas/VarnelCanvas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace varnel;

namespace {

// Lists the shape numbers in the order of `c.Shapes`, so a test can compare drawing order as one
// vector. The last entry is the shape on top, which is where creators append (see the creator
// test).
std::vector<long> Order(const TVarnelCanvas& c) {
    std::vector<long> numbers;
    for (const auto& s : c.Shapes)
        numbers.push_back(s->Number);
    return numbers;
}

// A canvas with a layer "Styled" whose pen and brush differ from every default.
class CanvasEditing : public ::testing::Test {
  protected:
    // `LayerOpen` also makes "Styled" the current layer, and `PolylineNeedsTwoPoints` relies on
    // that. Each value set here differs from the default a shape gets otherwise: pen width 1, pen
    // style 0, brush 0xFFFFFF with `bsClear`.
    void SetUp() override {
        styled = c.LayerOpen(QStringLiteral("Styled"));
        c.SetLayerPenFg(styled, 0x123456);
        c.SetLayerPenWidth(styled, 4);
        c.SetLayerPenStyle(styled, 2);
        c.SetLayerBrushFg(styled, 0x00FF00);
        c.SetLayerBrushStyle(styled, bsSolid);
    }
    TVarnelCanvas c;
    int styled = -1;
};

// ---- creators

TEST_F(CanvasEditing, CreatorsTakeTheirClassTypeAndLayerSettings) {
    // One creator per row, with the `Type` it must produce. The three flags say whether the new
    // shape adopts the layer's pen width (4, else 1), pen style (2, else 0) and brush (0x00FF00
    // solid, else white clear). Every row checks the layer's pen colour.
    struct Case {
        const char* name;
        std::function<long(TVarnelCanvas&, int)> make;
        int type;
        bool penWidth, penStyle, brush;
        std::function<bool(const TVShape&)> isClass;
    };
    // Open and closed polylines come from the same call and differ only in type: 5 for open, 6 for
    // closed. Text adopts none of the three optional settings, only the pen colour.
    const Case cases[] = {
        {"DrawLine", [](TVarnelCanvas& k, int l) { return k.DrawLine(0, 0, 1, 1, l); }, 3, true, false, false,
         [](const TVShape& s) { return dynamic_cast<const TVLine*>(&s) != nullptr; }},
        {"DrawRectangle", [](TVarnelCanvas& k, int l) { return k.DrawRectangle(0, 0, 1, 1, l); }, 1, true,
         false, true, [](const TVShape& s) { return dynamic_cast<const TVRectangle*>(&s) != nullptr; }},
        {"DrawCircle", [](TVarnelCanvas& k, int l) { return k.DrawCircle(0, 0, 1, l); }, 19, true, false,
         true, [](const TVShape& s) { return dynamic_cast<const TVCircle*>(&s) != nullptr; }},
        {"DrawPoint", [](TVarnelCanvas& k, int l) { return k.DrawPoint(0, 0, l); }, 17, true, false, false,
         [](const TVShape& s) { return dynamic_cast<const TVPoint*>(&s) != nullptr; }},
        {"DrawTwoPointEllipse", [](TVarnelCanvas& k, int l) { return k.DrawTwoPointEllipse(0, 0, 1, 1, l); },
         20, true, false, false,
         [](const TVShape& s) { return dynamic_cast<const TVEllipse*>(&s) != nullptr; }},
        {"DrawThreePointArc",
         [](TVarnelCanvas& k, int l) { return k.DrawThreePointArc(0, 0, 1, 1, 2, 0, l); }, 10, true, false,
         false, [](const TVShape& s) { return dynamic_cast<const TVArc*>(&s) != nullptr; }},
        {"TextAdd", [](TVarnelCanvas& k, int l) { return k.TextAdd(l, QStringLiteral("t"), 0, 0, 0); }, 11,
         false, false, false, [](const TVShape& s) { return dynamic_cast<const TVText*>(&s) != nullptr; }},
        {"DrawPolyline",
         [](TVarnelCanvas& k, int l) {
             return k.DrawPolyline({{0, 0}, {1, 1}}, l, false);
         },
         5, true, true, true,
         [](const TVShape& s) { return dynamic_cast<const TVPolyline*>(&s) != nullptr; }},
        {"DrawPolyline closed",
         [](TVarnelCanvas& k, int l) {
             return k.DrawPolyline({{0, 0}, {1, 1}, {1, 0}}, l, true);
         },
         6, true, true, true,
         [](const TVShape& s) { return dynamic_cast<const TVPolyline*>(&s) != nullptr; }},
    };
    // `Dirty` is reset before each row, so every creator must set it itself. Rows run in order on
    // one canvas, so the shapes are numbered 1 to 9 in table order.
    for (const Case& k : cases) {
        c.Dirty = false;
        const long n = k.make(c, styled);
        const TVShape* s = c.FindShape(n);
        ASSERT_NE(s, nullptr) << k.name;
        EXPECT_TRUE(k.isClass(*s)) << k.name;
        EXPECT_EQ(s->Type, k.type) << k.name;
        EXPECT_EQ(s->Layer, styled) << k.name;
        EXPECT_EQ(s->PenFg, 0x123456) << k.name;
        EXPECT_EQ(s->PenWidth, k.penWidth ? 4 : 1) << k.name;
        EXPECT_EQ(s->PenStyle(), k.penStyle ? 2 : 0) << k.name;
        EXPECT_EQ(s->BrushFg, k.brush ? 0x00FF00 : 0xFFFFFF) << k.name;
        EXPECT_EQ(s->BrushStyle, k.brush ? bsSolid : bsClear) << k.name;
        EXPECT_EQ(c.Shapes.back().get(), s) << k.name << " is appended on top";
        EXPECT_TRUE(c.Dirty) << k.name;
    }
    // `ShapeCount` must track the vector after nine appends.
    EXPECT_EQ(c.ShapeCount, static_cast<int>(c.Shapes.size()));
    // The closed polyline is the last row, so it is the last shape.
    auto* closed = dynamic_cast<TVPolyline*>(c.Shapes.back().get());
    EXPECT_TRUE(closed->Closed);
    // `DrawPoint` is the fourth row, so its shape is number 4. A new point has size 3 and Z 0.
    auto* point = dynamic_cast<TVPoint*>(c.FindShape(4));
    EXPECT_EQ(point->Size, 3);
    EXPECT_EQ(point->Z, 0.0);
}

// Layer 99 does not exist, so the shape goes to the layer named "Default" (id 0), which also
// becomes current. No layer is opened, so the count stays at two.
TEST_F(CanvasEditing, UnknownLayerFallsBackToDefault) {
    const long n = c.DrawLine(0, 0, 1, 1, 99);
    EXPECT_EQ(c.GetShapeOnLayer(n), 0);
    EXPECT_EQ(c.CurrentLayer, 0) << "\"Default\" becomes the current layer";
    EXPECT_EQ(c.Layers.size(), 2u);

    // Without a "Default" layer, one is opened.
    c.Layers.erase(c.Layers.begin());
    // Erasing the first entry removed "Default". An unknown layer now opens a new "Default", and
    // its id is 2 rather than a reuse of 0.
    const long m = c.DrawPoint(0, 0, 42);
    const int def = c.LayerFindByName(QStringLiteral("Default"));
    EXPECT_EQ(def, 2);
    EXPECT_EQ(c.GetShapeOnLayer(m), def);
}

TEST_F(CanvasEditing, TextAddTakesFontEntryAndAlignment) {
    // The font entry string carries name, height and the flags "bi". The assertions below check
    // that these become `FontName`, `Height`, `Bold` and `Italic`.
    const int courier = c.FontOpen(QStringLiteral("Courier New,12,bi"));
    // The canvas-wide text alignment is copied into each new text shape.
    c.TextHAlign = 1;
    c.TextVAlign = 2;
    auto* t = dynamic_cast<TVText*>(c.FindShape(c.TextAdd(0, QStringLiteral("Buoy 7"), 5, 6, courier)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->DisplayText, QStringLiteral("Buoy 7"));
    EXPECT_EQ(t->Text(), QStringLiteral("Buoy 7"));
    EXPECT_EQ(t->Caption(), QStringLiteral("Buoy 7"));
    EXPECT_EQ(t->FontName, QStringLiteral("Courier New"));
    EXPECT_EQ(t->Height, 12.0);
    EXPECT_TRUE(t->Bold && t->Italic);
    EXPECT_EQ(t->HAlign, 1);
    EXPECT_EQ(t->VAlign, 2);
    EXPECT_EQ(t->FontIndex, courier);

    // Font index 7 was never opened, so the text falls back to Arial at height 10, but `FontIndex`
    // still records 7.
    auto* u = dynamic_cast<TVText*>(c.FindShape(c.TextAdd(0, QStringLiteral("x"), 0, 0, 7)));
    EXPECT_EQ(u->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(u->Height, 10.0);
    EXPECT_EQ(u->FontIndex, 7) << "an invalid index is kept";
}

TEST_F(CanvasEditing, PolylineNeedsTwoPoints) {
    c.Dirty = false;
    // With fewer than two points the call returns -1 before anything else. No shape is made, layer
    // 99 is not resolved, and no number is consumed (`NextShapeNumber` stays 1).
    EXPECT_EQ(c.DrawPolyline({{1, 1}}, 99, false), -1);
    EXPECT_TRUE(c.Shapes.empty());
    EXPECT_EQ(c.CurrentLayer, styled) << "no layer is looked up or opened";
    EXPECT_EQ(c.NextShapeNumber, 1);
}

// ---- deleting

TEST_F(CanvasEditing, ClearingAllRestartsNumbering) {
    c.DrawPoint(0, 0, 0);
    c.DrawPoint(0, 0, 0);
    c.ShapeSelect(2, false);
    // -1 clears every layer. The shapes, the selection and the count go, and numbering restarts at
    // 1.
    c.CadClearShapes(-1);
    EXPECT_TRUE(c.Shapes.empty());
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_EQ(c.ShapeCount, 0);
    EXPECT_EQ(c.DrawPoint(0, 0, 0), 1);
    EXPECT_EQ(c.Layers.size(), 2u) << "layers are kept";
}

TEST_F(CanvasEditing, ClearingOneLayerKeepsNumberingAndOtherShapes) {
    // Shapes a, b and d get numbers 1, 2 and 3. a and d sit on "Styled" and b on layer 0.
    const long a = c.DrawPoint(0, 0, styled);
    const long b = c.DrawPoint(0, 0, 0);
    const long d = c.DrawPoint(0, 0, styled);
    c.ShapeSelect(a, true);
    c.ShapeSelect(b, true);
    // The selection now holds a, b, a. Clearing "Styled" must drop both copies of a.
    c.ShapeSelect(a, true);
    c.CadClearShapes(styled);
    EXPECT_EQ(Order(c), (std::vector<long>{b}));
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{b}));
    // Clearing one layer does not reset numbering, so the next number is d + 1 = 4.
    EXPECT_EQ(c.DrawPoint(0, 0, 0), d + 1);
}

TEST_F(CanvasEditing, DeletingSelectedKeepsSurvivorsInOrder) {
    // Points numbered 1 to 6. Deleting 2 and 5 must keep the survivors' relative order.
    for (int i = 0; i < 6; ++i)
        c.DrawPoint(i, 0, 0);
    c.ShapeSelect(2, true);
    c.ShapeSelect(5, true);
    c.CadClearSelectedShapes();
    EXPECT_EQ(Order(c), (std::vector<long>{1, 3, 4, 6}));
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_EQ(c.ShapeCount, 4);

    c.ShapeSelect(1, true);
    c.ShapeSelect(6, true);
    // `ShapeSelectDelete` behaves the same way on a non-empty drawing.
    c.ShapeSelectDelete();
    EXPECT_EQ(Order(c), (std::vector<long>{3, 4}));
    EXPECT_TRUE(c.SelectedNumbers.empty());
}

TEST_F(CanvasEditing, DeleteKeyOnAnEmptyDrawingDoesNothing) {
    c.SelectedNumbers = {5};
    c.Dirty = false;
    // With no shapes the call does nothing at all. The stale number 5 stays selected and `Dirty`
    // stays false.
    c.ShapeSelectDelete();
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{5}));
    EXPECT_FALSE(c.Dirty);
}

TEST_F(CanvasEditing, ShapeDeleteDropsEveryOccurrenceOfTheNumber) {
    const long a = c.DrawPoint(0, 0, 0);
    // The selection may hold repeats and numbers with no shape. `ShapeDelete` removes every entry
    // equal to its number, even when no shape matches (77), as well as the shape itself.
    c.SelectedNumbers = {a, 77, a, 77};
    c.ShapeDelete(77);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{a, a}));
    c.ShapeDelete(a);
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_TRUE(c.Shapes.empty());
}

TEST_F(CanvasEditing, ClearDrawingStateEndsConstructionButKeepsTheMode) {
    c.CurrentAction = 5;
    c.DrawingActive = c.RubberBandActive = c.SkipNextClick = true;
    c.ConstructionShape = std::make_unique<TVPolyline>();
    // Ends any construction: the three flags drop and the construction shape is freed. The chosen
    // mode in `CurrentAction` is left alone.
    c.ClearDrawingState();
    EXPECT_FALSE(c.DrawingActive || c.RubberBandActive || c.SkipNextClick);
    EXPECT_EQ(c.ConstructionShape, nullptr);
    EXPECT_EQ(c.CurrentAction, 5);
}

// ---- selecting

TEST_F(CanvasEditing, SelectionListsRepeatsAndDeselectRemovesAll) {
    for (int i = 0; i < 4; ++i)
        c.DrawPoint(i, 0, 0);
    // An empty selection gives an empty optional, not an empty vector.
    EXPECT_FALSE(c.GetShapeSelectNumbers().has_value()) << "nothing selected gives no list at all";
    c.ShapeSelect(2, true);
    // Selecting with `true` appends without removing duplicates, so 2 is listed twice.
    // `ShapeDeselect` then removes both copies.
    c.ShapeSelect(2, true);
    EXPECT_EQ(c.GetShapeSelectNumbers(), (std::vector<long>{2, 2}));
    c.ShapeDeselect(2);
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_FALSE(c.GetShapeIsSelected(2));

    c.ShapeSelect(3, false);
    // `CadSelectShapes` appends every shape in drawing order after the existing 3, so 3 appears
    // twice. `SelectedShapeCount` counts distinct shapes: 4.
    c.CadSelectShapes();
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{3, 1, 2, 3, 4}));
    EXPECT_EQ(c.SelectedShapeCount(), 4);
    // Selecting with `false` replaces the whole selection.
    c.ShapeSelect(1, false);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{1}));
    EXPECT_EQ(c.SelectedShapeCount(), 1);
    c.ShapeSelect(99, false);
    EXPECT_TRUE(c.SelectedNumbers.empty()) << "an unknown number still clears the selection";
    c.CadSelectShapes();
    c.CadDeselectShapes();
    EXPECT_EQ(c.SelectedShapeCount(), 0);
    EXPECT_TRUE(c.SelectedNumbers.empty());
}

TEST_F(CanvasEditing, MoveDeltaMovesOnlySelectedShapes) {
    const long a = c.DrawPoint(0, 0, 0);
    const long b = c.DrawLine(0, 0, 1, 1, 0);
    c.ShapeSelect(b, false);
    // Only the selected line moves. Its ends go from (0,0)-(1,1) to (10,-5)-(11,-4), and its
    // bounds are recomputed (MinY -5).
    c.ShapeSelectMoveDelta(10, -5);
    auto* line = dynamic_cast<TVLine*>(c.FindShape(b));
    EXPECT_EQ(line->X1, 10);
    EXPECT_EQ(line->Y2, -4);
    EXPECT_EQ(line->Bounds().MinY, -5);
    EXPECT_EQ(dynamic_cast<TVPoint*>(c.FindShape(a))->X, 0);
}

// ---- layer and drawing order

TEST_F(CanvasEditing, OrderOperations) {
    for (int i = 0; i < 4; ++i)
        c.DrawPoint(i, 0, 0);
    // Starting from 1,2,3,4, each call is traced in the assertion after it.
    c.ShapeToFront(2);
    EXPECT_EQ(Order(c), (std::vector<long>{1, 3, 4, 2}));
    c.ShapeToBack(4);
    EXPECT_EQ(Order(c), (std::vector<long>{4, 1, 3, 2}));
    // A jump of 5 takes shape 1 to the top, and a jump of -1 takes shape 2 to the bottom.
    c.ShapeZOrderJump(1, 5);
    EXPECT_EQ(Order(c), (std::vector<long>{4, 3, 2, 1}));
    c.ShapeZOrderJump(2, -1);
    EXPECT_EQ(Order(c), (std::vector<long>{2, 4, 3, 1}));
    // A jump of 0 leaves the order unchanged, as the next check shows.
    c.ShapeZOrderJump(3, 0);
    c.Dirty = false;
    // An unknown number leaves the order alone but still marks the drawing dirty.
    c.ShapeToFront(99);
    EXPECT_EQ(Order(c), (std::vector<long>{2, 4, 3, 1}));
    EXPECT_TRUE(c.Dirty) << "set in any case";

    c.ShapeToLayer(3, 123);
    EXPECT_EQ(c.GetShapeOnLayer(3), 123) << "not checked against the layers";
}

// ---- transforms by number

TEST_F(CanvasEditing, TransformsByNumber) {
    const long p = c.DrawPoint(12, 3, 0);
    auto* pt = dynamic_cast<TVPoint*>(c.FindShape(p));
    // Mode 0 reflects about the vertical line x = 10, so 12 becomes 8. Mode 1 reflects about y =
    // 5, so 3 becomes 7. Mode 2 leaves this point where it is.
    c.ShapeReflect(p, 0, 10, 0);
    EXPECT_EQ(pt->X, 8);
    EXPECT_EQ(pt->Y, 3);
    c.ShapeReflect(p, 1, 0, 5);
    EXPECT_EQ(pt->X, 8);
    EXPECT_EQ(pt->Y, 7);
    c.ShapeReflect(p, 2, 0, 0);
    EXPECT_EQ(pt->X, 8);
    EXPECT_EQ(pt->Y, 7);
    c.ShapeScale(p, 0, 0, 2, 2); // centre first, factors last
    EXPECT_EQ(pt->X, 16);
    EXPECT_EQ(pt->Y, 14);
    // Scaling by 3 about x = 16 leaves a point at x = 16 in place.
    c.ShapeScale(p, 16, 0, 3, 1);
    EXPECT_EQ(pt->X, 16);
    c.ShapeTranslate(p, 1, 1);
    EXPECT_EQ(pt->X, 17);
    // The point (17,15) turned 90 degrees about (17,0) lands on (2,0). Its bounds follow, with
    // MinX 3 below X.
    c.ShapeRotate(p, 90, 17, 0);
    EXPECT_NEAR(pt->X, 2, 1e-9);
    EXPECT_NEAR(pt->Y, 0, 1e-9);
    EXPECT_NEAR(pt->MinX, -1, 1e-9);

    c.Dirty = false;
    // Transforms on an unknown number return without setting `Dirty`.
    c.ShapeRotate(99, 90, 0, 0);
    c.ShapeTranslate(99, 1, 1);
    EXPECT_FALSE(c.Dirty);
}

// ---- vertex editing

TEST_F(CanvasEditing, VertexEditingOfPolylines) {
    const long p = c.DrawPolyline({{0, 0}, {10, 0}}, 0, false);
    EXPECT_EQ(c.ShapePointCount(p), 2);
    // Inserting at index == count appends. An index of count + 1, or a negative one, is ignored.
    // Inserting at 0 prepends. The vertices become (-5,0), (0,0), (10,0), (10,10).
    c.ShapePointInsert(p, 2, 10, 10); // index = count appends
    c.ShapePointInsert(p, 4, 99, 99); // count + 1: nothing
    c.ShapePointInsert(p, -1, 99, 99);
    c.ShapePointInsert(p, 0, -5, 0);
    EXPECT_EQ(c.ShapePointCount(p), 4);
    EXPECT_EQ(c.ShapePointGetX(p, 0), -5);
    EXPECT_EQ(c.ShapePointGetY(p, 3), 10);
    // An index out of range reads as 0.
    EXPECT_EQ(c.ShapePointGetX(p, 4), 0);
    EXPECT_EQ(c.FindShape(p)->Bounds().MinX, -5);
    EXPECT_EQ(c.FindShape(p)->Bounds().MaxY, 10);
    // Vertex 1, (0,0), becomes (0,-3), and the bounds are recomputed at once.
    c.ShapePointSet(p, 1, 0, -3);
    EXPECT_EQ(c.FindShape(p)->Bounds().MinY, -3);
    // After deleting vertex 0 the vertices are (0,-3), (10,0), (10,10), so MinX returns to 0.
    c.ShapePointDelete(p, 0);
    EXPECT_EQ(c.FindShape(p)->Bounds().MinX, 0);
    // Index 3 equals the count, so nothing is deleted.
    c.ShapePointDelete(p, 3);
    EXPECT_EQ(c.ShapePointCount(p), 3);
    for (int i = 0; i < 3; ++i)
        c.ShapePointDelete(p, 0);
    EXPECT_EQ(c.ShapePointCount(p), 0) << "a polyline may lose all its vertices";
}

TEST_F(CanvasEditing, VertexEditingIgnoresOtherClassesWithTheSameType) {
    // Vertex calls act only on polyline objects, not on shapes that merely share a type number.
    const long arc = c.DrawThreePointArc(0, 0, 1, 1, 2, 0, 0); // type 10, but not a polyline
    EXPECT_EQ(c.ShapePointCount(arc), 0);
    EXPECT_EQ(c.ShapePointGetX(arc, 0), 0);
    c.Dirty = false;
    // Each edit on the arc is ignored without marking the drawing dirty, and the arc's first point
    // stays at 0.
    c.ShapePointInsert(arc, 0, 5, 5);
    c.ShapePointSet(arc, 0, 5, 5);
    c.ShapePointDelete(arc, 0);
    EXPECT_FALSE(c.Dirty);
    EXPECT_EQ(dynamic_cast<TVArc*>(c.FindShape(arc))->X1, 0);
    // An unknown shape number also reports no vertices.
    EXPECT_EQ(c.ShapePointCount(999), 0);
}

} // namespace
