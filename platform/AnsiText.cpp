/*
 * Converts between Windows-1254 bytes and QString, one byte to one UTF-16 unit. A 32-entry table
 * covers 0x80-0x9F and a switch covers six Turkish letters; every other byte maps to the code
 * point of the same value. AnsiToString and StringToAnsi go through ByteToChar and CharToByte.
 * DecodeUtf8OrAnsi tries UTF-8 first and falls back to the byte mapping only when the decoder
 * reports an error.
 */
#include "platform/AnsiText.h"

#include <QStringDecoder>
#include <array>

namespace varnel {
namespace {

// Windows-1254 differs from Latin-1 in 0x80-0x9F and in six Turkish letters. Bytes the code page
// leaves undefined map to the C1 control of the same value, so every byte round-trips.
constexpr std::array<char16_t, 32> kHigh80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

char16_t ByteToChar(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // G breve
    case 0xDD:
        return 0x0130; // I dot
    case 0xDE:
        return 0x015E; // S cedilla
    case 0xF0:
        return 0x011F; // g breve
    case 0xFD:
        return 0x0131; // dotless i
    case 0xFE:
        return 0x015F; // s cedilla
    default:
        return b;
    }
}

// Returns -1 for a character with no byte. For example, U+011E gives 0xD0, but U+00D0 gives -1
// because byte 0xD0 already decodes to G breve.
int CharToByte(char16_t c) {
    if (c < 0x80) return c;
    if (c >= 0xA0 && c <= 0xFF) {
        switch (c) {
        case 0xD0:
        case 0xDD:
        case 0xDE:
        case 0xF0:
        case 0xFD:
        case 0xFE:
            return -1;
        default:
            return c;
        }
    }
    // A linear search over the 32 entries; it also finds the C1 controls such as U+0081, which the
    // table maps to themselves.
    for (int i = 0; i < 32; ++i)
        if (kHigh80[i] == c) return 0x80 + i;
    switch (c) {
    case 0x011E:
        return 0xD0;
    case 0x0130:
        return 0xDD;
    case 0x015E:
        return 0xDE;
    case 0x011F:
        return 0xF0;
    case 0x0131:
        return 0xFD;
    case 0x015F:
        return 0xFE;
    default:
        return -1;
    }
}

} // namespace

QString AnsiToString(QByteArrayView bytes) {
    // The length equals the byte count, since every byte yields exactly one UTF-16 unit.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(ByteToChar(static_cast<unsigned char>(bytes[i])));
    return s;
}

QByteArray StringToAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // A surrogate pair is consumed whole, so a character outside the BMP becomes one '?'
        // rather than two; a lone surrogate reaches CharToByte, gets -1 and also becomes '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i, c = u'?';
        int b = CharToByte(c);
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

QByteArray AnsiLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += StringToAnsi(line);
        bytes += "\r\n";
    }
    return bytes;
}

std::string StringToAnsiStd(const QString& text) {
    return StringToAnsi(text).toStdString();
}

QString DecodeUtf8OrAnsi(QByteArrayView bytes) {
    // Stateless keeps no partial sequence, so a truncated multi-byte tail counts as an error and
    // the whole input is read as Windows-1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // The byte-order mark is dropped only on the UTF-8 path.
        if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
        return s;
    }
    return AnsiToString(bytes);
}

} // namespace varnel
