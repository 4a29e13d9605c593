/*
 * Tests how a session's folders and log paths follow from its start date and root, the clocks the
 * survey uses, and two log writers. AppendLogLine ends each line with CR LF and starts a new line
 * first when the file does not end with one. AppendAutoEvent starts each record with CR LF and
 * leaves it unterminated. The fixtures write into a temporary folder and stamp records with the
 * fixed time in `now`. The zone test changes TZ and restores it before returning.
 */
#include "platform/SurveyFolders.h"
#include "platform/EventLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

using namespace varnel;

TEST(SessionPaths, FoldersOfTheStartDateUnderTheRoot) {
    // The day folder is named yyyy-MM-dd under the root. The subfolders VQZ, LOG, XYZ and SVP sit
    // inside it, and the coordinates log in LOG carries the date in its name.
    const SessionPaths p = SessionPaths::Build(QDate(2024, 1, 5), QStringLiteral("/srv/VQZ"));
    EXPECT_EQ(p.SessionDate, "2024-01-05");
    EXPECT_EQ(p.DayFolder, "/srv/VQZ/2024-01-05/");
    EXPECT_EQ(p.DrawingFolder, "/srv/VQZ/2024-01-05/VQZ/");
    EXPECT_EQ(p.LogFolder, "/srv/VQZ/2024-01-05/LOG/");
    EXPECT_EQ(p.XyzFolder, "/srv/VQZ/2024-01-05/XYZ/");
    EXPECT_EQ(p.SvpFolder, "/srv/VQZ/2024-01-05/SVP/");
    EXPECT_EQ(p.CoordinatesLogPath, "/srv/VQZ/2024-01-05/LOG/2024-01-05 Coordinates.csv");
}

// Every program builds a day's folder through DayFolderPath: the same path whether the root ends
// with '/' or not.
TEST(SessionPaths, TheDayFolderUnderARootWithOrWithoutItsSlash) {
    const QDate day(2024, 1, 5);
    // Both spellings of the root normalise to "/srv/VQZ/", so joining "2024-01-05/" never leaves a
    // doubled or missing slash.
    for (const QString& root : {QStringLiteral("/srv/VQZ"), QStringLiteral("/srv/VQZ/")}) {
        EXPECT_EQ(DayFolderPath(root, day), "/srv/VQZ/2024-01-05/") << root.toStdString();
        const SessionPaths p = SessionPaths::Build(day, root);
        EXPECT_EQ(p.Root, "/srv/VQZ/");
        EXPECT_EQ(p.DayFolder, DayFolderPath(root, day));
    }
}

TEST(SessionPaths, DefaultRootIsVqzInTheHomeFolder) {
    // With no root given, Build falls back to a VQZ folder in the home directory.
    const SessionPaths p = SessionPaths::Build(QDate(2024, 12, 31));
    EXPECT_EQ(p.DayFolder, QDir::homePath() + "/VQZ/2024-12-31/");
}

TEST(SessionPaths, PastMidnightTheEventLogKeepsTheStartFolderWithTheWriteDate) {
    const SessionPaths p = SessionPaths::Build(QDate(2024, 5, 1), QStringLiteral("/r/"));
    // The folder keeps the session's start date (05-01), while the file name takes the date of the
    // write (05-02).
    EXPECT_EQ(EventLogPath(p, QDate(2024, 5, 2)), "/r/2024-05-01/LOG/2024-05-02 Events.log");
}

TEST(SurveyClock, TheDefaultClockIsTheSystemClock) {
    // Bracketing the call between two readings of the system clock shows ClockNow reads that
    // clock, not a cached value.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = ClockNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
}

// The map tick made a local time at every tick, and each one read the time zone file again. The local
// clock reads the zone once, when it is made, and gives the local time ClockNow gives.
TEST(SurveyClock, TheLocalClockReadsTheZoneOnceAndGivesTheLocalTime) {
    // TZ is saved here and restored after the loop, so later tests see the original zone. Each
    // change calls tzset because the C library reads TZ only then.
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto setZone = [](const char* zone) {
        qputenv("TZ", zone);
        tzset();
    };
    struct Case {
        const char* zone;
        const char* next; // the zone set after the clock was made
    };
    // Each zone is paired with a next zone whose UTC offset differs from it, so the later offset
    // check can tell a zone re-read from a fixed one.
    for (const Case& c : {Case{"Europe/Istanbul", "America/New_York"}, Case{"Asia/Kolkata", "UTC"},
                          Case{"America/New_York", "Asia/Kolkata"}, Case{"UTC", "Europe/Istanbul"}}) {
        SCOPED_TRACE(c.zone);
        setZone(c.zone);
        const std::function<QDateTime()> clock = LocalClock();
        const QDateTime before = ClockNow();
        const QDateTime now = clock();
        const QDateTime after = ClockNow();
        EXPECT_LE(before, now);
        EXPECT_LE(now, after);
        EXPECT_EQ(now.offsetFromUtc(), after.offsetFromUtc());
        // The same instant as the system's local time shows it.
        const QString shown = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        EXPECT_EQ(now.toString(shown),
                  QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch(), Qt::LocalTime).toString(shown));
        const int offset = now.offsetFromUtc();
        setZone(c.next);
        EXPECT_NE(ClockNow().offsetFromUtc(), offset);
        // The clock made before the zone changed keeps its earlier offset, which shows it read the
        // zone only once, when made.
        EXPECT_EQ(clock().offsetFromUtc(), offset);
    }
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(SurveyClock, TheTickIsMonotonicAndNeverZero) {
    // The tick must be positive, so zero can serve as "no tick yet", and it must never run
    // backwards.
    const long long first = MonotonicTick();
    EXPECT_GT(first, 0);
    EXPECT_GE(MonotonicTick(), first);
}

class AppendLogLineTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Events.log"); }
    QByteArray content() const {
        QFile f(path());
        // An unreadable or absent file reads as an empty array, so tests compare plain bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QByteArray& bytes) {
        QFile f(path());
        // The ASSERT only returns from this helper, so a failed open leaves the test running with
        // the file unwritten.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The time the records carry.
    QDateTime now{QDate(2024, 5, 1), QTime(14, 35, 12, 345)};
};

TEST_F(AppendLogLineTest, EachLineEndsWithCrLf) {
    ASSERT_TRUE(AppendLogLine(path(), "one", now));
    ASSERT_TRUE(AppendLogLine(path(), "two", now));
    EXPECT_EQ(content(), "one\r\ntwo\r\n");
}

TEST_F(AppendLogLineTest, ARecordWithoutLineEndIsNotJoinedToTheNewLine) {
    // Records of the "Auto Event" writer begin with a line feed and end without one.
    write("\nAuto Event:\t2024-05-01 143512345\tMark");
    ASSERT_TRUE(AppendLogLine(path(), "Base", now));
    EXPECT_EQ(content(), "\nAuto Event:\t2024-05-01 143512345\tMark\r\nBase\r\n");
}

TEST_F(AppendLogLineTest, AMissingFolderIsAFailure) {
    // AppendLogLine does not create missing folders; it reports false instead.
    EXPECT_FALSE(AppendLogLine(dir.filePath("missing/Events.log"), "x", now));
}

TEST(SurveyClock, HourMinuteTextOfATime) {
    struct Case {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(9, 5, 59), "0905"}, // seconds left out, leading zeros
        {QTime(0, 0), "0000"},
        {QTime(23, 59, 59, 999), "2359"},
    };
    // The text is hours and minutes as HHmm: 09:05:59 gives "0905", with the seconds dropped.
    for (const Case& c : cases)
        EXPECT_EQ(HourMinuteString(QDateTime(QDate(2024, 1, 5), c.time)), c.text) << c.text;
}

class AutoEventTest : public AppendLogLineTest {};

TEST_F(AutoEventTest, EachRecordStartsItsOwnLineAndTheLastHasNoLineEnd) {
    ASSERT_TRUE(AppendAutoEvent("Opened file: a.vqz", path(), now));
    // At midnight only the date is written, as "2024-05-02" in the expected text. Otherwise the
    // stamp is date then HHmmsszzz, so 14:35:12.345 gives 143512345.
    now = QDateTime(QDate(2024, 5, 2), QTime(0, 0)); // midnight: the date alone
    ASSERT_TRUE(AppendAutoEvent(QString::fromUtf8("Şamandıra"), path(), now));
    EXPECT_EQ(content(), "\r\nAuto Event:\t2024-05-01 143512345\tOpened file: a.vqz"
                         "\r\nAuto Event:\t2024-05-02\t\xDE"
                         "amand\xFDra"); // Windows-1254 bytes
}

TEST_F(AutoEventTest, AfterABaseStationLineTheRecordLeavesOneEmptyLine) {
    ASSERT_TRUE(AppendLogLine(path(), "Base station 1234", now));
    ASSERT_TRUE(AppendAutoEvent("Auto-saved: x.vqz", path(), now));
    ASSERT_TRUE(AppendLogLine(path(), "Base station 99", now));
    // After the line's own CR LF, the record's leading CR LF leaves one empty line. The next line
    // needs a CR LF first because the record left none.
    EXPECT_EQ(content(), "Base station 1234\r\n\r\nAuto Event:\t2024-05-01 143512345\tAuto-saved: x.vqz"
                         "\r\nBase station 99\r\n");
}

TEST_F(AutoEventTest, AFileThatCannotBeOpenedIsSkipped) {
    // A failed open creates neither the file nor its folder.
    EXPECT_FALSE(AppendAutoEvent("x", dir.filePath("missing/Events.log"), now));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}
