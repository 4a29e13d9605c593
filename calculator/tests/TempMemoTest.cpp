#include "calculator/TempMemo.h"
#include "platform/testing/FifoReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TempMemo, SplitsAtEveryLineEndAndDropsAFinalOne) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}}, // LF, lone CR, CR LF and an empty line
        {"\n", {""}},
    };
    varnel::TTempMemo memo;
    for (const Case& c : cases) {
        memo.SetText(c.text);
        ASSERT_EQ(memo.Count(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < memo.Count(); ++i)
            EXPECT_EQ(memo.Line(i), c.lines[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(memo.Line(-1), "");
    EXPECT_EQ(memo.Line(memo.Count()), "");
}

TEST(TempMemo, SavesWithCrLfAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    varnel::TTempMemo memo;
    memo.Add("2024-03-07 094512034 $GPGGA,1");
    memo.Add("");
    memo.Add("\xFD\xFE"); // 8-bit text stays as bytes
    ASSERT_TRUE(memo.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("2024-03-07 094512034 $GPGGA,1\r\n\r\n\xFD\xFE\r\n"));

    varnel::TTempMemo back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Text(), memo.Text());
    // Each use overwrites the buffer; a missing file leaves it empty and says so.
    EXPECT_FALSE(back.LoadFromFile(dir.filePath("missing.txt")));
    EXPECT_EQ(back.Count(), 0);
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(memo.SaveToFile(dir.filePath("no/such/folder/x.txt")));

    // A named pipe was replaced by a regular file and its reader got nothing.
    const QString pipe = dir.filePath("pipe");
    varnel::testing::TFifoReader reader(pipe);
    ASSERT_TRUE(reader.Ok());
    EXPECT_TRUE(memo.SaveToFile(pipe));
    EXPECT_EQ(reader.Finish(), "2024-03-07 094512034 $GPGGA,1\r\n\r\n\xFD\xFE\r\n");
    EXPECT_TRUE(varnel::testing::IsFifo(pipe));
}

} // namespace
