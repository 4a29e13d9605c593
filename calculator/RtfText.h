// The report window's files: a minimal rich text of the report lines, and reading a saved report
// back as lines.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace varnel {

// Rich text in the Windows-1254 code page: one paragraph per line, TAB as \tab, characters of the
// code page above ASCII as \'hh, others as \uN?, the font with the Turkish character set.
QByteArray RtfFromLines(const QStringList& lines);

// True when the bytes begin with "{\rtf".
bool IsRtf(QByteArrayView bytes);

// The text of a rich text file as lines: paragraphs and line breaks end lines, \tab is a TAB,
// \'hh a Windows-1254 byte, \uN a character; other control words, and the groups of fonts, colours,
// styles, document information, pictures and \* destinations are dropped.
QStringList LinesFromRtf(QByteArrayView rtf);

// A report file's lines: rich text as above, any other file as plain text (UTF-8 when valid, else
// Windows-1254; LF or CR LF).
QStringList ReportLinesFromFile(QByteArrayView bytes);

// The chosen save name with ".rtf" added when it has no extension.
QString ReportFileName(const QString& chosen);

// Writes the lines as rich text through a temporary file, so a failed write leaves a file of that
// name as it was. False with a message for the user on failure.
bool SaveReport(const QString& path, const QStringList& lines, QString& error);
// Reads a report file; false with a message when it cannot be read.
bool LoadReport(const QString& path, QStringList& lines, QString& error);

} // namespace varnel
