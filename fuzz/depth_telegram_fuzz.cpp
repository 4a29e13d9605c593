// Drives Sondara's depth telegram reader on each line of the input, then the correction and the
// coordinates log row. Input: a type byte (its value modulo 8 picks the type in list order), a
// format byte (even: the type's own format; odd: the text up to the first NUL is the format), then
// the lines. Asserts that the values match the scan's count and that the row keeps its 18 fields.
#include "FuzzSupport.h"
#include "survey/DepthLogs.h"
#include "survey/DepthTelegram.h"
#include "survey/DeviceSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const TSBESTelegramType& type = SBESTelegramTypes()[data[0] % 8];
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string format = type.Format ? type.Format : "%*s %lf";
    if (data[1] & 1) {
        const std::size_t end = rest.find('\0');
        format = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    static TSettingNumbers numbers;
    const QStringList column{"1500", "abc", "1490.5", "-3", "1e400"};
    for (const std::string& line : fuzz::SplitAtLf(rest)) {
        const TTelegramValues v = ReadDepthTelegram(line, QString::fromLatin1(type.Item), format);
        if (!v.Taken) continue;
        Check(v.Count >= -1 && v.Count <= type.Doubles, "a count within the type's values");
        Check((v.Count == -1) == !v.FormatError.empty(), "a reason exactly for a refused format");
        const int values = (v.RawHi ? 1 : 0) + (v.RawLo ? 1 : 0) + (v.Battery ? 1 : 0);
        Check(values == std::max(v.Count, 0), "one value per assigned conversion");
        const std::optional<double> hi = ChannelDepth(v.RawHi), lo = ChannelDepth(v.RawLo);
        const TSoundVelocitySource source{1500, (data[1] & 2) != 0, &column};
        const TDepthCorrection c = CorrectDepths(hi, lo, 0.5, source, numbers);
        Check(!c.TrueHi || hi, "a corrected depth only from a raw one");
        TDepthRow row;
        row.RawHi = hi;
        row.RawLo = lo;
        row.TrueHi = c.TrueHi;
        row.TrueLo = c.TrueLo;
        row.SoundVelocity = c.SoundVelocityUsed;
        row.MessageFormat = QString::fromLatin1(type.Item);
        const QByteArray bytes = CoordinatesLogRow(row);
        Check(bytes.count(',') == 17 && bytes.endsWith("\r\n") && bytes.count('\n') == 1,
              "18 fields, one line");
    }
    return 0;
}
