/*
 * Checks a shown window for text that cannot be read, and reports each problem as one line of
 * text. LegibilityFaults passes every visible widget of the window to CheckShown, which picks one
 * TCheck method by the widget's type. That method compares the text's font advance with the room
 * the style gives it, judges contrast from palette colours or from grabbed pixels, and checks that
 * the control stays inside its parents and off its siblings. TCheck holds the window and the fault
 * lines, and each check adds to them through Fault. Each hidden tab page is shown in turn,
 * checked, and then the pages the window showed are restored.
 */
#include "platform/testing/Legibility.h"

#include "platform/StatusText.h"
#include "platform/WindowFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace varnel::testing {

namespace {

// Room left for slight differences between the style's drawing and these sums.
constexpr int kSlack = 1;

// Gives the text as it is shown once mnemonics are removed. For "Save && &Quit", the first step
// makes "Save \x01 &Quit", the removal makes "Save \x01 Quit", and the last step makes "Save &
// Quit". The placeholder keeps a literal ampersand from being removed along with the markers.
QString Caption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// A multi-line text needs the room of its longest line: "ab\nabcd" is measured as "abcd". An empty
// text gives 0.
int Advance(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Asks the widget's own style with no style option, so the metric is the style's default for that
// widget.
int Metric(const QWidget* w, QStyle::PixelMetric metric) {
    return w->style()->pixelMetric(metric, nullptr, w);
}

// The colour a widget's background shows: its own where it paints one, else its parent's. A tool
// bar's panel is the style's, drawn in the window colour whatever its background role.
QColor Background(const QWidget* w) {
    // Walks up from the widget, and the first ancestor that paints a background decides the
    // colour. The tool-bar test comes first, so any tool bar on the chain gives the window colour.
    // The last branch handles a widget that sits directly on a scroll area's viewport: the
    // viewport's colour is used.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QToolBar*>(p)) return p->palette().color(QPalette::Window);
        if (p->isWindow() || p->autoFillBackground() ||
            (p->testAttribute(Qt::WA_StyledBackground) && !p->styleSheet().isEmpty()))
            return p->palette().color(p->backgroundRole());
        if (p->parentWidget() &&
            qobject_cast<const QAbstractScrollArea*>(p->parentWidget()->parentWidget()) &&
            p->parentWidget() ==
                static_cast<const QAbstractScrollArea*>(p->parentWidget()->parentWidget())->viewport())
            return p->parentWidget()->palette().color(p->parentWidget()->backgroundRole());
    }
    // White is used when no widget on the chain decides.
    return Qt::white;
}

// A widget inside a scroll area below the window may reach past its parent, because the area
// scrolls it. InsideParents therefore leaves such widgets alone.
bool InsideScrolledArea(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

// A colour as a screen of 6 bits per channel shows it: such screens paint #00FF00 as #00FC00.
QColor Shade(QRgb c) {
    // Keeps the top six bits of each channel: 0x7F becomes 0x7C.
    return {qRed(c) & 0xFC, qGreen(c) & 0xFC, qBlue(c) & 0xFC};
}

// The contrast of a control's text as painted, from a grab of the control with its text and one
// without (PaintedTextContrast).
double PaintedContrast(QWidget* w, const std::function<void(const QString&)>& setText, const QString& text,
                       QString* colours) {
    // The text is blanked only after the first grab and set again after the second, so the widget
    // ends as it began. Each caller passes a setter that fits its widget type.
    const QImage with = w->grab().toImage();
    setText(QString());
    const QImage without = w->grab().toImage();
    setText(text);
    return PaintedTextContrast(with, without, colours);
}

// Collects the fault lines for one window. `window` gives each line its first name and bounds the
// parent walk in InsideParents.
struct TCheck {
    const QWidget* window;
    QStringList faults;

    // Each line reads "<window>: <control> <what>".
    void Fault(const QWidget* w, const QString& what) {
        faults << QStringLiteral("%1: %2 %3").arg(WidgetName(window), WidgetName(w), what);
    }

    // Up to kSlack pixels of overrun are allowed. With room 100, a need of 101 passes and a need
    // of 102 is a fault.
    void Width(const QWidget* w, const QString& text, int need, int room) {
        if (need > room + kSlack)
            Fault(w, QStringLiteral("clips \"%1\": needs %2 px, has %3").arg(text).arg(need).arg(room));
    }

    // Needs one font height for the last line and one line spacing for each line above it. With
    // height 15, spacing 17 and three lines, the need is 17*2+15 = 49 px. A 47 px widget passes
    // because of the 2 px tolerance, and a 46 px widget fails.
    void Height(const QWidget* w, const QString& text) {
        const int lines = static_cast<int>(text.count(u'\n')) + 1;
        const int need = w->fontMetrics().lineSpacing() * (lines - 1) + w->fontMetrics().height();
        if (w->height() + 2 < need)
            Fault(
                w,
                QStringLiteral("squeezes \"%1\": %2 px high, needs %3").arg(text).arg(w->height()).arg(need));
    }

    // Disabled controls are skipped. The colours are the palette's nominal ones, not what the
    // style paints.
    void Contrast(const QWidget* w, const QColor& text, const QColor& background) {
        if (!w->isEnabled()) return;
        const double ratio = ContrastRatio(text, background);
        if (ratio < kReadableContrast)
            Fault(w, QStringLiteral("text %1 on %2: contrast %3:1")
                         .arg(text.name(), background.name())
                         .arg(ratio, 0, 'f', 2));
    }

    // The contrast of the text as the style paints it, measured on the grabbed pixels; false where
    // no text is painted to measure.
    bool PaintedText(const QWidget* w, const std::function<void(const QString&)>& setText,
                     const QString& text) {
        // Returns false for disabled, empty or zero-sized controls, so the caller falls back on
        // the palette contrast.
        if (!w->isEnabled() || text.isEmpty() || w->width() <= 0 || w->height() <= 0) return false;
        QString colours;
        const double ratio = PaintedContrast(const_cast<QWidget*>(w), setText, text, &colours);
        // A ratio of 0 means the two grabs did not differ, so nothing was painted to measure.
        if (ratio <= 0) return false;
        if (ratio < kReadableContrast)
            Fault(w, QStringLiteral("text painted %1: contrast %2:1 (grabbed)")
                         .arg(colours)
                         .arg(ratio, 0, 'f', 2));
        return true;
    }

    // The rectangle starts in the widget's own coordinates. Each step moves it by the child's
    // position into the next parent's coordinates. Only the first parent that does not hold it is
    // reported, and the walk ends at the window. For example, a 100x20 label at (90,5) in a 150 px
    // wide parent reaches x=190, which is a fault.
    void InsideParents(const QWidget* w) {
        if (InsideScrolledArea(w, window)) return;
        QRect rect = w->rect();
        const QWidget* child = w;
        for (const QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            rect.translate(child->pos());
            if (!p->rect().contains(rect)) {
                Fault(w, QStringLiteral("runs past %1 (%2,%3 %4x%5 in %6x%7)")
                             .arg(WidgetName(p))
                             .arg(rect.x())
                             .arg(rect.y())
                             .arg(rect.width())
                             .arg(rect.height())
                             .arg(p->width())
                             .arg(p->height()));
                return;
            }
            if (p == window) return;
        }
    }

    // Labels showing a pixmap and empty labels are skipped. Rich text is turned into plain text so
    // that markup does not count toward the width. The grab uses the raw text so that restoring it
    // keeps the markup. The qualified setText sets the text as QLabel holds it, whatever a
    // subclass declares. Word-wrapped labels return before the width, height and parent checks.
    void Label(const QLabel* l) {
        if (!l->pixmap().isNull() || l->text().isEmpty()) return;
        QString text = l->text();
        if (l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        Contrast(l, l->palette().color(l->foregroundRole()), Background(l));
        auto* label = const_cast<QLabel*>(l);
        PaintedText(
            l, [label](const QString& t) { label->QLabel::setText(t); }, l->text());
        if (l->wordWrap()) return;
        if (const auto* status = dynamic_cast<const TStatusText*>(l)) {
            // A status panel shortens its text with "…" where the bar has no room, or wraps it: whole
            // in its tooltip, and a wrapped one whole on as many lines as it takes.
            if (l->toolTip() != l->text())
                Fault(l, QStringLiteral("shortens \"%1\" without it whole in its tooltip").arg(text));
            // When wrapping, the shown lines joined together must give back the whole text, and
            // the label must be as high as those lines need.
            const QStringList lines = status->ShownLines();
            if (status->Wrapping() && lines.join(QString()) != text)
                Fault(l, QStringLiteral("cuts \"%1\" to \"%2\"").arg(text, lines.join(u'|')));
            if (status->Wrapping() && l->height() < status->LinesHeight(static_cast<int>(lines.size())))
                Fault(l, QStringLiteral("squeezes \"%1\" on %2 lines into %3 px")
                             .arg(text)
                             .arg(lines.size())
                             .arg(l->height()));
        } else {
            // Subtracts the margin on each side and the indent. A negative indent is counted as 0.
            const int room = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
            Width(l, text, Advance(l, text), room);
        }
        Height(l, text);
        InsideParents(l);
    }

    // Width is measured on the text without mnemonics. The grab sets the raw text back so that the
    // mnemonic survives.
    void Button(const QAbstractButton* b) {
        const QString text = Caption(b->text());
        if (text.isEmpty()) return;
        auto* button = const_cast<QAbstractButton*>(b);
        // A button's face is shaded by its style: its text is measured as painted where it can be,
        // else against the nominal face colour.
        const bool painted = PaintedText(
            b, [button](const QString& t) { button->setText(t); }, b->text());
        if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
            // An icon-only tool button that has an icon shows no text, so it gets no checks at
            // all.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
            // A shown icon takes its width plus 4 px of spacing.
            const int icon = tool->icon().isNull() || tool->toolButtonStyle() == Qt::ToolButtonTextOnly
                                 ? 0
                                 : tool->iconSize().width() + 4;
            const int room = b->width() - icon - 2 * Metric(b, QStyle::PM_DefaultFrameWidth);
            Width(b, text, Advance(b, text), room);
            // An auto-raise tool button is drawn on its parent's background rather than on a
            // button face.
            const QColor face =
                tool->autoRaise() ? Background(tool->parentWidget()) : b->palette().color(QPalette::Button);
            if (!painted) Contrast(b, b->palette().color(QPalette::ButtonText), face);
        } else if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
            // Check boxes and radio buttons take their room from the style's contents rectangle,
            // beside the indicator.
            const QRect room = b->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
            Width(b, text, Advance(b, text), room.width());
            if (!painted) Contrast(b, b->palette().color(b->foregroundRole()), Background(b));
        } else {
            const auto* push = qobject_cast<const QPushButton*>(b);
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            // A push button's room is the style's contents rectangle. An icon adds its width plus
            // 4 px to the need.
            const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            Width(b, text, Advance(b, text) + icon, contents.width());
            // A flat push button shows the background behind it instead of a button face.
            const QColor face = push && push->isFlat() ? Background(b) : b->palette().color(QPalette::Button);
            if (!painted) Contrast(b, b->palette().color(QPalette::ButtonText), face);
        }
        Height(b, text);
        InsideParents(b);
    }

    void Edit(const QLineEdit* e) {
        // Edits that hide or mask their text are skipped, because the advance of the real text
        // says nothing about what is shown.
        if (e->echoMode() != QLineEdit::Normal) return;
        // Contrast is checked even for an empty edit, since text may be typed into it later.
        Contrast(e, e->palette().color(QPalette::Text), e->palette().color(QPalette::Base));
        if (e->text().isEmpty()) return;
        const QMargins margins = e->textMargins();
        const int frame = e->hasFrame() ? Metric(e, QStyle::PM_DefaultFrameWidth) : 0;
        // The edit's own horizontal margin of 2 px each side, and the cursor.
        const int room = e->width() - 2 * frame - margins.left() - margins.right() - 2 * 2 - 1;
        Width(e, e->text(), Advance(e, e->text()), room);
        // A combo box's own edit is not checked against its parents, because the combo box is
        // checked itself.
        if (!qobject_cast<const QComboBox*>(e->parentWidget())) InsideParents(e);
    }

    void Combo(const QComboBox* c) {
        if (c->isEditable()) return; // its edit is checked as an edit
        Contrast(c, c->palette().color(QPalette::ButtonText), c->palette().color(QPalette::Button));
        QStyleOptionComboBox option;
        option.initFrom(c);
        // The option describes a non-editable combo box, so the edit-field rectangle is the area
        // where the current text is drawn.
        option.editable = false;
        option.frame = c->hasFrame();
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        const QString text = c->currentText();
        if (!text.isEmpty()) Width(c, text, Advance(c, text), field.width());
        InsideParents(c);
    }

    void List(const QListWidget* l) {
        Contrast(l, l->palette().color(QPalette::Text), l->palette().color(QPalette::Base));
        // The room is the viewport width less the focus-frame margin on each side. Each item's
        // icon adds its width plus 4 px.
        const int room = l->viewport()->width() - 2 * Metric(l, QStyle::PM_FocusFrameHMargin);
        for (int i = 0; i < l->count(); ++i) {
            const QListWidgetItem* item = l->item(i);
            const int icon = item->icon().isNull() ? 0 : l->iconSize().width() + 4;
            Width(l, item->text(), Advance(l, item->text()) + icon, room);
        }
        InsideParents(l);
    }

    void Group(const QGroupBox* g) {
        if (g->title().isEmpty()) return;
        Contrast(g, g->palette().color(QPalette::WindowText), Background(g));
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        option.textAlignment = g->alignment();
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        // Only the part of the title rectangle inside the box counts. A left edge below 0 is
        // treated as 0.
        const int room = std::min(label.width(), g->width() - std::max(label.left(), 0));
        const QString title = Caption(g->title()).trimmed(); // blanks around a title may go unseen
        Width(g, title, Advance(g, title), room);
        InsideParents(g);
    }

    // A size hint wider than the bar means that some tabs are reached only by scrolling.
    void Tabs(const QTabBar* t) {
        if (t->sizeHint().width() > t->width() + kSlack)
            Fault(t, QStringLiteral("scrolls its tabs: needs %1 px, has %2")
                         .arg(t->sizeHint().width())
                         .arg(t->width()));
        for (int i = 0; i < t->count(); ++i) {
            const QString text = Caption(t->tabText(i));
            const QRect rect = t->tabRect(i);
            // Twice the metric halved is the metric itself: an 80 px tab with 24 px of space
            // leaves 56 px for its text.
            const int room = rect.width() - 2 * Metric(t, QStyle::PM_TabBarTabHSpace) / 2;
            Width(t, text, Advance(t, text), room);
        }
    }

    void Table(const QTableWidget* table) {
        const QHeaderView* header = table->horizontalHeader();
        // Only the horizontal header is checked, and only while it is shown. Hidden columns are
        // skipped.
        if (!header->isVisible()) return;
        for (int i = 0; i < table->columnCount(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString text = table->model()->headerData(i, Qt::Horizontal).toString();
            // A header margin is subtracted on each side of the column.
            const int room = header->sectionSize(i) - 2 * Metric(header, QStyle::PM_HeaderMargin);
            Width(header, text, header->fontMetrics().horizontalAdvance(text), room);
        }
    }

    // A memo's text is there to be read, also while the memo takes no input.
    void Memo(const QAbstractScrollArea* memo) {
        const QPalette& palette = memo->palette();
        // The colour group follows the enabled state. A disabled memo is therefore checked against
        // its disabled colours, where Contrast would skip it.
        const QPalette::ColorGroup group = memo->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const double ratio =
            ContrastRatio(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base));
        if (ratio < kReadableContrast)
            Fault(memo, QStringLiteral("text %1 on %2: contrast %3:1")
                            .arg(palette.color(group, QPalette::Text).name(),
                                 palette.color(group, QPalette::Base).name())
                            .arg(ratio, 0, 'f', 2));
    }

    // A control with a text drawn over a control beside it, or under it.
    void Overlap(const QWidget* w) {
        // Compares the control with every visible sibling widget, not only those with text, and
        // any shared pixel counts. Two overlapping text controls each report the other.
        const QWidget* parent = w->parentWidget();
        if (!parent || w->isWindow()) return;
        for (const QObject* o : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (!other || other == w || other->isWindow() || !other->isVisible()) continue;
            const QRect shared = w->geometry().intersected(other->geometry());
            if (shared.isEmpty()) continue;
            Fault(w, QStringLiteral("draws over %1 (%2x%3 px shared)")
                         .arg(WidgetName(other))
                         .arg(shared.width())
                         .arg(shared.height()));
        }
    }

    void WindowCaption(const QWidget* w) {
        // Frameless windows have no title bar to fit.
        if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) return;
        const QString caption = w->windowTitle().trimmed();
        if (caption.isEmpty()) return;
        QFont font = QApplication::font();
        font.setBold(true);
        // The caption is measured in the bold application font, plus the room kTitleBarFurniture
        // gives the title bar's buttons. The line is built here without Fault because the window
        // is the control.
        const int need = QFontMetrics(font).horizontalAdvance(caption) + kTitleBarFurniture;
        if (need > w->width() + kSlack)
            faults << QStringLiteral("%1: caption \"%2\" cut: needs %3 px with the title bar's buttons, "
                                     "has %4")
                          .arg(WidgetName(w), caption)
                          .arg(need)
                          .arg(w->width());
    }

    void ToolBar(const QToolBar* bar) {
        // The tool bar's extension button is found by its object name. When it is visible, some of
        // the bar's actions do not fit.
        for (const QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->objectName() == QLatin1String("qt_toolbar_ext_button") && b->isVisible())
                Fault(bar, QStringLiteral("hides buttons behind its extension button"));
    }
};

} // namespace

double PaintedTextContrast(const QImage& withText, const QImage& withoutText, QString* colours) {
    // Both grabs are converted to RGB32 so that each scan line can be read as QRgb whatever the
    // grab's own format.
    const QImage with = withText.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutText.convertToFormat(QImage::Format_RGB32);
    if (with.size() != without.size() || with.isNull()) return 0;
    QColor glyph;
    double strongest = 0;
    QList<QRgb> behind;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            // Only pixels that the text changed are counted. The one that contrasts most with the
            // face beneath it gives the glyph colour; for a black core with grey anti-aliased
            // edges on white, that is the black.
            if (a[x] == b[x]) continue;
            behind << b[x];
            const double ratio = ContrastRatio(Shade(a[x]), Shade(b[x]));
            if (ratio > strongest) {
                strongest = ratio;
                glyph = Shade(a[x]);
            }
        }
    }
    if (behind.isEmpty()) return 0;
    // Each face colour behind the text is tried only once.
    std::sort(behind.begin(), behind.end());
    behind.erase(std::unique(behind.begin(), behind.end()), behind.end());
    // The face pixel under the glyph's own pixel gives exactly `strongest`, so the `<=` test
    // always sets `lightest`. For a face that shades from white to grey, the grey is the one
    // reported.
    double least = strongest;
    QColor lightest;
    for (const QRgb face : behind) {
        const double ratio = ContrastRatio(glyph, Shade(face));
        if (ratio <= least) {
            least = ratio;
            lightest = Shade(face);
        }
    }
    if (colours) *colours = QStringLiteral("%1 on %2").arg(glyph.name(), lightest.name());
    return least;
}

// An object name wins. Otherwise the class name is used, with the label or button text quoted,
// followed by " in " and the parent's name. For example, an unnamed QPushButton "OK" in a widget
// named "dialog" becomes QPushButton "OK" in dialog.
QString WidgetName(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    if (const QWidget* parent = widget->parentWidget(); parent && !widget->isWindow())
        name += QStringLiteral(" in ") + WidgetName(parent);
    return name;
}

namespace {

// Controls whose text may be drawn over a neighbour: labels, buttons, check boxes, edits, lists.
bool ShowsOwnText(const QWidget* w) {
    // A combo box's own edit is left out, since the combo box is checked in its place.
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

void CheckShown(TCheck& check, QWidget* window) {
    // Finds descendants at any depth. Widgets that belong to another window and hidden widgets are
    // skipped.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible()) continue;
        // Tool-bar extension buttons and buttons inside tab bars get no overlap check.
        if (ShowsOwnText(w) && w->objectName() != QLatin1String("qt_toolbar_ext_button") &&
            !qobject_cast<const QTabBar*>(w->parentWidget()))
            check.Overlap(w);
        // Memos are checked apart from the type chain below.
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
            check.Memo(static_cast<const QAbstractScrollArea*>(w));
        // The chain is exclusive: each widget gets only the first check whose type it matches.
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            check.Label(l);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (b->objectName() != QLatin1String("qt_toolbar_ext_button") &&
                !qobject_cast<const QTabBar*>(b->parentWidget()))
                check.Button(b);
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            check.Edit(e);
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            check.Combo(c);
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            check.List(list);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            check.Group(g);
        } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            check.Tabs(t);
        } else if (const auto* table = qobject_cast<const QTableWidget*>(w)) {
            check.Table(table);
        } else if (const auto* bar = qobject_cast<const QToolBar*>(w)) {
            check.ToolBar(bar);
        }
    }
}

} // namespace

QStringList LegibilityFaults(QWidget* window) {
    TCheck check{window, {}};
    // The caption is checked once, before any tab page is switched.
    check.WindowCaption(window);
    CheckShown(check, window);
    // Every page of every tab widget in turn, then the pages the window showed.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || tabs->window() != window) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown) continue;
            tabs->setCurrentIndex(i);
            // Processing events lets the new page be laid out and shown before it is checked.
            QCoreApplication::processEvents();
            CheckShown(check, window);
        }
        tabs->setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }
    // A control outside the tab widgets is checked on every pass, so its faults would otherwise
    // repeat.
    check.faults.removeDuplicates();
    return check.faults;
}

} // namespace varnel::testing
