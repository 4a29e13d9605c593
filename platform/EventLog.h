// Appending records to the day's event log.
#pragma once

#include <QByteArray>
#include <QString>

namespace varnel {

// Appends one line (ANSI bytes, no line break inside) to a text file, ending it with CR LF. When the
// file does not end with a line break (a record written without one), a CR LF is written first so the
// line stands on its own. The file is never read whole or rewritten. Returns false when the file cannot
// be opened or written.
bool AppendLogLine(const QString& fileName, const QByteArray& line);

// Appends one "Auto Event" record: CR LF, "Auto Event:", TAB, the clock's date-time text
// (DateTimeToStr of ClockNow), TAB, the text in Windows-1254; no line end after it, so each record
// stands on its own line under an empty first line. Returns false when the file cannot be opened or
// written (callers skip the record silently).
bool AppendAutoEvent(const QString& text, const QString& fileName);

// Appends one event record: CR LF, then the record's text in Windows-1254, in a single write and with
// no line end after it (as an "Auto Event" record). Returns false when the file cannot be opened or
// written; the record is then lost.
bool AppendEventRecord(const QString& record, const QString& fileName);

} // namespace varnel
