// The day folder that receives Tervalis's terminal log, under the survey root shared with Sondara.
#pragma once

#include <QDate>
#include <QString>

namespace varnel {

// The survey root: $HOME/VQZ.
QString SurveyRootPath();

// A date as the folder and log names write it: "2024-03-07".
QString LogDateText(const QDate& date);

// The terminal log of a day: root/D/Tervalis/D Terminal.log, D being LogDateText(date).
QString TerminalLogPath(const QString& root, const QDate& date);

// Creates root, root/D and root/D/Tervalis, each only when missing. Returns false when one could
// not be created (the log then cannot be written).
bool CreateLogFolders(const QString& root, const QDate& date);

} // namespace varnel
