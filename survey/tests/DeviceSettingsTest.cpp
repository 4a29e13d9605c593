// The port-tab apply, without the window. The apply is checked against
// the serial component on a pseudo-terminal: the slave's terminal settings show what was opened.
#include "survey/DeviceSettings.h"
#include "platform/IniFile.h"
#include "platform/ScanFormat.h"
#include "platform/SerialPorts.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <termios.h>

using namespace varnel;
using varnel::testing::TPtyPair;

namespace {

// A port tab as the window's initial texts give it, on the pseudo-terminal.
TPortTabValues Tab(const QString& port) {
    // DataWidth, StopBits and Priority are list indices as the window's lists hold them; the
    // others are the texts shown.
    TPortTabValues t;
    t.Port = port;
    t.BaudRate = "9600";
    t.DataWidth = 3; // "8"
    t.StopBits = 0;  // "1"
    t.Priority = 5;  // "Normal"
    t.Delay = "5";
    t.NMEALog = "False";
    t.LogTime = "False";
    t.EnableDTR = "True";
    t.EnableRTS = "True";
    return t;
}

// Rates outside this table give B0, so a case using one could never match the slave's speed.
speed_t Speed(int rate) {
    switch (rate) {
    case 9600:
        return B9600;
    case 230400:
        return B230400;
    case 4800:
        return B4800;
    default:
        return B0;
    }
}

TEST(ApplyPortTab, OpensThePortAsTheTabSays) {
    struct Case {
        const char* what;
        const char* baud;
        int dataWidth, stopBits;
        int speed;
        tcflag_t size;
        bool twoStops;
    };
    // A typed 56000 opens at 9600, while a typed 230400 is kept.
    const Case cases[] = {
        {"the window's defaults", "9600", 3, 0, 9600, CS8, false},
        {"56000 is not a standard rate here", "56000", 3, 0, 9600, CS8, false},
        {"a typed 230400 stays", "230400", 3, 0, 230400, CS8, false},
        {"two stop bits", "4800", 3, 2, 4800, CS8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pair for each case, so no terminal setting carries over from the previous case.
        TPtyPair pty;
        ASSERT_TRUE(pty.Ok());
        TPortTabValues tab = Tab(pty.Path());
        tab.BaudRate = c.baud;
        tab.DataWidth = c.dataWidth;
        tab.StopBits = c.stopBits;
        TVarnelSerialGPS port;
        ApplyPortTab(tab, port, "/tmp/x JXQ_GNSS_V3.log");
        // Indices map to the component's numbers with an offset of one: DataWidth 3 → 4, StopBits
        // 0 → 1, Priority 5 → 6.
        EXPECT_EQ(port.DataBits, c.dataWidth + 1);
        EXPECT_EQ(port.StopBits, c.stopBits + 1);
        EXPECT_EQ(port.Parity, 0);
        EXPECT_EQ(port.Priority, 6);
        EXPECT_EQ(port.PollInterval, 5);
        EXPECT_TRUE(port.EnableDTR);
        EXPECT_EQ(port.LogFileName, "/tmp/x JXQ_GNSS_V3.log");
        port.Open();
        ASSERT_TRUE(port.Connected) << port.LastError.toStdString();
        // The slave's termios shows what Open really set on the device.
        const termios t = pty.Settings();
        EXPECT_EQ(cfgetospeed(&t), Speed(c.speed));
        // CSIZE masks out the character-size bits alone.
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        port.Close();
    }
}

// Index 1 ("1.5") reaches the component as 2; termios only has one or two stop bits (CSTOPB), and
// the open fails with a reason.
TEST(ApplyPortTab, OneAndAHalfStopBitsReachTheComponentAndTheOpenFailsWithAReason) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TPortTabValues tab = Tab(pty.Path());
    tab.StopBits = 1; // "1.5"
    TVarnelSerialGPS port;
    ApplyPortTab(tab, port, "log");
    EXPECT_EQ(port.StopBits, 2);
    port.Open();
    EXPECT_FALSE(port.Connected);
    EXPECT_FALSE(port.LastError.isEmpty());
}

// "COMn" gives PortNumber n and /dev/ttyS(n-1); COM25 gives number 20 but keeps /dev/ttyS24; "7"
// opens /dev/7; a device path gives number 1.
TEST(ApplyPortTab, AnOldComPortNameAndOutOfRangeNumbers) {
    struct Case {
        const char* text;
        int number;
        const char* device;
    };
    for (const Case c : {Case{"COM3", 3, "/dev/ttyS2"}, Case{"COM25", 20, "/dev/ttyS24"},
                         Case{"7", 7, "/dev/7"}, Case{"/dev/ttyUSB0", 1, "/dev/ttyUSB0"}}) {
        TVarnelSerialGPS port;
        ApplyPortTab(Tab(c.text), port, "log");
        EXPECT_EQ(port.PortNumber, c.number) << c.text;
        EXPECT_EQ(SerialDevicePath(port.PortPath), c.device) << c.text;
    }
}

// Apply converts in tab order and stops at the first text that fails; "fast" stops it at Delay, so
// every field from Delay on keeps its previous value.
TEST(ApplyPortTab, StopsSilentlyAtTheFirstTextThatDoesNotConvert) {
    TVarnelSerialGPS port;
    port.PollInterval = 77;
    port.LogFileName = "previous";
    TPortTabValues tab = Tab("COM2");
    tab.BaudRate = "4800";
    tab.DataWidth = 2;
    tab.StopBits = 2;
    tab.Priority = 0;
    tab.Delay = "fast";
    tab.NMEALog = "True";
    ApplyPortTab(tab, port, "new");
    // Port to priority applied.
    EXPECT_EQ(port.PortNumber, 2);
    EXPECT_EQ(port.BaudRate, 4800);
    // Before the failure the offset of one still applies: DataWidth 2 → 3, StopBits 2 → 3,
    // Priority 0 → 1.
    EXPECT_EQ(port.DataBits, 3);
    EXPECT_EQ(port.StopBits, 3);
    EXPECT_EQ(port.Priority, 1);
    // The rest kept.
    EXPECT_EQ(port.PollInterval, 77);
    EXPECT_FALSE(port.LogEnabled);
    EXPECT_FALSE(port.EnableDTR);
    EXPECT_EQ(port.LogFileName, "previous");

    // A log switch that is no boolean stops before the time stamps.
    TVarnelSerialGPS second;
    // "yes" is no boolean: Delay, which comes before it, is applied (5), while LogTime "True" is
    // never reached.
    tab = Tab("COM1");
    tab.NMEALog = "yes";
    tab.LogTime = "True";
    ApplyPortTab(tab, second, "new");
    EXPECT_EQ(second.PollInterval, 5);
    EXPECT_FALSE(second.LogTimeStamp);
}

// An empty port text gives number 1 and an empty path; the empty baud rate then fails, so every
// later field keeps the component's default.
TEST(ApplyPortTab, ASettingsFileWithoutPortKeysStopsAtTheBaudRate) {
    TVarnelSerialGPS port;
    const TVarnelSerialGPS defaults;
    TPortTabValues empty; // what the lists hold after restoring a file without the keys
    ApplyPortTab(empty, port, "log");
    EXPECT_EQ(port.PortNumber, 1);
    EXPECT_EQ(port.PortPath, "");
    EXPECT_EQ(port.BaudRate, defaults.BaudRate);
    EXPECT_EQ(port.DataBits, defaults.DataBits);
    EXPECT_EQ(port.StopBits, defaults.StopBits);
    EXPECT_EQ(port.PollInterval, defaults.PollInterval);
    EXPECT_EQ(port.EnableDTR, defaults.EnableDTR);
    EXPECT_EQ(port.LogFileName, "");
}

// Keys are padded to the given width before '=' and lines end in CRLF: "Port No" (7 characters)
// gets 9 blanks for width 16 and 8 for width 15.
TEST(PortTabKeys, WrittenPaddedAndReadBack) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("Sondara.INI"));
    TPortTabTexts texts{"COM4", "19200", "8", "1", "None", "Normal", "10", "True", "False", "True", "False"};
    ASSERT_TRUE(WritePortTab(ini, SensorPortSection(), texts, 16));
    ASSERT_TRUE(WritePortTab(ini, GpsPortSection(), texts, 15));
    QFile file(ini.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(
        "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM4\r\nBaud Rate      =19200\r\n"));
    EXPECT_TRUE(bytes.contains("[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM4\r\n"));
    EXPECT_TRUE(bytes.contains("Enable RTS     =False\r\n"));
    // Reading back with the same width finds the padded keys.
    const TPortTabTexts back = ReadPortTab(ini, SensorPortSection(), 16);
    EXPECT_EQ(back.Port, "COM4");
    EXPECT_EQ(back.Delay, "10");
    EXPECT_EQ(back.EnableRTS, "False");
    // The GNSS keys are looked up bare.
    EXPECT_EQ(ini.ReadString(GpsPortSection(), "Baud Rate", ""), "19200");
}

// The folder, the date as yyyy-MM-dd, and the suffix, which brings its own leading blank.
TEST(PortLogFileName, TheClockDateAndTheSuffix) {
    EXPECT_EQ(PortLogFileName("/v/LOG/", " JXQ_SBES_V3.log", QDate(2024, 5, 1)),
              "/v/LOG/2024-05-01 JXQ_SBES_V3.log");
}

} // namespace
