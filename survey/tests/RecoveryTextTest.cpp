// The recovery copy's snapshot built a slice at a time: whatever the drawing did between the slices
// (shapes added, removed, reordered or changed behind or ahead of the slice, the drawing cleared and
// drawn anew, a layer opened), the whole copy is a normal save of the drawing as it stands when the
// copy is whole.
#include "survey/RecoveryText.h"
#include "canvas/VarnelCanvas.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TChangeCase {
    const char* name;
    std::function<void(TVarnelCanvas&)> change; // between the first and the second slice
    bool startsAgain;
};

// Clears the drawing and draws three lines anew; then the shape that was last written before the
// clear comes back fourth, where its number falls again: the shape after the clear has the freed
// shape's address and number, as the allocator may give it.
void ClearAndDrawOverAFreedShape(TVarnelCanvas& c) {
    std::unique_ptr<TVShape> freed = std::move(c.Shapes[3]);
    c.CadClearShapes(-1);
    for (int i = 0; i < 3; ++i)
        c.DrawLine(100 + i, 5, 101 + i, 5, c.LayerFindByName("track_fix"));
    ASSERT_EQ(freed->Number, c.NextShapeNumber);
    ++c.NextShapeNumber;
    c.Shapes.push_back(std::move(freed)); // an append, which the canvas takes from outside
    ++c.ShapeCount;
}

class RecoveryText : public ::testing::TestWithParam<TChangeCase> {
  protected:
    void SetUp() override {
        canvas.Clock = [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)); };
        track = canvas.LayerOpen("track_fix");
        vessel = canvas.LayerOpen("~~Varnel Vessel");
        canvas.DrawPolyline({{0, 0}, {1, 1}, {2, 0}}, track, false);
        for (int i = 1; i < 10; ++i)
            canvas.DrawLine(i, 0, i + 1, 0, track);
        canvas.DrawCircle(5, 5, 1, vessel);
    }
    TVarnelCanvas canvas;
    int track = 0, vessel = 0;
};

// Four shapes a slice: the first slice writes the polyline and three lines.
TEST_P(RecoveryText, TheWholeCopyIsANormalSaveOfTheDrawingAsItStandsAtTheEnd) {
    TSlicedRecordText text(canvas, 4);
    text.Begin({vessel});
    ASSERT_FALSE(text.Step());
    GetParam().change(canvas);
    int steps = 1;
    while (!text.Step())
        ASSERT_LT(++steps, 100);
    EXPECT_EQ(text.Restarts(), GetParam().startsAgain ? 1 : 0);

    // The copy as the recovery writer writes it; the save as the program saves: without the vessel.
    QTemporaryDir dir;
    const QString copy = dir.filePath("Recovery.vqz"), saved = dir.filePath("saved.vqz");
    ASSERT_TRUE(TVarnelCanvas::CadWriteRecordText(copy, text.Take()));
    EXPECT_FALSE(text.Active());
    canvas.CadClearShapes(vessel);
    ASSERT_TRUE(canvas.CadSave(saved));
    EXPECT_EQ(FileBytes(copy), FileBytes(saved));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RecoveryText,
    ::testing::Values(
        TChangeCase{"Nothing", [](TVarnelCanvas&) {}, false},
        TChangeCase{"ShapesAddedAtTheEnd",
                    [](TVarnelCanvas& c) {
                        c.DrawLine(20, 0, 21, 0, 1);
                        c.DrawPolyline({{0, 0}, {1, 1}, {2, 0}}, 1, false);
                    },
                    false},
        TChangeCase{"AShapeAheadRemoved", [](TVarnelCanvas& c) { c.ShapeDelete(c.Shapes.back()->Number); },
                    false},
        TChangeCase{"AShapeAheadMoved", [](TVarnelCanvas& c) { c.ShapeTranslate(c.Shapes[8]->Number, 3, 3); },
                    false},
        TChangeCase{"TheLayersPenSetAgainAsItIs",
                    [](TVarnelCanvas& c) {
                        const int layer = c.LayerFindByName("track_fix");
                        c.SetLayerPenFg(layer, c.GetLayerPenFg(layer));
                    },
                    false},
        TChangeCase{"AShapeWrittenRemoved", [](TVarnelCanvas& c) { c.ShapeDelete(c.Shapes[1]->Number); },
                    true},
        TChangeCase{"AShapeWrittenMovedToTheBack",
                    [](TVarnelCanvas& c) { c.ShapeToBack(c.Shapes[2]->Number); }, true},
        TChangeCase{"AShapeWrittenBroughtToTheFront",
                    [](TVarnelCanvas& c) { c.ShapeToFront(c.Shapes[1]->Number); }, true},
        TChangeCase{"AShapeAheadMovedToTheBack", [](TVarnelCanvas& c) { c.ShapeToBack(c.Shapes[7]->Number); },
                    true},
        TChangeCase{"TheDrawingCleared", [](TVarnelCanvas& c) { c.CadClearShapes(-1); }, true},
        TChangeCase{"TheDrawingClearedAndDrawnOverAFreedShape", ClearAndDrawOverAFreedShape, true},
        TChangeCase{"AShapeWrittenGivenAnotherPen",
                    [](TVarnelCanvas& c) { c.SetShapePenWidth(c.Shapes[1]->Number, 5); }, true},
        TChangeCase{"AShapeWrittenMoved",
                    [](TVarnelCanvas& c) { c.ShapeTranslate(c.Shapes[2]->Number, 3, 3); }, true},
        TChangeCase{"AVertexWrittenMoved",
                    [](TVarnelCanvas& c) { c.ShapePointSet(c.Shapes[0]->Number, 1, 7, 7); }, true},
        TChangeCase{"AShapeWrittenPutOnAnotherLayer",
                    [](TVarnelCanvas& c) { c.ShapeToLayer(c.Shapes[1]->Number, 0); }, true},
        TChangeCase{"TheTrackGivenAnotherColour",
                    [](TVarnelCanvas& c) { c.SetLayerPenFg(c.LayerFindByName("track_fix"), 0x00FF00); },
                    true},
        TChangeCase{"ALayerOpened",
                    [](TVarnelCanvas& c) { c.DrawPoint(1, 1, c.LayerOpen("varnel_usershape")); }, true}),
    [](const ::testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.name); });

} // namespace
