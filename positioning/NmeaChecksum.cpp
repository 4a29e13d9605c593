/*
 * Checks the optional checksum of an NMEA line by folding the sentence text with exclusive or and
 * comparing the result with the two hexadecimal digits after the '*'.
 */
#include "positioning/NmeaChecksum.h"

namespace varnel {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

bool NmeaChecksumOk(std::string_view line) {
    const size_t star = line.find('*');
    // A line with no '*' carries no checksum, so it passes.
    if (star == std::string_view::npos) return true;
    const std::string_view digits = line.substr(star + 1);
    // A trailing character after the two digits, such as a carriage return, makes the line fail.
    if (digits.size() != 2) return false;
    const int high = HexValue(digits[0]);
    const int low = HexValue(digits[1]);
    if (high < 0 || low < 0) return false;
    size_t begin = 0;
    if (!line.empty() && (line[0] == '$' || line[0] == '!')) begin = 1;
    unsigned char sum = 0;
    for (size_t i = begin; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return sum == (high << 4 | low);
}

} // namespace varnel
