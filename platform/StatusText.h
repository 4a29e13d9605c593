// Status-bar panels. A panel shows one line, shortened with "…" where the bar has no room for it, or,
// in a status line of panels (TStatusPanels), its whole text wrapped onto as many lines as its share
// of the line's width needs. The whole text is always in its tooltip; a text never widens the window.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace varnel {

class TStatusPanels;

class TStatusText : public QLabel {
  public:
    explicit TStatusText(QWidget* parent = nullptr);

    // Shows `text` and puts it whole into the tooltip (hides QLabel::setText).
    void setText(const QString& text);
    // The same, where the panel has no room for the whole text: its part [from, from + length) (a
    // device path, say) shortened in the middle first (ShortenInMiddle), so what follows it (the
    // reason) stays readable; then the text is shortened at its end as any other.
    void setText(const QString& text, qsizetype from, qsizetype length);
    void clear();
    // Shortened to one line (false, the default) or wrapped whole onto more lines (true).
    void SetWrapping(bool wrapping);
    bool Wrapping() const { return wrapping_; }
    // The lines as they are drawn now in the panel's width: the whole text wrapped at blanks (inside
    // a word only where the word alone is wider), at most as many as its line allows (the last one
    // then shortened with "…"), or one line shortened with "…".
    QStringList ShownLines() const;
    // The same lines joined by line breaks.
    QString ShownText() const;
    // The lines the whole text takes when wrapped in `width` pixels of text room (1 for an empty text).
    QStringList WrappedLines(int width) const { return WrappedLines(text(), width); }
    // The width the whole text needs on one line, frame and margins included; 0 for an empty text.
    int WholeWidth() const;
    // The height `lines` lines take, frame and margins included.
    int LinesHeight(int lines) const;

    // As narrow as its minimum width (a reserved width stays), whatever its text.
    QSize minimumSizeHint() const override;
    // Its whole text, but at most half the bar it stands in, so the panels beside it keep room.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class TStatusPanels;
    // The room for text in a panel `width` pixels wide.
    int TextRoom(int width) const;
    QStringList WrappedLines(const QString& text, int width) const;
    // The text with its part shortened as far as `fits` needs.
    QString ShortenedToFit(const std::function<bool(const QString&)>& fits) const;
    bool wrapping_ = false;
    qsizetype partFrom_ = 0, partLength_ = 0; // the part shortened first
    int mostLines_ = 0;                       // the most wrapped lines drawn; 0: all
};

// `text` with its part [from, from + length) shortened in the middle, its characters there replaced
// by one "…", by as few characters as `fits` needs (the part keeps at least its first and last
// character; a surrogate pair stays whole). The text itself when it fits or the part is shorter than
// three characters; the part at its shortest when no shortening fits.
QString ShortenInMiddle(const QString& text, qsizetype from, qsizetype length,
                        const std::function<bool(const QString&)>& fits);

// The widths of panels that share `width` pixels, in order: each gets the width its text needs
// (`needs`) while they all fit; otherwise the panels that need less than an equal share keep their
// need and the others share what is left equally (the first ones get the odd pixels). A need of 0 gets 0.
std::vector<int> ShareStatusWidth(const std::vector<int>& needs, int width);

// A status line of panels side by side that share its width (ShareStatusWidth, with a gap between
// shown texts); a panel whose share is narrower than its text wraps it, and the line grows as high as
// the most lines need. Add it to a status bar with a stretch.
class TStatusPanels : public QWidget {
  public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    // Adds a panel at the right end and returns it; the line owns it.
    TStatusText* AddPanel();
    // The most lines a text takes (at least 1; 0, the default: as many as it needs); a text that
    // needs more ends its last line with "…", whole in its tooltip.
    void SetMostLines(int lines);
    // The gap between two shown texts.
    static constexpr int kGap = 12;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Places the panels in the current width and sets the line's height for their lines.
    void Arrange();
    std::vector<int> Needs() const;
    std::vector<TStatusText*> panels_;
    int height_ = 0;
    int wide_ = 0; // the width its texts wanted when last arranged
    int mostLines_ = 0;
};

} // namespace varnel
