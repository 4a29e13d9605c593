// NMEA 0183 decoding: the field split, the checksum, the GGA fields by meaning, and the sentences a
// receiver decodes (GGA, RMC, VTG from any talker) into its state. The serial receiver cuts lines and
// calls DecodeNmeaSentence; Sondara's sentence handler reads the GGA's antenna height through
// ReadGgaFields; the NTRIP client computes the checksum of the GGA it sends with NmeaChecksum. A GGA
// inside a raw log line is read by ScanGgaLine (hydro/RawLogLine.h) with the C scanner's rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The fields of `s` between delimiters, empty ones kept: always one more than the delimiters. For a
// sentence cut before its '*', field 0 is "$GPGGA" and field n is the n-th field of the sentence.
// The views point into `s`.
std::vector<std::string_view> SplitNmeaFields(std::string_view s, char delimiter = ',');

// The exclusive or of the bytes of `text` (a sentence's characters between '$' or '!' and '*').
unsigned char NmeaChecksum(std::string_view text);
// NmeaChecksum as two upper-case hexadecimal digits, as written after the '*'.
std::string NmeaChecksumHex(std::string_view text);
// False when the line carries a checksum ("*hh" after the sentence text) that does not match its text,
// or a '*' that is not followed by exactly two hexadecimal digits (either case); true when it carries
// a matching checksum or none at all. The line is expected trimmed, as the serial receiver raises it.
bool NmeaChecksumOk(std::string_view line);

// The fields of a GGA sentence by their meaning, as sent; empty where the sentence ends before one.
// $GPGGA,hhmmss.ss,llll.ll,a,yyyyy.yy,a,q,ss,h.h,a.a,M,g.g,M,,
// 1 time  2-3 latitude  4-5 longitude  6 fix quality  7 satellites  8 HDOP  9-10 altitude
// 11-12 geoid separation  13 age of corrections  14 station
struct TGgaSentence {
    std::string_view Time, Latitude, LatitudeHemisphere, Longitude, LongitudeHemisphere, Quality, Satellites,
        Hdop, Altitude, Separation;
};
// The GGA fields of a sentence split by SplitNmeaFields (field 0 the address, not checked here).
TGgaSentence ReadGgaFields(const std::vector<std::string_view>& fields);

// "ddmm.mmmm" (latitude) or "dddmm.mmmm" (hemisphere "E" or "W") to signed degrees; 0 for a value
// without a decimal point at position 3 or later. Digits that do not convert count as 0.
long double NmeaCoordToDegrees(std::string_view value, std::string_view hemisphere);

// What a receiver knows from the sentences decoded so far: degrees (south and west negative), altitude
// as sent, km/h, degrees. The hooks run when a sentence changed the position or the speed; an
// exception from a hook ends that sentence's decoding.
class TNmeaState {
  public:
    virtual ~TNmeaState() = default;

    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Speed = 0;
    double Course = 0;
    int FixQuality = 0;
    int Satellites = 0;

    virtual void PositionChanged() {}
    virtual void SpeedChanged() {}
};

// Decodes one trimmed line that starts with '$' into `state`. A line whose checksum does not match is
// not decoded, one without a checksum is. Unknown sentences and sentences with too few fields change
// nothing; a number that does not convert gives 0, an empty field keeps the value. Exceptions (from
// the hooks too) end the sentence silently.
void DecodeNmeaSentence(std::string_view line, TNmeaState& state);

} // namespace varnel
