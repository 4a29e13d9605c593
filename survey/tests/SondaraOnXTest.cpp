// Sondara under a real X server with a window manager (Xvfb 1366×768 and openbox), started three
// times with the settings file it leaves: every stored window place comes back unchanged and on the
// screen. Skipped where Xvfb or openbox is missing or no X server can start.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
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

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

// An X server on a free display with openbox managing it; both end with the object.
class TXSession {
  public:
    // Empty when it could not start, with the reason in `why`.
    bool Start(QString& why) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            why = QStringLiteral("Xvfb or openbox is not installed (packages xvfb, openbox)");
            return false;
        }
        for (int n = 73; n < 200 && display_.isEmpty(); n += 7) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_.waitForStarted(5000)) break;
            if (WaitFor([&] { return QFileInfo::exists(socket) || server_.state() != QProcess::Running; },
                        5000) &&
                server_.state() == QProcess::Running)
                display_ = QStringLiteral(":%1").arg(n);
            else
                Stop(server_);
        }
        if (display_.isEmpty()) {
            why = QStringLiteral("no X server could start");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("HOME"), home_.path());
        manager_.setProcessEnvironment(env);
        manager_.start(openbox, QStringList());
        // openbox takes the screen within a moment; one that ends at once cannot.
        if (!manager_.waitForStarted(5000) || manager_.waitForFinished(1500)) {
            why = QStringLiteral("openbox could not start");
            return false;
        }
        return true;
    }
    QString Display() const { return display_; }
    ~TXSession() {
        Stop(manager_);
        Stop(server_);
    }

  private:
    static void Stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess server_, manager_;
    QTemporaryDir home_;
    QString display_;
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
        return WaitFor([&] { return QFileInfo(mp4).isDir(); }, 60000);
    }
    varnel::testing::TProgramCopy sondara;

  private:
    QTemporaryDir scratch_;
    bool ok_ = false;
};

// Mended: under a window manager a window climbed by its title bar at every start, the main
// window's title bar went off the screen from the second start.
TEST(SondaraOnX, RestartsKeepEveryWindowWhereItWas) {
    TXSession x;
    QString why;
    if (!x.Start(why)) GTEST_SKIP() << why.toStdString();
    TSondaraOnX program(x.Display());
    ASSERT_TRUE(program.Ok());
    varnel::testing::TProgramCopy& sondara = program.sondara;
    const char* sections[] = {"FNav", "Offsets", "Navset"};
    std::map<std::string, QPoint> first;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(sondara.StartAndWaitForTerminateHandler()) << sondara.ErrorOutput().toStdString();
        // Their places settle within a second.
        ASSERT_TRUE(program.WaitForTheWindows());
        QThread::msleep(3000);
        ASSERT_TRUE(sondara.TerminateAndWait(30000)) << sondara.ErrorOutput().toStdString();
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
}

#ifdef VARNEL_HAVE_XCB
// A client of the X server beside the program: finds a window by its title and asks the window
// manager to move its frame, as a pager does and as a user's drag ends.
class TXClient {
  public:
    explicit TXClient(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~TXClient() { xcb_disconnect(connection_); }
    bool Ok() const { return root_ != 0; }

    // The managed window with the title `title`.
    std::optional<xcb_window_t> Titled(const QByteArray& title) {
        for (const uint32_t window : Property(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
            if (Text(window, "_NET_WM_NAME") == title) return window;
        return std::nullopt;
    }
    // The window's top-left corner on the screen.
    std::optional<QPoint> PlaceOf(xcb_window_t window) {
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        std::optional<QPoint> at;
        if (reply) at = QPoint(reply->dst_x, reply->dst_y);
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
};
#endif

// Mended: a window dragged by the user right after it showed went back to where it was sent (its
// place was watched for a second against the window manager's framing).
TEST(SondaraOnX, AWindowMovedRightAfterItShowsStaysWhereTheUserPutIt) {
#ifndef VARNEL_HAVE_XCB
    GTEST_SKIP() << "built without the X connection's library (libxcb1-dev)";
#else
    TXSession x;
    QString why;
    if (!x.Start(why)) GTEST_SKIP() << why.toStdString();
    TSondaraOnX program(x.Display());
    ASSERT_TRUE(program.Ok());
    ASSERT_TRUE(program.sondara.StartAndWaitForTerminateHandler())
        << program.sondara.ErrorOutput().toStdString();
    TXClient client(x.Display());
    ASSERT_TRUE(client.Ok());
    // The offsets window shows at the start; it is moved once the window manager has framed it and
    // it has stood still for half a second, as a user's drag comes at the earliest.
    std::optional<xcb_window_t> offsets;
    ASSERT_TRUE(WaitFor(
        [&] {
            return (offsets = client.Titled("Offsets Essential for Post Processing / Recovery")).has_value();
        },
        60000));
    std::optional<QPoint> last;
    int still = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<QPoint> at = client.PlaceOf(*offsets);
            still = at && at == last ? still + 1 : 0;
            last = at;
            return still >= 10;
        },
        10000));
    const QPoint dropped(310, 230);
    client.MoveFrame(*offsets, dropped);
    QThread::msleep(3000);
    ASSERT_TRUE(program.sondara.TerminateAndWait(30000)) << program.sondara.ErrorOutput().toStdString();
    const varnel::TIniFile ini(program.sondara.IniFile());
    EXPECT_EQ(QPoint(ini.ReadInteger("Offsets", "Left", -1), ini.ReadInteger("Offsets", "Top", -1)), dropped);
#endif
}

} // namespace
