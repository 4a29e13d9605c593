// Tervalis under a real X server with a window manager (Xvfb and openbox) on the screens the program
// meets: its window's frame, title bar and border included, lies whole on the screen at the first
// start. Skipped where Xvfb or openbox is missing or no X server can start.
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/XServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#ifdef VARNEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#ifdef VARNEL_HAVE_XCB
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

// A client of the X server beside the program: a managed window's frame as the window manager
// draws it.
class TXFrames {
  public:
    explicit TXFrames(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~TXFrames() { xcb_disconnect(connection_); }
    bool Ok() const { return root_ != 0; }

    // The frame of the managed window whose title starts with `title`, once the window manager has
    // framed it (its frame extents set).
    std::optional<QRect> FrameOf(const QByteArray& title) {
        for (const uint32_t window : Property(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (!Raw(window, "_NET_WM_NAME", Atom("UTF8_STRING")).startsWith(title)) continue;
            const std::vector<uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
            if (extents.size() != 4) return std::nullopt; // left, right, top, bottom
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
            xcb_get_geometry_reply_t* size =
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
            std::optional<QRect> frame;
            if (at && size)
                frame = QRect(at->dst_x, at->dst_y, size->width, size->height)
                            .adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                                      static_cast<int>(extents[1]), static_cast<int>(extents[3]));
            free(at);
            free(size);
            return frame;
        }
        return std::nullopt;
    }

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return atom;
    }
    QByteArray Raw(xcb_window_t window, const char* name, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, Atom(name), type, 0, 4096), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)); // in bytes
        free(reply);
        return value;
    }
    std::vector<uint32_t> Property(xcb_window_t window, const char* name, xcb_atom_t type) {
        const QByteArray raw = Raw(window, name, type);
        std::vector<uint32_t> values(static_cast<size_t>(raw.size()) / sizeof(uint32_t));
        if (!values.empty()) memcpy(values.data(), raw.constData(), values.size() * sizeof(uint32_t));
        return values;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};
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
        TXFrames frames(x.Display());
        ASSERT_TRUE(frames.Ok());
        // Framed, then still for half a second: where the window stays.
        std::optional<QRect> frame, last;
        int still = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                frame = frames.FrameOf("Varnel Tervalis");
                still = frame && frame == last ? still + 1 : 0;
                last = frame;
                return still >= 10;
            },
            30000));
        EXPECT_TRUE(screen.contains(*frame))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
        ASSERT_TRUE(tervalis.TerminateAndWait(30000)) << tervalis.ErrorOutput().toStdString();
    }
#endif
}

} // namespace
