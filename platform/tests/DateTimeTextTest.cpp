#include "platform/DateTimeText.h"

#include <gtest/gtest.h>

using varnel::FormatDateTime;

TEST(DateTimeText, FormatsPatterns) {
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
