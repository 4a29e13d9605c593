#include "platform/WindowFit.h"

#include "platform/StatusText.h"
#include "platform/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace varnel {

namespace {

double Luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The widest line of a text, with the mnemonic marks of a button's caption taken out.
int TextAdvance(const QFontMetrics& metrics, QString text, bool mnemonics) {
    if (mnemonics) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(u'\x01', u'&');
    }
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int Metric(const QWidget* w, QStyle::PixelMetric metric) {
    return w->style()->pixelMetric(metric, nullptr, w);
}

// The width a control needs for `text`, or 0 for a control that shows no text of its own.
int NeededWidth(const QWidget* w, const QString& text) {
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return 0;
        const int frame = label->frameWidth();
        return TextAdvance(metrics, text, false) + 2 * frame + 2 * label->margin() +
               std::max(label->indent(), 0) + 1;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        return TextAdvance(metrics, text, true) +
               Metric(w, check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth) +
               Metric(w, check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing) + 6;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (const auto* tool = qobject_cast<const QToolButton*>(w);
            tool &&
            ((tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) || text.isEmpty()))
            return 0;
        if (text.isEmpty()) return 0;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return TextAdvance(metrics, text, true) + icon + 2 * Metric(w, QStyle::PM_ButtonMargin) +
               2 * Metric(w, QStyle::PM_DefaultFrameWidth) + 2;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? Metric(w, QStyle::PM_DefaultFrameWidth) : 0;
        return TextAdvance(metrics, text, false) + margins.left() + margins.right() + 2 * frame + 2 * 2 + 2;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QSize content(TextAdvance(metrics, text, false) + 4, metrics.height());
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
    }
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        int widest = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const int icon = item->icon().isNull() ? 0 : list->iconSize().width() + 4;
            widest = std::max(widest, TextAdvance(metrics, item->text(), false) + icon);
        }
        if (widest == 0) return 0;
        const int scroll =
            list->verticalScrollBar()->isVisibleTo(list) ? list->verticalScrollBar()->sizeHint().width() : 0;
        return widest + 2 * list->frameWidth() + 2 * Metric(w, QStyle::PM_FocusFrameHMargin) + 6 + scroll;
    }
    return 0;
}

QString ShownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    if (qobject_cast<const QListWidget*>(w)) return QStringLiteral("items");
    return {};
}

void RaiseMinimumWidth(QWidget* w, int need) {
    if (need <= w->minimumWidth()) return;
    if (w->maximumWidth() < need) w->setMaximumWidth(need);
    w->setMinimumWidth(need);
}

void RaiseMinimumHeight(QWidget* w, int need) {
    if (need <= w->minimumHeight()) return;
    if (w->maximumHeight() < need) w->setMaximumHeight(need);
    w->setMinimumHeight(need);
}

void FitControl(QWidget* w) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // All pages' tabs show: the tab bar asks for their whole width instead of scrolling.
        tabs->setUsesScrollButtons(false);
        tabs->tabBar()->setElideMode(Qt::ElideNone);
        return;
    }
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // Column captions show whole.
        QHeaderView* header = table->horizontalHeader();
        const int margins = 2 * Metric(header, QStyle::PM_HeaderMargin) + 4;
        for (int i = 0; i < table->columnCount(); ++i) {
            const QString text = table->model()->headerData(i, Qt::Horizontal).toString();
            const int need = TextAdvance(header->fontMetrics(), text, false) + margins;
            if (!header->isSectionHidden(i) && header->sectionSize(i) < need) header->resizeSection(i, need);
        }
        return;
    }
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        // Every button shows, none behind the extension button.
        if (bar->orientation() == Qt::Horizontal) RaiseMinimumWidth(bar, bar->sizeHint().width());
        return;
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        // The title shows whole. A minimum width of its own would hide the content's minimum from the
        // layout (which then draws captions over their edits once the content grows), so the box gets
        // one only while the title needs more than the content, and loses it when it no longer does.
        const char* titleWidth = "varnelTitleWidth";
        const int title =
            box->title().isEmpty() ? 0 : TextAdvance(box->fontMetrics(), box->title(), true) + 24;
        const int content = box->minimumSizeHint().width();
        if (title > content) {
            RaiseMinimumWidth(box, title);
            box->setProperty(titleWidth, true);
        } else if (box->property(titleWidth).toBool()) {
            box->setMinimumWidth(0);
            box->setProperty(titleWidth, false);
        }
        return;
    }
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) return;
    // A status panel shortens its text instead; a typed path scrolls in its list.
    if (dynamic_cast<TStatusText*>(w)) return;
    if (const auto* combo = qobject_cast<QComboBox*>(w);
        combo && combo->isEditable() && combo->findText(combo->currentText()) < 0)
        return;
    const QString text = ShownText(w);
    if (text.isEmpty()) return;
    const int need = NeededWidth(w, text);
    if (need <= 0) return;
    RaiseMinimumWidth(w, need);
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        const int lines = static_cast<int>(text.count(u'\n')) + 1;
        RaiseMinimumHeight(w, w->fontMetrics().lineSpacing() * (lines - 1) + w->fontMetrics().height());
    }
}

class TFitOnShow : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->inherits("QMenu") &&
                !widget->inherits("QComboBoxPrivateContainer") && widget->windowType() != Qt::ToolTip &&
                widget->windowType() != Qt::Popup) {
                FitToContent(widget);
                // Once more after the window's own show handler, which may fill its controls or
                // place the window; then the window is kept on its screen.
                QMetaObject::invokeMethod(
                    this,
                    [window = QPointer<QWidget>(widget)] {
                        if (!window) return;
                        FitToContent(window);
                        if (window->isVisible()) KeepOnScreen(*window);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// `preferred`, or the first of its shades, darker where black reads better than white and lighter
// where not, whose least contrast `least` reaches `need`; black or white when none does.
QColor ShadeReaching(const std::function<double(const QColor&)>& least, const QColor& preferred,
                     double need) {
    if (least(preferred) >= need) return preferred;
    const bool darker = least(Qt::black) >= least(Qt::white);
    const QColor hsl = preferred.toHsl();
    for (int step = 1; step <= 20; ++step) {
        const double l = darker ? hsl.lightnessF() * (1.0 - step / 20.0)
                                : hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 20.0;
        const QColor candidate =
            QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(l)).toRgb();
        if (least(candidate) >= need) return candidate;
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

QColor ContrastingOn(const QColor& background, const QColor& preferred, double ratio) {
    return ShadeReaching([&](const QColor& c) { return ContrastRatio(background, c); }, preferred, ratio);
}

QColor ReadableOn(const QColor& background, const QColor& preferred) {
    return ContrastingOn(background, preferred, kReadableContrast * kContrastMargin);
}

QColor LineColourOn(const QColor& background, const QColor& preferred) {
    return ContrastingOn(background, preferred, kLineContrast * kContrastMargin);
}

QColor ReadableOnFace(QAbstractButton* button, const QColor& preferred) {
    // The face without the text, as the style paints it at the button's size in each state it shows:
    // as it is now, held down or not where it toggles, and under the pointer (drawn here, so the
    // button need not be shown or laid out yet).
    const QSize size = button->size().expandedTo(QSize(1, 1));
    // What shows where the style paints no face: the background of the first of its parents that
    // fills one.
    QColor behind = button->palette().color(QPalette::Window);
    for (const QWidget* p = button->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || p->autoFillBackground()) {
            behind = p->palette().color(p->backgroundRole());
            break;
        }
    QList<QImage> faces;
    for (const bool hovered : {false, true})
        for (const bool on : {button->isChecked(), !button->isChecked()}) {
            if (on != button->isChecked() && !button->isCheckable()) continue;
            QImage face(size, QImage::Format_RGB32);
            face.fill(behind);
            QPainter painter(&face);
            const auto state = [&](QStyleOption& option) {
                option.initFrom(button);
                option.state |= QStyle::State_Raised;
                option.state.setFlag(QStyle::State_On, on);
                option.state.setFlag(QStyle::State_Sunken, on || button->isDown());
                option.state.setFlag(QStyle::State_MouseOver, hovered);
            };
            if (auto* tool = qobject_cast<QToolButton*>(button)) {
                QStyleOptionToolButton option;
                state(option);
                if (tool->autoRaise()) option.state.setFlag(QStyle::State_Raised, on || hovered);
                option.subControls = QStyle::SC_ToolButton;
                if (on || button->isDown()) option.activeSubControls = QStyle::SC_ToolButton;
                option.toolButtonStyle = tool->toolButtonStyle();
                tool->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, tool);
            } else {
                QStyleOptionButton option;
                state(option);
                if (const auto* push = qobject_cast<QPushButton*>(button); push && push->isFlat())
                    option.features |= QStyleOptionButton::Flat;
                button->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);
            }
            painter.end();
            faces << face;
        }
    // The band the text takes: a line high in the middle, clear of the frame.
    const int high = button->fontMetrics().height();
    const QRect band =
        QRect(4, (button->height() - high) / 2, button->width() - 8, high).intersected(button->rect());
    QList<QRgb> pixels;
    for (const QImage& face : faces) {
        const qreal scale = face.width() / static_cast<qreal>(std::max(button->width(), 1));
        for (int y = static_cast<int>(band.top() * scale); y <= static_cast<int>(band.bottom() * scale); ++y)
            for (int x = static_cast<int>(band.left() * scale); x <= static_cast<int>(band.right() * scale);
                 ++x)
                if (face.valid(x, y)) pixels << face.pixel(x, y);
    }
    if (pixels.isEmpty()) return ReadableOn(button->palette().color(QPalette::Button), preferred);
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    const auto least = [&](const QColor& c) {
        double ratio = 21;
        for (const QRgb p : pixels)
            ratio = std::min(ratio, ContrastRatio(c, QColor(p)));
        return ratio;
    };
    return ShadeReaching(least, preferred, kReadableContrast * kContrastMargin);
}

namespace {

// Keeps a label's text colour readable on its window colour as the palette changes.
class TReadableText : public QObject {
  public:
    TReadableText(QWidget* label, const QColor& preferred) : QObject(label), preferred_(preferred) {
        label->installEventFilter(this);
        Apply(label);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            Apply(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    void Apply(QWidget* label) const {
        const QColor wanted = ReadableOn(label->palette().color(QPalette::Window), preferred_);
        if (label->palette().color(QPalette::WindowText) == wanted) return; // settles the change it caused
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, wanted);
        label->setPalette(palette);
    }

    const QColor preferred_;
};

} // namespace

void KeepTextReadable(QWidget* label, const QColor& preferred) {
    new TReadableText(label, preferred);
}

void PaintBackground(QWidget* widget, const QColor& background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, ReadableOn(background, palette.color(QPalette::WindowText)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void PaintBackgroundAndBase(QWidget* widget, const QColor& background) {
    PaintBackground(widget, background);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
}

void ReserveTextWidth(QWidget* control, const QString& text) {
    RaiseMinimumWidth(control, NeededWidth(control, text));
}

int CaptionWidth(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return 0;
    const QString caption = window->windowTitle().trimmed();
    if (caption.isEmpty()) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarFurniture;
}

void FitToContent(QWidget* window) {
    // Hidden ones too: a page not shown yet, a control shown later; a layout passes over them while
    // they are hidden. Group boxes last, inner ones first, when their content has its widths.
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    QList<QGroupBox*> boxes;
    for (QWidget* w : controls) {
        if (w->isWindow()) continue;
        if (auto* box = qobject_cast<QGroupBox*>(w))
            boxes.prepend(box);
        else
            FitControl(w);
    }
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
    for (QGroupBox* box : boxes)
        FitControl(box);
    if (QLayout* layout = window->layout()) layout->activate();
    const bool fixed = window->minimumSize() == window->maximumSize();
    // At least as wide as the caption needs, never past the screen: what does not fit is the
    // content's to shorten.
    const int caption = CaptionWidth(window);
    const QSize least =
        window->minimumSizeHint().expandedTo(window->minimumSize()).expandedTo(QSize(caption, 0));
    const QSize room = LargestInside(ScreenAreaAt(window->geometry().center()), Decoration(*window));
    const QSize size = window->size().expandedTo(least.boundedTo(room).expandedTo(window->minimumSize()));
    if (fixed)
        window->setFixedSize(size);
    else if (size != window->size())
        window->resize(size);
}

void FitWindowsWhenShown() {
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("varnelFitWindowsWhenShown");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new TFitOnShow(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace varnel
