// Meridane's date and time patterns and its precision texts, independent of the process locale.
#include "calculator/NumberFormats.h"
#include "calculator/PrecisionText.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/ConvertError.h"
#include "platform/DateTimeText.h"

#include <gtest/gtest.h>

namespace {

// The long time comes out as "094512034": hours, minutes, seconds and three-digit milliseconds
// with no separators. It follows the short date after a single space.
TEST(NumberFormats, DateAndLongTimeRunTogether) {
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 45, 12, 34));
    EXPECT_EQ(varnel::FormatDateTime(varnel::ShortDateFormat, when) + ' ' +
                  varnel::FormatDateTime(varnel::LongTimeFormat, when),
              varnel::DateTimeToStr(when));
    EXPECT_EQ(varnel::DateTimeToStr(when), "2024-03-07 094512034");
}

// A precision source whose texts a test sets.
struct TTexts : varnel::OutputPrecisions {
    // These are the start texts; no test here changes UMin's text.
    std::string dist = "3", deg = "8", min = "6", sec = "4";
    std::string UDist() const override { return dist; }
    std::string UDeg() const override { return deg; }
    std::string UMin() const override { return min; }
    std::string USec() const override { return sec; }
};

class PrecisionText : public ::testing::Test {
  protected:
    TTexts texts_;
};

TEST_F(PrecisionText, EachTextReadsItsPrecisionAtTheCall) {
    struct Case {
        std::string dist, deg, sec;
        const char* distance;
        const char* degrees;
        const char* seconds;
    };
    // With precision 500 each text carries 18 decimals, as in "1234.567800000000000000", so large
    // precisions are held to 18.
    const Case cases[] = {
        {"3", "8", "4", "1234.568", "41.12345679", "12.3457"}, // the start values
        {"0", "2", "0", "1235", "41.12", "12"},                // no decimal point at 0
        {"-1", "-5", "-1", "1235", "41", "12"},                // below 0: held to 0
        {"500", "500", "500", "1234.567800000000000000", "41.123456789000000000", "12.345678000000000000"},
    };
    // One source is changed between calls, and each result follows the new texts.
    for (const Case& c : cases) {
        texts_.dist = c.dist;
        texts_.deg = c.deg;
        texts_.sec = c.sec;
        EXPECT_EQ(varnel::DistanceText(1234.5678L, texts_), c.distance) << c.dist;
        EXPECT_EQ(varnel::DegreeText(41.123456789L, texts_), c.degrees) << c.deg;
        EXPECT_EQ(varnel::ArcSecondText(12.345678L, texts_), c.seconds) << c.sec;
    }
}

TEST_F(PrecisionText, ATextThatIsNoIntegerIsAConversionError) {
    // The empty text, a word and a fraction each throw EConvertError.
    for (const char* bad : {"", "x", "2.5"}) {
        texts_.dist = bad;
        EXPECT_THROW(varnel::DistanceText(1.0L, texts_), varnel::EConvertError) << bad;
    }
}

} // namespace
