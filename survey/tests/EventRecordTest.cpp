/*
 * Checks that EventRecordText turns a TEventRecord into one line of labelled fields joined by
 * commas: number, date and time as given, easting, northing, two depths and heading. Each number
 * is fixed at two decimals, and each absent depth is shown as ---.
 */
#include "survey/EventRecord.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(EventRecord, FourteenFieldsWithFixedTwoDecimals) {
    struct Case {
        const char* name;
        TEventRecord record;
        const char* expected;
    } cases[] = {
        {"the Part's example",
         {7, "2024-05-01 090530000", 512.3, 845.1, 12.34, std::nullopt, 87.5},
         "Event No:7,Date & Time:2024-05-01 090530000,Easting:512.30,Northing:845.10,True Depth:12.34,"
         "True Depth:---,Heading:87.50"},
        {"rounded, negative northing, start heading 1e-9",
         {1, "2024-05-01", 512.6789, -845.1, std::nullopt, std::nullopt, 1e-9},
         "Event No:1,Date & Time:2024-05-01,Easting:512.68,Northing:-845.10,True Depth:---,True Depth:---,"
         "Heading:0.00"},
        {"grid coordinates of millions of metres",
         {12, "2024-05-01 235959999", 4512345.678, 500000.0, 3.1, 3.249, 359.999},
         "Event No:12,Date & Time:2024-05-01 235959999,Easting:4512345.68,Northing:500000.00,True Depth:3.10,"
         "True Depth:3.25,Heading:360.00"},
    };
    // Each case carries its name, so a failure shows which record broke; 1e-9 rounds to 0.00 and
    // 359.999 to 360.00.
    for (const auto& c : cases)
        EXPECT_EQ(EventRecordText(c.record), c.expected) << c.name;
}

} // namespace
