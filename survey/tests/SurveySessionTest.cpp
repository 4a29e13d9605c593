// The live survey without a window: what the session judges by the tick it is given.
#include "survey/SurveySession.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"
#include "positioning/testing/SerialSettle.h"
#include "survey/testing/ArrangedState.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(SurveySession, TheEchoSoundersSilenceIsJudgedByTheGivenTick) {
    long long tick = 1000;
    // The wall clock is fixed, while the tick source reads `tick` by reference, so each
    // tEchogramTimer call judges the silence by whatever `tick` holds at that moment.
    TSurveySession session([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0)); }, [&] { return tick; });
    TLiveState& live = varnel::testing::ArrangedLive(session);
    int silent = 0;
    QObject::connect(&session, &TSurveySession::SensorSilent, [&] { ++silent; });
    live.SensorStartTick = 1000;
    // From SensorStartTick 1000, the tick 6000 is exactly 5000 later and is not reported; 6001 is
    // 5001 later and is reported.
    tick = 6000; // 5 s without a telegram: not yet
    session.tEchogramTimer();
    EXPECT_EQ(silent, 0);
    tick = 6001;
    session.tEchogramTimer();
    // A second timer call at the same tick must not report the same silence again.
    session.tEchogramTimer();
    EXPECT_EQ(silent, 1) << "once per silence";
    // A telegram at the tick starts the count again.
    live.SensorWatchdogFired = false;
    // With LastSensorTick at the current tick, 5000 more ticks stay quiet and the next one reports
    // again.
    live.LastSensorTick = tick;
    tick += 5000;
    session.tEchogramTimer();
    EXPECT_EQ(silent, 1);
    ++tick;
    session.tEchogramTimer();
    EXPECT_EQ(silent, 2);
}

TEST(SurveySession, ThePortsStampTheirRawLogsByTheSessionsClock) {
    // Every raw line is stamped from this fixed clock, whatever the tick.
    TSurveySession session([] { return QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7, 456)); },
                           [] { return 1LL; });
    QTemporaryDir dir;
    for (TVarnelSerialGPS* port : {session.ZGPS1, session.ZSENSOR}) {
        varnel::testing::TPtyPair pty;
        port->PortPath = pty.Path();
        port->LogEnabled = true;
        port->LogTimeStamp = true;
        port->LogFileName = dir.filePath(port->objectName() + ".log");
        port->Open();
        ASSERT_TRUE(port->Connected) << port->LastError.toStdString();
        ASSERT_TRUE(varnel::testing::WaitUntilSettled(*port));
        ASSERT_TRUE(pty.Write("$SDDPT,12.5,0.3\r\n"));
        QFile log(port->LogFileName);
        ASSERT_TRUE(varnel::testing::WaitFor([&] { return log.size() > 0; }));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // Shows the stamp as the date, a blank, and then 23:58:07.456 written as 235807456,
        // followed by the raw sentence as received.
        EXPECT_EQ(log.readAll(), "2031-12-30 235807456 $SDDPT,12.5,0.3\r\n");
        port->Close();
    }
}

} // namespace
