// Tervalis under a real X server with a window manager (Xvfb and openbox) on the screens the program
// meets, Qt scaled by 2 on the largest: its window's frame, title bar and border included, lies whole
// on the screen at the first start, centred at the width it shows with, and stays whole as its status
// texts change; a port failure's reason reads on the screen. Skipped where Xvfb or openbox is missing
// or no X server can start.
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/StatusText.h"
#include "platform/WindowPlacement.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/XServer.h"
#include "terminal/MainWindow.h"
#include "terminal/TervalisWindows.h"
#include "terminal/tests/TestSettings.h"
#ifdef VARNEL_HAVE_XCB
#include "platform/testing/XClient.h"
#endif

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

#ifdef VARNEL_HAVE_XCB
using varnel::testing::FrameText;
using varnel::testing::PollUntil;
using varnel::testing::TXClient;
using varnel::testing::WaitFor;

// An X server's screen, in its pixels, and the factor Qt scales by on it.
struct TScreen {
    QSize size;
    qreal scale = 1;
};

std::string ScreenText(const TScreen& screen) {
    return std::to_string(screen.size.width()) + "x" + std::to_string(screen.size.height()) +
           (screen.scale == 1 ? "" : " at scale " + std::to_string(static_cast<int>(screen.scale)));
}

// Tervalis's windows in this process on an X server with `screen`, with a port that cannot be opened
// at `port`, shown as the program starts them. `check` runs once the window manager has framed it,
// with the screen's rectangle in its pixels.
void OnScreen(const TScreen& screen, const QString& port,
              const std::function<void(TXClient&, varnel::TTervalisWindows&, const QRect&)>& check) {
    const QSize size = screen.size;
    QString why;
    varnel::testing::TXServer x;
    QProcessEnvironment scaled;
    if (screen.scale != 1) scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(screen.scale));
    ASSERT_TRUE(x.StartForThisProcess(size.width(), size.height(), why, scaled)) << why.toStdString();
    int argc = 1;
    char name[] = "Tervalis";
    char* argv[] = {name, nullptr};
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Tervalis"));
    varnel::ApplyStyle(QStringLiteral("Windows"));
    QApplication::setQuitOnLastWindowClosed(false);
    TXClient client(x.Display());
    ASSERT_TRUE(client.Ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    varnel::TTervalisEnvironment environment;
    environment.iniFile = dir.filePath(QStringLiteral("Tervalis.INI"));
    environment.surveyRoot = dir.filePath(QStringLiteral("VQZ"));
    varnel::TScriptedDialogs dialogs{varnel::TScriptedDialogs::TNotInstalled{}};
    environment.dialogs = &dialogs;
    {
        varnel::TIniFile ini(environment.iniFile);
        ASSERT_TRUE(varnel::WriteTerminalSettings(ini, varnel::testing::OpenablePortSettings(port)));
    }
    varnel::TTervalisWindows windows(environment);
    windows.ShowMainWindow();
    ASSERT_TRUE(WaitFor([&] { return !windows.fIOMonitor->windowHandle()->frameMargins().isNull(); }));
    check(client, windows, QRect(QPoint(0, 0), size));
}

// Waits until the window manager draws the main window's frame where `expected` says, and still
// there once the program has handled every event the window manager sent it before (else waits
// again); `frame` holds the last frame read.
bool Shows(TXClient& client, std::optional<QRect>& frame, const std::function<bool(const QRect&)>& expected) {
    std::optional<TXClient::TWindow> window;
    const auto read = [&] {
        window = client.Titled("Varnel Tervalis");
        frame = window ? client.Frame(*window) : std::nullopt;
        return frame && expected(*frame);
    };
    QElapsedTimer clock;
    clock.start();
    while (WaitFor(read, static_cast<int>(std::max<qint64>(varnel::testing::kHangMs - clock.elapsed(), 0)))) {
        if (!client.Ping(*window, [] { QCoreApplication::processEvents(); })) return false;
        if (read()) return true;
    }
    return false;
}

// How far apart, in the screen's pixels, the frame the window manager draws may be from where the
// program has it: nothing at scale 1; Qt rounds the frame's margins to its own pixels otherwise.
int Slack(const QWidget& main) {
    const qreal scale = main.devicePixelRatioF();
    return scale == 1 ? 0 : static_cast<int>(2 * std::ceil(scale));
}

bool Near(const QPoint& a, const QPoint& b, int slack) {
    return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack;
}

// A rectangle in Qt's pixels in the screen's.
QRect OnScreenPixels(const QRect& rect, const QWidget& main) {
    const qreal scale = main.devicePixelRatioF();
    return {(QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize()};
}

// The window manager draws the frame `f` where the program has its window.
bool WhereTheProgramHasIt(const QRect& f, QWidget& main) {
    const std::optional<QRect> shown = varnel::ShownFrame(main);
    if (!shown) return false;
    const QRect program = OnScreenPixels(
        QRect(shown->topLeft(), main.size().grownBy(main.windowHandle()->frameMargins())), main);
    const int slack = Slack(main);
    return Near(f.topLeft(), program.topLeft(), slack) &&
           Near(QPoint(f.width(), f.height()), QPoint(program.width(), program.height()), slack);
}

// The window manager draws the frame where the program has its window: what the program asked for
// has been carried out (and `also` holds for that frame).
bool Settled(TXClient& client, std::optional<QRect>& frame, QWidget& main,
             const std::function<bool(const QRect&)>& also = {}) {
    return Shows(client, frame,
                 [&](const QRect& f) { return WhereTheProgramHasIt(f, main) && (!also || also(f)); });
}

// Started: centred and whole on the screen, where the program has it, and as wide as its status
// texts need to read on one line or the screen allows.
bool Started(TXClient& client, std::optional<QRect>& frame, varnel::TTervalisMainWindow& main,
             const QRect& screen) {
    return Shows(client, frame, [&](const QRect& f) {
        const int slack = Slack(main);
        const bool wide =
            main.PortStatus->ShownText() == main.PortStatus->text() || f.width() >= screen.width() - slack;
        return wide && screen.contains(f) && Near(f.topLeft(), varnel::CentredIn(screen, f.size()), slack) &&
               WhereTheProgramHasIt(f, main);
    });
}

// At 2560x1440 Qt scaled by 2 has a screen of 1280x720 of its pixels.
const TScreen kScreens[] = {{{1280, 800}}, {{1366, 768}}, {{1920, 1080}}, {{2560, 1440}, 2}};
#endif

// Mended: at 1366×768 the window's inside took its content's wanted height before the window manager
// had framed it, and its frame ended 9 px below the screen. At 2560x1440 with Qt scaled by 2 its least
// height (736 of Qt's pixels) took a frame of 1,497 px.
TEST(TervalisOnX, TheFirstStartFrameLiesWholeOnTheScreen) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    for (const TScreen& size : {TScreen{{1366, 768}}, TScreen{{1920, 1080}}, TScreen{{2560, 1440}, 2}}) {
        SCOPED_TRACE(ScreenText(size));
        const QRect screen(QPoint(0, 0), size.size);
        QString why;
        if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
        varnel::testing::TXServer x;
        ASSERT_TRUE(x.Start(screen.width(), screen.height(), why)) << why.toStdString();
        varnel::testing::TProgramCopy tervalis(TERVALIS_EXECUTABLE, QStringLiteral("Tervalis"));
        ASSERT_TRUE(tervalis.Ok());
        tervalis.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        tervalis.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
        if (size.scale != 1)
            tervalis.SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::number(size.scale));
        // The X platform's D-Bus library keeps a buffer past the exit: not the program's leak.
        QFile suppressions(tervalis.Home() + QStringLiteral("/lsan.supp"));
        ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
        suppressions.write("leak:libdbus-1.so\n");
        suppressions.close();
        tervalis.SetEnvironment(QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("suppressions=") + suppressions.fileName());
        ASSERT_TRUE(tervalis.StartAndWaitForTerminateHandler()) << tervalis.ErrorOutput().toStdString();
        TXClient client(x.Display());
        ASSERT_TRUE(client.Ok());
        // Framed and whole on the screen, however late the program and the window manager answer (a
        // frame that never gets there fails at the hang limit); still there once the program has
        // answered a ping, that is, has handled every event the window manager sent it before (else
        // it waits again: the program may still be on its way from a frame it passed through).
        std::optional<TXClient::TWindow> window;
        std::optional<QRect> frame;
        const auto read = [&] {
            window = client.Titled("Varnel Tervalis");
            frame = window ? client.Frame(*window) : std::nullopt;
            return frame && screen.contains(*frame);
        };
        QElapsedTimer clock;
        clock.start();
        bool whole = false;
        while (!whole && PollUntil(read, static_cast<int>(std::max<qint64>(
                                             varnel::testing::kHangMs - clock.elapsed(), 0)))) {
            ASSERT_TRUE(client.Ping(*window));
            whole = read();
        }
        ASSERT_TRUE(frame) << "never framed";
        EXPECT_TRUE(whole) << FrameText(frame);
        ASSERT_TRUE(tervalis.TerminateAndWait(varnel::testing::kHangMs))
            << tervalis.ErrorOutput().toStdString();
    }
#endif
}

// Mended: the window was centred for its least width, then widened to the right for its status
// texts (at 1366x768 at x 391, centred would be 251); with a long port failure it stood flush with
// the screen's right edge.
TEST(TervalisOnX, StartsCentredAtTheWidthItShowsWith) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    const QString longPort = QStringLiteral("/dev/") + QString(240, u'n');
    for (const TScreen& size : kScreens)
        for (const QString& port : {QStringLiteral("/dev/tervalis-missing"), longPort}) {
            SCOPED_TRACE(ScreenText(size) + " " + port.left(30).toStdString());
            OnScreen(size, port,
                     [](TXClient& client, varnel::TTervalisWindows& windows, const QRect& screen) {
                         std::optional<QRect> frame;
                         EXPECT_TRUE(Started(client, frame, *windows.fIOMonitor, screen))
                             << FrameText(frame) << " on " << FrameText(screen);
                     });
            if (::testing::Test::HasFatalFailure()) return;
        }
#endif
}

// Mended: a status text wrapped onto a second line grew the window past the bottom of a 768-px
// screen, and the window stayed taller once the text fitted one line again.
TEST(TervalisOnX, StaysWholeOnTheScreenAsItsStatusChanges) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    for (const TScreen& size : kScreens) {
        SCOPED_TRACE(ScreenText(size));
        OnScreen(size, QStringLiteral("/dev/tervalis-missing"),
                 [](TXClient& client, varnel::TTervalisWindows& windows, const QRect& screen) {
                     varnel::TTervalisMainWindow& main = *windows.fIOMonitor;
                     std::optional<QRect> frame;
                     ASSERT_TRUE(Started(client, frame, main, screen)) << FrameText(frame);
                     // The user takes the window down to its least height, where a wrapped text needs more.
                     main.resize(main.width(), main.minimumHeight());
                     ASSERT_TRUE(Settled(client, frame, main)) << FrameText(frame);
                     const QRect least = *frame;
                     const QString failure = main.PortStatus->text();
                     const QString longer = failure + QStringLiteral(", ") + QString(60, u'x') +
                                            QStringLiteral(" ") + QString(60, u'y') + QStringLiteral(" ") +
                                            QString(60, u'z') + QStringLiteral(" ") + QString(60, u'w');
                     const auto whole = [&](const QRect& f) { return screen.contains(f); };
                     for (int change = 1; change <= 2; ++change) {
                         SCOPED_TRACE(change);
                         main.PortStatus->setText(longer);
                         // Once the window has taken the lines the text shows in (or shortened where the
                         // screen has no room for more lines).
                         EXPECT_TRUE(Settled(client, frame, main,
                                             [&](const QRect& f) {
                                                 const QStringList lines = main.PortStatus->ShownLines();
                                                 return whole(f) && lines.join(u'\n') != longer &&
                                                        main.PortStatus->height() >=
                                                            main.PortStatus->LinesHeight(
                                                                static_cast<int>(lines.size()));
                                             }))
                             << "wrapped: " << FrameText(frame);
                         main.PortStatus->setText(failure);
                         EXPECT_TRUE(Settled(
                             client, frame, main,
                             [&](const QRect& f) { return whole(f) && f.height() == least.height(); }))
                             << "one line again: " << FrameText(frame) << ", before " << FrameText(least);
                     }
                 });
        if (::testing::Test::HasFatalFailure()) return;
    }
#endif
}

// Mended: at 2560x1440 with Qt scaled by 2 (a screen of 1280x720 of its pixels) the window's least
// height took a frame 57 px past the screen's bottom, and the status line with it. At 1366x768 and
// 1024x768 the status line kept one line, and a port failure after the start lost its reason ("Port
// /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 co…"). The reason reads on the
// screen at the start and after it, for a usual by-id path and for a path longer than the lines the
// screen leaves room for; the path is shortened in its middle.
TEST(TervalisOnX, APortFailuresReasonReadsOnTheScreen) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    const QString reason = QStringLiteral(" could not be opened: No such file or directory");
    for (const TScreen& size : {TScreen{{1366, 768}}, TScreen{{1024, 768}}, TScreen{{2560, 1440}, 2}}) {
        SCOPED_TRACE(ScreenText(size));
        OnScreen(size, QStringLiteral("/dev/tervalis-missing"),
                 [&](TXClient& client, varnel::TTervalisWindows& windows, const QRect& screen) {
                     varnel::TTervalisMainWindow& main = *windows.fIOMonitor;
                     std::optional<QRect> frame;
                     ASSERT_TRUE(Started(client, frame, main, screen)) << FrameText(frame);
                     for (const QString& port :
                          {QStringLiteral("/dev/tervalis-missing"),
                           QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                           QStringLiteral("/dev/serial/by-path/") + QString(40, u'p') + QStringLiteral("-") +
                               QString(600, u'q') + QStringLiteral("-port0")}) {
                         SCOPED_TRACE(port.left(40).toStdString());
                         if (port != main.Port->currentText()) {
                             // The user types the path and connects.
                             main.Port->setEditText(port);
                             main.bConnect->click();
                         }
                         ASSERT_EQ(main.PortStatus->text(), QStringLiteral("Port ") + port + reason);
                         // The status line's panel, where the window manager draws the window, with
                         // its text's lines in it.
                         const auto reads = [&](const QRect& f) {
                             varnel::TStatusText& panel = *main.PortStatus;
                             const QStringList lines = panel.ShownLines();
                             const QRect at =
                                 OnScreenPixels(QRect(panel.mapToGlobal(QPoint(0, 0)), panel.size()), main);
                             return screen.contains(f) && f.contains(at) && screen.contains(at) &&
                                    lines.join(QString()).endsWith(reason) &&
                                    panel.height() >= panel.LinesHeight(static_cast<int>(lines.size()));
                         };
                         EXPECT_TRUE(Settled(client, frame, main, reads))
                             << FrameText(frame) << " on " << FrameText(screen) << ", the program's "
                             << FrameText(varnel::ShownFrame(main)) << " inside "
                             << FrameText(main.geometry()) << ": "
                             << main.PortStatus->ShownText().toStdString();
                     }
                 });
        if (::testing::Test::HasFatalFailure()) return;
    }
#endif
}

} // namespace
