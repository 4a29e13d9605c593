// Drives the INI reader on a file of the input's bytes: the section list, each section's keys and
// values, the typed readers, then one write. Asserts that every listed section and key exists, and
// that writing a new key reads back as written and leaves every value read before as it was.
#include "FuzzSupport.h"
#include "platform/IniFile.h"

#include <QList>
#include <QPair>
#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = varnel::fuzz::ScratchFile("fuzz.ini", reinterpret_cast<const char*>(data), size);
    TIniFile ini(path);
    struct Entry {
        QString section, key, value;
    };
    QList<Entry> seen;
    const QStringList sections = ini.ReadSections();
    for (qsizetype i = 0; i < sections.size() && i < 8; ++i) {
        const QString& section = sections[i];
        Check(ini.SectionExists(section), "a listed section exists");
        const QStringList keys = ini.ReadSection(section);
        Check(ini.ReadSectionValues(section).size() >= keys.size(), "a value line per key");
        for (qsizetype k = 0; k < keys.size() && k < 16; ++k) {
            Check(ini.ValueExists(section, keys[k]), "a listed key exists");
            const QString value = ini.ReadString(section, keys[k], QStringLiteral("\x01"));
            // The file's value may be the default text itself: a second default tells them apart.
            Check(value != QStringLiteral("\x01") ||
                      ini.ReadString(section, keys[k], QStringLiteral("\x02")) == value,
                  "a listed key has a value");
            Check(value == value.trimmed() || value.isEmpty(), "values are trimmed");
            (void)ini.ReadInteger(section, keys[k], 0);
            (void)ini.ReadFloat(section, keys[k], 0);
            seen.append({section, keys[k], value});
        }
    }
    // A new key in the first section (or a new section), with a value the file brought.
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    const QString value = seen.isEmpty() ? QStringLiteral("1") : seen.last().value;
    if (!ini.ValueExists(section, QStringLiteral("FuzzKey")) && !section.contains(QLatin1Char(']'))) {
        Check(ini.WriteString(section, QStringLiteral("FuzzKey"), value), "the write succeeds");
        // A line break in a value is written as a blank (a lone CR can sit inside a line of the file).
        QString written = value;
        written.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        Check(ini.ReadString(section, QStringLiteral("FuzzKey"), QString()) == written.trimmed(),
              "a written value reads back");
        for (const Entry& e : seen)
            Check(ini.ReadString(e.section, e.key, QStringLiteral("\x01")) == e.value,
                  "a write keeps other values");
    }
    return 0;
}
