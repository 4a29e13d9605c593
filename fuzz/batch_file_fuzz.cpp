// Drives Meridane's batch file conversion on a coordinate file of any content: the line reader
// (lines of at most 499 characters, longer ones skipped), the three line shapes, the preview and a conversion
// of each input kind to a scratch file. Asserts the reader's bounds, that no run writes more points than
// the file has lines, and that no number shown or written is anything but finite.
#include "FuzzSupport.h"
#include "calculator/BatchConversion.h"
#include "calculator/testing/ConversionDatums.h"
#include "platform/NumberText.h"

#include <cstdint>

namespace {

// The fields after the first of every output line read as finite numbers. The first may be a name;
// a value there that is not finite makes the values after it so as well.
bool ValuesFinite(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = file.readAll();
    for (std::string& line :
         varnel::fuzz::SplitAtLf(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t at = line.find('\t');
        while (at != std::string::npos) {
            const std::size_t end = line.find('\t', at + 1);
            long double v = 0;
            if (!varnel::TryStrToFloat(std::string_view(line).substr(at + 1, end - at - 1), v)) return false;
            at = end;
        }
    }
    return true;
}

} // namespace

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnel::fuzz::EnsureApplication();
    const QString in = varnel::fuzz::ScratchFile("batch.txt", reinterpret_cast<const char*>(data), size);
    long long lines = 0;
    long long longLines = 0;
    Check(ReadBatchLines(
              in, longLines,
              [&](std::string& line) {
                  Check(line.size() <= kBatchLineLength, "a line holds at most 499 characters");
                  ++lines;
                  for (TBatchInput kind : {TBatchInput::Geographic, TBatchInput::Planar, TBatchInput::Ecef})
                      ParseBatchLine(kind, line);
              }),
          "the scratch file opens");
    Check(CountBatchLines(in) == lines + longLines, "the count is the number of lines");
    lines += longLines;
    for (const char* handler :
         {"sGeoFileOpen3Click", "sGeoFileOpenClick", "sUTMFileOpen1Click", "bECEFFileOpen1Click"}) {
        const TBatchMember& member = *FindBatchMember(QString::fromLatin1(handler));
        TBatchParameters parameters;
        parameters.texts = varnel::testing::ConversionTextsFor(member.conversion);
        parameters.captions = {"1", "1", "0", "2", "0", "1"};
        const std::vector<TPreviewRow> preview = PreviewBatchFile(member, in, DefaultOutputPrecisions());
        Check(preview.size() <= kBatchPreviewRows, "the preview holds five rows");
        for (const TPreviewRow& row : preview)
            for (std::size_t c = 1; c < row.size(); ++c)
                Check(!row[c] || (!row[c]->contains(QLatin1String("NAN")) &&
                                  !row[c]->contains(QLatin1String("INF"))),
                      "the preview shows finite numbers");
        const QString out = varnel::fuzz::ScratchPath("out.txt");
        const TBatchResult r =
            ConvertBatchFile(member, in, out, "\t", parameters, DefaultOutputPrecisions(), lines);
        Check(r.status == TBatchStatus::Converted, "the conversion ends");
        Check(r.count + r.nonFinite <= lines - longLines, "no more points than readable lines");
        Check(r.lines == lines && r.longLines == longLines, "every line is read once");
        Check(ValuesFinite(out), "every value written is finite");
    }
    return 0;
}
