// Mouse and keyboard interaction, driven by Qt input events: for each mode the clicks, the shapes
// made and the events raised in their order; then pan, drag zoom, the wheel and double clicks.
#include "ViewTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The client height of the test canvas, used to flip world y (up) into pixel y (down).
constexpr int kHeight = 300;

// World point (x, y) of the pixel canvas as a client pixel.
QPoint Pixel(double x, double y) {
    // The pixel canvas maps one world unit to one pixel. For example, world (150,103) becomes
    // pixel (150,197).
    return QPoint(static_cast<int>(x), kHeight - static_cast<int>(y));
}

void Move(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::NoButton) {
    // Sent straight to the widget with `held` as the buttons reported down, so drag handlers see a
    // pressed button during the move.
    QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

void Wheel(QWidget& w, QPoint p, QPoint angleDelta) {
    // `angleDelta` is in eighths of a degree, as in Qt, so 120 is one ordinary wheel notch.
    QWheelEvent wheel(p, w.mapToGlobal(p), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
}

// Plays a script of steps separated by ';', each an operation and a world point:
//   L x,y  left click     C x,y  Ctrl + left click     R x,y  right click
//   D x,y  double click    M x,y  move                  Esc, Del  keys
// Every click is preceded by a move to its point, as a real pointer's is.
void Play(TVarnelCanvas& c, const char* script) {
    // Empty parts are skipped, so spacing or a trailing ';' is harmless. Every operation other
    // than Esc and Del must carry a point.
    for (const QString& step : QString::fromUtf8(script).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = step.trimmed().split(QLatin1Char(' '));
        const QString op = parts[0];
        if (op == QLatin1String("Esc")) {
            QTest::keyClick(&c, Qt::Key_Escape);
            continue;
        }
        if (op == QLatin1String("Del")) {
            QTest::keyClick(&c, Qt::Key_Delete);
            continue;
        }
        const QStringList xy = parts[1].split(QLatin1Char(','));
        const QPoint p = Pixel(xy[0].toDouble(), xy[1].toDouble());
        // The move updates the canvas's pointer position before the click, as a real pointer
        // would.
        Move(c, p);
        if (op == QLatin1String("L")) QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, p);
        if (op == QLatin1String("C")) QTest::mouseClick(&c, Qt::LeftButton, Qt::ControlModifier, p);
        if (op == QLatin1String("R")) QTest::mouseClick(&c, Qt::RightButton, Qt::NoModifier, p);
        // A full click comes first, so the first click of a double click reaches the canvas as an
        // ordinary click. The double-click event and a closing release follow.
        if (op == QLatin1String("D")) {
            QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseDClick(&c, Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, p);
        }
    }
}

// "type Llayer x,y x,y ..." for line, rectangle, ellipse, point and polyline shapes; circles as
// "19 Llayer cx,cy rR".
std::string Describe(const TVShape& s) {
    // The first matching class decides the format. A shape matching none is written as type and
    // layer only.
    QString d = QString::number(s.Type) + QStringLiteral(" L") + QString::number(s.Layer);
    auto pt = [&](double x, double y) {
        d += QLatin1Char(' ') + QString::number(x) + QLatin1Char(',') + QString::number(y);
    };
    if (auto* two = dynamic_cast<const TVTwoPointShape*>(&s)) {
        pt(two->X1, two->Y1);
        pt(two->X2, two->Y2);
    } else if (auto* circle = dynamic_cast<const TVCircle*>(&s)) {
        pt(circle->CX, circle->CY);
        d += QStringLiteral(" r") + QString::number(circle->Radius);
    } else if (auto* point = dynamic_cast<const TVPoint*>(&s)) {
        pt(point->X, point->Y);
    } else if (auto* poly = dynamic_cast<const TVPolyline*>(&s)) {
        for (int i = 0; i < poly->PointCount(); ++i)
            pt(poly->GetPointX(i), poly->GetPointY(i));
        if (poly->Closed) d += QStringLiteral(" closed");
    }
    return d.toStdString();
}

// A 400 x 300 canvas showing world 0..400 x 0..300, with line 1 from (100, 100) to (200, 100) on
// layer 0 and the current layer "Work" (id 1). Every event is logged in order:
// md (the control's mouse-down), wdB (world mouse-down, button B), beginT / endT (shape type T),
// cancel, selN (shape N selected), dbl (the control's double click).
struct TInteractionFixture {
    // 400 x 300 pixels showing world 0..400 x 0..300, one pixel per unit.
    std::unique_ptr<TTestCanvas> Canvas = PixelCanvas(400, kHeight);
    QStringList Log;

    TInteractionFixture() {
        TVarnelCanvas& c = *Canvas;
        c.DrawLine(100, 100, 200, 100, 0);
        c.LayerOpen(QStringLiteral("Work"));
        c.OnMouseDown = [this](QObject*, short, short, int, int) { Log << QStringLiteral("md"); };
        c.OnWorldMouseDown = [this](QObject*, short button, short, short, double, double) {
            Log << QStringLiteral("wd%1").arg(button);
        };
        c.OnDrawBegin = [this](QObject*, short type, double, double) {
            Log << QStringLiteral("begin%1").arg(type);
        };
        c.OnDrawEnd = [this](QObject*, short type, double, double) {
            Log << QStringLiteral("end%1").arg(type);
        };
        c.OnDrawCancel = [this](QObject*) { Log << QStringLiteral("cancel"); };
        c.OnShapeNumberSelected = [this](QObject*, short, long n) { Log << QStringLiteral("sel%1").arg(n); };
        c.OnDblClick = [this](QObject*) { Log << QStringLiteral("dbl"); };
    }

    std::string NewShapes() const {
        std::string all;
        for (const auto& s : Canvas->Shapes) {
            if (s->Number == 1) continue;
            if (!all.empty()) all += " | ";
            all += Describe(*s);
        }
        return all;
    }
    // Lists `SelectedNumbers` as they are, repeats included.
    std::string Selected() const {
        QStringList numbers;
        for (long n : Canvas->SelectedNumbers)
            numbers << QString::number(n);
        return numbers.join(QLatin1Char(' ')).toStdString();
    }
};

struct InteractionCase {
    const char* name;
    int action;
    const char* script;
    const char* shapes; // shapes made, in drawing order
    const char* events;
    int finalAction;
    const char* selected = "";
    bool keepAction = false;
    bool deleteKey = false;
    // `shapeCount` of -1, `nextNumber` of 0 and an empty `window` each mean "not checked".
    int shapeCount = -1;     // all shapes afterwards, when checked
    int nextNumber = 0;      // NextShapeNumber afterwards, when checked
    const char* window = ""; // "left right bottom top" afterwards, when checked
};

const InteractionCase kCases[] = {
    // select (0 and −1)
    {"a click on a shape selects it", 0, "L 150,103", "", "md wd1 sel1", 0, "1"},
    {"a click on empty space clears the selection", 0, "L 150,100; L 300,250", "", "md wd1 sel1 md wd1", 0,
     ""},
    {"Ctrl keeps the selection and lists a shape again", -1, "L 150,100; C 300,250; C 150,100", "",
     "md wd1 sel1 md wd1 md wd1 sel1", -1, "1 1"},
    {"a right click with nothing under way only reports", 0, "R 150,100", "", "md wd2", 0},
    {"Delete removes the selection when enabled", 0, "L 150,100; Del", "", "md wd1 sel1", 0, "", false, true,
     0},
    {"Delete does nothing when not enabled", 0, "L 150,100; Del", "", "md wd1 sel1", 0, "1", false, false, 1},
    // rectangle, ellipse, circle: two clicks per shape, the mode stays
    {"rectangle: two clicks, then the next one", 1, "L 10,10; L 50,40; L 60,60; L 90,80",
     "1 L1 10,10 50,40 | 1 L1 60,60 90,80", "md wd1 begin1 md wd1 md wd1 begin1 md wd1", 1},
    {"rectangle: a second click on the first corner draws nothing", 1, "L 10,10; L 10,10", "",
     "md wd1 begin1 md wd1", 1},
    {"rectangle: a right click ends the mode without a world mouse-down", 1, "L 10,10; L 50,40; R 70,70",
     "1 L1 10,10 50,40", "md wd1 begin1 md wd1 md end1", 0},
    {"rectangle: KeepAction keeps the mode", 1, "L 10,10; L 50,40; R 70,70", "1 L1 10,10 50,40",
     "md wd1 begin1 md wd1 md end1", 1, "", true},
    {"ellipse: only when both x and y differ", 4, "L 10,10; L 50,10; L 20,20; L 60,40", "20 L1 20,20 60,40",
     "md wd1 begin4 md wd1 md wd1 begin4 md wd1", 4},
    {"circle: centre, then rim; a zero radius draws nothing", 19,
     "L 100,100; L 130,140; L 200,200; L 200,200", "19 L1 100,100 r50",
     "md wd1 begin19 md wd1 md wd1 begin19 md wd1", 19},
    // line chain
    {"line chain: each click extends it, a repeated point is ignored", 3,
     "L 10,10; L 50,10; L 50,10; L 50,50; R 0,0", "3 L1 10,10 50,10 | 3 L1 50,10 50,50",
     "md wd1 begin3 md wd1 md wd1 md wd1 md end3", 0},
    // constructions
    {"polyline: a right click stores it; the next click is consumed, the one after selects", 5,
     "L 10,10; L 50,10; L 50,10; L 50,50; R 70,70; L 150,100; L 150,100", "5 L1 10,10 50,10 50,50",
     "md wd1 begin5 md wd1 md wd1 md wd1 md end5 md wd1 md wd1 sel1", 0, "1"},
    {"polygon: a double click adds its first click's vertex and consumes its second", 6,
     "L 10,10; L 50,10; D 50,50", "6 L1 10,10 50,10 50,50 closed",
     "md wd1 begin6 md wd1 md wd1 dbl end6 md wd1", 0},
    {"spline", 8, "L 10,10; L 50,30; L 90,10; R 0,0", "8 L1 10,10 50,30 90,10",
     "md wd1 begin8 md wd1 md wd1 md end8", 0},
    {"arc: the third click stores it and the mode stays; a right click stores two points", 10,
     "L 10,10; L 30,40; L 60,10; L 100,100; L 120,100; R 0,0",
     "10 L1 10,10 30,40 60,10 | 10 L1 100,100 120,100",
     "md wd1 begin10 md wd1 md wd1 md wd1 begin10 md wd1 md end10", 0},
    {"a right click after one vertex discards it, ends, and the number stays used", 5, "L 10,10; R 20,20", "",
     "md wd1 begin5 md end5", 0, "", false, false, 1, 3},
    // one-click modes and modes that make nothing
    {"point: one click makes it and ends the mode", 17, "L 10,10; L 20,20", "17 L1 10,10",
     "md wd1 end17 md wd1", 0},
    {"point with KeepAction", 17, "L 10,10; L 20,20", "17 L1 10,10 | 17 L1 20,20",
     "md wd1 end17 md wd1 end17", 17, "", true},
    {"text mode makes nothing", 11, "L 10,10; L 20,20", "", "md wd1 md wd1", 11},
    {"an unknown mode makes nothing", 2, "L 10,10", "", "md wd1", 2},
    // Escape
    {"Escape cancels a rectangle, keeps the mode and consumes no click", 1, "L 10,10; Esc; L 20,20; L 40,40",
     "1 L1 20,20 40,40", "md wd1 begin1 cancel md wd1 begin1 md wd1", 1},
    {"Escape discards a polyline", 5, "L 10,10; L 50,10; Esc; L 20,20", "",
     "md wd1 begin5 md wd1 cancel md wd1 begin5", 5},
    {"Escape after a finished rectangle ends the operation", 1, "L 10,10; L 50,40; Esc", "1 L1 10,10 50,40",
     "md wd1 begin1 md wd1 cancel", 1},
    // zoom window
    {"zoom window: two corners become the view", -3, "L 100,100; L 200,175", "", "md wd1 md wd1", 0, "",
     false, false, -1, 0, "100 200 100 175"},
    {"zoom window: the box is widened to the control's aspect", -3, "L 100,100; L 300,125", "",
     "md wd1 md wd1", 0, "", false, false, -1, 0, "100 300 37.5 187.5"},
    {"zoom window: Escape raises no cancel", -3, "L 100,100; Esc", "", "md wd1", -3},
};

TEST(CanvasInteraction, ModesMakeTheirShapesAndRaiseTheirEvents) {
    for (const InteractionCase& k : kCases) {
        SCOPED_TRACE(k.name);
        // Each case gets a fresh fixture, so logs, shapes and numbering never carry over.
        TInteractionFixture f;
        TVarnelCanvas& c = *f.Canvas;
        c.CurrentAction = k.action;
        c.KeepAction = k.keepAction;
        c.DeleteKeyEnabled = k.deleteKey;
        Play(c, k.script);
        EXPECT_EQ(f.NewShapes(), k.shapes);
        EXPECT_EQ(f.Log.join(QLatin1Char(' ')).toStdString(), k.events);
        EXPECT_EQ(c.CurrentAction, k.finalAction);
        EXPECT_EQ(f.Selected(), k.selected);
        if (k.shapeCount >= 0) {
            EXPECT_EQ(c.ShapeCount, k.shapeCount);
        }
        if (k.nextNumber > 0) {
            EXPECT_EQ(c.NextShapeNumber, k.nextNumber);
        }
        if (*k.window) {
            const QString window = QStringLiteral("%1 %2 %3 %4")
                                       .arg(c.WorldLeft)
                                       .arg(c.WorldRight)
                                       .arg(c.WorldBottom)
                                       .arg(c.WorldTop);
            EXPECT_EQ(window.toStdString(), k.window);
        }
        // Checked for every case: the count field must match the vector after any mix of clicks
        // and keys.
        EXPECT_EQ(static_cast<size_t>(c.ShapeCount), c.Shapes.size());
    }
}

TEST(CanvasInteraction, ConstructionKeepsTheLayerCurrentBeforeDrawBegin) {
    // The owner switches the current layer when a drawing begins: a polygon stays on the layer of
    // its first click, a rectangle (made at its second click) lands on the new one.
    for (int action : {stPolygon, stRectangle}) {
        SCOPED_TRACE(action);
        TInteractionFixture f;
        TVarnelCanvas& c = *f.Canvas;
        // Fill settings for the polygon check: red pen, solid lime brush.
        const int select = c.LayerOpen(QStringLiteral("Varnel_SelectPoly"));
        c.SetLayerPenFg(select, clRed);
        c.SetLayerBrushStyle(select, bsSolid);
        c.SetLayerBrushFg(select, clLime);
        const int user = c.LayerOpen(QStringLiteral("User"));
        // Reopening an existing name makes that layer current again. So the first click happens on
        // "Varnel_SelectPoly" and the begin handler then switches to "User".
        c.LayerOpen(QStringLiteral("Varnel_SelectPoly"));
        c.OnDrawBegin = [&](QObject*, short, double, double) { c.CurrentLayer = user; };
        c.CurrentAction = action;
        // For the polygon, three vertices are stored by the right click. For the rectangle, the
        // first two clicks make it and the third starts another, which the right click ends.
        Play(c, "L 10,10; L 50,10; L 50,50; R 0,0");
        const TVShape& made = *c.Shapes.back();
        if (action == stPolygon) {
            EXPECT_EQ(made.Layer, select);
            EXPECT_EQ(made.PenFg, clRed);
            EXPECT_EQ(made.BrushFg, clLime) << "a polygon takes the layer's brush";
            EXPECT_EQ(made.BrushStyle, bsSolid);
        } else {
            EXPECT_EQ(made.Layer, user);
        }
    }
}

TEST(CanvasInteraction, CursorShowsTheOperationUnderWay) {
    TInteractionFixture f;
    TVarnelCanvas& c = *f.Canvas;
    c.CurrentAction = stPolyline;
    Play(c, "L 10,10");
    // A cross while a construction is under way; the arrow again once the right click ends it.
    EXPECT_EQ(c.cursor().shape(), Qt::CrossCursor);
    Play(c, "R 20,20");
    EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor);
    c.CurrentAction = -2;
    // The right click left the next click to be consumed (see the polyline case), and this press
    // must reach pan mode.
    c.SkipNextClick = false; // the right click left the next click to be consumed
    QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, Pixel(100, 100));
    EXPECT_EQ(c.cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, Pixel(100, 100));
    EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor);
}

// ---- pan, drag zoom, wheel, double click

TEST(CanvasInteraction, DragPanKeepsTheGrabbedPointUnderThePointer) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        TInteractionFixture f;
        TVarnelCanvas& c = *f.Canvas;
        // The middle button pans even in polyline mode, and must not start a construction there.
        c.CurrentAction = button == Qt::LeftButton ? -2 : stPolyline; // the middle button pans in any mode
        QTest::mousePress(&c, button, Qt::NoModifier, QPoint(200, 150));
        // A move of 2 pixels on each axis is below the pan threshold.
        Move(c, QPoint(202, 148), button);
        EXPECT_DOUBLE_EQ(c.WorldLeft, 0) << "2 pixels do not pan";
        Move(c, QPoint(203, 140), button);
        double x, y;
        // The press at pixel (200,150) grabbed world (200,150). That point must stay under the
        // pointer, and the width must not change.
        c.ScreenToWorld(203, 140, x, y);
        EXPECT_DOUBLE_EQ(x, 200);
        EXPECT_DOUBLE_EQ(y, 150);
        EXPECT_DOUBLE_EQ(c.GetWorldWidth(), 400);
        QTest::mouseRelease(&c, button, Qt::NoModifier, QPoint(203, 140));
        Move(c, QPoint(300, 100));
        // The view ends 3 units left of where it started, and later moves without a button leave
        // it there.
        EXPECT_DOUBLE_EQ(c.WorldLeft, -3) << "the release ends the pan";
        EXPECT_FALSE(c.DrawingActive);
        EXPECT_EQ(c.ConstructionShape, nullptr);
    }
}

TEST(CanvasInteraction, DragZoomScalesByOnePercentPerPixelAboutTheCentre) {
    TInteractionFixture f;
    TVarnelCanvas& c = *f.Canvas;
    c.CurrentAction = -4;
    QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    // 3 pixels of motion are below the threshold.
    Move(c, QPoint(100, 147), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(c.GetWorldWidth(), 400) << "3 pixels do nothing";
    Move(c, QPoint(100, 140), Qt::LeftButton); // up 10 pixels: zoom in by 10 %
    EXPECT_NEAR(c.GetWorldWidth(), 360, 1e-9);
    EXPECT_NEAR((c.WorldLeft + c.WorldRight) / 2, 200, 1e-9);
    // Steps are measured from the last position, not the press: 140 to 160 is 20 pixels, so 360 ×
    // 1.2 = 432.
    Move(c, QPoint(100, 160), Qt::LeftButton); // down 20: out by 20 %
    EXPECT_NEAR(c.GetWorldWidth(), 432, 1e-9);
    QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, QPoint(100, 160));
    Move(c, QPoint(100, 100));
    EXPECT_NEAR(c.GetWorldWidth(), 432, 1e-9);
}

TEST(CanvasInteraction, WheelZoomsOneStepPerNotchAboutThePointer) {
    const struct {
        const char* what;
        std::vector<QPoint> deltas;
        double widthRatio;
    } cases[] = {
        {"a notch forward zooms in by 10 %", {{0, 120}}, 0.9},
        {"a notch back zooms out to 1.1", {{0, -120}}, 1.1},
        {"a fine wheel's small steps add up to one notch", {{0, 30}, {0, 30}, {0, 30}, {0, 30}}, 0.9},
        {"less than a notch does nothing", {{0, 60}, {0, 59}}, 1.0},
        {"two notches in one message are two steps", {{0, 240}}, 0.81},
        {"turning back drops the part notch", {{0, 90}, {0, -60}, {0, 90}}, 1.0},
        {"horizontal scrolling does not zoom", {{120, 0}, {240, 0}}, 1.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TInteractionFixture f;
        TVarnelCanvas& c = *f.Canvas;
        for (const QPoint& d : k.deltas)
            Wheel(c, QPoint(100, 200), d);
        EXPECT_NEAR(c.GetWorldWidth(), 400 * k.widthRatio, 1e-9);
        double x, y;
        // Pixel (100,200) is world (100,100) before the zoom, and it must map to the same point
        // after.
        c.ScreenToWorld(100, 200, x, y);
        EXPECT_NEAR(x, 100, 1e-9) << "the point under the pointer stays";
        EXPECT_NEAR(y, 100, 1e-9);
    }
}

TEST(CanvasInteraction, DoubleClickWithNothingUnderWayCentresTheView) {
    TInteractionFixture f;
    TVarnelCanvas& c = *f.Canvas;
    // In mode 0 nothing is under way and nothing is hit at (300,100). The view recentres there
    // with its size unchanged.
    Play(c, "D 300,100");
    EXPECT_DOUBLE_EQ((c.WorldLeft + c.WorldRight) / 2, 300);
    EXPECT_DOUBLE_EQ((c.WorldBottom + c.WorldTop) / 2, 100);
    EXPECT_DOUBLE_EQ(c.GetWorldWidth(), 400);
}

TEST(CanvasInteraction, MouseMoveReportsDistanceAndAngleFromTheLastClick) {
    TInteractionFixture f;
    TVarnelCanvas& c = *f.Canvas;
    double magnitude = -1, angle = -1, wx = 0, wy = 0;
    c.OnWorldMouseMove = [&](QObject*, short, double x, double y, double m, double a) {
        wx = x, wy = y, magnitude = m, angle = a;
    };
    // The click only records the reference point for distance and angle.
    c.CurrentAction = 11; // a click that changes nothing
    Play(c, "L 100,100");
    Move(c, Pixel(100, 100));
    EXPECT_DOUBLE_EQ(magnitude, 0);
    EXPECT_DOUBLE_EQ(angle, 0) << "no direction at the click point";
    Move(c, Pixel(103, 104));
    EXPECT_DOUBLE_EQ(wx, 103);
    EXPECT_DOUBLE_EQ(wy, 104);
    // From (100,100) to (103,104): dx 3 and dy 4 give a distance of 5 and an angle of atan2(4,3),
    // about 53.13 degrees.
    EXPECT_DOUBLE_EQ(magnitude, 5);
    EXPECT_NEAR(angle, 53.130102354, 1e-6);
    Move(c, Pixel(97, 96));
    // Going the opposite way gives a negative angle near -126.87 degrees, so angles run below the
    // x axis as negative values.
    EXPECT_NEAR(angle, -126.869897646, 1e-6);
}

TEST(CanvasInteraction, ClearDrawingStateEndsAConstructionWithoutEvents) {
    TInteractionFixture f;
    TVarnelCanvas& c = *f.Canvas;
    c.CurrentAction = stPolygon;
    Play(c, "L 10,10; L 50,10");
    // Called mid-polygon, after two vertices. No cancel or end event is raised, and the mode
    // stays.
    c.ClearDrawingState();
    EXPECT_FALSE(c.DrawingActive || c.RubberBandActive);
    EXPECT_EQ(c.ConstructionShape, nullptr);
    EXPECT_EQ(c.CurrentAction, stPolygon);
    Play(c, "L 20,20");
    // The next click starts a fresh polygon, logging begin6 again.
    EXPECT_EQ(f.Log.join(QLatin1Char(' ')).toStdString(), "md wd1 begin6 md wd1 md wd1 begin6");
}

} // namespace
