// Mouse, keyboard and wheel: selection, interactive drawing by CurrentAction, pan and zoom.
// Each handler fires the control's own event first, then the canvas's events and processing.
#include "canvas/VarnelCanvas.h"
#include "platform/Pi.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace varnel {
namespace {

// Negative CurrentAction codes for the non-drawing modes. They are distinct from the shape type
// codes and from 0 and -1, which MouseDown treats as selection.
constexpr int kZoomWindow = -3, kPan = -2, kDragZoom = -4;

} // namespace

// Any other button maps to 0. For such a press, MouseDown fires only OnMouseDown and
// OnWorldMouseDown and takes no action.
short MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kButtonLeft;
    case Qt::RightButton:
        return kButtonRight;
    case Qt::MiddleButton:
        return kButtonMiddle;
    default:
        return 0;
    }
}

// The flags are combined with OR, so Ctrl+Shift gives kShiftShift|kShiftCtrl. The Meta key is not
// reported.
short ShiftStateCode(Qt::KeyboardModifiers modifiers) {
    short shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShiftShift;
    if (modifiers & Qt::ControlModifier) shift |= kShiftCtrl;
    if (modifiers & Qt::AltModifier) shift |= kShiftAlt;
    return shift;
}

// ---- steps shared by the modes

void TVarnelCanvas::StartOperation(double wx, double wy) {
    // The start and current points are the same, so the rubber band begins with zero size until
    // MouseMove updates CurrentX and CurrentY.
    DrawingActive = true;
    RubberBandActive = true;
    StartX = CurrentX = wx;
    StartY = CurrentY = wy;
    setCursor(Qt::CrossCursor);
}

void TVarnelCanvas::StoreConstruction() {
    // A construction with fewer than 2 points is discarded, which leaves a gap in the numbering.
    // ShapeCount is raised by hand here because the shape is pushed directly into the list.
    if (ConstructionShape && ConstructionShape->PointCount() >= 2) {
        // The shape took its number when the construction began.
        ConstructionShape->UpdateBounds();
        Shapes.push_back(std::move(ConstructionShape));
        ++ShapeCount;
        Dirty = true;
    }
    ConstructionShape.reset();
}

void TVarnelCanvas::FinishByClick(double wx, double wy) {
    // The shape is stored before OnDrawEnd fires, so a listener can already find the new shape.
    StoreConstruction();
    DrawingActive = false;
    RubberBandActive = false;
    SkipNextClick = true; // the next left mouse-down (the second of a double click) is consumed
    if (OnDrawEnd) OnDrawEnd(this, static_cast<short>(CurrentAction), wx, wy);
    if (!KeepAction) CurrentAction = 0;
    unsetCursor();
    update();
}

void TVarnelCanvas::StartPan(int X, int Y, double wx, double wy) {
    // The screen position is kept so MouseMove can measure the drag in pixels.
    Panning = true;
    LastMouseX = X;
    LastMouseY = Y;
    CurrentX = wx;
    CurrentY = wy;
    setCursor(Qt::SizeAllCursor);
}

// The second click of the two-click modes (rectangle, ellipse, circle) and of the zoom window.
void TVarnelCanvas::SecondCorner(double wx, double wy) {
    bool drawn = false;
    // A rectangle is rejected only when both corners are identical, so a zero-width rectangle is
    // still drawn. An ellipse needs both coordinates to differ. For a circle, a start of (0,0) and
    // a click at (3,4) give r = 5.
    if (CurrentAction == stRectangle && !(wx == StartX && wy == StartY)) {
        DrawRectangle(StartX, StartY, wx, wy, CurrentLayer);
        drawn = true;
    } else if (CurrentAction == stEllipseMode && wx != StartX && wy != StartY) {
        DrawTwoPointEllipse(StartX, StartY, wx, wy, CurrentLayer);
        drawn = true;
    } else if (CurrentAction == stCircle) {
        const double r = std::sqrt((wx - StartX) * (wx - StartX) + (wy - StartY) * (wy - StartY));
        if (r > 0) {
            DrawCircle(StartX, StartY, r, CurrentLayer);
            drawn = true;
        }
    }
    if (drawn) {
        Dirty = true;
        update();
    }
    // Ready for the next shape; RubberBandActive stays until the mode ends.
    DrawingActive = false;
    // Even a rejected second click ends the corner, so the next click starts a new shape.
    StartX = StartY = CurrentX = CurrentY = 0.0;
}

// ---- handlers

void TVarnelCanvas::MouseDown(short Button, short Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    double wx, wy;
    ScreenToWorld(X, Y, wx, wy);

    // A right click during any operation finishes it without firing OnWorldMouseDown.
    if (Button == kButtonRight && (DrawingActive || RubberBandActive)) {
        FinishByClick(wx, wy);
    } else {
        if (OnWorldMouseDown)
            OnWorldMouseDown(this, Button, Shift, static_cast<short>(CurrentAction), wx, wy);
        if (Button == kButtonLeft) {
            if (SkipNextClick) {
                SkipNextClick = false;
            } else {
                // Selection happens only in modes 0 and -1 when no operation is running. A miss
                // without Ctrl clears the selection, while Ctrl adds the hit to it.
                if (!DrawingActive && !RubberBandActive && (CurrentAction == 0 || CurrentAction == -1)) {
                    const long n = GetShapeAt(wx, wy);
                    TVShape* hit = n >= 0 ? FindShape(n) : nullptr;
                    if (!(Shift & kShiftCtrl)) DeselectAll();
                    if (hit) {
                        MarkSelected(*hit);
                        if (OnShapeNumberSelected)
                            OnShapeNumberSelected(this, static_cast<short>(hit->Type), n);
                    }
                    Dirty = true;
                    update();
                }
                switch (CurrentAction) {
                case stRectangle:
                case stEllipseMode:
                case stCircle:
                    // The first click anchors the corner and the second places the shape.
                    // RubberBandActive stays set, so the mode continues until a right click, a
                    // double click or Escape.
                    if (!DrawingActive) {
                        StartOperation(wx, wy);
                        if (OnDrawBegin) OnDrawBegin(this, static_cast<short>(CurrentAction), wx, wy);
                    } else {
                        SecondCorner(wx, wy);
                    }
                    break;
                case stLine:
                    // Each click after the first draws a segment from the previous click, which
                    // becomes the new start. For example, clicks at (0,0), (10,0) and (10,5) make
                    // two lines. A repeated click on the same point is ignored.
                    if (!DrawingActive) {
                        StartOperation(wx, wy);
                        if (OnDrawBegin) OnDrawBegin(this, static_cast<short>(CurrentAction), wx, wy);
                    } else if (!(wx == StartX && wy == StartY)) {
                        DrawLine(StartX, StartY, wx, wy, CurrentLayer);
                        StartX = wx;
                        StartY = wy;
                        Dirty = true;
                        update();
                    }
                    break;
                case stPolyline:
                case stPolygon:
                case stSpline:
                case stArc:
                    // A construction lost to an outside change of mode starts afresh.
                    if (!DrawingActive || !ConstructionShape) {
                        // The number is taken at the first click, even if the construction is
                        // later discarded. Colours come from FindLayer, so an unknown CurrentLayer
                        // leaves the defaults. Only a polygon gets the brush.
                        auto shape = std::make_unique<TVPolyline>();
                        shape->Layer = CurrentLayer;
                        shape->Number = NextShapeNumber++;
                        shape->Type = CurrentAction;
                        shape->Closed = CurrentAction == stPolygon;
                        if (const TVLayer* layer = FindLayer(CurrentLayer)) {
                            shape->PenFg = layer->PenFg;
                            shape->PenWidth = layer->PenWidth;
                            if (CurrentAction == stPolygon) {
                                shape->BrushFg = layer->BrushFg;
                                shape->BrushStyle = layer->BrushStyle;
                            }
                        }
                        shape->AddPoint(wx, wy);
                        ConstructionShape = std::move(shape);
                        StartOperation(wx, wy);
                        if (OnDrawBegin) OnDrawBegin(this, static_cast<short>(CurrentAction), wx, wy);
                    } else if (CurrentAction == stArc) {
                        ConstructionShape->AddPoint(wx, wy);
                        if (ConstructionShape->PointCount() < 3) {
                            StartX = wx;
                            StartY = wy;
                        } else {
                            StoreConstruction();
                            DrawingActive = false;
                            StartX = StartY = 0.0;
                            Dirty = true;
                        }
                        update();
                    } else if (!(wx == StartX && wy == StartY)) {
                        ConstructionShape->AddPoint(wx, wy);
                        StartX = wx;
                        StartY = wy;
                        Dirty = true;
                        update();
                    }
                    break;
                case stPoint:
                    // A single click creates the point and ends the operation; no OnDrawBegin
                    // fires.
                    DrawPoint(wx, wy, CurrentLayer);
                    if (OnDrawEnd) OnDrawEnd(this, stPoint, wx, wy);
                    if (!KeepAction) CurrentAction = 0;
                    update();
                    break;
                case kZoomWindow:
                    // The window needs two clicks. If either side is 0.001 world units or less,
                    // the view is left unchanged, but the mode still ends. No draw events fire for
                    // it.
                    if (!DrawingActive) {
                        StartOperation(wx, wy);
                    } else {
                        const double left = std::min(StartX, wx), right = std::max(StartX, wx);
                        const double bottom = std::min(StartY, wy), top = std::max(StartY, wy);
                        if (right - left > 0.001 && top - bottom > 0.001) {
                            SetFittedWindow(left, right, bottom, top);
                            Dirty = true;
                        }
                        DrawingActive = false;
                        RubberBandActive = false;
                        unsetCursor();
                        if (!KeepAction) CurrentAction = 0;
                        update();
                    }
                    break;
                case kPan:
                    StartPan(X, Y, wx, wy);
                    break;
                case kDragZoom:
                    // Only the pointer is recorded; MouseMove does the zooming while DragZooming
                    // stays set.
                    DragZooming = true;
                    LastMouseX = X;
                    LastMouseY = Y;
                    break;
                default:
                    break;
                }
            }
        } else if (Button == kButtonMiddle) {
            StartPan(X, Y, wx, wy); // in any mode
        }
    }
    // Recorded on every press, including right clicks and consumed clicks. MouseMove measures its
    // distance and angle from this point.
    LastClickX = wx;
    LastClickY = wy;
}

void TVarnelCanvas::MouseMove(short Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
    double wx, wy;
    ScreenToWorld(X, Y, wx, wy);
    const double dx = wx - LastClickX, dy = wy - LastClickY;
    const double magnitude = std::sqrt(dx * dx + dy * dy);
    // The guard returns 0 when the pointer is on the last press point. For example, from (0,0) to
    // (1,1), the magnitude is about 1.414 and the angle is 45 degrees.
    const double angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) * 180.0 / kPiDouble;
    if (OnWorldMouseMove) OnWorldMouseMove(this, Shift, wx, wy, magnitude, angle);

    if (Panning) {
        // Moves of 2 pixels or less on both axes are ignored. LastMouseX and LastMouseY change
        // only after a pan, so small moves add up until one passes the limit.
        if (X - LastMouseX < -2 || X - LastMouseX > 2 || Y - LastMouseY < -2 || Y - LastMouseY > 2) {
            // The world point grabbed stays under the pointer.
            double ox, oy;
            ScreenToWorld(LastMouseX, LastMouseY, ox, oy);
            // If the grabbed point was at x = 10 and the pointer now maps to x = 12, the view
            // shifts by -2, which brings 10 back under the pointer.
            WorldPan(ox - wx, oy - wy);
            LastMouseX = X;
            LastMouseY = Y;
        }
    } else if (DragZooming) {
        // Screen y grows downward, so moving up gives a positive d. For example, 10 pixels up
        // gives 0.1.
        const int d = LastMouseY - Y;
        if (d < -3 || d > 3) {
            // Up zooms in, down out: 1 % of the width per pixel, about the window's centre.
            WorldZoom(0, d * 0.01, (WorldLeft + WorldRight) / 2, (WorldTop + WorldBottom) / 2);
            LastMouseX = X;
            LastMouseY = Y;
        }
    } else if (RubberBandActive) {
        CurrentX = wx;
        CurrentY = wy;
        update(); // the preview only; the back buffer stays
    }
    // Kept for DblClick, which has no coordinates of its own.
    MouseX = X;
    MouseY = Y;
}

void TVarnelCanvas::MouseUp(short Button, short Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    // Releases end only a pan or a drag zoom. Drawing is driven by clicks, so it does not react to
    // a release.
    if (Button == kButtonMiddle) {
        if (Panning) {
            Panning = false;
            unsetCursor();
        }
    } else if (Button == kButtonLeft) {
        if (Panning) {
            Panning = false;
            unsetCursor();
        } else if (DragZooming) {
            DragZooming = false;
        }
    }
}

void TVarnelCanvas::DblClick() {
    if (OnDblClick) OnDblClick(this);
    double wx, wy;
    ScreenToWorld(MouseX, MouseY, wx, wy);
    // Outside an operation, a double click recentres the view on the pointer. For example, with a
    // window from 0 to 100, a double click at 70 pans by 20. No SkipNextClick is set in this case,
    // so the press that follows still selects.
    if (!DrawingActive && !RubberBandActive) {
        WorldPan(wx - (WorldLeft + WorldRight) / 2, wy - (WorldTop + WorldBottom) / 2);
        return;
    }
    FinishByClick(wx, wy);
}

void TVarnelCanvas::KeyDown(int& Key, short Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == Qt::Key_Delete && DeleteKeyEnabled) {
        ShapeSelectDelete();
    } else if (Key == Qt::Key_Escape && (DrawingActive || RubberBandActive)) {
        // The unfinished construction is dropped without being stored, and CurrentAction stays as
        // it was.
        ConstructionShape.reset();
        DrawingActive = false;
        RubberBandActive = false;
        unsetCursor();
        update();
        // A listener that paused its work when the drawing began resumes it; nothing was drawn.
        if (OnDrawCancel && CurrentAction != kZoomWindow) OnDrawCancel(this);
    }
}

void TVarnelCanvas::WMMouseWheel(int angleDelta, int X, int Y) {
    // WheelSteps accumulates partial deltas into whole steps. The world point is recomputed at
    // each step because every zoom changes how screen pixels map to world coordinates.
    const int steps = WheelSteps.Add(angleDelta);
    for (int i = 0; i < std::abs(steps); ++i) {
        double wx, wy;
        ScreenToWorld(X, Y, wx, wy);
        WorldZoom(0, steps > 0 ? 0.1 : -0.1, wx, wy);
    }
}

// ---- Qt events

void TVarnelCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonCode(event->button()), ShiftStateCode(event->modifiers()), p.x(), p.y());
}

void TVarnelCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateCode(event->modifiers()), p.x(), p.y());
}

void TVarnelCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseUp(MouseButtonCode(event->button()), ShiftStateCode(event->modifiers()), p.x(), p.y());
}

void TVarnelCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event: the double click comes
    // first, then the mouse-down it stands for.
    if (event->button() == Qt::LeftButton) DblClick();
    mousePressEvent(event);
}

void TVarnelCanvas::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // This is computed before KeyDown because Escape clears DrawingActive and RubberBandActive.
    // Checked afterwards, an Escape that acted would look unused.
    const bool acts = (key == Qt::Key_Delete && DeleteKeyEnabled) ||
                      (key == Qt::Key_Escape && (DrawingActive || RubberBandActive));
    KeyDown(key, ShiftStateCode(event->modifiers()));
    // Keys the canvas has no use for go on to the window that holds it.
    event->setAccepted(acts);
}

void TVarnelCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    const int vertical = event->angleDelta().y(); // horizontal scrolling does not zoom
    if (vertical != 0) WMMouseWheel(vertical, p.x(), p.y());
    // The event is accepted even with no vertical delta, so wheel events never reach the window
    // that holds the canvas.
    event->accept();
}

} // namespace varnel
