// Output precisions that a test sets and passes to the routines.
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <string>

namespace varnel::testing {

class TestPrecisions : public OutputPrecisions {
  public:
    std::string UDist() const override { return dist; }
    std::string UDeg() const override { return deg; }
    std::string UMin() const override { return min; }
    std::string USec() const override { return sec; }

    std::string dist = "3", deg = "8", min = "6", sec = "4";
};

} // namespace varnel::testing
