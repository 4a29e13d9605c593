/*
 * Checks that terminal settings written to an INI file read back unchanged and keep a fixed layout
 * in the TERMINAL section, and that a missing file gives the default-constructed settings. It also
 * checks how StrToBool parses text, and how the log path and folders are built from one date. Each
 * test works in its own QTemporaryDir, so no file outlives a test.
 */
#include "terminal/TerminalSettings.h"
#include "platform/ConvertError.h"
#include "platform/IniFile.h"
#include "terminal/LogFolders.h"
#include "terminal/tests/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using varnel::TIniFile;
using varnel::TTerminalSettings;

namespace {

// Every text field is non-empty, ShowDateTime is false and eBroadcast is not the default "m", so a
// field that writing or reading drops shows up as a mismatch with the defaults.
TTerminalSettings Chosen() {
    TTerminalSettings s;
    s.Port = "/dev/ttyUSB0";
    s.BaudRate = "115200";
    s.DataWidth = "7";
    s.StopBits = "2";
    s.Parity = "Odd";
    s.Priority = "Higher";
    s.Delay = "10";
    s.NMEALog = "True";
    s.LogTime = "False";
    s.EnableDTR = "False";
    s.EnableRTS = "True";
    s.eCatchString = "$GP";
    s.eSearcString = "GGA";
    s.eFormatIdentifier = "$GPGGA,%lf";
    s.eAX = "0.5";
    s.eB = "-3";
    s.eValue = "61759.5";
    s.ShowDateTime = false;
    s.eBroadcast = "hello";
    return s;
}

TEST(TerminalSettings, WrittenSettingsReadBackAlthoughThePortKeysArePaddedDifferently) {
    QTemporaryDir dir;
    // The file does not exist yet, so the first write creates it and the expected lines below are
    // its whole content.
    TIniFile ini(dir.filePath("Tervalis.INI"));
    ASSERT_TRUE(varnel::WriteTerminalSettings(ini, Chosen()));
    EXPECT_EQ(varnel::ReadTerminalSettings(ini), Chosen());

    // Port keys padded to 15 characters, in table order; the edits and the flag after them.
    EXPECT_EQ(varnel::testing::FileLines(ini.FileName()), (QStringList{"[TERMINAL]",
                                                                       "Port No        =/dev/ttyUSB0",
                                                                       "Baud Rate      =115200",
                                                                       "Data Width     =7",
                                                                       "Stop Bits      =2",
                                                                       "Parity         =Odd",
                                                                       "Priority       =Higher",
                                                                       "Delay          =10",
                                                                       "NMEA LOG       =True",
                                                                       "Log Time       =False",
                                                                       "Enable DTR     =False",
                                                                       "Enable RTS     =True",
                                                                       "eCatchString=$GP",
                                                                       "eSearcString=GGA",
                                                                       "eFormatIdentifier=$GPGGA,%lf",
                                                                       "eAX=0.5",
                                                                       "eB=-3",
                                                                       "eValue=61759.5",
                                                                       "GV_SHOW_DATE_TIME=0",
                                                                       "eBroadcast=hello"}));

    // Writing again rewrites each key where it stands.
    TTerminalSettings changed = Chosen();
    // Only one key changes, so a count of 20 lines shows the existing "Baud Rate" line was
    // replaced rather than a second one appended.
    changed.BaudRate = "4800";
    ASSERT_TRUE(varnel::WriteTerminalSettings(ini, changed));
    EXPECT_EQ(varnel::ReadTerminalSettings(ini), changed);
    EXPECT_EQ(varnel::testing::FileLines(ini.FileName()).size(), 20);
}

TEST(TerminalSettings, MissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    // Reading a file that was never written must not fail, and must leave every field at its
    // default.
    const TTerminalSettings s = varnel::ReadTerminalSettings(TIniFile(dir.filePath("none.INI")));
    EXPECT_EQ(s, TTerminalSettings());
    EXPECT_TRUE(s.Port.isEmpty());
    EXPECT_TRUE(s.EnableRTS.isEmpty());
    EXPECT_EQ(s.eFormatIdentifier, "0");
    EXPECT_TRUE(s.ShowDateTime);
    EXPECT_EQ(s.eBroadcast, "m");
}

TEST(TerminalSettings, StrToBool) {
    struct Case {
        const char* text;
        bool value;
    };
    // Case and surrounding spaces do not matter. Any integer other than 0, such as -1 or 2, counts
    // as true.
    for (const Case c : {Case{"True", true}, Case{"true", true}, Case{" FALSE ", false}, Case{"0", false},
                         Case{"-1", true}, Case{"2", true}})
        EXPECT_EQ(varnel::StrToBool(c.text), c.value) << c.text;
    // Empty text, other words, non-integer numbers and partial words throw EConvertError rather
    // than giving false.
    for (const char* bad : {"", "yes", "1.5", "Tru"})
        EXPECT_THROW(varnel::StrToBool(bad), varnel::EConvertError) << bad;
}

TEST(TerminalLogFolders, DayFolderAndLogNameComeFromOneDate) {
    QTemporaryDir dir;
    const QString root = dir.filePath("VQZ");
    const QDate day(2024, 3, 7);
    // The same date names both the day folder and the log's prefix, e.g. 2024-03-07 gives
    // ".../2024-03-07/Tervalis/2024-03-07 Terminal.log". A trailing slash on the root must not
    // double the separator.
    EXPECT_EQ(varnel::TerminalLogPath(root, day), root + "/2024-03-07/Tervalis/2024-03-07 Terminal.log");
    EXPECT_EQ(varnel::TerminalLogPath(root + "/", day),
              root + "/2024-03-07/Tervalis/2024-03-07 Terminal.log");
    ASSERT_TRUE(varnel::CreateLogFolders(root, day));
    EXPECT_TRUE(QDir(root + "/2024-03-07/Tervalis").exists());
    // A second call on folders that already exist still succeeds.
    EXPECT_TRUE(varnel::CreateLogFolders(root, day)); // existing folders are fine

    // Opening for writing creates a regular file, so creating folders under that path must fail
    // and return false.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_FALSE(varnel::CreateLogFolders(dir.filePath("file"), day));
}

} // namespace
