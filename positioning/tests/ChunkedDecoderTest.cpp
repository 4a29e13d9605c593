/*
 * Tests TChunkedDecoder, which takes a chunked body in pieces through Feed, appends the chunk data
 * to a string and returns More, End or Malformed, with Error giving the reason. A table of bodies
 * checks the data, result and reason together. Then every way of cutting the body at two points,
 * and feeding it byte by byte, must give the same data. The last test checks that End and
 * Malformed stay final.
 */
#include "positioning/ChunkedDecoder.h"

#include <gtest/gtest.h>

#include <string>

using namespace varnel;
using namespace std::string_literals;
using R = TChunkedDecoder::Result;

namespace {

struct Decoded {
    std::string data;
    R result = R::More;
    std::string error;
};

// Feeds the body in pieces cut at the given positions (ascending).
Decoded Decode(const std::string& body, std::initializer_list<std::size_t> cuts = {}) {
    TChunkedDecoder d;
    Decoded out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        out.result = d.Feed(body.data() + from, cut - from, out.data);
        from = cut;
    }
    out.result = d.Feed(body.data() + from, body.size() - from, out.data);
    out.error = d.Error();
    return out;
}

// Upper- and lower-case sizes, an extension, data holding CR LF, zero bytes and text that looks like a
// chunk header, the closing zero chunk with a trailer line.
const std::string kBody = "1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n"
                          "A\r\n0\r\n\r\n\0\xd3x\r\n\r\n"s
                          "b  \r\n5\r\nhello!\r\n\r\n"
                          "0\r\nX-Trailer: 1\r\n\r\n";
// The 0x1a chunk gives the 26 letters. The "A" chunk gives the 10 bytes "0\r\n\r\n\0\xd3x\r\n",
// and the "b  " chunk the 11 bytes "5\r\nhello!\r\n". The s suffix keeps the zero byte inside the
// string.
const std::string kData = "abcdefghijklmnopqrstuvwxyz0\r\n\r\n\0\xd3x\r\n5\r\nhello!\r\n"s;

} // namespace

// The table shows that blanks after a size are accepted while blanks before it or between digits
// are not. A size of sixteen f's still fits in 64 bits, but a seventeenth digit is refused.
TEST(ChunkedDecoder, BodiesAndTheirData) {
    struct Case {
        const char* name;
        std::string body;
        std::string data;
        R result;
        std::string error;
    } cases[] = {
        {"sizes in either case, extension, trailer", kBody, kData, R::End, ""},
        {"bytes after the last chunk are not data", "3\r\nabc\r\n0\r\n\r\nGARBAGE", "abc", R::End, ""},
        {"last chunk without trailer end", "3\r\nabc\r\n00;x\r\n", "abc", R::End, ""},
        {"body ending mid-chunk", "a\r\n12345", "12345", R::More, ""},
        {"body ending inside a size", "3\r\nabc\r\n1", "abc", R::More, ""},
        {"leading zeros", "0000000000000000000003\r\nabc\r\n", "abc", R::More, ""},
        {"largest size", "ffffffffffffffff\r\nxyz", "xyz", R::More, ""},
        {"size beyond 64 bits", "10000000000000000\r\nxyz", "", R::Malformed, "chunk size too large"},
        {"size far beyond 64 bits", "3\r\nabc\r\nFFFFFFFFFFFFFFFFFFFF\r\n", "abc", R::Malformed,
         "chunk size too large"},
        {"not a hexadecimal size", "3\r\nabc\r\nzz\r\n", "abc", R::Malformed, "invalid chunk size"},
        {"empty size", "\r\nabc", "", R::Malformed, "invalid chunk size"},
        {"blank before the size", " 3\r\nabc", "", R::Malformed, "invalid chunk size"},
        {"sign", "+3\r\nabc", "", R::Malformed, "invalid chunk size"},
        {"digit after a blank", "1 2\r\nabc", "", R::Malformed, "invalid chunk size"},
        {"header ended by LF alone", "3\nabc\r\n", "", R::Malformed, "chunk header not ended by CR LF"},
        {"extension ended by LF alone", "3;x\nabc\r\n", "", R::Malformed, "chunk header not ended by CR LF"},
        {"CR without LF after the size", "3\r\rabc", "", R::Malformed, "chunk header not ended by CR LF"},
        {"data longer than its size", "3\r\nabcd\r\n", "abc", R::Malformed, "no CR LF after chunk data"},
        {"LF alone after the data", "3\r\nabc\n3\r\n", "abc", R::Malformed, "no CR LF after chunk data"},
        {"CR alone after the data", "3\r\nabc\rX", "abc", R::Malformed, "no CR LF after chunk data"},
        {"header without end", "1;" + std::string(2000, 'x'), "", R::Malformed, "chunk header too long"},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.body);
        EXPECT_EQ(d.data, c.data) << c.name;
        EXPECT_EQ(d.result, c.result) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }
}

TEST(ChunkedDecoder, PiecesCutAnywhereGiveTheSameData) {
    // Every pair of cut points: sizes, extension, CR and LF split from each other and from the data.
    for (std::size_t i = 0; i <= kBody.size(); ++i) {
        for (std::size_t j = i; j <= kBody.size(); ++j) {
            const Decoded d = Decode(kBody, {i, j});
            ASSERT_EQ(d.data, kData) << "cut at " << i << " and " << j;
            ASSERT_EQ(d.result, R::End) << "cut at " << i << " and " << j;
        }
    }
    TChunkedDecoder d;
    std::string data;
    R result = R::More;
    for (char c : kBody)
        result = d.Feed(&c, 1, data);
    EXPECT_EQ(data, kData) << "byte by byte";
    EXPECT_EQ(result, R::End);
}

TEST(ChunkedDecoder, EndAndErrorAreFinal) {
    TChunkedDecoder ended;
    std::string data;
    // After End, the further chunk adds no data and the result stays End.
    EXPECT_EQ(ended.Feed("0\r\n", 3, data), R::End);
    EXPECT_EQ(ended.Feed("3\r\nabc\r\n", 8, data), R::End);
    EXPECT_EQ(data, "");

    TChunkedDecoder bad;
    // After Malformed, later valid input is ignored and Error keeps the first reason.
    EXPECT_EQ(bad.Feed("x", 1, data), R::Malformed);
    EXPECT_EQ(bad.Feed("3\r\nabc\r\n", 8, data), R::Malformed);
    EXPECT_EQ(data, "");
    EXPECT_EQ(bad.Error(), "invalid chunk size");
}
