/*
 * Tests the splitting of received bytes into sentences and the appending of sentences to a log
 * file. A table of cases feeds chunks, in arrival order, to one TSentenceSplitter after setting
 * its prefix, then compares every sentence collected against the expected list. By these cases, a
 * line break (CR or LF) ends a sentence, and empty lines give nothing. A line is kept whole only
 * when it starts with the prefix, and an unterminated tail waits for later chunks. Further tests
 * cover dropping an overlong unterminated run, the CR LF line format of TSentenceLog with and
 * without a stamp, and a refused file path.
 */
#include "terminal/SentenceLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using varnel::TSentenceLog;
using varnel::TSentenceSplitter;

namespace {

// The name becomes the instantiation's test-name suffix, so each name must be unique and built
// only from letters, digits and underscores.
struct SplitCase {
    const char* name;
    std::string prefix;
    std::vector<std::string> chunks;    // bytes as they arrive, poll by poll
    std::vector<std::string> sentences; // all sentences cut from them
};

// Lets gtest show a failing case by its name rather than as a dump of the struct's bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SentenceSplitter : public ::testing::TestWithParam<SplitCase> {};

// One splitter serves all chunks of a case, so a sentence started in one chunk can be finished by
// a later one, as in "sentence_across_polls".
TEST_P(SentenceSplitter, CutsAtPrefixAndTerminator) {
    const SplitCase& c = GetParam();
    TSentenceSplitter splitter;
    splitter.SetPrefix(c.prefix);
    std::vector<std::string> got;
    for (const std::string& chunk : c.chunks)
        for (std::string& s : splitter.Add(chunk))
            got.push_back(std::move(s));
    EXPECT_EQ(got, c.sentences);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SentenceSplitter,
    ::testing::Values(
        SplitCase{"two_sentences_one_chunk",
                  "$",
                  {"$GPGGA,1*00\r\n$GPRMC,2*00\r\n"},
                  {"$GPGGA,1*00", "$GPRMC,2*00"}},
        SplitCase{"sentence_across_polls", "$", {"$GPGGA,12", "3.5*00\r", "\n"}, {"$GPGGA,123.5*00"}},
        SplitCase{"only_prefixed_sentences", "$GPGGA", {"$GPRMC,1\r\n$GPGGA,2\r\nnoise\r\n"}, {"$GPGGA,2"}},
        SplitCase{"no_prefix_takes_every_line", "", {"abc\r\ndef\r\n\r\n"}, {"abc", "def"}},
        SplitCase{"unterminated_waits", "$", {"$GPGGA,1"}, {}},
        // Fault guarded: the piece from the last occurrence of the prefix was taken, so tails of
        // sentences ("01*7E" with the prefix "0") reached the log. A sentence is taken whole when it
        // begins with the prefix, and not at all otherwise.
        SplitCase{"noise_before_prefix_not_a_sentence", "$", {"xx$GPGGA,1\r"}, {}},
        SplitCase{"second_start_inside_stays_in_the_sentence",
                  "$",
                  {"$GPGGA,12$GPGGA,34\r"},
                  {"$GPGGA,12$GPGGA,34"}},
        SplitCase{"digit_prefix_takes_no_nmea_sentence",
                  "0",
                  {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n$GPZDA,201530.00,04,"
                   "07,2002,00,01*7E\r\n"},
                  {}},
        SplitCase{"digit_prefix_at_the_start", "0", {"0324,,,D*6D\r\n"}, {"0324,,,D*6D"}},
        SplitCase{"talker_prefix_whole_sentences",
                  "$GP",
                  {"$GPGGA,1*00\r\n$SDDPT,2*00\r\n$GPRMC,3*00\r\n"},
                  {"$GPGGA,1*00", "$GPRMC,3*00"}},
        SplitCase{"talker_prefix_only_in_the_middle", "$GP", {"$SDDPT,$GP,2*00\r\n"}, {}},
        SplitCase{"type_prefix_is_not_the_start", "GGA", {"$GPGGA,1*00\r\nGGA,2\r\n"}, {"GGA,2"}},
        SplitCase{"prefix_after_cr_lf", "$GP", {"\r\n\n$GPGGA,1*00\r"}, {"$GPGGA,1*00"}},
        SplitCase{
            "prefix_split_across_chunks", "$GP", {"\n$G", "PGGA,1*", "00\r\n$SD", "DPT\r"}, {"$GPGGA,1*00"}},
        SplitCase{"empty_prefix_whole_lines", "", {"\n$GPGGA,1*00\r\n", "x$GP\r"}, {"$GPGGA,1*00", "x$GP"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// About 70 KiB with no terminator is discarded rather than kept. Had it been kept, the next CR
// would have ended one huge sentence starting "$GPGGA," instead of "$GPRMC,1".
TEST(SentenceSplitter, DropsAnOverlongUnterminatedRun) {
    TSentenceSplitter splitter;
    splitter.SetPrefix("$");
    splitter.Add("$GPGGA," + std::string(70 * 1024, 'x'));
    // The run was dropped: the next sentence does not carry it.
    EXPECT_EQ(splitter.Add("$GPRMC,1\r"), std::vector<std::string>{"$GPRMC,1"});
}

// The stamp is "2024-03-07 09:45:12.034 ": LongTimeFormat's zzz prints 34 ms as 034. Turning
// DateTime off between the calls shows the flag is read on each Append, and the file holding both
// lines shows Append adds to the file rather than replacing it.
TEST(SentenceLog, WritesOneCrLfLinePerSentenceWithDateAndMilliseconds) {
    QTemporaryDir dir;
    TSentenceLog log;
    log.FileName = dir.filePath("day.log");
    log.DateTime = true;
    log.Format.LongTimeFormat = "hh:mm:ss.zzz";
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 45, 12, 34));
    ASSERT_TRUE(log.Append("$GPGGA,1*00", at));
    log.DateTime = false;
    ASSERT_TRUE(log.Append("$GPRMC,2*00", at));

    QFile file(log.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "2024-03-07 09:45:12.034 $GPGGA,1*00\r\n$GPRMC,2*00\r\n");
}

// The folder "missing" does not exist inside the fresh temporary directory, so Append reports
// failure with false instead of throwing or creating the folder.
TEST(SentenceLog, ReportsAFolderThatDoesNotExist) {
    QTemporaryDir dir;
    TSentenceLog log;
    log.FileName = dir.filePath("missing/day.log");
    EXPECT_FALSE(log.Append("$GPGGA", QDateTime::currentDateTime()));
}

} // namespace
