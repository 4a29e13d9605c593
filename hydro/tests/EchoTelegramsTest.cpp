// The echo-sounder telegram table, its markers and the log merge's depth reader against the C scanner.
#include "hydro/EchoTelegrams.h"
#include "platform/NumberText.h"
#include "platform/ScanFormat.h"
#include "platform/testing/SerialCaptures.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(SBESTelegramTypes, TheTableAndEveryBuiltInFormatPassesTheScanCheck) {
    using F = TLowFrequencyFrame;
    struct Row {
        const char* item;
        const char* format;
        int doubles;
        F frame;
    };
    const Row expected[] = {
        {"Varnel HXV", "%*8s,%lf,%lf", 2, F::Hidden},
        {"NMEA DPT", "%*6s,%lf", 1, F::Hidden},
        {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", 1, F::Hidden},
        {"Varnel XDR HI", "%*8s,%lf", 1, F::Hidden},
        {"Varnel XDR LO", "%*8s,%*lf,%*8s,%lf", 1, F::Shown},
        {"Varnel XDR H/L", "%*8s,%lf,%*8s,%lf", 2, F::Shown},
        {"ODC HI", "%*42s,%lf", 1, F::Hidden},
        {"OTHER", nullptr, 1, F::Unchanged},
    };
    const auto& types = SBESTelegramTypes();
    ASSERT_EQ(types.size(), std::size(expected));
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_STREQ(types[i].Item, expected[i].item);
        EXPECT_EQ(types[i].Format == nullptr, expected[i].format == nullptr);
        if (expected[i].format) {
            EXPECT_STREQ(types[i].Format, expected[i].format);
            EXPECT_EQ(CheckScanFormat(types[i].Format, types[i].Doubles), "");
        }
        EXPECT_EQ(types[i].Doubles, expected[i].doubles);
        EXPECT_EQ(types[i].LowFrequency, expected[i].frame);
        EXPECT_EQ(FindSBESTelegramType(expected[i].item), &types[i]);
    }
    // Exact text only.
    EXPECT_EQ(FindSBESTelegramType("nmea dpt"), nullptr);
    EXPECT_EQ(FindSBESTelegramType("NMEA DPT "), nullptr);
    // The DBT format skips the feet and takes the metres.
    double depth = 0;
    EXPECT_EQ(
        ScanWithFormat("$SDDBT,39.4,f,12.01,M,6.5,F", FindSBESTelegramType("NMEA DBT")->Format, &depth, 1),
        1);
    EXPECT_DOUBLE_EQ(depth, 12.01);
}

// The markers and the merge's names come from the one table.
TEST(EchoTelegrams, MarkersAndTheMergesTypes) {
    const struct {
        const char* item;
        const char* line;
        bool marked;
    } cases[] = {
        {"Varnel HXV", "$VNHXV00,12.34,12.61", true},
        {"Varnel HXV", "$vnhxv00,12.34", false},
        {"NMEA DPT", "$SDDPT,7.25", true},
        {"NMEA DBT", "$SDDPT,7.25", false},
        {"Varnel XDR HI", "$PVXDHI1,1", true},
        {"Varnel XDR LO", "$PVXDHI1,1", false},
        {"Varnel XDR H/L", "$PVXDHI1,1,$PVXDLO1,2", true},
        {"ODC HI", "M,A,C,12", false},
        {"ODC HI", "M,A,B,,B,12", true},
        {"OTHER", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasTelegramMarker(c.line, *FindSBESTelegramType(c.item)), c.marked)
            << c.item << " " << c.line;
    double depth = -1;
    EXPECT_EQ(ScanTelegramDepth("2024-03-07 094512134 $SDDPT,7.25,0.5", "DPT", depth), 1);
    EXPECT_EQ(depth, 7.25);
    // The types the merge does not read, by their marker or their item.
    EXPECT_EQ(ScanTelegramDepth("2024-03-07 094512134 $PVXDHI1,12.34", "XDHI", depth), 0);
    EXPECT_EQ(ScanTelegramDepth("2024-03-07 094512134 $SDDPT,7.25,0.5", "NMEA DPT", depth), 0);
}

// The depth field's text as the sounder wrote it: two decimals.
std::string DepthText(double depth) {
    std::string text;
    AppendFixedC(text, depth, 2);
    return text;
}

// A DPT sounder's telegrams as it sent them, read with the type's marker and format: each gives its
// first field; the one cut short by a dropout has the marker and no value.
TEST(EchoTelegrams, ACapturedDptSounderReadTelegramByTelegram) {
    const TSBESTelegramType& dpt = *FindSBESTelegramType("NMEA DPT");
    const std::vector<std::string> lines = varnel::testing::SerialCaptureLines("sounder-dpt-10hz.nmea");
    ASSERT_EQ(lines.size(), 60u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasTelegramMarker(line, dpt));
        double depth = -1;
        const int values = ScanWithFormat(line, dpt.Format, &depth, 1);
        if (i == 52) {
            EXPECT_EQ(line, "$SDDPT,");
            EXPECT_EQ(values, 0);
            continue;
        }
        ASSERT_EQ(values, 1);
        EXPECT_EQ(line.substr(7, line.find(',', 7) - 7), DepthText(depth));
    }
}

// The log merge's depth reader over a sounder's time-stamped log: every line's depth but the one
// without a bottom, which gives no value.
TEST(EchoTelegrams, TheMergesReaderOverAStampedSounderLog) {
    const std::vector<std::string> lines = varnel::testing::SerialCaptureLines("merge-sounder-stamped.log");
    ASSERT_EQ(lines.size(), 62u);
    int withoutDepth = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        double depth = -1;
        if (ScanTelegramDepth(line, "DPT", depth) == 0) {
            ++withoutDepth;
            EXPECT_NE(line.find(" $SDDPT,,"), std::string::npos);
            continue;
        }
        EXPECT_NE(line.find(" $SDDPT," + DepthText(depth) + ","), std::string::npos);
    }
    EXPECT_EQ(withoutDepth, 1);
}

} // namespace
