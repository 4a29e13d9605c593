// Sondara under a real X server with a window manager (Xvfb 1366×768 and openbox), started three
// times with the settings file it leaves: every window lands where it was stored, and every stored
// place comes back unchanged and on the screen. Skipped where Xvfb, openbox or the X connection's
// library is missing; an X server or window manager that starts late is waited for.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/XServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>
#ifdef VARNEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

constexpr int kWidth = 1366, kHeight = 768;
// Only a hang takes this long: each wait ends at the event it waits for.
constexpr int kHangMs = 120000;

bool WaitFor(const std::function<bool()>& done, int timeoutMs = kHangMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

#ifdef VARNEL_HAVE_XCB
// A client of the X server beside the program: finds windows by their titles, reads their frames,
// moves a frame as a pager does and as a user's drag ends, and asks a window for an answer.
class TXClient {
  public:
    explicit TXClient(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Answers to pings come to the root window.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~TXClient() { xcb_disconnect(connection_); }
    bool Ok() const { return root_ != 0; }

    // The managed window whose title starts with `title`.
    std::optional<xcb_window_t> Titled(const QByteArray& title) {
        for (const uint32_t window : Property(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
            if (Text(window, "_NET_WM_NAME").startsWith(title)) return window;
        return std::nullopt;
    }
    // The window's frame's top-left corner on the screen, once the window manager has framed it.
    std::optional<QPoint> FrameOf(xcb_window_t window) {
        const std::vector<uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() != 4) return std::nullopt; // left, right, top, bottom
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        std::optional<QPoint> at;
        if (reply)
            at = QPoint(reply->dst_x - static_cast<int>(extents[0]),
                        reply->dst_y - static_cast<int>(extents[2]));
        free(reply);
        return at;
    }
    // The frame's top-left corner to `at`.
    void MoveFrame(xcb_window_t window, const QPoint& at) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("_NET_MOVERESIZE_WINDOW");
        // North-west gravity (the frame's corner), x and y given, from a pager.
        event.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (2u << 12);
        event.data.data32[1] = static_cast<uint32_t>(at.x());
        event.data.data32[2] = static_cast<uint32_t>(at.y());
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }
    // Pings the window's program and waits for its answer: the program has then handled every
    // event the X server sent it before the ping.
    bool Ping(xcb_window_t window) {
        const uint32_t token = ++pings_;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("WM_PROTOCOLS");
        event.data.data32[0] = Atom("_NET_WM_PING");
        event.data.data32[1] = token;
        event.data.data32[2] = window;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
        return WaitFor([&] {
                   bool answered = false;
                   while (xcb_generic_event_t* next = xcb_poll_for_event(connection_)) {
                       if ((next->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                           const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(next);
                           answered = answered || (answer->data.data32[0] == event.data.data32[0] &&
                                                   answer->data.data32[1] == token);
                       }
                       free(next);
                   }
                   return answered || xcb_connection_has_error(connection_);
               }) &&
               !xcb_connection_has_error(connection_);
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
    QByteArray Text(xcb_window_t window, const char* name) { return Raw(window, name, Atom("UTF8_STRING")); }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    uint32_t pings_ = 0;
};

// Starts the program under `x` with the settings file it leaves and the X library's buffer past the
// exit not counted as its leak.
class TSondaraOnX {
  public:
    explicit TSondaraOnX(const QString& display) : sondara(SONDARA_EXECUTABLE, QStringLiteral("Sondara")) {
        sondara.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        sondara.SetEnvironment(QStringLiteral("DISPLAY"), display);
        // The X platform's D-Bus library keeps a buffer past the exit: not the program's leak.
        QFile suppressions(scratch_.filePath(QStringLiteral("lsan.supp")));
        ok_ = sondara.Ok() && suppressions.open(QIODevice::WriteOnly) &&
              suppressions.write("leak:libdbus-1.so\n") > 0;
        suppressions.close();
        sondara.SetEnvironment(QStringLiteral("LSAN_OPTIONS"),
                               QStringLiteral("suppressions=") + suppressions.fileName());
    }
    bool Ok() const { return ok_; }
    // The day folders exist once the windows show.
    bool WaitForTheWindows() {
        const QString mp4 = sondara.Home() + QStringLiteral("/VQZ/") +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral("/MP4");
        return WaitFor([&] { return QFileInfo(mp4).isDir(); });
    }
    varnel::testing::TProgramCopy sondara;

  private:
    QTemporaryDir scratch_;
    bool ok_ = false;
};

// The windows whose places the test follows: settings section and title.
struct TFollowed {
    const char* section;
    QByteArray title;
};
const TFollowed kFollowed[] = {{"FNav", "Varnel Sondara"},
                               {"Offsets", "Offsets Essential for Post Processing / Recovery"}};
#endif

// Mended: under a window manager a window climbed by its title bar at every start, the main
// window's title bar went off the screen from the second start; on a busy machine the window
// manager's own places were stored when the program ended before its placement watch settled.
TEST(SondaraOnX, RestartsKeepEveryWindowWhereItWas) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    varnel::testing::TXServer x;
    ASSERT_TRUE(x.Start(kWidth, kHeight, why)) << why.toStdString();
    TSondaraOnX program(x.Display());
    ASSERT_TRUE(program.Ok());
    varnel::testing::TProgramCopy& sondara = program.sondara;
    TXClient client(x.Display());
    ASSERT_TRUE(client.Ok());
    const char* sections[] = {"FNav", "Offsets", "Navset"};
    std::map<std::string, QPoint> first;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(sondara.StartAndWaitForTerminateHandler(kHangMs)) << sondara.ErrorOutput().toStdString();
        ASSERT_TRUE(program.WaitForTheWindows());
        // From the second start: each window lands where it was stored, however late the window
        // manager answers. The program ends as soon as they have, or at once at the first start.
        for (const TFollowed& followed : kFollowed) {
            if (start == 1) break;
            const QPoint stored = first[followed.section];
            std::optional<QPoint> at;
            EXPECT_TRUE(WaitFor([&] {
                const std::optional<xcb_window_t> window = client.Titled(followed.title);
                at = window ? client.FrameOf(*window) : std::nullopt;
                return at == stored;
            })) << followed.section
                << " stands at " << (at ? at->x() : -1) << "," << (at ? at->y() : -1) << ", stored at "
                << stored.x() << "," << stored.y();
        }
        ASSERT_TRUE(sondara.TerminateAndWait(kHangMs)) << sondara.ErrorOutput().toStdString();
        const varnel::TIniFile ini(sondara.IniFile());
        for (const char* section : sections) {
            const QPoint at(ini.ReadInteger(section, "Left", -10000),
                            ini.ReadInteger(section, "Top", -10000));
            EXPECT_GE(at.x(), 0) << section;
            EXPECT_GE(at.y(), 0) << section << ": the title bar off the screen";
            EXPECT_LT(at.x(), kWidth) << section;
            EXPECT_LT(at.y(), kHeight) << section;
            if (start == 1)
                first[section] = at;
            else
                EXPECT_EQ(at, first[section]) << section << " moved from " << first[section].x() << ","
                                              << first[section].y() << " to " << at.x() << "," << at.y();
        }
    }
#endif
}

// Mended: a window dragged by the user right after it showed went back to where it was sent (its
// place was watched for a while against the window manager's framing).
TEST(SondaraOnX, AWindowMovedRightAfterItShowsStaysWhereTheUserPutIt) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    QString why;
    if (!varnel::testing::TXServer::Installed(why)) GTEST_SKIP() << why.toStdString();
    varnel::testing::TXServer x;
    ASSERT_TRUE(x.Start(kWidth, kHeight, why)) << why.toStdString();
    TSondaraOnX program(x.Display());
    ASSERT_TRUE(program.Ok());
    const QPoint stored(244, 126);
    {
        varnel::TIniFile ini(program.sondara.IniFile());
        ASSERT_TRUE(ini.WriteInteger("Offsets", "Left", stored.x()));
        ASSERT_TRUE(ini.WriteInteger("Offsets", "Top", stored.y()));
    }
    ASSERT_TRUE(program.sondara.StartAndWaitForTerminateHandler(kHangMs))
        << program.sondara.ErrorOutput().toStdString();
    TXClient client(x.Display());
    ASSERT_TRUE(client.Ok());
    // The offsets window shows at the start; it is moved as soon as the window manager has framed
    // it at its place and the program has seen it there, as a user's drag comes at the earliest.
    std::optional<xcb_window_t> offsets;
    ASSERT_TRUE(WaitFor([&] {
        offsets = client.Titled("Offsets Essential for Post Processing / Recovery");
        return offsets && client.FrameOf(*offsets) == stored;
    }));
    ASSERT_TRUE(client.Ping(*offsets));
    const QPoint dropped(310, 230);
    client.MoveFrame(*offsets, dropped);
    ASSERT_TRUE(WaitFor([&] { return client.FrameOf(*offsets) == dropped; }));
    // The program has seen the move before it is ended.
    ASSERT_TRUE(client.Ping(*offsets));
    ASSERT_TRUE(program.sondara.TerminateAndWait(kHangMs)) << program.sondara.ErrorOutput().toStdString();
    const varnel::TIniFile ini(program.sondara.IniFile());
    EXPECT_EQ(QPoint(ini.ReadInteger("Offsets", "Left", -1), ini.ReadInteger("Offsets", "Top", -1)), dropped);
#endif
}

} // namespace
