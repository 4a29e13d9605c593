/*
 * Table-driven tests of the NTRIP text helpers with no network: request bytes, Base64, GGA
 * sentences, classification of caster replies, detection of chunked bodies, the cap on header
 * size, and parsing of source table records. Each case carries a name that is streamed into the
 * failure message, so one loop over the table reports exactly which case failed.
 */
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/testing/QtPrint.h"

#include <QTime>
#include <gtest/gtest.h>

using namespace varnel;

// Version 0 produces an HTTP/1.0 request with no Host line, and version 1 produces HTTP/1.1 with
// Host and Ntrip-Version lines. In both, the Authorization line appears only when the user name is
// non-empty, whatever the password is. An empty mount point becomes the path "/", which asks for
// the source table.
TEST(NtripTexts, RequestBytes) {
    struct Case {
        const char* name;
        int version;
        const char* mount;
        const char* user;
        const char* password;
        const char* expected;
    } cases[] = {
        {"NTRIP 1.0 with user", 0, "RTCM3", "user", "pass",
         "GET /RTCM3 HTTP/1.0\r\nUser-Agent: NTRIP VarnelNTRIPClient/1.0\r\n"
         "Authorization: Basic dXNlcjpwYXNz\r\n\r\n"},
        {"no user: no authorization even with a password", 0, "RTCM3", "", "secret",
         "GET /RTCM3 HTTP/1.0\r\nUser-Agent: NTRIP VarnelNTRIPClient/1.0\r\n\r\n"},
        {"empty mount point asks for the source table", 0, "", "", "",
         "GET / HTTP/1.0\r\nUser-Agent: NTRIP VarnelNTRIPClient/1.0\r\n\r\n"},
        {"NTRIP 2.0 form", 1, "M", "u", "p",
         "GET /M HTTP/1.1\r\nHost: caster.example\r\nNtrip-Version: Ntrip/2.0\r\n"
         "User-Agent: NTRIP VarnelNTRIPClient/1.0\r\nAuthorization: Basic dTpw\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildNtripRequest(c.version, "caster.example", c.mount, c.user, c.password),
                  QByteArray(c.expected))
            << c.name;
}

// Checks the padding rule: 1 input byte gives two '=', 2 bytes give one, and 3 bytes give none.
TEST(NtripTexts, Base64PaddingAndBinary) {
    EXPECT_EQ(Base64Encode("a"), "YQ==");
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
    EXPECT_EQ(Base64Encode("abc"), "YWJj");
    // The length 3 is passed explicitly because the literal holds a NUL byte. The bytes 0xFB 0xFF
    // exercise the '+' and '/' characters of the alphabet.
    EXPECT_EQ(Base64Encode(QByteArray("\xfb\xff\0", 3)), "+/8A");
    // Long credentials get no line breaks.
    EXPECT_FALSE(Base64Encode(QByteArray(200, 'x')).contains('\n'));
}

TEST(NtripTexts, GgaSentence) {
    EXPECT_EQ(BuildGgaSentence(41.5, 29.25, 12.34, QTime(10, 20, 30)),
              "$GPGGA,102030,4130.0000,N,02915.0000,E,1,10,1.0,12.3,M,0.0,M,,*4B");
    // South and west, negative altitude.
    EXPECT_EQ(BuildGgaSentence(-33.5, -70.25, -5.6, QTime(23, 59, 59)),
              "$GPGGA,235959,3330.0000,S,07015.0000,W,1,10,1.0,-5.6,M,0.0,M,,*52");
    // For 5.0125, the minutes are 0.0125×60 = 0.75, giving "0500.7500". The true argument selects
    // three degree digits. For -0.5 the sign is dropped, because the hemisphere letter carries it
    // in the full sentence, giving "00030.0000".
    EXPECT_EQ(GgaDegreesMinutes(5.0125, false), "0500.7500");
    EXPECT_EQ(GgaDegreesMinutes(-0.5, true), "00030.0000");
}

// Only the status code on the first line decides the kind; codes or "200 OK" text in later header
// lines never change it. A header without its blank line stays Incomplete unless closed is true.
// After a close, a refusal is still a refusal, while a cut-off accepted header becomes Closed.
TEST(NtripTexts, ReplyClassification) {
    using K = TNtripReply;
    struct Case {
        const char* name;
        QByteArray reply;
        bool closed;
        TNtripReply::Kind kind;
        // This is the offset where the payload starts. For "HTTP/1.1 200 OK\r\n" (17 bytes) plus
        // "Ntrip-Version: Ntrip/2.0\r\n" (26 bytes) plus the blank line (2 bytes), it is 45. For
        // ICY it is always 12, the length of the status line, so a following blank line counts as
        // data.
        qsizetype dataStart;
    } cases[] = {
        {"ICY status line alone is complete", "ICY 200 OK\r\n", false, K::Stream, 12},
        {"ICY blank line bytes are the first data", "ICY 200 OK\r\n\r\nAB", false, K::Stream, 12},
        {"ICY status line not yet ended", "ICY 200 OK", false, K::Incomplete, 0},
        {"HTTP header without blank line", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n", false,
         K::Incomplete, 0},
        {"NTRIP 2.0 accepted", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n\r\n\xd3", false, K::Stream,
         45},
        {"source table", "SOURCETABLE 200 OK\r\nServer: x\r\n\r\nSTR;A;", false, K::SourceTable, 33},
        {"401", "HTTP/1.0 401 Unauthorized\r\n\r\n", false, K::Unauthorized, 0},
        {"404", "HTTP/1.0 404 Not Found\r\n\r\n", false, K::NotFound, 0},
        {"403", "HTTP/1.0 403 Forbidden\r\n\r\n", false, K::Forbidden, 0},
        {"the status code decides, not the reason", "HTTP/1.0 404 x 401\r\n\r\n", false, K::NotFound, 0},
        {"404 whose header holds 200 OK", "HTTP/1.0 404 Not Found\r\nX: 200 OK\r\n\r\npage", false,
         K::NotFound, 0},
        {"404 whose header holds ICY 200 OK", "HTTP/1.0 404 Not Found\r\nX: ICY 200 OK\r\n", false,
         K::Incomplete, 0},
        {"refusal naming SOURCETABLE 200", "HTTP/1.0 403 Forbidden\r\nX: SOURCETABLE 200\r\n\r\n", false,
         K::Forbidden, 0},
        {"accepted whose header holds 401", "HTTP/1.0 200 OK\r\nX: 401\r\n\r\nD", false, K::Stream, 27},
        {"status line of another form", "ERROR - Bad Password 401\r\n\r\n", false, K::Unauthorized, 0},
        {"ICY data start after the status line", "ICY 200 OK\r\nServer: x\r\n\r\n", false, K::Stream, 12},
        {"NTRIP 2.0 source table", "HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\n\r\nSTR;", false,
         K::SourceTable, 51},
        {"other status", "HTTP/1.0 500 Internal Server Error\r\n\r\n", false, K::Unknown, 0},
        // Mended: a refusal without blank line followed by a close is still a refusal.
        {"bare 401 then close", "HTTP/1.0 401 Unauthorized\r\n", true, K::Unauthorized, 0},
        {"accepted header cut by a close", "HTTP/1.1 200 OK\r\n", true, K::Closed, 0},
        {"nothing before the close", "", true, K::Closed, 0},
    };
    for (const Case& c : cases) {
        const TNtripReply r = ClassifyNtripReply(c.reply, c.closed);
        EXPECT_FALSE(r.chunked) << c.name;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // dataStart is checked only for the two kinds that carry a payload.
        if (c.kind == K::Stream || c.kind == K::SourceTable) {
            EXPECT_EQ(r.dataStart, c.dataStart) << c.name;
        }
    }
    // The call relies on the default for closed. An Unknown status still exposes its first line
    // without the CRLF, and input with no CRLF at all has no first line, even after a close.
    const TNtripReply unknown = ClassifyNtripReply("HTTP/1.0 500 Internal Server Error\r\n\r\n");
    EXPECT_TRUE(unknown.hasFirstLine);
    EXPECT_EQ(unknown.firstLine, "HTTP/1.0 500 Internal Server Error");
    EXPECT_FALSE(ClassifyNtripReply("garbage", true).hasFirstLine);
}

// chunked is set only from a header field named exactly Transfer-Encoding, in any letter case and
// with spaces trimmed, whose last coding is chunked. It is never set for ICY replies, for similar
// field names, or for text in the body.
TEST(NtripTexts, ChunkedBodyIsToldByTheHeader) {
    struct Case {
        const char* name;
        QByteArray reply;
        TNtripReply::Kind kind;
        bool chunked;
    } cases[] = {
        {"NTRIP 2.0 stream",
         "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: chunked\r\n\r\n1",
         TNtripReply::Stream, true},
        {"field name and value in any case", "HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked \r\n\r\n",
         TNtripReply::Stream, true},
        {"chunked as the last coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         TNtripReply::Stream, true},
        {"NTRIP 2.0 source table",
         "HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\nTransfer-Encoding: chunked\r\n\r\n",
         TNtripReply::SourceTable, true},
        {"unchunked HTTP/1.1", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n\r\n", TNtripReply::Stream,
         false},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n", TNtripReply::Stream,
         false},
        {"another field naming chunked", "HTTP/1.1 200 OK\r\nX-Transfer-Encoding: chunked\r\n\r\n",
         TNtripReply::Stream, false},
        // After "ICY 200 OK" the stream begins: a header-like line there is data.
        {"ICY", "ICY 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", TNtripReply::Stream, false},
        {"chunked in the body", "HTTP/1.1 200 OK\r\n\r\nTransfer-Encoding: chunked\r\n\r\n",
         TNtripReply::Stream, false},
    };
    for (const Case& c : cases) {
        const TNtripReply r = ClassifyNtripReply(c.reply);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.chunked, c.chunked) << c.name;
    }
}

TEST(NtripTexts, ReplyHeaderBeyondTheCapIsUnknown) {
    // Mended: a caster that never ends its header does not grow the reply without bound.
    QByteArray header = "HTTP/1.0 200 OK\r\n";
    // Appends 23-byte lines until the size exceeds the cap, so the input is strictly over
    // kMaxNtripReplyBytes while header.left gives exactly the cap. Over the cap the reply is
    // Unknown, and at the cap with no blank line it is still Incomplete.
    while (header.size() <= kMaxNtripReplyBytes)
        header += "X-Padding: 0123456789\r\n";
    EXPECT_EQ(ClassifyNtripReply(header).kind, TNtripReply::Unknown);
    EXPECT_EQ(ClassifyNtripReply(header.left(kMaxNtripReplyBytes)).kind, TNtripReply::Incomplete);
}

TEST(NtripTexts, SourceTableRecords) {
    const QString table = "CAS;caster;2101;x\r\n"
                          "STR;MOUNT1;Id;RTCM 3.2;1005(10);2;GPS+GLO;EUREF;TUR;41.00;29.00;1;0;sNTRIP\r\n"
                          "STR;MOUNT2;Id;RTCM 3.2;1005(10);2;GPS;EUREF;TUR;41.00;29.00;0;0;sNTRIP\n"
                          "STR;SHORT;only;a;few\r\n"
                          "STR;NOSEMICOLON\r\n"
                          "NET;net;x\r\n"
                          "ENDSOURCETABLE\r\n";
    // Both lists start non-empty to show that parsing replaces them rather than appending to them.
    QStringList mounts{"stale"}, nmea{"stale"};
    ParseSourceTableText(table, mounts, nmea);
    // Only STR lines are read, ending with either "\r\n" or "\n". SHORT is kept with only five
    // fields, while NOSEMICOLON, which has nothing after the mount name, is left out.
    EXPECT_EQ(mounts, (QStringList{"MOUNT1", "MOUNT2", "SHORT"}));
    // The NMEA flag is field 11 of the record, counting STR as 0; SHORT lacks that field and gets
    // "0".
    EXPECT_EQ(nmea, (QStringList{"1", "0", "0"}));
}
