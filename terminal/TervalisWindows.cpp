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
#include <QLayout>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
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
    TStatusRoom(QWidget& main, QWidget& line) : QObject(&main), main_(main), height_(main.height()) {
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
    // The frame's margins, or before a window manager has framed the window what a title bar and a
    // border may take once it does.
    const auto decoration = [&main] {
        const QMargins frame = Decoration(main);
        return frame.isNull()
                   ? QMargins(kBorderAllowance, kTitleBarAllowance, kBorderAllowance, kBorderAllowance)
                   : frame;
    };
    // The layouts answer what they were asked meanwhile: the sizes hold for the texts as they are.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
    // Until the window has its width, a status text takes one line: wrapped in the least width it
    // would make the window taller for nothing.
    if (line) line->SetMostLines(1);
    // The layout keeps the content's least size.
    main.resize(FrameSize(main).boundedTo(LargestInside(ScreenArea(), decoration())));
    auto sent = std::make_shared<QPoint>(CentredIn(ScreenArea(), main.size().grownBy(decoration())));
    PlaceFrame(main, *sent);
    main.show();
    // The show has set the status texts. Once a window manager has framed the window (or after ten
    // seconds without a frame) it widens, where the screen has room, so that they read on one line.
    // Once it has that width, a status text takes as many lines as it needs in it and the screen
    // leaves room for beside the rest of the window, and the window grows to what they need. Before
    // each change of size it is centred for the new one (unless the user has moved it meanwhile), so
    // that it never grows past the screen's edge; then it is kept on the screen until its frame fits,
    // and from then on the status texts keep it so. Each step waits for the window system's answer to
    // the one before. The status texts keep the window whole on the screen from the start.
    const auto resize = [&main, decoration, sent](const QSize& size) {
        if (const std::optional<QRect> shown = ShownFrame(main); shown && shown->topLeft() == *sent) {
            *sent = CentredIn(ScreenArea(), size.grownBy(decoration()));
            PlaceFrame(main, *sent);
        }
        if (size != main.size()) main.resize(size);
    };
    auto* framed = new QTimer(&main);
    framed->setInterval(25);
    QObject::connect(
        framed, &QTimer::timeout, &main,
        [&main, line, framed, decoration, settle, resize, step = 0, polls = 0, wide = 0]() mutable {
            const auto next = [&] {
                ++step;
                polls = 0;
            };
            const QSize largest = LargestInside(ScreenArea(), decoration());
            switch (step) {
            case 0:
                if (Decoration(main).isNull() && ++polls < 400) return;
                settle();
                // As wide as the content wants, and wider by what the status line lacks for its texts.
                wide = std::max(main.sizeHint().width(), main.statusBar()->sizeHint().width());
                if (line) wide = std::max(wide, main.width() - line->width() + line->sizeHint().width());
                wide = std::max(main.width(), std::min(wide, largest.width()));
                resize(QSize(wide, main.height()));
                next();
                return;
            case 1:
                if (main.width() != wide && ++polls < 400) return;
                settle();
                if (line) {
                    const int rest = main.minimumSizeHint().height() - line->minimumSizeHint().height();
                    int lines = 1;
                    while (main.PortStatus->LinesHeight(lines + 1) + rest <= largest.height())
                        ++lines;
                    line->SetMostLines(lines);
                    settle();
                }
                resize(QSize(main.width(), std::min(std::max(main.height(), main.minimumSizeHint().height()),
                                                    largest.height())));
                next();
                [[fallthrough]];
            default:
                // A late answer of the window system's can take the width back: asked again.
                if (main.width() != wide && ++polls < 400) {
                    resize(QSize(wide, main.height()));
                    return;
                }
                KeepOnScreen(main);
                // Until the window system has the size asked for and the frame fits.
                if ((main.size().boundedTo(largest) != main.size() ||
                     main.windowHandle()->size() != main.size()) &&
                    ++polls < 400)
                    return;
                framed->stop();
                framed->deleteLater();
                if (line) new TStatusRoom(main, *line);
            }
        });
    framed->start();
}

} // namespace varnel
