/*
 * FieldLines packs whole fields greedily onto lines by the caller's `advance` measure, and drops
 * the rest from the end. FieldLinesWidth binary-searches the width, using FieldLines as its test.
 */
#include "platform/FieldLines.h"

#include <algorithm>

namespace varnel {

QStringList FieldLines(const QString& text, int width, int mostLines,
                       const std::function<int(const QString&)>& advance) {
    if (text.isEmpty()) return {};
    if (advance(text) <= width) return {text};
    const QStringList fields = text.split(kFieldSeparator);
    // The first field always opens the first line, even when it alone is wider than `width`.
    QStringList lines{fields.front()};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString joined = lines.back() + kFieldSeparator + fields[i];
        // For example, with fields A, BB and C, advance giving length, width 4 and mostLines 2: "A
        // | BB" (6) opens "BB"; "BB | C" (6) fails and a third line is not allowed, so the result
        // is [A, BB].
        if (advance(joined) <= width)
            lines.back() = joined;
        else if (lines.size() < std::max(mostLines, 1) && advance(fields[i]) <= width)
            lines << fields[i];
        else
            break;
    }
    return lines;
}

int FieldLinesWidth(const QString& text, int mostLines, const std::function<int(const QString&)>& advance) {
    // Whether every field stands whole in `width`; the fewer lines the wider, so the least width is
    // searched by halving between none and the whole text's.
    const auto whole = [&](int width) {
        const QStringList lines = FieldLines(text, width, mostLines, advance);
        return lines.join(kFieldSeparator) == text &&
               std::all_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return advance(line) <= width; });
    };
    // The whole text's width always passes, since it fits on one line. The search assumes a width
    // that passes keeps passing when widened.
    int low = 0, high = std::max(advance(text), 0);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (whole(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

} // namespace varnel
