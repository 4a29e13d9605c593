#include "terminal/LogFolders.h"

#include <QDir>

namespace varnel {

QString SurveyRootPath() {
    return QDir::homePath() + QStringLiteral("/VQZ");
}

QString LogDateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TerminalLogPath(const QString& root, const QDate& date) {
    const QString d = LogDateText(date);
    return root + u'/' + d + QStringLiteral("/Tervalis/") + d + QStringLiteral(" Terminal.log");
}

bool CreateLogFolders(const QString& root, const QDate& date) {
    const QString day = root + u'/' + LogDateText(date);
    bool ok = true;
    for (const QString& folder : {root, day, day + QStringLiteral("/Tervalis")})
        if (!QDir(folder).exists()) ok = QDir().mkdir(folder) && ok;
    return ok;
}

} // namespace varnel
