// Drives Sondara's sound velocity cast reading: the file's bytes as the source memo (SvpCastText,
// SvpLinesFromText), the scan format's auto-detection, and the extraction with the detected format or
// the default one, every range question answered OK; then binning and the column to 50 m. Asserts
// that a detected format passes the format checker with two values, that every extracted line holds
// a velocity within 1350 .. 1600 m/s with three decimals, and that the later stages keep their line
// counts.
#include "FuzzSupport.h"
#include "platform/NumberText.h"
#include "platform/ScanFormat.h"
#include "survey/SoundVelocityStages.h"

#include <cstdint>
#include <string>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TSvpLines source = SvpLinesFromText(SvpCastText(bytes));
    std::string format = kDefaultSvpSearchString;
    bool svFirst = true;
    if (const auto detected = DetectSvpFormat(source)) {
        Check(CheckScanFormat(detected->Format, 2).empty(), "a detected format passes the checker");
        Check(detected->HeaderLine >= 0 && std::size_t(detected->HeaderLine) < source.size(),
              "header inside");
        Check(detected->SvFirst == (detected->SvColumn < detected->DepthColumn), "order follows the columns");
        (void)SvpDetectionSummary(*detected, true);
        format = detected->Format;
        svFirst = detected->SvFirst;
    }
    int asked = 0;
    const TSvpExtraction extraction = ExtractSoundVelocities(source, format, svFirst, [&](double, int line) {
        Check(line >= 1 && std::size_t(line) <= source.size(), "a question names a source line");
        ++asked;
        return true;
    });
    Check(extraction.FormatError.empty() && !extraction.Cancelled, "the extraction ran to the end");
    Check(extraction.Lines.size() + std::size_t(asked) <= source.size(), "at most one result per line");
    for (const std::string& line : extraction.Lines) {
        const std::size_t comma = line.rfind(',');
        Check(comma != std::string::npos && line.size() - comma == 9 && line[line.size() - 4] == '.',
              "velocity with three decimals");
        double velocity = 0;
        Check(TryStrToDouble(line.substr(comma + 1), velocity) && velocity >= 1350 && velocity <= 1600,
              "velocity within the range");
    }
    const TSvpLines binned = BinSoundVelocities(extraction.Lines, 50);
    Check(binned.size() == 51, "a line per metre");
    const TSvpColumn column = SoundVelocityColumn(binned, 50);
    Check(column.Status == TSvpColumn::OutOfRange ? column.Lines.empty() : column.Lines.size() == 51,
          "the column's lines");
    return 0;
}
