// Painting of the shapes through a world-to-pixel transform.
#include "canvas/Shapes.h"

#include <QPainter>

namespace varnel {

void TVPoint::Draw(QPainter&, const TCanvasTransform&) {}

void TVLine::Draw(QPainter&, const TCanvasTransform&) {}

void TVCircle::Draw(QPainter&, const TCanvasTransform&) {}

void TVRectangle::Draw(QPainter&, const TCanvasTransform&) {}

void TVEllipse::Draw(QPainter&, const TCanvasTransform&) {}

void TVArc::Draw(QPainter&, const TCanvasTransform&) {}

void TVText::Draw(QPainter&, const TCanvasTransform&) {}

void TVPolyline::Draw(QPainter&, const TCanvasTransform&) {}

} // namespace varnel
