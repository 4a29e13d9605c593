// Decimals of the geodetic result texts.
//
// Meridane's units window holds them as four edit texts; each Meridane window set passes its units
// window to the routines that format with them (EcefToGeodetic, FormatDms, Meridane's texts), and
// Sondara passes the defaults. The routines read the texts at every call and convert them with
// StrToInt, so an edit takes effect at the next conversion and a text that is not an integer throws
// EConvertError out of the routine.
#pragma once

#include <string>

namespace varnel {

// The defaults: 3 decimals of distances, 8 of degrees, 6 of minutes, 4 of seconds.
class OutputPrecisions {
  public:
    virtual ~OutputPrecisions() = default;
    // Decimals of distances and coordinates in metres.
    virtual std::string UDist() const { return "3"; }
    // Decimals of decimal degrees.
    virtual std::string UDeg() const { return "8"; }
    // Decimals of the minutes of a degrees-minutes text.
    virtual std::string UMin() const { return "6"; }
    // Decimals of the seconds of a degrees-minutes-seconds text.
    virtual std::string USec() const { return "4"; }
};

// The default precisions.
const OutputPrecisions& DefaultOutputPrecisions();

// The texts converted with StrToInt; throw EConvertError for a non-integer text.
int DistanceDecimals(const OutputPrecisions& precisions);
int DegreeDecimals(const OutputPrecisions& precisions);
int MinuteDecimals(const OutputPrecisions& precisions);
int SecondDecimals(const OutputPrecisions& precisions);

} // namespace varnel
