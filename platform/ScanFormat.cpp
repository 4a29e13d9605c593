/*
 * Checks user scanf formats by walking each conversion specification and refusing everything
 * except literal text, "%%", suppressed conversions and l-qualified floating conversions.
 * ScanWithFormat runs that check with its own count before calling sscanf. It then passes exactly
 * that many double pointers, chosen by a switch, so the assigning conversions the check counted
 * always match the arguments given. The scan runs inside a TCNumericScope, so a decimal point is
 * read as '.' whatever locale the thread had.
 */
#include "platform/ScanFormat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace varnel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

// Conversion letters with their C meaning; 'a'/'A' are left out because older GNU scanners read
// "%as" as an allocating string conversion.
constexpr std::string_view kFloatLetters = "eEfFgG";
// Accepted only when suppressed: once a conversion assigns, the check below refuses these letters.
constexpr std::string_view kOtherLetters = "diouxXscp";

// The thread's numeric conventions set to C for the lifetime of the object.
class TCNumericScope {
  public:
    // The C locale is made once per process and shared, never freed. If newlocale fails, previous_
    // is null and nothing changes, so the scan uses the thread's current locale. uselocale hands
    // back the old setting, which may be the global-locale marker; the destructor restores it.
    TCNumericScope() {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        previous_ = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~TCNumericScope() {
        if (previous_) uselocale(previous_);
    }
    TCNumericScope(const TCNumericScope&) = delete;
    TCNumericScope& operator=(const TCNumericScope&) = delete;

  private:
    locale_t previous_;
};

} // namespace

std::string CheckScanFormat(std::string_view format, int doubles) {
    const std::size_t n = format.size();
    int assigning = 0;
    std::size_t i = 0;
    while (i < n) {
        // ScanWithFormat gives the format to sscanf as a C string, which stops at a NUL. Refusing
        // it keeps what is checked and what sscanf reads the same.
        if (format[i] == '\0') return "The scan format holds a NUL character.";
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const std::size_t start = i++;
        // "%%" matches a literal percent sign and takes no argument.
        if (i < n && format[i] == '%') {
            ++i;
            continue;
        }
        const bool suppressed = i < n && format[i] == '*';
        if (suppressed) ++i;

        const std::size_t widthStart = i;
        while (i < n && IsDigit(format[i]))
            ++i;
        const std::string_view width = format.substr(widthStart, i - widthStart);
        // Digits followed by '$' are a positional argument such as "%2$lf". The message quotes
        // "%2$".
        if (i < n && format[i] == '$')
            return "The scan format " + Quoted(format.substr(start, i + 1 - start)) +
                   " uses a numbered argument; conversions must follow in order.";
        // A width made only of zeros, as in "%00lf", is refused.
        if (!width.empty() && width.find_first_not_of('0') == std::string_view::npos)
            return "The scan format " + Quoted(format.substr(start, i - start)) + " has a zero width.";
        // Nine digits still fit in an int (999999999), so the limit is ten or more digits.
        if (width.size() > 9)
            return "The scan format " + Quoted(format.substr(start, i - start)) +
                   " has a width that is too large.";

        std::string_view length;
        // One length modifier is read; only "hh" and "ll" take two letters. "%lms" therefore reads
        // length "l" and fails on the letter 'm'.
        if (i < n && IsOneOf(format[i], "hljztLqm")) {
            std::size_t lengthEnd = i + 1;
            if (lengthEnd < n && (format[i] == 'h' || format[i] == 'l') && format[lengthEnd] == format[i])
                ++lengthEnd;
            length = format.substr(i, lengthEnd - i);
            i = lengthEnd;
        }
        if (length == "m" || length == "q")
            return "The scan format " + Quoted(format.substr(start, i - start)) +
                   " uses a modifier that is not allowed.";

        if (i >= n)
            return "The scan format ends in an unfinished conversion " + Quoted(format.substr(start)) + ".";
        const char letter = format[i];
        // A ']' right after '[' or '[^' belongs to the set, so "%*[^]x]" runs to the second ']'.
        if (letter == '[') {
            std::size_t j = i + 1;
            if (j < n && format[j] == '^') ++j;
            if (j < n && format[j] == ']') ++j;
            while (j < n && format[j] != ']')
                ++j;
            if (j >= n)
                return "The scan format ends in an unfinished set " + Quoted(format.substr(start)) + ".";
            i = j + 1;
        } else if (letter == 'n') {
            // %n is refused even when suppressed.
            return "The scan format " + Quoted(format.substr(start, i + 1 - start)) +
                   " is not allowed: %n stores a character count.";
        } else if (IsOneOf(letter, kFloatLetters) || IsOneOf(letter, kOtherLetters)) {
            ++i;
        } else {
            return "The scan format " + Quoted(format.substr(start, i + 1 - start)) +
                   " is not a known conversion.";
        }

        // A suppressed conversion stores nothing, so any known letter passes, sets included.
        if (suppressed) continue;
        const std::string_view spec = format.substr(start, i - start);
        // Sets reach here with letter '[' and are refused like %s.
        if (!IsOneOf(letter, kFloatLetters))
            return "The scan format " + Quoted(spec) +
                   " would store something other than a number; only %lf, %le and %lg may store a value "
                   "(suppress others with %*).";
        // Only "l" makes the target a double*. A plain "%f" would store a float into a double, and
        // "%Lf" or "%llf" would store a wider type.
        if (length != "l")
            return "The scan format " + Quoted(spec) + " does not store a double; write it with l, as in %l" +
                   std::string(1, letter) + ".";
        ++assigning;
    }
    // Example: doubles 2 with "%lf,%*d" gives "must hold exactly 2 floating conversions (%lf, %le
    // or %lg); it holds 1."
    if (assigning != doubles) {
        const auto count = [](int k) {
            return std::to_string(k) + (k == 1 ? " floating conversion" : " floating conversions");
        };
        return "The scan format must hold exactly " + count(doubles) + " (%lf, %le or %lg); it holds " +
               std::to_string(assigning) + ".";
    }
    return {};
}

int ScanWithFormat(std::string_view text, std::string_view format, double* out, int count) {
    if (count < 0 || count > 4 || !CheckScanFormat(format, count).empty()) return -1;
    // Copies make NUL-terminated strings for sscanf; an embedded NUL in text ends what sscanf
    // sees.
    const std::string input(text);
    const std::string checked(format);
    const char* s = input.c_str();
    const char* f = checked.c_str();
    int assigned = 0;
    // With count 0 the checked format assigns nothing, so this extra argument is never written.
    double unused = 0; // a format without conversions still gets one (ignored) argument
    {
        // The block ends the scope, restoring the thread's locale before the result is returned.
        const TCNumericScope cNumbers;
        switch (count) {
        case 0:
            assigned = std::sscanf(s, f, &unused);
            break;
        case 1:
            assigned = std::sscanf(s, f, &out[0]);
            break;
        case 2:
            assigned = std::sscanf(s, f, &out[0], &out[1]);
            break;
        case 3:
            assigned = std::sscanf(s, f, &out[0], &out[1], &out[2]);
            break;
        default:
            assigned = std::sscanf(s, f, &out[0], &out[1], &out[2], &out[3]);
            break;
        }
    }
    // sscanf returns EOF (negative) when the input ends before the first conversion; that is
    // reported as 0.
    return assigned < 0 ? 0 : assigned;
}

} // namespace varnel
