#include "hydro/NmeaDecoding.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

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

// Field `i`, or the empty field beyond the sentence's end.
std::string_view Field(const TFields& f, size_t i) {
    return i < f.size() ? f[i] : std::string_view();
}

// The receiver's reading: none for an empty field, 0 for one that does not convert.
std::optional<double> Lenient(std::string_view field, long double scale = 1) {
    if (field.empty()) return std::nullopt;
    return static_cast<double>(StrToFloatDef(field, 0) * scale);
}

std::optional<int> LenientInt(std::string_view field) {
    if (field.empty()) return std::nullopt;
    return StrToIntDef(field, 0);
}

// Sondara's reading: a field holding a finite number and nothing else (blanks around allowed); empty or
// other text: none.
std::optional<double> Number(std::string_view field) {
    long double value = 0;
    if (field.empty() || !TryStrToFloat(field, value)) return std::nullopt;
    // Finite as a double too: "1E666" is a finite long double but an infinite double.
    const double number = static_cast<double>(value);
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> NotNegative(std::optional<double> speed) {
    return speed && *speed >= 0 ? speed : std::nullopt;
}

// $GPGGA,hhmmss.ss,llll.ll,a,yyyyy.yy,a,q,ss,h.h,a.a,M,g.g,M,,
// 1 time  2-3 latitude  4-5 longitude  6 fix quality  7 satellites  8 HDOP  9-10 altitude
// 11-12 geoid separation  13 age of corrections  14 station
void ReadGGA(const TFields& f, TNmeaSentence& s) {
    const TGgaSentence g = ReadGgaFields(f);
    const auto quality = Number(g.Quality);
    const auto altitude = Number(g.Altitude);
    const auto separation = Number(g.Separation);
    if (quality && *quality == 4 && altitude && separation) s.RTKAntennaHeight = *altitude + *separation;
    if (!s.Complete) return;
    s.Latitude = NmeaCoordToDegrees(g.Latitude, g.LatitudeHemisphere);
    s.Longitude = NmeaCoordToDegrees(g.Longitude, g.LongitudeHemisphere);
    s.FixQuality = LenientInt(g.Quality);
    s.Satellites = LenientInt(g.Satellites);
    s.Altitude = Lenient(g.Altitude);
}

void ApplyGGA(const TNmeaSentence& g, TNmeaState& s) {
    const double latitude = static_cast<double>(g.Latitude);
    const double longitude = static_cast<double>(g.Longitude);
    if (g.FixQuality) s.FixQuality = *g.FixQuality;
    if (g.Satellites) s.Satellites = *g.Satellites;
    const double altitude = g.Altitude.value_or(s.Altitude);
    if (latitude != s.Latitude || longitude != s.Longitude || altitude != s.Altitude) {
        s.Latitude = latitude;
        s.Longitude = longitude;
        s.Altitude = altitude;
        s.PositionChanged();
    }
}

void StoreSpeed(const std::optional<double>& speed, TNmeaState& s) {
    if (speed && *speed != s.Speed) {
        s.Speed = *speed;
        s.SpeedChanged();
    }
}

// $GPRMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,x.x,x.x,ddmmyy,x.x,a
// 1 time  2 status  3-6 position  7 speed (knots)  8 course  9 date  10-11 magnetic variation
void ReadRMC(const TFields& f, TNmeaSentence& s) {
    s.SpeedKnots = NotNegative(Number(Field(f, 7)));
    if (!s.Complete) return;
    s.Speed = Lenient(f[7], kKnotsToKmh);
    s.Course = Lenient(f[8]);
}

void ApplyRMC(const TNmeaSentence& r, TNmeaState& s) {
    StoreSpeed(r.Speed, s);
    if (r.Course) s.Course = *r.Course;
}

// $GPVTG,x.x,T,x.x,M,x.x,N,x.x,K
// 1-2 course true  3-4 course magnetic  5-6 speed (knots)  7-8 speed (km/h)
void ReadVTG(const TFields& f, TNmeaSentence& s) {
    s.SpeedKnots = NotNegative(Number(Field(f, 5)));
    if (!s.Complete) return;
    s.Course = Lenient(f[1]);
    s.Speed = Lenient(f[7]);
}

void ApplyVTG(const TNmeaSentence& v, TNmeaState& s) {
    if (v.Course) s.Course = *v.Course;
    StoreSpeed(v.Speed, s);
}

// $HEHDT,x.x,T
// 1 heading (degrees true)  2 T
void ReadHDT(const TFields& f, TNmeaSentence& s) {
    s.Heading = Number(Field(f, 1));
}

// Sentence type (after '$' and the two-letter talker), the fields the receiver's state needs (field 0,
// the address, counted; 0: none), the reading of the fields and the receiver's taking of the values.
// ZDA, GSA and all others: nothing.
struct TSentenceDecoder {
    std::string_view type;
    TNmeaType id;
    size_t receiverFields;
    void (*read)(const TFields&, TNmeaSentence&);
    void (*apply)(const TNmeaSentence&, TNmeaState&);
};

constexpr TSentenceDecoder kDecoders[] = {
    {"GGA", TNmeaType::GGA, 10, ReadGGA, ApplyGGA},
    {"RMC", TNmeaType::RMC, 9, ReadRMC, ApplyRMC},
    {"VTG", TNmeaType::VTG, 8, ReadVTG, ApplyVTG},
    {"HDT", TNmeaType::HDT, 0, ReadHDT, nullptr},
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

TNmeaSentence DecodeNmeaSentence(std::string_view line) {
    TNmeaSentence out;
    if (line.empty() || line[0] != '$') return out;
    // A bit error on the line must not move the vessel: a wrong checksum means no decoding.
    if (!NmeaChecksumOk(line)) return out;
    const std::string_view sentence = line.substr(0, line.find('*'));
    if (sentence.size() < 6) return out;
    const std::string_view type = sentence.substr(3, 3); // after '$' and the talker
    for (const TSentenceDecoder& decoder : kDecoders) {
        if (decoder.type != type) continue;
        const TFields fields = SplitNmeaFields(sentence);
        out.Type = decoder.id;
        out.Complete = decoder.apply && fields.size() >= decoder.receiverFields;
        decoder.read(fields, out);
        break;
    }
    return out;
}

void ApplyNmeaSentence(const TNmeaSentence& sentence, TNmeaState& state) {
    if (!sentence.Complete) return;
    for (const TSentenceDecoder& decoder : kDecoders) {
        if (decoder.id != sentence.Type) continue;
        try {
            decoder.apply(sentence, state);
        } catch (...) {
        }
        return;
    }
}

} // namespace varnel
