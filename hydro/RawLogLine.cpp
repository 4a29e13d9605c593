/*
 * Writes a received line as the raw log keeps it, and reads such lines back by following fixed
 * sscanf formats one directive at a time. A TScanCursor walks the text with a pointer pair. Each
 * Scan… routine calls its steps in the format's order and counts the values assigned, stopping at
 * the first failed step, so fields assigned before it keep their values. NumberField finds each
 * number field, and the To… helpers convert it. They divide an exact integer mantissa by an exact
 * power of ten when the field allows it, and otherwise hand the text to the platform's reader.
 * ReadLogTime parses the stamp itself into milliseconds, with no time zone.
 */
#include "hydro/RawLogLine.h"

#include "platform/DateTimeText.h"
#include "platform/NumberText.h"

#include <array>
#include <climits>

namespace varnel {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r'); // the C locale's white space
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each entry is the previous one times ten, so the table stays exact within the counts noted
// below; the division paths rely on that exactness.
template <typename T, int Count> constexpr std::array<T, Count> Powers10() {
    std::array<T, Count> t{};
    t[0] = 1;
    for (int i = 1; i < Count; ++i)
        t[i] = t[i - 1] * 10;
    return t;
}
constexpr auto kPow10L = Powers10<long double, 28>(); // 10^27 = 2^27 * 5^27 is exact in 64 bits
constexpr auto kPow10D = Powers10<double, 23>();      // 10^22 is the largest exact double power
constexpr auto kPow10F = Powers10<float, 11>();       // 10^10 = 2^10 * 5^10 fits 24 bits

// A plain decimal "[sign]digits[.digits]" with at most 19 significant digits: the digits as one
// integer and the count of decimals. False for anything else (exponents, longer mantissas), which
// then goes through the platform's reader.
struct TPlainDecimal {
    // At most 19 significant digits keep this below 10^19, which fits in 64 bits.
    uint64_t mantissa = 0;
    int decimals = 0;
    bool negative = false;
};

// Expects a non-empty field (field[0] is read first); NumberField hands over only fields with at
// least one digit.
bool SplitPlainDecimal(std::string_view field, TPlainDecimal& d) {
    size_t i = 0;
    if (field[0] == '+' || field[0] == '-') d.negative = field[i++] == '-';
    int significant = 0;
    bool point = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (!IsDigit(c)) return false;
        // Leading zeros are not significant: "0.0001" gives mantissa 1 and 4 decimals.
        if (d.mantissa != 0 || c != '0') ++significant;
        if (significant > 19) return false;
        d.mantissa = d.mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (point) ++d.decimals;
    }
    return true;
}

// One correctly rounded division of two exact values, or the platform's reader.
long double ToLongDouble(std::string_view field) {
    TPlainDecimal d;
    // "45.3" gives 453 / 10^1, one correctly rounded division of two exact values; a decimals
    // count below the table size keeps the index in range.
    if (SplitPlainDecimal(field, d) && d.decimals < static_cast<int>(kPow10L.size())) {
        const long double v = static_cast<long double>(d.mantissa) / kPow10L[static_cast<size_t>(d.decimals)];
        return d.negative ? -v : v;
    }
    long double v = 0;
    ScanLongDoubles(field, &v, 1);
    return v;
}

double ToDouble(std::string_view field) {
    TPlainDecimal d;
    // Above 2^53 a double no longer holds every integer exactly, so larger mantissas take the
    // reader instead.
    if (SplitPlainDecimal(field, d) && d.mantissa <= (uint64_t(1) << 53) &&
        d.decimals < static_cast<int>(kPow10D.size())) {
        const double v = static_cast<double>(d.mantissa) / kPow10D[static_cast<size_t>(d.decimals)];
        return d.negative ? -v : v;
    }
    double v = 0;
    ScanDoubles(field, &v, 1);
    return v;
}

float ToFloat(std::string_view field) {
    TPlainDecimal d;
    if (SplitPlainDecimal(field, d) && d.mantissa <= (uint64_t(1) << 24) &&
        d.decimals < static_cast<int>(kPow10F.size())) {
        const float v = static_cast<float>(d.mantissa) / kPow10F[static_cast<size_t>(d.decimals)];
        return d.negative ? -v : v;
    }
    double v = 0;
    ScanDoubles(field, &v, 1);
    return static_cast<float>(v);
}

// Two digits at `p` as a number, or -1.
int TwoDigits(const char* p) {
    if (!IsDigit(p[0]) || !IsDigit(p[1])) return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Days since 1970-01-01 of a proleptic Gregorian date (no time zone).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Months are counted from March, so January and February belong to the previous year and a
    // leap day falls at the year's end. The era division floors for negative years. 1970-01-01
    // traces to era 4, year of era 369 and day of year 306, so 584388 + 135080 − 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The caller has already checked that the month is 1 to 12, so the kDays index stays in range.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

} // namespace

std::string RawLogLine(std::string_view line, bool stamped, const QDateTime& now, std::string_view dateFormat,
                       std::string_view timeFormat) {
    std::string text;
    // Date, blank, time, blank: the layout ReadLogTime and ScanGgaLine's "%*10s %Lf" read back.
    if (stamped) text = FormatDateTime(dateFormat, now) + ' ' + FormatDateTime(timeFormat, now) + ' ';
    text += line;
    text += "\r\n";
    return text;
}

void TScanCursor::SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_))
        ++p_;
}

bool TScanCursor::Literal(char c) {
    if (p_ >= end_ || *p_ != c) return false;
    ++p_;
    return true;
}

bool TScanCursor::SkipWord(int width, char* first) {
    SkipBlanks();
    const char* start = p_;
    // Only white space ends the run. With width 2 on "N,02901.5678", the run is "N,", so the comma
    // is swallowed too.
    while (p_ < end_ && !IsBlank(*p_) && (width <= 0 || p_ - start < width))
        ++p_;
    if (p_ == start) return false;
    if (first) *first = *start;
    return true;
}

std::string_view TScanCursor::NumberField() {
    SkipBlanks();
    const char* start = p_;
    const char* p = p_;
    // The cursor advances over a sign or point even when no digit follows. "-" alone is consumed
    // and the step fails.
    if (p < end_ && (*p == '+' || *p == '-')) ++p;
    int digits = 0;
    while (p < end_ && IsDigit(*p))
        ++p, ++digits;
    if (p < end_ && *p == '.') {
        ++p;
        while (p < end_ && IsDigit(*p))
            ++p, ++digits;
    }
    // An exponent letter (and sign) without digits is taken into the field and adds nothing, as the
    // GNU C library's scanner takes it: "1e," reads 1 and leaves ",".
    if (digits > 0 && p < end_ && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end_ && (*p == '+' || *p == '-')) ++p;
        while (p < end_ && IsDigit(*p))
            ++p;
    }
    p_ = p;
    return digits > 0 ? std::string_view(start, static_cast<size_t>(p - start)) : std::string_view();
}

bool TScanCursor::ReadLongDouble(long double& value) {
    const std::string_view field = NumberField();
    if (field.empty()) return false;
    value = ToLongDouble(field);
    return true;
}

bool TScanCursor::ReadDouble(double& value) {
    const std::string_view field = NumberField();
    if (field.empty()) return false;
    value = ToDouble(field);
    return true;
}

bool TScanCursor::ReadFloat(float& value) {
    const std::string_view field = NumberField();
    if (field.empty()) return false;
    value = ToFloat(field);
    return true;
}

bool TScanCursor::SkipNumber() {
    return !NumberField().empty();
}

bool TScanCursor::ReadInteger(long long& value, int width) {
    SkipBlanks();
    // The width counts the sign, as sscanf does: width 2 on "-12" reads "-1", giving −1.
    const char* limit = width > 0 && end_ - p_ > width ? p_ + width : end_;
    bool negative = false;
    if (p_ < limit && (*p_ == '+' || *p_ == '-')) negative = *p_++ == '-';
    const char* digits = p_;
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; p_ < limit && IsDigit(*p_); ++p_) {
        const unsigned d = static_cast<unsigned>(*p_ - '0');
        // This keeps magnitude × 10 + d within the unsigned range. Digits past an overflow are
        // still consumed, so the field ends where its digits end.
        if (magnitude > (ULLONG_MAX - d) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + d;
    }
    if (p_ == digits) return false;
    // Out of range saturates, as the C library's strtol does.
    const unsigned long long limitMagnitude =
        negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    if (overflow || magnitude > limitMagnitude) magnitude = limitMagnitude;
    // Negating in unsigned arithmetic spares LLONG_MIN, whose magnitude 2^63 has no positive long
    // long, a signed negation.
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

// On the header's sample line the date is skipped and "094512034" gives logTime 94512034. "$GPGGA"
// and the time field are passed over. Latitude is 4059.1234 and ",N," is consumed, then longitude
// 2901.5678 and ",E,". Quality 4, satellites 12, HDOP 0.8 and altitude 45.3 follow, and the
// routine returns 7.
int ScanGgaLine(std::string_view line, TGgaFields& f) {
    TScanCursor c(line);
    int n = 0;
    if (!c.SkipWord(10)) return n;
    c.SkipBlanks();
    if (!c.ReadLongDouble(f.logTime)) return n;
    ++n;
    c.SkipBlanks();
    if (!c.SkipWord(6) || !c.Literal(',') || !c.SkipNumber() || !c.Literal(',')) return n;
    if (!c.ReadLongDouble(f.latitude)) return n;
    ++n;
    // The two-wide skip has already taken the hemisphere letter and the comma after it, so the
    // longitude follows without a Literal.
    if (!c.Literal(',') || !c.SkipWord(2, &f.latitudeHemisphere)) return n;
    c.SkipBlanks();
    if (!c.ReadLongDouble(f.longitude)) return n;
    ++n;
    if (!c.Literal(',') || !c.SkipWord(2, &f.longitudeHemisphere)) return n;
    c.SkipBlanks();
    if (!c.ReadInteger(f.quality)) return n;
    ++n;
    if (!c.Literal(',')) return n;
    if (!c.ReadInteger(f.satellites)) return n;
    ++n;
    if (!c.Literal(',')) return n;
    if (!c.ReadLongDouble(f.hdop)) return n;
    ++n;
    if (!c.Literal(',')) return n;
    if (!c.ReadLongDouble(f.altitude)) return n;
    return ++n; // the trailing ",%*2s" assigns nothing
}

int ScanOdcLine(std::string_view line, TOdcFields& f) {
    TScanCursor c(line);
    long long degrees = 0;
    int n = 0;
    if (!c.SkipWord(17)) return n;
    // With width 2, a text "4059.12" after the skipped word gives degrees 40. The '.' check then
    // meets '5', so the routine returns 1.
    if (!c.ReadInteger(degrees, 2)) return n;
    f.latitudeDegrees = static_cast<int>(degrees);
    ++n;
    if (!c.Literal('.') || !c.ReadLongDouble(f.latitudeMinutes)) return n;
    ++n;
    if (!c.SkipWord(2) || !c.ReadInteger(degrees, 3)) return n;
    f.longitudeDegrees = static_cast<int>(degrees);
    ++n;
    if (!c.Literal('.') || !c.ReadLongDouble(f.longitudeMinutes)) return n;
    ++n;
    if (!c.Literal(',') || !c.SkipWord(1) || !c.Literal(',') || !c.ReadLongDouble(f.depth)) return n;
    return ++n;
}

int ScanProfileLine(std::string_view line, int& depth, float& velocity) {
    TScanCursor c(line);
    long long d = 0;
    // Returns 1 when the depth reads but no velocity follows.
    if (!c.ReadInteger(d)) return 0;
    depth = static_cast<int>(d);
    c.SkipBlanks();
    return c.ReadFloat(velocity) ? 2 : 1;
}

int ScanProfileVelocity(std::string_view line, float& velocity) {
    TScanCursor c(line);
    long long d = 0;
    // "%*d" assigns nothing, so only the velocity is counted.
    if (!c.ReadInteger(d)) return 0;
    c.SkipBlanks();
    return c.ReadFloat(velocity) ? 1 : 0;
}

bool ReadLogTime(std::string_view line, int64_t& ms) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    // "YYYY-MM-DD hhnnsszzz" and a blank or the end after it
    if (line.size() - i < 20) return false;
    const char* p = line.data() + i;
    const int century = TwoDigits(p), yy = TwoDigits(p + 2), month = TwoDigits(p + 5), day = TwoDigits(p + 8);
    if (century < 0 || yy < 0 || p[4] != '-' || p[7] != '-' || month < 1 || month > 12 || day < 1)
        return false;
    const int year = century * 100 + yy;
    // The month was limited to 1 to 12 above, so DaysInMonth can index its table. A day such as
    // the 30th of February fails here.
    if (day > DaysInMonth(year, month) || !IsBlank(p[10])) return false;
    size_t t = i + 10;
    while (t < line.size() && IsBlank(line[t]))
        ++t;
    // Exactly nine time characters, then the end or a blank; a tenth non-blank fails the stamp.
    if (line.size() - t < 9 || (line.size() - t > 9 && !IsBlank(line[t + 9]))) return false;
    const char* q = line.data() + t;
    const int hh = TwoDigits(q), nn = TwoDigits(q + 2), ss = TwoDigits(q + 4), z1 = TwoDigits(q + 6);
    if (hh < 0 || nn < 0 || ss < 0 || z1 < 0 || !IsDigit(q[8]) || hh > 23 || nn > 59 || ss > 59) return false;
    // The last three digits are milliseconds: "094512034" gives 9×3,600,000 + 45×60,000 + 12×1,000
    // + 03×10 + 4 = 35,112,034.
    const int64_t msOfDay = hh * 3600000LL + nn * 60000LL + ss * 1000LL + z1 * 10 + (q[8] - '0');
    ms = DaysFromCivil(year, month, day) * 86400000LL + msOfDay;
    return true;
}

} // namespace varnel
