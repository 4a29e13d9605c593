/*
 * Status-bar text: TStatusText is a plain-text QLabel that paints its own text. On one line, it
 * shortens a marked part in the middle and then elides at the right; when wrapping, it shows at
 * most mostLines_ lines. TStatusPanels places its panels side by side. It shares its width with
 * ShareStatusWidth, from each visible panel's one-line width, and gives every panel the height of
 * the most lines any one wraps to. A panel's setText sends a LayoutRequest to its TStatusPanels,
 * whose Arrange recomputes geometry and calls updateGeometry when the height or wanted width
 * changed.
 */
#include "platform/StatusText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace varnel {

TStatusText::TStatusText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TStatusText::setText(const QString& text) {
    setText(text, 0, 0);
}

void TStatusText::setText(const QString& text, qsizetype from, qsizetype length) {
    // Example: a 10-character text with from 12 and length 5 gives partFrom_ 10 and partLength_ 0,
    // so nothing is cut in the middle. The tooltip keeps the whole text, since the painted text
    // may be shortened.
    partFrom_ = std::clamp<qsizetype>(from, 0, text.size());
    partLength_ = std::clamp<qsizetype>(length, 0, text.size() - partFrom_);
    QLabel::setText(text);
    setToolTip(text);
    // A line of panels shares its width anew at once.
    if (auto* line = dynamic_cast<TStatusPanels*>(parentWidget())) {
        QEvent request(QEvent::LayoutRequest);
        // sendEvent is synchronous, so the panels are rearranged before setText returns.
        QCoreApplication::sendEvent(line, &request);
    }
}

void TStatusText::clear() {
    setText(QString());
}

void TStatusText::SetWrapping(bool wrapping) {
    wrapping_ = wrapping;
    update();
}

int TStatusText::TextRoom(int width) const {
    return width - 2 * frameWidth() - 2 * margin();
}

// An empty text still counts as one line. A width below 1 becomes 1, so a squeezed panel still
// lays out rather than looping.
QStringList TStatusText::WrappedLines(const QString& whole, int width) const {
    if (whole.isEmpty()) return {QString()};
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        lines << whole.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

int TStatusText::WholeWidth() const {
    // An empty text needs no width, so ShareStatusWidth gives its panel nothing.
    if (text().isEmpty()) return 0;
    // The text's advance, with a pixel either side for a layout that measures it a little wider.
    return fontMetrics().horizontalAdvance(text()) + 2 + 2 * frameWidth() + 2 * margin();
}

int TStatusText::LinesHeight(int lines) const {
    const QFontMetrics metrics = fontMetrics();
    // Example: three lines take two line spacings plus one font height, plus frame and margins;
    // zero lines count as one.
    return metrics.lineSpacing() * (std::max(lines, 1) - 1) + metrics.height() + 2 * frameWidth() +
           2 * margin();
}

QString TStatusText::ShortenedToFit(const std::function<bool(const QString&)>& fits) const {
    return ShortenInMiddle(text(), partFrom_, partLength_, fits);
}

QStringList TStatusText::ShownLines() const {
    const int room = contentsRect().width() - 2 * margin();
    const QFontMetrics metrics = fontMetrics();
    if (!wrapping_) {
        const QString shortened =
            ShortenedToFit([&](const QString& t) { return metrics.horizontalAdvance(t) <= room; });
        return {metrics.elidedText(shortened, Qt::ElideRight, room)};
    }
    QStringList lines = WrappedLines(room);
    // Too many lines: the marked part is shortened in the middle until the text wraps into
    // mostLines_ lines.
    if (mostLines_ > 0 && lines.size() > mostLines_) {
        lines = WrappedLines(
            ShortenedToFit([&](const QString& t) { return WrappedLines(t, room).size() <= mostLines_; }),
            room);
    }
    if (mostLines_ > 0 && lines.size() > mostLines_) {
        // The lines cover the text: the last one shown holds the rest, shortened.
        const QString rest = lines.mid(mostLines_ - 1).join(QString());
        lines.erase(lines.begin() + (mostLines_ - 1), lines.end());
        lines << fontMetrics().elidedText(rest, Qt::ElideRight, room);
    }
    return lines;
}

QString TStatusText::ShownText() const {
    return ShownLines().join(u'\n');
}

QSize TStatusText::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("W…")) + 2 * frameWidth() + 2 * margin();
    return {least, hint.height()};
}

QSize TStatusText::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    if (const QWidget* bar = parentWidget(); bar && bar->width() > 0)
        hint.setWidth(std::min(hint.width(), std::max(minimumSizeHint().width(), bar->width() / 2)));
    return hint;
}

void TStatusText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QStringList lines = ShownLines();
    // One line keeps the label's vertical alignment. Several lines are stacked one line spacing
    // apart from the top, keeping only the horizontal alignment.
    if (!wrapping_ || lines.size() == 1) {
        style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                              option.palette, isEnabled(), lines.value(0), foregroundRole());
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const Qt::Alignment across =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect row(area.left(), area.top() + i * metrics.lineSpacing(), area.width(), metrics.height());
        style()->drawItemText(&painter, row, across | Qt::AlignTop, option.palette, isEnabled(), lines[i],
                              foregroundRole());
    }
}

QString ShortenInMiddle(const QString& text, qsizetype from, qsizetype length,
                        const std::function<bool(const QString&)>& fits) {
    // A binary search finds the fewest characters to take out of the part [from, from + length).
    // It relies on fits turning true as more is taken out. Example: "abcdefghij" with the whole
    // text as part and 4 out keeps 6 characters: head 3, tail 7, giving "abc…hij". If even the
    // shortest form fails, that form is returned anyway and the caller elides it.
    if (length < 3 || fits(text)) return text;
    // The part with `out` of its characters taken out of the middle; a cut that would split a
    // surrogate pair moves to keep it whole, or out where it is the part's first or last character.
    const auto without = [&](qsizetype out) {
        const qsizetype kept = length - out;
        qsizetype head = from + (kept + 1) / 2;
        qsizetype tail = from + length - kept / 2;
        if (text.at(head - 1).isHighSurrogate()) head += head - 1 > from ? -1 : 1;
        if (tail < text.size() && text.at(tail).isLowSurrogate()) tail += tail < from + length - 1 ? 1 : -1;
        // max(head, tail) keeps a character from appearing twice when the surrogate moves cross.
        return text.left(head) + QChar(0x2026) + text.mid(std::max(head, tail));
    };
    // The fewest characters out that fit, on the way to the most (all but the first and last).
    qsizetype low = 1, high = length - 2;
    if (!fits(without(high))) return without(high);
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(without(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return without(low);
}

// Panels that fit an equal share of what is left get all they need; the rest repeat with the
// remainder. Example: needs {30, 200, 50} and width 200. The equal share 66 takes 30 and 50,
// leaving 120, and 200 > 120 gives {30, 120, 50}. A need of 0 gets 0, and a negative width counts
// as 0.
std::vector<int> ShareStatusWidth(const std::vector<int>& needs, int width) {
    std::vector<int> shares(needs.size(), 0);
    int left = std::max(width, 0);
    std::vector<size_t> open;
    for (size_t i = 0; i < needs.size(); ++i)
        if (needs[i] > 0) open.push_back(i);
    while (!open.empty()) {
        const int equal = left / static_cast<int>(open.size());
        std::vector<size_t> rest;
        for (const size_t i : open) {
            if (needs[i] <= equal) {
                shares[i] = needs[i];
                left -= needs[i];
            } else {
                rest.push_back(i);
            }
        }
        if (rest.size() == open.size()) {
            // None fits in an equal share: they share what is left.
            const int count = static_cast<int>(rest.size());
            for (int k = 0; k < count; ++k)
                shares[rest[static_cast<size_t>(k)]] = left / count + (k < left % count ? 1 : 0);
            break;
        }
        open = std::move(rest);
    }
    return shares;
}

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TStatusText* TStatusPanels::AddPanel() {
    // The panel is a Qt child of the line, which deletes it. It wraps and takes the line's line
    // limit.
    auto* panel = new TStatusText(this);
    panel->SetWrapping(true);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->mostLines_ = mostLines_;
    panels_.push_back(panel);
    Arrange();
    return panel;
}

void TStatusPanels::SetMostLines(int lines) {
    // 0 means no limit on lines.
    mostLines_ = lines > 0 ? lines : 0;
    for (TStatusText* panel : panels_) {
        panel->mostLines_ = mostLines_;
        panel->update();
    }
    Arrange();
}

std::vector<int> TStatusPanels::Needs() const {
    std::vector<int> needs;
    for (const TStatusText* panel : panels_)
        needs.push_back(panel->isHidden() ? 0 : panel->WholeWidth());
    return needs;
}

void TStatusPanels::Arrange() {
    const std::vector<int> needs = Needs();
    const int shown =
        static_cast<int>(std::count_if(needs.begin(), needs.end(), [](int n) { return n > 0; }));
    // Gaps lie only between shown panels, so n of them take n - 1 gaps from the width.
    const std::vector<int> shares = ShareStatusWidth(needs, width() - kGap * std::max(shown - 1, 0));
    int lines = 1;
    // Before it shows, the line has no width of its own yet: wrapping in it would ask a window for the
    // height of a text cut into a hundred pixels.
    for (size_t i = 0; i < panels_.size() && isVisible(); ++i)
        if (shares[i] > 0)
            lines = std::max(
                lines, static_cast<int>(panels_[i]->WrappedLines(panels_[i]->TextRoom(shares[i])).size()));
    if (mostLines_ > 0) lines = std::min(lines, mostLines_);
    // Every panel gets the height computed from the first panel's font.
    const int high = panels_.empty() ? fontMetrics().height() : panels_.front()->LinesHeight(lines);
    // The panels are centered vertically in the line.
    const int top = std::max((height() - high) / 2, 0);
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i]->setGeometry(x, top, shares[i], high);
        // A panel with no share gets zero width and adds no gap.
        if (shares[i] > 0) x += shares[i] + kGap;
    }
    // The bar asks again for the line's sizes when its height or the width its texts want changes.
    const int wide = sizeHint().width();
    // height_ and wide_ hold the last reported sizes, so updateGeometry is called only when one of
    // them changes.
    if (high != height_ || wide != wide_) {
        height_ = high;
        wide_ = wide;
        updateGeometry();
    }
}

QSize TStatusPanels::minimumSizeHint() const {
    // Room for "W…" in each panel, at least one; the height is the last arranged one, or one font
    // line.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("W…")) *
                      static_cast<int>(std::max<size_t>(panels_.size(), 1));
    return {least, std::max(height_, fontMetrics().height())};
}

QSize TStatusPanels::sizeHint() const {
    // Wide enough for every text on one line.
    const std::vector<int> needs = Needs();
    int wide = 0, shown = 0;
    for (const int need : needs) {
        wide += need;
        shown += need > 0;
    }
    wide += kGap * std::max(shown - 1, 0);
    const QSize least = minimumSizeHint();
    return {std::max(wide, least.width()), least.height()};
}

bool TStatusPanels::event(QEvent* event) {
    // setText's LayoutRequest and font, style or show changes all recompute the shares and
    // heights.
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
        Arrange();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TStatusPanels::resizeEvent(QResizeEvent* event) {
    // A new width changes every share, so the panels are arranged again.
    QWidget::resizeEvent(event);
    Arrange();
}

} // namespace varnel
