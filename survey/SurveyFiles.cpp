#include "survey/SurveyFiles.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace varnel {

void LogAutoEvent(const QString& text, const SessionPaths& paths, const QDateTime& now) {
    AppendAutoEvent(text, EventLogPath(paths, now.date()), now);
}

QStringList DayFolderList(const QDate& date, const QString& root) {
    const SessionPaths p = SessionPaths::Build(date, root);
    return {p.Root, p.DayFolder, p.DrawingFolder, p.LogFolder, p.SvpFolder};
}

bool CreateDayFolders(const QDate& date, const QString& root, TDialogSeam& dialogs) {
    for (const QString& folder : DayFolderList(date, root)) {
        if (QFileInfo(folder).isDir()) continue;
        QDir().mkdir(folder);
        if (!QFileInfo(folder).isDir()) {
            dialogs.MessageBox(
                nullptr,
                QStringLiteral("Cannot create log folder ") + folder +
                    QStringLiteral(". Check if you are authorized create folder at this address."),
                QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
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
