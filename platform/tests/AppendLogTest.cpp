#include "platform/AppendLog.h"
#include "platform/testing/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

using namespace varnel;
using varnel::testing::TFileSizeLimit;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A disk that fills in the middle of a record: the record is cut off again, and once space returns
// the next one starts its own line (no torn row, no row glued onto it).
TEST(AppendWhole, ARecordThatDoesNotFitIsCutBackWhole) {
    QTemporaryDir dir;
    const QString log = dir.filePath("rows.csv");
    const QByteArray header = "A,B,C\r\n";
    ASSERT_TRUE(AppendWhole(log, "1,2,3\r\n", header).Written());
    const QByteArray before = Bytes(log);
    TAppendResult full;
    {
        TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 4));
        ASSERT_TRUE(limit.Ok());
        full = AppendWhole(log, "45.00,0.55,7\r\n", header);
    }
    EXPECT_FALSE(full.Written());
    EXPECT_TRUE(full.Opened);
    EXPECT_EQ(full.Error, EFBIG);
    EXPECT_EQ(full.Reason, SystemErrorText(EFBIG));
    EXPECT_NE(full.Reason, QStringLiteral("Unknown error"));
    EXPECT_EQ(Bytes(log), before);

    ASSERT_TRUE(AppendWhole(log, "4,5,6\r\n", header).Written());
    EXPECT_EQ(Bytes(log), QByteArray("A,B,C\r\n1,2,3\r\n4,5,6\r\n"));

    // Not even the header fits into an empty file: the file stays empty.
    const QString fresh = dir.filePath("fresh.csv");
    {
        TFileSizeLimit limit(3);
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(AppendWhole(fresh, "1,2,3\r\n", header).Written());
    }
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(Bytes(fresh), QByteArray());
}

TEST(AppendWhole, HeaderOnlyIntoAnEmptyFileAndOwnLineAfterATornEnd) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray existing;
        bool make; // the file exists with `existing` before the append
        bool ownLine;
        QByteArray expected;
    } cases[] = {
        {"missing file: header first", {}, false, true, "H\r\nr\r\n"},
        {"empty file: header first", {}, true, true, "H\r\nr\r\n"},
        {"whole lines: appended as is", "x\r\n", true, true, "x\r\nr\r\n"},
        {"torn line, own line: CR LF first", "x,4", true, true, "x,4\r\nr\r\n"},
        {"no line end by design (event records)", "\r\nrec", true, false, "\r\nrecr\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::number(n++));
        if (c.make) ASSERT_TRUE(WriteBytes(path, c.existing));
        EXPECT_TRUE(AppendWhole(path, "r\r\n", "H\r\n", c.ownLine).Written()) << c.what;
        EXPECT_EQ(Bytes(path), c.expected) << c.what;
    }

    const TAppendResult missing = AppendWhole(dir.filePath("no-such-folder/x.log"), "r\r\n");
    EXPECT_FALSE(missing.Opened);
    EXPECT_EQ(missing.Reason, SystemErrorText(ENOENT));
}

// The state a program shows: failing from the first lost record until one is written again, with
// the time and reason of the first failure and the count of records lost.
TEST(AppendingLog, FailureStartsOnceCountsTheGapAndEndsWithTheNextRecord) {
    QTemporaryDir dir;
    const QString log = dir.filePath("raw.log");
    QDateTime now(QDate(2024, 5, 1), QTime(14, 35, 12));
    TAppendingLog appending(QStringLiteral("Coordinates log"), QStringLiteral("rows"));
    appending.Clock = [&] { return now; };
    std::vector<QString> changes;
    appending.OnChange = [&](const TAppendingLog& l) {
        changes.push_back(l.Failing() ? l.StatusText() : l.RecoveredText());
    };

    EXPECT_TRUE(appending.Append(log, "first\r\n"));
    EXPECT_FALSE(appending.Failing());
    EXPECT_EQ(appending.StatusText(), QString());
    {
        TFileSizeLimit limit(static_cast<rlim_t>(Bytes(log).size()));
        ASSERT_TRUE(limit.Ok());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(appending.Append(log, "lost\r\n"));
            now = now.addSecs(1);
        }
    }
    EXPECT_TRUE(appending.Failing());
    EXPECT_EQ(appending.Lost(), 3);
    const QString status = "Coordinates log not written since 14:35:12: " + SystemErrorText(EFBIG);
    EXPECT_EQ(appending.StatusText(), status);

    EXPECT_TRUE(appending.Append(log, "again\r\n"));
    EXPECT_FALSE(appending.Failing());
    EXPECT_EQ(appending.StatusText(), QString());
    EXPECT_EQ(appending.Lost(), 0);
    EXPECT_EQ(changes,
              (std::vector<QString>{status, "Coordinates log written again: 3 rows lost since 14:35:12"}));
    EXPECT_EQ(Bytes(log), QByteArray("first\r\nagain\r\n"));
}

// A log given a clock of its own dates its failure by that clock; without one, by the system clock.
TEST(AppendingLog, AFailureIsDatedByTheLogsOwnClock) {
    QTemporaryDir dir;
    TAppendingLog unclocked(QStringLiteral("Depth log"));
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_FALSE(unclocked.Append(dir.filePath("missing/depth.log"), "lost\r\n"));
    EXPECT_LE(before, unclocked.Since());
    EXPECT_LE(unclocked.Since(), QDateTime::currentDateTime());

    TAppendingLog appending(QStringLiteral("GNSS raw log"));
    appending.Clock = [] { return QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7)); };
    EXPECT_FALSE(appending.Append(dir.filePath("missing/raw.log"), "lost\r\n"));
    EXPECT_EQ(appending.Since(), QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7)));
    EXPECT_EQ(appending.StatusText(), "GNSS raw log not written since 23:58:07: " + SystemErrorText(ENOENT));
}

} // namespace
