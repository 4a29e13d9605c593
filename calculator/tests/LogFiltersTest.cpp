// Line selection of the logs, the memo line split and loading a log file.
#include "calculator/LogFilters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// The four stamped lines differ only in the E/W letter, the quality field, and the empty position
// fields of kNoFix, so each search below picks a known subset.
const std::string kGga4E = "2024-03-07 094512034 $GPGGA,094512.00,4059.1,N,02901.5,E,4,12,0.8,45.3,M,,M,,*00";
const std::string kGga4W = "2024-03-07 094513034 $GPGGA,094513.00,4059.1,N,02901.5,W,4,12,0.8,45.3,M,,M,,*00";
const std::string kGga1E = "2024-03-07 094514034 $GPGGA,094514.00,4059.1,N,02901.5,E,1,12,0.8,45.3,M,,M,,*00";
const std::string kNoFix = "2024-03-07 094515034 $GPGGA,094515.00,,,,,0,00,99.99,,,,,,*48";

TEST(LogFilters, SelectsLinesByteForByte) {
    // The text mixes CR LF, LF, an empty line, CR CR LF and a last line without a break. Each
    // selected line comes back ending in CR LF, and the empty lines made by doubled breaks
    // disappear.
    const std::string text = kGga4E + "\r\n" + kGga4W + "\n\n" + kGga1E + "\r\r\n" + kNoFix;
    struct Row {
        const char* search;
        TLineSelect mode;
        std::string expected;
    };
    // The search is a plain substring: ",E,4," matches only kGga4E and ",,,,," only kNoFix's empty
    // fields. An empty search matches each non-empty line.
    const Row rows[] = {
        {",E,4,", TLineSelect::Keep, kGga4E + "\r\n"}, // the W fix of quality 4 is not met
        {",E,4,", TLineSelect::Drop, kGga4W + "\r\n" + kGga1E + "\r\n" + kNoFix + "\r\n"},
        {",,,,,", TLineSelect::Drop, kGga4E + "\r\n" + kGga4W + "\r\n" + kGga1E + "\r\n"},
        {"", TLineSelect::Keep, kGga4E + "\r\n" + kGga4W + "\r\n" + kGga1E + "\r\n" + kNoFix + "\r\n"},
        {"", TLineSelect::Drop, ""},
        {"$gpgga", TLineSelect::Keep, ""}, // case-sensitive
        {"$GPGGA", TLineSelect::Keep, kGga4E + "\r\n" + kGga4W + "\r\n" + kGga1E + "\r\n" + kNoFix + "\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.search);
        EXPECT_EQ(SelectLogLines(text, r.search, r.mode), r.expected);
    }
    // Text made only of line breaks yields no lines, even for the empty search.
    EXPECT_EQ(SelectLogLines("\r\n\n\r", "", TLineSelect::Keep), "");
    EXPECT_EQ(SelectLogLines("a\rb\n\rc", "", TLineSelect::Keep), "a\r\nb\r\nc\r\n"); // a lone CR ends a line
    const std::string longLine(100000, 'x');
    // A single 100000-byte line with no break is kept whole and gains CR LF.
    EXPECT_EQ(SelectLogLines(longLine, "x", TLineSelect::Keep), longLine + "\r\n");
}

TEST(LogFilters, TurkishSearchTextMatchesItsCodePageByte) {
    // SelectMemoLines works on a QString. "ş" selects only the first line, since neither "s" nor
    // "Ş" matches it, and dropping lines with "İ" removes the first and third.
    const QString text = QString::fromUtf8("İskele ş 1\nliman s 2\nİSKELE Ş 3\n");
    EXPECT_EQ(SelectMemoLines(text, QString::fromUtf8("ş"), TLineSelect::Keep),
              QString::fromUtf8("İskele ş 1\r\n"));
    EXPECT_EQ(SelectMemoLines(text, QString::fromUtf8("İ"), TLineSelect::Drop),
              QString::fromUtf8("liman s 2\r\n"));
    // the byte itself: s-cedilla is 0xFE in Windows-1254
    EXPECT_EQ(SelectLogLines("a \xFE\r\nb s\r\n", "\xFE", TLineSelect::Keep), "a \xFE\r\n");
}

TEST(LogFilters, MemoLinesSplitAsTheStringList) {
    using V = std::vector<std::string_view>;
    // Unlike SelectLogLines, empty lines between breaks are kept. A trailing break adds no empty
    // last line, yet a lone "\r\n" counts as one empty line.
    EXPECT_EQ(SplitMemoLines(""), V{});
    EXPECT_EQ(SplitMemoLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitMemoLines("a\nb"), (V{"a", "b"}));
    EXPECT_EQ(SplitMemoLines("a\r\n\r\nb\rc"), (V{"a", "", "b", "c"}));
    EXPECT_EQ(SplitMemoLines("\r\n"), V{""});
}

TEST(LogFilters, LoadsTheMatchingLinesOfAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("day.log");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(kGga4E + "\n" + "2024-03-07 094512100 $GPRMC,x\n" + kNoFix + "\n"));
    f.close();
    // The file's LF-ended lines come back with CR LF, and the $GPRMC line is left out.
    EXPECT_EQ(LoadLogLines(path, "$GPGGA"), kGga4E + "\r\n" + kNoFix + "\r\n");
    EXPECT_EQ(LoadLogLines(path, "$SDDPT"), ""); // no match: the memo empties
    // A missing file gives nullopt, whereas an existing file with no match gives an empty string.
    EXPECT_EQ(LoadLogLines(dir.filePath("missing.log"), ""), std::nullopt);
    EXPECT_EQ(CountLabel("GPS Data Count: ", 0), "GPS Data Count: 0");
}

} // namespace
