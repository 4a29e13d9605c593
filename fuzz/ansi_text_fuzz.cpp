// Drives the Windows-1254 texts and the UTF-8-or-ANSI rule. Asserts that code-page bytes survive
// decoding and encoding (the code page's unused bytes come back as '?'), that encoding a
// decoded text again gives the same bytes, and that DecodeUtf8OrAnsi reads valid UTF-8 as UTF-8 and
// anything else as Windows-1254.
#include "FuzzSupport.h"
#include "platform/AnsiText.h"

#include <QStringDecoder>
#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

bool UnusedInCodePage(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8E || c == 0x8F || c == 0x90 || c == 0x9D || c == 0x9E;
}

bool ValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decodes when converted
    (void)text;
    return !decoder.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString ansi = AnsiToString(bytes);
    const QByteArray back = StringToAnsi(ansi);
    Check(back.size() == bytes.size(), "one character per code-page byte");
    for (qsizetype i = 0; i < back.size() && i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        Check(back[i] == bytes[i] || (UnusedInCodePage(c) && back[i] == '?'), "code-page bytes round trip");
    }
    Check(StringToAnsiStd(ansi) == back.toStdString(), "StringToAnsiStd equals StringToAnsi");

    const QString utf8 = QString::fromUtf8(bytes);
    const QByteArray encoded = StringToAnsi(utf8);
    Check(StringToAnsi(AnsiToString(encoded)) == encoded, "encoding a decoded text is stable");

    const QString either = DecodeUtf8OrAnsi(bytes);
    QString utf8Text = utf8;
    if (utf8Text.startsWith(QChar(0xFEFF))) utf8Text.remove(0, 1); // a byte-order mark is not text
    Check(either == (ValidUtf8(bytes) ? utf8Text : ansi), "UTF-8 when valid, else Windows-1254");
    return 0;
}
