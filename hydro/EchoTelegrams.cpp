#include "hydro/EchoTelegrams.h"

#include "hydro/RawLogLine.h"

namespace varnel {

const std::array<TSBESTelegramType, 8>& SBESTelegramTypes() {
    using F = TLowFrequencyFrame;
    static const std::array<TSBESTelegramType, 8> types{{
        // depth, battery voltage
        {"Varnel HXV", "%*8s,%lf,%lf", 2, F::Hidden, "HXV", nullptr, "HXV"},
        // depth
        {"NMEA DPT", "%*6s,%lf", 1, F::Hidden, "DPT", nullptr, "DPT"},
        // feet and unit skipped, metres
        {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", 1, F::Hidden, "DBT", nullptr, "DBT"},
        // high-frequency depth
        {"Varnel XDR HI", "%*8s,%lf", 1, F::Hidden, "XDHI", nullptr, nullptr},
        // low-frequency depth
        {"Varnel XDR LO", "%*8s,%*lf,%*8s,%lf", 1, F::Shown, "XDHI", "XDLO", nullptr},
        // high- and low-frequency depths
        {"Varnel XDR H/L", "%*8s,%lf,%*8s,%lf", 2, F::Shown, "XDHI", "XDLO", nullptr},
        // depth
        {"ODC HI", "%*42s,%lf", 1, F::Hidden, ",B,", nullptr, nullptr},
        // the user's own format
        {"OTHER", nullptr, 1, F::Unchanged, nullptr, nullptr, nullptr},
    }};
    return types;
}

const TSBESTelegramType* FindSBESTelegramType(const QString& item) {
    for (const TSBESTelegramType& type : SBESTelegramTypes())
        if (item == QLatin1String(type.Item)) return &type;
    return nullptr;
}

QStringList SBESTelegramItems() {
    QStringList items;
    for (const TSBESTelegramType& type : SBESTelegramTypes())
        items << QString::fromLatin1(type.Item);
    return items;
}

bool HasTelegramMarker(std::string_view line, const TSBESTelegramType& type) {
    const auto holds = [&](const char* marker) { return line.find(marker) != std::string_view::npos; };
    if (!type.Marker) return true;
    return holds(type.Marker) && (!type.SecondMarker || holds(type.SecondMarker));
}

namespace {

// Applies the table's formats with sscanf's rules up to the first assigned value: a blank skips
// white space, "%*Ns" / "%*s" a word, "%*lf" a number, "%lf" reads the value; any other character
// must come next.
int ScanFirstValue(TScanCursor& c, std::string_view format, double& value) {
    for (size_t i = 0; i < format.size();) {
        const char f = format[i];
        if (f == ' ') {
            c.SkipBlanks();
            ++i;
        } else if (f != '%') {
            if (!c.Literal(f)) return 0;
            ++i;
        } else if (format.substr(i, 3) == "%lf") {
            return c.ReadDouble(value) ? 1 : 0;
        } else if (format.substr(i, 4) == "%*lf") {
            if (!c.SkipNumber()) return 0;
            i += 4;
        } else if (format.substr(i, 2) == "%*") {
            int width = 0;
            for (i += 2; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                width = width * 10 + (format[i] - '0');
            if (i >= format.size() || format[i] != 's' || !c.SkipWord(width)) return 0;
            ++i;
        } else {
            return 0; // no other directive stands in the table
        }
    }
    return 0;
}

} // namespace

int ScanTelegramDepth(std::string_view line, std::string_view type, double& depth) {
    for (const TSBESTelegramType& t : SBESTelegramTypes()) {
        if (!t.LogType || type != t.LogType) continue;
        TScanCursor c(line);
        // The raw log line's date and time words come first.
        if (!c.SkipWord()) return 0;
        c.SkipBlanks();
        if (!c.SkipWord()) return 0;
        c.SkipBlanks();
        return ScanFirstValue(c, t.Format, depth);
    }
    return 0;
}

} // namespace varnel
