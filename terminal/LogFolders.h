// The day folder that receives Tervalis's terminal log, under the survey root shared with Sondara
// (platform/SurveyFolders.h).
#pragma once

#include <QDate>
#include <QString>

namespace varnel {

// The terminal log of a day: root/D/Tervalis/D Terminal.log, D being DateString(date). A root with or
// without a trailing '/' gives the same path.
QString TerminalLogPath(const QString& root, const QDate& date);

// Creates root, root/D and root/D/Tervalis, each only when missing. Returns false when one could
// not be created (the log then cannot be written).
bool CreateLogFolders(const QString& root, const QDate& date);

} // namespace varnel
