// Drives the values Sondara's sentence handler reads from a decoded GNSS line by field position (HDT
// heading, RMC/VTG speed in knots, GGA RTK antenna height and whether it carries a position) on each
// line of the input. Asserts that what is read is a finite number, the speed is not negative, and only a
// line starting with '$' decodes.
#include "FuzzSupport.h"
#include "hydro/NmeaDecoding.h"

#include <cmath>
#include <cstdint>
#include <string_view>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const TNmeaSentence v = DecodeNmeaSentence(line);
        Check(!v.Heading || std::isfinite(*v.Heading), "a finite heading");
        Check(!v.SpeedKnots || (std::isfinite(*v.SpeedKnots) && *v.SpeedKnots >= 0),
              "a finite speed of 0 or more");
        Check(!v.RTKAntennaHeight || !std::isnan(*v.RTKAntennaHeight), "an antenna height that is a number");
        Check(v.Type == TNmeaType::None || line.front() == '$', "only a line starting with '$' decodes");
    }
    return 0;
}
