/*
 * Checks the patterns FormatDateTime understands, and DateTimeToStr's form of a date followed by a
 * nine-digit time.
 */
#include "platform/DateTimeText.h"

#include <gtest/gtest.h>

using varnel::FormatDateTime;

TEST(DateTimeText, FormatsPatterns) {
    // 34 ms makes z and zzz differ: "34" against "034".
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 2, 34));
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"YYYY-MM-DD", "2024-03-07"}, // raw log date, any case
        {"hhnnsszzz", "090502034"},   // raw log time: nine digits
        {"yyyy-mm-dd hh:nn:ss", "2024-03-07 09:05:02"},
        {"hh:mm", "09:05"}, // m after h is the minute
        {"d/m/yy h:n:s.z", "7/3/24 9:5:2.34"},
        {"dd mmm yyyy, dddd", "07 Mar 2024, Thursday"},
        {"mmmm ddd", "March Thu"},
        {"'at' hh\"h\"", "at 09h"}, // quoted text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, when), c.text) << c.format;
}

TEST(DateTimeText, DateAndLongTimeWithTheTimeLeftOutAtMidnight) {
    struct Case {
        QDateTime when;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 1), QTime(14, 35, 12, 345)), "2024-05-01 143512345"},
        {QDateTime(QDate(2024, 1, 5), QTime(9, 5, 0, 7)), "2024-01-05 090500007"},
        {QDateTime(QDate(2024, 5, 2), QTime(0, 0)), "2024-05-02"},                 // exactly midnight
        {QDateTime(QDate(2024, 5, 2), QTime(0, 0, 0, 1)), "2024-05-02 000000001"}, // one ms after
    };
    // The time is left out only when it is exactly 00:00:00.000; one millisecond later it is
    // written as "000000001".
    for (const Case& c : cases)
        EXPECT_EQ(varnel::DateTimeToStr(c.when), c.text);
}
