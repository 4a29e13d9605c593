// Meridane's settings file through the INI class: every section and key, the crossed similarity
// pair, defaults, [UTM], failed writes.
#include "calculator/MeridaneSettings.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using varnel::TIniFile;
using varnel::TMeridaneSettings;

// Every text distinct, so a key read into the wrong place shows.
TMeridaneSettings Filled() {
    // closeToTray is left at its default. The first test finds no CloseToTray section after the
    // write.
    TMeridaneSettings s;
    s.affineFileName = "/data/affine points.txt";
    for (size_t i = 0; i < 6; ++i)
        s.affine[i] = QString("a%1").arg(i);
    s.similarityFileName = "/data/sim.txt";
    s.xso = "412000.5";
    s.yso = "4512000.25";
    s.rotation = "-0.000123";
    s.scale = "1.000045";
    // Each datum takes ten texts, with the name first and the inverse flattening last. The test
    // reads the green datum's InverseFlatening key back as "297".
    s.blueDatum = {"WGS84", "0", "0.1", "0.2", "0.3", "1", "2", "3", "6378137", "298.257223563"};
    s.greenDatum = {
        QString::fromUtf8("ED50 İĞ"), "1.2", "-0.1", "-0.2", "-0.3", "-87", "-98", "-121", "6378388", "297"};
    for (size_t i = 0; i < 8; ++i)
        s.datumNames[i] = QString("name%1").arg(i);
    for (size_t i = 0; i < 23; ++i)
        s.transformedValues[i] = QString("v%1").arg(i);
    s.activePageIndex = 5;
    s.sensorStringFormat = "DBT";
    s.zeroDepthClean = "T,0,";
    return s;
}

// A file that cannot be opened gives an empty array, so a missing file shows up as no sections
// rather than as an error.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary directory, so the INI file starts out absent.
class MeridaneSettings : public ::testing::Test {
  protected:
    QString Ini() const { return dir_.filePath("Meridane.INI"); }
    QTemporaryDir dir_;
};

TEST_F(MeridaneSettings, WrittenSectionsInOrderAndReadBack) {
    TIniFile ini(Ini());
    const TMeridaneSettings s = Filled();
    ASSERT_TRUE(varnel::WriteMeridaneSettings(ini, s));
    // Latin-1 decoding is enough for the ASCII section headers. The pattern needs \r before each
    // line end, so it also checks CRLF endings: a header ended by a bare LF would go unmatched.
    const QString text = QString::fromLatin1(FileBytes(Ini()));
    QStringList sections;
    for (const auto& m :
         QRegularExpression(R"(^\[(.*)\]\r$)", QRegularExpression::MultilineOption).globalMatch(text))
        sections << m.captured(1);
    EXPECT_EQ(sections, (QStringList{"Affine", "Similarity", "BlueDatum", "GreenDatum", "DatumNames",
                                     "TransformedValues", "Echolant", "PageControl"}));
    // The crossed pair: Scale holds the rotation, Rotation the scale.
    EXPECT_EQ(ini.ReadString("Similarity", "Scale", ""), "-0.000123");
    EXPECT_EQ(ini.ReadString("Similarity", "Rotation", ""), "1.000045");
    EXPECT_EQ(ini.ReadString("GreenDatum", "InverseFlatening", ""), "297");
    // UTMTNorthing holds the seventeenth transformed value, which is index 16.
    EXPECT_EQ(ini.ReadString("TransformedValues", "UTMTNorthing", ""), "v16");
    EXPECT_EQ(ini.ReadString("PageControl", "ActivePageIndex", ""), "5");
    // Neither CloseToTray nor UTM is written here; each has a writer of its own, tested below.
    EXPECT_FALSE(ini.SectionExists("CloseToTray"));
    EXPECT_FALSE(ini.SectionExists("UTM"));
    // Every written field must read back into a struct equal to the one written.
    EXPECT_EQ(varnel::ReadMeridaneSettings(ini), s);
}

TEST_F(MeridaneSettings, MissingKeysReadEmptyAndNumbersFallBackToTheirDefault) {
    // A file that does not exist reads as default settings.
    EXPECT_EQ(varnel::ReadMeridaneSettings(TIniFile(Ini())), TMeridaneSettings{});
    struct Case {
        const char* page;
        const char* tray;
        int index;
        bool checked;
    };
    // The page texts "abc" and "" both give page 0, and the blanks around " 7 " are dropped. The
    // tray flag is set for "1", "2" and " 1 ", and clear for "0" and "yes".
    const Case cases[] = {
        {"3", "1", 3, true},   {"abc", "0", 0, false},  {"12", "2", 12, true},
        {"", "yes", 0, false}, {" 7 ", " 1 ", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Every pass opens the same path anew and rewrites both keys, so no value carries over
        // from the case before.
        TIniFile ini(Ini());
        ASSERT_TRUE(ini.WriteString("PageControl", "ActivePageIndex", c.page));
        ASSERT_TRUE(ini.WriteString("CloseToTray", "CloseToTray", c.tray));
        const TMeridaneSettings s = varnel::ReadMeridaneSettings(ini);
        EXPECT_EQ(s.activePageIndex, c.index);
        EXPECT_EQ(s.closeToTray, c.checked);
    }
}

TEST_F(MeridaneSettings, AnOlderFileWithOtherCaseAndBlanksReads) {
    // Sections and keys match without case (ASCII: "i" and "I" pair under any locale), values lose
    // their surrounding blanks: the search text " 3 " comes back as "3".
    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SCALE holds 0.5 and comes back as the rotation, which is the crossed pair on reading. [utm]
    // gives only two of the five TM keys.
    f.write(
        "[similarity]\r\nSCALE=0.5\r\nrotation = 1.2\r\n[pagecontrol]\r\nACTIVEPAGEINDEX=4\r\n"
        "[Echolant]\r\nSensorStringFormat= 3 \r\n[utm]\r\nreferencelatidute=39 30\r\nSCALEFACTOR=0.9996\r\n"
        "[closetotray]\r\nclosetotray=1\r\n[bluedatum]\r\ndatumname=WGS84\r\ninverseflatening=298."
        "257223563\r\n");
    f.close();
    const TIniFile ini(Ini());
    const TMeridaneSettings s = varnel::ReadMeridaneSettings(ini);
    EXPECT_EQ(s.rotation, "0.5");
    EXPECT_EQ(s.scale, "1.2");
    EXPECT_EQ(s.activePageIndex, 4);
    EXPECT_EQ(s.sensorStringFormat, "3");
    EXPECT_TRUE(s.closeToTray);
    EXPECT_EQ(s.blueDatum.name, "WGS84");
    EXPECT_EQ(s.blueDatum.inverseFlattening, "298.257223563");
    // The three TM keys missing from the file read as empty texts.
    EXPECT_EQ(varnel::LoadTmParameters(ini), (varnel::TTmParameters{"", "39 30", "0.9996", "", ""}));
}

TEST_F(MeridaneSettings, TmParametersAndCloseToTrayWriteTheirOwnKeys) {
    TIniFile ini(Ini());
    // The empty ReferenceLatidute is still written: the section lists all five keys, in this
    // order.
    ASSERT_TRUE(varnel::SaveTmParameters(ini, {"33", "", "0.9996", "500000", "0"}));
    EXPECT_EQ(ini.ReadSection("UTM"), (QStringList{"CentralMeridian", "ReferenceLatidute", "ScaleFactor",
                                                   "FalseEasting", "FalseNorthing"}));
    EXPECT_EQ(varnel::LoadTmParameters(ini), (varnel::TTmParameters{"33", "", "0.9996", "500000", "0"}));
    // The flag is written as "1" for true and "0" for false.
    ASSERT_TRUE(varnel::WriteCloseToTray(ini, true));
    EXPECT_EQ(ini.ReadString("CloseToTray", "CloseToTray", ""), "1");
    ASSERT_TRUE(varnel::WriteCloseToTray(ini, false));
    EXPECT_EQ(ini.ReadString("CloseToTray", "CloseToTray", ""), "0");
    // A close's write leaves both sections alone.
    ASSERT_TRUE(varnel::WriteMeridaneSettings(ini, Filled()));
    EXPECT_EQ(ini.ReadString("UTM", "CentralMeridian", ""), "33");
    EXPECT_EQ(ini.ReadString("CloseToTray", "CloseToTray", ""), "0");
}

TEST_F(MeridaneSettings, EveryWriterReportsAFileThatCannotBeWritten) {
    // A folder in the file's place (the tests may run as root, which ignores permissions).
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Meridane.INI"));
    TIniFile ini(Ini());
    // Each writer reports the failure by returning false.
    EXPECT_FALSE(varnel::WriteMeridaneSettings(ini, Filled()));
    EXPECT_FALSE(varnel::WriteCloseToTray(ini, true));
    EXPECT_FALSE(varnel::SaveTmParameters(ini, {"33", "0", "1", "0", "0"}));
    // The failed writes leave the folder in place.
    EXPECT_TRUE(QFileInfo(Ini()).isDir());
}

} // namespace
