// The "ANSI" code page (Windows-1254) and the UTF-8-or-ANSI rule for text from elsewhere.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <string>

namespace varnel {

// Windows-1254 bytes to text and back. Characters that the code page lacks become '?'.
QString AnsiToString(QByteArrayView bytes);
QByteArray StringToAnsi(const QString& text);
// A text file's bytes: each line in Windows-1254 followed by CR LF.
QByteArray AnsiLines(const QStringList& lines);

// Narrow ANSI strings (the geodetic and file routines' std::string) to and from QString.
inline QString AnsiToString(const std::string& bytes) {
    return AnsiToString(QByteArrayView(bytes));
}
std::string StringToAnsiStd(const QString& text);

// Bytes that are valid UTF-8 are read as UTF-8, anything else as Windows-1254.
QString DecodeUtf8OrAnsi(QByteArrayView bytes);

} // namespace varnel
