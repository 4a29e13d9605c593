// A geodetic point as the ECEF reverse gives it: latitude and longitude in radians, height in metres.
#pragma once

namespace varnel {

struct GeodeticRadians {
    long double latitude = 0;
    long double longitude = 0;
    long double height = 0;
};

} // namespace varnel
