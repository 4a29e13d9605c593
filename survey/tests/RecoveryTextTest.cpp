// The recovery copy's snapshot built a slice at a time: whatever the drawing did between the slices
// (shapes added or removed behind or ahead of the slice, a layer opened), the whole text is the
// drawing's record text as it stands when the text is whole.
#include "survey/RecoveryText.h"
#include "canvas/VarnelCanvas.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

struct TChangeCase {
    const char* name;
    std::function<void(TVarnelCanvas&)> change; // between the first and the second slice
    bool startsAgain;
};

class RecoveryText : public ::testing::TestWithParam<TChangeCase> {
  protected:
    void SetUp() override {
        canvas.Clock = [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30)); };
        track = canvas.LayerOpen("track_fix");
        vessel = canvas.LayerOpen("~~Varnel Vessel");
        for (int i = 0; i < 10; ++i)
            canvas.DrawLine(i, 0, i + 1, 0, track);
        canvas.DrawCircle(5, 5, 1, vessel);
    }
    TVarnelCanvas canvas;
    int track = 0, vessel = 0;
};

TEST_P(RecoveryText, TheWholeTextIsTheDrawingAsItStandsAtTheEnd) {
    TSlicedRecordText text(canvas, 4);
    text.Begin({vessel});
    ASSERT_FALSE(text.Step());
    GetParam().change(canvas);
    int steps = 1;
    while (!text.Step())
        ASSERT_LT(++steps, 100);
    EXPECT_EQ(text.Take(), canvas.CadRecordText({vessel}));
    EXPECT_EQ(text.Restarts(), GetParam().startsAgain ? 1 : 0);
    EXPECT_FALSE(text.Active());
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
        TChangeCase{"AShapeWrittenRemoved", [](TVarnelCanvas& c) { c.ShapeDelete(c.Shapes[1]->Number); },
                    true},
        TChangeCase{"TheDrawingCleared", [](TVarnelCanvas& c) { c.CadClearShapes(-1); }, true},
        TChangeCase{"ALayerOpened",
                    [](TVarnelCanvas& c) { c.DrawPoint(1, 1, c.LayerOpen("varnel_usershape")); }, true}),
    [](const ::testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.name); });

} // namespace
