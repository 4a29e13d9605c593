/*
 * Tests TIniFile against real files in a temporary folder, comparing the exact bytes on disk after
 * each write. Put writes raw bytes before a TIniFile is built on them, and Bytes reads the whole
 * file back. Together the cases show that lines end in CRLF, that lines already there are kept as
 * written, and that section and key names match without regard to padding or ASCII case.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

class IniFile : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // This member must stay declared after dir, because members are initialised in declaration
    // order and the path is taken from dir.
    QString path = dir.filePath("Test.INI");

    QByteArray Bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Put(const QByteArray& bytes) {
        QFile f(path);
        // A fatal assertion inside a helper returns only from Put, so the test itself goes on
        // running after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("TERMINAL", "Port", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("TERMINAL", "Baud", 9600), 9600);
    // A missing file gives each read its default, and the section does not exist until something
    // is written to it.
    EXPECT_FALSE(ini.SectionExists("TERMINAL"));
    ASSERT_TRUE(ini.WriteString("TERMINAL", "Port", "/dev/ttyUSB0"));
    EXPECT_EQ(Bytes(), "[TERMINAL]\r\nPort=/dev/ttyUSB0\r\n");
}

TEST_F(IniFile, PaddedKeysWrittenAsGivenAndReadBare) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("TERMINAL", QString("Port").leftJustified(15), "COM3"));
    // The key is written with its padding, just as it was given.
    EXPECT_EQ(Bytes(), "[TERMINAL]\r\nPort           =COM3\r\n");
    EXPECT_EQ(ini.ReadString("TERMINAL", QString("Port").leftJustified(11), ""), "COM3");
    // Both names are trimmed and case-folded before matching, so a padded or lower-case request
    // still finds the padded key.
    EXPECT_EQ(ini.ReadString(" terminal ", "port", ""), "COM3");
    // Rewriting with a bare key replaces the padded line.
    ASSERT_TRUE(ini.WriteString("TERMINAL", "Port", "COM4"));
    // The whole line is replaced, so the padding before the equals sign is gone.
    EXPECT_EQ(Bytes(), "[TERMINAL]\r\nPort=COM4\r\n");
}

// Under a Turkish locale a locale-aware upper case of "i" is not "I": matching must fold ASCII only.
TEST_F(IniFile, CaseInsensitiveMatchIgnoresTheLocale) {
    Put("[navigation_settings]\r\ninterval=250\r\nID=7\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("NAVIGATION_SETTINGS", "INTERVAL", 0), 250);
    EXPECT_EQ(ini.ReadInteger("Navigation_Settings", "id", 0), 7);
    EXPECT_TRUE(ini.ValueExists("NAVIGATION_SETTINGS", "Id"));
    ASSERT_TRUE(ini.WriteInteger("NAVIGATION_SETTINGS", "INTERVAL", 500));
    // The rewritten key takes the case given to the write, while the section header keeps its case
    // from the file.
    EXPECT_EQ(Bytes(), "[navigation_settings]\r\nINTERVAL=500\r\nID=7\r\n");
}

TEST_F(IniFile, RewritesInPlaceAndAppendsNewKeysToTheirSection) {
    Put("; settings\n[A]\nx = 1\ny=2\n\n[B]\nz=3\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1"); // values and keys trimmed
    ASSERT_TRUE(ini.WriteString("A", "y", "20"));
    ASSERT_TRUE(ini.WriteString("A", "w", "new"));
    ASSERT_TRUE(ini.WriteBool("C", "on", true));
    // The comment line, the spacing in "x = 1" and the blank line are all kept, but their LF
    // endings become CRLF. The new key w goes after A's last key, and the new section C goes at
    // the end of the file.
    EXPECT_EQ(Bytes(), "; settings\r\n[A]\r\nx = 1\r\ny=20\r\nw=new\r\n\r\n[B]\r\nz=3\r\n[C]\r\non=1\r\n");
    EXPECT_EQ(ini.ReadSection("A"), QStringList({"x", "y", "w"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList({"x=1", "y=20", "w=new"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"A", "B", "C"}));
}

TEST_F(IniFile, BooleansIntegersAndFloats) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteBool("S", "a", true));
    ASSERT_TRUE(ini.WriteBool("S", "b", false));
    ASSERT_TRUE(ini.WriteFloat("S", "f", 0.1));
    ASSERT_TRUE(ini.WriteString("S", "bad", "abc"));
    EXPECT_EQ(Bytes(), "[S]\r\na=1\r\nb=0\r\nf=0.1\r\nbad=abc\r\n");
    EXPECT_TRUE(ini.ReadBool("S", "a", false));
    EXPECT_FALSE(ini.ReadBool("S", "b", true));
    // "abc" is not a number, so ReadBool returns the default.
    EXPECT_TRUE(ini.ReadBool("S", "bad", true)); // not a number: the default
    EXPECT_EQ(ini.ReadInteger("S", "bad", -1), -1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 0.1);
}

TEST_F(IniFile, ValuesNeverCarryLineBreaks) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("S", "k", "one\r\ntwo"));
    ASSERT_TRUE(ini.WriteString("S", "next", "x"));
    // The CR and the LF each become a space, which leaves two spaces and one line for the key.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "one  two");
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"k", "next"}));
}

TEST_F(IniFile, EraseSectionAndDeleteKey) {
    Put("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    TIniFile ini(path);
    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    ASSERT_TRUE(ini.EraseSection("b"));
    // Both names match case-insensitively, and erasing B removes its header together with its
    // keys.
    EXPECT_EQ(Bytes(), "[A]\r\ny=2\r\n");
}

TEST_F(IniFile, AnsiTextAndPermissionsKept) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("S", "name", QString::fromUtf8("İğş")));
    // Each of the three characters is stored as a single byte rather than as UTF-8, and reading
    // decodes the bytes back to the same string.
    EXPECT_EQ(Bytes(), QByteArray("[S]\r\nname=\xDD\xF0\xFE\r\n"));
    EXPECT_EQ(ini.ReadString("S", "name", ""), QString::fromUtf8("İğş"));

    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(ini.WriteString("S", "name", "x"));
    // The mask drops Qt's Owner flags and keeps the User, Group and Other ones, so the rewrite
    // must leave the file readable and writable by its user only.
    EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
}

TEST_F(IniFile, FailedWriteReportsFalse) {
    TIniFile ini(dir.filePath("missing/folder/Test.INI"));
    // The folder does not exist, so the write fails and reports false.
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
}

} // namespace
