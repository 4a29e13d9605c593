#include "survey/GnssSentences.h"

#include "hydro/NmeaDecoding.h"
#include "platform/NumberText.h"

#include <cmath>
#include <string>

namespace varnel {

namespace {

// A field holding a finite number and nothing else (blanks around allowed); empty or other text: none.
std::optional<double> Number(std::string_view field) {
    long double value = 0;
    if (field.empty() || !TryStrToFloat(field, value)) return std::nullopt;
    // Finite as a double too: "1E666" is a finite long double but an infinite double.
    const double number = static_cast<double>(value);
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> Number(const std::vector<std::string_view>& fields, size_t index) {
    return index < fields.size() ? Number(fields[index]) : std::nullopt;
}

} // namespace

TSentenceValues ReadSentenceValues(std::string_view line) {
    TSentenceValues out;
    if (!NmeaChecksumOk(line)) return out;
    const size_t star = line.find('*');
    if (star != std::string_view::npos) line = line.substr(0, star);
    const auto fields = SplitNmeaFields(line);
    const std::string_view address = fields[0];
    if (address.size() < 3) return out;
    const std::string_view type = address.substr(address.size() - 3);
    if (type == "HDT") {
        out.Heading = Number(fields, 1);
    } else if (type == "RMC" || type == "VTG") {
        const auto speed = Number(fields, type == "RMC" ? 7 : 5);
        if (speed && *speed >= 0) out.SpeedKnots = speed;
    } else if (type == "GGA") {
        const TGgaSentence gga = ReadGgaFields(fields);
        const auto quality = Number(gga.Quality);
        const auto altitude = Number(gga.Altitude);
        const auto separation = Number(gga.Separation);
        if (quality && *quality == 4 && altitude && separation)
            out.RTKAntennaHeight = *altitude + *separation;
        // The receiver's decoding takes a GGA of 10 fields or more, and its position as these give it.
        if (fields.size() >= 10) {
            out.Gga = true;
            out.GgaPosition = NmeaCoordToDegrees(gga.Latitude, gga.LatitudeHemisphere) != 0 ||
                              NmeaCoordToDegrees(gga.Longitude, gga.LongitudeHemisphere) != 0;
        }
    }
    return out;
}

TColor FixQualityColor(int quality) {
    switch (quality) {
    case 0:
    case 1:
        return clRed;
    case 2:
        return clAqua;
    case 4:
        return clLime;
    default:
        return clYellow;
    }
}

} // namespace varnel
