// The world window: world/pixel conversion, zoom, pan, the fit to the drawing and to the control's
// aspect, the background colour and its contrast rule.
#include "ViewTestSupport.h"

#include <QApplication>
#include <QResizeEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace varnel;
using namespace varnel::testing;

namespace {

void ExpectWindow(const TVarnelCanvas& c, double left, double right, double bottom, double top,
                  double tol = 1e-9) {
    EXPECT_NEAR(c.WorldLeft, left, tol);
    EXPECT_NEAR(c.WorldRight, right, tol);
    EXPECT_NEAR(c.WorldBottom, bottom, tol);
    EXPECT_NEAR(c.WorldTop, top, tol);
}

bool WindowIsFinite(const TVarnelCanvas& c) {
    return std::isfinite(c.WorldLeft) && std::isfinite(c.WorldRight) && std::isfinite(c.WorldBottom) &&
           std::isfinite(c.WorldTop);
}

// ---- conversion

TEST(CanvasViewTransform, WorldToScreenTruncatesAndScreenToWorldInverts) {
    auto c = PixelCanvas(400, 300);
    c->WorldSet(1000, 1600, 1800, 1000); // 2 world units per pixel
    int px = 0, py = 0;
    c->WorldToScreen(1200, 1400, px, py);
    EXPECT_EQ(px, 100);
    EXPECT_EQ(py, 100);
    c->WorldToScreen(999.2, 1601.8, px, py); // 0.4 and 0.9 pixel outside the window
    EXPECT_EQ(px, 0) << "truncated toward zero, not floored to -1";
    EXPECT_EQ(py, 0);
    EXPECT_EQ(c->WorldToAbsX(1799), 399);
    EXPECT_EQ(c->WorldToAbsY(1000), 300);

    double x = 0, y = 0;
    c->ScreenToWorld(100, 100, x, y);
    EXPECT_DOUBLE_EQ(x, 1200);
    EXPECT_DOUBLE_EQ(y, 1400);
    EXPECT_DOUBLE_EQ(c->GetWorldWidth(), 800);
    EXPECT_DOUBLE_EQ(c->GetWorldHeight(), 600);
}

TEST(CanvasViewTransform, ZeroSpanAndZeroSizeNeverDivideByZero) {
    auto c = PixelCanvas(400, 300);
    c->WorldSet(50, 80, 50, 80); // no width, no height: spans count as 1
    int px = 0, py = 0;
    c->WorldToScreen(52, 79, px, py);
    EXPECT_EQ(px, 800);
    EXPECT_EQ(py, 300);

    // Guards a division by the control's size: a control of no area maps every point to 0.
    c->resize(0, 0);
    c->WorldSet(0, 1000, 1000, 0);
    c->WorldToScreen(500, 500, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    double x = 0, y = 0;
    c->ScreenToWorld(1, 1, x, y); // a size of 0 counts as 1
    EXPECT_DOUBLE_EQ(x, 1000);
    EXPECT_DOUBLE_EQ(y, 0);

    // Pixels far beyond int are clamped; NaN gives 0.
    c->resize(400, 300);
    c->WorldSet(0, 1e-6, 1e-6, 0);
    c->WorldToScreen(1e9, -1e9, px, py);
    EXPECT_EQ(px, 1000000000);
    EXPECT_EQ(py, 1000000000);
    c->WorldToScreen(std::numeric_limits<double>::quiet_NaN(), 0, px, py);
    EXPECT_EQ(px, 0);
}

// ---- zoom and pan

struct ZoomCase {
    const char* what;
    double factor;
    double widthRatio; // new width / old width
};

TEST(CanvasViewZoom, FactorSetsTheWidthAndTheHeightFollowsTheControl) {
    const ZoomCase cases[] = {
        {"0.2 zooms in to 0.8 of the width", 0.2, 0.8}, {"-0.5 zooms out to 1.5", -0.5, 1.5},
        {"1 or more is limited to 0.1", 1.0, 0.1},      {"far in is limited to 0.1", 5.0, 0.1},
        {"-9 or less is limited to 10", -20.0, 10.0},   {"0 keeps the width", 0.0, 1.0},
    };
    for (const ZoomCase& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = PixelCanvas(400, 200);
        c->WorldSet(0, 1000, 1000, 0); // square window on a 2:1 control
        c->Dirty = false;
        c->WorldZoom(0, k.factor, 250, 500);
        const double w = 1000 * k.widthRatio;
        EXPECT_NEAR(c->GetWorldWidth(), w, 1e-9);
        EXPECT_NEAR(c->GetWorldHeight(), w / 2, 1e-9) << "the height follows the control's aspect";
        // The point keeps its relative place: a quarter from the left, half way up.
        EXPECT_NEAR((250 - c->WorldLeft) / c->GetWorldWidth(), 0.25, 1e-12);
        EXPECT_NEAR((500 - c->WorldBottom) / c->GetWorldHeight(), 0.5, 1e-12);
        EXPECT_TRUE(c->Dirty);
    }
}

TEST(CanvasViewZoom, ZoomAndPanRoundTripsKeepTheWindow) {
    auto c = PixelCanvas(400, 300);
    c->WorldSet(4500000, 5600300, 4500400, 5600000);
    c->WorldZoom(0, 0.2, 4500123, 5600222);   // width × 0.8
    c->WorldZoom(0, -0.25, 4500123, 5600222); // width × 1.25
    ExpectWindow(*c, 4500000, 4500400, 5600000, 5600300, 1e-6);
    c->WorldPan(-1234.5, 678.25);
    c->WorldPan(1234.5, -678.25);
    ExpectWindow(*c, 4500000, 4500400, 5600000, 5600300, 1e-6);
    c->WorldSet(10, 20, 30, 5);
    ExpectWindow(*c, 10, 30, 5, 20);
}

TEST(CanvasViewZoom, ControlWithoutAreaKeepsAFiniteWindow) {
    // Guards the height computed as width / (Width / Height) on a control of no width.
    for (QSize size : {QSize(0, 300), QSize(400, 0), QSize(0, 0)}) {
        SCOPED_TRACE(size.width());
        auto c = PixelCanvas(400, 300);
        c->WorldSet(0, 600, 800, 0);
        c->resize(size);
        c->WorldZoom(0, 0.5, 400, 300);
        EXPECT_TRUE(WindowIsFinite(*c));
        ExpectWindow(*c, 200, 600, 150, 450);
        c->WorldZoom(0, std::numeric_limits<double>::quiet_NaN(), 400, 300);
        EXPECT_TRUE(WindowIsFinite(*c));
    }
}

// ---- fit to the drawing

TEST(CanvasViewExtents, FitsTheVisibleShapesWithMarginAndAspect) {
    auto c = PixelCanvas(400, 200);
    const int hidden = c->LayerOpen(QStringLiteral("hidden"));
    c->FindLayer(hidden)->Visible = false;
    c->DrawLine(0, 0, 100, 100, 0);
    c->DrawPoint(50, 150, hidden); // a hidden layer still counts: box up to y 153
    const long invisible = c->DrawLine(-5000, -5000, 5000, 5000, 0);
    c->FindShape(invisible)->Visible = false;
    c->DrawLine(0, 0, 1e16, 1e16, 0); // beyond 1e15: left out
    c->Dirty = false;
    c->WorldExtents();
    // Box 0..100 × 0..153, padded 5 %: −5..105 × −7.65..160.65; widened to 2:1 about x 50.
    const double h = 153 * 1.1;
    ExpectWindow(*c, 50 - h, 50 + h, -7.65, 160.65, 1e-9);
    EXPECT_TRUE(c->Dirty);
}

TEST(CanvasViewExtents, DefaultWindowWhenTheDrawingHasNoArea) {
    auto c = PixelCanvas(400, 300);
    c->WorldSet(5, 10, 10, 5);
    c->WorldExtents(); // no shapes
    ExpectWindow(*c, 0, 1000, 0, 1000);

    c->WorldSet(5, 10, 10, 5);
    c->DrawLine(7, 0, 7, 100, 0); // all on one vertical line
    c->WorldExtents();
    ExpectWindow(*c, 0, 1000, 0, 1000);
}

TEST(CanvasViewExtents, ControlWithoutAreaKeepsThePaddedBox) {
    auto c = PixelCanvas(400, 300);
    c->DrawLine(0, 0, 100, 50, 0);
    c->resize(0, 300);
    c->WorldExtents();
    ASSERT_TRUE(WindowIsFinite(*c));
    ExpectWindow(*c, -5, 105, -2.5, 52.5);
}

// ---- resize

TEST(CanvasViewResize, FitsTheWindowToTheNewAspectAboutItsCentre) {
    auto c = PixelCanvas(400, 300);
    int resized = 0;
    c->OnResize = [&](QObject*) { ++resized; };
    c->WorldSet(0, 100, 200, 0); // 2:1
    c->Dirty = false;
    c->resize(200, 200);
    QResizeEvent event(QSize(200, 200), QSize(400, 300));
    QApplication::sendEvent(c.get(), &event);
    EXPECT_EQ(resized, 1);
    ExpectWindow(*c, 0, 200, -50, 150); // the height grows about y 50
    EXPECT_TRUE(c->Dirty);

    c->resize(400, 100); // 4:1: the width grows about x 100
    c->Resize();
    ExpectWindow(*c, -300, 500, -50, 150);

    c->resize(0, 100); // no area: the window stays, Dirty all the same
    c->Dirty = false;
    c->Resize();
    ExpectWindow(*c, -300, 500, -50, 150);
    EXPECT_TRUE(c->Dirty);
}

// ---- colours

TEST(CanvasViewColour, SetBackColorMarksDirtyAndRepaintsOnlyOnChange) {
    auto c = PixelCanvas(40, 30);
    c->show();
    Frame(*c);
    c->Dirty = false;
    c->SetBackColor(clWhite); // the colour it has
    EXPECT_FALSE(c->Dirty);
    c->SetBackColor(clNavy);
    EXPECT_EQ(c->BackColor, clNavy);
    EXPECT_TRUE(IsColour(Frame(*c), 20, 15, clNavy));
}

struct ContrastCase {
    const char* what;
    TColor back, pen, drawn;
};

TEST(CanvasViewColour, ContrastColourSeparatesPenFromBackground) {
    const ContrastCase cases[] = {
        {"black on black is drawn white", clBlack, clBlack, clWhite},
        {"white on white is drawn black", clWhite, clWhite, clBlack},
        {"grey on a near grey, light background: black", RGB(150, 150, 150), RGB(140, 150, 160), clBlack},
        {"grey on a near grey, dark background: white", RGB(100, 100, 100), RGB(110, 100, 90), clWhite},
        {"red on white stays red", clWhite, clRed, clRed},
        {"dark blue on black is drawn white", clBlack, RGB(0, 0, 200), clWhite},
        {"yellow on black stays", clBlack, clYellow, clYellow},
    };
    auto c = PixelCanvas();
    for (const ContrastCase& k : cases) {
        SCOPED_TRACE(k.what);
        c->BackColor = k.back;
        EXPECT_EQ(c->GetContrastColor(k.pen), k.drawn);
    }
}

TEST(CanvasViewGrid, NiceGridStepRoundsToOneTwoOrFive) {
    const struct {
        double span;
        int count;
        double step;
    } cases[] = {
        {400, 8, 50},   // raw 50: 5 × 10
        {1000, 8, 100}, // raw 125: m 1.25 → 1 × 100
        {2000, 8, 200}, // raw 250: m 2.5 → 2 × 100
        {600, 8, 100},  // raw 75: m 7.5 → 10 × 10
        {0.008, 8, 0.001}, {0, 8, 1}, {-5, 8, 1}, {100, 0, 1},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(NiceGridStep(k.span, k.count), k.step, k.step * 1e-12) << k.span << " / " << k.count;
}

} // namespace
