// The settings window, the theme window and the real-time panel on a fresh set of windows.
#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/ColorBox.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/ThemeWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace varnel;

using varnel::TIniFile;

using varnel::TSondaraWindows;

namespace {

// Fixture that keeps the windows a test starts in w and stops them at teardown; Write puts keys
// into the settings file, so a test writes before Start for the windows to read the values when
// they are made.
class SettingsWindowTest : public varnel::testing::SondaraTest {
  protected:
    void TearDown() override {
        // Stops the windows a test left running before the base fixture tears down; a test that
        // never called Start skips this.
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    void Write(const char* section, const char* key, const char* value) {
        // Opens the settings file named by IniFile() again for each key, so each call stands alone
        // and keeps no object between calls.
        TIniFile(IniFile()).WriteString(section, key, value);
    }
    // The user picks a list item.
    static void Choose(QComboBox* list, const QString& text) {
        // setCurrentIndex alone does not emit textActivated, so the signal is emitted by hand to
        // run the handler that a user's choice would run.
        list->setCurrentIndex(list->findText(text));
        emit list->textActivated(text);
    }
    // The five pages in PageControl1's tab order: GPS, sensor, geodetic parameters, global
    // setting, I/O port monitor. Once locked the result is {false,false,false,false,true}: only
    // the monitor page stays usable.
    static std::vector<bool> TabsEnabled(const TDeviceSettingsWindow& g) {
        return {g.GPSTabSheet->isEnabled(), g.SensorTabSheet->isEnabled(), g.ParametersTabSheet->isEnabled(),
                g.tGlobalSetting->isEnabled(), g.TabSheet1->isEnabled()};
    }
    // Null until a test calls Start; a test that starts more than once stops the old windows
    // first.
    std::unique_ptr<TSondaraWindows> w;
};

// Checks what a start with no settings file gives: tab titles and order, the open page, the
// display values and the canvas grid that mirrors them.
TEST_F(SettingsWindowTest, AFreshStartHasTheDefaultsAndTheCanvasGrid) {
    w = Start();
    const TDeviceSettingsWindow& g = *w->FGPS;
    const QStringList tabs{"GPS Settings", "Sensor (SBES) Settings", "Godetic Parameters", "Global Setting",
                           "I/O Port Monitor"};
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(g.PageControl1->tabText(i), tabs[i]);
    // The window opens on the global setting page, not on the first tab.
    EXPECT_EQ(g.PageControl1->currentWidget(), g.tGlobalSetting);
    // The doubled ampersand shows as a single '&' in Qt text, since a lone '&' marks a shortcut
    // letter.
    EXPECT_EQ(g.LockStateCheck1->text(), "SAVE && LOCK SETTINGS");
    EXPECT_TRUE(g.windowFlags() & Qt::WindowStaysOnTopHint);

    const TDisplayValues& d = w->Display;
    EXPECT_TRUE(d.ShowGrid);
    EXPECT_EQ(d.GridStepX, 100.0);
    EXPECT_EQ(d.GridLineColor, varnel::clSilver);
    EXPECT_TRUE(d.DepthLabelsVisible);
    EXPECT_EQ(d.DepthLabelSpacing, 10.0);
    EXPECT_EQ(d.DepthLabelFontName, "Arial");
    EXPECT_EQ(d.DepthLabelFontSize, 12);
    EXPECT_EQ(d.DepthLabelColor, varnel::clBlack);
    EXPECT_EQ(d.EventLabelFontSize, 24);
    EXPECT_EQ(d.EventLabelColor, varnel::clRed);
    // The canvas takes its grid from the display values: GridStepX 100 gives spacing 100 on both
    // axes and the same silver colour.
    const varnel::TVarnelCanvas& canvas = *w->FNav->fcad;
    EXPECT_TRUE(canvas.GridVisible);
    EXPECT_EQ(canvas.GridSpacingX, 100.0);
    EXPECT_EQ(canvas.GridSpacingY, 100.0);
    EXPECT_EQ(canvas.GridColor, varnel::clSilver);

    EXPECT_TRUE(g.cbUseTMProjection->isChecked());
    EXPECT_FALSE(g.cbUseLCCProjection->isChecked());
    for (const QLineEdit* edit : {g.edSMA, g.edIF, g.edCM, g.eLCCSP1, g.edNameOfDatum})
        EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(g.SensorEnabled->isChecked());
    EXPECT_TRUE(g.GyroEnabled->isChecked());
    EXPECT_EQ(g.cSBESMessage->currentText(), "Varnel HXV");
    EXPECT_EQ(g.eSBESFormat->text(), "%*8s,%lf");
    // Without port keys the lists are empty and the apply stops at the baud rate.
    EXPECT_EQ(g.Port->currentText(), "");
    w->FGPS->GPSSetClick();
    // The GPS object keeps port number 1 and baud rate 9600, and gets no log file name because the
    // apply stops before that step.
    EXPECT_EQ(w->Session().ZGPS1->PortNumber, 1);
    EXPECT_EQ(w->Session().ZGPS1->BaudRate, 9600);
    EXPECT_EQ(w->Session().ZGPS1->LogFileName, "");
}

// Saves every page with the lock box, then starts again to check that each value is read back,
// applied and kept in step with its list.
TEST_F(SettingsWindowTest, SaveAndLockStoresEverythingASecondStartReadsItBack) {
    w = Start();
    TDeviceSettingsWindow& g = *w->FGPS;
    // Without port keys in the file the lists start empty.
    for (QComboBox* list : {g.Port, g.DataWidth, g.Delay, g.NMEALog, g.LogTime, g.EnableRTS})
        EXPECT_EQ(list->currentText(), "");
    // The lists are set by typed text, not by item, so the save stores exactly these texts.
    g.DataWidth->setEditText("8");
    g.Delay->setEditText("5");
    g.NMEALog->setEditText("False");
    g.LogTime->setEditText("True");
    g.EnableRTS->setEditText("True");
    g.SNMEALog->setEditText("False");
    g.SLogTime->setEditText("False");
    g.Port->setEditText("/dev/ttyUSB0");
    g.BaudRate->setEditText("115200");
    g.StopBits->setEditText("2");
    g.EnableDTR->setEditText("False");
    g.SPort->setEditText("COM3");
    g.SBaudRate->setEditText("4800");
    g.SDelay->setEditText("100");
    g.SensorEnabled->setChecked(false);
    g.GyroEnabled->setChecked(false);
    // Choose runs the type handler, so the format becomes "%*6s,%lf"; the settings file check
    // below expects that format.
    Choose(g.cSBESMessage, "NMEA DPT");
    g.edSMA->setText("6378388");
    g.edIF->setText("0.0033670033670");
    g.edNameOfDatum->setText("ED50");
    g.edCM->setText("27");
    g.edFE->setText("500000");
    g.eLCCSP2->setText("40");
    g.cbUseLCCProjection->setChecked(true);
    g.cLambert1->setChecked(true);
    g.cbAutoGrid->setChecked(true);
    g.edGridSpacingX->setText("250");
    g.cbTextColor->SetSelected(varnel::clNavy);
    g.edEventLabelFontSize->setText("30");
    // Checking the box saves all pages, disables the first four tabs and writes the summary block
    // to the event log.
    g.LockStateCheck1->setChecked(true); // the click

    EXPECT_EQ(TabsEnabled(g), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(w->Display.EventLabelFontSize, 30);
    EXPECT_EQ(w->Display.DepthLabelColor, varnel::clNavy);
    // Auto grid wins on the canvas and sets spacing 0, while the typed 250 is still stored as
    // GridStepX, as the second start shows.
    EXPECT_EQ(w->FNav->fcad->GridSpacingX, 0.0); // automatic
    const QByteArray log = EventLog();
    // Every summary line carries the same stamp because the test kit's clock does not move.
    const QByteArray stamp = "Auto Event:\t2024-05-01 090530000\t";
    // Fields left untyped come out empty (RefLat, SF, FN, SP1), and the unchecked sensor box shows
    // as Enabled=No.
    const QByteArray summary =
        "\r\n" + stamp + "=== SETTINGS SAVED ===" + "\r\n" + stamp + "GPS: Port=/dev/ttyUSB0, Baud=115200" +
        "\r\n" + stamp + "Sensor: Port=COM3, Baud=4800, Enabled=No" + "\r\n" + stamp +
        "Datum: ED50, DTP=Yes" + "\r\n" + stamp + "TM: CM=27, RefLat=, SF=, FE=500000, FN=" + "\r\n" + stamp +
        "LCC: Enabled, SP1=, SP2=40" + "\r\n" + stamp + "======================";
    EXPECT_EQ(log, summary);
    const QByteArray ini = FileBytes(IniFile());
    // Keys are padded with spaces before '=' and lines end in CRLF, so these checks match the
    // exact bytes.
    EXPECT_TRUE(ini.contains("\r\nPort No         =COM3\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("\r\nSensor Enabled     =0\r\n"));
    EXPECT_TRUE(ini.contains("\r\nGyro Enabled     =0\r\n"));
    EXPECT_TRUE(ini.contains("\r\ncSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n"));
    Stop(w);

    w = Start();
    const TDeviceSettingsWindow& h = *w->FGPS;
    // The lock state comes back at creation, so the first four tabs start disabled.
    EXPECT_TRUE(h.LockStateCheck1->isChecked());
    EXPECT_EQ(TabsEnabled(h), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(h.Port->currentText(), "/dev/ttyUSB0");
    EXPECT_EQ(h.SPort->currentText(), "COM3");
    EXPECT_EQ(h.SDelay->currentText(), "100");
    EXPECT_FALSE(h.SensorEnabled->isChecked());
    EXPECT_FALSE(h.GyroEnabled->isChecked());
    EXPECT_EQ(h.cSBESMessage->currentText(), "NMEA DPT");
    EXPECT_EQ(h.eSBESFormat->text(), "%*6s,%lf");
    EXPECT_EQ(h.edSMA->text(), "6378388");
    EXPECT_EQ(h.edIF->text(), "0.0033670033670");
    EXPECT_EQ(h.edNameOfDatum->text(), "ED50");
    EXPECT_EQ(h.eLCCSP2->text(), "40");
    EXPECT_TRUE(h.cbUseLCCProjection->isChecked());
    // TM and LCC are kept opposite, so the stored LCC check leaves TM unchecked.
    EXPECT_FALSE(h.cbUseTMProjection->isChecked());
    // The stored Lambert1 check disables the first parallel even after a restart.
    EXPECT_FALSE(h.eLCCSP1->isEnabled());
    EXPECT_TRUE(h.cbAutoGrid->isChecked());
    EXPECT_EQ(h.edGridSpacingX->text(), "250");
    EXPECT_EQ(h.cbTextColor->Selected(), varnel::clNavy);
    EXPECT_EQ(w->Display.EventLabelFontSize, 30);
    EXPECT_EQ(w->Display.GridStepX, 250.0);
    EXPECT_EQ(w->FNav->fcad->GridSpacingX, 0.0);

    // The restored texts keep their items in step: the apply reads the positions.
    w->FGPS->GPSSetClick();
    const varnel::TVarnelSerialGPS& gps = *w->Session().ZGPS1;
    EXPECT_EQ(gps.PortPath, "/dev/ttyUSB0");
    EXPECT_EQ(gps.BaudRate, 115200);
    // These are item positions read from the lists, as the comment above says, not the typed
    // numbers.
    EXPECT_EQ(gps.StopBits, 3);
    EXPECT_EQ(gps.DataBits, 4);
    EXPECT_FALSE(gps.EnableDTR);
    EXPECT_TRUE(gps.EnableRTS);
    EXPECT_TRUE(gps.LogTimeStamp);
    // The raw log name is the log folder, the day and a fixed device suffix; the sensor log below
    // follows the same rule.
    EXPECT_EQ(gps.LogFileName, Paths().LogFolder + "2024-05-01 JXQ_GNSS_V3.log");
    w->FGPS->SensorSetClick();
    // The sensor gets port number 3 with the COM3 text, and a poll interval of 100 from SDelay.
    EXPECT_EQ(w->Session().ZSENSOR->PortNumber, 3);
    EXPECT_EQ(w->Session().ZSENSOR->PollInterval, 100);
    EXPECT_EQ(w->Session().ZSENSOR->LogFileName, Paths().LogFolder + "2024-05-01 JXQ_SBES_V3.log");

    // Unchecking writes only the lock key.
    const QByteArray before = FileBytes(IniFile());
    w->FGPS->LockStateCheck1->setChecked(false);
    QByteArray expected = before;
    // The only change is Lock Settings going from 1 to 0; every other byte of the file stays the
    // same.
    expected.replace("Lock Settings=1", "Lock Settings=0");
    EXPECT_EQ(FileBytes(IniFile()), expected);
    EXPECT_EQ(TabsEnabled(h), (std::vector<bool>(5, true)));
}

// The stored LCC key decides the projection even though "Use Projection" is 0, and a stored
// Lambert1 check disables both parallels.
TEST_F(SettingsWindowTest, TheLcCStateDecidesTheProjectionAndLambert1DisablesTheParallels) {
    Write("GEODETIC_PARAMETERS", "Use Projection", "0");
    Write("GEODETIC_PARAMETERS", "cbUseLCCProjection", "0");
    Write("GEODETIC_PARAMETERS", "cLambert1", "1");
    w = Start();
    const TDeviceSettingsWindow& g = *w->FGPS;
    EXPECT_TRUE(g.cbUseTMProjection->isChecked());
    EXPECT_FALSE(g.cbUseLCCProjection->isChecked());
    EXPECT_FALSE(g.eLCCSP1->isEnabled());
    EXPECT_FALSE(g.eLCCSP2->isEnabled());
    // Clearing TM checks LCC, so one of the two is always on in this window.
    g.cbUseTMProjection->setChecked(false);
    EXPECT_TRUE(g.cbUseLCCProjection->isChecked());
    g.cLambert1->setChecked(false);
    EXPECT_TRUE(g.eLCCSP1->isEnabled());
}

TEST_F(SettingsWindowTest, TheHandWrittenLockText) {
    // One stored lock text, the tab states it gives at creation, and whether the global page is
    // enabled after show.
    struct Case {
        const char* text;
        std::vector<bool> atCreation;
        bool globalAtShow;
    };
    const std::vector<bool> locked{false, false, false, false, true}, open(5, true);
    // "true" locks at creation, reads as no number at show: the box keeps its state (unchecked).
    for (const Case& c : {Case{"true", locked, true}, Case{"false", open, true}, Case{"TRUE", open, true},
                          Case{"1", open, false}}) {
        SCOPED_TRACE(c.text);
        // Each round writes the key into a fresh file; the file and the day's event log are
        // removed at the end so the next round starts clean.
        Write("LOCK SETTINGS", "Settings Locked (true/false)", c.text);
        w = Start();
        TDeviceSettingsWindow& g = *w->FGPS;
        EXPECT_EQ(TabsEnabled(g), c.atCreation);
        // Show reads the text again as a number: "1" leaves the pages open at creation but
        // disables the global page here, while "TRUE" and "false" leave it open.
        g.show();
        EXPECT_EQ(g.tGlobalSetting->isEnabled(), c.globalAtShow);
        Stop(w);
        QFile::remove(IniFile());
        QFile::remove(EventLogPath(Paths(), now.date()));
    }
}

// The grid and label handlers change the canvas and display values as soon as a box or edit
// changes, without any save.
TEST_F(SettingsWindowTest, DisplayHandlersActAtOnce) {
    w = Start();
    TDeviceSettingsWindow& g = *w->FGPS;
    const varnel::TVarnelCanvas& canvas = *w->FNav->fcad;
    // Auto grid sets both canvas spacings to 0 and disables the spacing edits.
    g.cbAutoGrid->setChecked(true);
    EXPECT_EQ(canvas.GridSpacingX, 0.0);
    EXPECT_EQ(canvas.GridSpacingY, 0.0);
    EXPECT_FALSE(g.edGridSpacingX->isEnabled());
    // When auto is switched off, "abc" is no number, so X falls back to 100, while Y takes the
    // typed 50.
    g.edGridSpacingX->setText("abc");
    g.edGridSpacingY->setText("50");
    g.cbAutoGrid->setChecked(false);
    EXPECT_EQ(canvas.GridSpacingX, 100.0);
    EXPECT_EQ(canvas.GridSpacingY, 50.0);
    EXPECT_TRUE(g.edGridSpacingY->isEnabled());
    g.cbGridVisible->setChecked(false);
    EXPECT_FALSE(canvas.GridVisible);
    EXPECT_FALSE(w->Display.ShowGrid);
    g.edEventLabelFontSize->setText("18");
    EXPECT_EQ(w->Display.EventLabelFontSize, 18);
    // An empty size falls back to the default of 24.
    g.edEventLabelFontSize->setText("");
    EXPECT_EQ(w->Display.EventLabelFontSize, 24);
    g.cbEventLabelColor->SetSelected(varnel::clBlue);
    // SetSelected does not emit activated, so the signal is emitted by hand to run the colour
    // handler.
    emit g.cbEventLabelColor->activated(g.cbEventLabelColor->currentIndex());
    EXPECT_EQ(w->Display.EventLabelColor, varnel::clBlue);
    g.cbShowDepthLabels->setChecked(false);
    EXPECT_FALSE(w->Display.DepthLabelsVisible);
    // Nothing of this is stored.
    EXPECT_FALSE(QFile::exists(IniFile()) && FileBytes(IniFile()).contains("GRID_SETTINGS"));
}

// Each telegram type sets its scanf-style format and shows or hides the panel's low-frequency
// depth frame.
TEST_F(SettingsWindowTest, TelegramTypesSetTheFormatAndTheLowFrequencyFrame) {
    w = Start();
    TDeviceSettingsWindow& g = *w->FGPS;
    TRealtimeWindow& panel = *w->fRealtime;
    Choose(g.cSBESMessage, "Varnel XDR H/L");
    EXPECT_EQ(g.eSBESFormat->text(), "%*8s,%lf,%*8s,%lf");
    EXPECT_FALSE(panel.DepthFrameLo->isHidden());
    Choose(g.cSBESMessage, "NMEA DBT");
    EXPECT_EQ(g.eSBESFormat->text(), "%*6s,%*lf,%*1s,%lf");
    EXPECT_TRUE(panel.DepthFrameLo->isHidden());
    // Hiding the low-frequency frame shrinks the panel to a height of 289.
    EXPECT_EQ(panel.height(), 289);
    // OTHER keeps the user's format and the frame.
    g.eSBESFormat->setText("$DEPTH,%lf");
    Choose(g.cSBESMessage, "OTHER");
    EXPECT_EQ(g.eSBESFormat->text(), "$DEPTH,%lf");
    EXPECT_TRUE(panel.DepthFrameLo->isHidden());
    // A text that is no item changes nothing.
    g.cSBESMessage->setEditText("NMEA XYZ");
    // setEditText does not run the handler, so it is called directly; a text that matches no item
    // leaves the format alone.
    g.cSBESMessageChange();
    EXPECT_EQ(g.eSBESFormat->text(), "$DEPTH,%lf");
}

// The panel's timer applies the restored telegram type once, after the start, instead of the
// restore itself doing it.
TEST_F(SettingsWindowTest, ThePanelTimerAppliesTheRestoredTypeOnce) {
    struct Case {
        const char* type;
        const char* storedFormat;
        bool hiddenBefore; // the frame was hidden by an earlier single-depth type
        bool lowShown;
        // 0 means the height must match the one measured just before the timer fires.
        int height; // 0: unchanged
        const char* format;
    };
    // An "OTHER" format restored from the file survives the timer (it used to be emptied).
    for (const Case& c : {Case{"Varnel XDR H/L", "", true, true, 387, "%*8s,%lf,%*8s,%lf"},
                          Case{"NMEA DPT", "", false, false, 289, "%*6s,%lf"},
                          Case{"OTHER", "%*7s,%lf", false, true, 0, "%*7s,%lf"}}) {
        SCOPED_TRACE(c.type);
        Write("SENSOR COMUNICATION SETTINGS", "cSBESMessage", c.type);
        Write("SENSOR COMUNICATION SETTINGS", "eSBESFormat", c.storedFormat);
        w = Start();
        TRealtimeWindow& panel = *w->fRealtime;
        // A ten-second timer that is active right after the start.
        EXPECT_EQ(panel.Timer1->interval(), 10000);
        EXPECT_TRUE(panel.Timer1->isActive());
        // The frame is always visible at creation, whatever type is stored.
        EXPECT_FALSE(panel.DepthFrameLo->isHidden()); // visible as designed
        // Hiding the frame first proves that the timer shows it again and grows the panel to 387.
        if (c.hiddenBefore) panel.HideLowFrequencyDepth();
        const int heightBefore = panel.height();
        // The stored format is still there, empty for the first two cases, because restoring the
        // list ran no type handler.
        EXPECT_EQ(w->FGPS->eSBESFormat->text(), c.storedFormat); // restoring ran no handler
        // Setting a new interval on a running QTimer restarts it, so the test waits 20 ms instead
        // of ten seconds.
        panel.Timer1->setInterval(20);
        // Waits up to 120000 ms for the timer to stop, which shows it fired once and did not
        // restart.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.Timer1->isActive(); }, 120000));
        EXPECT_EQ(panel.DepthFrameLo->isHidden(), !c.lowShown);
        EXPECT_EQ(panel.height(), c.height ? c.height : heightBefore);
        EXPECT_EQ(w->FGPS->eSBESFormat->text(), c.format);
        // Idempotent.
        if (c.lowShown)
            panel.ShowLowFrequencyDepth();
        else
            panel.HideLowFrequencyDepth();
        EXPECT_EQ(panel.height(), c.height ? c.height : heightBefore);
        Stop(w);
        // Removes the settings file so the next case reads only its own two keys.
        QFile::remove(IniFile());
    }
}

TEST_F(SettingsWindowTest, MonitorMemos) {
    w = Start();
    TDeviceSettingsWindow& g = *w->FGPS;
    // Each memo starts with a caption line.
    EXPECT_EQ(g.MemoGPS->toPlainText(), "NMEA POSITION DATA");
    EXPECT_EQ(g.MemoSensor->toPlainText(), "NMEA SENSOR DATA");
    // 99 lines plus the caption make 100 blocks, the most a memo holds before the next line
    // empties it.
    for (int i = 1; i < 100; ++i)
        g.MemoSensor->appendPlainText("$SDDPT,1.0");
    EXPECT_EQ(g.MemoSensor->document()->blockCount(), 100);
    g.MemoSensor->appendPlainText("$SDDPT,1.0"); // the 101st line empties it
    EXPECT_EQ(g.MemoSensor->toPlainText(), "");
    g.show();
    // The monitor page must be current for the memo to be visible and get mouse events.
    g.PageControl1->setCurrentWidget(g.TabSheet1);
    // Pressing in a memo stops updates until the button is released, so the text can be read or
    // selected.
    QTest::mousePress(g.MemoGPS->viewport(), Qt::LeftButton);
    EXPECT_FALSE(w->Session().MemoUpdateAllowed);
    QTest::mouseRelease(g.MemoGPS->viewport(), Qt::LeftButton);
    EXPECT_TRUE(w->Session().MemoUpdateAllowed);
    g.close();
    // Closing the window empties the GPS memo.
    EXPECT_EQ(g.MemoGPS->toPlainText(), "");
}

// The geodesy header reads the saved settings, not the edits, and a failed write reaches the error
// box.
TEST_F(SettingsWindowTest, TheGeodesyHeaderTakesTheStoredValuesOnly) {
    w = Start();
    TDeviceSettingsWindow& g = *w->FGPS;
    g.edSMA->setText("6378137");
    // Checking saves 6378137; unchecking writes only the lock key, so the later edit stays
    // unsaved.
    g.LockStateCheck1->setChecked(true);
    g.LockStateCheck1->setChecked(false);
    g.edSMA->setText("9999999"); // not saved
    g.WriteGeodesyLog();
    // The header file name is the day followed by " Geodesy.txt" in the log folder.
    const QByteArray header = FileBytes(Paths().LogFolder + "2024-05-01 Geodesy.txt");
    EXPECT_TRUE(header.startsWith("GEODETIC PARAMETERS LOG - 2024-05-01\r\n"));
    EXPECT_TRUE(header.contains("\r\nSemi-Major Axis: 6378137\r\n"));
    EXPECT_FALSE(header.contains("9999999"));
    // A failed write reaches the error box through the catch point.
    const QString log = Paths().LogFolder;
    // A plain file put at the log folder's path, without its trailing separator, makes the header
    // write fail.
    QDir(log).removeRecursively();
    QFile blocker(log.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Guarded catches the failure and shows one error box, which the test kit records in dialogs.
    varnel::Guarded([&] { g.WriteGeodesyLog(); });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("Geodesy.txt"));
    QFile::remove(log.chopped(1));
}

TEST_F(SettingsWindowTest, ThemePreviewCancelAndCloseBox) {
    // Applying Light before the start makes it the style the theme window sees as opened.
    varnel::ApplyStyle("Light");
    w = Start();
    TThemeWindow& t = *w->fTheme;
    t.show();
    EXPECT_EQ(t.OpenedStyleName, "Light");
    EXPECT_EQ(t.lbThemeList->count(), varnel::StyleNames().size());
    EXPECT_EQ(t.lInfo->text(),
              QString("Available themes: %1. Select to preview.").arg(t.lbThemeList->count()));
    EXPECT_EQ(t.lbThemeList->currentItem()->text(), "Light");
    EXPECT_EQ(varnel::ActiveStyleName(), "Light"); // selecting from code applies nothing
    // The light window colour is kept to show the preview and the cancel change the palette and
    // the canvas.
    const varnel::TColor lightBack = varnel::FromQColor(QApplication::palette().color(QPalette::Window));

    t.lbThemeList->setCurrentRow(varnel::StyleNames().indexOf("Dark")); // the user's click
    EXPECT_EQ(varnel::ActiveStyleName(), "Dark");
    const varnel::TColor darkBack = varnel::FromQColor(QApplication::palette().color(QPalette::Window));
    EXPECT_NE(darkBack, lightBack);
    EXPECT_EQ(w->FNav->fcad->BackColor, darkBack);
    // Cancel brings back the style that was open when the window showed, and also the canvas
    // colour, and then hides the window.
    t.bCancel->click();
    EXPECT_EQ(varnel::ActiveStyleName(), "Light");
    EXPECT_EQ(w->FNav->fcad->BackColor, lightBack);
    EXPECT_TRUE(t.isHidden());

    // The close box keeps the preview unsaved.
    t.show();
    t.lbThemeList->setCurrentRow(varnel::StyleNames().indexOf("Dark"));
    // The close box leaves the preview active but writes nothing; the "none" default shows the key
    // is absent.
    t.close();
    EXPECT_EQ(varnel::ActiveStyleName(), "Dark");
    EXPECT_EQ(TIniFile(IniFile()).ReadString("APPLICATION", "ThemeStyle", "none"), "none");

    // Save && Exit stores the previewed name.
    t.show();
    // Showing again selects the style that is active now.
    EXPECT_EQ(t.lbThemeList->currentItem()->text(), "Dark");
    t.bSaveExit->click();
    EXPECT_EQ(TIniFile(IniFile()).ReadString("APPLICATION", "ThemeStyle", "none"), "Dark");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The style is application-wide, so Light is put back for the tests that follow.
    varnel::ApplyStyle("Light");
}

// The hide button switches the main window to a frameless chart-only view and back; the echogram
// window comes back only while the sounder is connected.
TEST_F(SettingsWindowTest, ThePanelSwitchesTheChartOnlyViewAndBack) {
    w = Start();
    TRealtimeWindow& panel = *w->fRealtime;
    TSondaraMainWindow& nav = *w->FNav;
    varnel::TSurveySession& session = w->Session();
    panel.show();
    w->fCanvas->show();
    // The flag alone is set by hand; the assert checks that the echogram timer is already running.
    session.ZSENSOR->Connected = true; // the echo sounder is connected and the echogram timer runs
    ASSERT_TRUE(session.tEchogram->isActive());
    for (int round = 0; round < 2; ++round) {
        // Going chart-only turns the button image to index 1, makes the window frameless, hides
        // the menu bar, toolbars and side windows, and keeps the main window visible.
        panel.btHide->click();
        EXPECT_EQ(panel.btHideImageIndex(), 1);
        EXPECT_TRUE(nav.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(nav.menuBar()->isHidden());
        EXPECT_TRUE(nav.isVisible());
        for (QWidget* hidden :
             std::initializer_list<QWidget*>{nav.tRealtime, nav.tDraw, nav.tShape, nav.pRealtime,
                                             w->fCanvas.get(), w->Navset.get(), &panel})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        // In the second round the sounder is disconnected before returning, to check that the
        // echogram window then stays hidden.
        if (round == 1) session.ZSENSOR->Connected = false;
        panel.btHide->click();
        EXPECT_EQ(panel.btHideImageIndex(), 0);
        EXPECT_FALSE(nav.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(nav.menuBar()->isHidden());
        EXPECT_TRUE(nav.isVisible());
        for (QWidget* shown : std::initializer_list<QWidget*>{nav.tRealtime, nav.tDraw, nav.tShape,
                                                              nav.pRealtime, w->Navset.get(), &panel})
            EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
        EXPECT_EQ(w->fCanvas->isHidden(), round == 1); // only while connected
    }
    // Clears the flag that was set by hand before the windows are stopped.
    session.ZSENSOR->Connected = false;
}

TEST_F(SettingsWindowTest, PanelShortcutsAndTheLogFolder) {
    w = Start();
    TRealtimeWindow& panel = *w->fRealtime;
    EXPECT_EQ(panel.btHide->toolTip(), "Hide Window");
    EXPECT_EQ(panel.ToolButton2->toolTip(), "Navigation Settings");
    EXPECT_EQ(panel.lDepthLo->text(), "---");
    // The two zoom the chart in and out about its centre.
    const TVarnelCanvas& chart = *w->FNav->fcad;
    // The width and centre are taken before zooming, to compare with afterwards.
    const double width = chart.GetWorldWidth(), centre = (chart.WorldLeft + chart.WorldRight) / 2;
    panel.ToolButton2->click();
    const double zoomedIn = chart.GetWorldWidth();
    EXPECT_LT(zoomedIn, width);
    panel.ToolButton3->click();
    EXPECT_GT(chart.GetWorldWidth(), zoomedIn);
    // Zooming in and then out keeps the centre to within a millionth of the first width.
    EXPECT_NEAR((chart.WorldLeft + chart.WorldRight) / 2, centre, 1e-6 * width);
    panel.btShowOffsets->click();
    EXPECT_TRUE(w->Offsets->isVisible());

    // Before the apply: the day's log folder.
    const QString logFolder = Paths().LogFolder;
    // With no raw log name yet, the day's log folder is opened as a document.
    panel.btOpenLogFolder->click();
    // After it: the raw log's folder, made with its parents.
    w->Session().ZGPS1->LogFileName = dir.filePath("raw/a/b/x JXQ_GNSS_V3.log");
    panel.btOpenLogFolder->click();
    // Two dialogs are recorded, one for each click, in order.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, "Document");
    EXPECT_EQ(dialogs.shown[0].text, logFolder);
    EXPECT_EQ(dialogs.shown[1].text, dir.filePath("raw/a/b"));
    EXPECT_TRUE(QDir(dir.filePath("raw/a/b")).exists());
}

} // namespace
