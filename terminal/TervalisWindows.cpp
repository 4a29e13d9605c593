#include "terminal/TervalisWindows.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "platform/WindowPlacement.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/MainWindow.h"

#include <QLayout>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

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
    QWidget& main = *fIOMonitor;
    const QRect area = ScreenArea();
    QMargins frame = Decoration(main);
    if (frame.isNull()) // what a title bar and a border may take once a window manager frames the window
        frame = QMargins(kBorderAllowance, kTitleBarAllowance, kBorderAllowance, kBorderAllowance);
    // The layout keeps the content's least size.
    main.resize(FrameSize(main).boundedTo(LargestInside(area, frame)));
    PlaceFrame(main, CentredIn(area, main.size().grownBy(frame)));
    main.show();
    // The layout settles on its least size only as the window shows, and a window manager frames it
    // later still. Once framed (or after ten seconds without a frame) the window widens, where the
    // screen has room, so that the status texts the show set read on one line instead of wrapping it
    // taller. Once it has that width, it is kept on the screen until its frame fits: the status line
    // re-wraps to the new width, and only then does the window's least height come down.
    auto* framed = new QTimer(&main);
    framed->setInterval(25);
    QObject::connect(framed, &QTimer::timeout, &main, [this, &main, framed, polls = 0, wide = 0]() mutable {
        if (wide == 0) {
            if (Decoration(main).isNull() && ++polls < 400) return;
            wide = std::min(std::max(main.sizeHint().width(), fIOMonitor->statusBar()->sizeHint().width()),
                            LargestInside(ScreenArea(), Decoration(main)).width());
            polls = 0;
            if (wide > main.width()) {
                main.resize(wide, main.height());
                return;
            }
        }
        if (main.width() < wide && ++polls < 400) return;
        if (QLayout* layout = main.layout()) layout->activate();
        KeepOnScreen(main);
        const QSize largest = LargestInside(ScreenArea(), Decoration(main));
        if (main.size().boundedTo(largest) != main.size() && ++polls < 400) return;
        framed->stop();
        framed->deleteLater();
    });
    framed->start();
}

} // namespace varnel
