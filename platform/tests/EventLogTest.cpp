#include "platform/EventLog.h"
#include "platform/SurveyFolders.h"

#include <QFile>
#include <QTemporaryDir>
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
    SetClock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 5, 30, 120)); });
    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:1,Heading:0.00"), log));
    EXPECT_TRUE(AppendAutoEvent(QStringLiteral("Şamandıra"), log));
    EXPECT_TRUE(AppendEventRecord(QStringLiteral("Event No:2"), log));
    SetClock({});
    EXPECT_EQ(Bytes(log), QByteArray("\r\nEvent No:1,Heading:0.00"
                                     "\r\nAuto Event:\t2024-05-01 090530120\t\xDE"
                                     "amand\xFDra"
                                     "\r\nEvent No:2"));
    // A log that cannot be opened loses the record and says so.
    EXPECT_FALSE(AppendEventRecord(QStringLiteral("Event No:3"), dir.filePath("missing/events.log")));
}

} // namespace
