// The Depth page's ODC records as point lines.
#include "calculator/DepthRecords.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

// HydroBox ODC lines as the scan reads them: 17 characters, latitude degrees "." minutes, two
// skipped characters, longitude degrees "." minutes, the hemisphere, the depth.
TEST(DepthRecords, ValidRecordsBecomePointLinesInOrder) {
    const std::vector<std::string> lines = {
        "M,A,070324,09451240.59.1234N,029.01.5678,E,12.5,0.0",
        "M,A,070324,09451240.59.1250N,029.01.5700,E,12.25,0.0",
        "not a record",
        "M,A,070324,09451240.59.13N,029.01.58,E,3,0.0",
        "",
        "M,A,070324,09451241.00.0001S,129.59.9999,W,0.000001,0.0",
        "M,A,070324,09451240.59.1234N,029.01.5678,E,", // no depth
        "M,A,070324,09451207.05.5N,008.00.25,E,1e3",
        "M,A,070324,09451200.00N,000.00,E,0.5",
    };
    EXPECT_EQ(OdcPointLines(lines, 0.5), "40 59.1234 29 1.5678 -12\r\n"
                                         "40 59.125 29 1.57 -11.75\r\n"
                                         "40 59.13 29 1.58 -2.5\r\n"
                                         "41 0.0001 129 59.9999 0.499999\r\n"
                                         "7 5.5 8 0.25 -999.5\r\n"
                                         "0 0 0 0 0\r\n");
    EXPECT_EQ(OdcPointLines({"no", "records"}, 0), "");
    // Tide 0: the negated depth.
    EXPECT_EQ(OdcPointLines({lines[0]}, 0), "40 59.1234 29 1.5678 -12.5\r\n");
}

} // namespace
