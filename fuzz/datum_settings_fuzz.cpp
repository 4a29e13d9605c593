// Drives Meridane's datum file reader (ParseDatumFile) and settings readers (ReadMeridaneSettings,
// LoadTmParameters through TIniFile on a file of the input's bytes). Asserts round trips: a datum's
// bytes read back to the same fields once the first write has put them in the code page, and the
// settings and TM parameters written to a new file read back as they were read (a lone CR in a value
// comes back a blank), and a second write changes nothing; the round trip runs only when anything was
// read, since the INI class opens the file at every key.
#include "FuzzSupport.h"
#include "calculator/DatumFile.h"
#include "calculator/MeridaneSettings.h"
#include "platform/IniFile.h"

#include <QFile>
#include <cstdint>
#include <utility>

using namespace varnel;
using varnel::fuzz::Check;

namespace {

// The settings and TM parameters written to a new scratch file and read back.
std::pair<TMeridaneSettings, TTmParameters> RoundTrip(const TMeridaneSettings& settings,
                                                      const TTmParameters& tm, const char* name) {
    const QString path = varnel::fuzz::ScratchPath(name);
    QFile::remove(path);
    TIniFile out(path);
    Check(WriteMeridaneSettings(out, settings), "settings written");
    Check(WriteCloseToTray(out, settings.closeToTray), "close to tray written");
    Check(SaveTmParameters(out, tm), "TM parameters written");
    return {ReadMeridaneSettings(out), LoadTmParameters(out)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);

    // Characters outside the code page become '?' on the first write; from then on it is stable.
    const DatumDefinition datum = ParseDatumFile(QByteArrayView(bytes, static_cast<qsizetype>(size)));
    const DatumDefinition written = ParseDatumFile(DatumFileBytes(datum));
    Check(ParseDatumFile(DatumFileBytes(written)) == written, "a datum file reads back as written");
    Check(DatumFromFileLines(DatumFileLines(written)) == written, "a datum's lines read back");

    const QString in = varnel::fuzz::ScratchFile("in.ini", bytes, size);
    const TIniFile ini(in);
    const TMeridaneSettings settings = ReadMeridaneSettings(ini);
    const TTmParameters tm = LoadTmParameters(ini);
    // Some hundred file operations: only when the reader found anything.
    if (settings == TMeridaneSettings{} && tm == TTmParameters{}) return 0;

    // The INI reader keeps a lone CR inside a value, the writer stores it as a blank: with one in
    // the input the first round trip may change values, the second none.
    const auto [settings1, tm1] = RoundTrip(settings, tm, "out1.ini");
    bool loneCr = false;
    for (std::size_t i = 0; i < size && !loneCr; ++i)
        loneCr = bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n');
    if (!loneCr) {
        Check(settings1 == settings, "settings read back as written");
        Check(tm1 == tm, "TM parameters read back as written");
    }
    const auto [settings2, tm2] = RoundTrip(settings1, tm1, "out2.ini");
    Check(settings2 == settings1 && tm2 == tm1, "settings written twice read back the same");
    return 0;
}
