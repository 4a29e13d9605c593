/*
 * Turns received bytes into terminal text, making every line end a line break and, if asked,
 * putting the date and time in front.
 */
#include "terminal/TerminalLine.h"

#include "platform/AnsiText.h"

namespace varnel {

QString TerminalLine(std::string_view received, bool showDateTime, const QDateTime& now) {
    QString text = AnsiToString(QByteArrayView(received.data(), static_cast<qsizetype>(received.size())));
    // CR LF is replaced first so that it becomes one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (showDateTime) return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' ' + text;
    return text;
}

} // namespace varnel
