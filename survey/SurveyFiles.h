// Sondara's files in the day-folder tree: the day's event log, the day folders, the automatic drawing
// save and the sound velocity memo files.
#pragma once

#include "platform/SurveyFolders.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace varnel {

// The day's event log: the session's LOG folder (start date) + the clock's date + " Events.log".
QString DayEventLogPath();
// Appends an "Auto Event" record to the day's event log; a log that cannot be opened is skipped.
void LogAutoEvent(const QString& text);

// The folders CreateDayFolders makes, in order: root, root + date, and below that "VQZ", "LOG",
// "SVP" (no "XYZ"); each ends with '/'.
QStringList DayFolderList(const QDate& date, const QString& root = SurveyRoot());
// Makes the folders of DayFolderList for the clock's date, one level at a time, each only when
// missing. A folder still missing afterwards is reported in an error box ("Cannot create log folder
// " + its path + ". Check if you are authorized create folder at this address.") and ends the
// work; returns false then.
bool CreateDayFolders();

// The automatic save's drawing: DrawingFolder + the clock's date + " " + HourMinuteString() + ".vqz".
QString AutoSaveName(const SessionPaths& paths);
// A sound velocity memo's file: SvpFolder + the clock's date + " " + memo name + ".ini".
QString SvpMemoFileName(const SessionPaths& paths, const QString& memoName);
// Writes lines as Windows-1254 text with CR LF after each line, the whole file or nothing; false
// when it cannot be written.
bool SaveLinesToFile(const QString& fileName, const QStringList& lines);

} // namespace varnel
