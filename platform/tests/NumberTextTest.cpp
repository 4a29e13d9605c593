#include "platform/NumberText.h"
#include "platform/ConvertError.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace varnel;

namespace {

// Guards the locale runs: they must really run with a comma as the C library's decimal separator.
TEST(NumberText, LocaleRunIsActive) {
    if (std::getenv("VARNEL_EXPECT_LOCALE") == nullptr) GTEST_SKIP() << "not a locale run";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

struct GeneralCase {
    long double value;
    const char* text;
};

TEST(NumberText, GeneralForm) {
    const GeneralCase cases[] = {
        {0, "0"},
        {-0.0L, "0"}, // no sign on a zero
        {1, "1"},
        {100, "100"}, // whole numbers have no point
        {-1.5L, "-1.5"},
        {0.1L, "0.1"},
        {1.0L / 3, "0.333333333333333"}, // 15 significant digits
        {2.0L / 3, "0.666666666666667"},
        {0.00001L, "0.00001"}, // the smallest magnitude written in fixed notation
        {0.000001L, "1E-6"},
        {0.0000015L, "1.5E-6"},
        {-1e-20L, "-1E-20"},
        {1.5e20L, "1.5E20"},
        {999999999999999.0L, "999999999999999"}, // 15 integer digits stay fixed
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {4540684.123456789L, "4540684.12345679"},
        {6378137, "6378137"},
        {-30.9215254L, "-30.9215254"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
}

TEST(NumberText, NonFiniteTexts) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(inf), "INF");
    EXPECT_EQ(FloatToStr(-inf), "-INF");
    EXPECT_EQ(FloatToStrFixed(-inf, 3), "-INF");
    EXPECT_EQ(FloatToStrFixed(std::numeric_limits<long double>::quiet_NaN(), 8), "NAN");
}

struct FixedCase {
    long double value;
    int digits;
    const char* text;
};

TEST(NumberText, FixedFormPrecision20) {
    const FixedCase cases[] = {
        {0, 3, "0.000"},
        {41.5L, 8, "41.50000000"},
        {41.51L, 0, "42"},
        {0.25L, 1, "0.3"},      // at least one digit before the point
        {-0.0004L, 3, "0.000"}, // every printed digit zero: no minus sign
        {-0.0L, 2, "0.00"},
        {-0.0006L, 3, "-0.001"},
        {-41.51L, 4, "-41.5100"},
        {36.00000000004L, 4, "36.0000"},
        // 10 integer digits + 10 decimals: rounded at the 18th significant digit, zeros beyond.
        {1234567890.123456789L, 10, "1234567890.1234567900"},
        {4540684.1234567891L, 8, "4540684.12345679"},
        {1e20L, 2, "1E20"}, // more integer digits than the precision
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrFixed(c.value, c.digits), c.text)
            << static_cast<double>(c.value) << " " << c.digits;
}

TEST(NumberText, OtherFormats) {
    EXPECT_EQ(FloatToStrF(1234.5L, TFloatFormat::ffExponent, 5, 2), "1.2345E+03");
    EXPECT_EQ(FloatToStrF(-0.000123L, TFloatFormat::ffExponent, 3, 0), "-1.23E-4");
    EXPECT_EQ(FloatToStrF(0, TFloatFormat::ffExponent, 3, 2), "0.00E+00");
    EXPECT_EQ(FloatToStrF(2.0L / 3, TFloatFormat::ffGeneral, 4, 0), "0.6667");
    EXPECT_EQ(FloatToStrF(12345.678L, TFloatFormat::ffFixed, 6, 2), "12345.70");
    EXPECT_EQ(FloatToStrF(1234567.0L, TFloatFormat::ffFixed, 6, 2), "1.23457E6");
}

TEST(NumberText, ScanReadsLikeTheCScanner) {
    long double v[4] = {};
    EXPECT_EQ(ScanLongDoubles("41 30 36", v, 3), 3);
    EXPECT_EQ(v[0], 41);
    EXPECT_EQ(v[2], 36);
    EXPECT_EQ(ScanLongDoubles("  1.5\t-2.5e1x3", v, 3), 2); // stops at the first character that fails
    EXPECT_EQ(v[1], -25);
    EXPECT_EQ(ScanLongDoubles("1,5", v, 2), 1); // ',' is never a decimal separator
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(ScanLongDoubles("N41", v, 1), 0);
    EXPECT_EQ(ScanLongDoubles("", v, 1), 0);
    EXPECT_EQ(ScanLongDoubles("   ", v, 1), 0);
    EXPECT_EQ(ScanLongDoubles("+7 .5", v, 2), 2);
    EXPECT_EQ(v[1], 0.5L);
    EXPECT_EQ(ScanLongDoubles("1 2 3 4", v, 2), 2); // reads no more than asked
}

TEST(NumberText, ScanDoublesReadsSixtyFourBits) {
    double d = 0;
    long double ld = 0;
    ASSERT_EQ(ScanDoubles("0.1", &d, 1), 1);
    ASSERT_EQ(ScanLongDoubles("0.1", &ld, 1), 1);
    EXPECT_EQ(static_cast<long double>(d), static_cast<long double>(0.1));
    EXPECT_NE(static_cast<long double>(d), ld);
}

TEST(NumberText, ScanNonFinite) {
    long double v[2] = {};
    EXPECT_EQ(ScanLongDoubles("nan 1", v, 2), 2);
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_EQ(ScanLongDoubles("nan 1", v, 2, true), 0);
    EXPECT_EQ(ScanLongDoubles("1 inf", v, 2, true), 1);
    double d[2] = {};
    EXPECT_EQ(ScanDoubles("1 -infinity", d, 2, true), 1);
    EXPECT_EQ(ScanDoubles("1e999", d, 1, true), 0); // overflows to infinity
}

TEST(NumberText, StrToFloatAndInt) {
    EXPECT_EQ(StrToFloat(" 2.5 "), 2.5L);
    EXPECT_EQ(StrToFloat("-1e3"), -1000);
    EXPECT_EQ(StrToFloat(".5"), 0.5L);
    EXPECT_EQ(StrToInt("12"), 12);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToIntDef("x", 4), 4);
    EXPECT_EQ(StrToFloatDef("1,5", 9), 9);

    struct Bad {
        const char* text;
        bool integer;
        const char* message;
    };
    const Bad bad[] = {
        {"abc", false, "'abc' is not a valid floating point value"},
        {"", false, "'' is not a valid floating point value"},
        {"1,5", false, "'1,5' is not a valid floating point value"},
        {"nan", false, "'nan' is not a valid floating point value"},
        {"1e", false, "'1e' is not a valid floating point value"},
        {"1.5", true, "'1.5' is not a valid integer value"},
        {"99999999999", true, "'99999999999' is not a valid integer value"},
        {"--5", true, "'--5' is not a valid integer value"}, // a second sign after the first

        {"", true, "'' is not a valid integer value"},
    };
    for (const auto& b : bad) {
        try {
            if (b.integer)
                StrToInt(b.text);
            else
                StrToFloat(b.text);
            ADD_FAILURE() << "no error for '" << b.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

// Integer texts: sign, '$' and "0x" prefixes, the int range, and what must follow the prefix.
TEST(NumberText, TryStrToIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {" +42 ", true, 42},
        {"-0", true, 0},
        {"$ff", true, 255},
        {"-$10", true, -16},
        {"0X1f", true, 31},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"-$80000000", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$80000000", false, 0},
        // A sign or prefix must be followed by a digit: these were read as 5, -5, -10 and -16.
        {"--5", false, 0},
        {"+-5", false, 0},
        {"$-A", false, 0},
        {"0x-10", false, 0},
        {"-+5", false, 0},
        {"$+1", false, 0},
        // Negating the smallest 64-bit value was undefined behaviour.
        {"--9223372036854775808", false, 0},
        {"-9223372036854775808", false, 0},
        {"18446744073709551615", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"1 2", false, 0},
        {"$g", false, 0},
    };
    for (const auto& c : cases) {
        int v = 7;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
    }
}

} // namespace

// The class library's grammar read straight into a double: the same value strtod gives, never a double
// rounded again from an 80-bit value; no value for text that is not a number or whose double is infinite.
TEST(NumberText, TryStrToDoubleTable) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {" 1.20 ", true, 1.2},    {"1500", true, 1500.0},
        {"-0.025", true, -0.025}, {"1.5e3", true, 1500.0},
        {"1e400", false, 0},      {"nan", false, 0},
        {"inf", false, 0},        {"0x10", false, 0},
        {"1.5m", false, 0},       {"", false, 0},
        {"1,5", false, 0},        {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
    };
    for (const auto& c : cases) {
        double value = -7;
        EXPECT_EQ(varnel::TryStrToDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -7) << c.text;
    }
}
