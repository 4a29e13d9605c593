// Sondara's files in the day-folder tree: the day's event log, the day folders, the automatic drawing
// save and the sound velocity memo files.
#pragma once

#include "platform/SurveyFolders.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace varnel {

// Appends an "Auto Event" record stamped `now` to the day's event log (EventLogPath of the session's
// folders and now's date); a log that cannot be opened is skipped.
void LogAutoEvent(const QString& text, const SessionPaths& paths, const QDateTime& now);

// The folders CreateDayFolders makes, in order: root, root + date, and below that "VQZ", "LOG",
// "SVP" (no "XYZ"); each ends with '/'.
QStringList DayFolderList(const QDate& date, const QString& root);
// Makes the folders of DayFolderList for a date (the clock's), one level at a time, each only when
// missing. A folder still missing afterwards ends the work: returns the text that reports it
// ("Cannot create log folder " + its path + ". Check if you are authorized create folder at this
// address."); empty when every folder is there. The windows show it (DayFolderBox.h).
QString MakeDayFolders(const QDate& date, const QString& root);

// The automatic save's drawing: DrawingFolder + the date of `now` + " " + HourMinuteString(now) + ".vqz".
QString AutoSaveName(const SessionPaths& paths, const QDateTime& now);
// A sound velocity memo's file: SvpFolder + the date (the clock's) + " " + memo name + ".ini".
QString SvpMemoFileName(const SessionPaths& paths, const QString& memoName, const QDate& date);
// Writes lines as Windows-1254 text with CR LF after each line, the whole file or nothing; false
// when it cannot be written.
bool SaveLinesToFile(const QString& fileName, const QStringList& lines);

} // namespace varnel
