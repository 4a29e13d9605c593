// A status-bar panel: one line that is shortened with "…" where the bar has no room for it, the whole
// text in its tooltip. Its text never widens the window.
#pragma once

#include <QLabel>
#include <QString>

namespace varnel {

class TStatusText : public QLabel {
  public:
    explicit TStatusText(QWidget* parent = nullptr);

    // Shows `text` and puts it whole into the tooltip (hides QLabel::setText).
    void setText(const QString& text);
    void clear();
    // The text as it is drawn now: whole, or shortened to the panel's width.
    QString ShownText() const;

    // As narrow as its minimum width (a reserved width stays), whatever its text.
    QSize minimumSizeHint() const override;
    // Its whole text, but at most half the bar it stands in, so the panels beside it keep room.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varnel
