#include "platform/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace varnel::detail {
// Defined in NumberText.cpp: FloatToStrF with every expansion taken from printf.
std::string FloatToStrFPrinted(long double value, TFloatFormat format, int precision, int digits);
// FloatToStrF with the fixed form always taken through the decimal expansion.
std::string FloatToStrFExpanded(long double value, TFloatFormat format, int precision, int digits);
} // namespace varnel::detail

using namespace varnel;

namespace {

// One text to compare: FloatToStr, or FloatToStrF with a format, precision and decimals.
struct Call {
    long double value;
    bool floatToStr;
    TFloatFormat format;
    int precision;
    int digits;
};

constexpr TFloatFormat kFormats[] = {TFloatFormat::ffGeneral, TFloatFormat::ffExponent,
                                     TFloatFormat::ffFixed};

// The value in FloatToStr and in every format, precision (general, exponent) and number of
// decimals (fixed).
void AllForms(std::vector<Call>& calls, long double v) {
    calls.push_back({v, true, TFloatFormat::ffGeneral, 15, 0});
    for (int precision = 1; precision <= 18; ++precision) {
        calls.push_back({v, false, TFloatFormat::ffGeneral, precision, 0});
        calls.push_back({v, false, TFloatFormat::ffExponent, precision, 2});
    }
    for (int digits = 0; digits <= 18; ++digits)
        calls.push_back({v, false, TFloatFormat::ffFixed, 18, digits});
}

std::vector<Call> Calls() {
    std::vector<Call> calls;
    std::mt19937_64 random(20240611);
    // Random values, each in one form: full mantissas over binades 2^-60 .. 2^140 (the integer
    // digits cover 2^-42 .. 2^128), and short mantissas (whole numbers, halves, sixteenths ...).
    for (int i = 0; i < 100000; ++i) {
        const bool full = i % 5 != 0;
        const int bits = full ? 64 : 1 + static_cast<int>(random() % 40);
        const uint64_t m = full ? random() | (uint64_t{1} << 63) : (random() >> (64 - bits)) | 1;
        const int exponent =
            full ? static_cast<int>(random() % 201) - 60 - 63 : static_cast<int>(random() % 80) - 50;
        const long double v = (random() & 1 ? -1 : 1) * std::ldexp(static_cast<long double>(m), exponent);
        const int form = static_cast<int>(random() % 4);
        if (form == 3)
            calls.push_back({v, true, TFloatFormat::ffGeneral, 15, 0});
        else
            calls.push_back({v, false, kFormats[form], 1 + static_cast<int>(random() % 20),
                             static_cast<int>(random() % 19)});
    }
    // Exact ties, which round up: odd multiples of 2^-s (0.5, 2.5, 0.125, ...) and whole numbers
    // ending in 5, with their neighbours.
    for (int s = 1; s <= 40; s += 3)
        for (uint64_t j : {0, 1, 12, 499, 123456789})
            AllForms(calls, std::ldexp(static_cast<long double>(2 * j + 1), -s));
    for (uint64_t t = 5; t < uint64_t{1000000000000000000}; t = t * 10 + 5)
        for (long double x : {static_cast<long double>(t), 10.0L * t + 5})
            for (long double v : {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e30L)})
                AllForms(calls, v);
    // Powers of ten with their neighbours, and 9.99..95 x 10^(p-1), which rounds up to 10^p at n
    // digits, with its neighbours.
    for (int p = -16; p <= 40; ++p) {
        const long double x = std::pow(10.0L, p);
        for (long double v : {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e4000L)})
            AllForms(calls, v);
        for (int n = 1; n <= 18; ++n) {
            const long double nines = x - 5 * std::pow(10.0L, p - n - 1);
            for (long double v : {nines, std::nextafter(nines, 0.0L), std::nextafter(nines, 1e4000L)}) {
                calls.push_back({v, true, TFloatFormat::ffGeneral, 15, 0});
                calls.push_back({v, false, TFloatFormat::ffGeneral, n, 0});
                calls.push_back({v, false, TFloatFormat::ffExponent, n, 0});
                if (n - p >= 0 && n - p <= 18) calls.push_back({v, false, TFloatFormat::ffFixed, 18, n - p});
            }
        }
    }
    // The ends of the integer digits' range, zeros, and values far outside it.
    for (long double edge : {0x1p-42L, 0x1p128L})
        for (long double v : {edge, std::nextafter(edge, 0.0L), std::nextafter(edge, 1e4000L)})
            AllForms(calls, v);
    for (long double v :
         {0.0L, -0.0L, 1e-12L, -99.99999999999999995L, std::numeric_limits<long double>::min(),
          std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::max(), -1e-300L,
          1e-4000L, 1e4000L})
        AllForms(calls, v);
    return calls;
}

// The texts from the integer digits equal those from the printed expansion.
TEST(FloatTextDigits, SameTextsAsThePrintedExpansion) {
    int failures = 0;
    for (const Call& c : Calls()) {
        const std::string fast =
            c.floatToStr ? FloatToStr(c.value) : FloatToStrF(c.value, c.format, c.precision, c.digits);
        const std::string printed = detail::FloatToStrFPrinted(c.value, c.format, c.precision, c.digits);
        if (fast != printed && ++failures <= 20) {
            ADD_FAILURE() << std::hexfloat << c.value << " format " << static_cast<int>(c.format)
                          << " precision " << c.precision << " digits " << c.digits
                          << (c.floatToStr ? " (FloatToStr)" : "") << ": " << fast << " != " << printed;
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace

namespace {

// FloatToStr's text read back by the scanners: the reference ReadBackGeneral stands in for.
template <typename T> bool ReadThroughText(long double value, T& out) {
    const std::string text = FloatToStr(value);
    if constexpr (std::is_same_v<T, double>)
        return ScanDoubles(text, &out, 1, true) == 1;
    else
        return ScanLongDoubles(text, &out, 1, true) == 1;
}

template <typename T> void ExpectSameReadBack(long double v) {
    T viaText = 0, direct = 0;
    const bool okText = ReadThroughText(v, viaText);
    ASSERT_EQ(ReadBackGeneral(v, direct), okText) << FloatToStr(v);
    if (okText) {
        // The bytes that hold the value (an extended value's padding is left out).
        const size_t bytes = std::is_same_v<T, double> ? sizeof(double) : 10;
        ASSERT_EQ(std::memcmp(&viaText, &direct, bytes), 0) << FloatToStr(v);
    }
}

// The same for ReadBackFixed and FloatToStrFixed's text, read as an extended value and as a double;
// FixedWrittenValue's number written again; and the number read from that text written in general
// form and read back (ReadBackGeneralOfFixed).
void ExpectSameReadBackFixed(long double v, int decimals) {
    const std::string text = FloatToStrFixed(v, decimals);
    long double viaText = 0, direct = 0;
    const bool okText = ScanLongDoubles(text, &viaText, 1, true) == 1;
    ASSERT_EQ(ReadBackFixed(v, decimals, direct), okText) << text;
    if (okText) ASSERT_EQ(std::memcmp(&viaText, &direct, 10), 0) << text;
    double doubleViaText = 0, doubleDirect = 0;
    const bool okDouble = ScanDoubles(text, &doubleViaText, 1, true) == 1;
    ASSERT_EQ(ReadBackFixed(v, decimals, doubleDirect), okDouble) << text;
    if (okDouble) ASSERT_EQ(std::memcmp(&doubleViaText, &doubleDirect, sizeof(double)), 0) << text;
    // A number for writing only: it writes as the number read from the text.
    long double written = 0;
    ASSERT_EQ(FixedWrittenValue(v, decimals, written), okText) << text;
    if (okText) ASSERT_EQ(FloatToStrFixed(written, decimals), FloatToStrFixed(viaText, decimals)) << text;
    if (okText) {
        long double general = 0, generalDirect = 0;
        const bool okGeneral = ReadThroughText(viaText, general);
        ASSERT_EQ(ReadBackGeneralOfFixed(viaText, decimals, generalDirect), okGeneral) << text;
        if (okGeneral) ASSERT_EQ(std::memcmp(&general, &generalDirect, 10), 0) << text;
    }
}

} // namespace

TEST(FloatTextDigits, ReadBackGeneralIsTheTextReadBack) {
    std::vector<long double> values = {0.0L,
                                       -0.0L,
                                       1,
                                       -1,
                                       0.5L,
                                       1e-5L,
                                       9.99999999999999949e-6L,
                                       999999999999999.5L,
                                       999999999999999.4L,
                                       1e15L,
                                       1e19L,
                                       1e20L,
                                       6378137,
                                       6378137.000000005L,
                                       1e-19L,
                                       1e-20L,
                                       0x1p-42L,
                                       0x1p-43L,
                                       0x1p128L,
                                       1.7976931348623157e308L,
                                       1.79769313486232e308L,
                                       std::numeric_limits<long double>::max(),
                                       std::numeric_limits<long double>::denorm_min(),
                                       std::numeric_limits<long double>::infinity(),
                                       -std::numeric_limits<long double>::infinity(),
                                       std::numeric_limits<long double>::quiet_NaN()};
    // Ties at the 16th digit: x.xxxxxxxxxxxxxx5 exactly halfway only where binary allows (…5 * 2^-k).
    for (int i = 0; i < 64; ++i)
        values.push_back(std::ldexp(static_cast<long double>(0x1234567890ABCull + i), -i));
    std::mt19937_64 random(7);
    for (int i = 0; i < 50000; ++i) {
        const uint64_t m = random() | (uint64_t{1} << 63);
        const int exponent = static_cast<int>(random() % 160) - 100 - 63; // about 1E-30 to 1E18
        values.push_back((random() & 1 ? -1 : 1) * std::ldexp(static_cast<long double>(m), exponent));
    }
    for (long double v : values) {
        ExpectSameReadBack<double>(v);
        ExpectSameReadBack<long double>(v);
        for (int decimals : {0, 3, 8, 18})
            ExpectSameReadBackFixed(v, decimals);
    }
}

// Fixed texts at the limits of the shortcuts: 15 significant digits (where a fixed text's number stops
// being its own general form), 2^53 units of the last decimal (where a double no longer holds the
// integer exactly) and 10^17 (where the direct rounding stops), at every decimals count, with their
// neighbours a few units of the last place apart; random values of the batch's magnitudes beside.
TEST(FloatTextDigits, ReadBackFixedAtTheShortcutLimits) {
    std::vector<long double> values;
    for (int decimals = 0; decimals <= 18; ++decimals) {
        const long double unit = std::pow(10.0L, -decimals);
        for (long double integer : {1e15L, 1e15L - 1, 1e15L + 1, 0x1p53L, 0x1p53L - 1, 0x1p53L + 1, 1e17L,
                                    1e17L - 1, 1e14L, 999999999999999.5L})
            values.push_back(integer * unit);
    }
    for (long double base : values) {
        long double v = base;
        for (int s = 0; s < 3; ++s)
            v = std::nextafter(v, 0.0L);
        for (int s = 0; s < 7; ++s, v = std::nextafter(v, 1e4000L))
            for (int decimals = 0; decimals <= 18; ++decimals) {
                ExpectSameReadBackFixed(v, decimals);
                ExpectSameReadBackFixed(-v, decimals);
            }
    }
    std::mt19937_64 random(52);
    for (int i = 0; i < 5000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 8);
        const long double v = static_cast<double>(std::ldexp(static_cast<long double>(random() >> 11), -53) *
                                                  std::pow(10.0L, digits));
        for (int decimals : {3, 8})
            ExpectSameReadBackFixed(random() & 1 ? -v : v, decimals);
    }
}

// Values next to a rounding boundary at every digit the texts keep: n significant digits followed
// by a 5 (a tie where the binary value allows it) and its neighbours one and two units of the last
// place apart, in the magnitudes the geodetic texts carry (degrees, metres, ECEF) and beyond; with
// random values of full mantissas there. Each is written in the general form, the fixed forms the
// pipelines use and the exponent form, through the integer digits and through printf's expansion,
// and read back by ReadBackGeneral and through its text.
TEST(FloatTextDigits, RoundingBoundariesAsThePrintedExpansion) {
    std::mt19937_64 random(20261214);
    std::vector<long double> values;
    for (int i = 0; i < 20000; ++i) {
        const int n = 1 + static_cast<int>(random() % 19);
        const int exponent = static_cast<int>(random() % 40) - 16;
        const uint64_t head = random() % static_cast<uint64_t>(std::pow(10.0L, n - 1) * 9) +
                              static_cast<uint64_t>(std::pow(10.0L, n - 1));
        // head·10 + 5 at the (n+1)th digit, scaled into place in long double
        const long double tie = (static_cast<long double>(head) * 10 + 5) * std::pow(10.0L, exponent - n);
        long double v = tie;
        const int steps = static_cast<int>(random() % 5) - 2;
        for (int s = 0; s < std::abs(steps); ++s)
            v = std::nextafter(v, steps < 0 ? 0.0L : 1e4000L);
        values.push_back(random() & 1 ? -v : v);
    }
    for (int i = 0; i < 20000; ++i) {
        const uint64_t m = random() | (uint64_t{1} << 63);
        const int exponent = static_cast<int>(random() % 90) - 30 - 63; // about 1E-9 to 1E18
        values.push_back((random() & 1 ? -1 : 1) * std::ldexp(static_cast<long double>(m), exponent));
    }
    int failures = 0;
    auto expect = [&](long double v, TFloatFormat format, int precision, int digits,
                      const std::string& fast) {
        const std::string printed = detail::FloatToStrFPrinted(v, format, precision, digits);
        if (fast != printed && ++failures <= 20)
            ADD_FAILURE() << std::hexfloat << v << " format " << static_cast<int>(format) << " precision "
                          << precision << " digits " << digits << ": " << fast << " != " << printed;
    };
    for (long double v : values) {
        expect(v, TFloatFormat::ffGeneral, 15, 0, FloatToStr(v));
        for (int digits : {0, 3, 8, 9, 18}) {
            expect(v, TFloatFormat::ffFixed, 18, digits, FloatToStrFixed(v, digits));
            ExpectSameReadBackFixed(v, digits);
        }
        const int precision = 1 + static_cast<int>(random() % 18);
        expect(v, TFloatFormat::ffGeneral, precision, 0,
               FloatToStrF(v, TFloatFormat::ffGeneral, precision, 0));
        expect(v, TFloatFormat::ffExponent, precision, 2,
               FloatToStrF(v, TFloatFormat::ffExponent, precision, 2));
        ExpectSameReadBack<double>(v);
        ExpectSameReadBack<long double>(v);
    }
    EXPECT_EQ(failures, 0);
}

namespace {

locale_t TestCLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// What the C library's scanner reads from the text, number after number, as the scanners document.
template <typename T> int ReadWithCLibrary(const std::string& text, T* out, int count, bool finiteOnly) {
    const char* p = text.c_str();
    int n = 0;
    while (n < count) {
        char* end = nullptr;
        T v = 0;
        if constexpr (std::is_same_v<T, double>)
            v = strtod_l(p, &end, TestCLocale());
        else
            v = strtold_l(p, &end, TestCLocale());
        if (end == p || (finiteOnly && !std::isfinite(v))) break;
        out[n++] = v;
        p = end;
    }
    return n;
}

template <typename T> void ExpectScannedAsTheCLibrary(const std::string& text, bool finiteOnly) {
    T ours[3] = {}, library[3] = {};
    int n = 0;
    if constexpr (std::is_same_v<T, double>)
        n = ScanDoubles(text, ours, 3, finiteOnly);
    else
        n = ScanLongDoubles(text, ours, 3, finiteOnly);
    ASSERT_EQ(n, ReadWithCLibrary(text, library, 3, finiteOnly)) << "[" << text << "]";
    const size_t bytes = std::is_same_v<T, double> ? sizeof(double) : 10;
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(std::memcmp(&ours[i], &library[i], bytes), 0) << "[" << text << "] number " << i;
}

// Number texts in the shapes files and the formatters give, and at the ends of the short cuts.
std::vector<std::string> NumberTexts() {
    std::vector<std::string> texts = {
        "0",
        "-0",
        "+0",
        "-0.000",
        "0.5",
        ".5",
        "-.5",
        "5.",
        ".",
        "-",
        "+",
        "e5",
        "1e",
        "1e+",
        "1E-3x",
        "0x1p3",
        "0X10",
        "00x1",
        "inf",
        "-infinity",
        "nan",
        "NAN(1)",
        "1e400",
        "-1e-400",
        "1e22",
        "1e23",
        "1e27",
        "1e28",
        "1e-22",
        "1e-23",
        "1e-27",
        "1e-28",
        "9007199254740993",
        "9007199254740992.5",
        "18446744073709551615",
        "18446744073709551616",
        "9999999999999999999",
        "99999999999999999999",
        "1234567890123456789e-27",
        "0.000000000000000000000000000001",
        "000123.4500",
        "1.2.3",
        "1..2",
        "4208830.512",
        "-41.12345678",
        "6378137",
        "0.0033528106647474",
        "1.7976931348623157e308",
        "4.9e-324",
        "123456789012345678901234567890",
        "1e0000000000000000005",
        "1e-99999999999",
        "12,5",
        "7_1",
        "3e5.5",
        "-0e-5",
        "  \t\n\v\f\r42",
    };
    std::mt19937_64 random(31);
    for (int i = 0; i < 60000; ++i) {
        const double v =
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90) *
            (random() & 1 ? -1 : 1);
        char buf[96];
        switch (random() % 4) {
        case 0:
            std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(random() % 21), v);
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "%.*g", 1 + static_cast<int>(random() % 21), v);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(random() % 21), v);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%s", FloatToStrFixed(v, static_cast<int>(random() % 19)).c_str());
        }
        texts.push_back(buf);
    }
    return texts;
}

} // namespace

// The scanners read plain decimal texts without the C library where that is exact: every text,
// alone and as a line of three with blanks and signs, reads to the same numbers and count.
TEST(FloatTextDigits, ScannersReadAsTheCLibrary) {
    const std::vector<std::string> texts = NumberTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string line =
            texts[i] + " \t" + texts[(i * 7 + 1) % texts.size()] + "  +" + texts[(i * 13 + 5) % texts.size()];
        for (const std::string& text : {texts[i], line, " " + texts[i] + "x"}) {
            for (bool finiteOnly : {false, true}) {
                ExpectScannedAsTheCLibrary<double>(text, finiteOnly);
                ExpectScannedAsTheCLibrary<long double>(text, finiteOnly);
            }
        }
    }
}

// A line's numbers read without the C library where the line holds nothing else: the numbers and
// count ScanDoubles reads, or -1 for any other line (ScanDoubles then reads it).
TEST(FloatTextDigits, PlainLinesReadAsTheScanner) {
    const struct {
        std::string text;
        int count; // what ScanPlainDoubles gives for at most three numbers
    } cases[] = {
        {"", 0},
        {" \t\r\n\v\f", 0},
        {"41.5", 1},
        {"41.5 -16.25 +0.001", 3},
        {"\t-0 .5 5.\t", 3},
        {"1e5 1E-5 2.5e+3", 3},
        {"4208830.512,2334850.023", -1}, // a separator that is not white space
        {"1 2 3 4", -1},                 // more than three
        {"1 2 x", -1},
        {"1 2 3x", -1},
        {"1.5e 2", -1},
        {"1.5e+ 2", -1},
        {"0x10 1", -1},
        {"inf 1", -1},
        {"nan", -1},
        {"-", -1},
        {".", -1},
        {"+-1", -1},
        {"1.2.3", -1},
        {"12345678901234567890123 1", -1}, // more digits than a double holds exactly
        {"1e400", -1},
        {std::string("1 2\0 3", 7), -1},
    };
    for (const auto& c : cases) {
        for (const std::string& prefix : {std::string(), std::string("P17")}) {
            const std::string line = prefix + c.text;
            double plain[3] = {}, scanned[4] = {};
            const int n = ScanPlainDoubles(line, prefix.size(), plain, 3);
            EXPECT_EQ(n, c.count) << "[" << line << "]";
            int places[3] = {-1, -1, -1};
            EXPECT_EQ(ScanPlainDoubles(line, prefix.size(), plain, 3, places), n);
            if (n < 0) continue;
            ASSERT_EQ(ScanDoubles(std::string_view(line).substr(prefix.size()), scanned, 4), n) << line;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(std::memcmp(&plain[i], &scanned[i], sizeof(double)), 0) << "[" << line << "] " << i;
        }
    }
    // The places after the point of each number's text, less its exponent.
    const struct {
        const char* text;
        int places[3];
    } placed[] = {{"41.12345678 -16.5 100", {8, 1, 0}},
                  {"5. .25 -0.000", {0, 2, 3}},
                  {"1.5e3 1.25e-2 12e1", {0, 4, 0}},
                  {"4208830.512 1e-10 7", {3, 10, 0}}};
    for (const auto& c : placed) {
        double v[3];
        int places[3] = {-1, -1, -1};
        ASSERT_EQ(ScanPlainDoubles(c.text, 0, v, 3, places), 3) << c.text;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(places[i], c.places[i]) << c.text << " number " << i;
    }
    // Every number text of the scanner tests, alone and three on a line: where the line is read
    // without the library, it reads as the library reads it.
    const std::vector<std::string> texts = NumberTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string line =
            texts[i] + " \t" + texts[(i * 7 + 1) % texts.size()] + "  " + texts[(i * 13 + 5) % texts.size()];
        for (const std::string& text : {texts[i], line}) {
            double plain[3] = {}, scanned[4] = {};
            const int n = ScanPlainDoubles(text, 0, plain, 3);
            if (n < 0) continue;
            ASSERT_EQ(ScanDoubles(text, scanned, 4), n) << "[" << text << "]";
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(std::memcmp(&plain[k], &scanned[k], sizeof(double)), 0) << "[" << text << "] " << k;
        }
    }
}

namespace {

// Counts (and shows the first few of) the fixed texts that differ from the expansion's.
class FixedComparison {
  public:
    // FloatToStrF's text, and with `appended` also AppendFloatToStrF's after a text of its own.
    void Check(long double v, int precision, int decimals, bool appended = false) {
        const std::string direct = FloatToStrF(v, TFloatFormat::ffFixed, precision, decimals);
        const std::string expanded =
            detail::FloatToStrFExpanded(v, TFloatFormat::ffFixed, precision, decimals);
        std::string line = "x";
        if (appended) AppendFloatToStrF(line, v, TFloatFormat::ffFixed, precision, decimals);
        if ((direct != expanded || (appended && line != "x" + expanded)) && ++failures_ <= 20)
            ADD_FAILURE() << std::hexfloat << v << " precision " << precision << " decimals " << decimals
                          << ": " << direct << " / " << line << " != " << expanded;
    }
    // Every decimals count, at the batch's precision and at a few others.
    void CheckAll(long double v) {
        for (int decimals = 0; decimals <= 18; ++decimals) {
            for (int precision : {20, 17, 9, 1})
                Check(v, precision, decimals, true);
        }
    }
    int Failures() const { return failures_; }

  private:
    int failures_ = 0;
};

// v and its neighbours one and two units of the last place away, in long double and in double.
std::vector<long double> WithNeighbours(long double v) {
    std::vector<long double> out = {v};
    long double down = v, up = v;
    for (int i = 0; i < 2; ++i) {
        down = std::nextafter(down, -1e4000L);
        up = std::nextafter(up, 1e4000L);
        out.push_back(down);
        out.push_back(up);
    }
    const double d = static_cast<double>(v);
    out.push_back(d);
    out.push_back(std::nextafter(d, -1e300));
    out.push_back(std::nextafter(d, 1e300));
    return out;
}

} // namespace

// The fixed form's direct path writes the texts the decimal expansion gives, at the places where a
// shortcut would go wrong: exact ties (which round up), values one unit beside a tie, decimal
// fractions just below a tie in binary (2.675), the ends of the digit limits, the smallest
// magnitudes, zeros of either sign, and non-finite values.
TEST(FloatTextDigits, FixedDirectAsTheExpansion) {
    EXPECT_EQ(FloatToStrFixed(0.125L, 2), "0.13");
    EXPECT_EQ(FloatToStrFixed(-0.125L, 2), "-0.13");
    EXPECT_EQ(FloatToStrFixed(2.5L, 0), "3");
    EXPECT_EQ(FloatToStrFixed(2.675, 2), "2.67"); // the double lies below the tie
    EXPECT_EQ(FloatToStrFixed(1.0000000000000005L, 15), "1.000000000000001");
    EXPECT_EQ(FloatToStrFixed(-0.0004L, 3), "0.000"); // no sign when every digit is zero
    EXPECT_EQ(FloatToStrFixed(-0x1p-10L, 3), "-0.001");
    EXPECT_EQ(FloatToStrFixed(-0.0L, 2), "0.00");
    EXPECT_EQ(FloatToStrFixed(99.995L, 2), "100.00");
    EXPECT_EQ(FloatToStrFixed(std::numeric_limits<long double>::quiet_NaN(), 3), "NAN");
    EXPECT_EQ(FloatToStrFixed(-std::numeric_limits<long double>::infinity(), 3), "-INF");

    FixedComparison compare;
    std::vector<long double> values = {0.0L,
                                       -0.0L,
                                       0.5L,
                                       1.5L,
                                       2.5L,
                                       0.125L,
                                       0.375L,
                                       0.0625L,
                                       1.005,
                                       2.675,
                                       0.045,
                                       1.115,
                                       8.345,
                                       1e-12L,
                                       0x1p-42L,
                                       0x1p-43L,
                                       1e16L,
                                       1e17L,
                                       1e18L,
                                       9e17L,
                                       99999999999999999.5L,
                                       6378137.0L,
                                       4208830.512,
                                       -41.12345678,
                                       179.999999995L,
                                       0.99999999999999999995L};
    // Ties at every decimals count that binary holds: (2j + 1) / 2^s for s <= decimals, scaled up
    // to larger whole parts.
    for (int s = 1; s <= 18; ++s)
        for (uint64_t j : {0, 1, 7, 499, 123456, 987654321})
            for (uint64_t whole : {0, 1, 45, 180, 6378137})
                values.push_back(static_cast<long double>(whole) +
                                 std::ldexp(static_cast<long double>(2 * j + 1), -s) -
                                 std::floor(std::ldexp(static_cast<long double>(2 * j + 1), -s)));
    // Decimal ties k + 1/2 at the last decimal, as long double and double round them, and their
    // neighbours; 0.5, 0.95, 0.995, ... (which carry into a new digit) among them.
    for (int decimals = 0; decimals <= 18; ++decimals) {
        const long double unit = std::pow(10.0L, -decimals);
        for (long double k : {0.0L, 1.0L, 9.0L, 99.0L, 267.0L, 4159.0L, 123456.0L, 6378136.0L})
            values.push_back((k + 0.5L) * unit);
        values.push_back(1 - unit / 2);
        values.push_back(100 - unit / 2);
    }
    // Powers of ten and the largest values the digit limits allow, beside them.
    for (int p = -13; p <= 19; ++p)
        values.push_back(std::pow(10.0L, p));
    for (long double base : values) {
        for (long double v : WithNeighbours(base)) {
            compare.CheckAll(v);
            compare.CheckAll(-v);
        }
    }
    for (long double v :
         {std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::infinity(),
          -std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::max(),
          std::numeric_limits<long double>::denorm_min()})
        compare.CheckAll(v);
    EXPECT_EQ(compare.Failures(), 0);
}

// A few million random values in the batch's magnitudes and beyond, half of them beside a decimal
// tie, compared with the expansion at random decimals.
TEST(FloatTextDigits, FixedDirectAsTheExpansionRandom) {
    std::mt19937_64 random(20261214);
    FixedComparison compare;
    for (int i = 0; i < 2000000 && compare.Failures() == 0; ++i) {
        const int decimals = static_cast<int>(random() % 19);
        const int precision = i % 8 == 0 ? 1 + static_cast<int>(random() % 18) : 20;
        long double v = 0;
        switch (i % 4) {
        case 0: { // full mantissa, 2^-45 .. 2^64
            const uint64_t m = random() | (uint64_t{1} << 63);
            v = std::ldexp(static_cast<long double>(m), static_cast<int>(random() % 110) - 45 - 63);
            break;
        }
        case 1: // a double of degree or metre size
            v = static_cast<double>(std::ldexp(static_cast<long double>(random() >> 11), -53) *
                                    std::pow(10.0L, static_cast<int>(random() % 8)));
            break;
        default: { // beside the tie k + 1/2 at the last decimal, a few units of the last place away
            const long double unit = std::pow(10.0L, -decimals);
            const uint64_t digits = 1 + random() % 17;
            const long double k =
                static_cast<long double>(random() % static_cast<uint64_t>(std::pow(10.0L, digits)));
            v = (k + 0.5L) * unit;
            if (i % 4 == 3) v = static_cast<double>(v);
            const int steps = static_cast<int>(random() % 7) - 3;
            for (int s = 0; s < std::abs(steps); ++s)
                v = std::nextafter(v, steps < 0 ? 0.0L : 1e4000L);
        }
        }
        compare.Check(random() & 1 ? -v : v, precision, decimals);
    }
    EXPECT_EQ(compare.Failures(), 0);
}

// The read-back's short way for 1 <= |v| < 10^14 takes the place of the leading digit from one of
// two products and reads the 15 digits from it: at each power of ten and at the powers of two
// beside it (where the place changes within a binade or at its start), at the ends of the way (1,
// 10^14) and beyond, at 15-digit numbers followed by a 5 (a tie where binary holds it) and with the
// 15th digit 9 (which carries into a new place), each with its neighbours, it reads as the text does.
TEST(FloatTextDigits, ReadBackGeneralAtThePlaceLimits) {
    std::vector<long double> bases;
    for (int p = 0; p <= 15; ++p) {
        const long double power = std::pow(10.0L, p);
        bases.push_back(power);
        bases.push_back(std::ldexp(1.0L, std::ilogb(power)));
        bases.push_back(std::ldexp(1.0L, std::ilogb(power) + 1));
        // 15 digits then a 5 at the 16th, and 10^p less half a unit of the 15th digit.
        bases.push_back(power * 1.234567890123455L);
        bases.push_back(power * 9.876543210987655L);
        bases.push_back(power * 10 - power * 5e-15L);
    }
    for (uint64_t m : {100000000000000ull, 123456789012345ull, 999999999999999ull})
        for (int s = 0; s <= 49; ++s)
            bases.push_back(std::ldexp(static_cast<long double>(2 * m + 1), -1) * std::pow(10.0L, -(s % 15)));
    for (long double base : bases) {
        long double v = base;
        for (int s = 0; s < 3; ++s)
            v = std::nextafter(v, 0.0L);
        for (int s = 0; s < 7; ++s, v = std::nextafter(v, 1e4000L)) {
            for (long double w : {v, -v}) {
                ExpectSameReadBack<double>(w);
                ExpectSameReadBack<long double>(w);
            }
        }
    }
}

// The direct fixed text writes N's digits in blocks: at N = 10^j and its neighbours (where N gains
// a digit), about 10^16 (where a 17th digit goes in alone) and 2^51 (where N stops being taken from
// a double), at every decimals count, FloatToStrFixed and AppendFloatToStrF write the expansion's
// text.
TEST(FloatTextDigits, FixedDirectAtItsDigitLimits) {
    FixedComparison compare;
    std::vector<long double> integers;
    for (int j = 0; j <= 17; ++j)
        integers.push_back(std::pow(10.0L, j));
    for (long double n : {0x1p51L, 0x1p53L, 2e16L, 9e16L, 99999999999999999.0L})
        integers.push_back(n);
    for (int decimals = 0; decimals <= 18; ++decimals) {
        const long double unit = std::pow(10.0L, -decimals);
        for (long double n : integers)
            for (long double step : {-2.0L, -1.0L, -0.5L, 0.0L, 0.5L, 1.0L, 2.0L})
                for (long double v : WithNeighbours((n + step) * unit)) {
                    compare.Check(v, 20, decimals, true);
                    compare.Check(-v, 20, decimals, true);
                }
    }
    EXPECT_EQ(compare.Failures(), 0);
}
