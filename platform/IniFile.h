// INI files with Windows behaviour: sections and keys matched case-insensitively (ASCII folding)
// with surrounding blanks ignored, values trimmed, a key rewritten where it stands, a new key
// appended to its section, a missing file read as empty, booleans written "1"/"0", Windows-1254
// text with CR LF. Every call opens the file anew; a write is a whole-file write (WriteWholeFile): a
// temporary file and a rename that keeps the file's permissions, a named pipe or a device in place.
#pragma once

#include <QString>
#include <QStringList>

namespace varnel {

class TIniFile {
  public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The value converted with StrToIntDef / StrToFloatDef; def when missing or not a number.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;
    // ReadInteger(...) != 0.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Writes return false when the file cannot be written; the previous file then stays as it was.
    // The key is written as given (padding included); a line break in a value becomes a blank.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteFloat(const QString& section, const QString& key, double value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    // The keys of a section, trimmed, in file order.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section, trimmed, in file order.
    QStringList ReadSectionValues(const QString& section) const;

    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

  private:
    QString fileName_;
};

// ASCII-only case folding and comparison, independent of the locale.
bool SameTextAscii(QStringView a, QStringView b);

} // namespace varnel
