#include "platform/NumberText.h"

#include "platform/ConvertError.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace varnel {
namespace {

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The decimal digits of |value| rounded half away from zero, as the run-time library rounds, and
// the position of the decimal point relative to the first digit (0.d1d2... x 10^point).
struct Decimal {
    std::string digits;
    int point = 0;
    bool zero = true;
};

// Every digit a 64-bit mantissa needs to tell a tie from its neighbours, and more.
constexpr int kExpandDigits = 40;

Decimal Expand(long double mag) {
    Decimal d;
    if (mag == 0) {
        d.point = 1;
        return d;
    }
    char buf[96];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, kExpandDigits);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    d.digits.reserve(kExpandDigits + 1);
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') d.digits.push_back(c);
    int exp10 = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    d.point = exp10 + 1;
    d.zero = false;
    return d;
}

// Keeps n significant digits of an expansion (n may be 0 or negative: a value below the last place).
Decimal RoundAt(const Decimal& x, int n) {
    Decimal d;
    d.point = x.point;
    if (x.zero || n < 0 || (n == 0 && x.digits[0] < '5')) {
        d.point = 1;
        return d;
    }
    if (n == 0) {
        d.digits = "1";
        d.point = x.point + 1;
        d.zero = false;
        return d;
    }
    d.digits = x.digits.substr(0, static_cast<size_t>(n));
    if (static_cast<int>(d.digits.size()) < n) d.digits.append(static_cast<size_t>(n) - d.digits.size(), '0');
    if (n < static_cast<int>(x.digits.size()) && x.digits[static_cast<size_t>(n)] >= '5') {
        int i = n - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.point;
        }
    }
    d.zero = d.digits.find_first_not_of('0') == std::string::npos;
    if (d.zero) d.point = 1;
    return d;
}

Decimal ToDecimal(long double value, int sig) {
    Decimal d = RoundAt(Expand(std::fabs(value)), sig);
    if (d.zero) d.digits.assign(static_cast<size_t>(sig), '0');
    return d;
}

std::string NonFinite(long double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
    std::string s;
    if (exponent < 0)
        s = "-";
    else if (plusSign)
        s = "+";
    std::string n = std::to_string(std::abs(exponent));
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, static_cast<size_t>(minDigits) - n.size(), '0');
    return s + n;
}

// d[.ddd]E[-]x with trailing zeros removed (general form's exponent notation).
std::string GeneralExponent(const Decimal& d, int minExpDigits) {
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    return s + "E" + ExponentText(d.point - 1, minExpDigits, false);
}

std::string General(long double value, int precision, int minExpDigits) {
    Decimal d = ToDecimal(value, precision);
    if (d.zero) return "0";
    std::string digits = d.digits;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::string s;
    if (d.point > precision || d.point < -4) {
        s = GeneralExponent(d, minExpDigits);
    } else if (d.point <= 0) {
        s = "0." + std::string(static_cast<size_t>(-d.point), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= d.point) {
        s = digits + std::string(static_cast<size_t>(d.point) - digits.size(), '0');
    } else {
        s = digits.substr(0, static_cast<size_t>(d.point)) + "." + digits.substr(static_cast<size_t>(d.point));
    }
    return value < 0 ? "-" + s : s;
}

std::string Exponent(long double value, int precision, int minExpDigits) {
    Decimal d = ToDecimal(value, precision);
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    s += "E" + ExponentText(d.zero ? 0 : d.point - 1, minExpDigits, true);
    return (value < 0 && !d.zero) ? "-" + s : s;
}

std::string Fixed(long double value, int precision, int decimals) {
    const Decimal x = Expand(std::fabs(value));
    // More integer digits than the precision: exponent notation, as the library does.
    if (!x.zero && RoundAt(x, precision).point > precision) return General(value, precision, 0);
    // Rounded at the last decimal or at the last significant digit, whichever comes first.
    const Decimal d = RoundAt(x, std::min(precision, x.point + decimals));
    auto digitAt = [&](int idx) {
        return (!d.zero && idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(idx)]
                                                                                : '0';
    };
    std::string text;
    if (d.zero || d.point <= 0) {
        text = "0";
    } else {
        for (int i = 0; i < d.point; ++i) text.push_back(digitAt(i));
    }
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i) text.push_back(digitAt(d.point + i));
    }
    return (value < 0 && !d.zero) ? "-" + text : text;
}

template <typename T, typename Parse>
int ScanNumbers(std::string_view text, T* out, int count, bool finiteOnly, Parse parse) {
    // strtod needs a terminated buffer; a text never holds NUL in the middle for our callers, but cut there.
    std::string buf(text.substr(0, text.find('\0')));
    const char* p = buf.c_str();
    int n = 0;
    while (n < count) {
        char* end = nullptr;
        T v = parse(p, &end);
        if (end == p) break;
        if (finiteOnly && !std::isfinite(v)) break;
        out[n++] = v;
        p = end;
    }
    return n;
}

std::string_view TrimBlanks(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Sign, digits with an optional '.', an optional exponent: the class library's float grammar.
bool IsDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

} // namespace

std::string FloatToStr(long double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    return General(value, 15, 0);
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return NonFinite(value);
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return General(value, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffExponent:
        return Exponent(value, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffFixed:
        return Fixed(value, precision, std::clamp(digits, 0, 18));
    }
    return {};
}

int ScanLongDoubles(std::string_view text, long double* out, int count, bool finiteOnly) {
    return ScanNumbers(text, out, count, finiteOnly,
                       [](const char* p, char** end) { return strtold_l(p, end, CLocale()); });
}

int ScanDoubles(std::string_view text, double* out, int count, bool finiteOnly) {
    return ScanNumbers(text, out, count, finiteOnly,
                       [](const char* p, char** end) { return strtod_l(p, end, CLocale()); });
}

bool TryStrToFloat(std::string_view text, long double& value) {
    std::string s(TrimBlanks(text));
    if (!IsDecimalNumber(s)) return false;
    char* end = nullptr;
    long double v = strtold_l(s.c_str(), &end, CLocale());
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool TryStrToInt(std::string_view text, int& value) {
    std::string_view s = TrimBlanks(text);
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
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

long double StrToFloat(std::string_view text) {
    long double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

long double StrToFloat(const QString& text) { return StrToFloat(text.toStdString()); }

int StrToInt(std::string_view text) {
    int v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

int StrToInt(const QString& text) { return StrToInt(text.toStdString()); }

long double StrToFloatDef(std::string_view text, long double def) {
    long double v = 0;
    return TryStrToFloat(text, v) ? v : def;
}

int StrToIntDef(std::string_view text, int def) {
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}

} // namespace varnel
