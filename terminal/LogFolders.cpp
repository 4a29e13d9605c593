/*
 * Builds a day's terminal log path and creates the folders that path needs.
 */
#include "terminal/LogFolders.h"

#include "platform/SurveyFolders.h"

#include <QDir>

namespace varnel {

QString TerminalLogPath(const QString& root, const QDate& date) {
    return DayFolderPath(root, date) + QStringLiteral("Tervalis/") + DateString(date) +
           QStringLiteral(" Terminal.log");
}

bool CreateLogFolders(const QString& root, const QDate& date) {
    const QString day = DayFolderPath(root, date);
    bool ok = true;
    // Folders are made parent first, so each mkdir finds its parent; mkdir runs before the &&
    // check, so later folders are still tried after a failure, while ok stays false.
    for (const QString& folder : {root, day, day + QStringLiteral("Tervalis")})
        if (!QDir(folder).exists()) ok = QDir().mkdir(folder) && ok;
    return ok;
}

} // namespace varnel
