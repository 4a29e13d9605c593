// Drives the user scan formats: CheckScanFormat, ScanWithFormat and the value search. Input: one
// byte for the number of values (0..4), the format up to the first NUL byte, then the text. Asserts
// that a refused format scans nothing (-1), that an allowed one assigns at most `count` values, and
// that its result and values agree with the C library's sscanf in the C locale.
#include "FuzzSupport.h"
#include "platform/ScanFormat.h"
#include "terminal/ValueSearch.h"

#include <QString>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int count = data[0] % 5;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto nul = rest.find('\0');
    const std::string format(rest.substr(0, nul));
    const std::string_view text = nul == rest.npos ? std::string_view() : rest.substr(nul + 1);

    const std::string why = CheckScanFormat(format, count);
    double out[4] = {1, 2, 3, 4};
    const int n = ScanWithFormat(text, format, out, count);
    if (!why.empty()) {
        Check(n == -1, "a refused format scans nothing");
        Check(out[0] == 1 && out[1] == 2 && out[2] == 3 && out[3] == 4, "a refused format assigns nothing");
    } else {
        Check(n >= 0 && n <= count, "at most count values");
        // The reference: sscanf on the text up to its first NUL.
        const std::string textC(text.substr(0, text.find('\0')));
        double ref[4] = {1, 2, 3, 4};
        int r = std::sscanf(textC.c_str(), format.c_str(), &ref[0], &ref[1], &ref[2], &ref[3]);
        if (r == EOF) r = 0;
        Check(n == r, "ScanWithFormat returns what sscanf returns");
        for (int i = 0; i < 4; ++i)
            Check(std::memcmp(&out[i], &ref[i], sizeof(double)) == 0 ||
                      (std::isnan(out[i]) && std::isnan(ref[i])),
                  "ScanWithFormat assigns what sscanf assigns");
    }

    TValueSearch search;
    const bool allowed = search.SetFormat(format).empty();
    Check(allowed == CheckScanFormat(format, 1).empty(),
          "the value search takes the formats the check allows");
    const std::string_view key = text.substr(0, std::min<std::size_t>(text.size(), 2));
    if (auto found = search.Find(text, key, QStringLiteral("2"), QStringLiteral("-1.5"))) {
        Check(allowed && !key.empty(), "a value only with an allowed format and a search text");
        if (found->Shown) Check(!found->Text.isEmpty(), "a shown value has a text");
    }
    return 0;
}
