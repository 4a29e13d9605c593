// Drives Meridane's log tools on the input's lines (cut at LF): the scanners (GGA, telegram depths of
// the three types, ODC, profile lines), the log time, the line selection, the line buffer, the ODC
// point lines, the profile check and the merge with the lines as both soundings and fixes. Asserts
// that each scanner agrees with glibc's sscanf of its format in the C locale (count and values) on
// lines without NUL, hexadecimal, infinity or NaN texts; that Keep and Drop split the lines between
// them; that the line buffer's text reads back to the same lines; that one point line comes per ODC
// record; and that the merge output is its header followed by CR LF lines, no more than soundings.
#include "FuzzSupport.h"
#include "calculator/DepthRecords.h"
#include "calculator/LogFilters.h"
#include "calculator/LogMerge.h"
#include "calculator/TempMemo.h"
#include "hydro/EchoTelegrams.h"
#include "hydro/RawLogLine.h"
#include "hydro/SoundVelocity.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

bool Same(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

int Count(int n) {
    return n < 0 ? 0 : n;
}

// A line whose numbers both scanners read alike: no NUL, no hexadecimal, infinity or NaN text.
bool Plain(const std::string& line) {
    if (line.find('\0') != std::string::npos) return false;
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("0x") == std::string::npos && lower.find("inf") == std::string::npos &&
           lower.find("nan") == std::string::npos;
}

void CheckGga(const std::string& line) {
    long double t = 0, lat = 0, lon = 0, hdop = 0, alt = 0;
    long quality = 0, sats = 0;
    const int expected =
        Count(std::sscanf(line.c_str(), "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s", &t,
                          &lat, &lon, &quality, &sats, &hdop, &alt));
    TGgaFields f;
    Check(ScanGgaLine(line, f) == expected, "GGA count as sscanf");
    const long double want[] = {t, lat, lon};
    const long double got[] = {f.logTime, f.latitude, f.longitude};
    for (int i = 0; i < std::min(expected, 3); ++i)
        Check(Same(got[i], want[i]), "GGA value as sscanf");
    Check(expected < 4 || f.quality == quality, "GGA quality as sscanf");
    Check(expected < 5 || f.satellites == sats, "GGA satellites as sscanf");
    Check(expected < 6 || Same(f.hdop, hdop), "GGA HDOP as sscanf");
    Check(expected < 7 || Same(f.altitude, alt), "GGA altitude as sscanf");
}

void CheckTelegrams(const std::string& line) {
    struct Type {
        const char* name;
        const char* format;
    };
    for (const Type& type : {Type{"HXV", "%*s %*s %*8s,%lf"}, Type{"DPT", "%*s %*s %*6s,%lf"},
                             Type{"DBT", "%*s %*s %*6s,%*lf,%*1s,%lf"}}) {
        double want = 0, got = 0;
        const int expected = Count(std::sscanf(line.c_str(), type.format, &want));
        Check(ScanTelegramDepth(line, type.name, got) == expected, "telegram count as sscanf");
        Check(expected == 0 || std::memcmp(&got, &want, sizeof got) == 0, "telegram depth as sscanf");
    }
}

void CheckOdc(const std::string& line) {
    int latD = 0, lonD = 0;
    long double latM = 0, lonM = 0, depth = 0;
    const int expected = Count(
        std::sscanf(line.c_str(), "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf", &latD, &latM, &lonD, &lonM, &depth));
    TOdcFields f;
    Check(ScanOdcLine(line, f) == expected, "ODC count as sscanf");
    Check(expected < 1 || f.latitudeDegrees == latD, "ODC latitude degrees as sscanf");
    Check(expected < 2 || Same(f.latitudeMinutes, latM), "ODC latitude minutes as sscanf");
    Check(expected < 3 || f.longitudeDegrees == lonD, "ODC longitude degrees as sscanf");
    Check(expected < 4 || Same(f.longitudeMinutes, lonM), "ODC longitude minutes as sscanf");
    Check(expected < 5 || Same(f.depth, depth), "ODC depth as sscanf");
}

void CheckProfileLine(const std::string& line) {
    int d = 0, gotD = 0;
    float v = 0, gotV = 0, onlyV = 0, gotOnlyV = 0;
    const int expected = Count(std::sscanf(line.c_str(), "%d %f", &d, &v));
    const int expectedOnly = Count(std::sscanf(line.c_str(), "%*d %f", &onlyV));
    Check(ScanProfileLine(line, gotD, gotV) == expected, "profile count as sscanf");
    Check(ScanProfileVelocity(line, gotOnlyV) == expectedOnly, "profile velocity count as sscanf");
    Check(expected < 1 || gotD == d, "profile depth as sscanf");
    Check(expected < 2 || std::memcmp(&gotV, &v, sizeof v) == 0, "profile velocity as sscanf");
    Check(expectedOnly < 1 || std::memcmp(&gotOnlyV, &onlyV, sizeof v) == 0, "velocity alone as sscanf");
}

std::vector<std::string_view> CrLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        Check(end != std::string_view::npos, "every line ends with CR LF");
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0; // the merge and the checks are per line pair: keep runs fast
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = varnel::fuzz::SplitAtLf(text);

    int odcRecords = 0;
    for (const std::string& line : lines) {
        TOdcFields odc;
        if (ScanOdcLine(line, odc) == 5) ++odcRecords;
        int64_t ms = 42;
        if (!ReadLogTime(line, ms)) Check(ms == 42, "a failed log time leaves the value");
        if (!Plain(line)) continue;
        CheckGga(line);
        CheckTelegrams(line);
        CheckOdc(line);
        CheckProfileLine(line);
    }

    // Keep and Drop: each non-empty line (cut at CR and LF) lands in exactly one of them.
    const std::string search = lines.front().substr(0, 3);
    const std::string kept = SelectLogLines(text, search, TLineSelect::Keep);
    const std::string dropped = SelectLogLines(text, search, TLineSelect::Drop);
    std::size_t pieces = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (end > at) ++pieces;
        at = end + 1;
    }
    const auto keptLines = CrLfLines(kept), droppedLines = CrLfLines(dropped);
    Check(keptLines.size() + droppedLines.size() == pieces, "Keep and Drop share the lines");
    for (std::string_view l : keptLines)
        Check(l.find(search) != std::string_view::npos, "kept lines match");
    for (std::string_view l : droppedLines)
        Check(l.find(search) == std::string_view::npos, "dropped do not");

    // The line buffer: its text reads back to the same lines; it agrees with the memo split.
    TTempMemo memo;
    memo.SetText(text);
    Check(static_cast<std::size_t>(memo.Count()) == SplitMemoLines(text).size(),
          "buffer lines as the memo's");
    TTempMemo again;
    again.SetText(memo.Text());
    bool sameLines = again.Count() == memo.Count();
    for (int i = 0; sameLines && i < memo.Count(); ++i)
        sameLines = again.Line(i) == memo.Line(i);
    Check(sameLines, "the buffer's text reads back to its lines");

    Check(static_cast<int>(CrLfLines(OdcPointLines(lines, 0.5)).size()) == odcRecords,
          "a point line per record");

    std::vector<std::string> profile(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 64));
    const float velocity = ProfileVelocity(profile, static_cast<double>(size % 70), 1500.0f);
    Check(velocity == velocity, "profile velocity is a number or the fixed one");
    const std::string message = CheckProfile(profile);
    Check(!message.empty(), "the profile check says something");

    static const char* const types[] = {"HXV", "DPT", "DBT"};
    TMergeSettings settings;
    settings.telegramType = types[size % 3];
    settings.useProfile = size % 2 == 0;
    settings.profile = profile;
    settings.gate = 1 + static_cast<int64_t>(size) * 1000;
    const std::string merged = MergeLogs(lines, lines, settings);
    const std::string header = MergeHeader(settings);
    Check(merged.compare(0, header.size(), header) == 0, "the merge starts with its header");
    Check(CrLfLines(std::string_view(merged).substr(header.size())).size() <= lines.size(),
          "at most one record per sounding");
    return 0;
}
