// User-given C scan formats applied to bytes from devices: the check that makes them safe and the
// scan that runs one after the check. Every program scans device text with a user format only
// through ScanWithFormat.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// Checks a scanf format before it is applied to outside text. Allowed: literal text, white space,
// "%%", suppressed conversions of any kind ("%*8s", "%*d", "%*[^,]", ...) and exactly `doubles`
// assigning floating-point conversions "%lf", "%le" or "%lg" (upper-case letters too, optional
// width). Refused: every other assigning conversion ("%s", "%c", "%[", "%d", "%f" into a float,
// "%Lf"), "%n" in any form, positional arguments, allocation modifiers, a zero or over-long width,
// an unfinished conversion, and a count of floating conversions other than `doubles`.
// Returns the empty text when the format is allowed, else a message that says what is wrong.
std::string CheckScanFormat(std::string_view format, int doubles);

// Scans `text` with `format` into out[0] .. out[count - 1] as sscanf does, with C numeric
// conventions whatever the process locale. count is 0 to 4. The format must pass
// CheckScanFormat(format, count); when it does not (or count is out of range), nothing is scanned
// and -1 is returned. Otherwise returns how many values were
// assigned (0 .. count; also 0 when the text ends before the first conversion). Values not
// assigned keep what they held. Text after an embedded NUL byte is not seen.
int ScanWithFormat(std::string_view text, std::string_view format, double* out, int count);

} // namespace varnel
