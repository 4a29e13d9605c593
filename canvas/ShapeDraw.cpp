// Painting of the shapes through a world-to-pixel transform. Every shape maps its points with
// the transform (truncated, clamped pixels) and draws with the class library's pixel rules
// (CanvasPainting.h). Outlines of selected shapes are red and one pixel wider; points and texts
// look the same selected or not.
#include "canvas/CanvasPainting.h"
#include "canvas/Shapes.h"
#include "platform/ColorQt.h"

#include <QPainterPath>
#include <QVarLengthArray>

namespace varnel {
namespace {

// The outline pen: red and one pixel wider while selected.
void UseHighlightPen(QPainter& painter, const TVShape& shape) {
    if (shape.Selected)
        UsePen(painter, ToQColor(clRed), shape.PenWidth + 1);
    else
        UsePen(painter, ToQColor(shape.PenFg), shape.PenWidth);
}

void UseShapeBrush(QPainter& painter, const TVShape& shape) {
    UseBrush(painter, ToQColor(shape.BrushFg), shape.BrushStyle);
}

// trunc(v) as a pixel offset or size, clamped like the transform's pixels.
int PixelLength(double v) {
    return TruncClamped(v, -1000000000, 1000000000);
}

// Control point a + (b − c)·k, truncated to whole pixels.
QPointF ControlPoint(const QPointF& a, const QPointF& b, const QPointF& c, double k) {
    return QPointF(PixelLength(a.x() + (b.x() - c.x()) * k), PixelLength(a.y() + (b.y() - c.y()) * k));
}

} // namespace

void TVPoint::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    const QPoint p = view.Pixel(X, Y);
    const long long sum = static_cast<long long>(Size) + PenWidth;
    const int r = static_cast<int>(std::clamp<long long>(sum, -1000000, 1000000));
    const QColor colour = ToQColor(PenFg);
    const double px = p.x(), py = p.y();
    if (r <= 2) {
        const int side = r == 2 ? 2 : 1;
        painter.fillRect(QRectF(px, py, side, side), colour);
    } else if (r <= 4) {
        BoxFill(painter, px - r, py - r, px + r, py + r, colour);
    } else {
        UsePen(painter, colour, 1);
        UseBrush(painter, colour, bsSolid);
        BoxEllipse(painter, px - r, py - r, px + r, py + r);
    }
}

void TVLine::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    UseHighlightPen(painter, *this);
    painter.drawLine(view.Pixel(X1, Y1), view.Pixel(X2, Y2));
}

void TVCircle::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    UseHighlightPen(painter, *this);
    UseShapeBrush(painter, *this);
    const QPoint c = view.Pixel(CX, CY);
    const double rx = PixelLength(view.Sx * Radius);
    const double ry = PixelLength(view.Sy * Radius);
    BoxEllipse(painter, c.x() - rx, c.y() - ry, c.x() + rx, c.y() + ry);
}

void TVRectangle::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    const QPoint a = view.Pixel(X1, Y1);
    const QPoint b = view.Pixel(X2, Y2);
    const double left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    if (PenWidth == 0 && BrushStyle == bsSolid && !Selected) {
        // A filled cell without outline (sounding grids).
        BoxFill(painter, left, top, right, bottom, ToQColor(BrushFg));
        return;
    }
    UseHighlightPen(painter, *this);
    UseShapeBrush(painter, *this);
    if (Rounded && CornerRadius > 0) {
        const double corner = 2.0 * PixelLength(std::abs(view.Sx) * CornerRadius);
        BoxRoundRect(painter, left, top, right, bottom, corner, corner);
    } else {
        BoxRectangle(painter, left, top, right, bottom);
    }
}

void TVEllipse::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    UseHighlightPen(painter, *this);
    UseShapeBrush(painter, *this);
    const QPoint a = view.Pixel(X1, Y1);
    const QPoint b = view.Pixel(X2, Y2);
    BoxEllipse(painter, a.x(), a.y(), b.x(), b.y());
}

void TVArc::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible) return;
    UseHighlightPen(painter, *this);
    const QPoint points[3] = {view.Pixel(X1, Y1), view.Pixel(X2, Y2), view.Pixel(X3, Y3)};
    painter.drawPolyline(points, 3);
}

void TVText::Draw(QPainter& painter, const TCanvasTransform& view) {
    if (!Visible || DisplayText.isEmpty()) return;
    const QPoint anchor = view.Pixel(X, Y);
    const int px = anchor.x(), py = anchor.y();
    if (px < -500 || px > view.Width + 500 || py < -100 || py > view.Height + 100) return;

    // Pixel height; the font size is 80 % of it, in points, within 4 .. 200.
    const double h = view.Sy * Height;
    const int size = TruncClamped(h * 0.8, -1, 1000);
    const bool small = size < 4;

    TColor colour = PenFg;
    if ((GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3 > 200) colour = clBlack;
    const QColor qColour = ToQColor(colour);

    if (small) {
        // Too small to read: an outlined box of about the text's extent.
        const int boxW = std::clamp(PixelLength(view.Sx * DisplayText.size() * Height * 0.6), 4, 100);
        const int boxH = std::clamp(PixelLength(view.Sy * Height * 0.8), 2, 20);
        UsePen(painter, qColour, 1);
        UseNoBrush(painter);
        BoxRectangle(painter, px, py - boxH, px + boxW, py);
        return;
    }

    const QFont font = CanvasFont(FontName, std::clamp(size, 4, 200), Bold, Italic);
    painter.setFont(font);
    UsePen(painter, qColour, 1);
    UseNoBrush(painter);
    const QFontMetrics metrics = painter.fontMetrics();
    const int tw = metrics.horizontalAdvance(DisplayText);
    const int th = metrics.height();
    const int dx = HAlign == 1 ? -tw / 2 : (HAlign == 2 ? -tw : 0);
    const int dy = VAlign == 1 ? -th / 2 : (VAlign == 2 ? -th : 0);
    // The alignment offsets are taken along the screen axes; the text turns about the top-left
    // corner of its cell, counter-clockwise on the screen, in whole tenths of a degree.
    const int tenths = Angle == 0.0 ? 0 : TruncClamped(Angle * 10.0, -3600000, 3600000);
    if (tenths == 0) {
        painter.drawText(px + dx, py + dy + metrics.ascent(), DisplayText);
        return;
    }
    const QTransform saved = painter.worldTransform();
    QTransform turn = saved;
    turn.translate(px + dx, py + dy);
    turn.rotate(-(tenths % 3600) / 10.0);
    painter.setWorldTransform(turn);
    painter.drawText(0, metrics.ascent(), DisplayText);
    painter.setWorldTransform(saved);
}

void TVPolyline::Draw(QPainter& painter, const TCanvasTransform& view) {
    const int n = PointCount();
    if (!Visible || n < 2) return;
    UseHighlightPen(painter, *this);
    UseShapeBrush(painter, *this);
    QVarLengthArray<QPoint, 64> p(n);
    for (int i = 0; i < n; ++i)
        p[i] = view.Pixel(Points[i].x(), Points[i].y());

    if (Type == stSpline) {
        // One cubic segment per pair of neighbours, with tangents from the points around them
        // (the ends mirrored).
        QPainterPath path(p[0]);
        for (int i = 0; i + 1 < n; ++i) {
            const QPointF p1 = p[i];
            const QPointF p2 = p[i + 1];
            const QPointF p0 = i > 0 ? QPointF(p[i - 1]) : 2 * p1 - p2;
            const QPointF p3 = i + 2 < n ? QPointF(p[i + 2]) : 2 * p2 - p1;
            path.cubicTo(ControlPoint(p1, p2, p0, 0.5 / 3.0), ControlPoint(p2, p1, p3, 0.5 / 3.0), p2);
        }
        UseNoBrush(painter);
        painter.drawPath(path);
    } else if (Type == stArc && n == 3) {
        // The middle vertex steers the curve; the curve does not pass through it.
        QPainterPath path(p[0]);
        path.cubicTo(ControlPoint(p[0], p[1], p[0], 2.0 / 3.0), ControlPoint(p[2], p[1], p[2], 2.0 / 3.0),
                     p[2]);
        UseNoBrush(painter);
        painter.drawPath(path);
    } else if (Closed && n > 2) {
        painter.drawPolygon(p.data(), n, Qt::OddEvenFill);
    } else {
        painter.drawPolyline(p.data(), n);
    }
}

} // namespace varnel
