// Meridane's process-wide number, date and time conventions, kept in one place.
//
// Numbers are read and written with '.' whatever the user's locale (the C numeric conventions the
// platform's number texts use). Dates and times are written only through varnel::FormatDateTime
// with the patterns below, which are the class library's notation ("hhnnsszzz" gives "094512034"),
// or as the date-time text varnel::DateTimeToStr (platform/DateTimeText.h), which joins the two.
#pragma once

#include <QDateTime>
#include <string>
#include <string_view>

namespace varnel {

// Long time pattern: hours, minutes, seconds and milliseconds run together.
inline constexpr std::string_view LongTimeFormat = "hhnnsszzz";
// Short date pattern.
inline constexpr std::string_view ShortDateFormat = "yyyy-MM-dd";

// Sets the process-wide conventions: the C library's numeric conventions ('.' as the decimal
// point). Called once by the main window's creation; calling it again changes nothing.
void SetNumberFormats();

} // namespace varnel
