// Selection by polygon and by layer, and the route and selection polygons read back.
#include "canvas/VarnelCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace varnel;

namespace {

const std::vector<QPointF> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PointInPolygon, EvenOddRule) {
    struct Case {
        double x, y;
        std::vector<QPointF> polygon;
        bool inside;
        const char* name;
    };
    // (5,2) dips into the top edge. A ray from (5,5) to the right crosses the slanted edge near x
    // 6.9 and the right edge: two crossings, so outside. From (1,1) it crosses only the right
    // edge: inside.
    const std::vector<QPointF> notch = {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}; // concave
    const Case cases[] = {
        {5, 5, kSquare, true, "inside the square"},
        {15, 5, kSquare, false, "right of the square"},
        {5, -1, kSquare, false, "below the square"},
        {5, 5, {}, false, "empty polygon"},
        {5, 5, notch, false, "in the notch of a concave polygon"},
        {1, 1, notch, true, "in the body of a concave polygon"},
    };
    // PointInPolygon is static, so no canvas is needed; the empty polygon has no edges to cross
    // and gives false.
    for (const Case& c : cases)
        EXPECT_EQ(TVarnelCanvas::PointInPolygon(c.x, c.y, c.polygon), c.inside) << c.name;
}

// Shapes inside, outside and across the square (0,0)-(10,10) on the layer "Track", each named.
class PolygonSelection : public ::testing::Test {
  protected:
    // Selected() reports names in the canvas's selection order. The expected lists below follow
    // this drawing order, so a new shape's name belongs at the matching place.
    void SetUp() override {
        track = c.LayerOpen(QStringLiteral("Track"));
        other = c.LayerOpen(QStringLiteral("Other"));
        names[c.DrawLine(-5, 5, 15, 5, track)] = "line across, ends outside";
        names[c.DrawLine(5, 5, 15, 5, track)] = "line with one end inside";
        names[c.DrawPolyline({{-5, -5}, {5, 5}, {20, 20}}, track, false)] = "polyline with one vertex inside";
        names[c.DrawPolyline({{-5, -5}, {20, -5}}, track, false)] = "polyline outside";
        names[c.DrawPoint(2, 2, track)] = "point inside";
        names[c.DrawPoint(12, 2, track)] = "point outside";
        names[c.DrawCircle(5, 5, 30, track)] = "circle centred inside";
        names[c.DrawRectangle(-20, -20, 50, 50, track)] = "rectangle around, centre outside";
        names[c.DrawRectangle(-20, -20, 30, 30, track)] = "rectangle around, centre inside";
        names[c.DrawRectangle(8, 8, 20, 20, track)] = "rectangle with one corner inside";
        names[c.DrawTwoPointEllipse(-10, -10, 20, 20, track)] = "ellipse centred inside";
        names[c.TextAdd(track, QStringLiteral("abcdefghij"), 5, 5, 0)] =
            "text anchored inside, box centre outside";
        names[c.DrawThreePointArc(5, 5, 50, 50, 60, 0, track)] =
            "arc with a point inside, box centre outside";
        names[c.DrawPoint(3, 3, other)] = "point inside on another layer";
        const long hidden = c.DrawPoint(4, 4, track);
        names[hidden] = "hidden point inside";
        // Hiding the point does not keep it out of either selection; both tests expect it.
        c.FindShape(hidden)->Visible = false;
    }

    // names.at throws for any selected number not drawn in SetUp, such as the selection polygon,
    // so an unexpected pick fails loudly.
    std::vector<std::string> Selected() const {
        std::vector<std::string> out;
        for (long n : c.SelectedNumbers)
            out.push_back(names.at(n));
        return out;
    }

    TVarnelCanvas c;
    int track = -1, other = -1;
    std::map<long, std::string> names;
};

// Limited to the track layer, the text, the arc and the rectangle with only a corner inside stay
// out. The other layer's point stays out as well.
TEST_F(PolygonSelection, TrackSelectionUsesEndsVerticesPositionsOrBoxCentres) {
    c.SelectShapesInPolygon(kSquare, {track});
    EXPECT_EQ(Selected(), (std::vector<std::string>{
                              "line with one end inside",
                              "polyline with one vertex inside",
                              "point inside",
                              "circle centred inside",
                              "rectangle around, centre inside",
                              "ellipse centred inside",
                              "hidden point inside",
                          }));
    EXPECT_EQ(c.SelectedShapeCount(), 7);
}

// Against all layers, the text's anchor, an arc point and a rectangle corner inside now count,
// unlike the track-only rule.
TEST_F(PolygonSelection, AllLayersSelectionUsesEachClassesPoints) {
    const int poly = c.LayerOpen(QStringLiteral("Varnel_SelectPoly"));
    // The polygon shape is left out of the names map, so selecting it would throw in Selected().
    c.DrawPolyline(kSquare, poly, true);
    c.SelectAllShapesInPolygon(kSquare);
    EXPECT_EQ(Selected(), (std::vector<std::string>{
                              "line with one end inside",
                              "polyline with one vertex inside",
                              "point inside",
                              "circle centred inside",
                              "rectangle around, centre inside",
                              "rectangle with one corner inside",
                              "ellipse centred inside",
                              "text anchored inside, box centre outside",
                              "arc with a point inside, box centre outside",
                              "point inside on another layer",
                              "hidden point inside",
                          }))
        << "the selection polygon itself is never selected";
}

TEST_F(PolygonSelection, TooFewVerticesOrNoLayersSelectNothingAndClear) {
    // A full selection is made before each call, so an empty result shows the call cleared it
    // rather than merely adding nothing.
    c.CadSelectShapes();
    // Two vertices enclose no area.
    c.SelectShapesInPolygon({{0, 0}, {10, 10}}, {track});
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_EQ(c.SelectedShapeCount(), 0);
    c.CadSelectShapes();
    // An empty layer list matches no shape.
    c.SelectShapesInPolygon(kSquare, {});
    EXPECT_EQ(c.SelectedShapeCount(), 0);
    c.CadSelectShapes();
    c.SelectAllShapesInPolygon({{0, 0}, {10, 10}});
    EXPECT_EQ(c.SelectedShapeCount(), 0);
}

TEST_F(PolygonSelection, SelectByLayersAndDelete) {
    c.SelectShapesOnLayers({other});
    EXPECT_EQ(Selected(), (std::vector<std::string>{"point inside on another layer"}));
    const size_t before = c.Shapes.size();
    // Both layers hold every fixture shape, so the count equals the list size.
    c.SelectShapesOnLayers({track, other});
    EXPECT_EQ(c.SelectedShapeCount(), static_cast<int>(before));
    // Shape 1 is the first line drawn. Only it survives the delete, and ShapeCount drops to match.
    c.ShapeDeselect(1);
    c.DeleteSelectedShapes();
    ASSERT_EQ(c.Shapes.size(), 1u);
    EXPECT_EQ(c.Shapes[0]->Number, 1);
    EXPECT_TRUE(c.SelectedNumbers.empty());
    EXPECT_EQ(c.ShapeCount, 1);
}

TEST_F(PolygonSelection, ClearSelectionMarksTheDrawingForRedraw) {
    // Mended: clearing the selection used to leave the highlighted shapes in the back buffer.
    c.SelectShapesOnLayers({track});
    // Cleared first so that the next assertion shows ClearSelection itself sets Dirty.
    c.Dirty = false;
    c.ClearSelection();
    EXPECT_TRUE(c.Dirty);
    EXPECT_EQ(c.SelectedShapeCount(), 0);
}

// The result is the newest polyline with at least two vertices. Once a layer named Varnel_Route
// exists, only that layer and Varnel_SelectPoly are searched.
TEST(LastPolyline, NewestOnRouteOrSelectionLayerElseAnyLayer) {
    TVarnelCanvas c;
    const int misc = c.LayerOpen(QStringLiteral("Misc"));
    c.DrawPolyline({{1, 1}, {2, 2}}, misc, false);
    const long single = c.DrawPolyline({{3, 3}, {4, 4}}, misc, false);
    c.ShapePointDelete(single, 1); // one vertex left: never taken
    // Newer, but a line and not a polyline, so it is passed over.
    c.DrawLine(0, 0, 1, 1, misc);
    EXPECT_EQ(c.GetLastPolylinePoints(), (std::vector<QPointF>{{1, 1}, {2, 2}}))
        << "no route layer: any layer";

    const int route = c.LayerOpen(QStringLiteral("Varnel_Route"));
    // The route layer is empty, and the misc polylines no longer qualify.
    EXPECT_TRUE(c.GetLastPolylinePoints().empty());
    c.DrawPolyline({{5, 5}, {6, 6}, {7, 5}}, route, false);
    // Newer than the route polyline, but on misc, so ignored.
    c.DrawPolyline({{8, 8}, {9, 9}}, misc, false);
    EXPECT_EQ(c.GetLastPolylinePoints(), (std::vector<QPointF>{{5, 5}, {6, 6}, {7, 5}}));
    const int poly = c.LayerOpen(QStringLiteral("Varnel_SelectPoly"));
    // The closed selection polygon is newest and wins; its points come back without the first
    // vertex repeated.
    c.DrawPolyline({{0, 0}, {4, 0}, {4, 4}}, poly, true);
    EXPECT_EQ(c.GetLastPolylinePoints(), (std::vector<QPointF>{{0, 0}, {4, 0}, {4, 4}}));
}

} // namespace
