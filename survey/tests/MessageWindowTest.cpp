// The message window: a 4 s countdown from the first show, lines that accumulate, a click that
// clears. The countdown is shortened here; the window's own interval is checked once.
#include "survey/MessageWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace varnel;

using varnel::TSondaraWindows;

namespace {

class FMsgTest : public varnel::testing::SondaraTest {
  protected:
    void SetUp() override {
        SondaraTest::SetUp();
        w = Start();
        msg = w->FMsg.get();
        ASSERT_EQ(msg->Timer1->interval(), 4000);
        msg->Timer1->setInterval(300);
    }
    // Runs events until the window hides; the time it took, ms.
    qint64 WaitHidden() {
        QElapsedTimer clock;
        clock.start();
        while (!msg->isHidden() && clock.elapsed() < 120000) // only a hang reaches it
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return clock.elapsed();
    }
    std::unique_ptr<TSondaraWindows> w;
    TMessageWindow* msg = nullptr;
};

TEST_F(FMsgTest, ASecondNoticeDoesNotRestartTheCountdown) {
    EXPECT_TRUE(msg->testAttribute(Qt::WA_ShowWithoutActivating));
    // A countdown no busy machine outlasts, to the millisecond: what it has left shows whether it was
    // restarted.
    msg->Timer1->setInterval(120000);
    msg->Timer1->setTimerType(Qt::PreciseTimer);
    msg->ShowLine("GPS port connected");
    const int left = msg->Timer1->remainingTime();
    QTest::qWait(50);
    msg->ShowLine("Echo sounder port connected");
    EXPECT_LE(msg->Timer1->remainingTime(), left - 50) << "counted from the first notice, not the second";
    QMetaObject::invokeMethod(msg->Timer1, "timeout"); // the countdown ends
    EXPECT_TRUE(msg->isHidden());
    EXPECT_EQ(msg->Msg->toPlainText(), "GPS port connected\nEcho sounder port connected");
    EXPECT_FALSE(msg->Timer1->isActive());
}

TEST_F(FMsgTest, LinesAccumulateAcrossShowsAndAClickClears) {
    msg->ShowLine("one");
    WaitHidden();
    msg->ShowLine("two");
    EXPECT_FALSE(msg->isHidden());
    EXPECT_EQ(msg->Msg->toPlainText(), "one\ntwo");
    EXPECT_GE(WaitHidden(), 250); // a full countdown again

    msg->ShowLine("three");
    QTest::mouseClick(msg->Msg->viewport(), Qt::LeftButton);
    EXPECT_TRUE(msg->isHidden());
    EXPECT_TRUE(msg->Msg->toPlainText().isEmpty());
    msg->ShowLine("four");
    EXPECT_EQ(msg->Msg->toPlainText(), "four");
}

} // namespace
