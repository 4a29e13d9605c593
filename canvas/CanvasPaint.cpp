// Painting: the back buffer (background, grid, shapes) redrawn only when Dirty or resized, the
// rubber band of the operation under way and the overlays drawn over it on every paint.
#include "canvas/CanvasPainting.h"
#include "canvas/VarnelCanvas.h"
#include "platform/ColorQt.h"
#include "platform/NumberText.h"

#include <QLine>
#include <QPaintEvent>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace varnel {
namespace {

// Counts every shape drawn in one pass, texts included. Reaching this count ends the pass.
constexpr int kMaxDrawnShapes = 500000;
// How far beyond the control, in pixels, a line may reach and still be drawn with others.
constexpr int kBatchedLineReach = 16384;
// A batch is handed to the painter once it reaches this many lines.
constexpr size_t kLinesPerCall = 1024;
// A grid axis needing more lines than this (a fixed step far below the view's scale) is left
// out; the bound also ends the loop where x + step == x at large coordinates.
constexpr int kMaxGridLines = 1000;

// The grid values first .. last of one axis: first + i·step while ≤ last; empty when there would
// be more than kMaxGridLines of them.
std::vector<double> GridValues(double first, double last, double step) {
    // Example: first = -100, last = 250, step = 100 give -100, 0, 100, 200, and 300 ends the loop.
    // A NaN value fails v <= last at once. If 1001 values all pass, the empty vector is returned.
    std::vector<double> values;
    for (int i = 0; i <= kMaxGridLines; ++i) {
        const double v = first + i * step;
        if (!(v <= last)) return values;
        values.push_back(v);
    }
    return {};
}

// The class library's FormatFloat with the patterns "0.#" (1 decimal) and "0.###" (3 decimals):
// rounded to at most that many decimals, without trailing zeros.
QString FormatGridNumber(double value, int decimals) {
    // Zeros are stripped only from fixed text that has a decimal point and no exponent. For
    // example, "2.50" becomes "2.5", "3.000" becomes "3", and "-0.000" becomes "-0" and then "0".
    std::string text = FloatToStrF(value, TFloatFormat::ffFixed, 18, decimals);
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        if (text == "-0") text = "0";
    }
    return QString::fromStdString(text);
}

} // namespace

// Rounds span / count to 1, 2, 5 or 10 times a power of ten. For example, 1234 / 8 = 154.25 gives
// p = 100 and m = 1.5425, so the step is 200. A span that is not positive (NaN included), or a
// count of 0 or less, gives 1.
double NiceGridStep(double span, int count) {
    if (!(span > 0) || count <= 0) return 1.0;
    const double raw = span / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / p;
    if (m < 1.5) return p;
    if (m < 3.5) return p * 2;
    if (m < 7.5) return p * 5;
    return p * 10;
}

void TVarnelCanvas::DrawAllShapes() {
    // The buffer is null while the control has no area, and then nothing is drawn.
    if (BackBuffer.isNull()) return;
    QPainter painter(&BackBuffer);
    DrawAllShapes(painter);
}

void TVarnelCanvas::DrawAllShapes(QPainter& painter) {
    // The table is indexed by layer id 0..NextLayerId. A shape whose layer id falls outside that
    // range, or has no visible layer, is skipped.
    std::vector<char> layerShown(static_cast<size_t>(std::max(0, NextLayerId) + 1), 0);
    for (const auto& layer : Layers)
        if (layer->Visible && layer->Id >= 0 && layer->Id <= NextLayerId) layerShown[layer->Id] = 1;
    auto onShownLayer = [&](const TVShape& s) {
        return s.Layer >= 0 && s.Layer <= NextLayerId && layerShown[s.Layer] != 0;
    };
    auto meetsWindow = [&](const TShapeBox& b) {
        // Boxes that only touch the window's edge still count as meeting it.
        return !(b.MaxX < WorldLeft || b.MinX > WorldRight || b.MaxY < WorldBottom || b.MinY > WorldTop);
    };

    const int w = std::max(1, width());
    const int h = std::max(1, height());
    double spanX = WorldRight - WorldLeft;
    if (spanX <= 0) spanX = 1.0;
    // Only the horizontal span sets the scale. A span of 0 or less is taken as 1 world unit.
    const double upp = spanX / w; // world units per pixel, for both axes
    // A non-rectangle whose box is smaller than half a pixel in both directions is skipped.
    const double half = upp * 0.5;
    const TCanvasTransform view(WorldLeft, WorldRight, WorldTop, WorldBottom, w, h);

    // Consecutive lines of one pen go to the painter in one call, which strokes each of them as
    // drawLine would. Lines reaching far beyond the control are drawn one by one.
    std::vector<QLine> lines;
    QColor linesColour;
    int linesWidth = 0;
    const auto flushLines = [&] {
        if (lines.empty()) return;
        UsePen(painter, linesColour, linesWidth);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        lines.clear();
    };
    // A line with an end more than 16384 pixels beyond the control on either axis goes through its
    // shape's own Draw instead of the batch.
    const auto nearControl = [w, h](const QPoint& p) {
        return std::abs(p.x()) <= kBatchedLineReach + w && std::abs(p.y()) <= kBatchedLineReach + h;
    };
    // A line of the batch's pen joins it; any other line or shape draws the batch first.
    const auto batched = [&](TVShape& s) {
        // The dynamic_cast keeps a shape typed stLine that is not a TVLine out of the batch.
        const auto* line = s.Type == stLine ? dynamic_cast<const TVLine*>(&s) : nullptr;
        if (!line) return false;
        const QPoint p1 = view.Pixel(line->X1, line->Y1), p2 = view.Pixel(line->X2, line->Y2);
        if (!nearControl(p1) || !nearControl(p2)) return false;
        // The pen TVLine::Draw takes while the colour is swapped for contrast.
        const QColor colour = ToQColor(line->Selected ? clRed : GetContrastColor(line->PenFg));
        const int width = std::max(0, line->Selected ? line->PenWidth + 1 : line->PenWidth);
        // A change of colour or width draws the batch first, so every batch is stroked with a
        // single pen.
        if (!lines.empty() && (colour != linesColour || width != linesWidth)) flushLines();
        linesColour = colour;
        linesWidth = width;
        lines.emplace_back(p1, p2);
        if (lines.size() >= kLinesPerCall) flushLines();
        return true;
    };

    int drawn = 0;
    // PenFg is swapped for its contrast colour only while Draw runs, then restored, so the stored
    // shape is unchanged. Returns false once kMaxDrawnShapes is reached, after drawing the pending
    // lines.
    auto draw = [&](TVShape& s) {
        if (!batched(s)) {
            flushLines();
            const TColor pen = s.PenFg;
            s.PenFg = GetContrastColor(pen);
            s.Draw(painter, view);
            s.PenFg = pen;
        }
        if (++drawn < kMaxDrawnShapes) return true;
        flushLines();
        return false;
    };

    // Only the runs of shapes whose box meets the window hold shapes that the tests below let through.
    ShapeRuns.Update(Shapes);
    std::vector<std::pair<size_t, size_t>> runs;
    ShapeRuns.ForEachRunMeeting(WorldLeft, WorldRight, WorldBottom, WorldTop,
                                [&runs](size_t begin, size_t end) {
                                    if (!runs.empty() && runs.back().second == begin)
                                        runs.back().second = end;
                                    else
                                        runs.emplace_back(begin, end);
                                });

    // Starts far off the control, so the first point is drawn.
    int lastPointX = -9999, lastPointY = -9999;
    for (const auto& [begin, end] : runs) {
        for (size_t i = begin; i < end; ++i) {
            TVShape& s = *Shapes[i];
            if (s.Type == stText || !s.Visible || !onShownLayer(s)) continue;
            const TShapeBox b = s.Bounds();
            if (!meetsWindow(b)) continue;
            if (s.Type == stPoint) {
                if (const auto* point = dynamic_cast<const TVPoint*>(&s)) {
                    // Points within 3 pixels of the last drawn one add nothing to a survey track.
                    const int px = TruncClamped((point->X - WorldLeft) / upp, -1000000000, 1000000000);
                    const int py = TruncClamped((WorldTop - point->Y) / upp, -1000000000, 1000000000);
                    // Example: the last drawn point is at (100, 50). A point at (102, 48) is
                    // skipped, while one at (103, 50) is drawn and becomes the new reference.
                    if (px - lastPointX > -3 && px - lastPointX < 3 && py - lastPointY > -3 &&
                        py - lastPointY < 3)
                        continue;
                    lastPointX = px;
                    lastPointY = py;
                    if (!draw(s)) return;
                    continue;
                }
            }
            if (s.Type != stRectangle && b.MaxX - b.MinX < half && b.MaxY - b.MinY < half) continue;
            if (!draw(s)) return;
        }
    }
    // The lines still batched are drawn before any text, so the texts cover them.
    flushLines();
    // Texts lie above every other shape.
    for (const auto& [begin, end] : runs) {
        for (size_t i = begin; i < end; ++i) {
            TVShape& s = *Shapes[i];
            if (s.Type != stText || !s.Visible || !onShownLayer(s) || !meetsWindow(s.Bounds())) continue;
            if (!draw(s)) return;
        }
    }
}

void TVarnelCanvas::DrawGrid() {
    if (BackBuffer.isNull()) return;
    QPainter painter(&BackBuffer);
    DrawGrid(painter);
}

void TVarnelCanvas::DrawGrid(QPainter& painter) {
    if (!GridVisible) return;
    // A world size of zero, a negative size or NaN draws no grid.
    if (!(GetWorldWidth() > 0) || !(GetWorldHeight() > 0)) return;
    // The automatic step comes from the width and is used on both axes. Fixed spacing is used only
    // when auto scale is off and both spacings are positive.
    double stepX = NiceGridStep(GetWorldWidth(), 8);
    double stepY = stepX;
    if (!GridAutoScale && GridSpacingX > 0 && GridSpacingY > 0) {
        stepX = GridSpacingX;
        stepY = GridSpacingY;
    }
    // The first value is the multiple of the step at or left of WorldLeft. For example, WorldLeft
    // = 130 and step = 50 give 100, 150, 200 and so on.
    const std::vector<double> xs = GridValues(std::floor(WorldLeft / stepX) * stepX, WorldRight, stepX);
    const std::vector<double> ys = GridValues(std::floor(WorldBottom / stepY) * stepY, WorldTop, stepY);
    const TCanvasTransform view = ViewTransform();
    const int W = width(), H = height();

    UsePen(painter, ToQColor(GridColor), 1, Qt::DotLine);
    UseNoBrush(painter);
    for (double x : xs)
        painter.drawLine(view.Pixel(x, WorldTop), view.Pixel(x, WorldBottom));
    for (double y : ys)
        painter.drawLine(view.Pixel(WorldLeft, y), view.Pixel(WorldRight, y));

    UsePen(painter, ToQColor(clBlack), 1);
    painter.setFont(CanvasFont(QStringLiteral("Tahoma"), 8));
    const QFontMetrics metrics = painter.fontMetrics();
    const QColor white = ToQColor(clWhite);
    // Steps of 1 or more are labelled with at most 1 decimal, smaller steps with at most 3.
    const int decimalsX = stepX >= 1 ? 1 : 3;
    const int decimalsY = stepY >= 1 ? 1 : 3;
    for (double x : xs) {
        const int px = view.PixelX(x);
        // Only x labels whose centre lies more than 4 pixels from the left edge and at least 50
        // pixels from the right edge are written.
        if (px <= 4 || px > W - 50) continue;
        const QString text = FormatGridNumber(x, decimalsX);
        const int tw = metrics.horizontalAdvance(text), th = metrics.height();
        const int hw = tw / 2;
        // White backing strip on the bottom edge, 2 pixels wider than the text on each side.
        BoxFill(painter, px - hw - 2, H - th - 4, px + hw + 2, H - 2, white);
        TextOutTopLeft(painter, px - hw, H - th - 3, text);
    }
    for (double y : ys) {
        const int py = view.PixelY(y);
        // Only y labels more than 14 pixels below the top and at least 20 pixels above the bottom
        // are written.
        if (py <= 14 || py > H - 20) continue;
        const QString text = FormatGridNumber(y, decimalsY);
        const int tw = metrics.horizontalAdvance(text), th = metrics.height();
        const int hh = th / 2;
        BoxFill(painter, 2, py - hh - 1, tw + 6, py + hh + 1, white);
        TextOutTopLeft(painter, 4, py - hh, text);
    }

    // The red axes are drawn only when the origin lies strictly inside the view.
    if (WorldLeft < 0 && 0 < WorldRight && WorldBottom < 0 && 0 < WorldTop) {
        const QPoint origin = view.Pixel(0, 0);
        UsePen(painter, ToQColor(clRed), 1);
        painter.drawLine(0, origin.y(), W, origin.y());
        painter.drawLine(origin.x(), 0, origin.x(), H);
    }
    UseNoBrush(painter);
}

void TVarnelCanvas::DrawRubberBand(QPainter& painter) {
    if (!RubberBandActive || !DrawingActive) return;
    const TCanvasTransform view = ViewTransform();
    const QPoint p1 = view.Pixel(StartX, StartY);
    const QPoint p2 = view.Pixel(CurrentX, CurrentY);
    const QPainter::CompositionMode mode = painter.compositionMode();
    // XOR with white inverts the pixels under the band, so it shows on any colour. The previous
    // mode is restored at the end, so the overlays drawn after it paint normally.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    UsePen(painter, ToQColor(clWhite), 1);
    UseNoBrush(painter);
    switch (CurrentAction) {
    case stRectangle:
    case stEllipseMode:
    // These actions drag a box from the start point to the cursor.
    case -3:
    case -1:
        BoxRectangle(painter, p1.x(), p1.y(), p2.x(), p2.y());
        break;
    case stLine:
        painter.drawLine(p1, p2);
        break;
    case stPolyline:
    case stPolygon:
    case stSpline:
    case stArc:
        // The chain runs through the construction points, then to the cursor, and a polygon closes
        // back to its first point.
        if (ConstructionShape && ConstructionShape->PointCount() > 0) {
            QPolygon chain;
            for (const QPointF& v : ConstructionShape->Points)
                chain << view.Pixel(v.x(), v.y());
            const QPoint first = chain.first();
            chain << p2;
            if (CurrentAction == stPolygon) chain << first;
            painter.drawPolyline(chain);
        }
        break;
    case stCircle: {
        // The world radius is turned into pixels through the x offset alone, so the circle is
        // round even when the two axes scale differently.
        const double r = std::hypot(CurrentX - StartX, CurrentY - StartY);
        const QPoint q = view.Pixel(StartX + r, StartY + r);
        const double rp = std::abs(static_cast<double>(q.x()) - p1.x());
        BoxEllipse(painter, p1.x() - rp, p1.y() - rp, p1.x() + rp, p1.y() + rp);
        break;
    }
    default:
        break;
    }
    painter.setCompositionMode(mode);
}

void TVarnelCanvas::PaintFrame(QPainter& painter) {
    const int w = width(), h = height();
    // The cached image is rebuilt only when Dirty is set or the size has changed. When the size is
    // unchanged, the existing image is refilled instead of reallocated.
    if (Dirty || BackBuffer.width() != w || BackBuffer.height() != h) {
        if (w > 0 && h > 0) {
            if (BackBuffer.size() != QSize(w, h)) BackBuffer = QImage(w, h, QImage::Format_RGB32);
            BackBuffer.fill(ToQColor(BackColor));
            QPainter back(&BackBuffer);
            // GridOnTop 0 puts the grid under the shapes and 1 puts it over them. Any other value
            // draws no grid.
            if (GridOnTop == 0) DrawGrid(back);
            DrawAllShapes(back);
            if (GridOnTop == 1) DrawGrid(back);
        } else {
            // A control with no area leaves the buffer null, so the DrawAllShapes and DrawGrid
            // wrappers return at once.
            BackBuffer = QImage();
        }
        Dirty = false;
    }
    if (!BackBuffer.isNull()) painter.drawImage(0, 0, BackBuffer);
    // The rubber band and the overlays are drawn fresh on every paint, over the cached image.
    DrawRubberBand(painter);
    DrawDistanceOverlay(painter);
    DrawDepthLabelsOverlay(painter);
    DrawEventLabelsOverlay(painter);
    DrawCurrentDepthOverlay(painter);
    DrawCurrentSpeedOverlay(painter);
    DrawGGAOverlay(painter);
}

void TVarnelCanvas::Paint() {
    QPainter painter(this);
    PaintFrame(painter);
}

// Renders the same frame into the caller's image, reallocating it only when its size or format
// differs. A control with no area gives a null image. This may rebuild the back buffer too.
void TVarnelCanvas::RenderFrame(QImage& image) {
    if (width() <= 0 || height() <= 0) {
        image = QImage();
        return;
    }
    if (image.size() != size() || image.format() != QImage::Format_RGB32)
        image = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintFrame(painter);
}

void TVarnelCanvas::paintEvent(QPaintEvent*) {
    Paint();
}

} // namespace varnel
