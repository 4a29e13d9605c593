/*
 * Builds the day-folder tree's paths and file names for a session and writes its small files.
 * DayFolderList gives the folders for a date, and MakeDayFolders creates them in that order. The
 * name builders join the SessionPaths folder strings directly with file names, so each folder
 * string carries its own trailing separator. LogAutoEvent picks the day's event log from the date
 * of `now`.
 */
#include "survey/SurveyFiles.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/EventLog.h"

#include <QDir>
#include <QFileInfo>

namespace varnel {

void LogAutoEvent(const QString& text, const SessionPaths& paths, const QDateTime& now) {
    AppendAutoEvent(text, EventLogPath(paths, now.date()), now);
}

QStringList DayFolderList(const QDate& date, const QString& root) {
    const SessionPaths p = SessionPaths::Build(date, root);
    return {p.Root, p.DayFolder, p.DrawingFolder, p.LogFolder, p.SvpFolder};
}

QString MakeDayFolders(const QDate& date, const QString& root) {
    // Root comes first in the list, so each parent exists before its child is made; mkdir makes
    // only one level.
    for (const QString& folder : DayFolderList(date, root)) {
        if (QFileInfo(folder).isDir()) continue;
        QDir().mkdir(folder);
        // The folder is checked again rather than trusting mkdir's return, so one that now exists
        // for any reason counts as made.
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("Cannot create log folder ") + folder +
                   QStringLiteral(". Check if you are authorized create folder at this address.");
    }
    return {};
}

QString AutoSaveName(const SessionPaths& paths, const QDateTime& now) {
    return paths.DrawingFolder + DateString(now.date()) + QLatin1Char(' ') + HourMinuteString(now) +
           QStringLiteral(".vqz");
}

QString SvpMemoFileName(const SessionPaths& paths, const QString& memoName, const QDate& date) {
    return paths.SvpFolder + DateString(date) + QLatin1Char(' ') + memoName + QStringLiteral(".ini");
}

bool SaveLinesToFile(const QString& fileName, const QStringList& lines) {
    return WriteWholeFile(fileName, AnsiLines(lines));
}

} // namespace varnel
