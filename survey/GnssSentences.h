// What Sondara's sentence handler takes from a received line beyond the receiver's own decoding: the
// gyro heading (HDT), the speed in knots (RMC, VTG) and the RTK antenna height (GGA), read by field
// position with empty fields kept. A line whose checksum does not match gives nothing.
#pragma once

#include "platform/Color.h"

#include <optional>
#include <string_view>

namespace varnel {

struct TSentenceValues {
    std::optional<double> Heading;          // HDT field 1, degrees
    std::optional<double> SpeedKnots;       // RMC field 7 or VTG field 5; only a number of 0 or more
    std::optional<double> RTKAntennaHeight; // GGA altitude + geoid separation, quality 4 with both present
    // A GGA that the receiver decodes (10 fields or more), and whether it carries a position (not 0,0).
    bool Gga = false;
    bool GgaPosition = false;
};

// The sentence type is the last three characters of the address field ("$GPRMC" → RMC), any talker.
// Fields after a '*' checksum marker are cut off before reading.
TSentenceValues ReadSentenceValues(std::string_view line);

// Group box colour of the fix quality: 0 and 1 red, 2 aqua, 4 lime, any other yellow.
TColor FixQualityColor(int quality);

} // namespace varnel
