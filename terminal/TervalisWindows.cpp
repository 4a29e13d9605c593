#include "terminal/TervalisWindows.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/StatusText.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "platform/WindowPlacement.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/MainWindow.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

namespace varnel {

namespace {

TTervalisEnvironment WithDefaults(TTervalisEnvironment e) {
    if (e.iniFile.isEmpty()) e.iniFile = ApplicationIniPath();
    if (e.surveyRoot.isEmpty()) e.surveyRoot = SurveyRoot();
    if (!e.startDate.isValid()) e.startDate = ClockNow().date();
    if (!e.now) e.now = [] { return ClockNow(); };
    if (e.dialogs == nullptr) e.dialogs = &varnel::Dialogs();
    return e;
}

// What a window manager's side borders and bottom handle may take before it has framed a window.
constexpr int kBorderAllowance = 8;

// Keeps the main window whole on the screen as its status texts change: it grows by what a text
// wrapped onto more lines needs (the layout's doing), gives that height back once the text takes
// fewer lines again, and is moved back onto the screen.
class TStatusRoom : public QObject {
  public:
    // `height`: the window's height as it starts.
    TStatusRoom(QWidget& main, QWidget& line, int height) : QObject(&main), main_(main), height_(height) {
        main.installEventFilter(this);
        line.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize) return false;
        const auto* resize = static_cast<QResizeEvent*>(event);
        const int high = resize->size().height();
        if (watched == &main_) {
            // The height the window keeps: the user's or the program's, not the layout's growth to
            // its new least height, nor the height given back here.
            const bool grown = high == main_.minimumHeight() && resize->oldSize().height() < high;
            if (high == given_)
                given_ = 0;
            else if (!grown)
                height_ = high;
            // Grown by the layout: kept on the screen at once, the move sent right after the size. A
            // window manager may move a window grown past the screen's edge itself, then answer the
            // size's request (which carries the old place) by moving it back; a move sent after its
            // first answer would take the window manager's move for the user's and keep the old place.
            if (grown && main_.isVisible()) KeepOnScreen(main_);
        } else if (high != resize->oldSize().height()) {
            // The status line has taken or left lines.
            QMetaObject::invokeMethod(
                this, [this] { Fit(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Fit() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int high = std::max(height_, main_.minimumHeight());
        if (main_.height() > high) {
            given_ = high;
            main_.resize(main_.width(), high);
        }
        if (main_.isVisible()) KeepOnScreen(main_);
    }

    QWidget& main_;
    int height_;    // the window's height but for what the status line took
    int given_ = 0; // the height the window was sent back to, until it has it
};

// What the window's frame takes, or before a window manager has framed it what a title bar and a
// border may take once it does.
QMargins StartDecoration(const QWidget& main) {
    const QMargins frame = Decoration(main);
    return frame.isNull() ? QMargins(kBorderAllowance, kTitleBarAllowance, kBorderAllowance, kBorderAllowance)
                          : frame;
}

// Brings the shown main window to the size it starts with, centred on the screen for that size
// (unless the user has moved it meanwhile), and holds it there until the window system reports that
// frame. A window manager answers the program's requests one by one, and its answer to an older one
// (the window's mapping, or a move sent with the size the window had then) can come after the
// program has asked for the new size: the window then takes the older size back, and any request
// sent with it (a place undone, the layout's new least height) asks the window manager for it again.
// So every report that is not the frame asked for asks for that frame again, up to kMostAsks times
// (a window manager that keeps another size is left to it).
class TStartFrame : public QObject {
  public:
    static constexpr int kMostAsks = 12;

    explicit TStartFrame(QWidget& main) : QObject(&main), main_(main) {
        if (QWindow* window = main.windowHandle()) window->installEventFilter(this);
    }

    // Takes `size` and calls `done` as the window system reports the frame asked for (or once it has
    // kept another one through every request).
    void Take(const QSize& size, std::function<void(const QSize&)> done) {
        size_ = size.expandedTo(main_.minimumSize());
        sent_ = ShownFrame(main_).value_or(QRect()).topLeft();
        done_ = std::move(done);
        Ask();
        Check();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // The window system's reports of the window's inside.
        if (event->type() == QEvent::Resize)
            reportedSize_ = static_cast<QResizeEvent*>(event)->size();
        else if (event->type() == QEvent::Move)
            reportedAt_ = static_cast<QMoveEvent*>(event)->pos();
        else
            return false;
        if (Check() || !done_ || asking_) return false;
        // Asked again once the window and its widget have taken the report (unless a later one
        // brings the frame asked for meanwhile).
        asking_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                asking_ = false;
                if (!done_) return;
                if (asks_ < kMostAsks) {
                    ++asks_;
                    Ask();
                } else {
                    KeepOnScreen(main_);
                    Finish(main_.size());
                }
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    // Whether the user has left the window where it was sent.
    bool Unmoved() const {
        const std::optional<QRect> shown = ShownFrame(main_);
        return shown && shown->topLeft() == sent_;
    }
    void Ask() {
        // An older size taken back has the status texts wrapped in its width, and the layout's least
        // height with them: the window takes the width first, and the least height of the texts in it.
        if (main_.width() != size_.width()) {
            main_.resize(size_.width(), main_.height());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        size_ = size_.expandedTo(main_.minimumSize());
        if (Unmoved()) {
            sent_ = CentredIn(ScreenArea(), size_.grownBy(StartDecoration(main_)));
            PlaceFrame(main_, sent_);
        }
        // The window system's answer can leave the widget at the size asked for and the window at
        // the one reported: then the window asks.
        if (main_.size() != size_)
            main_.resize(size_);
        else if (QWindow* window = main_.windowHandle(); window && window->size() != size_)
            window->resize(size_);
    }
    // Finishes once the window system has reported the frame asked for.
    bool Check() {
        if (!done_ || reportedSize_ != size_) return false;
        // Without a window manager the window system puts the window where it is asked to, in turn.
        if (const QMargins frame = Decoration(main_);
            !frame.isNull() && Unmoved() && reportedAt_ != sent_ + QPoint(frame.left(), frame.top()))
            return false;
        Finish(size_);
        return true;
    }
    // Done with the window at `size` (at once on the report that brings it: the widget takes it only
    // later).
    void Finish(const QSize& size) {
        if (QWindow* window = main_.windowHandle()) window->removeEventFilter(this);
        const std::function<void(const QSize&)> done = std::move(done_);
        done_ = nullptr;
        deleteLater();
        done(size);
    }

    QWidget& main_;
    QSize size_;
    QPoint sent_;
    std::function<void(const QSize&)> done_;
    std::optional<QSize> reportedSize_;
    std::optional<QPoint> reportedAt_;
    bool asking_ = false;
    int asks_ = 0;
};

} // namespace

TTervalisWindows::TTervalisWindows(TTervalisEnvironment environment)
    : Environment(WithDefaults(std::move(environment))) {
    FitWindowsWhenShown();
    fIOMonitor = std::make_unique<TTervalisMainWindow>(*this);
    fAbout = new TTervalisAboutWindow(fIOMonitor.get());
    fAverage = new TAverageWindow(fIOMonitor.get());
}

TTervalisWindows::~TTervalisWindows() = default;

void TTervalisWindows::ShowMainWindow() {
    TTervalisMainWindow& main = *fIOMonitor;
    auto* line = dynamic_cast<TStatusPanels*>(main.PortStatus->parentWidget());
    // Until the window has its width, a status text takes one line: wrapped in the least width it
    // would make the window taller for nothing.
    if (line) line->SetMostLines(1);
    // The layout keeps the content's least size.
    main.resize(FrameSize(main).boundedTo(LargestInside(ScreenArea(), StartDecoration(main))));
    PlaceFrame(main, CentredIn(ScreenArea(), main.size().grownBy(StartDecoration(main))));
    main.show();
    auto* start = new TStartFrame(main);
    // The show has set the status texts. Once a window manager has framed the window (or after ten
    // seconds without a frame) it takes the size it starts with.
    auto* framed = new QTimer(&main);
    framed->setInterval(25);
    QObject::connect(framed, &QTimer::timeout, &main, [&main, line, framed, start, polls = 0]() mutable {
        if (Decoration(main).isNull() && ++polls < 400) return;
        framed->stop();
        framed->deleteLater();
        // The layouts answer what they were asked meanwhile: the sizes hold for the texts as they are.
        const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
        settle();
        const QSize largest = LargestInside(ScreenArea(), StartDecoration(main));
        // As wide as the content wants, and wider by what the status line lacks for its texts, where
        // the screen has room.
        int wide = std::max(main.sizeHint().width(), main.statusBar()->sizeHint().width());
        if (line) wide = std::max(wide, main.width() - line->width() + line->sizeHint().width());
        wide = std::max(main.width(), std::min(wide, largest.width()));
        int high = main.height();
        if (line) {
            // In that width a status text takes as many lines as it needs and the screen leaves room
            // for beside the rest of the window, and the window as much height as they need.
            main.resize(wide, std::min(main.height(), largest.height()));
            settle();
            const int rest = main.minimumSizeHint().height() - line->minimumSizeHint().height();
            int lines = 1;
            while (main.PortStatus->LinesHeight(lines + 1) + rest <= largest.height())
                ++lines;
            line->SetMostLines(lines);
            settle();
            high = std::min(std::max(high, main.minimumSizeHint().height()), largest.height());
        }
        start->Take(QSize(wide, high), [&main, line](const QSize& size) {
            // From now on the status texts keep the window whole on the screen.
            if (line) new TStatusRoom(main, *line, size.height());
        });
    });
    framed->start();
}

} // namespace varnel
