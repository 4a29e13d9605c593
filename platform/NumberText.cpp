#include "platform/NumberText.h"

#include "platform/ConvertError.h"
#include "platform/IniFile.h"

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <type_traits>

namespace varnel {
namespace {

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The decimal digits of |value| rounded half away from zero, as the run-time library rounds, and
// the position of the decimal point relative to the first digit (0.d1d2... x 10^point). The digits
// live in the value itself: formatting a number allocates nothing but its result.
struct Decimal {
    char digits[48];
    int count = 0;
    int point = 0;
    bool zero = true;
};

// The expansion printf gives: 41 significant digits, the last one rounded. Every digit a 64-bit
// mantissa needs to tell a tie from its neighbours, and more; it works for any finite value but
// costs a multiple-precision conversion in the C library.
constexpr int kExpandDigits = 40;

Decimal ExpandPrinted(long double mag) {
    Decimal d;
    if (mag == 0) {
        d.point = 1;
        return d;
    }
    char buf[96];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, kExpandDigits);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9' && d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = c;
    int exp10 = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    d.point = exp10 + 1;
    d.zero = false;
    return d;
}

using u128 = unsigned __int128;

// The x87 extended format: the 64-bit mantissa (leading bit explicit) in the low 8 bytes, the sign
// and the 15-bit biased exponent in the next 2.
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64 &&
                      std::numeric_limits<long double>::max_exponent == 16384 &&
                      std::endian::native == std::endian::little;

template <int Base, int Count> constexpr std::array<u128, Count> PowerTable() {
    std::array<u128, Count> t{};
    t[0] = 1;
    for (int i = 1; i < Count; ++i)
        t[i] = t[i - 1] * Base;
    return t;
}

constexpr auto kPow5 = PowerTable<5, 32>();   // 5^31 < 2^72
constexpr auto kPow10 = PowerTable<10, 21>(); // 10^20 < 2^67
constexpr u128 kTen18 = kPow10[18];

// The same powers as floating-point values: exact in an extended value up to 10^27 (5^27 < 2^64) and
// in a double up to 10^22 (5^22 < 2^53).
constexpr long double kTensLong[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                     1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                     1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L};
constexpr double kTensDouble[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                  1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

// Writes the `count` lowest decimal digits of v, leading zeros included, two at a time.
void WriteDigits(uint64_t v, char* out, int count) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int i = count;
    for (; i >= 2; i -= 2, v /= 100)
        std::memcpy(out + i - 2, kPairs + 2 * (v % 100), 2);
    if (i == 1) out[0] = static_cast<char>('0' + v % 10);
}

// The eight decimal digits of v < 10^8, leading zeros included, as eight characters in memory
// order: v split into two halves of four digits, each half into pairs and each pair into digits,
// the halves, pairs and digits side by side in the lanes of one 64-bit word.
uint64_t EightDigits(uint32_t v) {
    const uint64_t halves = v / 10000 | static_cast<uint64_t>(v % 10000) << 32;
    const uint64_t high = ((halves * 10486) >> 20) & 0x0000007F0000007FULL; // each half / 100
    const uint64_t pairs = ((halves - 100 * high) << 16) + high;
    uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL; // each pair / 10
    tens += (pairs - 10 * tens) << 8;
    return tens + 0x3030303030303030ULL;
}

// Writes the 16 lowest decimal digits of v, leading zeros included.
void WriteSixteenDigits(uint64_t v, char* out) {
    constexpr uint64_t kTen8 = 100000000;
    const uint32_t groups[2] = {static_cast<uint32_t>(v / kTen8 % kTen8), static_cast<uint32_t>(v % kTen8)};
    for (int i = 0; i < 2; ++i) {
        if constexpr (std::endian::native == std::endian::little) {
            const uint64_t eight = EightDigits(groups[i]);
            std::memcpy(out + 8 * i, &eight, sizeof eight);
        } else {
            WriteDigits(groups[i], out + 8 * i, 8);
        }
    }
}

// The number of decimal digits of v (0 for 0).
int DecimalDigitCount(uint64_t v) {
    // floor(log10(2^bits)) by the fraction 1233 / 4096, then one comparison settles the place.
    const int guess = ((64 - std::countl_zero(v | 1)) * 1233) >> 12;
    return guess + (v >= static_cast<uint64_t>(kPow10[static_cast<size_t>(guess)]) ? 1 : 0);
}

// The leading digits of a magnitude 2^-42 <= mag < 2^128 (about 2.3E-13 to 3.4E38), found in
// integer arithmetic: Q = floor(mag * 10^k), which has 19 or 20 digits. False outside that range.
//
// mag = m * 2^e with a 64-bit mantissa m (2^63 <= m < 2^64). With 2^b <= mag < 2^(b+1),
// L = floor(b * log10(2)) and k = 18 - L, the integer Q = floor(mag * 10^k) lies in
// [10^18, 2 * 10^19), and its digits are the leading digits of mag:
//  k >= 0 (mag < 2^64): mag * 10^k = m * 5^k / 2^r with r = -(e + k) in 0..74; k <= 31, so the
//         product is below 2^64 * 5^31 < 2^136 and is formed exactly as high * 2^64 + low, then shifted.
//  k < 0  (mag >= 2^64): m * 2^e is an integer below 2^128 and Q = (m * 2^e) / 10^-k, -k <= 20.
// Both steps are exact, so every digit is the true one.
//
// These digits give the same texts as the printed ones. The printed expansion rounds at the 41st
// digit; with 10^(p-1) <= mag < 10^p, that changes one of the first 19 digits, or the decimal
// point, only when mag lies less than 10^(p-41) / 2 below a multiple Y of 10^(p-19). Here that
// cannot happen: mag - Y is a nonzero multiple of 2^min(e, p-19) * 5^min(p-19, 0), which exceeds
// 10^(p-41) / 2 in every binade from 2^-42 up (the bound that sets the lower end of the range).
// RoundAt reads no digit beyond the 19th (it keeps at most 18), and an exact tie is a 5 followed by
// zeros in both expansions, which it rounds up alike.
bool ExactLeadingDigits(long double mag, u128& q, int& k) {
    if constexpr (!kX87) {
        return false;
    } else {
        if (!(mag >= 0x1p-42L && mag < 0x1p128L)) return false;
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &mag, sizeof bytes);
        uint64_t m = 0;
        uint16_t biasedExp = 0;
        std::memcpy(&m, bytes, sizeof m);
        std::memcpy(&biasedExp, bytes + 8, sizeof biasedExp);
        const int b = (biasedExp & 0x7fff) - 16383; // 2^b <= mag < 2^(b+1)
        const int e = b - 63;                       // mag = m * 2^e
        const int L = (b * 78913) >> 18;            // floor(b * log10(2)), exact over this range
        k = 18 - L;

        if (k >= 0) {
            const u128 p5 = kPow5[static_cast<size_t>(k)];
            // m * 5^k = high * 2^64 + low, from the two 64-bit halves of 5^k
            const u128 lowProduct = static_cast<u128>(m) * static_cast<uint64_t>(p5);
            const u128 high = (lowProduct >> 64) + static_cast<u128>(m) * static_cast<uint64_t>(p5 >> 64);
            const uint64_t low = static_cast<uint64_t>(lowProduct);
            const int r = -(e + k);
            if (r >= 64)
                q = high >> (r - 64);
            else
                q = (high << (64 - r)) | (low >> r);
        } else {
            q = (static_cast<u128>(m) << e) / kPow10[static_cast<size_t>(-k)];
        }
        return q >= kTen18 && q < 2 * kPow10[19]; // always, see above
    }
}

// ExactLeadingDigits written out as an expansion.
bool ExpandExact(long double mag, Decimal& d) {
    u128 q = 0;
    int k = 0;
    if (!ExactLeadingDigits(mag, q, k)) return false;
    // Q's digits: a leading "1" when Q has 20 digits, then the 19 digits of the 64-bit rest,
    // written as two independent halves.
    int n = 0;
    if (q >= kPow10[19]) {
        d.digits[n++] = '1';
        q -= kPow10[19];
    }
    const uint64_t rest = static_cast<uint64_t>(q);
    constexpr uint64_t kTen10 = 10000000000ULL;
    WriteDigits(rest / kTen10, d.digits + n, 9);
    WriteDigits(rest % kTen10, d.digits + n + 9, 10);
    n += 19;
    d.count = n;
    d.point = n - k;
    d.zero = false;
    return true;
}

// The decimal expansion of a magnitude: exact and cheap where ExpandExact covers it, else printf's.
Decimal Expand(long double mag) {
    Decimal d;
    if (ExpandExact(mag, d)) return d;
    return ExpandPrinted(mag);
}

using ExpandFunction = Decimal (*)(long double);

// Keeps n significant digits of an expansion (n may be 0 or negative: a value below the last place).
// n is at most 18.
Decimal RoundAt(const Decimal& x, int n) {
    Decimal d;
    d.point = x.point;
    if (x.zero || n < 0 || (n == 0 && x.digits[0] < '5')) {
        d.point = 1;
        return d;
    }
    if (n == 0) {
        d.digits[0] = '1';
        d.count = 1;
        d.point = x.point + 1;
        d.zero = false;
        return d;
    }
    const int kept = std::min(n, x.count);
    std::memcpy(d.digits, x.digits, static_cast<size_t>(kept));
    std::memset(d.digits + kept, '0', static_cast<size_t>(n - kept));
    d.count = n;
    if (n < x.count && x.digits[n] >= '5') {
        int i = n - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // All nines: 1 followed by n - 1 zeros, one place up.
            d.digits[0] = '1';
            ++d.point;
        }
    }
    d.zero = true;
    for (int i = 0; i < d.count && d.zero; ++i)
        d.zero = d.digits[i] == '0';
    if (d.zero) d.point = 1;
    return d;
}

// A magnitude's expansion and its roundings: in integer form where `expand` is Expand and
// ExactLeadingDigits covers the magnitude (no digits are written until a rounding asks for them),
// else as `expand` writes it.
class Expansion {
  public:
    Expansion(long double mag, ExpandFunction expand) : mag_(mag) {
        if (expand == Expand && ExactLeadingDigits(mag, q_, k_)) {
            exact_ = true;
            point_ = (q_ >= kPow10[19] ? 20 : 19) - k_;
            zero_ = false;
        } else {
            full_ = expand(mag);
            point_ = full_.point;
            zero_ = full_.zero;
        }
    }

    bool Zero() const { return zero_; }
    int Point() const { return point_; }

    // RoundAt(expansion, n).
    Decimal Round(int n) const {
        if (!exact_) return RoundAt(full_, n);
        if (n < 1) return RoundAt(Expand(mag_), n);
        Decimal d;
        uint64_t r = 0;
        RoundInteger(n, r, d.point);
        d.zero = false;
        d.count = n;
        WriteDigits(r, d.digits, n);
        return d;
    }

    // Round(n)'s digits as an integer r (n digits) and its point, without writing them; false where
    // they are not found in integer form (n < 1 or no exact digits).
    bool RoundInteger(int n, uint64_t& r, int& point) const {
        if (!exact_ || n < 1) return false;
        // Q rounded half up at its nth digit, as RoundAt rounds the digits: with j = digits - n
        // (1..19 as n <= 18), floor((Q + 5 * 10^(j-1)) / 10^j) = floor(floor((Q + h) / 2^j) / 5^j),
        // where Q + h < 2.5 * 10^19 < 2^65, so the quotient by 2^j fits 64 bits.
        const int j = (q_ >= kPow10[19] ? 20 : 19) - n;
        const u128 half = 5 * kPow10[static_cast<size_t>(j - 1)];
        r = static_cast<uint64_t>((q_ + half) >> j) / static_cast<uint64_t>(kPow5[static_cast<size_t>(j)]);
        point = point_;
        if (r == kPow10[static_cast<size_t>(n)]) {
            // All nines: 1 followed by n - 1 zeros, one place up.
            r /= 10;
            ++point;
        }
        return true;
    }

  private:
    long double mag_;
    bool exact_ = false;
    u128 q_ = 0;
    int k_ = 0;
    Decimal full_;
    int point_ = 1;
    bool zero_ = true;
};

Decimal ToDecimal(long double value, int sig, ExpandFunction expand) {
    Decimal d = Expansion(std::fabs(value), expand).Round(sig);
    if (d.zero) {
        std::memset(d.digits, '0', static_cast<size_t>(sig));
        d.count = sig;
    }
    return d;
}

// A number's text as it is built: at most 18 significant digits, 18 decimals, 19 integer digits, a
// sign, a point and an exponent of up to five digits.
struct TextBuffer {
    char text[64];
    int size = 0;

    void Add(char c) { text[size++] = c; }
    void Add(const char* s, int n) {
        std::memcpy(text + size, s, static_cast<size_t>(n));
        size += n;
    }
    void Repeat(char c, int n) {
        std::memset(text + size, c, static_cast<size_t>(n));
        size += n;
    }
    // A minus sign in front of what is written so far.
    void Negate() {
        std::memmove(text + 1, text, static_cast<size_t>(size));
        text[0] = '-';
        ++size;
    }
};

void NonFinite(long double value, TextBuffer& out) {
    if (std::isnan(value))
        out.Add("NAN", 3);
    else if (value < 0)
        out.Add("-INF", 4);
    else
        out.Add("INF", 3);
}

void ExponentText(int exponent, int minDigits, bool plusSign, TextBuffer& out) {
    if (exponent < 0)
        out.Add('-');
    else if (plusSign)
        out.Add('+');
    char n[12];
    const auto res = std::to_chars(n, n + sizeof n, std::abs(exponent));
    const int length = static_cast<int>(res.ptr - n);
    if (length < minDigits) out.Repeat('0', minDigits - length);
    out.Add(n, length);
}

// Significant digits without the trailing zeros (at least `least` of them).
int TrimmedCount(const Decimal& d, int least) {
    int n = d.count;
    while (n > least && d.digits[n - 1] == '0')
        --n;
    return n;
}

void General(long double value, int precision, int minExpDigits, ExpandFunction expand, TextBuffer& out) {
    const Decimal d = ToDecimal(value, precision, expand);
    if (d.zero) {
        out.Add('0');
        return;
    }
    const int digits = TrimmedCount(d, 0);
    if (d.point > precision || d.point < -4) {
        // d[.ddd]E[-]x with trailing zeros removed (general form's exponent notation).
        const int kept = std::max(digits, 1);
        out.Add(d.digits[0]);
        if (kept > 1) {
            out.Add('.');
            out.Add(d.digits + 1, kept - 1);
        }
        out.Add('E');
        ExponentText(d.point - 1, minExpDigits, false, out);
    } else if (d.point <= 0) {
        out.Add("0.", 2);
        out.Repeat('0', -d.point);
        out.Add(d.digits, digits);
    } else if (digits <= d.point) {
        out.Add(d.digits, digits);
        out.Repeat('0', d.point - digits);
    } else {
        out.Add(d.digits, d.point);
        out.Add('.');
        out.Add(d.digits + d.point, digits - d.point);
    }
    if (value < 0) out.Negate();
}

void Exponent(long double value, int precision, int minExpDigits, ExpandFunction expand, TextBuffer& out) {
    const Decimal d = ToDecimal(value, precision, expand);
    out.Add(d.digits[0]);
    if (d.count > 1) {
        out.Add('.');
        out.Add(d.digits + 1, d.count - 1);
    }
    out.Add('E');
    ExponentText(d.zero ? 0 : d.point - 1, minExpDigits, true, out);
    if (value < 0 && !d.zero) out.Negate();
}

// Fixed's integer without the decimal expansion, where one extended multiplication settles it:
// with s = |value| * 10^decimals below 10^(precision - 1), the text holds point + decimals <
// precision significant digits, so it is N = s rounded half up to an integer, written with
// `decimals` decimals. The extended product (64-bit mantissa, rounded to nearest) is the exact one
// within half a unit of s's last place, and s < 10^17 < 2^57 keeps that unit at most 2^-7, so the
// tie k + 1/2 is a multiple of it: unless s is the tie itself, the exact product lies on the same
// side of the tie as s and rounds to the same N. A value at a tie, and a magnitude below 2^-42
// (which Expand takes from printf), go to the expansion. N is given as an extended value, which
// holds it exactly; false where it does not apply.
bool FixedDirectRounded(long double value, int precision, int decimals, long double& rounded) {
    if constexpr (!kX87) {
        return false;
    } else {
        const long double mag = std::fabs(value);
        if (mag != 0 && !(mag >= 0x1p-42L)) return false;
        const long double s = mag * kTensLong[decimals];
        if (!(s < kTensLong[precision - 1])) return false;
        // s + 2^63 lies in [2^63, 2^64), where the unit of the last place is 1: it is 2^63 + the
        // integer nearest s (a tie to even), and its difference from s is exact.
        rounded = (s + 0x1p63L) - 0x1p63L;
        const long double rest = s - rounded;
        return rest != 0.5L && rest != -0.5L;
    }
}

// FixedDirectRounded's N as an integer.
bool FixedDirectInteger(long double value, int precision, int decimals, uint64_t& n) {
    long double rounded = 0;
    if (!FixedDirectRounded(value, precision, decimals, rounded)) return false;
    if (rounded < 0x1p51L) {
        // N + 1.5 * 2^52 is a double whose mantissa's low bits are N: stored as a double and read as
        // 64 bits, it is forwarded from the store, where a load of a stored extended value's
        // mantissa waits for the store to complete.
        const double biased = static_cast<double>(rounded + 0x1.8p52L);
        n = std::bit_cast<uint64_t>(biased) - std::bit_cast<uint64_t>(0x1.8p52);
    } else {
        n = static_cast<uint64_t>(rounded);
    }
    return true;
}

// The room FixedDirectText writes in (its text is shorter).
constexpr int kFixedDirectRoom = 48;

// Fixed's text from FixedDirectInteger's N, written into `text` (kFixedDirectRoom bytes): its
// length, or 0 where that does not apply.
int FixedDirectText(long double value, int precision, int decimals, char* text) {
    uint64_t n = 0;
    if (!FixedDirectInteger(value, precision, decimals, n)) return 0;
    // The text takes N's digits, and at least one before the point.
    const int count = std::max(DecimalDigitCount(n), decimals + 1);
    const int whole = count - decimals;
    int size = 0;
    if (value < 0 && n != 0) text[size++] = '-';
    if constexpr (std::endian::native == std::endian::little) {
        if (count <= 16) {
            // N < 10^16 as one word of 16 digits, the first in the lowest byte. Each part of the text
            // is that word shifted down to the part's first digit and stored whole (the next store
            // covers what runs beyond): no digit is read back from memory while it is being stored.
            constexpr uint64_t kTen8 = 100000000;
            const u128 word = static_cast<u128>(EightDigits(static_cast<uint32_t>(n % kTen8))) << 64 |
                              EightDigits(static_cast<uint32_t>(n / kTen8));
            const u128 head = word >> (8 * (16 - count));
            std::memcpy(text + size, &head, sizeof head);
            size += whole;
            if (decimals > 0) {
                text[size++] = '.';
                const u128 tail = word >> (8 * (16 - decimals));
                std::memcpy(text + size, &tail, sizeof tail);
                size += decimals;
            }
            return size;
        }
    }
    // N <= 10^17 (s rounds up to it) in 24 digits, leading zeros included.
    char digits[48] = "00000000";
    constexpr uint64_t kTen16 = 10000000000000000;
    if (n >= kTen16) {
        const auto top = static_cast<int>(n / kTen16); // 1 .. 10
        digits[6] = static_cast<char>('0' + top / 10);
        digits[7] = static_cast<char>('0' + top % 10);
        n %= kTen16;
    }
    WriteSixteenDigits(n, digits + 8);
    // Whole blocks of 24 characters, of which the text keeps the first `whole` and `decimals`.
    std::memcpy(text + size, digits + 24 - count, 24);
    size += whole;
    if (decimals > 0) {
        text[size++] = '.';
        std::memcpy(text + size, digits + 24 - decimals, 24);
        size += decimals;
    }
    return size;
}

// Fixed's text from FixedDirectInteger's N; false where that does not apply.
bool FixedDirect(long double value, int precision, int decimals, TextBuffer& out) {
    const int size = FixedDirectText(value, precision, decimals, out.text + out.size);
    out.size += size;
    return size > 0;
}

void Fixed(long double value, int precision, int decimals, ExpandFunction expand, bool direct,
           TextBuffer& out) {
    if (direct && expand == Expand && FixedDirect(value, precision, decimals, out)) return;
    const Expansion x(std::fabs(value), expand);
    // More integer digits than the precision: exponent notation, as the library does. Rounding
    // moves the point up by one place at most, so only a point at the precision needs the rounding.
    if (!x.Zero() && x.Point() >= precision &&
        (x.Point() > precision || x.Round(precision).point > precision))
        return General(value, precision, 0, expand, out);
    // Rounded at the last decimal or at the last significant digit, whichever comes first.
    const Decimal d = x.Round(std::min(precision, x.Point() + decimals));
    auto digitAt = [&](int idx) { return (!d.zero && idx >= 0 && idx < d.count) ? d.digits[idx] : '0'; };
    if (d.zero || d.point <= 0) {
        out.Add('0');
    } else {
        for (int i = 0; i < d.point; ++i)
            out.Add(digitAt(i));
    }
    if (decimals > 0) {
        out.Add('.');
        for (int i = 0; i < decimals; ++i)
            out.Add(digitAt(d.point + i));
    }
    if (value < 0 && !d.zero) out.Negate();
}

// The formats over one source of decimal expansions.
void FormatFloat(long double value, TFloatFormat format, int precision, int digits, ExpandFunction expand,
                 TextBuffer& out, bool direct = true) {
    if (!std::isfinite(value)) return NonFinite(value, out);
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return General(value, precision, std::clamp(digits, 0, 4), expand, out);
    case TFloatFormat::ffExponent:
        return Exponent(value, precision, std::clamp(digits, 0, 4), expand, out);
    case TFloatFormat::ffFixed:
        return Fixed(value, precision, std::clamp(digits, 0, 18), expand, direct, out);
    }
}

std::string FormatFloat(long double value, TFloatFormat format, int precision, int digits,
                        ExpandFunction expand) {
    TextBuffer out;
    FormatFloat(value, format, precision, digits, expand, out);
    return std::string(out.text, static_cast<size_t>(out.size));
}

// The number the C scanner reads from a plain decimal text at p (blanks, an optional sign, digits
// with at most one point, an optional exponent), found without it when the significant digits form
// an integer M that T holds exactly and 10^|E| is exact in T: M·10^E is then a single correctly
// rounded multiplication or division, as the scanner's correctly rounded reading is (the fast path
// of decimal reading). False for anything else (hexadecimal, inf, nan, more digits, larger
// exponents): the caller reads that text with the C library.
template <typename T>
bool ReadPlainDecimal(const char* p, T& value, const char*& end, int* decimals = nullptr) {
    constexpr bool kDouble = std::is_same_v<T, double>;
    constexpr int kMaxPower = kDouble ? 22 : 27; // 5^22 < 2^53, 5^27 < 2^64
    constexpr uint64_t kMaxMantissa = kDouble ? uint64_t{1} << 53 : ~uint64_t{0};
    static constexpr long double kPowers[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
        1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // The whole digits, then the fraction's after one point.
    const char* const whole = p;
    while (isDigit(*p))
        ++p;
    const char* const wholeEnd = p;
    const char* fraction = p;
    if (*p == '.') {
        fraction = ++p;
        while (isDigit(*p))
            ++p;
    }
    const char* const fractionEnd = p;
    if ((wholeEnd == whole && fractionEnd == fraction) || *p == 'x' || *p == 'X') return false;
    // Significant digits: those from the first that is not a leading zero.
    const char* first = whole;
    while (first < wholeEnd && *first == '0')
        ++first;
    if (first == wholeEnd) {
        first = fraction;
        while (first < fractionEnd && *first == '0')
            ++first;
    }
    const long significant =
        first < wholeEnd ? (wholeEnd - first) + (fractionEnd - fraction) : fractionEnd - first;
    if (significant > 19) return false;
    // Leading zeros add nothing, so every digit goes in.
    uint64_t m = 0;
    for (const char* c = whole; c < wholeEnd; ++c)
        m = m * 10 + static_cast<uint64_t>(*c - '0');
    for (const char* c = fraction; c < fractionEnd; ++c)
        m = m * 10 + static_cast<uint64_t>(*c - '0');
    int scale = -static_cast<int>(fractionEnd - fraction);
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        if (isDigit(*q)) {
            int exponent = 0;
            for (; isDigit(*q); ++q) {
                if (exponent > 100000) return false;
                exponent = exponent * 10 + (*q - '0');
            }
            scale += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }
    if (m > kMaxMantissa || scale < -kMaxPower || scale > kMaxPower) return false;
    T magnitude = static_cast<T>(m);
    const T power = static_cast<T>(kPowers[scale < 0 ? -scale : scale]);
    magnitude = scale < 0 ? magnitude / power : magnitude * power;
    value = negative ? -magnitude : magnitude;
    end = p;
    if (decimals) *decimals = std::max(-scale, 0);
    return true;
}

template <typename T, typename Parse>
int ScanNumbers(std::string_view text, T* out, int count, bool finiteOnly, Parse parse) {
    // The C scanner needs a terminated text; a text never holds NUL in the middle for our callers,
    // but cut there. Short texts are copied to the stack.
    text = text.substr(0, text.find('\0'));
    char small[512];
    std::string large;
    const char* p = small;
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
    } else {
        large.assign(text);
        p = large.c_str();
    }
    int n = 0;
    while (n < count) {
        T v = 0;
        const char* end = nullptr;
        if (!ReadPlainDecimal(p, v, end)) {
            char* parsed = nullptr;
            v = parse(p, &parsed);
            end = parsed;
        }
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
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

} // namespace

std::string FloatToStr(long double value) {
    return FormatFloat(value, TFloatFormat::ffGeneral, 15, 0, Expand);
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
    return FormatFloat(value, format, precision, digits, Expand);
}

void AppendFloatToStrF(std::string& out, long double value, TFloatFormat format, int precision, int digits) {
    // The fixed form's direct path, as FormatFloat takes it for a finite value, written in place.
    if (format == TFloatFormat::ffFixed && std::isfinite(value)) {
        const size_t at = out.size();
        out.resize(at + kFixedDirectRoom);
        const int size =
            FixedDirectText(value, std::clamp(precision, 1, 18), std::clamp(digits, 0, 18), out.data() + at);
        out.resize(at + static_cast<size_t>(size));
        if (size > 0) return;
    }
    TextBuffer text;
    FormatFloat(value, format, precision, digits, Expand, text);
    out.append(text.text, static_cast<size_t>(text.size));
}

namespace detail {

// FloatToStrF with every expansion from printf: the reference the exact digits are tested against.
std::string FloatToStrFPrinted(long double value, TFloatFormat format, int precision, int digits) {
    return FormatFloat(value, format, precision, digits, ExpandPrinted);
}

// FloatToStrF always through the decimal expansion (the fixed form without its direct path).
std::string FloatToStrFExpanded(long double value, TFloatFormat format, int precision, int digits) {
    TextBuffer out;
    FormatFloat(value, format, precision, digits, Expand, out, false);
    return std::string(out.text, static_cast<size_t>(out.size));
}

} // namespace detail

namespace {

// FloatToStr keeps 15 significant digits, M * 10^E with M < 10^15: exact in either type, and so is
// 10^|E| for |E| <= 19 (5^19 < 2^53), so one multiplication or division rounds as the scanner's
// correctly rounded reading does. Other magnitudes go through the text itself.
template <typename T> T FromDigits(uint64_t m, int exponent) {
    const T power = static_cast<T>(static_cast<uint64_t>(kPow10[static_cast<size_t>(std::abs(exponent))]));
    return exponent >= 0 ? static_cast<T>(m) * power : static_cast<T>(m) / power;
}

// The 15 digits M of a magnitude 1E-5 <= mag < 1E19 found with one extended multiplication (or
// division) by a power of ten, FixedDirectInteger's way: s = mag * 10^k in [10^14, 10^15) is the
// exact product within half a unit of its last place, which is at most 2^-13, so unless s is a tie
// k + 1/2 itself it rounds half up to the same integer as the exact product. The rounded s decides
// the power alike: 10^14 and 10^15 are exact, so s stays on the exact product's side of them, and
// a product just below 10^15 that s rounds up to it is 10^15 - 1/2 or more and rounds to 10^15.
// False at a tie and outside that range; `exponent` is -k (-19 .. 5).
bool GeneralDigitsDirect(long double mag, uint64_t& m, int& exponent) {
    if constexpr (!kX87) {
        return false;
    } else {
        if (!(mag >= 1e-5L && mag < 1e19L)) return false;
        uint16_t biasedExp = 0;
        std::memcpy(&biasedExp, reinterpret_cast<const unsigned char*>(&mag) + 8, sizeof biasedExp);
        const int b = (biasedExp & 0x7fff) - 16383; // 2^b <= mag < 2^(b+1)
        // With L = floor(b * log10(2)), 10^L <= mag < 2 * 10^(L+1): k = 14 - L gives s below
        // 2 * 10^15, and one place less brings s under 10^15.
        int k = 14 - ((b * 78913) >> 18);
        const auto scaled = [&] { return k >= 0 ? mag * kTensLong[k] : mag / kTensLong[-k]; };
        long double s = scaled();
        if (s >= 1e15L) {
            --k;
            s = scaled();
        }
        const long double shifted = s + 0x1p63L;
        uint64_t n = 0;
        std::memcpy(&n, &shifted, sizeof n);
        n -= uint64_t{1} << 63;
        const long double rest = s - (shifted - 0x1p63L);
        if (rest == 0.5L || rest == -0.5L) return false;
        if (n == static_cast<uint64_t>(kPow10[15])) {
            n = static_cast<uint64_t>(kPow10[14]);
            --k;
        }
        m = n;
        exponent = -k;
        return true;
    }
}

// ReadBackGeneral's number for 1 <= |value| < 10^14, found as GeneralDigitsDirect finds M but with
// both candidate products formed at once and M left in the rounded product. With 2^b <= mag <
// 2^(b+1) and L = floor(b * log10(2)), 10^L <= mag < 2 * 10^(L+1): of mag * 10^(14-L) and
// mag * 10^(13-L), the first where it rounds below 10^15, else the second, is s in [10^14, 10^15)
// (GeneralDigitsDirect shows why the rounded product decides as the exact one). s rounded to an
// integer is M, or 10^15 for an s just below it that rounds up, which reads as the same number as
// 10^14 one place up. That integer is exact in an extended value and in a double (below 2^53), and
// so is 10^k, so N / 10^k in T is the one correctly rounded division FromDigits makes. False at a
// tie and outside that range.
template <typename T> bool ReadBackGeneralShort(long double value, T& out) {
    if constexpr (!kX87) {
        return false;
    } else {
        const long double mag = std::fabs(value);
        if (!(mag >= 1 && mag < 1e14L)) return false;
        uint16_t biasedExp = 0;
        std::memcpy(&biasedExp, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof biasedExp);
        const int b = (biasedExp & 0x7fff) - 16383; // 0 .. 46
        const int L = (b * 78913) >> 18;            // floor(b * log10(2)), 0 .. 13
        const long double high = mag * kTensLong[14 - L];
        const long double low = mag * kTensLong[13 - L];
        const bool above = high >= 1e15L;
        const int k = 14 - L - (above ? 1 : 0);
        const long double s = above ? low : high;
        const long double n = (s + 0x1p63L) - 0x1p63L; // the integer nearest s, see FixedDirectRounded
        const long double rest = s - n;
        if (rest == 0.5L || rest == -0.5L) return false;
        T magnitude = 0;
        if constexpr (std::is_same_v<T, double>)
            magnitude = static_cast<double>(n) / kTensDouble[k];
        else
            magnitude = n / kTensLong[k];
        out = value < 0 ? -magnitude : magnitude;
        return true;
    }
}

template <typename T> bool ReadBackGeneralValue(long double value, T& out) {
    constexpr int kMaxPower = 19;
    if (ReadBackGeneralShort(value, out)) return true;
    if (value == 0) {
        out = 0; // "0", also for -0
        return true;
    }
    uint64_t digits = 0;
    int power = 0;
    if (GeneralDigitsDirect(std::fabs(value), digits, power)) {
        const T magnitude = FromDigits<T>(digits, power);
        out = value < 0 ? -magnitude : magnitude;
        return true;
    }
    u128 q = 0;
    int k = 0;
    if (std::isfinite(value) && ExactLeadingDigits(std::fabs(value), q, k)) {
        const int extra = q >= kPow10[19] ? 5 : 4; // digits beyond the 15th
        // The first 16 digits, floor(Q / 10^(extra - 1)), in 64-bit arithmetic: Q < 2^65, and
        // floor(Q / 10^j) = floor(floor(Q / 2^j) / 5^j).
        const uint64_t sixteen =
            extra == 5 ? static_cast<uint64_t>(q >> 4) / 625 : static_cast<uint64_t>(q >> 3) / 125;
        uint64_t m = sixteen / 10;
        const int next = static_cast<int>(sixteen % 10);
        int exponent = extra - k; // value ~ m * 10^exponent
        if (next >= 5 && ++m == static_cast<uint64_t>(kPow10[15])) {
            m = static_cast<uint64_t>(kPow10[14]);
            ++exponent;
        }
        if (exponent >= -kMaxPower && exponent <= kMaxPower) {
            const T power =
                static_cast<T>(static_cast<uint64_t>(kPow10[static_cast<size_t>(std::abs(exponent))]));
            const T magnitude = exponent >= 0 ? static_cast<T>(m) * power : static_cast<T>(m) / power;
            out = value < 0 ? -magnitude : magnitude;
            return true;
        }
    }
    const std::string text = FloatToStr(value);
    if constexpr (std::is_same_v<T, double>)
        return ScanDoubles(text, &out, 1, true) == 1;
    else
        return ScanLongDoubles(text, &out, 1, true) == 1;
}

} // namespace

bool ReadBackGeneral(long double value, double& out) {
    return ReadBackGeneralValue(value, out);
}

bool ReadBackGeneral(long double value, long double& out) {
    return ReadBackGeneralValue(value, out);
}

namespace {

// FloatToStrFixed's text holds the integer M = N over 10^decimals; the scanner reads it as one
// correctly rounded division where M and 10^decimals are exact in T (M <= 2^53 for a double).
template <typename T> bool ReadBackFixedValue(long double value, int decimals, T& out) {
    constexpr int kPrecision = 18;
    constexpr uint64_t kMaxMantissa = std::is_same_v<T, double> ? uint64_t{1} << 53 : ~uint64_t{0};
    const auto read = [&](uint64_t m) {
        if (m > kMaxMantissa) return false;
        const T magnitude =
            static_cast<T>(m) / static_cast<T>(static_cast<uint64_t>(kPow10[static_cast<size_t>(decimals)]));
        // No sign when every digit is zero.
        out = value < 0 && m != 0 ? -magnitude : magnitude;
        return true;
    };
    if (std::isfinite(value) && decimals >= 0 && decimals <= kPrecision) {
        // The direct path's N, exact in an extended value, and in a double up to 2^53; so is
        // 10^decimals (10^18 < 2^64, 5^18 < 2^53).
        long double n = 0;
        if (FixedDirectRounded(value, kPrecision, decimals, n) &&
            n <= static_cast<long double>(kMaxMantissa)) {
            T magnitude = 0;
            if constexpr (std::is_same_v<T, double>)
                magnitude = static_cast<double>(n) / kTensDouble[decimals];
            else
                magnitude = n / kTensLong[decimals];
            out = value < 0 && n != 0 ? -magnitude : magnitude;
            return true;
        }
        // The text holds the n = min(18, point + decimals) rounded digits r, then zeros to the
        // last decimal: M = r * 10^(point + decimals - n), with point + decimals significant
        // digits; with at most 19 of them M is below 2^64.
        const Expansion x(std::fabs(value), Expand);
        uint64_t r = 0;
        int point = 0;
        const int digits = std::min(kPrecision, x.Point() + decimals);
        // The text is plain decimal while the point does not pass the precision, and a rounding
        // moves it by one place at most; point + decimals >= digits >= 1.
        if (x.Point() < kPrecision && x.RoundInteger(digits, r, point) && point + decimals <= 19 &&
            read(r * static_cast<uint64_t>(kPow10[static_cast<size_t>(point + decimals - digits)])))
            return true;
    }
    const std::string text = FloatToStrFixed(value, decimals);
    if constexpr (std::is_same_v<T, double>)
        return ScanDoubles(text, &out, 1, true) == 1;
    else
        return ScanLongDoubles(text, &out, 1, true) == 1;
}

} // namespace

bool ReadBackFixed(long double value, int decimals, long double& out) {
    return ReadBackFixedValue(value, decimals, out);
}

bool ReadBackFixed(long double value, int decimals, double& out) {
    return ReadBackFixedValue(value, decimals, out);
}

bool FixedWrittenValue(long double value, int decimals, long double& out) {
    // The text's integer N is at most 10^16 and the number r read from it lies within 2^-64 N of
    // N / 10^decimals, so r * 10^decimals rounds to N again (with no sign where N is 0).
    if (decimals >= 0 && decimals <= 16 &&
        std::fabs(value) <
            static_cast<long double>(static_cast<uint64_t>(kPow10[static_cast<size_t>(16 - decimals)]))) {
        out = value;
        return true;
    }
    return ReadBackFixed(value, decimals, out);
}

bool ReadBackGeneralOfFixed(long double read, int decimals, long double& out) {
    // read is the correctly rounded value of a decimal D with at most 15 significant digits, within
    // 2^-64 of it relative: D's general form is D itself, and it reads as `read` again ("0" as +0).
    if (decimals >= 0 && decimals <= 15 &&
        std::fabs(read) <
            static_cast<long double>(static_cast<uint64_t>(kPow10[static_cast<size_t>(15 - decimals)]))) {
        out = read == 0 ? 0 : read;
        return true;
    }
    return ReadBackGeneral(read, out);
}

void AppendFixedC(std::string& out, double value, int decimals) {
    char buf[400]; // the longest double in fixed notation with up to 60 decimals
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, 60));
    out.append(buf, res.ptr);
}

int ScanLongDoubles(std::string_view text, long double* out, int count, bool finiteOnly) {
    return ScanNumbers(text, out, count, finiteOnly,
                       [](const char* p, char** end) { return strtold_l(p, end, CLocale()); });
}

int ScanDoubles(std::string_view text, double* out, int count, bool finiteOnly) {
    return ScanNumbers(text, out, count, finiteOnly,
                       [](const char* p, char** end) { return strtod_l(p, end, CLocale()); });
}

int ScanPlainDoubles(const std::string& text, size_t from, double* out, int count, int* decimals) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // The text's own terminating NUL stops the reading at its end.
    const char* p = text.c_str() + std::min(from, text.size());
    const char* const end = text.c_str() + text.size();
    int n = 0;
    for (;;) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end) return n;
        const char* next = nullptr;
        double v = 0;
        int places = 0;
        if (n == count || !ReadPlainDecimal(p, v, next, &places) || (next < end && !isSpace(*next)))
            return -1;
        if (decimals) decimals[n] = places;
        out[n++] = v;
        p = next;
    }
}

namespace {

// The class library's grammar (blanks around ignored), read by `parse` in the C locale; false for a
// text that is not a number or a value that is not finite in T.
template <typename T, typename Parse> bool TryDecimalText(std::string_view text, T& value, Parse parse) {
    const std::string s(TrimBlanks(text));
    if (!IsDecimalNumber(s)) return false;
    char* end = nullptr;
    const T v = parse(s.c_str(), &end, CLocale());
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace

bool TryStrToFloat(std::string_view text, long double& value) {
    return TryDecimalText(text, value, strtold_l);
}

bool TryStrToDouble(std::string_view text, double& value) {
    return TryDecimalText(text, value, strtod_l);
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
    // A digit must follow the sign and prefix: from_chars would take another '-'.
    const auto isDigit = [base](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    if (s.empty() || !isDigit(s[0])) return false;
    unsigned long long magnitude = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    const unsigned long long limit = static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    // Negated in unsigned arithmetic, so the magnitude of INT_MIN does not overflow.
    value = static_cast<int>(static_cast<long long>(negative ? 0ULL - magnitude : magnitude));
    return true;
}

long double StrToFloat(std::string_view text) {
    long double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

QString FixedQText(long double value, int decimals, int precision) {
    return QString::fromStdString(FixedText(value, decimals, precision));
}

long double StrToFloat(const QString& text) {
    return StrToFloat(text.toStdString());
}

int StrToInt(std::string_view text) {
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

int StrToInt(const QString& text) {
    return StrToInt(text.toStdString());
}

long double StrToFloatDef(std::string_view text, long double def) {
    long double v = 0;
    return TryStrToFloat(text, v) ? v : def;
}

int StrToIntDef(std::string_view text, int def) {
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}

} // namespace varnel

namespace varnel {

bool StrToBool(const QString& text) {
    const QString t = text.trimmed();
    if (SameTextAscii(t, u"True")) return true;
    if (SameTextAscii(t, u"False")) return false;
    int number = 0;
    if (TryStrToInt(t.toStdString(), number)) return number != 0;
    throw EConvertError("'" + text.toStdString() + "' is not a valid boolean value");
}

} // namespace varnel
