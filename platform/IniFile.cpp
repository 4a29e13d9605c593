/*
 * TIniFile holds only a file name. Every call reloads the whole file into an IniText, a list of
 * lines parsed as section headers, key lines or other text. Writes edit that list and save it
 * whole through WriteWholeFile, keeping the file's permissions. Comments and blank lines are
 * written back verbatim. Sections and keys match after trimming, ignoring ASCII case, and the
 * first match wins.
 */
#include "platform/IniFile.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QFile>

namespace varnel {
namespace {

// text is the line exactly as read and is what Save writes back; name and value are trimmed copies
// used only for lookups.
struct IniLine {
    QString text;
    bool isSection = false;
    QString name;  // section name, or key
    QString value; // for key lines
    bool isKey = false;
};

struct IniText {
    QList<IniLine> lines;

    static IniText Load(const QString& fileName) {
        IniText ini;
        QFile f(fileName);
        // A missing or unreadable file gives no lines, so reads return their defaults and a write
        // creates the file holding only its section.
        if (!f.open(QIODevice::ReadOnly)) return ini;
        const QByteArray bytes = f.readAll();
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype nl = bytes.indexOf('\n', start);
            qsizetype end = nl < 0 ? bytes.size() : nl;
            // Drops the CR of a CR LF ending. A final line without a line break is still read, and
            // a trailing line break adds no empty line: "a\r\nb\r\n" gives "a" and "b".
            qsizetype stop = (end > start && bytes[end - 1] == '\r') ? end - 1 : end;
            ini.lines.append(Parse(AnsiToString(QByteArrayView(bytes).sliced(start, stop - start))));
            start = end + 1;
        }
        return ini;
    }

    static IniLine Parse(const QString& text) {
        IniLine line;
        line.text = text;
        const QString t = text.trimmed();
        // A header needs '[' as its first non-blank character and a ']' after it; "[abc" falls
        // through to the key test.
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close > 0) {
                line.isSection = true;
                line.name = t.mid(1, close - 1).trimmed();
                return line;
            }
        }
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". A line without
        // '=' is neither a header nor a key.
        const qsizetype eq = text.indexOf(u'=');
        if (eq >= 0) {
            line.isKey = true;
            line.name = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
        return line;
    }

    // First line of the section's header, or -1.
    qsizetype FindSection(const QString& section) const {
        const QString s = section.trimmed();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].isSection && SameTextAscii(lines[i].name, s)) return i;
        return -1;
    }

    // One past the section's last line.
    qsizetype SectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        // A section runs up to the next header, including blank and other lines.
        while (i < lines.size() && !lines[i].isSection)
            ++i;
        return i;
    }

    qsizetype FindKey(qsizetype header, const QString& key) const {
        const QString k = key.trimmed();
        const qsizetype end = SectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (lines[i].isKey && SameTextAscii(lines[i].name, k)) return i;
        return -1;
    }

    // The key lines of a section, in file order.
    QList<const IniLine*> Keys(const QString& section) const {
        // The pointers point into `lines` and stay valid only while this IniText lives.
        QList<const IniLine*> keys;
        const qsizetype s = FindSection(section);
        if (s < 0) return keys;
        for (qsizetype i = s + 1; i < SectionEnd(s); ++i)
            if (lines[i].isKey) keys.append(&lines[i]);
        return keys;
    }

    bool Save(const QString& fileName) const {
        QByteArray out;
        for (const IniLine& line : lines) {
            out += StringToAnsi(line.text);
            out += "\r\n";
        }
        // An existing file's permissions are carried over; for a new file an empty set is passed.
        const QFileDevice::Permissions previous =
            QFile::exists(fileName) ? QFile::permissions(fileName) : QFileDevice::Permissions();
        return WriteWholeFile(fileName, out, nullptr, nullptr, previous);
    }
};

QString OneLine(const QString& text) {
    QString s = text;
    // Line breaks become spaces so that a key or value cannot split into extra lines.
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

char16_t FoldAscii(char16_t c) {
    // Only a to z are folded; other letters must match exactly.
    return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

} // namespace

bool SameTextAscii(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i].unicode()) != FoldAscii(b[i].unicode())) return false;
    return true;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const IniText ini = IniText::Load(fileName_);
    const qsizetype s = ini.FindSection(section);
    if (s < 0) return def;
    const qsizetype k = ini.FindKey(s, key);
    return k < 0 ? def : ini.lines[k].value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    return StrToIntDef(ReadString(section, key, QString()).toStdString(), def);
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
    return static_cast<double>(StrToFloatDef(ReadString(section, key, QString()).toStdString(), def));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    // The bool is stored as an integer, so any non-zero value, for example "2", reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    IniText ini = IniText::Load(fileName_);
    const QString line = OneLine(key) + u'=' + OneLine(value);
    qsizetype s = ini.FindSection(section);
    if (s < 0) {
        // A missing section is appended at the end of the file, together with the key.
        ini.lines.append(IniText::Parse(u'[' + OneLine(section) + u']'));
        ini.lines.append(IniText::Parse(line));
        return ini.Save(fileName_);
    }
    const qsizetype k = ini.FindKey(s, key);
    if (k >= 0) {
        // The whole line is replaced, so "Name = x" written with key "name" becomes "name=y".
        ini.lines[k] = IniText::Parse(line);
    } else {
        // After the section's last non-blank line.
        qsizetype at = ini.SectionEnd(s);
        // The search steps back over trailing blank lines to keep the gap before the next header.
        // For [A], k=1, a blank line and [B], the end is 3, the blank at index 2 is skipped, and
        // the key is inserted at 2.
        while (at > s + 1 && ini.lines[at - 1].text.trimmed().isEmpty())
            --at;
        ini.lines.insert(at, IniText::Parse(line));
    }
    return ini.Save(fileName_);
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    return WriteString(section, key, QString::fromStdString(FloatToStr(value)));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    return IniText::Load(fileName_).FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    const IniText ini = IniText::Load(fileName_);
    const qsizetype s = ini.FindSection(section);
    return s >= 0 && ini.FindKey(s, key) >= 0;
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    for (const IniLine& line : IniText::Load(fileName_).lines)
        if (line.isSection) names.append(line.name);
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    const IniText ini = IniText::Load(fileName_);
    for (const IniLine* line : ini.Keys(section))
        keys.append(line->name);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    QStringList values;
    const IniText ini = IniText::Load(fileName_);
    for (const IniLine* line : ini.Keys(section))
        values.append(line->name + u'=' + line->value);
    return values;
}

bool TIniFile::EraseSection(const QString& section) {
    IniText ini = IniText::Load(fileName_);
    const qsizetype s = ini.FindSection(section);
    // A missing section counts as erased, and nothing is written.
    if (s < 0) return true;
    // Removes the header and every line up to the next header, comments and blank lines included.
    ini.lines.remove(s, ini.SectionEnd(s) - s);
    return ini.Save(fileName_);
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
    IniText ini = IniText::Load(fileName_);
    const qsizetype s = ini.FindSection(section);
    if (s < 0) return true;
    const qsizetype k = ini.FindKey(s, key);
    if (k < 0) return true;
    // Only the first matching key line is removed.
    ini.lines.remove(k);
    return ini.Save(fileName_);
}

} // namespace varnel
