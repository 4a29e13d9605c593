/*
 * Formats a QDateTime by a class-library format string, scanning it left to right in runs of the
 * same letter regardless of case. Quoted text is copied as it stands, known letters become date or
 * time fields, and anything else is copied unchanged. DateTimeToStr builds a year-month-day date
 * and adds the time only when it is not midnight.
 */
#include "platform/DateTimeText.h"

#include <cctype>
#include <cstdio>

namespace varnel {

namespace {

const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kDayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kDayLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Zero-pads to the width without cutting wider values: width 2 turns 5 into "05", and width 2
// leaves 123 as "123".
void AppendNumber(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

} // namespace

std::string FormatDateTime(std::string_view format, const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    std::string out;
    bool afterHour = false;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // An unclosed quote copies the rest of the format and ends it.
        if (c == '"' || c == '\'') {
            const size_t close = format.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = end == format.size() ? end : end + 1;
            continue;
        }
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        // The run length decides the field form; "MMM" and "mmm" both give a run of 3.
        while (i + run < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + run])) == static_cast<unsigned char>(lower))
            ++run;
        bool hour = false;
        switch (lower) {
        case 'y':
            // A run of one or two gives two digits of year % 100 (2024 gives "24"); three or more
            // gives four digits.
            if (run <= 2)
                AppendNumber(out, date.year() % 100, 2);
            else
                AppendNumber(out, date.year(), 4);
            break;
        case 'm':
            // afterHour is set by an h run and survives literals, which continue past its update,
            // so in "hh:mm" the mm is minutes; any other field clears it.
            if (afterHour && run <= 2)
                AppendNumber(out, time.minute(), static_cast<int>(run));
            else if (run <= 2)
                AppendNumber(out, date.month(), static_cast<int>(run));
            else
                out += (run == 3 ? kMonthShort : kMonthLong)[date.month() - 1];
            break;
        case 'd':
            if (run <= 2)
                AppendNumber(out, date.day(), static_cast<int>(run));
            else
                out += (run == 3 ? kDayShort : kDayLong)[date.dayOfWeek() - 1];
            break;
        case 'h':
            // Runs longer than 2 still print the value once, in two digits.
            AppendNumber(out, time.hour(), run >= 2 ? 2 : 1);
            hour = true;
            break;
        case 'n':
            AppendNumber(out, time.minute(), run >= 2 ? 2 : 1);
            break;
        case 's':
            AppendNumber(out, time.second(), run >= 2 ? 2 : 1);
            break;
        case 'z':
            // Only a run of 3 or more pads milliseconds to three digits; "zz" gives them unpadded.
            AppendNumber(out, time.msec(), run >= 3 ? 3 : 1);
            break;
        default:
            out.append(format.substr(i, run));
            i += run;
            continue;
        }
        afterHour = hour;
        i += run;
    }
    return out;
}

std::string DateTimeToStr(const QDateTime& when) {
    std::string text = FormatDateTime("YYYY-MM-DD", when);
    // For example, 2024-05-01 09:05:30.000 gives "2024-05-01 090530000", and midnight gives only
    // "2024-05-01".
    if (when.time() != QTime(0, 0)) text += ' ' + FormatDateTime("hhnnsszzz", when);
    return text;
}

} // namespace varnel
