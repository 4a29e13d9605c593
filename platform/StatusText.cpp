#include "platform/StatusText.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace varnel {

TStatusText::TStatusText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TStatusText::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

void TStatusText::clear() {
    setText(QString());
}

QString TStatusText::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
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
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          option.palette, isEnabled(), ShownText(), foregroundRole());
}

} // namespace varnel
