/*
 * Cuts log and memo text into lines and filters them by a search text, working on byte views with
 * memchr and find so a large log is not copied line by line. SelectLogLines does the filtering.
 * SelectMemoLines and LoadLogLines only bring a memo's text or a file's bytes to it.
 * SplitMemoLines keeps the empty lines that SelectLogLines drops.
 */
#include "calculator/LogFilters.h"

#include "platform/AnsiText.h"
#include "platform/LargeBuffer.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace varnel {

std::string SelectLogLines(std::string_view text, std::string_view search, TLineSelect mode) {
    std::string out;
    // The most the result can take (LF-only ends grow by one byte); pages never written cost nothing.
    ReserveLarge(out, text.size() + text.size() / 2 + 2);
    // Worked bound: "a\nb\n" (4 bytes) becomes "a\r\nb\r\n" (6 bytes), exactly 4 + 4 / 2; the + 2
    // covers a last line without a break, "a" giving 3 bytes.
    const bool keep = mode == TLineSelect::Keep;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
            ++i;
        // A text that ends in breaks stops here, so no empty line is tested against the search.
        if (i == text.size()) break;
        const void* lineEnd = std::memchr(text.data() + i, '\n', text.size() - i);
        size_t end =
            lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - text.data()) : text.size();
        // a lone CR inside the line also ends it
        const void* cr = std::memchr(text.data() + i, '\r', end - i);
        // With "ab\rcd\n" the line is cut at the CR and "ab" is tested; the next turn skips the CR
        // and tests "cd".
        if (cr) end = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
        const std::string_view line = text.substr(i, end - i);
        if ((line.find(search) != std::string_view::npos) == keep) {
            out.append(line);
            out.append("\r\n", 2);
        }
        // i stops on the break itself; the skip loop at the top steps over it and any further
        // breaks.
        i = end;
    }
    return out;
}

QString SelectMemoLines(const QString& text, const QString& search, TLineSelect mode) {
    const QByteArray bytes = StringToAnsi(text);
    const QByteArray pattern = StringToAnsi(search);
    return AnsiToString(
        SelectLogLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                       std::string_view(pattern.constData(), static_cast<size_t>(pattern.size())), mode));
}

std::vector<std::string_view> SplitMemoLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // One slot per LF plus the last line; a text broken only by CRs grows past this.
    ReserveLarge(lines, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(i, end - i));
        // A CR directly followed by LF is one break: "a\r\nb" gives "a", "b", while "a\r\rb" gives
        // "a", "", "b".
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        i = end + 1;
    }
    return lines;
}

std::optional<std::string> LoadLogLines(const QString& fileName, std::string_view search) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::string bytes;
    // A negative size counts as 0, which leaves readAll to fetch everything.
    const qint64 size = std::max<qint64>(file.size(), 0);
    ReserveLarge(bytes, static_cast<size_t>(size));
    bytes.resize(static_cast<size_t>(size));
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0) return std::nullopt;
    // A short read shrinks the buffer to what arrived before the rest is appended.
    bytes.resize(static_cast<size_t>(got));
    const QByteArray rest = file.readAll(); // a file that grew meanwhile, or one without a size
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    bytes.append(rest.constData(), static_cast<size_t>(rest.size()));
    return SelectLogLines(bytes, search, TLineSelect::Keep);
}

QString CountLabel(const QString& prefix, qsizetype lines) {
    return prefix + QString::number(lines);
}

} // namespace varnel
