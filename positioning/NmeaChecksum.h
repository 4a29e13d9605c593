// The NMEA 0183 checksum: the exclusive or of the characters between the leading '$' (or '!') and
// the '*', written after the '*' as two hexadecimal digits.
#pragma once

#include <string_view>

namespace varnel {

// False when the line carries a checksum ("*hh" after the sentence text) that does not match its text,
// or a '*' that is not followed by exactly two hexadecimal digits (either case); true when it carries
// a matching checksum or none at all. The line is expected trimmed, as the serial receiver raises it.
bool NmeaChecksumOk(std::string_view line);

} // namespace varnel
