// Drives Meridane's batch file conversion on a coordinate file of any content: the line reader
// (lines of at most 499 characters, longer ones skipped), the three line shapes, the preview and a conversion
// of each input kind to a scratch file. Asserts the reader's bounds and that no run writes more points than
// the file has lines.
#include "FuzzSupport.h"
#include "calculator/BatchConversion.h"

#include <cstdint>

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
    TBatchParameters parameters;
    parameters.texts.datum = "6378388 0.00336700336700337 -1.1 0.39 -0.25 1.13 -84.1 -101.8 -129.7 "
                             "6377397.155 0.00334277318217481 6.7 -0.202 -0.045 2.455 598.1 73.7 418.2";
    parameters.captions = {"1", "1", "0", "2", "0", "1"};
    for (const char* handler : {"sGeoFileOpen3Click", "sUTMFileOpen1Click", "bECEFFileOpen1Click"}) {
        const TBatchMember& member = *FindBatchMember(QString::fromLatin1(handler));
        Check(PreviewBatchFile(member, in).size() <= kBatchPreviewRows, "the preview holds five rows");
        const TBatchResult r =
            ConvertBatchFile(member, in, varnel::fuzz::ScratchPath("out.txt"), "\t", parameters, lines);
        Check(r.status == TBatchStatus::Converted, "the conversion ends");
        Check(r.count <= lines - longLines, "no more points than readable lines");
        Check(r.lines == lines && r.longLines == longLines, "every line is read once");
    }
    return 0;
}
