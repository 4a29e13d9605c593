// Drives the log merge's readers: the scan formats of a line (GGA, the three telegram types, ODC,
// profile lines, the log time), the line selection and the whole merge. Input: one byte of options
// (bits 0-1 the telegram type, bit 2 a 3000 ms gate or the widest one, bit 3 the profile), then the GGA
// log, a NUL byte and the sensor log. Asserts that each scan assigns no more values than its format
// has, that a selection keeps exactly the lines that hold the search text and joins them with CR LF,
// that keeping and dropping split the lines between them, and that the merged text is the header and
// at most one record per sounding.
#include "FuzzSupport.h"
#include "calculator/LogFilters.h"
#include "calculator/LogMerge.h"
#include "calculator/LogScan.h"

#include <QDateTime>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

std::vector<std::string_view> CrLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        Check(end != text.npos, "every selected line ends CR LF");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned options = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto nul = rest.find('\0');
    const std::string_view gga = rest.substr(0, nul);
    const std::string_view sensor = nul == rest.npos ? std::string_view() : rest.substr(nul + 1);

    for (std::string_view line : SplitMemoLines(rest)) {
        TGgaFields gga;
        const int g = ScanGgaLine(line, gga);
        Check(g >= 0 && g <= 7, "GGA: at most seven values");
        for (std::string_view type : {"HXV", "DPT", "DBT", " 3 "}) {
            double depth = 0;
            const int d = ScanTelegramDepth(line, type, depth);
            Check(d >= 0 && d <= 1, "telegram: at most one value");
        }
        TOdcFields odc;
        const int o = ScanOdcLine(line, odc);
        Check(o >= 0 && o <= 5, "ODC: at most five values");
        if (o >= 1)
            Check(odc.latitudeDegrees >= -9 && odc.latitudeDegrees <= 99, "ODC: two digits of degrees");
        int depth = 0;
        float velocity = 0;
        Check(ScanProfileLine(line, depth, velocity) <= 2 && ScanProfileVelocity(line, velocity) <= 1,
              "profile: at most two values");
        int64_t ms = INT64_MIN;
        if (!ReadLogTime(line, ms)) Check(ms == INT64_MIN, "an unreadable log time leaves the value");
    }

    // Selection: the search text is the first up to 3 bytes of the sensor log's first line.
    const std::string_view search = sensor.substr(0, std::min<std::size_t>(3, sensor.find_first_of("\r\n")));
    const std::string kept = SelectLogLines(gga, search, TLineSelect::Keep);
    const std::string dropped = SelectLogLines(gga, search, TLineSelect::Drop);
    const auto keptLines = CrLfLines(kept), droppedLines = CrLfLines(dropped);
    for (std::string_view line : keptLines)
        Check(!line.empty() && line.find(search) != line.npos, "a kept line holds the search text");
    for (std::string_view line : droppedLines)
        Check(!line.empty() && line.find(search) == line.npos, "a dropped line lacks the search text");
    Check(keptLines.size() + droppedLines.size() ==
              CrLfLines(SelectLogLines(gga, {}, TLineSelect::Keep)).size(),
          "keep and drop split the lines");

    TMergeSettings settings;
    static const char* const kTypes[] = {"HXV", "DPT", "DBT", " 3 "};
    settings.telegramType = kTypes[options & 3];
    settings.gate = (options & 4) ? 3000 : INT64_C(3) * 2147483647;
    settings.useProfile = options & 8;
    settings.profile = {"0 1500", "1 1490.5", "2 1480"};
    settings.processedOn = QDateTime(QDate(2024, 3, 7), QTime(9, 45, 12));
    const auto fixes = SplitMemoLines(gga);
    const auto soundings = SplitMemoLines(sensor);
    const std::string merged = MergeLogs(soundings, fixes, settings);
    const std::string header = MergeHeader(settings);
    Check(merged.compare(0, header.size(), header) == 0, "the merged text starts with the header");
    const auto records =
        std::count(merged.begin() + static_cast<std::ptrdiff_t>(header.size()), merged.end(), '\n');
    Check(static_cast<std::size_t>(records) <= soundings.size(), "at most one record per sounding");
    Check(merged.size() >= 2 && merged.compare(merged.size() - 2, 2, "\r\n") == 0, "the text ends CR LF");
    return 0;
}
