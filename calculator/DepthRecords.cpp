/*
 * Turns HydroBox ODC record lines into point lines for the geographic grid, skipping any line that
 * does not scan.
 */
#include "calculator/DepthRecords.h"

#include "hydro/RawLogLine.h"
#include "platform/NumberText.h"

namespace varnel {

std::string OdcPointLines(const std::vector<std::string>& lines, double tide) {
    std::string out;
    for (const std::string& line : lines) {
        TOdcFields f;
        // Only a scan that fills all five fields counts; any other count drops the line.
        if (ScanOdcLine(line, f) != 5) continue;
        out += std::to_string(f.latitudeDegrees) + ' ' + FloatToStr(f.latitudeMinutes) + ' ' +
               std::to_string(f.longitudeDegrees) + ' ' + FloatToStr(f.longitudeMinutes) + ' ' +
               FloatToStr(static_cast<long double>(tide) - f.depth) + "\r\n";
    }
    return out;
}

} // namespace varnel
