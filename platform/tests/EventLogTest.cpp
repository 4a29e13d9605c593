#include "platform/EventLog.h"
#include "platform/AppendLog.h"
#include "platform/testing/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EventLog, RecordsStartWithCrLfEndWithoutOneAndAreWindows1254) {
    QTemporaryDir dir;
    const QString log = dir.filePath("events.log");
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 5, 30, 120));
    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:1,Heading:0.00"), log, now));
    EXPECT_TRUE(AppendAutoEvent(QStringLiteral("Şamandıra"), log, now));
    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:2"), log, now));
    EXPECT_EQ(Bytes(log), QByteArray("\r\nEvent No:1,Heading:0.00"
                                     "\r\nAuto Event:\t2024-05-01 090530120\t\xDE"
                                     "amand\xFDra"
                                     "\r\nEvent No:2"));
    // A log that cannot be opened loses the record and says so.
    EXPECT_FALSE(AppendEventRecord(QStringLiteral("Event No:3"), dir.filePath("missing/events.log"), now));
}

// An event log on a disk that fills: records are lost whole, the log's state says so while it
// lasts, and once records are written again a record that counts the lost ones comes first.
TEST(EventLog, AFullDiskLosesWholeRecordsAndTheNextRecordCountsThem) {
    QTemporaryDir dir;
    const QString log = dir.filePath("events.log");
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 5, 30, 120));
    EXPECT_TRUE(AppendAutoEvent(QStringLiteral("first"), log, now));
    const QByteArray before = Bytes(log);
    EXPECT_EQ(EventLogStatusText(log), QString());
    {
        varnel::testing::TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 10));
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(AppendAutoEvent(QStringLiteral("lost one"), log, now));
        EXPECT_FALSE(AppendLogLine(log, "lost two", now));
    }
    EXPECT_EQ(Bytes(log), before);
    EXPECT_EQ(EventLogStatusText(log), "Event log not written since 09:05:30: " + SystemErrorText(EFBIG));

    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:3"), log, now));
    EXPECT_EQ(EventLogStatusText(log), QString());
    EXPECT_EQ(Bytes(log), before +
                              "\r\nAuto Event:\t2024-05-01 090530120\tEvent log written again: 2 records "
                              "lost since 09:05:30\r\nEvent No:3");
}

// A caller with a clock of its own (a window set) dates records, failures and the record that counts
// the lost ones by the time it gives.
TEST(EventLog, TheTimeGivenDatesRecordsAndFailures) {
    QTemporaryDir dir;
    const QString log = dir.filePath("events.log");
    const QDateTime when(QDate(2031, 12, 30), QTime(23, 58, 7, 5));
    EXPECT_TRUE(AppendAutoEvent(QStringLiteral("first"), log, when));
    const QByteArray before = Bytes(log);
    EXPECT_EQ(before, "\r\nAuto Event:\t2031-12-30 235807005\tfirst");
    {
        varnel::testing::TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 10));
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(AppendLogLine(log, "a line too long to fit", when));
    }
    EXPECT_EQ(EventLogStatusText(log), "Event log not written since 23:58:07: " + SystemErrorText(EFBIG));
    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:1"), log, when.addSecs(1)));
    EXPECT_EQ(Bytes(log), before + "\r\nAuto Event:\t2031-12-30 235808005\tEvent log written again: 1 record "
                                   "lost since 23:58:07\r\nEvent No:1");
}

} // namespace
