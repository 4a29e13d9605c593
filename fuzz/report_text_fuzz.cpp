// Drives Meridane's report reader (ReportLinesFromFile: rich text or plain text) and the rich text
// writer. Asserts that the lines read, written as rich text and read again, come back the same when
// they hold no control characters besides TAB.
#include "FuzzSupport.h"
#include "calculator/RtfText.h"

#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = ReportLinesFromFile(bytes);
    for (const QString& line : lines)
        for (QChar c : line)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.isSurrogate()) return 0;
    const QByteArray rtf = RtfFromLines(lines);
    Check(IsRtf(rtf), "the writer's text is rich text");
    Check(LinesFromRtf(rtf) == lines, "report lines survive rich text");
    return 0;
}
