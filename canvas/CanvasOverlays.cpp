// Overlays painted over the back buffer on every paint: the distance measure, depth and event
// labels, the depth/speed box and the status box. They are not shapes: never saved, selected or
// part of the back buffer, so changing them only invalidates.
#include "canvas/CanvasPainting.h"
#include "canvas/VarnelCanvas.h"
#include "platform/ColorQt.h"
#include "platform/FieldLines.h"
#include "platform/NumberText.h"
#include "platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

// When the list grows past kMaxDepthLabels, the oldest kDroppedDepthLabels labels are erased
// together, so the erase runs once per 1000 additions rather than on every addition past the cap.
constexpr size_t kMaxDepthLabels = 10000;
constexpr size_t kDroppedDepthLabels = 1000;
// Read in place of a null OverlaySource, so the overlay code reads through one reference without
// checking for null.
const TCanvasOverlaySource kNoOverlaySource;
// The precision of the overlays' fixed-point texts.
constexpr int kStatusPrecision = 10;

// (value + 1) mod 4, for any stored value.
int NextCorner(int value) {
    // Widening to long long keeps value + 1 from overflowing at INT_MAX. The C++ remainder keeps
    // the dividend's sign, so negatives are shifted up: -2 gives -1 % 4 = -1, which becomes 3.
    const int next = static_cast<int>((static_cast<long long>(value) + 1) % 4);
    return next < 0 ? next + 4 : next;
}

// Both the layout used for hit tests and sizing and the painting use this font, so the box that is
// tested matches the box that is drawn.
QFont StatusFont() {
    return CanvasFont(QStringLiteral("Consolas"), 12, true, false, QFont::Monospace);
}

// The most lines the status box breaks its text onto.
constexpr int kStatusBoxLines = 2;
// The room the status box keeps around its text, and between its text and the control's edges
// (more at the bottom).
constexpr int kStatusBoxPadding = 6;
// The bottom margin is larger than the other three, so a box in a bottom corner sits 10 pixels
// above the edge instead of 8.
constexpr int kStatusBoxMargin = 8;
constexpr int kStatusBoxBottomMargin = 10;

// Top-left corner of a text of tw x th pixels in the status box's corner on a W x H control:
// 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
QPoint StatusCorner(int position, int tw, int th, int W, int H) {
    // Any position outside 1..3 falls to the top-left case. For example, W = 800 and tw = 200 give
    // right = 800 - 200 - 8 = 592.
    const int left = kStatusBoxMargin, top = kStatusBoxMargin;
    const int right = W - tw - kStatusBoxMargin, bottom = H - th - kStatusBoxBottomMargin;
    switch (position) {
    case 1:
        return QPoint(right, top);
    case 2:
        return QPoint(right, bottom);
    case 3:
        return QPoint(left, bottom);
    default:
        return QPoint(left, top);
    }
}

// The room the status box leaves beside its text on a control: its own and its corner's margins.
constexpr int kStatusBoxBeside = 2 * (kStatusBoxMargin + kStatusBoxPadding);

// The height of `lines` lines of the status box's text.
int StatusTextHeight(const QFontMetrics& metrics, qsizetype lines) {
    // n lines take (n - 1) line spacings plus one line height, and zero lines count as one. For
    // example, spacing 15 and height 14 give 15 + 14 = 29 pixels for two lines.
    return metrics.lineSpacing() * static_cast<int>(std::max<qsizetype>(lines, 1) - 1) + metrics.height();
}

// Writes each label's text centred on its pixel, skipping labels well outside the control.
template <typename Labels, typename TextOf>
void DrawCentredLabels(QPainter& painter, const TCanvasTransform& view, const Labels& labels, TextOf textOf) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int th = metrics.height();
    for (const auto& label : labels) {
        const QPoint p = view.Pixel(label.X, label.Y);
        // Labels up to 50 pixels beyond the sides or 20 beyond the top and bottom are still drawn,
        // so text whose centre lies just off the control still shows its visible part.
        if (p.x() < -50 || p.x() > view.Width + 50 || p.y() < -20 || p.y() > view.Height + 20) continue;
        const QString text = textOf(label);
        // Half the text's advance and half its height are taken off, so the label's pixel falls at
        // the middle of the text.
        TextOutTopLeft(painter, p.x() - metrics.horizontalAdvance(text) / 2, p.y() - th / 2, text);
    }
}

// The status box's text laid out in a control of `W` x `H` pixels: its lines, where the first
// begins, the distance between two lines and the box around them.
struct TStatusBoxLayout {
    // The lines FieldLines broke the text into, at most kStatusBoxLines of them.
    QStringList lines;
    QPoint at;
    int lineSpacing = 0;
    // The text's extent grown by kStatusBoxPadding on every side.
    QRect box;
};

// Empty text returns the default layout, whose QRect is invalid and contains no point, so the hit
// test fails and no box is painted.
TStatusBoxLayout LayOutStatusBox(const QString& text, const QFontMetrics& metrics, int position, int W,
                                 int H) {
    TStatusBoxLayout layout;
    if (text.isEmpty()) return layout;
    const auto advance = [&](const QString& line) { return metrics.horizontalAdvance(line); };
    // The width left for text is the control's width minus both margins and both paddings.
    layout.lines = FieldLines(text, W - kStatusBoxBeside, kStatusBoxLines, advance);
    int tw = 0;
    // The text width is that of the widest broken line, which sets how far the box reaches.
    for (const QString& line : layout.lines)
        tw = std::max(tw, advance(line));
    layout.lineSpacing = metrics.lineSpacing();
    const int th = StatusTextHeight(metrics, layout.lines.size());
    layout.at = StatusCorner(position, tw, th, W, H);
    const int p = kStatusBoxPadding;
    // For example, at = (8, 8), tw = 100 and th = 29 give a box from (2, 2) to (114, 43).
    layout.box = QRect(layout.at - QPoint(p, p), layout.at + QPoint(tw + p, th + p));
    return layout;
}

} // namespace

// ---- state

void TVarnelCanvas::StartDistanceMeasure(double x, double y) {
    // Both ends start at the pressed point with distance 0, so the first paint shows only the
    // start dot and the crosshair. The bearing is not reset here.
    Measuring = true;
    MeasureStartX = MeasureEndX = x;
    MeasureStartY = MeasureEndY = y;
    MeasureDistance = 0.0;
    update();
}

void TVarnelCanvas::UpdateDistanceMeasure(double x, double y, double distance, double bearing) {
    // Calls made before a measure starts, or after it ends, are ignored. The distance and bearing
    // are taken from the caller as given and are not derived from the two points.
    if (!Measuring) return;
    MeasureEndX = x;
    MeasureEndY = y;
    MeasureDistance = distance;
    MeasureBearing = bearing;
    update();
}

void TVarnelCanvas::EndDistanceMeasure() {
    // The measure points are kept, but DrawDistanceOverlay draws nothing while Measuring is false.
    Measuring = false;
    update();
}

// A label is rejected if it lies closer than DepthLabelMinSpacing, in world units, to any kept
// label. The check scans every kept label. With a spacing of 0 or less nothing is rejected, so
// repeated points are all added.
void TVarnelCanvas::AddDepthLabel(double x, double y, double depth) {
    for (const DepthLabel& label : DepthLabels)
        if (std::sqrt((x - label.X) * (x - label.X) + (y - label.Y) * (y - label.Y)) < DepthLabelMinSpacing)
            return;
    DepthLabels.push_back({x, y, depth});
    // After the trim, 9001 labels remain.
    if (DepthLabels.size() > kMaxDepthLabels)
        DepthLabels.erase(DepthLabels.begin(), DepthLabels.begin() + kDroppedDepthLabels);
    update();
}

void TVarnelCanvas::ClearDepthLabels() {
    DepthLabels.clear();
    update();
}

// The new settings apply to the labels already kept, at the next paint.
void TVarnelCanvas::SetDepthLabelSettings(bool show, double minSpacing, const QString& fontName, int fontSize,
                                          TColor colour) {
    DepthLabelShow = show;
    DepthLabelMinSpacing = minSpacing;
    DepthLabelFace = fontName;
    DepthLabelSize = fontSize;
    DepthLabelTextColor = colour;
    update();
}

// Event labels have neither a spacing check nor a cap, unlike depth labels.
void TVarnelCanvas::AddEventLabel(double x, double y, int number) {
    EventLabels.push_back({x, y, number});
    update();
}

void TVarnelCanvas::ClearEventLabels() {
    EventLabels.clear();
    update();
}

// A depth of 0 or less is left out of the text even while show is true; see DepthSpeedText.
void TVarnelCanvas::SetCurrentDepth(double hf, double lf, bool show) {
    CurrentHF = hf;
    CurrentLF = lf;
    ShowCurrentDepth = show;
    update();
}

void TVarnelCanvas::SetCurrentSpeed(double knots, bool show) {
    CurrentSpeedKnots = knots;
    ShowCurrentSpeed = show;
    update();
}

void TVarnelCanvas::ToggleDepthSpeedDisplayMode() {
    // Steps the box through modes 0..3, which DrawCurrentDepthOverlay maps to bottom-left,
    // bottom-right, top-right and top-left.
    DepthSpeedDisplayMode = NextCorner(DepthSpeedDisplayMode);
    update();
}

void TVarnelCanvas::ToggleGGAOverlayPosition() {
    // Steps the box through the corners 0..3 that StatusCorner places: top-left, top-right,
    // bottom-right, bottom-left.
    GGAOverlayPosition = NextCorner(GGAOverlayPosition);
    update();
}

bool TVarnelCanvas::IsPointInGGAOverlay(int x, int y) const {
    const TCanvasOverlaySource& source = OverlaySource ? *OverlaySource : kNoOverlaySource;
    // The layout is rebuilt from the current text and size, the same way DrawGGAOverlay lays it
    // out, so a click is tested against the box as it was last drawn.
    return GGAOverlayBox(source.GGAOverlayText()).contains(x, y);
}

QRect TVarnelCanvas::GGAOverlayBox(const QString& text) const {
    return LayOutStatusBox(text, QFontMetrics(StatusFont()), GGAOverlayPosition, width(), height()).box;
}

QStringList TVarnelCanvas::GGAOverlayLines(const QString& text) const {
    return LayOutStatusBox(text, QFontMetrics(StatusFont()), GGAOverlayPosition, width(), height()).lines;
}

// Gives the control size that shows the whole text. Its width is the width FieldLinesWidth needs
// for at most kStatusBoxLines lines, and its height comes from the lines FieldLines makes at that
// width. Empty text needs no room.
QSize TVarnelCanvas::GGAOverlayRoom(const QString& text) {
    if (text.isEmpty()) return {};
    const QFontMetrics metrics(StatusFont());
    const auto advance = [&](const QString& line) { return metrics.horizontalAdvance(line); };
    const int tw = FieldLinesWidth(text, kStatusBoxLines, advance);
    const int th = StatusTextHeight(metrics, FieldLines(text, tw, kStatusBoxLines, advance).size());
    // Below the text in a bottom corner: the margin; above it: the box's padding.
    return {tw + kStatusBoxBeside, th + kStatusBoxBottomMargin + kStatusBoxPadding};
}

// ---- painting

void TVarnelCanvas::DrawDistanceOverlay(QPainter& painter) {
    // Everything here works in pixels. The circle is centred on the start point and passes through
    // the current end.
    if (!Measuring) return;
    const TCanvasTransform view = ViewTransform();
    const QPoint p1 = view.Pixel(MeasureStartX, MeasureStartY);
    const QPoint p2 = view.Pixel(MeasureEndX, MeasureEndY);
    const double dx = static_cast<double>(p2.x()) - p1.x(), dy = static_cast<double>(p2.y()) - p1.y();
    // The radius is truncated to whole pixels. When both ends fall on the same pixel, r is 0 and
    // no circle is drawn.
    const double r = std::trunc(std::sqrt(dx * dx + dy * dy));
    const double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();

    const QColor red = ToQColor(clRed);
    UsePen(painter, red, 2);
    UseNoBrush(painter);
    if (r > 0) BoxEllipse(painter, x1 - r, y1 - r, x1 + r, y1 + r);
    UseBrush(painter, red, bsSolid);
    // A filled 8-pixel red dot marks the start, with a blue crosshair of 8-pixel arms at the end.
    BoxEllipse(painter, x1 - 4, y1 - 4, x1 + 4, y1 + 4);
    UsePen(painter, ToQColor(clBlue), 2);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    painter.drawLine(QPointF(x2 - 8, y2), QPointF(x2 + 8, y2));
    painter.drawLine(QPointF(x2, y2 - 8), QPointF(x2, y2 + 8));

    painter.setFont(CanvasFont(QStringLiteral("Arial"), 11, true));
    const QFontMetrics metrics = painter.fontMetrics();
    // The distance is written with 2 decimals and a metre suffix. The bearing is written with 1
    // decimal and a degree sign.
    const QString t1 = FixedQText(MeasureDistance, 2, kStatusPrecision) + QStringLiteral(" m");
    const QString t2 = FixedQText(MeasureBearing, 1, kStatusPrecision) + QChar(0x00B0);
    const int w1 = metrics.horizontalAdvance(t1), w2 = metrics.horizontalAdvance(t2);
    const int w = std::max(w1, w2);
    const int th = metrics.height();
    // The text box is centred over the line's midpoint and starts 30 pixels above it.
    const double mx = x1 + std::trunc(dx / 2);
    const double ty = y1 + std::trunc(dy / 2) - 30;
    UsePen(painter, ToQColor(clBlack), 1);
    UseBrush(painter, ToQColor(clYellow), bsSolid);
    // The yellow box is 8 pixels wider than the longer text on each side, and tall enough for both
    // lines and their gaps.
    BoxRectangle(painter, mx - w / 2 - 8, ty - 2, mx + w / 2 + 8, ty + 2 * th + 6);
    UseNoBrush(painter);
    // The double coordinates are clamped into int range before the text position is taken as whole
    // pixels.
    const int tx = TruncClamped(mx, -1000000000, 1000000000), tyi = TruncClamped(ty, -1000000000, 1000000000);
    TextOutTopLeft(painter, tx - w1 / 2, tyi, t1);
    UsePen(painter, ToQColor(clNavy), 1);
    // The distance line is drawn with the black pen and the bearing line in navy.
    TextOutTopLeft(painter, tx - w2 / 2, tyi + th + 2, t2);
}

void TVarnelCanvas::DrawDepthLabelsOverlay(QPainter& painter) {
    // Labels are still kept while hidden, so showing them again brings back every label.
    if (!DepthLabelShow || DepthLabels.empty()) return;
    painter.setFont(CanvasFont(DepthLabelFace, DepthLabelSize));
    UsePen(painter, ToQColor(DepthLabelTextColor), 1);
    UseNoBrush(painter);
    DrawCentredLabels(painter, ViewTransform(), DepthLabels,
                      [](const DepthLabel& l) { return FixedQText(l.Depth, 1, kStatusPrecision); });
}

void TVarnelCanvas::DrawEventLabelsOverlay(QPainter& painter) {
    if (EventLabels.empty()) return;
    const TCanvasOverlaySource& source = OverlaySource ? *OverlaySource : kNoOverlaySource;
    // The font size and colour come from the overlay source on each paint.
    painter.setFont(CanvasFont(QStringLiteral("Arial"), source.EventLabelFontSize(), true));
    UsePen(painter, ToQColor(source.EventLabelColor()), 1);
    UseNoBrush(painter);
    DrawCentredLabels(painter, ViewTransform(), EventLabels,
                      [](const EventLabel& l) { return QString::number(l.Number); });
}

// Builds "HF: … m  LF: … m  … kn", leaving out a part whose flag is off or whose depth is 0 or
// less. Two spaces separate the parts.
QString TVarnelCanvas::DepthSpeedText() const {
    QString s;
    if (ShowCurrentDepth && CurrentHF > 0) {
        s = QStringLiteral("HF: ") + FixedQText(CurrentHF, 2, kStatusPrecision) + QStringLiteral(" m");
        // The LF depth is shown only together with an HF depth.
        if (CurrentLF > 0)
            s += QStringLiteral("  LF: ") + FixedQText(CurrentLF, 2, kStatusPrecision) + QStringLiteral(" m");
    }
    if (ShowCurrentSpeed) {
        if (!s.isEmpty()) s += QStringLiteral("  ");
        s += FixedQText(CurrentSpeedKnots, 1, kStatusPrecision) + QStringLiteral(" kn");
    }
    return s;
}

void TVarnelCanvas::DrawCurrentDepthOverlay(QPainter& painter) {
    const QString s = DepthSpeedText();
    // With no depth and no speed to show, no box is drawn.
    if (s.isEmpty()) return;

    // Uses the depth labels' face, 4 points larger and bold.
    painter.setFont(CanvasFont(DepthLabelFace, DepthLabelSize + 4, true));
    const QFontMetrics metrics = painter.fontMetrics();
    const int tw = metrics.horizontalAdvance(s), th = metrics.height();
    const int W = width(), H = height();
    // Mode 0, and any value outside 1..3, puts the box bottom-left, 10 pixels from the edges.
    QPoint c(10, H - th - 10);
    if (DepthSpeedDisplayMode == 1) c = QPoint(W - tw - 10, H - th - 10);
    if (DepthSpeedDisplayMode == 2) c = QPoint(W - tw - 10, 10);
    if (DepthSpeedDisplayMode == 3) c = QPoint(10, 10);

    const QColor colour = ToQColor(DepthLabelTextColor);
    UsePen(painter, colour, 1);
    UseBrush(painter, ToQColor(clWhite), bsSolid);
    // White rounded box reaching 6 pixels beyond the text, outlined in the text colour.
    BoxRoundRect(painter, c.x() - 6, c.y() - 6, c.x() + tw + 6, c.y() + th + 6, 6, 6);
    UseNoBrush(painter);
    TextOutTopLeft(painter, c.x(), c.y(), s);
}

void TVarnelCanvas::DrawCurrentSpeedOverlay(QPainter&) {}

void TVarnelCanvas::DrawGGAOverlay(QPainter& painter) {
    const TCanvasOverlaySource& source = OverlaySource ? *OverlaySource : kNoOverlaySource;
    const QString text = source.GGAOverlayText();
    // With no text there is no box, which matches IsPointInGGAOverlay finding no hit.
    if (text.isEmpty()) return;
    painter.setFont(StatusFont());
    const TStatusBoxLayout layout =
        LayOutStatusBox(text, painter.fontMetrics(), GGAOverlayPosition, width(), height());

    // Box by fix quality: 1 red (white text where it reads, else black), 2 aqua, 4 and 7 lime,
    // anything else yellow.
    TColor box = clYellow, ink = clBlack;
    // Box colour follows the source's fix quality.
    switch (source.GGAFixQuality()) {
    case 1:
        box = clRed;
        ink = clWhite;
        break;
    case 2:
        box = clAqua;
        break;
    case 4:
    case 7:
        box = clLime;
        break;
    default:
        break;
    }
    UsePen(painter, ToQColor(box), 1);
    UseBrush(painter, ToQColor(box), bsSolid);
    const QRect& r = layout.box;
    // QRect's right() and bottom() are inclusive, so the drawn box covers the same pixels that the
    // hit test's contains() accepts.
    BoxRoundRect(painter, r.left(), r.top(), r.right(), r.bottom(), 6, 6);
    UseNoBrush(painter);
    UsePen(painter, ReadableOn(ToQColor(box), ToQColor(ink)), 1);
    // Each line is drawn lineSpacing pixels below the previous one, starting at the layout's text
    // corner.
    for (qsizetype i = 0; i < layout.lines.size(); ++i)
        TextOutTopLeft(painter, layout.at.x(), layout.at.y() + static_cast<int>(i) * layout.lineSpacing,
                       layout.lines[i]);
}

} // namespace varnel
