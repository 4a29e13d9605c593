#include "platform/EventLog.h"

#include "platform/AnsiText.h"
#include "platform/AppendLog.h"
#include "platform/DateTimeText.h"
#include "platform/SurveyFolders.h"

#include <map>
#include <mutex>

namespace varnel {
namespace {

// The writing state of each event-log file of the process (one per day). Any thread may append.
std::mutex g_stateLock;
std::map<QString, TAppendingLog> g_states;

QByteArray AutoEventBytes(const QString& text, const QDateTime& when) {
    return "\r\n" + StringToAnsi(QStringLiteral("Auto Event:\t") +
                                 QString::fromStdString(DateTimeToStr(when)) + QLatin1Char('\t') + text);
}

// Appends one record and keeps the file's state. After a failure, an "Auto Event" record that counts
// the records lost goes first; when that one cannot be written either, the record counts as lost too.
bool AppendEvent(const QString& fileName, const QByteArray& bytes, bool ownLine, const QDateTime& when) {
    const std::lock_guard lock(g_stateLock);
    TAppendingLog& state =
        g_states.try_emplace(fileName, QStringLiteral("Event log"), QStringLiteral("records")).first->second;
    if (state.Failing()) {
        const TAppendResult marked = AppendWhole(fileName, AutoEventBytes(state.RecoveredText(), when));
        state.Record(marked, when);
        if (!marked.Written()) return false;
    }
    const TAppendResult result = AppendWhole(fileName, bytes, {}, ownLine);
    state.Record(result, when);
    return result.Written();
}

} // namespace

bool AppendLogLine(const QString& fileName, const QByteArray& line, const QDateTime& when) {
    return AppendEvent(fileName, line + "\r\n", true, when);
}

bool AppendAutoEvent(const QString& text, const QString& fileName, const QDateTime& when) {
    return AppendEvent(fileName, AutoEventBytes(text, when), false, when);
}

bool AppendEventRecord(const QString& record, const QString& fileName, const QDateTime& when) {
    return AppendEvent(fileName, "\r\n" + StringToAnsi(record), false, when);
}

QString EventLogStatusText(const QString& fileName) {
    const std::lock_guard lock(g_stateLock);
    const auto it = g_states.find(fileName);
    return it == g_states.end() ? QString() : it->second.StatusText();
}

} // namespace varnel
