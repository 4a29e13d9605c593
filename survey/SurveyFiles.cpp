#include "survey/SurveyFiles.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace varnel {

QString DayEventLogPath() {
    return EventLogPath(CurrentSessionPaths(), ClockNow().date());
}

void LogAutoEvent(const QString& text) {
    AppendAutoEvent(text, DayEventLogPath());
}

QStringList DayFolderList(const QDate& date, const QString& root) {
    const SessionPaths p = SessionPaths::Build(date, root);
    return {p.Root, p.DayFolder, p.DrawingFolder, p.LogFolder, p.SvpFolder};
}

bool CreateDayFolders() {
    for (const QString& folder : DayFolderList(ClockNow().date())) {
        if (QFileInfo(folder).isDir()) continue;
        QDir().mkdir(folder);
        if (!QFileInfo(folder).isDir()) {
            Dialogs().MessageBox(
                nullptr,
                QStringLiteral("Cannot create log folder ") + folder +
                    QStringLiteral(". Check if you are authorized create folder at this address."),
                QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
}

QString AutoSaveName(const SessionPaths& paths) {
    return paths.DrawingFolder + TodayString() + QLatin1Char(' ') + HourMinuteString() +
           QStringLiteral(".vqz");
}

QString SvpMemoFileName(const SessionPaths& paths, const QString& memoName) {
    return paths.SvpFolder + TodayString() + QLatin1Char(' ') + memoName + QStringLiteral(".ini");
}

bool SaveLinesToFile(const QString& fileName, const QStringList& lines) {
    return WriteWholeFile(fileName, AnsiLines(lines));
}

} // namespace varnel
