#include "drawing_io/DxfGroups.h"

#include "platform/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace varnel {
namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b]))
        ++b;
    while (e > b && IsTrimmed(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

void TrimBlanks(std::string& s) {
    const std::string_view t = TrimBlanks(std::string_view(s));
    const std::size_t offset = static_cast<std::size_t>(t.data() - s.data());
    s.erase(offset + t.size());
    s.erase(0, offset);
}

int DxfAtol(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double DxfAtof(std::string_view text) {
    // Plain decimal values, which is what DXF writers put there, go through from_chars; whatever it
    // does not take whole (a '+' sign, hexadecimal, leading blanks, trailing text) goes through the
    // C scanner. Both round correctly, so the result is the same either way.
    double value = 0.0;
    if (!text.empty() && text.front() != '+') {
        auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        if (res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value))
            return value;
    }
    if (ScanDoubles(text, &value, 1, true) != 1) return 0.0;
    return value;
}

bool TDxfCursor::NextLine(std::string_view& line, std::string_view* raw) {
    if (p_ >= end_) return false;
    const char* lf = static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)));
    const char* stop = lf ? lf : end_;
    std::string_view whole(p_, static_cast<std::size_t>(stop - p_));
    p_ = lf ? lf + 1 : end_;
    line = TrimBlanks(whole);
    if (raw) {
        if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
        *raw = whole;
    }
    return true;
}

bool TDxfCursor::NextRecord(std::string_view& type) {
    if (!pending_) {
        for (;;) {
            std::string_view code, value;
            if (!NextLine(code)) return false;
            if (code == "0") break;
            if (!NextLine(value)) return false;
        }
    }
    pending_ = false;
    return NextLine(type);
}

bool TDxfCursor::FindSection(std::string_view name, std::size_t start) {
    Seek(start);
    std::string_view line;
    bool afterZero = false; // the previous line read "0"
    while (NextLine(line)) {
        if (afterZero && line == "SECTION") {
            std::string_view skipped, sectionName;
            if (!NextLine(skipped) || !NextLine(sectionName)) return false;
            if (sectionName == name) return true;
            afterZero = false;
            continue;
        }
        afterZero = line == "0";
    }
    return false;
}

} // namespace varnel
