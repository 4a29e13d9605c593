// The survey day-folder paths under the survey root ($HOME/VQZ/), fixed once at program start, and the
// clock that dates the folders, file names and records.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace varnel {

// The system clock's local date and time: the default clock of the programs' environments, which
// date folders, file names and log records.
QDateTime ClockNow();
// The same clock with the system's time zone read once, when the clock is made: its readings give the
// same local date and time as ClockNow without reading the zone file each time. Where the zone read
// does not give the local time's offset, each reading is ClockNow's.
std::function<QDateTime()> LocalClock();
// Milliseconds of a monotonic clock, never 0: the default tick of Sondara's environment, which times
// the receivers' silence, the position's age and the map tick.
long long MonotonicTick();

// A time's hour and minute as four digits ("0905").
QString HourMinuteString(const QDateTime& when);
// A date as "YYYY-MM-DD".
QString DateString(const QDate& date);

// The survey root: the home folder + "/VQZ/".
QString SurveyRoot();

// The folder of one survey day under a survey root: root + date + "/"; a root with or without a
// trailing '/' gives the same path.
QString DayFolderPath(const QString& root, const QDate& date);

// Folders of one survey day, each ending with '/'. Built from the start date and never changed, so a
// program that runs past midnight keeps writing into the start day's folders. Files inside them are
// named with the date of writing, except the coordinates log, which keeps the start date.
struct SessionPaths {
    QString Root;               // root, ending with '/'
    QString DayFolder;          // DayFolderPath(root, date)
    QString DrawingFolder;      // root + date + "/VQZ/"
    QString LogFolder;          // root + date + "/LOG/"
    QString XyzFolder;          // root + date + "/XYZ/"
    QString SvpFolder;          // root + date + "/SVP/"
    QString SessionDate;        // date
    QString CoordinatesLogPath; // LogFolder + date + " Coordinates.csv"

    // The paths for a start date under a root folder (a missing trailing '/' is added).
    static SessionPaths Build(const QDate& date, const QString& root = SurveyRoot());
};

// The day's event log in the session's LOG folder, named with the date of writing:
// LogFolder + date + " Events.log".
QString EventLogPath(const SessionPaths& paths, const QDate& date);

} // namespace varnel
