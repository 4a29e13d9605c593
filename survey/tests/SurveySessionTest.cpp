// The live survey without a window: what the session judges by the tick it is given.
#include "survey/SurveySession.h"
#include "survey/LiveState.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(SurveySession, TheEchoSoundersSilenceIsJudgedByTheGivenTick) {
    TLiveState live;
    long long tick = 1000;
    TSurveySession session(
        live, [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0)); }, [&] { return tick; });
    int silent = 0;
    QObject::connect(&session, &TSurveySession::SensorSilent, [&] { ++silent; });
    live.SensorStartTick = 1000;
    tick = 6000; // 5 s without a telegram: not yet
    session.tEchogramTimer();
    EXPECT_EQ(silent, 0);
    tick = 6001;
    session.tEchogramTimer();
    session.tEchogramTimer();
    EXPECT_EQ(silent, 1) << "once per silence";
    // A telegram at the tick starts the count again.
    live.SensorWatchdogFired = false;
    live.LastSensorTick = tick;
    tick += 5000;
    session.tEchogramTimer();
    EXPECT_EQ(silent, 1);
    ++tick;
    session.tEchogramTimer();
    EXPECT_EQ(silent, 2);
}

} // namespace
