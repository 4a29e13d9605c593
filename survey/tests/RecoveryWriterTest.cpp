// The recovery copy's writer: one write at a time on its worker, a removal that waits for the write
// under way, failures told once per run of them until a copy is written, and the dated names a copy
// is kept aside under.
#include "platform/testing/EventWait.h"
#include "survey/DrawingRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace varnel;
using varnel::testing::WaitFor;

namespace {

bool WriteText(const QString& file, std::string_view text) {
    QFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           out.write(text.data(), qint64(text.size())) == qint64(text.size());
}

class RecoveryWriter : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    const QString copy = dir.filePath("Recovery.vqz");
};

TEST_F(RecoveryWriter, OneWriteAtATimeAndTheTextWhileBusyIsDropped) {
    std::atomic<bool> open{false};
    std::atomic<int> running{0}, most{0};
    TDrawingRecovery recovery(copy, [&](const QString& file, std::string_view text, QString*) {
        most = std::max(most.load(), ++running);
        while (!open)
            QThread::msleep(1);
        --running;
        return WriteText(file, text);
    });
    EXPECT_TRUE(recovery.Write("first"));
    EXPECT_TRUE(recovery.Busy());
    EXPECT_FALSE(recovery.Write("second"));
    open = true;
    ASSERT_TRUE(WaitFor([&] { return recovery.Finished() == 1 && !recovery.Busy(); }));
    EXPECT_TRUE(recovery.Write("third"));
    recovery.Wait();
    EXPECT_EQ(recovery.Finished(), 2);
    EXPECT_EQ(most, 1);
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "third");
}

// A write that ended after the close's removal would leave a copy that the next start offers.
TEST_F(RecoveryWriter, RemoveWaitsForTheWriteUnderWay) {
    TDrawingRecovery recovery(copy, [](const QString& file, std::string_view text, QString*) {
        QThread::msleep(200);
        return WriteText(file, text);
    });
    ASSERT_TRUE(recovery.Write("drawing"));
    EXPECT_TRUE(recovery.Remove());
    EXPECT_EQ(recovery.Finished(), 1);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A failure is told when copies begin to fail, dated by the writer's clock, and no more while they
// go on failing; the next copy written clears it.
TEST_F(RecoveryWriter, FailuresAreToldOnceAndClearedByTheNextCopyWritten) {
    std::atomic<bool> fail{true};
    QDateTime now(QDate(2024, 5, 1), QTime(9, 5, 30));
    TDrawingRecovery recovery(
        copy,
        [&](const QString&, std::string_view, QString* error) {
            if (fail) *error = QStringLiteral("No space left on device");
            return !fail;
        },
        [&] { return now; });
    QStringList told;
    QObject::connect(&recovery, &TDrawingRecovery::StatusChanged,
                     [&](const QString& status) { told << status; });
    const auto write = [&] {
        EXPECT_TRUE(recovery.Write("x"));
        recovery.Wait();
        QCoreApplication::processEvents(); // the outcome comes back through the event loop
        return recovery.StatusText();
    };
    const QString failing = "Recovery copy failed since 09:05:30: No space left on device";
    EXPECT_EQ(write(), failing);
    now = now.addSecs(30);
    EXPECT_EQ(write(), failing);
    EXPECT_EQ(told, QStringList{failing});
    fail = false;
    EXPECT_EQ(write(), "");
    EXPECT_FALSE(recovery.Failing());
    EXPECT_EQ(write(), "");
    EXPECT_EQ(told, (QStringList{failing, ""}));
    fail = true;
    EXPECT_EQ(write(), "Recovery copy failed since 09:06:00: No space left on device");
    EXPECT_EQ(told.size(), 3);
}

TEST_F(RecoveryWriter, TheNameAsideIsDatedAndNeverATakenOne) {
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 5, 30));
    const QString stem = dir.path() + "/Recovery 2024-05-01 090530";
    EXPECT_EQ(RecoveryAsideName(copy, now), stem + ".vqz");
    ASSERT_TRUE(WriteText(stem + ".vqz", "a"));
    EXPECT_EQ(RecoveryAsideName(copy, now), stem + " (2).vqz");
    ASSERT_TRUE(WriteText(stem + " (2).vqz", "b"));
    EXPECT_EQ(RecoveryAsideName(copy, now), stem + " (3).vqz");
}

} // namespace
