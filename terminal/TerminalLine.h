// The text a received chunk adds to the terminal.
#pragma once

#include <QDateTime>
#include <QString>
#include <string_view>

namespace varnel {

// The terminal line for received bytes (Windows-1254): with showDateTime, "yyyy-MM-dd hh:mm:ss" of
// `now` and a blank before them. CR LF and a lone CR become line breaks, so line ends inside the
// chunk show as further lines.
QString TerminalLine(std::string_view received, bool showDateTime, const QDateTime& now);

} // namespace varnel
