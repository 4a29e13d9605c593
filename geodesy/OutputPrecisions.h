// Decimals of the geodetic result texts.
//
// Meridane's units window holds them as four edit texts and installs itself as the source with
// SetOutputPrecisions; until then, and in Sondara, the defaults apply. The routines that format
// with them (EcefToGeodetic, FormatDms) read the current source's text at every call and convert
// it with StrToInt, so an edit takes effect at the next conversion and a text that is not an
// integer throws EConvertError out of the routine. Main thread only.
#pragma once

#include <string>

namespace varnel {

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

// Makes `source` the one the routines read (not owned: it must outlive its installation);
// nullptr restores the defaults.
void SetOutputPrecisions(const OutputPrecisions* source);

// The current source's texts converted with StrToInt; throw EConvertError for a non-integer text.
int DistanceDecimals();
int DegreeDecimals();
int MinuteDecimals();
int SecondDecimals();

} // namespace varnel
