// The geodesy header file, the settings summary lines and the display values, without the window.
#include "survey/GeodeticSettings.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace varnel;

namespace {

class GeodesyLogTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QDateTime now{QDate(2024, 5, 1), QTime(9, 5, 30, 7)};
};

// Two writes for the same day, an hour apart, give the title and rule once, then one session
// header and block per write; the header stamps the time as hhmmsszzz, so 09:05:30.007 gives
// "090530007" and the second write "100530007".
TEST_F(GeodesyLogTest, TwoStartsInOneDayGiveTheTitleOnceAndTwoBlocks) {
    TIniFile ini(dir.filePath("Sondara.INI"));
    const QString g = GeodeticSection();
    ini.WriteString(g, "SemiMajorAxis", "6378137");
    ini.WriteString(g, "InverseFlattening", "0.0033528106647");
    // The expected block holds the single byte \xDD for the dotted capital I, not its UTF-8 bytes.
    ini.WriteString(g, "Name of Datum", "WGS84 İzmir"); // Windows-1254 in the file
    ini.WriteBool(g, "Use DTP", true);
    ini.WriteString(g, "X_Rotation", "0.1");
    ini.WriteString(g, "Z_Shift", "-3");
    // "Use Projection" shows as "Use TM: Yes"; with no Lambert flag written, "Use LCC: No" is
    // printed while its SP1 and FN values still appear.
    ini.WriteBool(g, "Use Projection", true);
    ini.WriteString(g, "Central_Meridian", "27");
    ini.WriteString(g, "eLCCSP1", "36");
    ini.WriteString(g, "eLCCSF", "0.9996"); // the Lambert scale factor is not written
    ini.WriteString(g, "eLCCFN", "100");
    // The folder is passed with its trailing slash and the date is formatted yyyy-MM-dd before "
    // Geodesy.txt".
    const QString file = GeodesyLogPath(dir.path() + "/LOG/", now.date());
    EXPECT_EQ(file, dir.path() + "/LOG/2024-05-01 Geodesy.txt");
    // The LOG folder is made here, before the first write, so the writer gets a path whose folder
    // exists.
    ASSERT_TRUE(QDir(dir.path()).mkpath("LOG"));

    WriteGeodesyLog(file, ini, now);
    now = now.addSecs(3600);
    WriteGeodesyLog(file, ini, now);

    // Every key never written prints as an empty value, such as the Y and Z rotations in "0.1, ,
    // "; every line ends in CRLF.
    const QByteArray block = "\r\n"
                             "--- ELLIPSOID ---\r\n"
                             "Semi-Major Axis: 6378137\r\n"
                             "Inverse Flattening: 0.0033528106647\r\n"
                             "\r\n"
                             "--- DATUM TRANSFORMATION ---\r\n"
                             "Name of Datum: WGS84 \xDDzmir\r\n"
                             "Use DTP: Yes\r\n"
                             "X/Y/Z Rotation: 0.1, , \r\n"
                             "X/Y/Z Shift: , , -3\r\n"
                             "Scale PPM: \r\n"
                             "\r\n"
                             "--- TRANSVERSE MERCATOR ---\r\n"
                             "Use TM: Yes\r\n"
                             "CM: 27, Ref Lat: , SF: \r\n"
                             "FE: , FN: \r\n"
                             "\r\n"
                             "--- LAMBERT CONFORMAL CONIC ---\r\n"
                             "Use LCC: No\r\n"
                             "SP1: 36, SP2: \r\n"
                             "CP: , CM: \r\n"
                             "FE: , FN: 100\r\n"
                             "\r\n"
                             "----------------------------------------\r\n"
                             "\r\n";
    const QByteArray expected = "GEODETIC PARAMETERS LOG - 2024-05-01\r\n"
                                "========================================\r\n"
                                "\r\n"
                                "=== SESSION START: 090530007 ===\r\n" +
                                block + "=== SESSION START: 100530007 ===\r\n" + block;
    // The file is compared byte for byte, so its line endings and text encoding are checked too.
    EXPECT_EQ(Bytes(file), expected);
}

TEST_F(GeodesyLogTest, AFolderThatCannotBeWrittenThrowsAndLeavesNoFile) {
    // A plain file where the LOG folder should be: no user, root included, can write below it.
    const QString folder = dir.filePath("LOG");
    // Creating a file named LOG means the path below it cannot be created.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString file = GeodesyLogPath(folder + "/", now.date());
    try {
        // The INI file is never written, so its values are all empty.
        WriteGeodesyLog(file, TIniFile(dir.filePath("Sondara.INI")), now);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The error text must name the log file it failed on.
        EXPECT_NE(std::string(e.what()).find("Geodesy.txt"), std::string::npos) << e.what();
    }
    // Hidden entries are listed too, so any leftover dot file would also fail the test; only the
    // blocker may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LOG"});
}

// Fields left unset print as their defaults: DTP as "No", Lambert as "Disabled" and an empty SP2
// after its "=".
TEST(SettingsSummary, SevenLines) {
    TSettingsSummary s;
    s.GpsPort = "/dev/ttyUSB0";
    s.GpsBaud = "115200";
    s.SensorPort = "COM2";
    s.SensorBaud = "4800";
    s.SensorEnabled = true;
    s.DatumName = "ED50";
    s.CentralMeridian = "27";
    s.ReferenceLatitude = "0";
    s.ScaleFactor = "1";
    s.FalseEasting = "500000";
    s.FalseNorthing = "0";
    s.LCCSP1 = "36";
    EXPECT_EQ(SettingsSummaryLines(s),
              (QStringList{"=== SETTINGS SAVED ===", "GPS: Port=/dev/ttyUSB0, Baud=115200",
                           "Sensor: Port=COM2, Baud=4800, Enabled=Yes", "Datum: ED50, DTP=No",
                           "TM: CM=27, RefLat=0, SF=1, FE=500000, FN=0",
                           "LCC: Disabled, SP1=36, SP2=", "======================"}));
}

TEST(DisplaySettings, DefaultsAndTextsThatAreNoNumbers) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("Sondara.INI"));
    // An empty INI file yields the defaults below.
    const TDisplayValues fresh = DisplayValuesFrom(ReadDisplaySettings(ini));
    EXPECT_TRUE(fresh.ShowGrid);
    EXPECT_FALSE(fresh.AutoScaleGrid);
    EXPECT_EQ(fresh.GridStepX, 100.0);
    EXPECT_EQ(fresh.GridLineColor, 0xC0C0C0);
    EXPECT_TRUE(fresh.DepthLabelsVisible);
    EXPECT_EQ(fresh.DepthLabelSpacing, 10.0);
    EXPECT_EQ(fresh.DepthLabelFontName, "Arial");
    EXPECT_EQ(fresh.DepthLabelFontSize, 12);
    EXPECT_EQ(fresh.DepthLabelColor, 0);
    EXPECT_EQ(fresh.EventLabelFontSize, 24);
    EXPECT_EQ(fresh.EventLabelColor, 0x0000FF);

    // Texts that are no number or colour fall back key by key to the same defaults, while a valid
    // text beside them, "25.5", is taken; an empty spacing falls back too.
    ini.WriteString("GRID_SETTINGS", "GridSpacingX", "ten");
    ini.WriteString("GRID_SETTINGS", "GridSpacingY", "25.5");
    ini.WriteString("DEPTH_LABEL_SETTINGS", "LabelSpacing", "");
    ini.WriteString("DEPTH_LABEL_SETTINGS", "FontSize", "big");
    ini.WriteString("EVENT_LABEL_SETTINGS", "FontSize", "x");
    ini.WriteString("GRID_SETTINGS", "GridColor", "red");
    const TDisplayValues odd = DisplayValuesFrom(ReadDisplaySettings(ini));
    EXPECT_EQ(odd.GridStepX, 100.0);
    EXPECT_EQ(odd.GridStepY, 25.5);
    EXPECT_EQ(odd.DepthLabelSpacing, 10.0);
    EXPECT_EQ(odd.DepthLabelFontSize, 12);
    EXPECT_EQ(odd.EventLabelFontSize, 24);
    EXPECT_EQ(odd.GridLineColor, 0xC0C0C0);
}

} // namespace
