// Meridane's small windows under a real X server with a window manager (Xvfb and openbox), in this
// process, on the screens the program meets: a window dragged by its title bar, closed with Escape
// and shown again stands where the user left it, its frame (title bar included) whole on the screen,
// the same at every show. Skipped where Xvfb, openbox or the X connection's library or its input
// extension is missing.
#include "calculator/ClipboardWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/TmParametersWindow.h"
#include "calculator/UnitsWindow.h"
#include "calculator/testing/MeridaneTestEnvironment.h"
#include "platform/Application.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/XServer.h"
#ifdef VARNEL_HAVE_XCB
#include "platform/testing/XClient.h"
#endif

#include <QRect>
#include <QSize>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

#ifdef VARNEL_HAVE_XCB
using varnel::testing::FrameText;
using varnel::testing::TXClient;
using varnel::testing::WaitFor;

#endif

// One of the small windows: its title, and how the user opens it (each closes with Escape).
struct TSmallWindow {
    const char* title;
    void (*open)(varnel::TMeridaneWindows&);
};

const QSize kScreens[] = {{1280, 800}, {1366, 768}, {1920, 1080}};

#ifdef VARNEL_HAVE_XCB
constexpr std::uint32_t kEscape = 0xff1b; // X's keysym

// On a screen of `size`: the window is shown, closed and shown again, then dragged by its title bar
// partly past the right edge (at mid-height and near the top) and past the bottom-right corner; after
// each drop it is closed and shown three times. Shown again, it stands where it was, after a drop
// moved back whole onto the screen, the same at every show.
void ComesBackWhereTheUserLeftIt(const TSmallWindow& small, const QSize& size) {
    const QRect screen(QPoint(0, 0), size);
    QString why;
    varnel::testing::TXServer x;
    ASSERT_TRUE(x.StartForThisProcess(screen.width(), screen.height(), why)) << why.toStdString();
    int argc = 1;
    char name[] = "Meridane";
    char* argv[] = {name, nullptr};
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Meridane"));
    QApplication::setQuitOnLastWindowClosed(false);
    TXClient client(x.Display());
    ASSERT_TRUE(client.Ok());
    varnel::testing::TMeridaneTestEnvironment kit;
    varnel::TMeridaneWindows w(kit.Environment());
    w.GeoForm->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return !w.GeoForm->windowHandle()->frameMargins().isNull(); }));
    const auto pump = [] { QCoreApplication::processEvents(); };

    std::optional<TXClient::TWindow> window;
    std::optional<QRect> frame;
    // Shown, framed where `expected` says, and still there once the program has handled every
    // event the window manager sent it before, and the window manager every request of the program.
    const auto shows = [&](const std::function<bool(const QRect&)>& expected) {
        const bool there = WaitFor([&] {
            window = client.Titled(small.title);
            frame = window ? client.Frame(*window) : std::nullopt;
            return frame && expected(*frame);
        });
        if (!there || !client.Ping(*window, pump) || !client.SyncWithWindowManager()) return false;
        frame = client.Frame(*window);
        return frame && expected(*frame);
    };
    const auto whole = [&](const QRect& f) { return screen.contains(f); };
    // Escape, typed once a click into the window's margin has given it the focus: the window
    // manager no longer manages it (nor reports its old frame).
    const auto closes = [&] {
        if (!client.Click(*window, QPoint(3, 3)) || !WaitFor([&] { return client.Active() == window; }))
            return false;
        client.TypeKey(kEscape);
        return WaitFor([&] { return !client.Titled(small.title); });
    };

    small.open(w);
    ASSERT_TRUE(shows(whole)) << "first shown at " << FrameText(frame);
    const QRect first = *frame;
    ASSERT_TRUE(closes()) << "Escape did not close it";
    small.open(w);
    ASSERT_TRUE(shows([&](const QRect& f) { return f == first; }))
        << "shown at " << FrameText(first) << ", again at " << FrameText(frame);

    // The user drags it partly past the right edge, at mid-height and near the top, then past the
    // bottom-right corner.
    for (const QPoint dropped : {QPoint(screen.right() - 80, screen.height() / 2 - 30),
                                 QPoint(screen.width() - first.width() / 2, 141),
                                 QPoint(screen.right() - 80, screen.bottom() - 60)}) {
        SCOPED_TRACE("dropped at " + std::to_string(dropped.x()) + "," + std::to_string(dropped.y()));
        ASSERT_TRUE(client.DragTitleBar(*window, dropped, pump));
        ASSERT_TRUE(shows([&](const QRect& f) { return f.topLeft() == dropped; })) << FrameText(frame);
        const QRect kept(QPoint(screen.right() + 1 - first.width(),
                                std::min(dropped.y(), screen.bottom() + 1 - first.height())),
                         first.size());
        for (int show = 1; show <= 3; ++show) {
            SCOPED_TRACE(show);
            ASSERT_TRUE(closes()) << "Escape did not close it";
            small.open(w);
            ASSERT_TRUE(shows([&](const QRect& f) { return f == kept; }))
                << "at " << FrameText(frame) << ", kept whole at " << FrameText(kept);
        }
    }
    ASSERT_TRUE(closes()) << "Escape did not close it";
}
#endif

// Runs ComesBackWhereTheUserLeftIt on each screen size.
void OnEachScreen(const TSmallWindow& small) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library or its input extension (libxcb1-dev, "
                    "libxcb-xtest0-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    for (const QSize& size : kScreens) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        ComesBackWhereTheUserLeftIt(small, size);
        if (::testing::Test::HasFatalFailure()) return;
    }
#endif
}

// Mended: shown again, a window took its inside's place for its frame's while the window manager had
// not framed it yet: the clipboard window came back 20 px lower, then with its title bar above the
// screen; the units window 20 px lower and 2 px past the edge; the TM parameters window 20 px lower
// at its second show.
// Mended: dragged by its title bar, closed with Escape and reopened from its menu, the clipboard
// window came back at 0,-20 (its edge snap took a place the window manager reports while it frames
// the window again, the inside at the new frame's 0,0, for the user's), or at the place it was dropped
// past the edge (its two resizes at each show sent the window system that place again).
TEST(MeridaneOnX, TheClipboardWindowComesBackWhereTheUserLeftIt) {
    OnEachScreen(
        {"Varnel Meridane Clipboard", [](varnel::TMeridaneWindows& w) { w.GeoForm->Clipboard1->trigger(); }});
}

TEST(MeridaneOnX, TheUnitsWindowComesBackWhereTheUserLeftIt) {
    OnEachScreen({"Units", [](varnel::TMeridaneWindows& w) { w.GeoForm->Presicion1->trigger(); }});
}

TEST(MeridaneOnX, TheTmParametersWindowComesBackWhereTheUserLeftIt) {
    // Modal as the TM page's label opens it, without the nested loop a test cannot run beside.
    OnEachScreen({"TM Parameters", [](varnel::TMeridaneWindows& w) { w.fTMParameters->open(); }});
}

} // namespace
