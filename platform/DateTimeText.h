// Date and time texts in the class library's FormatDateTime notation, independent of the locale.
#pragma once

#include <QDateTime>
#include <string>
#include <string_view>

namespace varnel {

// Formats `when` by a FormatDateTime pattern. Specifiers (any case): yy / yyyy year in 2 or 4 digits;
// m / mm month (the minute when it follows an h or hh specifier), mmm / mmmm English month name;
// d / dd day, ddd / dddd English day name; h / hh hour (24 h); n / nn minute; s / ss second;
// z / zzz millisecond. Text in double or single quotes is copied without the quotes; every other
// character (also '/', ':' and '-') is copied unchanged. "YYYY-MM-DD" gives "2024-03-07",
// "hhnnsszzz" gives "094512034".
std::string FormatDateTime(std::string_view format, const QDateTime& when);

// The class library's date-time text with the formats both programs set: the date "YYYY-MM-DD", a blank and
// the time "hhnnsszzz" ("2024-05-01 143512345"); exactly at midnight the date alone ("2024-05-02").
std::string DateTimeToStr(const QDateTime& when);

} // namespace varnel
