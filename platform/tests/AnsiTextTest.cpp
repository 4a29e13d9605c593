/*
 * Checks conversion between bytes in the code page and QString in both directions, decoding that
 * tries UTF-8 first and falls back to the code page, joining lines with CR LF, and the color type,
 * whose low byte holds red.
 */
#include "platform/AnsiText.h"
#include "platform/ColorQt.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {

TEST(AnsiText, EveryByteRoundTrips) {
    // All 256 byte values must come back unchanged after decoding and re-encoding, so the mapping
    // covers every byte with no collisions.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(StringToAnsi(AnsiToString(all)), all);
}

TEST(AnsiText, TurkishLettersAndSymbols) {
    EXPECT_EQ(AnsiToString(QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE\x80")), QString::fromUtf8("ĞİŞğış€"));
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("Çalışma ölçü")),
              QByteArray("\xC7\x61l\xFD\xFEma \xF6l\xE7\xFC"));
    // A character the code page lacks is encoded as '?', so encoding can lose characters.
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("Ω")), QByteArray("?")); // not in the code page
}

TEST(AnsiText, Utf8WhenValidElseAnsi) {
    EXPECT_EQ(DecodeUtf8OrAnsi(QByteArray("\xC5\x9F")), QString::fromUtf8("ş"));
    // Bytes that are not valid UTF-8 are decoded in the code page, giving the same letter as the
    // valid UTF-8 above.
    EXPECT_EQ(DecodeUtf8OrAnsi(QByteArray("\xFE")), QString::fromUtf8("ş"));
    // A leading UTF-8 byte order mark is dropped.
    EXPECT_EQ(DecodeUtf8OrAnsi(QByteArray("\xEF\xBB\xBFLayer")), "Layer");
    EXPECT_EQ(DecodeUtf8OrAnsi(QByteArray("plain")), "plain");
}

TEST(AnsiText, LinesEndWithCrLfInTheCodePage) {
    // An empty list gives no bytes at all, while each line, empty ones included, ends with its own
    // CR LF.
    EXPECT_EQ(AnsiLines({}), QByteArray());
    EXPECT_EQ(AnsiLines({QStringLiteral("Şamandıra"), QString(), QStringLiteral("€")}),
              QByteArray("\xDE"
                         "amand\xFDra\r\n\r\n\x80\r\n"));
}

TEST(Color, LowByteIsRed) {
    EXPECT_EQ(RGB(255, 0, 0), clRed);
    // Red 255 sits in the low byte, so pure red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    // clNone becomes a fully transparent QColor.
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    // A system color resolves to a fixed RGB, while a plain color passes through ColorToRGB
    // unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    EXPECT_EQ(ColorToRGB(clNavy), clNavy);
}

} // namespace
