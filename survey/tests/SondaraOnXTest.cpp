// Sondara under a real X server with a window manager (Xvfb 1366×768 and openbox), started three
// times with the settings file it leaves: every window lands where it was stored, and every stored
// place comes back unchanged and on the screen. Skipped where Xvfb, openbox or the X connection's
// library is missing; an X server or window manager that starts late is waited for.
#include "platform/IniFile.h"
#include "platform/testing/ProgramCopy.h"
#include "platform/testing/XClient.h"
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

namespace {

constexpr int kWidth = 1366, kHeight = 768;
using varnel::testing::kHangMs;

#ifdef VARNEL_HAVE_XCB
using varnel::testing::PollUntil;
using varnel::testing::TXClient;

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
        return PollUntil([&] { return QFileInfo(mp4).isDir(); });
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
            EXPECT_TRUE(PollUntil([&] {
                const std::optional<TXClient::TWindow> window = client.Titled(followed.title);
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
    std::optional<TXClient::TWindow> offsets;
    ASSERT_TRUE(PollUntil([&] {
        offsets = client.Titled("Offsets Essential for Post Processing / Recovery");
        return offsets && client.FrameOf(*offsets) == stored;
    }));
    ASSERT_TRUE(client.Ping(*offsets));
    const QPoint dropped(310, 230);
    client.MoveFrame(*offsets, dropped);
    ASSERT_TRUE(PollUntil([&] { return client.FrameOf(*offsets) == dropped; }));
    // The program has seen the move before it is ended.
    ASSERT_TRUE(client.Ping(*offsets));
    ASSERT_TRUE(program.sondara.TerminateAndWait(kHangMs)) << program.sondara.ErrorOutput().toStdString();
    const varnel::TIniFile ini(program.sondara.IniFile());
    EXPECT_EQ(QPoint(ini.ReadInteger("Offsets", "Left", -1), ini.ReadInteger("Offsets", "Top", -1)), dropped);
#endif
}

} // namespace
