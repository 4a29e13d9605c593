#include "terminal/LogFolders.h"

#include "platform/SurveyFolders.h"

#include <QDir>

namespace varnel {

namespace {
QString DayFolder(const QString& root, const QDate& date) {
    QString day = root;
    if (!day.endsWith(u'/')) day += u'/';
    return day + DateString(date);
}
} // namespace

QString TerminalLogPath(const QString& root, const QDate& date) {
    return DayFolder(root, date) + QStringLiteral("/Tervalis/") + DateString(date) +
           QStringLiteral(" Terminal.log");
}

bool CreateLogFolders(const QString& root, const QDate& date) {
    const QString day = DayFolder(root, date);
    bool ok = true;
    for (const QString& folder : {root, day, day + QStringLiteral("/Tervalis")})
        if (!QDir(folder).exists()) ok = QDir().mkdir(folder) && ok;
    return ok;
}

} // namespace varnel
