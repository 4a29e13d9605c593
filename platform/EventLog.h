// Appending records to the day's event log, each written whole or not at all (AppendWhole). Every
// event-log file keeps its writing state for the process: while records cannot be written it is
// failing (EventLogStatusText says since when and why), and the first record written again is
// preceded by an "Auto Event" record that counts the records lost.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace varnel {

// Appends one line (ANSI bytes, no line break inside) to an event log, ending it with CR LF. When the
// file does not end with a line break (a record written without one), a CR LF is written first so the
// line stands on its own. The file is never read whole or rewritten. Returns false when the file cannot
// be opened or written. `when` dates a failure and the record that counts the lost ones.
bool AppendLogLine(const QString& fileName, const QByteArray& line, const QDateTime& when);

// Appends one "Auto Event" record: CR LF, "Auto Event:", TAB, the date-time text of `when`
// (DateTimeToStr), TAB, the text in Windows-1254; no line end after it, so each record stands on its
// own line under an empty first line. `when` also dates a failure. Returns false when the file cannot
// be opened or written (callers skip the record silently).
bool AppendAutoEvent(const QString& text, const QString& fileName, const QDateTime& when);

// Appends one event record: CR LF, then the record's text in Windows-1254, in a single write and with
// no line end after it (as an "Auto Event" record). Returns false when the file cannot be opened or
// written; the record is then lost. `when` dates a failure and the record that counts the lost ones.
bool AppendEventRecord(const QString& record, const QString& fileName, const QDateTime& when);

// While records cannot be written to the event log `fileName`: "Event log not written since
// hh:mm:ss: <reason>"; otherwise empty.
QString EventLogStatusText(const QString& fileName);

} // namespace varnel
