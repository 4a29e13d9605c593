/*
 * Converts between a plain-text memo and what the file routines use: the text leaves as ANSI bytes
 * through StringToAnsiStd, is cut into lines by SplitMemoLines, and SetMemoText turns incoming
 * line ends into the memo's own before setting it.
 */
#include "calculator/MemoText.h"

#include "calculator/LogFilters.h"
#include "platform/AnsiText.h"

#include <QPlainTextEdit>

std::string MemoAnsiText(const QPlainTextEdit* memo) {
    return varnel::StringToAnsiStd(memo->toPlainText());
}

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    // The text is kept in a local string so that the string_views from SplitMemoLines stay valid
    // while each line is copied out.
    const std::string text = MemoAnsiText(memo);
    std::vector<std::string> lines;
    for (std::string_view line : varnel::SplitMemoLines(text))
        lines.emplace_back(line);
    return lines;
}

int MemoLineCount(const QPlainTextEdit* memo) {
    return static_cast<int>(varnel::SplitMemoLines(MemoAnsiText(memo)).size());
}

void SetMemoText(QPlainTextEdit* memo, QString text) {
    // CR LF is replaced first. If lone CR went first, "a\r\nb" would become "a\n\nb", which adds
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    memo->setPlainText(text);
}
