// Drawing primitives with the class library's pixel rules, shared by the shapes, the grid and the
// overlays. A box (x1, y1, x2, y2) covers columns x1 .. x2 − 1 and rows y1 .. y2 − 1, as the
// class library's Rectangle, Ellipse and FillRect draw it; a text is placed by the top-left corner
// of its cell, not by its baseline. Coordinates are taken as doubles so that boxes around clamped
// pixels (±1e9) never overflow.
#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace varnel {

// trunc(v) limited to lo .. hi; NaN gives 0 (or lo when 0 is outside the limits).
inline int TruncClamped(double v, int lo, int hi) {
    if (std::isnan(v)) return 0 < lo ? lo : (0 > hi ? hi : 0);
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

// Pixel height of a font of `points` points on a 96-dpi surface, rounded as the class library
// does (size 12 is 16 pixels); at least 1.
inline int PointsToPixels(int points) {
    const int px = (points * 4 + 1) / 3;
    return px < 1 ? 1 : px;
}

// A font by face and size in points; an unknown face falls back to a font of the same kind.
inline QFont CanvasFont(const QString& face, int points, bool bold = false, bool italic = false,
                        QFont::StyleHint hint = QFont::SansSerif) {
    QFont font(face);
    font.setStyleHint(hint);
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Sets a solid pen of that colour and width unless the painter holds one already (a pen change
// costs more than drawing a short line). Width 0 draws one pixel wide, as width 1 does. Ends and
// joins are round, as the class library's pens draw them, from width 3 on; below that a round end
// looks the same as a square one and costs many times more to fill.
inline void UsePen(QPainter& painter, const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine) {
    if (width < 0) width = 0;
    const QPen& current = painter.pen();
    if (current.style() == style && current.width() == width && current.color() == colour) return;
    const bool round = width >= 3;
    QPen pen(colour, width, style, round ? Qt::RoundCap : Qt::SquareCap,
             round ? Qt::RoundJoin : Qt::BevelJoin);
    painter.setPen(pen);
}

// The brush of a class-library brush style ordinal: 0 solid, 1 clear, 2 horizontal, 3 vertical,
// 4 forward diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross; others clear.
inline void UseBrush(QPainter& painter, const QColor& colour, int style) {
    Qt::BrushStyle qtStyle = Qt::NoBrush;
    switch (style) {
    case 0:
        qtStyle = Qt::SolidPattern;
        break;
    case 2:
        qtStyle = Qt::HorPattern;
        break;
    case 3:
        qtStyle = Qt::VerPattern;
        break;
    case 4:
        qtStyle = Qt::FDiagPattern;
        break;
    case 5:
        qtStyle = Qt::BDiagPattern;
        break;
    case 6:
        qtStyle = Qt::CrossPattern;
        break;
    case 7:
        qtStyle = Qt::DiagCrossPattern;
        break;
    default:
        break;
    }
    const QBrush& current = painter.brush();
    if (current.style() == qtStyle && (qtStyle == Qt::NoBrush || current.color() == colour)) return;
    painter.setBrush(qtStyle == Qt::NoBrush ? QBrush() : QBrush(colour, qtStyle));
}

inline void UseNoBrush(QPainter& painter) {
    if (painter.brush().style() != Qt::NoBrush) painter.setBrush(Qt::NoBrush);
}

// The normalised box (x1, y1, x2, y2) as the rectangle whose outline lies on its first and last
// covered column and row.
inline QRectF OutlineBox(double x1, double y1, double x2, double y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return QRectF(x1, y1, std::max(0.0, x2 - x1 - 1), std::max(0.0, y2 - y1 - 1));
}

// Outline with the pen, interior with the brush.
inline void BoxRectangle(QPainter& painter, double x1, double y1, double x2, double y2) {
    painter.drawRect(OutlineBox(x1, y1, x2, y2));
}

// The ellipse inscribed in the box, outline with the pen, interior with the brush.
inline void BoxEllipse(QPainter& painter, double x1, double y1, double x2, double y2) {
    painter.drawEllipse(OutlineBox(x1, y1, x2, y2));
}

// A rectangle with corners rounded by an ellipse of cornerW x cornerH pixels.
inline void BoxRoundRect(QPainter& painter, double x1, double y1, double x2, double y2, double cornerW,
                         double cornerH) {
    painter.drawRoundedRect(OutlineBox(x1, y1, x2, y2), cornerW / 2, cornerH / 2);
}

// Fills the box (no outline).
inline void BoxFill(QPainter& painter, double x1, double y1, double x2, double y2, const QColor& colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    painter.fillRect(QRectF(x1, y1, x2 - x1, y2 - y1), colour);
}

// Writes the text with the top-left corner of its cell at (x, y) in the painter's font and pen.
inline void TextOutTopLeft(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

} // namespace varnel
