#include "platform/EventLog.h"

#include "platform/AnsiText.h"
#include "platform/DateTimeText.h"
#include "platform/SurveyFolders.h"

#include <QFile>

namespace varnel {

bool AppendLogLine(const QString& fileName, const QByteArray& line) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return false;
    QByteArray record;
    const qint64 size = file.size();
    if (size > 0) {
        char last = 0;
        if (file.seek(size - 1) && file.getChar(&last) && last != '\n') record += "\r\n";
    }
    record += line;
    record += "\r\n";
    const bool ok = file.write(record) == record.size() && file.flush();
    file.close();
    return ok;
}

bool AppendAutoEvent(const QString& text, const QString& fileName) {
    return AppendEventRecord(QStringLiteral("Auto Event:\t") +
                                 QString::fromStdString(DateTimeToStr(ClockNow())) + QLatin1Char('\t') + text,
                             fileName);
}

bool AppendEventRecord(const QString& record, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = "\r\n" + StringToAnsi(record);
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace varnel
