// A terminate signal closes the program's main window from the event loop and leaves the program
// unattended: the standard dialog seam shows no box that would keep the session from ending.
#include "platform/TerminateSignal.h"
#include "platform/Dialogs.h"
#include "platform/testing/EventWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A main window whose close handling asks the user, as a save prompt does.
class TAskingWindow : public QWidget {
  public:
    int answer = -1;
    int closes = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        answer = varnel::Dialogs().MessageDlg(this, QStringLiteral("Save the changes?"),
                                              varnel::TMsgDlgType::mtConfirmation,
                                              varnel::mbYes | varnel::mbNo | varnel::mbCancel);
        event->accept();
    }
};

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(TerminateSignal, ClosesTheMainWindowWithoutWaitingForTheUser) {
    // A box left open would block the test: close any and count it.
    int boxesShown = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxesShown;
            box->close();
        }
    });
    watchdog.start(50);

    varnel::InstallTerminateHandler();
    varnel::InstallTerminateHandler(); // a second call changes nothing
    EXPECT_FALSE(varnel::TerminateRequested());

    // A signal before the program has given its main window is kept for it.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(RunEventsUntil([] { return varnel::TerminateRequested(); }, varnel::testing::kHangMs));

    TAskingWindow main;
    main.show();
    varnel::CloseOnTerminate(&main);
    ASSERT_TRUE(RunEventsUntil([&] { return main.isHidden(); }, varnel::testing::kHangMs));
    EXPECT_EQ(main.closes, 1);
    EXPECT_EQ(main.answer, varnel::mrCancel); // the answer that changes nothing, at once
    EXPECT_EQ(boxesShown, 0);

    // Once ending, no box or file dialog waits; a later signal closes the window given then.
    EXPECT_EQ(varnel::Dialogs().MessageBox(nullptr, "Overwrite?", "Meridane", varnel::MB_YESNO),
              varnel::IDNO);
    EXPECT_EQ(varnel::Dialogs().MessageBox(nullptr, "Failed.", "Meridane", varnel::MB_OK), varnel::IDOK);
    varnel::Dialogs().ShowMessage(nullptr, "The settings could not be saved.");
    EXPECT_TRUE(varnel::Dialogs().OpenFileName(nullptr, "Open", QString(), "All (*)").isEmpty());
    TAskingWindow second;
    second.show();
    varnel::CloseOnTerminate(&second);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(RunEventsUntil([&] { return second.isHidden(); }, varnel::testing::kHangMs));
    EXPECT_EQ(second.answer, varnel::mrCancel);
    varnel::CloseOnTerminate(nullptr);
    EXPECT_EQ(boxesShown, 0);
}

} // namespace
