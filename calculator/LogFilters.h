// Line selection of the merge's logs and of the Depth page, and reading a log file into a memo's text.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

enum class TLineSelect { Keep, Drop };

// Splits Windows-1254 text at every run of CR and LF (empty lines vanish) and joins the lines that
// contain `search` byte for byte (Keep) or that do not (Drop), each followed by CR LF. An empty search
// text is in every line.
std::string SelectLogLines(std::string_view text, std::string_view search, TLineSelect mode);
// The same on a memo's text: both texts are taken as Windows-1254 and the result converted back.
QString SelectMemoLines(const QString& text, const QString& search, TLineSelect mode);

// The lines of a memo's text as the class library's string list takes them: cut at CR LF, LF or CR;
// a line break at the end starts no further line. The lines are views into `text`.
std::vector<std::string_view> SplitMemoLines(std::string_view text);

// A log file's bytes selected with SelectLogLines in Keep mode; nothing when the file cannot be read.
std::optional<std::string> LoadLogLines(const QString& fileName, std::string_view search);

// "GPS Data Count: 12": a count label's prefix and the memo's line count.
QString CountLabel(const QString& prefix, qsizetype lines);

} // namespace varnel
