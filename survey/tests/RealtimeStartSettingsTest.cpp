// The real-time start from the settings as a surveyor leaves them: locked settings on pseudo-terminals
// at the next program start, and a first start that projects with Transverse Mercator while the
// Lambert edits are still empty, its logged rows checked against PROJ's cs2cs.
#include "platform/IniFile.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/DeviceSettings.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/OffsetValues.h"
#include "survey/OffsetsWindow.h"
#include "survey/SurveySession.h"
#include "survey/testing/SondaraTestKit.h"
#include "survey/tests/CsvReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <termios.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

class RealtimeStartSettingsTest : public SondaraTest {
  protected:
    void TearDown() override {
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    void Begin() {
        w = Start();
        nav = w->FNav.get();
        session = &w->Session();
        session->ZGPS1->NoDataInterval = 60000; // a loaded machine's pause is no silence of the receiver
    }

    std::unique_ptr<TSondaraWindows> w;
    TSondaraMainWindow* nav = nullptr;
    TSurveySession* session = nullptr;
};

TEST_F(RealtimeStartSettingsTest, LockedSettingsOpenTheStoredPortsAtTheNextProgramStart) {
    // Mended: the lock disabled the apply buttons, so the start opened the construction default port.
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    Begin();
    FillPortTabs(*w);
    TDeviceSettingsWindow* g = w->FGPS.get();
    g->Port->setEditText(gps.Path());
    g->BaudRate->setEditText("38400");
    g->SPort->setEditText(sensor.Path());
    g->SBaudRate->setEditText("4800");
    g->SStopBits->setEditText("2");
    g->SensorEnabled->setChecked(true);
    g->LockStateCheck1->setChecked(true); // "SAVE & LOCK SETTINGS"
    Stop(w);

    Begin();
    g = w->FGPS.get();
    ASSERT_TRUE(g->LockStateCheck1->isChecked());
    ASSERT_FALSE(g->GPSSet->isEnabled());
    ASSERT_FALSE(g->SensorSet->isEnabled());
    nav->Realtime->click();
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(session->ZGPS1->Connected) << session->ZGPS1->LastError.toStdString();
    ASSERT_TRUE(session->ZSENSOR->Connected) << session->ZSENSOR->LastError.toStdString();
    EXPECT_TRUE(LogTexts().contains("Connected to GPS on " + gps.Path()));
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains("ZSENSOR Open called on port: " + sensor.Path()));
    // The stored line settings reached the devices.
    const termios gpsLine = gps.Settings();
    EXPECT_EQ(cfgetospeed(&gpsLine), speed_t(B38400));
    const termios sensorLine = sensor.Settings();
    EXPECT_EQ(cfgetospeed(&sensorLine), speed_t(B4800));
    EXPECT_TRUE(sensorLine.c_cflag & CSTOPB);
    EXPECT_EQ(session->ZGPS1->LogFileName,
              PortLogFileName(Paths().LogFolder, " JXQ_GNSS_V3.log", now.date()));
    nav->Realtime->click();
}

// A first start used to fail with "... could not be opened: ... invalid data bits code 0": the missing
// port keys leave the Data Width, Stop Bits and Parity lists empty. The start names the empty setting.
TEST_F(RealtimeStartSettingsTest, AFirstStartNamesTheEmptyPortSettingUntilEachIsChosen) {
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    Begin();
    TDeviceSettingsWindow* g = w->FGPS.get();
    for (QComboBox* list : {g->DataWidth, g->StopBits, g->Parity, g->SDataWidth, g->SStopBits, g->SParity})
        EXPECT_EQ(list->currentText(), "") << list->objectName().toStdString(); // the lists stay empty
    g->Port->setEditText(gps.Path());
    g->SPort->setEditText(sensor.Path());
    g->SensorEnabled->setChecked(true);
    const struct {
        QComboBox* list; // chosen before the start
        const char* text;
        const char* told; // the start's message, empty when the GNSS port opens
    } steps[] = {
        {nullptr, "", "GPS port: Baud Rate is empty: choose a rate"},
        {g->BaudRate, "9600", "GPS port: Data Width is empty: choose a width"},
        {g->DataWidth, "8", "GPS port: Stop Bits is empty: choose a number"},
        {g->StopBits, "1", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.list) step.list->setEditText(step.text);
        nav->Realtime->click();
        if (*step.told) {
            EXPECT_EQ(w->Session().Live().LastMessage, step.told);
            EXPECT_TRUE(LogTexts().contains(step.told));
            EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(step.told));
            EXPECT_EQ(w->Session().Live().RealtimeState, 0);
            EXPECT_FALSE(session->ZGPS1->Connected);
            EXPECT_FALSE(LogTexts().contains("Realtime STARTED"));
            EXPECT_FALSE(LogTexts().filter("invalid data bits").size() > 0);
        }
    }
    // The GNSS port opened at 8 data bits without parity, the Parity list still empty; the echo
    // sounder's tab names its own empty setting and the survey goes on without it.
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(session->ZGPS1->Connected) << session->ZGPS1->LastError.toStdString();
    const termios line = gps.Settings();
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_EQ(g->Parity->currentText(), "");
    EXPECT_FALSE(session->ZSENSOR->Connected);
    const QString sensorLine = "ZSENSOR Open failed: Baud Rate is empty: choose a rate";
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(sensorLine));
    EXPECT_TRUE(LogTexts().contains(sensorLine));
    nav->Realtime->click();
    g->SBaudRate->setEditText("9600");
    g->SDataWidth->setEditText("8");
    nav->Realtime->click();
    EXPECT_TRUE(LogTexts().contains("ZSENSOR Open failed: Stop Bits is empty: choose a number"));
    EXPECT_FALSE(session->ZSENSOR->Connected);
    nav->Realtime->click();
}

TEST_F(RealtimeStartSettingsTest, TransverseMercatorProjectsWhileTheLambertEditsAreEmpty) {
    // Mended: the first tick read the empty Lambert edits too, failed, and left every row without a
    // grid position. Mended too: the flattening typed as its inverse (the name of its key in the
    // settings file) left every row without a grid position, silently.
    VARNEL_REQUIRE_TOOL("python3");
    VARNEL_REQUIRE_TOOL("cs2cs");
    const double lat = 40.9876543, lon = 29.1234567;
    const auto projected = RunTool(
        "cs2cs",
        {"-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+towgs84=0,0,0", "+to", "+proj=tmerc", "+lat_0=0",
         "+lon_0=30", "+k=1", "+x_0=500000", "+y_0=0", "+a=6378388", "+rf=297", "+towgs84=-87,-98,-121"},
        QString("%1 %2 0\n").arg(lon, 0, 'f', 9).arg(lat, 0, 'f', 9).toStdString());
    ASSERT_TRUE(projected);
    const std::vector<long double> en = ReadNumbers(*projected, 2);
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    // International 1924 typed as its flattening, then as its inverse, each in a program run of its own.
    for (const char* flattening : {"0.0033670033670034", "297"}) {
        SCOPED_TRACE(flattening);
        QFile::remove(Paths().CoordinatesLogPath);
        QFile::remove(SimpleXyzLogFile(Paths()));
        Begin();
        FillPortTabs(*w);
        TDeviceSettingsWindow& g = *w->FGPS;
        ASSERT_TRUE(g.cbUseTMProjection->isChecked());
        for (QLineEdit* lcc : {g.eLCCSP1, g.eLCCSP2, g.eLCCSF, g.eLCCCP, g.eLCCM, g.eLCCFE, g.eLCCFN})
            ASSERT_TRUE(lcc->text().isEmpty()) << "a first start";
        // Shifted to WGS-84; a 3-degree TM zone at 30° E.
        g.edSMA->setText("6378388");
        g.edIF->setText(flattening);
        for (QLineEdit* e : {g.edPPM, g.edRX, g.edRY, g.edRZ, g.edRL, g.edFN})
            e->setText("0");
        g.edSX->setText("-87");
        g.edSY->setText("-98");
        g.edSZ->setText("-121");
        g.edCM->setText("30");
        g.edSF->setText("1");
        g.edFE->setText("500000");
        g.Port->setEditText(gps.Path());
        g.SPort->setEditText(sensor.Path());
        g.SensorEnabled->setChecked(true);
        g.cSBESMessage->setCurrentText("NMEA DPT");
        g.cSBESMessageChange();
        w->Offsets->OffsetA->setText("0.5");
        w->Offsets->SV->setText("1500");
        w->Offsets->OffsetC->setText("2.0");
        w->Offsets->TideHt->setText("0");

        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_EQ(w->Session().Live().RealtimeState, 1);
        session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
        ASSERT_TRUE(gps.Write(GgaSentence(lat, lon, 4)));
        ASSERT_TRUE(WaitFor([&] { return w->Session().Live().GGALatitude != 0; }, varnel::testing::kHangMs));
        session->MapTick();
        ASSERT_TRUE(w->Session().Live().HasGridPosition);
        EXPECT_FALSE(LogTexts().join('\n').contains("Standard Parallel")) << "the Lambert texts are not read";

        TPacedWriter writer(sensor, {"$SDDPT,10.0,0.5\r\n", "$SDDPT,12.0,0.5\r\n"},
                            std::chrono::milliseconds(20));
        writer.Join();
        const QString xyz = SimpleXyzLogFile(Paths());
        ASSERT_TRUE(WaitFor([&] { return FileBytes(xyz).count('\n') == 3; }, varnel::testing::kHangMs))
            << "the simple XYZ log";
        nav->Realtime->click();
        EXPECT_TRUE(nav->GridStatus->isHidden());
        EXPECT_EQ(g.edIF->text(), flattening) << "kept as typed";

        const std::vector<QStringList> rows = ReadCsvWithPython(Paths().CoordinatesLogPath);
        ASSERT_EQ(rows.size(), 3u);
        for (int i = 1; i <= 2; ++i) {
            ASSERT_EQ(rows[i].size(), 18);
            EXPECT_NEAR(rows[i][3].toDouble(), static_cast<double>(en[0]), 0.01); // metres
            EXPECT_NEAR(rows[i][4].toDouble(), static_cast<double>(en[1]), 0.01);
        }
        Stop(w);
    }
}

TEST_F(RealtimeStartSettingsTest, AnUnusableFlatteningIsNamedInTheMessagesAndTheStatusBarUntilItIsMended) {
    // Mended: a map tick or a row that could not be projected ended without a word.
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    Begin();
    FillPortTabs(*w);
    SetGridSettings(*w);
    w->FGPS->edIF->setText("-298.257223563");
    w->Offsets->OffsetA->setText("0.5");
    w->Offsets->SV->setText("1500");
    w->FGPS->Port->setEditText(gps.Path());
    w->FGPS->SensorEnabled->setChecked(false);
    w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    w->FGPS->cSBESMessageChange();
    const QString refused =
        "Flattening: -298.257223563 is neither a flattening (between 0 and 1) nor an inverse flattening "
        "(above 1)";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_EQ(w->Session().Live().RealtimeState, 1);
        session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
        ASSERT_TRUE(gps.Write(GgaSentence(41.0, 27.5, 4)));
        // The receiver's own position: the live one stays from the last start until a GGA comes.
        ASSERT_TRUE(WaitFor([&] { return session->ZGPS1->GetLatitude() != 0; }, varnel::testing::kHangMs));
        session->MapTick();
        session->MapTick();
        session->SensorLine("$SDDPT,10.0,0.5"); // a row: Lat/Lon, no Easting/Northing
        EXPECT_FALSE(w->Session().Live().HasGridPosition);
        EXPECT_EQ(nav->GridStatus->text(), "No grid position: " + refused);
        EXPECT_FALSE(nav->GridStatus->isHidden());
        EXPECT_EQ(LogTexts().filter(refused).size(), start) << "once per start";
        EXPECT_EQ(w->FMsg->Msg->toPlainText().count(refused), start);
        nav->Realtime->click();
    }
    const QByteArray log = FileBytes(Paths().CoordinatesLogPath);
    EXPECT_EQ(log.count(",41,27.5,,,"), 2) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(SimpleXyzLogFile(Paths())));

    // Mended in the field: the next tick reads it again and projects; the status bar clears.
    w->FGPS->edIF->setText("298.257223563");
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    session->tMap->setInterval(3600 * 1000);
    ASSERT_TRUE(gps.Write(GgaSentence(41.0, 27.5, 4)));
    ASSERT_TRUE(WaitFor([&] { return session->ZGPS1->GetLatitude() != 0; }, varnel::testing::kHangMs));
    session->MapTick();
    EXPECT_TRUE(w->Session().Live().HasGridPosition);
    EXPECT_TRUE(nav->GridStatus->isHidden());
    EXPECT_EQ(nav->GridStatus->text(), QString());
    session->SensorLine("$SDDPT,10.0,0.5");
    EXPECT_EQ(FileBytes(SimpleXyzLogFile(Paths())).count('\n'), 2);
    nav->Realtime->click();
}

TEST_F(RealtimeStartSettingsTest, TextsOfTheChosenProjectionThatDoNotConvertAreReportedAtEveryStart) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    Begin();
    FillPortTabs(*w);
    SetGridSettings(*w);
    w->FGPS->edCM->clear();
    w->FGPS->Port->setEditText(gps.Path());
    w->FGPS->SensorEnabled->setChecked(false);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_EQ(w->Session().Live().RealtimeState, 1);
        session->tMap->setInterval(3600 * 1000);
        ASSERT_TRUE(gps.Write(GgaSentence(41.0, 27.5, 4)));
        ASSERT_TRUE(WaitFor([&] { return w->Session().Live().GGALatitude != 0; }, varnel::testing::kHangMs));
        session->MapTick();
        session->MapTick();
        EXPECT_FALSE(w->Session().Live().HasGridPosition);
        EXPECT_EQ(LogTexts().filter("Central Meridian: ").size(), start) << "once per start";
        nav->Realtime->click();
    }
    // Lambert chosen: its filled texts project; the empty TM meridian is not read.
    w->FGPS->cbUseLCCProjection->setChecked(true);
    nav->Realtime->click();
    session->tMap->setInterval(3600 * 1000);
    // A position of this start: the last start's is no longer recent.
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_TRUE(gps.Write(GgaSentence(41.0, 27.5, 4)));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().PositionAge.Recent(session->Tick()); },
                        varnel::testing::kHangMs));
    session->MapTick();
    EXPECT_TRUE(w->Session().Live().HasGridPosition);
    EXPECT_EQ(LogTexts().filter("Central Meridian: ").size(), 2);
    nav->Realtime->click();
}

QStringList OffsetTextList(const TOffsetTexts& t) {
    return {t.OffsetA, t.OffsetB, t.OffsetC, t.SV, t.TideHt, t.Location, t.SurveyBoat, t.Surveyor};
}

// Offsets typed in the offsets window apply at once, but only that window's own start stored them:
// after a restart or a killed process its fields were empty and the survey logged raw depths. The
// offsets in use are stored at every real-time start and at the close.
TEST_F(RealtimeStartSettingsTest, OffsetsInUseAreStoredAtEachStartAndAtTheCloseAndShownAfterARestart) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    Begin();
    FillPortTabs(*w);
    w->FGPS->Port->setEditText(gps.Path());
    w->FGPS->SensorEnabled->setChecked(false);
    const TOffsetTexts typed{"1.20", "3.00", "1.78", "1500", "0.35", "Haven", "Deniz 2", "A. Surveyor"};
    const QStringList texts = OffsetTextList(typed); // in the order of the edits
    for (int i = 0; i < texts.size(); ++i)
        w->Offsets->Edit(static_cast<TOffsetEdit>(i))->setText(texts[i]);
    w->Offsets->BitBtn3->click(); // Cancel: the values apply without the window's start
    ASSERT_FALSE(TIniFile(IniFile()).SectionExists("ECHOSOUNDER_OFFSETS"));
    nav->Realtime->click();
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    EXPECT_EQ(OffsetTextList(ReadOffsetsSettings(TIniFile(IniFile()))), OffsetTextList(typed))
        << "stored at the start";

    // The windows end without their close, as a killed process's do; the next start shows the values.
    w.reset();
    Begin();
    EXPECT_EQ(OffsetTextList(w->Offsets->Texts()), OffsetTextList(typed));

    // Changed without a start: stored at the close.
    w->Offsets->SV->setText("1480");
    w->Offsets->BitBtn3->click();
    Stop(w);
    Begin();
    EXPECT_EQ(w->Offsets->SV->text(), "1480");
    EXPECT_EQ(w->Offsets->OffsetA->text(), "1.20");
}

// An offset changed while real time ran applied to the rows, but the settings file kept the value of
// the start: after a kill -9 the window showed it and the next survey went on with it without a word.
// The offsets in use are stored as they take effect and each change is noted in the event log.
TEST_F(RealtimeStartSettingsTest, OffsetsChangedInRealTimeAreThoseShownAfterTheProgramIsKilled) {
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(OFFSETS_CHILD, {dir.path(), now.toString(Qt::ISODate), gps.Path(), sensor.Path()});
    ASSERT_TRUE(child.waitForStarted(kHangMs));
    QByteArray out;
    const auto said = [&](const char* text) {
        return WaitFor([&] {
                   out += child.readAllStandardOutput();
                   return out.contains(text) || child.state() != QProcess::Running;
               }) &&
               out.contains(text);
    };
    ASSERT_TRUE(said("STARTED\n")) << "real time did not start in the child";
    // The rows' draft (m) and manual tide (m) as logged.
    const auto logged = [&](const QString& draft, const QString& tide) {
        for (const QByteArray& line : FileBytes(Paths().CoordinatesLogPath).split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(',');
            if (fields.size() == 18 && fields[13] == draft && fields[16] == tide) return true;
        }
        return false;
    };
    // The receiver and the sounder send until a row carries the offsets.
    const auto sendUntilLogged = [&](const QString& draft, const QString& tide) {
        return WaitFor([&] {
                   if (logged(draft, tide)) return true;
                   const bool sent =
                       gps.Write(GgaSentence(41.0, 29.0, 4)) && sensor.Write("$SDDPT,10.0,0.5*6F\r\n");
                   RunEvents(50);
                   return !sent || child.state() != QProcess::Running;
               }) &&
               logged(draft, tide);
    };
    ASSERT_TRUE(sendUntilLogged("0.50", "0.10"));
    child.write("change\n");
    ASSERT_TRUE(said("CHANGED\n"));
    ASSERT_TRUE(sendUntilLogged("0.90", "0.30"));
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(kHangMs));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

    const TOffsetTexts stored = ReadOffsetsSettings(TIniFile(IniFile()));
    EXPECT_EQ(QStringList({stored.OffsetA, stored.OffsetC, stored.SV, stored.TideHt}),
              QStringList({"0.9", "2.0", "1500", "0.30"}));
    // The values of the start, then each change once (the draft and the tide in one note when one
    // line took both).
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("Offsets in use: A 0.5 m, C 2.0 m, SV 1500 m/s, Tide Ht 0.10 m"));
    EXPECT_EQ(log.filter("A 0.9 m (was 0.5 m)").size(), 1);
    EXPECT_EQ(log.filter("Tide Ht 0.30 m (was 0.10 m)").size(), 1);

    // The next start shows them and the survey goes on with them.
    Begin();
    EXPECT_EQ(w->Offsets->OffsetA->text(), "0.9");
    EXPECT_EQ(w->Offsets->TideHt->text(), "0.30");
    ASSERT_TRUE(w->Session().Settings.Offsets);
    EXPECT_EQ(w->Session().Settings.Offsets->OffsetA.Value, 0.9);
    EXPECT_EQ(w->Session().Settings.Offsets->TideHt.Value, 0.30);
}

// Depths logged without correction were told for 4 s in the message window and then no more. The
// status bar says so from the first uncorrected telegram until one is corrected, and until real time
// stops.
TEST_F(RealtimeStartSettingsTest, TheStatusBarSaysSoWhileDepthsAreLoggedWithoutCorrection) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    Begin();
    FillPortTabs(*w);
    w->FGPS->Port->setEditText(gps.Path());
    w->FGPS->SensorEnabled->setChecked(false);
    w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    w->FGPS->cSBESMessageChange();
    w->Offsets->BitBtn3->click(); // hidden: the survey takes its values at each GNSS line
    const std::string uncorrected = "Depths logged without correction: ";
    const auto status = [&] {
        return StatusBarTexts(*nav).filter(QString::fromStdString(uncorrected)).join(" | ").toStdString();
    };
    nav->Realtime->click();
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    EXPECT_EQ(status(), "");

    session->SensorLine("$SDDPT,10.0,0.5");
    EXPECT_EQ(status(), uncorrected + "no valid sound velocity, no valid transducer draft");

    // A sound velocity, taken at the next GNSS line: the draft is still missing.
    w->Offsets->SV->setText("1500");
    ASSERT_TRUE(varnel::testing::PortsSettled(*session)); // after an open the port first drops old input
    ASSERT_TRUE(gps.Write(GgaSentence(41.0, 27.5, 4)));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().SoundVelocity == 1500; }, varnel::testing::kHangMs));
    session->SensorLine("$SDDPT,10.0,0.5");
    EXPECT_EQ(status(), uncorrected + "no valid transducer draft");
    session->SensorLine("$SDDPT,,"); // a telegram without a depth corrects nothing and changes nothing
    EXPECT_EQ(status(), uncorrected + "no valid transducer draft");

    // Real time stopped: nothing is logged. Started again: told again at the first telegram.
    nav->Realtime->click();
    EXPECT_EQ(status(), "");
    nav->Realtime->click();
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    session->SensorLine("$SDDPT,10.0,0.5");
    EXPECT_EQ(status(), uncorrected + "no valid transducer draft");

    // The draft: the next telegram is corrected and the status bar says nothing more.
    w->Offsets->OffsetA->setText("0.5");
    session->SensorLine("$SDDPT,10.0,0.5");
    EXPECT_GT(w->Session().Live().TrueDepthHi, 0.0);
    EXPECT_EQ(status(), "");
    nav->Realtime->click();
}

} // namespace
