// Overlays: depth and event labels, the depth/speed box, the status box and the distance measure.
// Their numbers are written with '.' whatever the locale (this suite also runs under de_DE and
// tr_TR).
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Gives the canvas overlay inputs through TCanvasOverlaySource. Each override returns the matching
// public field, which the tests set directly before pointing OverlaySource at a local instance.
struct TStatus : TCanvasOverlaySource {
    QString Text;
    int Quality = 0;
    int LabelSize = 24;
    TColor LabelColour = clRed;
    QString GGAOverlayText() const override { return Text; }
    int GGAFixQuality() const override { return Quality; }
    int EventLabelFontSize() const override { return LabelSize; }
    TColor EventLabelColor() const override { return LabelColour; }
};

// With the spacing the canvas starts with, a label 9.99 away is dropped and one exactly 10 away is
// kept, so only a distance below the spacing rejects a label.
TEST(CanvasOverlayLabels, DepthLabelsKeepTheirMinimumSpacing) {
    auto c = PixelCanvas();
    c->AddDepthLabel(100, 100, 5.0);
    c->AddDepthLabel(109.99, 100, 6.0); // 9.99 from the first: dropped
    c->AddDepthLabel(100, 110, 7.0);    // exactly 10: kept
    ASSERT_EQ(c->DepthLabels.size(), 2u);
    EXPECT_EQ(c->DepthLabels[1].Depth, 7.0);

    // A spacing of 0 rejects nothing. After ClearDepthLabels, no old label blocks a new one at the
    // same spot.
    c->SetDepthLabelSettings(true, 0.0, QStringLiteral("Arial"), 12, clBlack);
    c->AddDepthLabel(100, 100, 8.0); // spacing 0: every label is added
    EXPECT_EQ(c->DepthLabels.size(), 3u);
    c->ClearDepthLabels();
    c->AddDepthLabel(100, 100, 9.0);
    EXPECT_EQ(c->DepthLabels.size(), 1u);
}

// The 10001st label takes the count past 10000, so the oldest 1000 are removed. That leaves 9001,
// with depths 1000 to 10000.
TEST(CanvasOverlayLabels, PastTenThousandLabelsTheOldestThousandGo) {
    auto c = PixelCanvas();
    c->DepthLabelMinSpacing = 0;
    for (int i = 0; i < 10001; ++i)
        c->AddDepthLabel(i, 0, i);
    ASSERT_EQ(c->DepthLabels.size(), 9001u);
    EXPECT_EQ(c->DepthLabels.front().Depth, 1000);
    EXPECT_EQ(c->DepthLabels.back().Depth, 10000);
}

// The depth label uses the colour from SetDepthLabelSettings (blue). The event label uses the
// source's EventLabelColor (lime). Both are centred on their points, so the band above y = 120
// stays free of ink.
TEST(CanvasOverlayLabels, LabelsAreDrawnCentredInTheirColour) {
    auto c = PixelCanvas();
    TStatus source;
    source.LabelColour = clLime;
    c->OverlaySource = &source;
    c->SetDepthLabelSettings(true, 10, QStringLiteral("Arial"), 12, clBlue);
    c->AddDepthLabel(100, 150, 12.34); // pixel (100, 150)
    c->AddEventLabel(300, 150, 7);     // pixel (300, 150)
    QImage frame = Frame(*c);
    EXPECT_GT(CountColourLike(frame, QRect(80, 140, 40, 20), clBlue), 5);
    EXPECT_GT(CountColourLike(frame, QRect(290, 135, 20, 30), clLime), 5);
    EXPECT_EQ(CountInk(frame, QRect(0, 0, 400, 120), clWhite), 0);

    // Turning depth labels off and clearing event labels leaves the whole frame white.
    c->SetDepthLabelSettings(false, 10, QStringLiteral("Arial"), 12, clBlue);
    c->ClearEventLabels();
    frame = Frame(*c);
    EXPECT_EQ(CountInk(frame, QRect(0, 0, 400, 300), clWhite), 0);
}

// Traced: HF and LF use two decimals, so 12.346 gives 12.35 and 45.6 gives 45.60. Speed uses one
// decimal, so 4.56 gives 4.6 and 10.26 gives 10.3. Parts are joined by two spaces, and LF is only
// written when HF is above 0.
TEST(CanvasOverlayText, DepthSpeedBoxText) {
    const struct {
        const char* what;
        double hf, lf;
        bool showDepth;
        double knots;
        bool showSpeed;
        const char* text;
    } cases[] = {
        {"depths and speed", 12.346, 45.6, true, 4.56, true, "HF: 12.35 m  LF: 45.60 m  4.6 kn"},
        {"HF only", 3.5, 0, true, 0, false, "HF: 3.50 m"},
        {"LF needs an HF above 0", 0, 12.3, true, 2.0, true, "2.0 kn"},
        {"speed only, no label before it", 7.0, 8.0, false, 10.26, true, "10.3 kn"},
        {"nothing shown", 7.0, 8.0, false, 10.0, false, ""},
        {"depth shown but 0", 0, 0, true, 1.0, false, ""},
    };
    auto c = PixelCanvas();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c->SetCurrentDepth(k.hf, k.lf, k.showDepth);
        c->SetCurrentSpeed(k.knots, k.showSpeed);
        EXPECT_EQ(c->DepthSpeedText().toStdString(), k.text);
    }
}

// Modes 0 to 3 put the box bottom-left, bottom-right, top-right and top-left, and any other value
// falls back to bottom-left. With speed hidden, nothing is shown, so the silver background shows
// at the same pixel.
TEST(CanvasOverlayBoxes, DepthSpeedBoxSitsInItsCorner) {
    const struct {
        int mode;
        QPoint inside;
    } cases[] = {
        {0, {6, 292}}, {1, {394, 292}}, {2, {394, 8}}, {3, {6, 8}}, {9, {6, 292}}, // any other: bottom-left
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        auto c = PixelCanvas();
        c->BackColor = clSilver;
        c->DepthSpeedDisplayMode = k.mode;
        c->SetCurrentSpeed(4.5, true);
        QImage frame = Frame(*c);
        EXPECT_TRUE(IsColour(frame, k.inside.x(), k.inside.y(), clWhite));
        c->SetCurrentSpeed(4.5, false);
        frame = Frame(*c);
        EXPECT_TRUE(IsColour(frame, k.inside.x(), k.inside.y(), clSilver)) << "nothing shown: no box";
    }
}

// Quality 1 gives red, 2 gives aqua, 4 and 7 give lime, and 5 and 0 give yellow. The text is black
// on each. Pixel (4, 14) lies in the box's left margin at the default top-left position.
TEST(CanvasOverlayBoxes, StatusBoxColourFollowsFixQuality) {
    const struct {
        int quality;
        TColor box, text;
    } cases[] = {
        {1, clRed, clBlack}, // black on the red: white read 4.00:1 on it
        {2, clAqua, clBlack},   {4, clLime, clBlack},   {7, clLime, clBlack},
        {5, clYellow, clBlack}, {0, clYellow, clBlack},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.quality);
        auto c = PixelCanvas();
        c->BackColor = clSilver;
        TStatus source;
        source.Text = QStringLiteral("GGA RTK 12 sats");
        source.Quality = k.quality;
        c->OverlaySource = &source;
        const QImage frame = Frame(*c);
        EXPECT_TRUE(IsColour(frame, 4, 14, k.box)) << "left margin of the box at the top-left corner";
        EXPECT_GT(CountColourLike(frame, QRect(8, 8, 100, 16), k.text), 10);
    }
    auto c = PixelCanvas();
    c->BackColor = clSilver;
    EXPECT_TRUE(IsColour(Frame(*c), 4, 14, clSilver)) << "no text, no box";
}

// At position 0 the hit area starts at pixel 2 inclusive, so x = 1 misses. At position 2 the area
// and the drawn lime box both move to the bottom-right, and the top-left stays silver.
TEST(CanvasOverlayBoxes, StatusBoxHitTestMatchesTheBoxAsDrawn) {
    auto c = PixelCanvas();
    TStatus source;
    c->OverlaySource = &source;
    EXPECT_FALSE(c->IsPointInGGAOverlay(10, 10)) << "no text";
    source.Text = QStringLiteral("GGA RTK 12 sats");
    c->GGAOverlayPosition = 0;
    EXPECT_TRUE(c->IsPointInGGAOverlay(2, 2)) << "edges included";
    EXPECT_FALSE(c->IsPointInGGAOverlay(1, 10));
    c->GGAOverlayPosition = 2; // bottom-right
    EXPECT_TRUE(c->IsPointInGGAOverlay(397, 295));
    EXPECT_FALSE(c->IsPointInGGAOverlay(3, 3));
    c->BackColor = clSilver;
    source.Quality = 4;
    const QImage frame = Frame(*c);
    EXPECT_TRUE(IsColour(frame, 397, 290, clLime));
    EXPECT_TRUE(IsColour(frame, 4, 14, clSilver));
}

// Each toggle steps 0, 1, 2, 3 and back to 0. A stored INT_MAX steps to 0 without overflowing, and
// -6 steps to 3.
TEST(CanvasOverlayBoxes, CornersCycleThroughFour) {
    auto c = PixelCanvas();
    for (int expected : {1, 2, 3, 0, 1}) {
        c->ToggleGGAOverlayPosition();
        c->ToggleDepthSpeedDisplayMode();
        EXPECT_EQ(c->GGAOverlayPosition, expected);
        EXPECT_EQ(c->DepthSpeedDisplayMode, expected);
    }
    c->GGAOverlayPosition = INT_MAX; // from a settings file: no overflow
    c->ToggleGGAOverlayPosition();
    EXPECT_EQ(c->GGAOverlayPosition, 0);
    c->DepthSpeedDisplayMode = -6;
    c->ToggleDepthSpeedDisplayMode();
    EXPECT_EQ(c->DepthSpeedDisplayMode, 3);
}

// An update before any start is ignored, leaving the end at 0. Start resets the distance but keeps
// the bearing. Update takes the end's x from its first argument and the bearing from its fourth.
TEST(CanvasOverlayMeasure, MeasureOnlyUpdatesWhileStarted) {
    auto c = PixelCanvas();
    c->UpdateDistanceMeasure(5, 6, 7, 8);
    EXPECT_FALSE(c->Measuring);
    EXPECT_EQ(c->MeasureEndX, 0);
    c->MeasureBearing = 45;
    c->MeasureDistance = 3;
    c->StartDistanceMeasure(100, 200);
    EXPECT_TRUE(c->Measuring);
    EXPECT_EQ(c->MeasureDistance, 0);
    EXPECT_EQ(c->MeasureBearing, 45) << "the bearing is kept";
    c->UpdateDistanceMeasure(5, 6, 7, 8);
    EXPECT_EQ(c->MeasureEndX, 5);
    EXPECT_EQ(c->MeasureBearing, 8);
    c->EndDistanceMeasure();
    EXPECT_FALSE(c->Measuring);
}

TEST(CanvasOverlayMeasure, CircleDotLineAndCross) {
    auto c = PixelCanvas();
    c->StartDistanceMeasure(100, 150);                // pixel (100, 150)
    // Traced: from pixel (100, 150) to (160, 230), dx is 60 and dy is 80, so the distance is
    // √(3600 + 6400) = 100 pixels. That puts the circle through (200, 150) and (100, 50).
    c->UpdateDistanceMeasure(160, 70, 100.0, 143.13); // pixel (160, 230): 100 pixels away
    const QImage frame = Frame(*c);
    EXPECT_TRUE(ColourNear(frame, 200, 150, clRed)) << "circle through the end's distance";
    EXPECT_TRUE(ColourNear(frame, 100, 50, clRed));
    EXPECT_TRUE(IsColour(frame, 98, 148, clRed)) << "dot at the start";
    EXPECT_TRUE(ColourNear(frame, 148, 214, clBlue)) << "line, below its label";
    EXPECT_TRUE(ColourNear(frame, 152, 230, clBlue)) << "cross at the end";
    EXPECT_TRUE(ColourNear(frame, 160, 238, clBlue));
    EXPECT_GT(CountColour(frame, QRect(110, 150, 40, 60), clYellow), 50) << "label box";

    // With zero length, no red circle or dot is drawn, and the yellow label box lies around the
    // start.
    c->UpdateDistanceMeasure(100, 150, 0, 0); // end on the start: no circle; the label covers the rest
    const QImage still = Frame(*c);
    EXPECT_EQ(CountColour(still, QRect(0, 0, 400, 300), clRed), 0);
    EXPECT_GT(CountColour(still, QRect(80, 120, 40, 40), clYellow), 50);
}

TEST(CanvasOverlayState, OverlayChangesNeverMarkTheBufferDirty) {
    const std::function<void(TVarnelCanvas&)> changes[] = {
        [](TVarnelCanvas& c) { c.StartDistanceMeasure(1, 2); },
        [](TVarnelCanvas& c) { c.UpdateDistanceMeasure(1, 2, 3, 4); },
        [](TVarnelCanvas& c) { c.EndDistanceMeasure(); },
        [](TVarnelCanvas& c) { c.AddDepthLabel(1, 2, 3); },
        [](TVarnelCanvas& c) { c.ClearDepthLabels(); },
        [](TVarnelCanvas& c) { c.SetDepthLabelSettings(true, 5, QStringLiteral("Arial"), 10, clRed); },
        [](TVarnelCanvas& c) { c.AddEventLabel(1, 2, 3); },
        [](TVarnelCanvas& c) { c.ClearEventLabels(); },
        [](TVarnelCanvas& c) { c.SetCurrentDepth(1, 2, true); },
        [](TVarnelCanvas& c) { c.SetCurrentSpeed(1, true); },
        [](TVarnelCanvas& c) { c.ToggleDepthSpeedDisplayMode(); },
        [](TVarnelCanvas& c) { c.ToggleGGAOverlayPosition(); },
    };
    auto c = PixelCanvas();
    // The first Frame paints and clears Dirty. Each overlay change after it must leave Dirty
    // false, so none of them asks for the shape buffer to be redrawn.
    Frame(*c);
    for (const auto& change : changes) {
        change(*c);
        EXPECT_FALSE(c->Dirty);
    }
}

} // namespace
