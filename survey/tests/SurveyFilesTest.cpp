/*
 * Checks the survey's file layout against a temporary folder. MakeDayFolders makes a day's LOG,
 * SVP and VQZ folders under a root and returns an empty string on success or an error text
 * otherwise. Event log, auto-save and memo names come from session paths fixed at the start date,
 * combined with the clock's date and time, and SaveLinesToFile writes CRLF lines. The fixture's
 * now is passed explicitly, so a test can move it past midnight.
 */
#include "survey/SurveyFiles.h"
#include "platform/SurveyFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

class SurveyFilesTest : public ::testing::Test {
  protected:
    // The survey root of the test: the folder's "VQZ".
    QString Root() const { return dir.filePath("VQZ/"); }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QDateTime now{QDate(2024, 1, 5), QTime(9, 5, 59)};
};

TEST_F(SurveyFilesTest, DayFoldersOfTheClocksDateWithoutXyz) {
    ASSERT_EQ(MakeDayFolders(now.date(), Root()), QString());
    const QString day = dir.filePath("VQZ/2024-01-05/");
    // Exactly these three folders, sorted by name, are made for the day.
    EXPECT_EQ(QDir(day).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"LOG", "SVP", "VQZ"}));
}

TEST_F(SurveyFilesTest, PastMidnightTheNewDayGetsItsFoldersAndTheLogStaysInTheStartDay) {
    const SessionPaths session = SessionPaths::Build(QDate(2024, 5, 1), Root());
    now = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1));
    ASSERT_EQ(MakeDayFolders(now.date(), Root()), QString());
    EXPECT_TRUE(QFileInfo(dir.filePath("VQZ/2024-05-02/LOG")).isDir());
    // The log stays in the start day's LOG folder, while its file name takes the clock's new date.
    EXPECT_EQ(EventLogPath(session, now.date()), dir.filePath("VQZ/2024-05-01/LOG/2024-05-02 Events.log"));
    // Only the new day's folders were made above, so the start day's LOG folder is created before
    // logging into it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("VQZ/2024-05-01/LOG")));
    LogAutoEvent("Auto-saved: x", session, now);
    // Each entry begins with CRLF, and 00:00:01.000 is written as hours, minutes, seconds and
    // milliseconds: 000001000.
    EXPECT_EQ(Bytes(EventLogPath(session, now.date())),
              "\r\nAuto Event:\t2024-05-02 000001000\tAuto-saved: x");
}

TEST_F(SurveyFilesTest, AFolderThatCannotBeMadeEndsTheWorkWithItsText) {
    QFile blocker(dir.filePath("VQZ")); // a file where the root folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(MakeDayFolders(now.date(), Root()),
              "Cannot create log folder " + dir.filePath("VQZ/") +
                  ". Check if you are authorized create folder at this address.");
    // After the failure no day folder exists under the blocked root.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("VQZ/2024-01-05")));
}

TEST_F(SurveyFilesTest, AutoSaveAndMemoNames) {
    const SessionPaths paths = SessionPaths::Build(QDate(2024, 5, 1), "/r");
    now = QDateTime(QDate(2024, 5, 3), QTime(14, 35, 40));
    // The auto-save goes to the start day's VQZ folder, named by the clock's date and its hours
    // and minutes: 14:35 gives 1435.
    EXPECT_EQ(AutoSaveName(paths, now), "/r/2024-05-01/VQZ/2024-05-03 1435.vqz");
    EXPECT_EQ(SvpMemoFileName(paths, "mSVPColumn", now.date()),
              "/r/2024-05-01/SVP/2024-05-03 mSVPColumn.ini");
}

TEST_F(SurveyFilesTest, LinesAreSavedWithCrLfOrNotAtAll) {
    const QString file = dir.filePath("lines.ini");
    ASSERT_TRUE(SaveLinesToFile(file, {"a", "", QString::fromUtf8("ğ")}));
    // Every line, the last too, is followed by CRLF, and the non-ASCII letter is written as one
    // byte.
    EXPECT_EQ(Bytes(file), "a\r\n\r\n\xF0\r\n");
    // A missing parent folder is not created; the save returns false.
    EXPECT_FALSE(SaveLinesToFile(dir.filePath("missing/lines.ini"), {"a"}));
}

} // namespace
