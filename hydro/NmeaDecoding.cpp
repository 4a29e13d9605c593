#include "hydro/NmeaDecoding.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace varnel {

namespace {

constexpr long double kKnotsToKmh = 1.852L;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

using TFields = std::vector<std::string_view>;

void DecodeGGA(const TFields& f, TNmeaState& s) {
    const TGgaSentence g = ReadGgaFields(f);
    const double latitude = static_cast<double>(NmeaCoordToDegrees(g.Latitude, g.LatitudeHemisphere));
    const double longitude = static_cast<double>(NmeaCoordToDegrees(g.Longitude, g.LongitudeHemisphere));
    if (!g.Quality.empty()) s.FixQuality = StrToIntDef(g.Quality, 0);
    if (!g.Satellites.empty()) s.Satellites = StrToIntDef(g.Satellites, 0);
    double altitude = s.Altitude;
    if (!g.Altitude.empty()) altitude = static_cast<double>(StrToFloatDef(g.Altitude, 0));
    if (latitude != s.Latitude || longitude != s.Longitude || altitude != s.Altitude) {
        s.Latitude = latitude;
        s.Longitude = longitude;
        s.Altitude = altitude;
        s.PositionChanged();
    }
}

// $GPRMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,x.x,x.x,ddmmyy,x.x,a
// 1 time  2 status  3-6 position  7 speed (knots)  8 course  9 date  10-11 magnetic variation
void DecodeRMC(const TFields& f, TNmeaState& s) {
    if (!f[7].empty()) {
        const double speed = static_cast<double>(StrToFloatDef(f[7], 0) * kKnotsToKmh);
        if (speed != s.Speed) {
            s.Speed = speed;
            s.SpeedChanged();
        }
    }
    if (!f[8].empty()) s.Course = static_cast<double>(StrToFloatDef(f[8], 0));
}

// $GPVTG,x.x,T,x.x,M,x.x,N,x.x,K
// 1-2 course true  3-4 course magnetic  5-6 speed (knots)  7-8 speed (km/h)
void DecodeVTG(const TFields& f, TNmeaState& s) {
    if (!f[1].empty()) s.Course = static_cast<double>(StrToFloatDef(f[1], 0));
    if (!f[7].empty()) {
        const double speed = static_cast<double>(StrToFloatDef(f[7], 0));
        if (speed != s.Speed) {
            s.Speed = speed;
            s.SpeedChanged();
        }
    }
}

// Sentence type (after '$' and the two-letter talker), the fields a handler needs (field 0, the
// address, counted), and the handler. ZDA, GSA and all others: nothing.
struct TNmeaHandler {
    std::string_view type;
    size_t minFields;
    void (*decode)(const TFields&, TNmeaState&);
};

constexpr TNmeaHandler kHandlers[] = {
    {"GGA", 10, DecodeGGA},
    {"RMC", 9, DecodeRMC},
    {"VTG", 8, DecodeVTG},
};

} // namespace

std::vector<std::string_view> SplitNmeaFields(std::string_view s, char delimiter) {
    std::vector<std::string_view> fields;
    fields.reserve(static_cast<size_t>(std::count(s.begin(), s.end(), delimiter)) + 1);
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(delimiter, start);
        if (end == std::string_view::npos) {
            fields.push_back(s.substr(start));
            return fields;
        }
        fields.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

unsigned char NmeaChecksum(std::string_view text) {
    unsigned char sum = 0;
    for (char c : text)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

std::string NmeaChecksumHex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const unsigned char sum = NmeaChecksum(text);
    return {kDigits[sum >> 4], kDigits[sum & 0x0F]};
}

bool NmeaChecksumOk(std::string_view line) {
    const size_t star = line.find('*');
    if (star == std::string_view::npos) return true;
    const std::string_view digits = line.substr(star + 1);
    if (digits.size() != 2) return false;
    const int high = HexValue(digits[0]);
    const int low = HexValue(digits[1]);
    if (high < 0 || low < 0) return false;
    const size_t begin = !line.empty() && (line[0] == '$' || line[0] == '!') ? 1 : 0;
    return NmeaChecksum(line.substr(begin, star - begin)) == (high << 4 | low);
}

TGgaSentence ReadGgaFields(const std::vector<std::string_view>& fields) {
    const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
    return {field(1), field(2), field(3), field(4), field(5),
            field(6), field(7), field(8), field(9), field(11)};
}

long double NmeaCoordToDegrees(std::string_view value, std::string_view hemisphere) {
    if (value.empty()) return 0;
    const size_t dot = value.find('.');
    if (dot == std::string_view::npos || dot + 1 < 3) return 0; // 1-based position below 3
    const size_t degreeDigits = (hemisphere == "E" || hemisphere == "W") ? 3 : 2;
    const long double degrees = StrToFloatDef(value.substr(0, degreeDigits), 0);
    const long double minutes = StrToFloatDef(value.substr(std::min(degreeDigits, value.size())), 0);
    long double result = degrees + minutes / 60;
    if (hemisphere == "S" || hemisphere == "W") result = -result;
    return result;
}

void DecodeNmeaSentence(std::string_view line, TNmeaState& state) {
    // A bit error on the line must not move the vessel: a wrong checksum means no decoding.
    if (!NmeaChecksumOk(line)) return;
    const std::string_view sentence = line.substr(0, line.find('*'));
    if (sentence.size() < 6) return;
    const std::string_view type = sentence.substr(3, 3); // after '$' and the talker
    for (const TNmeaHandler& handler : kHandlers) {
        if (handler.type != type) continue;
        try {
            const TFields fields = SplitNmeaFields(sentence);
            if (fields.size() >= handler.minFields) handler.decode(fields, state);
        } catch (...) {
        }
        return;
    }
}

} // namespace varnel
