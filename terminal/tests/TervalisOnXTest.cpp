// Tervalis under a real X server with a window manager (Xvfb and openbox) on the screens the program
// meets: its window's frame, title bar and border included, lies whole on the screen at the first
// start. Skipped where Xvfb or openbox is missing or no X server can start.
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/XClient.h"
#include "platform/testing/XServer.h"

#include <QFile>
#include <QRect>
#include <gtest/gtest.h>
#include <optional>

namespace {

#ifdef VARNEL_HAVE_XCB
using varnel::testing::PollUntil;
using varnel::testing::TXClient;
#endif

// Mended: at 1366×768 the window's inside took its content's wanted height before the window manager
// had framed it, and its frame ended 9 px below the screen.
TEST(TervalisOnX, TheFirstStartFrameLiesWholeOnTheScreen) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        QString why;
        if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
        varnel::testing::TXServer x;
        ASSERT_TRUE(x.Start(screen.width(), screen.height(), why)) << why.toStdString();
        varnel::testing::TProgramCopy tervalis(TERVALIS_EXECUTABLE, QStringLiteral("Tervalis"));
        ASSERT_TRUE(tervalis.Ok());
        tervalis.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        tervalis.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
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
        // answered a ping, that is, has handled every event the window manager sent it before.
        std::optional<TXClient::TWindow> window;
        std::optional<QRect> frame;
        const bool onScreen = PollUntil([&] {
            window = client.Titled("Varnel Tervalis");
            frame = window ? client.Frame(*window) : std::nullopt;
            return frame && screen.contains(*frame);
        });
        ASSERT_TRUE(frame) << "never framed";
        EXPECT_TRUE(onScreen) << frame->x() << "," << frame->y() << " " << frame->width() << "x"
                              << frame->height();
        ASSERT_TRUE(client.Ping(*window));
        frame = client.Frame(*window);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(screen.contains(*frame))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
        ASSERT_TRUE(tervalis.TerminateAndWait(varnel::testing::kHangMs))
            << tervalis.ErrorOutput().toStdString();
    }
#endif
}

} // namespace
