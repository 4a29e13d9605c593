// Selection by polygon and by layer lists, and the selection's count and deletion.
#include "canvas/VarnelCanvas.h"

#include <algorithm>

namespace varnel {

namespace {

// The layer id is widened to long before the search, and an empty list never matches.
bool InLayerList(int layer, const std::vector<long>& layers) {
    return std::find(layers.begin(), layers.end(), static_cast<long>(layer)) != layers.end();
}

// Returns at the first vertex that lies inside, so a polyline with no points is never inside.
bool AnyVertexInside(const TVPolyline& poly, const std::vector<QPointF>& polygon) {
    for (const QPointF& p : poly.Points)
        if (TVarnelCanvas::PointInPolygon(p.x(), p.y(), polygon)) return true;
    return false;
}

// Tests the midpoint of the bounds; for a box 0..10 x 0..4 that is the point (5, 2).
bool BoxCentreInside(const TVShape& shape, const std::vector<QPointF>& polygon) {
    const TShapeBox b = shape.Bounds();
    return TVarnelCanvas::PointInPolygon((b.MinX + b.MaxX) / 2.0, (b.MinY + b.MaxY) / 2.0, polygon);
}

// Test points of the track selection: line ends, polyline vertices, point positions, otherwise the
// centre of the bounding box.
bool InsideByTrackPoints(const TVShape& shape, const std::vector<QPointF>& polygon) {
    if (auto* line = dynamic_cast<const TVLine*>(&shape))
        return TVarnelCanvas::PointInPolygon(line->X1, line->Y1, polygon) ||
               TVarnelCanvas::PointInPolygon(line->X2, line->Y2, polygon);
    if (auto* poly = dynamic_cast<const TVPolyline*>(&shape)) return AnyVertexInside(*poly, polygon);
    if (auto* point = dynamic_cast<const TVPoint*>(&shape))
        return TVarnelCanvas::PointInPolygon(point->X, point->Y, polygon);
    return BoxCentreInside(shape, polygon);
}

// Test points of each class for the selection on all layers.
bool InsideByClassPoints(const TVShape& shape, const std::vector<QPointF>& polygon) {
    auto in = [&](double x, double y) { return TVarnelCanvas::PointInPolygon(x, y, polygon); };
    if (auto* p = dynamic_cast<const TVPoint*>(&shape)) return in(p->X, p->Y);
    if (auto* l = dynamic_cast<const TVLine*>(&shape)) return in(l->X1, l->Y1) || in(l->X2, l->Y2);
    if (auto* pl = dynamic_cast<const TVPolyline*>(&shape)) return AnyVertexInside(*pl, polygon);
    // Rectangles are tested at four corners and the centre, so one that fully encloses a small
    // polygon can still match through its centre.
    if (auto* r = dynamic_cast<const TVRectangle*>(&shape))
        return in(r->X1, r->Y1) || in(r->X2, r->Y2) || in(r->X1, r->Y2) || in(r->X2, r->Y1) ||
               in((r->X1 + r->X2) / 2.0, (r->Y1 + r->Y2) / 2.0);
    if (auto* c = dynamic_cast<const TVCircle*>(&shape)) return in(c->CX, c->CY);
    if (auto* e = dynamic_cast<const TVEllipse*>(&shape))
        return in((e->X1 + e->X2) / 2.0, (e->Y1 + e->Y2) / 2.0);
    if (auto* t = dynamic_cast<const TVText*>(&shape)) return in(t->X, t->Y);
    if (auto* a = dynamic_cast<const TVArc*>(&shape))
        return in(a->X1, a->Y1) || in(a->X2, a->Y2) || in(a->X3, a->Y3);
    // Shapes of other classes are never picked here, unlike the track selection, which falls back
    // to the box centre.
    return false;
}

} // namespace

// Walks from the newest shape back and returns the first polyline with two or more points on
// either named layer; when neither layer is found, both ids are negative and any such polyline
// qualifies, and an empty vector means none was found.
std::vector<QPointF> TVarnelCanvas::GetLastPolylinePoints() const {
    const int route = LayerFindByName(QStringLiteral("Varnel_Route"));
    const int poly = LayerFindByName(QStringLiteral("Varnel_SelectPoly"));
    const bool anyLayer = route < 0 && poly < 0;
    for (auto it = Shapes.rbegin(); it != Shapes.rend(); ++it) {
        auto* pl = dynamic_cast<const TVPolyline*>(it->get());
        if (!pl || pl->Points.size() < 2) continue;
        if (anyLayer || pl->Layer == route || pl->Layer == poly) return pl->Points;
    }
    return {};
}

// Even-odd crossing test with a ray to the right; the square (0,0), (10,0), (10,10), (0,10) and
// the point (5,5) cross only the edge at x = 10, so the point is inside.
bool TVarnelCanvas::PointInPolygon(double x, double y, const std::vector<QPointF>& polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    if (n == 0) return false;
    // j starts at the last vertex so the closing edge from the last point to the first is tested
    // too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i].x(), yi = polygon[i].y();
        const double xj = polygon[j].x(), yj = polygon[j].y();
        // The straddle test comes first, which rules out yj == yi, so horizontal edges never reach
        // the division.
        if ((yi > y) != (yj > y) && x < xi + (xj - xi) * (y - yi) / (yj - yi)) inside = !inside;
    }
    return inside;
}

void TVarnelCanvas::SelectShapesInPolygon(const std::vector<QPointF>& polygon,
                                          const std::vector<long>& layers) {
    ClearSelection();
    // The old selection is cleared before this check, so a polygon of fewer than three points or
    // an empty layer list leaves nothing selected.
    if (polygon.size() < 3 || layers.empty()) return;
    for (auto& shape : Shapes)
        if (InLayerList(shape->Layer, layers) && InsideByTrackPoints(*shape, polygon)) MarkSelected(*shape);
    Dirty = true;
    update();
}

void TVarnelCanvas::SelectAllShapesInPolygon(const std::vector<QPointF>& polygon) {
    ClearSelection();
    if (polygon.size() < 3) return;
    const int poly = LayerFindByName(QStringLiteral("Varnel_SelectPoly"));
    for (auto& shape : Shapes)
        if (shape->Layer != poly && InsideByClassPoints(*shape, polygon)) MarkSelected(*shape);
    Dirty = true;
    update();
}

void TVarnelCanvas::SelectShapesOnLayers(const std::vector<long>& layers) {
    ClearSelection();
    for (auto& shape : Shapes)
        if (InLayerList(shape->Layer, layers)) MarkSelected(*shape);
    Dirty = true;
    update();
}

// Only marks the canvas dirty; the callers in this file request the repaint themselves.
void TVarnelCanvas::ClearSelection() {
    DeselectAll();
    Dirty = true;
}

void TVarnelCanvas::DeleteSelectedShapes() {
    RemoveShapesIf([](const TVShape& s) { return s.Selected; }, false);
    // Cleared along with the removal, so the list keeps no numbers of shapes that are gone.
    SelectedNumbers.clear();
    Dirty = true;
    update();
}

// Counted by scanning every shape's flag rather than from SelectedNumbers.
int TVarnelCanvas::SelectedShapeCount() const {
    return static_cast<int>(
        std::count_if(Shapes.begin(), Shapes.end(), [](const auto& s) { return s->Selected; }));
}

} // namespace varnel
