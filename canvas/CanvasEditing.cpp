// Creating, deleting, selecting, ordering, transforming and vertex-editing shapes by number.
#include "canvas/VarnelCanvas.h"

#include <algorithm>

namespace varnel {

// ---- creators

namespace {

// Builds a default-constructed shape of type T that carries the given type code and the layer's
// Id. Colours are not copied here, so each creator chooses whether TakePen, TakeBrush or both
// apply.
template <typename T> std::unique_ptr<T> NewShape(int type, const TVLayer& layer) {
    auto shape = std::make_unique<T>();
    shape->Type = type;
    shape->Layer = layer.Id;
    return shape;
}

// Copies only the pen colour and width. PenStyle is not copied, which is why DrawPolyline sets the
// style separately.
void TakePen(TVShape& shape, const TVLayer& layer) {
    shape.PenFg = layer.PenFg;
    shape.PenWidth = layer.PenWidth;
}

// Copies the fill colour and style. Lines, points, ellipses and arcs never call this, so they keep
// whatever brush a new shape has by default.
void TakeBrush(TVShape& shape, const TVLayer& layer) {
    shape.BrushFg = layer.BrushFg;
    shape.BrushStyle = layer.BrushStyle;
}

} // namespace

// The stored Layer is the Id of the layer LayerOrDefault returns, which can differ from the layer
// argument. The pointer that AppendShape returns lets DrawLine read the number assigned to the
// shape.
TVLine* TVarnelCanvas::MakeLine(double x1, double y1, double x2, double y2, int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVLine>(stLine, l);
    s->SetPoints(x1, y1, x2, y2);
    TakePen(*s, l);
    return AppendShape(std::move(s));
}

long TVarnelCanvas::DrawLine(double x1, double y1, double x2, double y2, int layer) {
    return MakeLine(x1, y1, x2, y2, layer)->Number;
}

long TVarnelCanvas::DrawRectangle(double x1, double y1, double x2, double y2, int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVRectangle>(stRectangle, l);
    s->SetPoints(x1, y1, x2, y2);
    TakePen(*s, l);
    TakeBrush(*s, l);
    return AppendShape(std::move(s))->Number;
}

// UpdateBounds runs only after the centre and radius are set, so the bounds are computed from the
// final values. The radius is not checked here; SecondCorner calls this only when r > 0.
TVCircle* TVarnelCanvas::MakeCircle(double cx, double cy, double r, int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVCircle>(stCircle, l);
    s->CX = cx;
    s->CY = cy;
    s->Radius = r;
    s->UpdateBounds();
    TakePen(*s, l);
    TakeBrush(*s, l);
    return AppendShape(std::move(s));
}

long TVarnelCanvas::DrawCircle(double cx, double cy, double r, int layer) {
    return MakeCircle(cx, cy, r, layer)->Number;
}

// A point is always created with Size 3 and Z 0 and takes only the pen, so it has no fill.
long TVarnelCanvas::DrawPoint(double x, double y, int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVPoint>(stPoint, l);
    s->X = x;
    s->Y = y;
    s->Z = 0.0;
    s->Size = 3;
    s->UpdateBounds();
    TakePen(*s, l);
    return AppendShape(std::move(s))->Number;
}

long TVarnelCanvas::DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVEllipse>(stEllipse, l);
    s->SetPoints(x1, y1, x2, y2);
    TakePen(*s, l);
    return AppendShape(std::move(s))->Number;
}

// The three points are stored in the order given, and the bounds are computed only after all six
// coordinates are set.
long TVarnelCanvas::DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3,
                                      int layer) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVArc>(stArc, l);
    s->X1 = x1;
    s->Y1 = y1;
    s->X2 = x2;
    s->Y2 = y2;
    s->X3 = x3;
    s->Y3 = y3;
    s->UpdateBounds();
    TakePen(*s, l);
    return AppendShape(std::move(s))->Number;
}

// The canvas's current TextHAlign and TextVAlign are copied into each new text, so a later
// CadFontBehaviorReset does not change texts that already exist. Only PenFg comes from the layer;
// the pen width does not.
TVText* TVarnelCanvas::MakeText(int layer, const QString& text, double x, double y, int fontIndex) {
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVText>(stText, l);
    s->X = x;
    s->Y = y;
    s->DisplayText = text;
    s->SetText(text);
    s->FontIndex = fontIndex;
    s->Angle = 0.0;
    // FontIndex is stored even when it is out of range. For example, with two fonts loaded, an
    // index of 2 or -1 skips this block, and the shape keeps its default FontName, Height, Bold
    // and Italic.
    if (fontIndex >= 0 && fontIndex < static_cast<int>(Fonts.size())) {
        const TVFont& font = Fonts[static_cast<size_t>(fontIndex)];
        s->FontName = font.Name;
        s->Height = font.Size;
        s->Bold = font.Bold;
        s->Italic = font.Italic;
    }
    s->HAlign = TextHAlign;
    s->VAlign = TextVAlign;
    s->UpdateBounds();
    s->PenFg = l.PenFg;
    return AppendShape(std::move(s));
}

long TVarnelCanvas::TextAdd(int layer, const QString& text, double x, double y, int fontIndex) {
    return MakeText(layer, text, x, y, fontIndex)->Number;
}

// Returns -1 and creates nothing when fewer than 2 points are given. When closed is true, the
// shape gets the type stPolygon and also the Closed flag. Unlike the other creators, it also takes
// the layer's PenStyle.
long TVarnelCanvas::DrawPolyline(const std::vector<QPointF>& points, int layer, bool closed) {
    if (points.size() < 2) return -1;
    TVLayer& l = LayerOrDefault(layer);
    auto s = NewShape<TVPolyline>(closed ? stPolygon : stPolyline, l);
    s->Closed = closed;
    s->Points.reserve(points.size());
    for (const QPointF& p : points)
        s->AddPoint(p.x(), p.y());
    TakePen(*s, l);
    s->SetPenStyle(l.PenStyle);
    TakeBrush(*s, l);
    return AppendShape(std::move(s))->Number;
}

// Both arguments are ignored, and -1 is always returned. That is the same value DrawPolyline uses
// to mean that no shape was made.
long TVarnelCanvas::ShapeAdd(int, int) {
    return -1;
}

// ---- deleting

void TVarnelCanvas::CadClearShapes(int layer) {
    // A layer of -1 empties the whole list and restarts numbering, so the next shape created gets
    // number 1 again. Any other value removes only the shapes whose Layer equals it.
    if (layer == -1) {
        Shapes.clear();
        ShapesChangedFrom(0);
        ShapeCount = 0;
        SelectedNumbers.clear();
        NextShapeNumber = 1;
    } else {
        RemoveShapesIf([layer](const TVShape& s) { return s.Layer == layer; }, true);
    }
    // repaint draws at once in Qt, while ShapeSelectDelete schedules the paint with update
    // instead.
    Dirty = true;
    repaint();
}

void TVarnelCanvas::CadClearSelectedShapes() {
    RemoveShapesIf([](const TVShape& s) { return s.Selected; }, false);
    SelectedNumbers.clear();
    Dirty = true;
    repaint();
}

// Unlike CadClearSelectedShapes, this returns early on an empty list without touching Dirty. It
// also schedules the paint rather than painting immediately.
void TVarnelCanvas::ShapeSelectDelete() {
    if (Shapes.empty()) return;
    RemoveShapesIf([](const TVShape& s) { return s.Selected; }, false);
    SelectedNumbers.clear();
    Dirty = true;
    update();
}

void TVarnelCanvas::ShapeDelete(long number) {
    // Searches from the end, so only the last shape with this number is removed.
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it) {
        if ((*it)->Number == number) {
            // Converts the reverse position into a forward index. With 5 shapes and a match at
            // rbegin()+1, the index is 5 - 1 - 1 = 3, and std::next(it).base() points at that same
            // element.
            ShapesChangedFrom(Shapes.size() - 1 - static_cast<size_t>(it - Shapes.rbegin()));
            Shapes.erase(std::next(it).base());
            ShapeCount = static_cast<int>(Shapes.size());
            break;
        }
    }
    // Runs even when no shape matched, and removes every copy of the number from the list. Unlike
    // the other delete methods, this one does not paint.
    std::erase(SelectedNumbers, number);
    Dirty = true;
}

// Drops any unfinished construction without storing it. CurrentAction is left as it is, so the
// mode stays active.
void TVarnelCanvas::ClearDrawingState() {
    SkipNextClick = false;
    DrawingActive = false;
    RubberBandActive = false;
    ConstructionShape.reset();
    unsetCursor();
}

// ---- selecting

void TVarnelCanvas::ShapeSelect(long number, bool add) {
    // Without add, everything is deselected first, even when the number matches no shape.
    if (!add) DeselectAll();
    if (TVShape* s = FindShape(number)) MarkSelected(*s);
    Dirty = true;
}

void TVarnelCanvas::ShapeDeselect(long number) {
    // The number is removed from SelectedNumbers even when no shape has it.
    if (TVShape* s = FindShape(number)) s->Selected = false;
    std::erase(SelectedNumbers, number);
    Dirty = true;
}

void TVarnelCanvas::CadSelectShapes() {
    // Marks every shape in the list, hidden ones included.
    for (auto& shape : Shapes)
        MarkSelected(*shape);
    Dirty = true;
}

void TVarnelCanvas::CadDeselectShapes() {
    DeselectAll();
    Dirty = true;
}

std::optional<std::vector<long>> TVarnelCanvas::GetShapeSelectNumbers() const {
    // An empty selection returns nullopt rather than an empty vector.
    if (SelectedNumbers.empty()) return std::nullopt;
    return SelectedNumbers;
}

long TVarnelCanvas::ShapeHitTest(double x, double y) const {
    // Returns -1 when no visible shape is near the point.
    return GetShapeAt(x, y);
}

void TVarnelCanvas::ShapeSelectMoveDelta(double dx, double dy) {
    // Dirty is set even when nothing is selected. Moves go straight to Translate without passing
    // through FindShapeToMove.
    bool moved = false;
    for (size_t i = 0; i < Shapes.size(); ++i) {
        if (!Shapes[i]->Selected) continue;
        if (!moved) ShapesChangedFrom(i); // the first moved one reaches the others
        moved = true;
        Shapes[i]->Translate(dx, dy);
    }
    Dirty = true;
}

// ---- layer and drawing order

void TVarnelCanvas::ShapeToLayer(long number, int layer) {
    // The target layer is not checked for existence. An unknown shape number changes nothing and
    // leaves Dirty untouched.
    if (TVShape* s = FindShapeToEdit(number)) {
        s->Layer = layer;
        ShapePensChanged();
        Dirty = true;
    }
}

// std::rotate moves the shape to the end of the list, where it is drawn last, and shifts the
// shapes after it down by one. For example, [A,B,C,D] with B becomes [A,C,D,B], so only indices
// from 1 onward change.
void TVarnelCanvas::ShapeToFront(long number) {
    auto it =
        std::find_if(Shapes.begin(), Shapes.end(), [number](const auto& s) { return s->Number == number; });
    if (it != Shapes.end()) {
        ShapesChangedFrom(static_cast<size_t>(it - Shapes.begin()));
        std::rotate(it, it + 1, Shapes.end());
    }
    Dirty = true;
}

// [A,B,C,D] with C becomes [C,A,B,D]. Every index up to C's old position changes, so the changed
// range starts at 0.
void TVarnelCanvas::ShapeToBack(long number) {
    auto it =
        std::find_if(Shapes.begin(), Shapes.end(), [number](const auto& s) { return s->Number == number; });
    if (it != Shapes.end()) {
        ShapesChangedFrom(0);
        std::rotate(Shapes.begin(), it, it + 1);
    }
    Dirty = true;
}

void TVarnelCanvas::ShapeZOrderJump(long number, long delta) {
    // Only the sign of delta counts: any positive value means front and any negative value means
    // back. A delta of 0 does nothing and leaves Dirty unset.
    if (delta > 0)
        ShapeToFront(number);
    else if (delta < 0)
        ShapeToBack(number);
}

// ---- transforms

void TVarnelCanvas::ShapeTranslate(long number, double dx, double dy) {
    if (TVShape* s = FindShapeToMove(number)) {
        s->Translate(dx, dy);
        Dirty = true;
    }
}

// The centre comes before the factors here, but Scale takes the factors first, so the arguments
// are reordered.
void TVarnelCanvas::ShapeScale(long number, double cx, double cy, double sx, double sy) {
    if (TVShape* s = FindShapeToMove(number)) {
        s->Scale(sx, sy, cx, cy);
        Dirty = true;
    }
}

void TVarnelCanvas::ShapeRotate(long number, double degrees, double cx, double cy) {
    if (TVShape* s = FindShapeToMove(number)) {
        s->Rotate(degrees, cx, cy);
        Dirty = true;
    }
}

void TVarnelCanvas::ShapeReflect(long number, int axis, double x, double y) {
    if (TVShape* s = FindShapeToMove(number)) {
        // Axis 0 negates x about the vertical line through x, and axis 1 negates y about the
        // horizontal line through y. Any other axis scales by 1 and 1, which changes nothing, but
        // Dirty is still set.
        s->Scale(axis == 0 ? -1.0 : 1.0, axis == 1 ? -1.0 : 1.0, x, y);
        Dirty = true;
    }
}

// ---- vertex editing

namespace {

TVPolyline* AsPolyline(TVShape* shape) {
    // dynamic_cast yields null both for shapes that are not polylines and for a null input. That
    // is how a missing number and a wrong type both reach the fallbacks below.
    return dynamic_cast<TVPolyline*>(shape);
}

} // namespace

int TVarnelCanvas::ShapePointCount(long number) const {
    const TVPolyline* p = AsPolyline(FindShape(number));
    // Returns 0 both for a missing shape and for a shape that is not a polyline.
    return p ? p->PointCount() : 0;
}

double TVarnelCanvas::ShapePointGetX(long number, int index) const {
    const TVPolyline* p = AsPolyline(FindShape(number));
    // The index is not checked here; GetPointX decides what an out-of-range index returns.
    return p ? p->GetPointX(index) : 0.0;
}

double TVarnelCanvas::ShapePointGetY(long number, int index) const {
    const TVPolyline* p = AsPolyline(FindShape(number));
    return p ? p->GetPointY(index) : 0.0;
}

void TVarnelCanvas::ShapePointSet(long number, int index, double x, double y) {
    if (TVPolyline* p = AsPolyline(FindShapeToMove(number))) {
        p->SetPoint(index, x, y);
        Dirty = true;
    }
}

void TVarnelCanvas::ShapePointInsert(long number, int index, double x, double y) {
    TVPolyline* p = AsPolyline(FindShapeToMove(number));
    // An index equal to PointCount is allowed and appends the point. For example, with 3 points,
    // indices 0 to 3 are accepted.
    if (!p || index < 0 || index > p->PointCount()) return;
    p->Points.insert(p->Points.begin() + index, QPointF(x, y));
    p->UpdateBounds();
    Dirty = true;
}

void TVarnelCanvas::ShapePointDelete(long number, int index) {
    TVPolyline* p = AsPolyline(FindShapeToMove(number));
    // Only indices 0 to PointCount-1 are accepted. There is no lower limit on how many points may
    // remain, so this can remove the last one.
    if (!p || index < 0 || index >= p->PointCount()) return;
    p->Points.erase(p->Points.begin() + index);
    p->UpdateBounds();
    Dirty = true;
}

} // namespace varnel
