#include "platform/WindowPlacement.h"

#include "platform/IniFile.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace varnel {

namespace {

// The frame as the platform knows it now (the widget's own copy can lag behind the window manager).
QRect CurrentFrame(const QWidget& form) {
    const QWindow* window = form.windowHandle();
    return window ? window->frameGeometry() : form.frameGeometry();
}

// Framed: the window manager has put its frame around the window. While it reparents the window,
// the frame it reports can still be smaller than the inside (margins below 0): not framed yet.
bool Framed(const QWidget& form) {
    const QWindow* window = form.windowHandle();
    if (!window) return false;
    const QMargins margins = window->frameMargins();
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

// A window the window system holds without the frame the program's other windows have: not framed
// yet, or no longer while it is hidden.
bool Unframed(const QWidget& form) {
    return form.windowHandle() && !Framed(form) && !Decoration(form).isNull();
}

// Whether a frame at `at`, sent to `target`, stands where a window manager puts a window it frames
// late: off by the frame's left margin, its title bar, or both, either way.
bool FramingOffset(const QPoint& at, const QPoint& target, const QMargins& decoration) {
    const QPoint off = at - target;
    const auto either = [](int d, int margin) { return d == 0 || d == margin || d == -margin; };
    return either(off.x(), decoration.left()) && either(off.y(), decoration.top());
}

// Follows one window: the place it was sent to, and the frame it had while shown. Only what the
// window system reports decides, never how soon it reports it. Until the window system has reported
// the frame at its place, since it was sent there and the window shows (a window manager places and
// frames a window before it maps it), any other place is the window manager's and is undone; after
// that only the window manager's framing offsets are, and a move to any other place is the user's.
// Until the user moves it, the window's place is the one it was sent to, even before the window
// manager has answered.
class TFrameKeeper : public QObject {
  public:
    static constexpr const char* kName = "varnelFrameKeeper";
    static constexpr int kMaxMoves = 3; // a window manager that refuses the place is left alone

    explicit TFrameKeeper(QWidget* form) : QObject(form), form_(form) {
        setObjectName(QString::fromLatin1(kName));
        form->installEventFilter(this);
        WatchWindow();
        Record();
    }

    static TFrameKeeper* Of(const QWidget& form) {
        return form.findChild<TFrameKeeper*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    }
    static TFrameKeeper& For(QWidget& form) {
        TFrameKeeper* keeper = Of(form);
        return keeper ? *keeper : *new TFrameKeeper(&form);
    }

    // Sends the window's frame to `topLeft`.
    void Send(const QPoint& topLeft) {
        WatchWindow();
        const QWindow* window = form_->windowHandle();
        const bool mapped = form_->isVisible() && window && window->isExposed();
        // Where the window system last put it: the place a move sent now is answered from.
        const QPoint before = reported_ ? *reported_ : CurrentFrame(*form_).topLeft();
        target_ = topLeft;
        moves_ = 0;
        answered_ = mapped && before == topLeft;
        // A mapped window is answered by a report; one still to be mapped by its mapping.
        pending_ = mapped && !answered_;
        QPoint at = topLeft;
        if (Unframed(*form_)) {
            // Until the frame comes, the widget's place is its inside's: the inside goes where the
            // frame it gets will stand at `topLeft`.
            const QMargins decoration = Decoration(*form_);
            at += QPoint(decoration.left(), decoration.top()) - (form_->geometry().topLeft() - form_->pos());
        }
        form_->move(at);
    }
    const std::optional<QPoint>& Target() const { return target_; }
    // The frame's margins the last time the window was framed.
    const std::optional<QMargins>& OwnDecoration() const { return decoration_; }
    // The frame as it stands, at the place it was sent to while the user has not moved it; while a
    // shown window waits for its frame, the one it had (it shows again where it was).
    std::optional<QRect> Frame() const {
        std::optional<QRect> frame = last_;
        if (form_->isVisible() && (!AwaitsFrame(*form_) || !frame)) frame = CurrentFrame(*form_);
        if (frame && target_) frame->moveTopLeft(*target_);
        return frame;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_) {
            switch (event->type()) {
            case QEvent::Show:
                // Shown again: where it was, not where a dialog's own placement would centre it
                // (which takes the inside's place for the frame's while the window is unframed).
                if (last_) form_->setAttribute(Qt::WA_Moved);
                WatchWindow();
                reported_.reset();
                answered_ = false;
                pending_ = false;
                moves_ = 0;
                Record();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                Record();
                break;
            default:
                break;
            }
        } else if (watched == form_->windowHandle()) {
            const QWindow* window = form_->windowHandle();
            if (event->type() == QEvent::Move) {
                // Before the window manager has framed the window, its inside's place tells nothing
                // of the frame's (a window manager takes it through places of its own meanwhile).
                if (AwaitsFrame(*form_)) return false;
                // The window system's report of the window's inside.
                const QMargins decoration = window->frameMargins();
                const QPoint inside = static_cast<QMoveEvent*>(event)->pos();
                reported_ = inside - QPoint(decoration.left(), decoration.top());
                pending_ = false;
                if (window->isExposed()) Judge(*reported_);
            } else if (event->type() == QEvent::Expose && window->isExposed() && !pending_ && !answered_) {
                // Mapped: the window manager has placed and framed it.
                reported_ = CurrentFrame(*form_).topLeft();
                Judge(*reported_);
            }
            // A frame that comes or moves leaves the widget's own place as it was.
            if (event->type() == QEvent::Move || event->type() == QEvent::Expose) Record();
        }
        return false;
    }

  private:
    void WatchWindow() {
        if (QWindow* window = form_->windowHandle(); window && window != watched_) {
            window->installEventFilter(this);
            watched_ = window;
        }
    }
    void Record() {
        if (!form_->isVisible() || AwaitsFrame(*form_)) return;
        last_ = CurrentFrame(*form_);
        if (Framed(*form_)) decoration_ = form_->windowHandle()->frameMargins();
    }
    // The window system has put the frame at `at`.
    void Judge(const QPoint& at) {
        if (!target_ || !form_->isVisible() || form_->windowState() != Qt::WindowNoState) return;
        if (at == *target_) {
            answered_ = true;
            return;
        }
        const bool windowManagers =
            !answered_ || FramingOffset(at, *target_, form_->windowHandle()->frameMargins());
        if (!windowManagers || moves_ >= kMaxMoves) {
            target_.reset(); // moved by the user, or kept there by the window manager: left there
            Record();
            return;
        }
        ++moves_;
        pending_ = true;
        // The inside's place, through the window: the widget takes a report only after its window
        // and can still hold the place it was sent to.
        QWindow* window = form_->windowHandle();
        const QMargins decoration = window->frameMargins();
        window->setPosition(*target_ + QPoint(decoration.left(), decoration.top()));
    }

    QWidget* form_;
    QPointer<QWindow> watched_;
    std::optional<QPoint> target_;       // sent there, and not moved by the user since
    std::optional<QRect> last_;          // the frame while shown
    std::optional<QPoint> reported_;     // the frame where the window system last reported it
    std::optional<QMargins> decoration_; // the frame's margins when last framed
    bool answered_ = false;              // reported at its target since it was sent there or shown
    bool pending_ = false;               // a move sent to the mapped window, not yet reported
    int moves_ = 0;                      // the window manager's places undone
};

int ClampStart(int start, int length, int areaStart, int areaLength) {
    if (start >= areaStart + areaLength) start = areaStart;   // beyond the far edge
    start = std::min(start, areaStart + areaLength - length); // back from the far edge
    return std::max(start, areaStart);                        // never before the near edge
}

// The frame of a window about to be placed: where it was sent, else where it stands.
QRect IntendedFrame(const QWidget& form) {
    const QMargins decoration = Decoration(form);
    const QSize frame = form.size().grownBy(decoration);
    if (const TFrameKeeper* keeper = TFrameKeeper::Of(form); keeper && keeper->Target())
        return {*keeper->Target(), frame};
    if (const std::optional<QRect> shown = ShownFrame(form)) return {shown->topLeft(), frame};
    return {form.pos(), frame};
}

} // namespace

QRect ClampFrame(const QRect& frame, const QRect& area) {
    return {ClampStart(frame.left(), frame.width(), area.left(), area.width()),
            ClampStart(frame.top(), frame.height(), area.top(), area.height()), frame.width(),
            frame.height()};
}

QSize LargestInside(const QRect& area, const QMargins& decoration) {
    return area.size().shrunkBy(decoration).expandedTo(QSize(1, 1));
}

QPoint CentredIn(const QRect& area, const QSize& size) {
    return {std::max(area.left(), area.left() + (area.width() - size.width()) / 2),
            std::max(area.top(), area.top() + (area.height() - size.height()) / 2)};
}

QRect ScreenAreaAt(const QPoint& point) {
    if (const QScreen* screen = QGuiApplication::screenAt(point)) return screen->availableGeometry();
    return ScreenArea();
}

QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1, 1);
}

QMargins Decoration(const QWidget& form) {
    if (Framed(form)) return form.windowHandle()->frameMargins();
    if (form.windowFlags() & Qt::FramelessWindowHint) return {};
    if (const TFrameKeeper* keeper = TFrameKeeper::Of(form); keeper && keeper->OwnDecoration())
        return *keeper->OwnDecoration();
    // Another window's, one in its normal state first (a maximised one can lose its borders).
    for (const bool normal : {true, false})
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &form && other->isVisible() && Framed(*other) &&
                !(other->windowFlags() & Qt::FramelessWindowHint) &&
                (!normal || other->windowState() == Qt::WindowNoState))
                return other->windowHandle()->frameMargins();
    return {};
}

QRect InsideOnScreen(const QWidget& form) {
    QMargins decoration = Decoration(form);
    if (decoration.isNull() && !(form.windowFlags() & Qt::FramelessWindowHint) && !Framed(form))
        decoration.setTop(kTitleBarAllowance);
    return {IntendedFrame(form).topLeft() + QPoint(decoration.left(), decoration.top()), form.size()};
}

QSize FrameSize(const QWidget& form, const QMargins& decoration) {
    // The widget's own size: the window system's frame follows a resize only later.
    if (form.isVisible()) return form.size().grownBy(decoration);
    const QSize size = form.testAttribute(Qt::WA_Resized) ? form.size() : form.sizeHint();
    return size.expandedTo(form.minimumSize()).grownBy(decoration);
}

bool AwaitsFrame(const QWidget& form) {
    // Mapped in its frame: exposed. Until then a window manager that frames the window again can
    // report it at places it passes through (the inside at the new frame's 0,0) with the margins set.
    const QWindow* window = form.windowHandle();
    return form.isVisible() && (Unframed(form) || (window && !window->isExposed()));
}

std::optional<QRect> ShownFrame(const QWidget& form) {
    if (const TFrameKeeper* keeper = TFrameKeeper::Of(form)) return keeper->Frame();
    if (form.isVisible()) return CurrentFrame(form);
    return std::nullopt;
}

void PlaceFrame(QWidget& form, const QPoint& topLeft) {
    TFrameKeeper::For(form).Send(topLeft);
}

void CentreOn(QWidget& form, const QRect& area) {
    const QSize size = FrameSize(form, Decoration(form));
    const QPoint centred = CentredIn(area, size);
    PlaceFrame(form, ClampFrame(QRect(centred, size), ScreenAreaAt(area.center())).topLeft());
}

void KeepOnScreen(QWidget& form) {
    if (form.isMaximized() || form.isFullScreen() || form.isMinimized()) return;
    TFrameKeeper::For(form);
    const QRect frame = IntendedFrame(form);
    const QRect area = ScreenAreaAt(frame.center());
    const QSize largest = LargestInside(area, Decoration(form));
    if (form.width() > largest.width() || form.height() > largest.height())
        form.resize(form.size().boundedTo(largest));
    const QRect clamped = ClampFrame(QRect(frame.topLeft(), form.size().grownBy(Decoration(form))), area);
    if (clamped.topLeft() != frame.topLeft()) PlaceFrame(form, clamped.topLeft());
}

void SetFrameless(QWidget& form, bool frameless) {
    const std::optional<QRect> frame = ShownFrame(form);
    const bool shown = form.isVisible();
    form.setWindowFlag(Qt::FramelessWindowHint, frameless);
    if (!shown) return;
    form.show(); // a flag change hides the window
    if (frame) PlaceFrame(form, frame->topLeft());
}

bool SaveFormPlacement(const QWidget& form, const QString& iniFile) {
    const std::optional<QRect> frame = ShownFrame(form);
    if (!frame) return true; // never shown: its stored place stays
    TIniFile ini(iniFile);
    const QString section = form.objectName();
    const int state = form.isMaximized() ? 2 : form.isMinimized() ? 1 : 0;
    bool ok = ini.WriteString(section, QStringLiteral("WindowState"), QString::number(state));
    ok = ini.WriteString(section, QStringLiteral("Left"), QString::number(frame->left())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Top"), QString::number(frame->top())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Width"), QString::number(form.width())) && ok;
    ok = ini.WriteString(section, QStringLiteral("Height"), QString::number(form.height())) && ok;
    return ok;
}

void RestoreFormPlacement(QWidget& form, int withSize, const QString& iniFile,
                          std::optional<QPoint> firstStart, std::optional<QRect> area) {
    const TIniFile ini(iniFile);
    const QString section = form.objectName();
    TFrameKeeper::For(form);
    if (ini.ReadInteger(section, QStringLiteral("WindowState"), 0) == 2) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    QPoint at(ini.ReadInteger(section, QStringLiteral("Left"), 0),
              ini.ReadInteger(section, QStringLiteral("Top"), 0));
    if (firstStart && !ini.ValueExists(section, QStringLiteral("Left")) &&
        !ini.ValueExists(section, QStringLiteral("Top")))
        at = *firstStart;
    const QRect within = area ? *area : ScreenAreaAt(at);
    const QMargins decoration = Decoration(form);
    QSize size = form.size();
    if (withSize == 1)
        size = QSize(ini.ReadInteger(section, QStringLiteral("Width"), form.width()),
                     ini.ReadInteger(section, QStringLiteral("Height"), form.height()));
    // A size stored on a larger screen shrinks to this one; a designed size too.
    size = size.boundedTo(LargestInside(within, decoration)).expandedTo(form.minimumSize());
    if (size != form.size()) form.resize(size);
    PlaceFrame(form, ClampFrame(QRect(at, form.size().grownBy(decoration)), within).topLeft());
}

} // namespace varnel
