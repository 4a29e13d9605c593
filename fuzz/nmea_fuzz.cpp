// Drives the NMEA receiver's line cutter and decoder: the input arrives in two chunks (cut where its
// first byte says) through LineBuffer and ProcessBuffer, then each line goes to the NMEA unit's
// DecodeNmeaSentence, ApplyNmeaSentence, SplitNmeaFields, ReadGgaFields and NmeaCoordToDegrees and to
// DispatchSentence. Asserts that raised lines are trimmed, non-empty and hold no line feed and come with
// the decoding of their text, that the buffer stays within its 4096 bytes, that only a line starting
// with '$' decodes, that fields number one more than the delimiters, and that the decoded values are
// numbers.
#include "FuzzSupport.h"
#include "hydro/NmeaDecoding.h"
#include "positioning/VarnelSerialGPS.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = std::min<std::size_t>(data[0], bytes.size());

    TVarnelSerialGPS gps;
    std::vector<std::string> lines;
    std::vector<TNmeaType> types;
    gps.OnNewCommand = [&](QObject*, const std::string& line, const TNmeaSentence& sentence) {
        lines.push_back(line);
        types.push_back(sentence.Type);
    };
    gps.OnPosition3DChange = [](QObject*, long double, long double, long double) {};
    gps.OnSpeedChange = [](QObject*, long double) {};
    for (std::string_view chunk : {bytes.substr(0, cut), bytes.substr(cut)}) {
        gps.LineBuffer.append(chunk);
        gps.ProcessBuffer();
        Check(gps.LineBuffer.size() <= 4096, "the line buffer stays within 4096 bytes");
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        Check(!line.empty(), "no empty line is raised");
        Check(line.find('\n') == std::string::npos, "a raised line holds no line feed");
        Check(static_cast<unsigned char>(line.front()) > ' ' && static_cast<unsigned char>(line.back()) > ' ',
              "a raised line is trimmed");
        (void)NmeaChecksumOk(line);
        const TNmeaSentence sentence = DecodeNmeaSentence(line);
        Check(sentence.Type == types[i], "a raised line comes with the decoding of its text");
        Check(sentence.Type == TNmeaType::None || line[0] == '$', "only a line starting with '$' decodes");
        Check(!sentence.Complete || sentence.Type != TNmeaType::None, "a complete sentence has a type");
        gps.DispatchSentence(sentence);
        TNmeaState state;
        ApplyNmeaSentence(sentence, state);
        Check(!std::isnan(state.Latitude) && !std::isnan(state.Speed) && !std::isnan(state.Course),
              "values taken from one sentence");
        const auto fields = SplitNmeaFields(line, ',');
        Check(fields.size() == static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1,
              "one field more than delimiters");
        if (fields.size() >= 3) (void)NmeaCoordToDegrees(fields[1], fields[2]);
        const TGgaSentence gga = ReadGgaFields(fields);
        for (std::string_view field :
             {gga.Time, gga.Latitude, gga.LatitudeHemisphere, gga.Longitude, gga.LongitudeHemisphere,
              gga.Quality, gga.Satellites, gga.Hdop, gga.Altitude, gga.Separation})
            Check(field.empty() || (field.data() >= line.data() &&
                                    field.data() + field.size() <= line.data() + line.size()),
                  "a GGA field lies in its line");
    }
    Check(!std::isnan(gps.Latitude) && !std::isnan(gps.Longitude) && !std::isnan(gps.Speed),
          "decoded values");
    return 0;
}
