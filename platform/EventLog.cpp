#include "platform/EventLog.h"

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

} // namespace varnel
