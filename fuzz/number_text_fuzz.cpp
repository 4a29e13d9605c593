// Drives the number texts: TryStrToInt, TryStrToFloat / StrToFloat on the input as text, and the
// general, exponent and fixed writers on a long double taken from the input's bytes. Asserts that an
// accepted integer text has the integer grammar and its value, that an accepted real is finite and
// reads the same through the C library, that the writers give the same text as with printf's
// expansion of the digits, that AppendFixedC equals "%.*f", that a general text reads back, and
// that ReadBackGeneral and ReadBackFixed (into either type) and AppendFloatToStrFixed give what
// their texts read as or are, also for the value's mantissa in the geodetic numbers' magnitudes.
#include "FuzzSupport.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace varnel::detail {
std::string FloatToStrFPrinted(long double value, TFloatFormat format, int precision, int digits);
}

using namespace varnel;
using varnel::fuzz::Check;

namespace {

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == s.npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The integer grammar by hand: [+-] then '$' or "0x" and hex digits, or decimal digits; the value
// in 128 bits. False when the text is not an integer of the int range.
bool ReferenceInt(std::string_view s, int& value) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    __int128 v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        if (v > (__int128(1) << 40)) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

void Integers(std::string_view text) {
    int got = 0, want = 0;
    const bool ok = TryStrToInt(text, got);
    // Blanks around the number are the converter's; the reference reads what lies between.
    const bool refOk = ReferenceInt(Trim(text), want);
    Check(ok == refOk,
          ok ? "TryStrToInt accepts a text that is not an integer" : "TryStrToInt refuses an integer");
    if (ok) Check(got == want, "TryStrToInt value");
    Check(StrToIntDef(text, 12345) == (ok ? got : 12345), "StrToIntDef agrees with TryStrToInt");
    try {
        Check(StrToInt(text) == got && ok, "StrToInt agrees with TryStrToInt");
    } catch (const EConvertError&) {
        Check(!ok, "StrToInt throws only for what TryStrToInt refuses");
    }
}

void Reals(std::string_view text) {
    long double v = 0;
    if (!TryStrToFloat(text, v)) return;
    Check(std::isfinite(v), "an accepted real is finite");
    const std::string s(Trim(text));
    char* end = nullptr;
    const long double c = std::strtold(s.c_str(), &end);
    Check(c == v, "TryStrToFloat reads as strtold");
}

// The read-backs of v in both types equal its general and fixed texts read by the scanners, and
// AppendFloatToStrF writes the fixed text from printf's digits after a text of its own.
void ReadBacks(long double v, int digits) {
    const std::string general = FloatToStr(v);
    long double viaText = 0, direct = 0;
    bool readable = ScanLongDoubles(general, &viaText, 1, true) == 1;
    Check(ReadBackGeneral(v, direct) == readable && (!readable || std::memcmp(&viaText, &direct, 10) == 0),
          "ReadBackGeneral reads as the general text");
    double doubleViaText = 0, doubleDirect = 0;
    readable = ScanDoubles(general, &doubleViaText, 1, true) == 1;
    Check(ReadBackGeneral(v, doubleDirect) == readable &&
              (!readable || std::memcmp(&doubleViaText, &doubleDirect, sizeof(double)) == 0),
          "ReadBackGeneral reads as the general text into a double");
    const std::string fixed = FloatToStrFixed(v, digits);
    readable = ScanLongDoubles(fixed, &viaText, 1, true) == 1;
    Check(ReadBackFixed(v, digits, direct) == readable &&
              (!readable || std::memcmp(&viaText, &direct, 10) == 0),
          "ReadBackFixed reads as the fixed text");
    readable = ScanDoubles(fixed, &doubleViaText, 1, true) == 1;
    Check(ReadBackFixed(v, digits, doubleDirect) == readable &&
              (!readable || std::memcmp(&doubleViaText, &doubleDirect, sizeof(double)) == 0),
          "ReadBackFixed reads as the fixed text into a double");
    std::string line = "x";
    AppendFloatToStrFixed(line, v, digits);
    Check(line == "x" + detail::FloatToStrFPrinted(v, TFloatFormat::ffFixed, 20, digits),
          "AppendFloatToStrFixed equals the text from printf's digits");
}

void Writers(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return;
    // The 80-bit value from the input's bytes, with the explicit integer bit as arithmetic leaves it
    // (set for normal numbers, clear for zeros and subnormals).
    std::uint8_t bytes[sizeof(long double)] = {};
    std::memcpy(bytes, data, 10);
    const bool exponentZero = bytes[8] == 0 && (bytes[9] & 0x7F) == 0;
    bytes[7] = exponentZero ? (bytes[7] & 0x7F) : (bytes[7] | 0x80);
    long double v = 0;
    std::memcpy(&v, bytes, sizeof v);
    const int precision = 1 + data[10] % 18;
    const int digits = data[11] % 19;
    for (TFloatFormat f : {TFloatFormat::ffGeneral, TFloatFormat::ffExponent, TFloatFormat::ffFixed})
        Check(FloatToStrF(v, f, precision, digits) == detail::FloatToStrFPrinted(v, f, precision, digits),
              "FloatToStrF equals the text from printf's digits");
    const std::string general = FloatToStr(v);
    if (std::isfinite(v)) {
        long double back = 0;
        // Only the largest values round up beyond the range.
        Check(TryStrToFloat(general, back) || std::fabs(v) > LDBL_MAX / (1 + 1e-14L),
              "a general text reads back");
        // 15 significant digits: the text read back lies within half a unit of the 15th digit.
        if (std::fabs(v) >= LDBL_MIN && back != 0)
            Check(std::fabs(back - v) <= std::fabs(v) * 5.1e-15L, "a general text keeps 15 digits");
    }
    // The read-backs found without the texts equal the texts read by the scanner: for the value,
    // and for its mantissa in a binade from 2^-12 to 2^59, where the geodetic numbers lie.
    ReadBacks(v, digits);
    if (!exponentZero) {
        const auto exponent =
            static_cast<std::uint16_t>(16383 - 12 + bytes[8] % 72 + (bytes[9] & 0x80) * 256);
        std::memcpy(bytes + 8, &exponent, sizeof exponent);
        long double moderate = 0;
        std::memcpy(&moderate, bytes, sizeof moderate);
        ReadBacks(moderate, digits);
    }
    const double d = static_cast<double>(v);
    const int decimals = data[11] % 61;
    std::string fixed;
    AppendFixedC(fixed, d, decimals);
    char buf[400];
    if (std::isfinite(d)) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
        Check(fixed == buf, "AppendFixedC equals %.*f");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Integers(text);
    Reals(text);
    Writers(data, size);
    return 0;
}
