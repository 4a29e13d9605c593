// The main window's handlers of the GNSS receiver's status and speed events, on a pseudo-terminal.
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/MainWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

using namespace varnel;

using varnel::TSondaraWindows;

namespace {

// The windows are stopped here so that a failed ASSERT leaves none running, and before the base
// fixture's teardown.
class GnssHandlersTest : public varnel::testing::SondaraTest {
  protected:
    void TearDown() override {
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    std::unique_ptr<TSondaraWindows> w;
};

TEST_F(GnssHandlersTest, StatusEventsNameThePortByItsDevicePathAndSetTheMapTimerGate) {
    varnel::testing::TPtyPair pty;
    w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    varnel::TSurveySession& session = w->Session();
    // The receiver is pointed at the pseudo-terminal's path so it opens without a device; the
    // connection message names that path.
    session.ZGPS1->PortPath = pty.Path();
    session.ZGPS1->Open();
    ASSERT_TRUE(session.ZGPS1->Connected) << session.ZGPS1->LastError.toStdString();
    EXPECT_TRUE(nav.Realtime->isChecked());
    EXPECT_TRUE(session.MapTimerWanted());
    EXPECT_EQ(w->Session().Live().LastMessage, "Connected to GPS on " + pty.Path());

    // 18.52 divided by 1.852, km/h to knots, gives 10, shown with one decimal.
    session.ZGPS1->OnSpeedChange(session.ZGPS1, 18.52L);
    EXPECT_EQ(w->fRealtime->Speed->text(), "10.0");

    session.ZGPS1->Write("$PMTK,1\r\n");
    EXPECT_EQ(w->Session().Live().LastMessage, "Command sent to device: $PMTK,1\r\n");

    // A nonzero position is set first so that the timeout is seen to zero it.
    varnel::testing::ArrangedLive(w->Session()).GGALatitude = 41;
    varnel::testing::ArrangedLive(w->Session()).GGALongitude = 29;
    session.ZGPS1->OnIdle(session.ZGPS1);
    session.ZGPS1->OnTimeout(session.ZGPS1);
    EXPECT_FALSE(session.MapTimerWanted());
    EXPECT_EQ(w->Session().Live().GGALatitude, 0);
    EXPECT_EQ(w->Session().Live().GGALongitude, 0);

    // Closing unchecks the real-time button and stops the map timer.
    session.ZGPS1->Close();
    EXPECT_FALSE(nav.Realtime->isChecked());
    EXPECT_FALSE(session.tMap->isActive());
    const QByteArray log = EventLog();
    qsizetype at = 0;
    // Each text is searched from the previous match, so the log must hold them in this order; a
    // missing one gives -1 and fails the check.
    for (const QString& line : {"Connected to GPS on " + pty.Path(),
                                QStringLiteral("Command sent to device: "), QStringLiteral("GPS is idle!"),
                                QStringLiteral("GPS Timeout!"), "Disconnected from GPS on " + pty.Path()}) {
        const qsizetype next = log.indexOf(line.toUtf8(), at);
        EXPECT_GE(next, at) << line.toStdString() << "\n" << log.toStdString();
        at = next;
    }
}

} // namespace
