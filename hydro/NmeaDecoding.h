// NMEA 0183 decoding: the field split, the checksum, the GGA fields by meaning, and one decoding of each
// sentence a receiver's line may carry (GGA, RMC, VTG, HDT from any talker). The serial receiver cuts
// lines and decodes each once with DecodeNmeaSentence: its state takes the values through
// ApplyNmeaSentence, and Sondara's sentence handler reads the same decoded sentence. The NTRIP client
// computes the checksum of the GGA it sends with NmeaChecksum. A GGA inside a raw log line is read by
// ScanGgaLine (hydro/RawLogLine.h) with the C scanner's rules.
#pragma once

#include <optional>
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

// The sentence types decoded.
enum class TNmeaType { None, GGA, RMC, VTG, HDT };

// One received line decoded: the values a receiver's state takes and the ones Sondara's sentence handler
// reads beside them.
struct TNmeaSentence {
    TNmeaType Type = TNmeaType::None;
    // The sentence holds the fields the receiver's state needs (the address counted: GGA 10, RMC 9,
    // VTG 8; HDT never). The receiver's values below are set only then.
    bool Complete = false;

    // The receiver's values: none for an empty field, 0 for a number that does not convert.
    long double Latitude = 0;       // GGA fields 2-3, degrees, south negative
    long double Longitude = 0;      // GGA fields 4-5, degrees, west negative
    std::optional<int> FixQuality;  // GGA field 6
    std::optional<int> Satellites;  // GGA field 7
    std::optional<double> Altitude; // GGA field 9, as sent
    std::optional<double> Speed;    // km/h: RMC field 7 (knots) × 1.852, VTG field 7
    std::optional<double> Course;   // degrees: RMC field 8, VTG field 1

    // Sondara's values, from a field that holds a finite number and nothing else, whatever the field count.
    std::optional<double> Heading;          // HDT field 1, degrees
    std::optional<double> SpeedKnots;       // RMC field 7 or VTG field 5; only a number of 0 or more
    std::optional<double> RTKAntennaHeight; // GGA altitude + geoid separation, quality 4 with both present

    // A GGA that the receiver's state takes, and whether it carries a position (not 0,0).
    bool Gga() const { return Type == TNmeaType::GGA && Complete; }
    bool GgaPosition() const { return Gga() && (Latitude != 0 || Longitude != 0); }
};

// Decodes one trimmed line. A sentence is a line that starts with '$', whose checksum matches or is
// absent, and that holds at least 6 characters before its '*'; its type is characters 4 to 6 (after '$'
// and the two-letter talker). Any other line, and other types (ZDA, GSA, ...), give Type None. Fields
// are read by position with empty ones kept.
TNmeaSentence DecodeNmeaSentence(std::string_view line);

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

// Takes a complete GGA, RMC or VTG into `state`; other sentences change nothing. An empty field keeps
// the value. A GGA raises PositionChanged when latitude, longitude or altitude changed; RMC stores the
// speed (raising SpeedChanged when it changed) before the course, VTG the course before the speed.
// Exceptions (from the hooks too) end the sentence silently, with the values stored before kept.
void ApplyNmeaSentence(const TNmeaSentence& sentence, TNmeaState& state);

} // namespace varnel
