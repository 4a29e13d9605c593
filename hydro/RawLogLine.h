// The raw log line of a serial device: its writer (the optional date and time stamp, the line end)
// and its readers, the fixed scan formats of the log merge and the Depth page written as code with
// the C scanner's field rules, and the line's date and time stamp.
//
// Each Scan… routine returns what sscanf with its format would return in the C locale as a count of
// values assigned (0 when the text ends before the first conversion). Numbers are decimal only:
// hexadecimal, infinity and NaN texts are not numbers here, so a field holding one fails.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// The stamp's formats (FormatDateTime notation): "2024-03-07 094512034 " before the line.
inline constexpr const char* kRawLogDateFormat = "YYYY-MM-DD";
inline constexpr const char* kRawLogTimeFormat = "hhnnsszzz";

// A received line as the raw log keeps it: the date, a blank, the time and a blank before it when
// `stamped` (at `now`, in the given formats), and CR LF after it.
std::string RawLogLine(std::string_view line, bool stamped, const QDateTime& now,
                       std::string_view dateFormat = kRawLogDateFormat,
                       std::string_view timeFormat = kRawLogTimeFormat);

// Applies a scan format's directives one at a time to a text.
//  SkipBlanks: a blank in the format, any run of white space (also none).
//  Literal: an ordinary character of the format, which must come next (no blanks skipped).
//  SkipWord: "%*Ns" (width 0: "%*s"): skips white space, then 1 to N non-blanks; `first` receives
//            the first of them.
//  Read…: "%Lf", "%lf", "%f", "%Nd"/"%ld" (width 0: none): white space skipped, then the longest
//         text that is or begins a number; "-" or "." alone fails, and an exponent letter without
//         digits ("1e,") is passed over, as the GNU C library's scanner does.
// Every step returns false on a failure; the cursor is then unusable for further steps.
class TScanCursor {
  public:
    explicit TScanCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void SkipBlanks();
    bool Literal(char c);
    bool SkipWord(int width = 0, char* first = nullptr);
    bool ReadLongDouble(long double& value);
    bool ReadDouble(double& value);
    bool ReadFloat(float& value);
    bool ReadInteger(long long& value, int width = 0);
    // "%*lf": a number read and dropped.
    bool SkipNumber();

  private:
    // The number field at the cursor (after white space), advanced over; empty when none.
    std::string_view NumberField();

    const char* p_;
    const char* end_;
};

// A GGA log line as "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s" reads it, with the
// hemisphere letters: the first character of the skipped run after the latitude and after the
// longitude (0 when the scan did not get there).
//   2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,37.1,M,1.0,0001*5C
//   1 log time  2 latitude ddmm.mmmm  3 longitude dddmm.mmmm  4 quality  5 satellites  6 HDOP  7 altitude
struct TGgaFields {
    long double logTime = 0;
    long double latitude = 0;
    long double longitude = 0;
    long long quality = 0;
    long long satellites = 0;
    long double hdop = 0;
    long double altitude = 0;
    char latitudeHemisphere = 0;
    char longitudeHemisphere = 0;
};
int ScanGgaLine(std::string_view line, TGgaFields& fields);

// An ODC record of a HydroBox log as "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf" reads it.
//   1 latitude degrees  2 latitude minutes  3 longitude degrees  4 longitude minutes  5 depth (m)
struct TOdcFields {
    int latitudeDegrees = 0;
    long double latitudeMinutes = 0;
    int longitudeDegrees = 0;
    long double longitudeMinutes = 0;
    long double depth = 0;
};
int ScanOdcLine(std::string_view line, TOdcFields& fields);

// A sound velocity profile line: "%d %f" (depth in whole metres, velocity in m/s) and "%*d %f".
int ScanProfileLine(std::string_view line, int& depth, float& velocity);
int ScanProfileVelocity(std::string_view line, float& velocity);

// The time stamp of a raw log line ("2024-03-07 094512034 $GPGGA,...") in milliseconds: the date
// word "YYYY-MM-DD" as a day count (no time zone) × 86,400,000 plus the milliseconds of the day from
// the nine digits "hhnnsszzz". False, with `ms` unchanged, when the date is not a real date or the
// time has an hour above 23, a minute or second above 59, or not nine digits.
bool ReadLogTime(std::string_view line, int64_t& ms);

} // namespace varnel
