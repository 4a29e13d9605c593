// The main window's echo-sounder path: real-time start on two pseudo-terminals with positioned rows
// checked against PROJ's cs2cs; telegrams of every type through the echo sounder's port on a
// pseudo-terminal into both logs (read back with Python's csv), a run past midnight, a removed LOG
// folder, refused formats, missing corrections, the shallow-water alarm, the echogram painted
// offscreen, the watchdog, the echogram's settings and menu item, and the battery window.
#include "canvas/VarnelCanvas.h"
#include "hydro/NmeaDecoding.h"
#include "platform/AppendLog.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/SerialCaptures.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/BatteryWindow.h"
#include "survey/ColorBox.h"
#include "survey/DepthLogs.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/GnssSentences.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetValues.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"
#include "survey/testing/SurveyDay.h"
#include "survey/tests/CsvReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

using namespace varnel;
using namespace varnel::testing;

namespace {

class DepthHandlersTest : public SondaraTest {
  protected:
    void TearDown() override {
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    void Begin() {
        w = Start();
        nav = w->FNav.get();
        session = &w->Session();
        TLiveState& live = varnel::testing::ArrangedLive(*session);
        live.SoundVelocity = 1500;
        live.ManualTide = 0.25;
        SetGridSettings(*w);
        live.GGALatitude = 41.0123456789;
        live.GGALongitude = 28.98765432101;
        // As from a receiver that sends a GGA once an hour: the position stands for the whole test.
        live.PositionAge.NoteGga(MonotonicTick() - 3600 * 1000, now, true);
        live.PositionAge.NoteGga(MonotonicTick(), now, true);
        // The last map tick's position, 15 m off: rows carry the projection of their own position.
        live.HasGridPosition = true;
        live.VesselEasting = 667123.456;
        live.VesselNorthing = 4541234.004;
        live.RTKAntennaHeight = 2.346;
        live.RTKTide = -0.126;
        w->Offsets->OffsetA->setText("0.5");
    }
    // Started windows with the kit's grid settings, the GNSS and echo-sounder ports on the pseudo-
    // terminals, the echo sounder on, "NMEA DPT" chosen and a draft of 0.5 m; real-time mode not started.
    // With `wallClock` the windows take the local time, as the raw logs' stamps do, instead of the
    // test's clock; with `tick` they time silences and ages by it instead of the monotonic clock.
    void BeginOnPorts(const TPtyPair& gps, const TPtyPair& sensor, bool wallClock = false,
                      std::function<long long()> tick = {}) {
        TSondaraEnvironment environment = Environment();
        if (wallClock) environment.now = [] { return QDateTime::currentDateTime(); };
        if (tick) environment.tick = std::move(tick);
        w = std::make_unique<TSondaraWindows>(environment);
        w->FNav->show();
        QCoreApplication::processEvents();
        nav = w->FNav.get();
        session = &w->Session();
        session->ZGPS1->NoDataInterval = 60000; // a loaded machine's pause is no silence
        FillPortTabs(*w);
        SetGridSettings(*w);
        TDeviceSettingsWindow& g = *w->FGPS;
        g.Port->setEditText(gps.Path());
        g.SPort->setEditText(sensor.Path());
        g.SensorEnabled->setChecked(true);
        w->Offsets->OffsetA->setText("0.5");
        Choose("NMEA DPT");
    }
    // Chooses a telegram type as the user does; "OTHER" then gets `format`.
    void Choose(const QString& type, const QString& format = {}) {
        w->FGPS->cSBESMessage->setCurrentText(type);
        w->FGPS->cSBESMessageChange();
        if (!format.isEmpty()) w->FGPS->eSBESFormat->setText(format);
    }
    void Telegram(const std::string& line) { session->SensorLine(line); }
    // Real-time mode on `gps` with "NMEA DPT" telegrams handed in by the test and the offsets given
    // (draft 0.5, sound velocity 1500, antenna height `c`, tide 0.25), copied at every GNSS line.
    void StartOnGnssPort(const TPtyPair& gps, int noDataInterval, const QString& c) {
        w = Start();
        nav = w->FNav.get();
        session = &w->Session();
        session->ZGPS1->NoDataInterval = noDataInterval;
        FillPortTabs(*w);
        w->FGPS->Port->setEditText(gps.Path());
        w->FGPS->SensorEnabled->setChecked(false);
        Choose("NMEA DPT");
        w->Offsets->OffsetA->setText("0.5");
        w->Offsets->SV->setText("1500");
        w->Offsets->OffsetC->setText(c);
        w->Offsets->TideHt->setText("0.25");
        w->Offsets->hide();
        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_TRUE(session->ZGPS1->Connected) << session->ZGPS1->LastError.toStdString();
    }
    // Sends an RTK-fixed GGA at (lat, 28.98) and waits until the position event has taken it.
    void SendFix(const TPtyPair& gps, double lat) {
        ASSERT_TRUE(gps.Write(GgaSentence(lat, 28.98, 4)));
        ASSERT_TRUE(WaitFor([&] { return std::abs(w->Session().Live().GGALatitude - lat) < 1e-6; },
                            varnel::testing::kHangMs));
    }
    // The coordinates log's rows, without the header.
    QList<QByteArray> Rows() const {
        QList<QByteArray> lines = FileBytes(CoordinatesLog()).split('\n');
        return lines.mid(1, lines.size() - 2);
    }
    QString CoordinatesLog() const { return Paths().CoordinatesLogPath; }
    QString XyzLog() const { return SimpleXyzLogFile(Paths()); }
    int Count(const QByteArray& bytes, const char* text) const { return static_cast<int>(bytes.count(text)); }

    std::unique_ptr<TSondaraWindows> w;
    TSondaraMainWindow* nav = nullptr;
    TSurveySession* session = nullptr;
};

// The fixture's positions on the kit's grid (TM 27° E, k 0.9996, WGS-84), by PROJ's cs2cs:
// 28.98765432101 41.0123456789 → 667138.295345 4542030.418465; 29 41 → 668207.885194 4540683.529277.
const QString kEasting = "667138.30", kNorthing = "4542030.42";

// The values of one expected row (draft 0.5, sound velocity 1500, tide 0.25).
struct ExpectedRow {
    const char* type;
    std::optional<double> rawHi, rawLo;
};

QStringList Expected(const ExpectedRow& e, const TLiveState& live, const QString& date) {
    const auto corrected = [](std::optional<double> raw) {
        return raw ? std::optional<double>(*raw * 1500 / 1500 + 0.5) : std::nullopt;
    };
    const auto elevation = [&](std::optional<double> raw) {
        return raw ? std::optional<double>(0.25 - *corrected(raw)) : std::nullopt;
    };
    return {date,
            General15(live.GGALatitude),
            General15(live.GGALongitude),
            kEasting,
            kNorthing,
            Fixed2(elevation(e.rawHi)),
            Fixed2(elevation(e.rawLo)),
            Fixed2(corrected(e.rawHi)),
            Fixed2(corrected(e.rawLo)),
            General15(e.rawHi),
            General15(e.rawLo),
            e.type,
            "1500.00",
            "0.50",
            "0",
            Fixed2(live.RTKAntennaHeight),
            Fixed2(live.ManualTide),
            Fixed2(live.RTKTide)};
}

TEST_F(DepthHandlersTest, TelegramsOfEveryTypeOnAPseudoTerminalReachBothLogs) {
    VARNEL_REQUIRE_TOOL("python3");
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    Begin();
    session->ZSENSOR->PortPath = pty.Path();
    session->ZSENSOR->PollInterval = 5;
    session->ZSENSOR->Open();
    ASSERT_TRUE(session->ZSENSOR->Connected) << session->ZSENSOR->LastError.toStdString();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    w->FGPS->show(); // the monitor echoes every line while the settings window is visible

    const std::string odc = "$ODC,B," + std::string(35, 'X');
    const struct {
        const char* type;
        const char* format; // for "OTHER"
        std::vector<std::string> lines;
        ExpectedRow row;
    } steps[] = {
        {"Varnel HXV", nullptr, {"$SDDPT,3.0", "$VRHXV00,12.34,12.60"}, {"Varnel HXV", 12.34, std::nullopt}},
        {"NMEA DPT", nullptr, {"$SDDPT,10.0,0.5*6F"}, {"NMEA DPT", 10.0, std::nullopt}},
        {"NMEA DPT", nullptr, {"$SDDPT,0.0,0.5"}, {nullptr, std::nullopt, std::nullopt}}, // no depth: no row
        {"NMEA DBT", nullptr, {"$SDDBT,32.8,f,10.0,M,5.5,F*2A"}, {"NMEA DBT", 10.0, std::nullopt}},
        {"Varnel XDR HI", nullptr, {"$PVXDHI1,7.5"}, {"Varnel XDR HI", 7.5, std::nullopt}},
        {"Varnel XDR LO", nullptr, {"$PVXDHI1,7.5,$PVXDLO1,8.25"}, {"Varnel XDR LO", std::nullopt, 8.25}},
        {"Varnel XDR H/L", nullptr, {"$PVXDHI1,7.5,$PVXDLO1,8.25"}, {"Varnel XDR H/L", 7.5, 8.25}},
        {"ODC HI", nullptr, {odc + ",21.75"}, {"ODC HI", 21.75, std::nullopt}},
        {"OTHER", "%*s %lf", {"noise", "DEPTH 3.126"}, {"OTHER", 3.126, std::nullopt}},
    };
    // Lines handled so far: a step's lines may be taken in separate polls, so its wait counts them all.
    std::size_t heard = 0;
    QObject counting; // ends the connection with the test
    QObject::connect(session, &TSurveySession::SensorHeard, &counting, [&](const std::string&) { ++heard; });
    std::vector<ExpectedRow> rows;
    for (const auto& step : steps) {
        Choose(step.type, step.format ? step.format : QString());
        const std::size_t heardBefore = heard;
        std::vector<std::string> chunks;
        for (const std::string& line : step.lines)
            chunks.push_back(line + "\r\n");
        TPacedWriter writer(pty, chunks, std::chrono::milliseconds(20));
        writer.Join();
        // Wait for the last line to have been handled.
        ASSERT_TRUE(WaitFor([&] {
            return heard == heardBefore + step.lines.size() && session->ZSENSOR->LineBuffer.empty();
        })) << step.type;
        RunEvents(30);
        if (step.row.type) rows.push_back(step.row);
    }
    EXPECT_EQ(w->fJoystick->pBattery->text(), "12.60");
    EXPECT_TRUE(w->FGPS->MemoSensor->toPlainText().contains("\n$SDDPT,3.0\n$VRHXV00,12.34,12.60\n"));
    EXPECT_TRUE(w->fCanvas->isVisible()); // shown by the first telegram
    EXPECT_EQ(w->fRealtime->lDepthHi->text(), "3.63");
    EXPECT_EQ(w->fRealtime->lDepthLo->text(), "---");

    const std::vector<QStringList> read = ReadCsvWithPython(CoordinatesLog());
    ASSERT_EQ(read.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(read[i + 1].join(',').toStdString(),
                  Expected(rows[i], w->Session().Live(), "2024-05-01 090530000").join(',').toStdString())
            << rows[i].type;
    // The simple XYZ log: the followed channel's elevation (the low one for "Varnel XDR LO").
    const std::vector<QStringList> xyz = ReadCsvWithPython(XyzLog());
    ASSERT_EQ(xyz.size(), rows.size() + 1);
    EXPECT_EQ(xyz[0], QStringList({"Easting", "Northing", "Elevation"}));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double raw = rows[i].rawHi ? *rows[i].rawHi : *rows[i].rawLo;
        EXPECT_EQ(xyz[i + 1], QStringList({kEasting, kNorthing, Fixed2(0.25 - (raw + 0.5))})) << i;
    }
    // Line ends: CR LF only.
    for (const QString& path : {CoordinatesLog(), XyzLog()}) {
        const QByteArray bytes = FileBytes(path);
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << path.toStdString();
        EXPECT_EQ(bytes.count('\n'), static_cast<qsizetype>(rows.size() + 1));
    }
}

TEST_F(DepthHandlersTest, PastMidnightAndAfterARemovedLogFolderNoRowIsLost) {
    Begin();
    Choose("NMEA DPT");
    Telegram("$SDDPT,10.0");
    now = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1));
    Telegram("$SDDPT,11.0");
    ASSERT_TRUE(QDir(Paths().LogFolder).removeRecursively());
    ASSERT_TRUE(QDir(Paths().XyzFolder).removeRecursively());
    Telegram("$SDDPT,12.0");
    // Start-date names for the whole run; the folder is made again and the row written there.
    EXPECT_TRUE(CoordinatesLog().endsWith("2024-05-01/LOG/2024-05-01 Coordinates.csv"));
    const QByteArray log = FileBytes(CoordinatesLog());
    EXPECT_TRUE(log.startsWith("Date,Lat,Lon,"));
    EXPECT_TRUE(log.contains("\r\n2024-05-02 000001000,41.0123456789,28.98765432101,667138.30,4542030.42,"
                             "-12.25,,12.50,,12,,NMEA DPT,1500.00,0.50,0,2.35,0.25,-0.13\r\n"))
        << log.toStdString();
    EXPECT_EQ(FileBytes(XyzLog()), "Easting,Northing,Elevation\r\n667138.30,4542030.42,-12.25\r\n");
    EXPECT_FALSE(QFileInfo::exists(Root() + "2024-05-02/LOG/2024-05-02 Coordinates.csv"));
}

TEST_F(DepthHandlersTest, NoPositionNoCorrectionAndARefusedFormat) {
    Begin();
    Choose("NMEA DPT");
    varnel::testing::ArrangedLive(w->Session()).GGALatitude = 41;
    varnel::testing::ArrangedLive(w->Session()).GGALongitude = 29;
    // A draft never valid since start: raw depths logged, corrections empty, reported once.
    w->Offsets->OffsetA->setText("abc");
    Telegram("$SDDPT,12.0");
    // No sound velocity: the same, "---" shown, no depth for the echogram.
    w->Offsets->OffsetA->setText("0.5");
    varnel::testing::ArrangedLive(w->Session()).SoundVelocity = 0;
    Telegram("$SDDPT,11.0");
    Telegram("$SDDPT,11.5");
    EXPECT_EQ(w->fRealtime->lDepthHi->text(), "---");
    EXPECT_EQ(w->Session().Live().TrueDepthHi, 0);
    EXPECT_TRUE(w->Session().Live().NewDepth);
    // No position: no coordinates in the row, no simple XYZ row.
    varnel::testing::ArrangedLive(w->Session()).SoundVelocity = 1500;
    varnel::testing::ArrangedLive(w->Session()).GGALatitude =
        varnel::testing::ArrangedLive(w->Session()).GGALongitude = 0;
    Telegram("$SDDPT,10.0");
    // A refused format scans nothing, once reported until its text changes.
    varnel::testing::ArrangedLive(w->Session()).GGALatitude = 41;
    varnel::testing::ArrangedLive(w->Session()).GGALongitude = 29;
    w->FGPS->eSBESFormat->setText("%*6s,%s");
    for (int i = 0; i < 3; ++i)
        Telegram("$SDDPT,13.0");
    w->FGPS->eSBESFormat->setText("%*6s,%lf,%lf,%lf");
    Telegram("$SDDPT,13.0");
    Choose("NMEA DPT");
    Telegram("$SDDPT,14.0");
    // A position without a grid position (Lambert chosen, one of its texts empty): latitude and
    // longitude kept, no simple XYZ row, the reason in the status bar.
    w->FGPS->eLCCSP1->clear();
    w->FGPS->cbUseLCCProjection->setChecked(true);
    Telegram("$SDDPT,15.0");
    EXPECT_EQ(nav->GridStatus->text(),
              "No grid position: Standard Parallel 1: '' is not a valid floating point value");

    const QByteArray log = FileBytes(CoordinatesLog());
    const QList<QByteArray> lines = log.split('\n');
    ASSERT_EQ(lines.size(), 8) << log.toStdString(); // header, six rows, the empty rest
    EXPECT_TRUE(lines[1].endsWith(",41,29,668207.89,4540683.53,,,,,12,,NMEA DPT,,,0,2.35,0.25,-0.13\r"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",41,29,668207.89,4540683.53,,,,,11,,NMEA DPT,,,0,2.35,0.25,-0.13\r"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[4].endsWith(",,,,,-10.25,,10.50,,10,,NMEA DPT,1500.00,0.50,,,0.25,\r"))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[5].contains(",14.50,,14,,NMEA DPT,1500.00,0.50,")) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].contains(",41,29,,,-15.25,,15.50,,15,,NMEA DPT,1500.00,0.50,"))
        << lines[6].toStdString();
    EXPECT_EQ(FileBytes(XyzLog()), "Easting,Northing,Elevation\r\n668207.89,4540683.53,-14.25\r\n");
    const QByteArray events = EventLog();
    EXPECT_EQ(Count(events, "No valid sound velocity"), 1) << events.toStdString();
    EXPECT_EQ(Count(events, "No valid transducer draft"), 1);
    EXPECT_EQ(Count(events, "A: 'abc' is not a valid floating point value"), 1);
    EXPECT_EQ(Count(events, "The scan format \"%*6s,%s\" of NMEA DPT is refused: "), 1);
    EXPECT_EQ(Count(events, "The scan format \"%*6s,%lf,%lf,%lf\" of NMEA DPT is refused: "), 1);
}

TEST_F(DepthHandlersTest, ShallowWaterAlarmOnlyWithTheRealtimeButtonDown) {
    Begin();
    Choose("NMEA DPT");
    w->Navset->edDepthAlert1->setText("2.0");
    w->Navset->fcadColor->SetSelected(0x00FF00);
    const struct {
        const char* line;
        bool down;
        TColor colour;
    } cases[] = {
        {"$SDDPT,1.5", true, 0x0000FF},  // 2.00 against 2.0: red
        {"$SDDPT,1.51", true, 0x00FF00}, // 2.01: the navigation settings' colour
        {"$SDDPT,1.0", false, 0x00FF00}, // button up: no change
        {"$SDDPT,0.0", true, 0x00FF00},  // no depth: no alarm
    };
    for (const auto& c : cases) {
        // The button is down while the GNSS port records (its events as the port raises them).
        if (c.down)
            session->GnssConnected();
        else
            session->GnssDisconnected();
        ASSERT_EQ(nav->Realtime->isChecked(), c.down) << c.line;
        Telegram(c.line);
        EXPECT_EQ(nav->fcad->BackColor, c.colour) << c.line;
    }
    EXPECT_EQ(w->fRealtime->lDepthHi->text(), "---");
}

TEST_F(DepthHandlersTest, ProfileColumnGivesTheSoundVelocityOfTheRoundedDepth) {
    Begin();
    Choose("NMEA DPT");
    QStringList column;
    for (int k = 0; k < 20; ++k)
        column << QString::number(1400 + 10 * k);
    w->fSVP->mSVPColumn->setPlainText(column.join('\n'));
    w->fSVP->cUseSVP->setChecked(true);
    Telegram("$SDDPT,12.4"); // line 12: 1520 m/s
    Telegram("$SDDPT,12.5"); // line 13: 1530 m/s
    Telegram("$SDDPT,99");   // the last line, reported once
    Telegram("$SDDPT,98");
    const std::vector<QStringList> read = ReadCsvWithPython(CoordinatesLog());
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[1][7], Fixed2(12.4 * 1520 / 1500 + 0.5));
    EXPECT_EQ(read[1][12], "1520.00");
    EXPECT_EQ(read[2][12], "1530.00");
    EXPECT_EQ(read[3][12], "1590.00");
    EXPECT_EQ(read[4][12], "1590.00");
    EXPECT_EQ(Count(EventLog(), "Sound velocity profile: a depth beyond the 20 lines"), 1);
}

TEST_F(DepthHandlersTest, CoordinatesLogHeldByAFolderGoesToTheNumberedName) {
    Begin();
    Choose("NMEA DPT");
    ASSERT_TRUE(QDir().mkpath(CoordinatesLog()));
    Telegram("$SDDPT,10.0");
    const QString first = NumberedLogName(CoordinatesLog(), 1);
    EXPECT_TRUE(FileBytes(first).startsWith("Date,"));
    EXPECT_EQ(Count(FileBytes(first), "\r\n"), 2);
    EXPECT_EQ(Count(FileBytes(XyzLog()), "\r\n"), 2);
}

// A disk that fills under the coordinates log: the rows that do not fit are lost whole (no torn row,
// nothing glued onto the next), the status bar says so with the system's reason until a row is
// written again, and the event log marks the start and the end of the gap with the rows lost.
TEST_F(DepthHandlersTest, AFullDiskLosesWholeRowsShowsTheFailureAndCountsTheGap) {
    Begin();
    Choose("NMEA DPT");
    // Enough rows that the event log stays well below the coordinates log's size.
    for (int i = 0; i < 60; ++i)
        Telegram("$SDDPT,10.0");
    const QByteArray before = FileBytes(CoordinatesLog());
    EXPECT_TRUE(nav->LogStatus->isHidden());
    now = QDateTime(QDate(2024, 5, 1), QTime(14, 35, 12));
    {
        TFileSizeLimit limit(static_cast<rlim_t>(before.size() + 40));
        ASSERT_TRUE(limit.Ok());
        Telegram("$SDDPT,11.0");
        now = now.addSecs(1);
        Telegram("$SDDPT,12.0");
    }
    EXPECT_EQ(FileBytes(CoordinatesLog()), before);
    const QString status = "Coordinates log not written since 14:35:12: " + SystemErrorText(EFBIG);
    EXPECT_EQ(nav->LogStatus->text(), status);
    EXPECT_FALSE(nav->LogStatus->isHidden());

    Telegram("$SDDPT,13.0");
    const QByteArray after = FileBytes(CoordinatesLog());
    ASSERT_TRUE(after.startsWith(before));
    const QByteArray added = after.mid(before.size());
    EXPECT_EQ(Count(added, "\r\n"), 1) << added.toStdString();
    EXPECT_EQ(Count(added, ","), 17) << added.toStdString();
    EXPECT_TRUE(added.contains(",13,,NMEA DPT,")) << added.toStdString();
    EXPECT_EQ(nav->LogStatus->text(), QString());
    EXPECT_TRUE(nav->LogStatus->isHidden());
    const QByteArray events = EventLog();
    EXPECT_EQ(Count(events, status.toLatin1().constData()), 1) << events.toStdString();
    EXPECT_EQ(Count(events, "Coordinates log written again: 2 rows lost since 14:35:12"), 1)
        << events.toStdString();
}

// The raw port logs are shown beside the survey logs: each failing log has its text in the status
// bar while it fails, and the event log gets its start and its end with the lines lost.
TEST_F(DepthHandlersTest, FailingRawPortLogsAreShownTogetherAndLoggedWithTheirGap) {
    Begin();
    session->ZGPS1->LogEnabled = session->ZSENSOR->LogEnabled = true;
    session->ZGPS1->LogFileName = Root() + "missing/gnss.log";
    session->ZSENSOR->LogFileName = Root() + "missing/sbes.log";
    session->ZGPS1->LogRawLine("$GPGGA,1");
    session->ZSENSOR->LogRawLine("$SDDPT,1");
    const QString reason = SystemErrorText(ENOENT);
    EXPECT_EQ(nav->LogStatus->text(), "GNSS raw log not written since 09:05:30: " + reason +
                                          "; Echo-sounder raw log not written since 09:05:30: " + reason);
    session->ZGPS1->LogRawLine("$GPGGA,2");
    session->ZGPS1->LogFileName = Root() + "gnss.log";
    session->ZGPS1->LogRawLine("$GPGGA,3");
    EXPECT_EQ(nav->LogStatus->text(), "Echo-sounder raw log not written since 09:05:30: " + reason);
    EXPECT_EQ(FileBytes(session->ZGPS1->LogFileName), "$GPGGA,3\r\n");
    session->ZSENSOR->LogFileName = Root() + "sbes.log";
    session->ZSENSOR->LogRawLine("$SDDPT,2");
    EXPECT_TRUE(nav->LogStatus->isHidden());
    const QByteArray events = EventLog();
    EXPECT_EQ(Count(events, "GNSS raw log not written since 09:05:30: "), 1) << events.toStdString();
    EXPECT_EQ(Count(events, "GNSS raw log written again: 2 lines lost since 09:05:30"), 1);
    EXPECT_EQ(Count(events, "Echo-sounder raw log written again: 1 line lost since 09:05:30"), 1);
}

QImage Render(TEchogramWindow& echogram) {
    return echogram.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int BlackPixels(const QImage& image, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = 0; y < image.height(); ++y)
            n += image.pixelColor(x, y) == QColor(Qt::black);
    return n;
}

TEST_F(DepthHandlersTest, EchogramPaintsTheStoredHistory) {
    Begin();
    TEchogramWindow& echogram = *w->fCanvas;
    echogram.show();
    echogram.resize(374, 92);
    RunEvents(20);
    ASSERT_EQ(echogram.width(), 374);
    // Samples 25..29: 10, 0, 11, 12, 13, then 20 without depth.
    for (double d : {10.0, 0.0, 11.0, 12.0, 13.0})
        echogram.DrawEchogram(d, 0, 50, 50);
    for (int i = 0; i < 20; ++i)
        echogram.DrawEchogram(0, 0, 50, 50);
    // Range 9.7..13.3: rows 7, 33, 58, 84; columns 7.48 pixels wide.
    QImage image = Render(echogram);
    const QColor water = ToQColor(kEchogramWater), background = ToQColor(kEchogramBackground);
    EXPECT_EQ(image.pixelColor(190, 3), water);      // sample 25: x 187..193
    EXPECT_EQ(image.pixelColor(197, 3), background); // sample 26 has no depth
    EXPECT_EQ(image.pixelColor(220, 70), water);     // sample 29 down to row 84
    EXPECT_EQ(image.pixelColor(300, 3), background); // samples without depth
    bool red = false;
    for (int y = 5; y <= 9; ++y)
        red = red || image.pixelColor(190, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_EQ(BlackPixels(image, 195, 200), 0); // the 0 sample breaks the profile
    EXPECT_GT(BlackPixels(image, 206, 212), 0); // samples 27 to 28 joined
    EXPECT_EQ(w->fCanvas->History.Row[27], 33);

    // A repaint adds no sample.
    const auto history = echogram.History.Depth;
    echogram.repaint();
    EXPECT_EQ(echogram.History.Depth, history);

    // A window narrower than the count: one pixel per column.
    echogram.resize(30, 92);
    RunEvents(20);
    image = Render(echogram);
    EXPECT_EQ(image.pixelColor(25, 3), water);
    EXPECT_EQ(image.pixelColor(26, 3), background);
}

TEST_F(DepthHandlersTest, WatchdogReportsOncePerSilenceAndTheNextTelegramShowsTheEchogramAgain) {
    TPtyPair pty;
    Begin();
    Choose("NMEA DPT");
    session->ZSENSOR->PortPath = pty.Path();
    session->ZSENSOR->Open();
    ASSERT_TRUE(session->ZSENSOR->Connected);
    varnel::testing::ArrangedLive(w->Session()).SensorStartTick = MonotonicTick() - 10000;
    for (int i = 0; i < 3; ++i)
        session->tEchogramTimer();
    EXPECT_EQ(Count(EventLog(), "Sensor TimeOut."), 1);
    EXPECT_EQ(w->Session().Live().LastMessage, "Sensor TimeOut.");
    EXPECT_TRUE(w->fCanvas->isHidden());
    EXPECT_EQ(w->fRealtime->DepthFrameHi->palette().color(QPalette::Window), QColor(Qt::red));

    Telegram("$SDDPT,10.0");
    EXPECT_TRUE(w->fCanvas->isVisible());
    EXPECT_EQ(w->fRealtime->DepthFrameLo->palette().color(QPalette::Window), QColor(0, 255, 0));
    session->tEchogramTimer(); // one sample for the telegram
    EXPECT_EQ(w->fCanvas->History.Depth[w->fCanvas->DataWidth - 1], 10.5);
    EXPECT_FALSE(w->Session().Live().NewDepth);
    const auto history = w->fCanvas->History.Depth;
    session->tEchogramTimer(); // no new telegram: no sample
    EXPECT_EQ(w->fCanvas->History.Depth, history);
    varnel::testing::ArrangedLive(w->Session()).LastSensorTick -= 6000;
    session->tEchogramTimer();
    session->tEchogramTimer();
    EXPECT_EQ(Count(EventLog(), "Sensor TimeOut."), 2);
}

// Noise as a sounder at the wrong baud rate sends it: lines of bytes from a fixed seed, none of them a
// telegram, each with printable ends so that the port hands every one over.
std::vector<std::string> NoiseLines(int count) {
    std::vector<std::string> lines;
    unsigned state = 20240501;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<unsigned char>(state >> 16);
    };
    for (int i = 0; i < count; ++i) {
        std::string line(1, static_cast<char>('!' + next() % 90));
        for (int k = 0; k < 40; ++k) {
            const unsigned char c = next();
            line += static_cast<char>(c == '\n' || c == 0 ? '#' : c);
        }
        line += static_cast<char>('!' + next() % 90);
        lines.push_back(line + "\r\n");
    }
    return lines;
}

// A sounder that sent no usable telegram (silence, DBT while DPT is chosen, noise) logged no row while
// the panel, the status box and the depth box kept its last depth; any line restarted the watchdog,
// so only true silence was told, and the next line painted the depth frames lime again. Past the
// watchdog's bound (5 s on the session's tick) the views show no depth and the status bar says since
// when, "Sensor TimeOut." is told once, and the next telegram with a depth brings it all back.
TEST_F(DepthHandlersTest, PastTheWatchdogsBoundNoDepthShowsUntilATelegramGivesOne) {
    const struct {
        const char* how;
        std::vector<std::string> lines; // sent at each second of the silence
    } cases[] = {
        {"silence", {}},
        {"DBT while DPT is chosen", {NmeaSentence("SDDBT,38.6,f,11.28,M,6.4,F")}},
        {"noise", NoiseLines(3)},
    };
    const QDateTime start = now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        long long tick = 1000;
        now = start;
        TPtyPair gps, sensor;
        ASSERT_TRUE(gps.Ok() && sensor.Ok());
        BeginOnPorts(gps, sensor, false, [&tick] { return tick; });
        w->Offsets->SV->setText("1500");
        int heard = 0, gnssLines = 0;
        QObject::connect(session, &TSurveySession::SensorHeard, [&](const std::string&) { ++heard; });
        QObject::connect(session, &TSurveySession::GnssLineReceived,
                         [&](const std::string&) { ++gnssLines; });
        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
        session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
        const auto send = [&](const TPtyPair& pty, const std::vector<std::string>& lines, int& count) {
            const int target = count + static_cast<int>(lines.size());
            for (const std::string& line : lines)
                ASSERT_TRUE(pty.Write(line));
            ASSERT_TRUE(WaitFor([&] { return count >= target; }, varnel::testing::kHangMs)) << count;
        };
        // A second of the survey: the receiver's fix, the sounder's lines, the watchdog and the map.
        const auto second = [&](const std::vector<std::string>& sounder) {
            send(gps, {GgaSentence(41.0, 29.0, 4)}, gnssLines);
            send(sensor, sounder, heard);
            session->tEchogramTimer();
            session->MapTick();
        };
        const int rowsBefore = static_cast<int>(Rows().size());
        const int toldBefore = Count(EventLog(), "Sensor TimeOut.");
        // The panel's depth, the status box's and the depth box's text.
        const auto views = [&] {
            const QString& status = nav->View().GGAOverlayText;
            const qsizetype depth = status.indexOf(" | Depth: ");
            return QStringList{w->fRealtime->DepthHiText(), depth < 0 ? "no depth" : status.mid(depth + 3),
                               nav->fcad->DepthSpeedText()}
                .join(" / ")
                .toStdString();
        };
        const auto frames = [&] { return w->fRealtime->DepthFrameHi->palette().color(QPalette::Window); };

        second({NmeaSentence("SDDPT,11.28,0.5")});
        ASSERT_EQ(Rows().size(), rowsBefore + 1);
        EXPECT_EQ(views(), "11.78 / Depth: 11.78 m / HF: 11.78 m  0.0 kn");
        EXPECT_TRUE(nav->DepthStatus->isHidden());

        // Five seconds and no more: the depth still stands.
        for (int s = 1; s <= 5; ++s) {
            tick += 1000;
            now = now.addSecs(1);
            second(c.lines);
        }
        EXPECT_EQ(views(), "11.78 / Depth: 11.78 m / HF: 11.78 m  0.0 kn");
        EXPECT_EQ(Count(EventLog(), "Sensor TimeOut."), toldBefore);
        // Past the bound, and on for three more seconds of the same.
        for (int s = 0; s < 4; ++s) {
            tick += 1000;
            now = now.addSecs(1);
            second(c.lines);
            EXPECT_EQ(views(), "--- / no depth / 0.0 kn") << s;
            EXPECT_EQ(frames(), QColor(Qt::red)) << s;
            EXPECT_EQ(nav->DepthStatus->text().toStdString(), "No depth since 09:05:30") << s;
            EXPECT_FALSE(nav->DepthStatus->isHidden());
        }
        EXPECT_EQ(Count(EventLog(), "Sensor TimeOut."), toldBefore + 1) << "once per silence";
        EXPECT_EQ(Rows().size(), rowsBefore + 1) << "no row";

        // The next telegram with a depth.
        tick += 1000;
        now = now.addSecs(1);
        second({NmeaSentence("SDDPT,12.28,0.5")});
        EXPECT_EQ(Rows().size(), rowsBefore + 2);
        EXPECT_EQ(views(), "12.78 / Depth: 12.78 m / HF: 12.78 m  0.0 kn");
        EXPECT_EQ(frames(), QColor(0, 255, 0));
        EXPECT_TRUE(nav->DepthStatus->isHidden());
        nav->Realtime->click();
        Stop(w);
    }
}

// With the offsets from the settings file (the offsets window shown at the program start and left
// open) every row carried the RTK tide while the panel's "Tide Ht." and the status box showed "-".
// They show the tide the rows carry, whatever set the offsets.
TEST_F(DepthHandlersTest, ThePanelAndTheStatusBoxShowTheRtkTideTheRowsCarry) {
    {
        TIniFile ini(IniFile());
        ASSERT_TRUE(WriteOffsetsSettings(ini,
                                         {"0.5", "13.1", "12.6", "1500", "0.25", "Haven", "Deniz 2", "A. S."},
                                         "2024-05-01 090000000"));
    }
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    BeginOnPorts(gps, sensor);
    ASSERT_TRUE(w->Offsets->isVisible());
    ASSERT_EQ(w->Offsets->OffsetC->text(), "12.6");
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    ASSERT_TRUE(gps.Write(GgaSentence(41.0, 29.0, 4, 44.4)));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().GGALatitude != 0; }, varnel::testing::kHangMs));
    ASSERT_TRUE(sensor.Write("$SDDPT,10.0,0.5*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 1; }, varnel::testing::kHangMs));
    session->MapTick();

    const QList<QByteArray> row = Rows().first().trimmed().split(',');
    ASSERT_EQ(row.size(), 18);
    EXPECT_EQ(row[17], "78.70"); // 44.4 + 46.9 - 12.6
    EXPECT_EQ(w->fRealtime->TideText().toStdString(), row[17].toStdString());
    EXPECT_TRUE(nav->View().GGAOverlayText.contains(" | Tide: " + row[17] + " m"))
        << nav->View().GGAOverlayText.toStdString();
    nav->Realtime->click();
}

TEST_F(DepthHandlersTest, EchogramSettingsMenuAndBatteryWindow) {
    {
        TIniFile ini(IniFile());
        ini.WriteInteger("ECHOGRAM", "DataWidth", 500);
        ini.WriteInteger("ECHOGRAM", "Interval", 0);
        ini.WriteString("SENSOR COMUNICATION SETTINGS", "cSBESMessage", "NMEA DPT");
    }
    Begin();
    // The battery window hides itself within a second under another telegram type.
    EXPECT_EQ(w->fJoystick->Timer1->interval(), 1000);
    EXPECT_TRUE(w->fJoystick->Timer1->isActive());
    EXPECT_TRUE(WaitFor([&] { return w->fJoystick->isHidden(); }, varnel::testing::kHangMs));
    Choose("Varnel HXV");
    w->fJoystick->HideWithoutBatteryTimer();
    EXPECT_TRUE(w->fJoystick->isHidden()); // never shown again by the timer
    w->fJoystick->show();
    w->fJoystick->HideWithoutBatteryTimer();
    EXPECT_FALSE(w->fJoystick->isHidden());

    // The menu refuses while the echo sounder is not connected.
    nav->Echogram1Click();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, "Sensor is not connected. Connect sensor to view waterfall.");
    EXPECT_TRUE(w->fCanvas->isHidden());
    TPtyPair pty;
    session->ZSENSOR->PortPath = pty.Path();
    session->ZSENSOR->Open();
    nav->Echogram1Click();
    EXPECT_TRUE(w->fCanvas->isVisible());
    // Out-of-range settings are kept within their limits when read and when written.
    EXPECT_EQ(w->fCanvas->DataWidth, 200);
    EXPECT_EQ(w->fCanvas->Interval, 20);
    EXPECT_EQ(session->tEchogram->interval(), 20);
    w->fCanvas->DataWidth = 0;
    w->fCanvas->close();
    const TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadInteger("ECHOGRAM", "DataWidth", -1), 1);
    EXPECT_EQ(ini.ReadInteger("ECHOGRAM", "Interval", -1), 20);
}

// Mended: rows took the Easting/Northing of the last map tick, which lags the row's own Lat/Lon by up
// to the tick's interval, and by the whole drawing while a shape being drawn holds the map timer.
TEST_F(DepthHandlersTest, EveryRowOfAMovingVesselCarriesTheProjectionOfItsOwnPosition) {
    VARNEL_REQUIRE_TOOL("python3");
    VARNEL_REQUIRE_TOOL("cct");
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    BeginOnPorts(gps, sensor);
    w->Offsets->SV->setText("1500");
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(session->ZSENSOR->Connected);
    ASSERT_TRUE(session->tMap->isActive()) << "the map timer runs at its own interval";

    // Positions and depths at 10 Hz from a run's captures, the vessel at 5 kn to the north-east (0.26 m
    // per position): the receiver's epochs while RTK fixed, the sounder's telegrams before its dropout.
    const int n = 45;
    std::vector<std::string> positions = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    std::vector<std::string> depths = SerialCaptureEpochs("sounder-dpt-10hz.nmea", "DPT");
    ASSERT_GE(positions.size(), static_cast<size_t>(n));
    ASSERT_GE(depths.size(), static_cast<size_t>(n));
    positions.resize(n);
    depths.resize(n);
    const auto rows = [&] { return static_cast<int>(FileBytes(CoordinatesLog()).count('\n')) - 1; };
    const QPoint middle = nav->fcad->rect().center();
    int heldFrom = 0;
    {
        TPacedWriter receiver(gps, positions, std::chrono::milliseconds(100));
        TPacedWriter sounder(sensor, depths, std::chrono::milliseconds(100));
        ASSERT_TRUE(WaitFor([&] { return rows() >= n / 3; }, varnel::testing::kHangMs));
        // A polyline begun on the chart holds the map timer until it is ended.
        nav->ToolButton23->click();
        QTest::mouseClick(nav->fcad, Qt::LeftButton, {}, middle);
        ASSERT_TRUE(session->ShapeDrawing());
        ASSERT_FALSE(session->tMap->isActive());
        heldFrom = rows();
        ASSERT_TRUE(WaitFor([&] { return rows() >= 2 * n / 3; }, varnel::testing::kHangMs));
        QTest::mouseClick(nav->fcad, Qt::LeftButton, {}, middle + QPoint(40, 20));
        receiver.Join();
        sounder.Join();
    }
    ASSERT_TRUE(WaitFor([&] { return rows() == n; }, varnel::testing::kHangMs)) << rows();
    EXPECT_FALSE(session->tMap->isActive());
    EXPECT_GE(n - heldFrom, n / 2) << "rows written while the drawing held the map timer";
    QTest::mouseClick(nav->fcad, Qt::RightButton, {}, middle + QPoint(80, 0));
    EXPECT_TRUE(session->tMap->isActive());
    nav->Realtime->click();

    const std::vector<QStringList> read = ReadCsvWithPython(CoordinatesLog());
    ASSERT_EQ(read.size(), static_cast<size_t>(n + 1));
    std::string input;
    std::vector<QStringList> positioned;
    for (size_t i = 1; i < read.size(); ++i) {
        ASSERT_EQ(read[i].size(), 18);
        if (read[i][1].isEmpty()) continue; // a depth before the first position
        positioned.push_back(read[i]);
        input += (read[i][2] + " " + read[i][1] + " 0 0\n").toStdString();
    }
    ASSERT_GE(positioned.size(), static_cast<size_t>(n - 3));
    const auto output = RunTool("cct",
                                {"-d", "6", "+proj=tmerc", "+lat_0=0", "+lon_0=27", "+k=0.9996",
                                 "+x_0=500000", "+y_0=0", "+ellps=WGS84"},
                                input);
    ASSERT_TRUE(output);
    const std::vector<std::vector<double>> projected = ReadRows(*output, 2);
    ASSERT_EQ(projected.size(), positioned.size());
    int off = 0;
    for (size_t i = 0; i < positioned.size(); ++i) {
        SCOPED_TRACE(positioned[i].join(',').toStdString());
        EXPECT_NEAR(positioned[i][3].toDouble(), projected[i][0], 0.01); // metres
        EXPECT_NEAR(positioned[i][4].toDouble(), projected[i][1], 0.01);
        off += std::hypot(positioned[i][3].toDouble() - projected[i][0],
                          positioned[i][4].toDouble() - projected[i][1]) > 0.01;
    }
    EXPECT_EQ(off, 0) << "rows away from their own position";
    // The simple XYZ log has the same grid positions, row for row.
    const std::vector<QStringList> xyz = ReadCsvWithPython(XyzLog());
    ASSERT_EQ(xyz.size(), positioned.size() + 1);
    for (size_t i = 0; i < positioned.size(); ++i)
        EXPECT_EQ(xyz[i + 1].mid(0, 2), positioned[i].mid(3, 2)) << i;
}

TEST_F(DepthHandlersTest, RealtimeStartOnTwoPseudoTerminalsLogsDepthsAtTheProjectedPosition) {
    VARNEL_REQUIRE_TOOL("python3");
    VARNEL_REQUIRE_TOOL("cs2cs");
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    BeginOnPorts(gps, sensor);
    w->Offsets->SV->setText("1530");
    w->Offsets->OffsetC->setText("2.0");
    w->Offsets->TideHt->setText("0.25");
    w->Offsets->hide(); // the GNSS handler copies the offsets while the window is hidden

    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(session->ZSENSOR->Connected);
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    const double lat = 41.0123456, lon = 28.9876543;
    ASSERT_TRUE(gps.Write(GgaSentence(lat, lon, 4)));
    ASSERT_TRUE(WaitFor(
        [&] { return w->Session().Live().GGALatitude != 0 && w->Session().Live().SoundVelocity == 1530; },
        varnel::testing::kHangMs));
    session->MapTick();
    ASSERT_TRUE(w->Session().Live().HasGridPosition);

    TPacedWriter writer(sensor, {"$SDDPT,10.0,0.5\r\n", "$SDDPT,12.0,0.5\r\n"},
                        std::chrono::milliseconds(20));
    writer.Join();
    ASSERT_TRUE(WaitFor([&] { return FileBytes(XyzLog()).count('\n') == 3; }, varnel::testing::kHangMs));
    EXPECT_TRUE(w->fCanvas->isVisible());
    nav->Realtime->click();

    const auto projected =
        RunTool("cs2cs",
                {"-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=tmerc", "+lat_0=0", "+lon_0=27",
                 "+k=0.9996", "+x_0=500000", "+y_0=0", "+ellps=WGS84"},
                QString("%1 %2\n").arg(lon, 0, 'f', 9).arg(lat, 0, 'f', 9).toStdString());
    ASSERT_TRUE(projected);
    const std::vector<long double> en = ReadNumbers(*projected, 2);
    const std::vector<QStringList> rows = ReadCsvWithPython(CoordinatesLog());
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 1; i <= 2; ++i) {
        const QStringList& r = rows[i];
        ASSERT_EQ(r.size(), 18);
        EXPECT_NEAR(r[1].toDouble(), lat, 1e-6); // the GGA's minutes carry 6 decimals
        EXPECT_NEAR(r[2].toDouble(), lon, 1e-6);
        EXPECT_NEAR(r[3].toDouble(), static_cast<double>(en[0]), 0.011);
        EXPECT_NEAR(r[4].toDouble(), static_cast<double>(en[1]), 0.011);
        const double raw = i == 1 ? 10.0 : 12.0, depth = raw * 1530 / 1500 + 0.5;
        EXPECT_EQ(r[7], Fixed2(depth));
        EXPECT_EQ(r[5], Fixed2(0.25 - depth));
        EXPECT_EQ(r[12], "1530.00");
        EXPECT_EQ(r[14], "4");
        EXPECT_EQ(r[15], "592.30");
        EXPECT_EQ(r[17], "590.30");
    }
}

// Rows logged after the receiver fell silent or its device went away used to keep the last fix
// quality (4), RTK antenna height and RTK tide beside their empty latitude and longitude, and a device
// that went away was told only by the silence report, 10 s late.
TEST_F(DepthHandlersTest, RowsWithoutAPositionCarryNoFixQualityWhenTheReceiverIsSilentOrGone) {
    const struct {
        const char* how;
        int noDataInterval; // ms
        bool unplug;
        const char* told; // the event-log line that tells it
    } cases[] = {
        {"silent", 100, false, "GPS is idle!"},
        {"device gone", 60000, true, "GNSS port closed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TPtyPair gps;
        ASSERT_TRUE(gps.Ok());
        StartOnGnssPort(gps, c.noDataInterval, "2.0");
        SendFix(gps, 41.01);
        Telegram("$SDDPT,10.0");
        const qsizetype toldBefore = LogTexts().filter(c.told).size(); // a silence before the first fix
        if (c.unplug) gps.Close();                                     // the port's reads fail from now on
        ASSERT_TRUE(
            WaitFor([&] { return LogTexts().filter(c.told).size() > toldBefore; }, varnel::testing::kHangMs));
        if (c.unplug) {
            const QString line = "GNSS port closed: " + QString::fromLocal8Bit(std::strerror(EIO));
            EXPECT_EQ(LogTexts().filter(c.told), QStringList{line});
            EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(line));
            EXPECT_FALSE(LogTexts().contains("GPS is idle!")) << "told before any silence report";
        }
        Telegram("$SDDPT,11.0");

        const QList<QByteArray> rows = Rows();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].contains(",41.01,28.98,,,")) << rows[0].toStdString();
        EXPECT_TRUE(rows[0].endsWith(",10,,NMEA DPT,1500.00,0.50,4,592.30,0.25,590.30\r"))
            << rows[0].toStdString();
        EXPECT_TRUE(rows[1].endsWith(",,,,,-11.25,,11.50,,11,,NMEA DPT,1500.00,0.50,,,0.25,\r"))
            << rows[1].toStdString();
        EXPECT_EQ(nav->PositionStatus->text(), "No position since 09:05:30");
        EXPECT_FALSE(nav->PositionStatus->isHidden());
        Stop(w);
        ASSERT_TRUE(QFile::remove(CoordinatesLog()));
        ASSERT_TRUE(QFile::remove(EventLogPath(Paths(), now.date())));
    }
}

// With the antenna height (C) empty the RTK tide was written as the RTK antenna height, C taken as 0.
TEST_F(DepthHandlersTest, TheRtkTideStaysEmptyWhileTheAntennaHeightIsNoNumber) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    StartOnGnssPort(gps, 60000, "");
    SendFix(gps, 41.01);
    Telegram("$SDDPT,10.0");
    w->Offsets->OffsetC->setText("2.0");
    SendFix(gps, 41.02);
    Telegram("$SDDPT,11.0");
    w->Offsets->OffsetC->setText("two");
    SendFix(gps, 41.03);
    Telegram("$SDDPT,12.0");

    const QList<QByteArray> rows = Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].endsWith(",NMEA DPT,1500.00,0.50,4,592.30,0.25,\r")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith(",NMEA DPT,1500.00,0.50,4,592.30,0.25,590.30\r")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(",NMEA DPT,1500.00,0.50,4,592.30,0.25,\r")) << rows[2].toStdString();
    session->MapTick();
    EXPECT_EQ(w->fRealtime->TideText(), "-");
}

// Mended: while the receiver was silent, rows repeated its last position, grid position and fix
// quality (4) until the silence report 10 s later, and rows without a position kept the last fix's
// RTK antenna height and tide. A day of the run's captures at 10 Hz with a silence of the receiver
// and an unplug, rows and raw GNSS log stamped by the wall clock: every row's position is at most its
// bound old (2.5 GGA intervals, at least 2 s), no row lacks one that was well within it, and a row
// without a position has no grid position, fix quality, RTK antenna height or RTK tide.
TEST_F(DepthHandlersTest, ASurveyDayWithASilenceAndAnUnplugLogsNoPositionOlderThanItsBound) {
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    BeginOnPorts(gps, sensor, true);
    w->FGPS->NMEALog->setEditText("True");
    w->FGPS->LogTime->setEditText("True");
    w->Offsets->SV->setText("1500");
    w->Offsets->OffsetC->setText("2.0");
    w->Offsets->TideHt->setText("0.25");
    w->Offsets->hide();
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
    const QString rawLog = session->ZGPS1->LogFileName;
    ASSERT_FALSE(rawLog.isEmpty());

    // 60 epochs: RTK fixed, float, lost (empty position), autonomous; the sounder's 60 telegrams (one cut
    // short: no row) over and over.
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    const std::vector<std::string> capture = SerialCaptureEpochs("sounder-dpt-10hz.nmea", "DPT");
    ASSERT_EQ(epochs.size(), 60u);
    ASSERT_EQ(capture.size(), 60u);
    TSounderTelegrams played(capture);
    const auto rows = [&] { return static_cast<int>(Rows().size()); };
    const auto ggas = [&] { return static_cast<int>(FileBytes(rawLog).count("$GNGGA")); };
    const auto pace = std::chrono::milliseconds(100);
    {
        // Both devices for 3 s.
        TPacedWriter receiver(gps, {epochs.begin(), epochs.begin() + 30}, pace);
        TPacedWriter sounder(sensor, played.Next(30), pace);
        ASSERT_TRUE(WaitFor([&] { return ggas() == 30 && rows() == played.ExpectedRows(); },
                            varnel::testing::kHangMs));
        receiver.Join();
        sounder.Join();
    }
    {
        // The receiver silent for 4 s, well within the 10 s before the silence report.
        TPacedWriter sounder(sensor, played.Next(40), pace);
        ASSERT_TRUE(WaitFor([&] { return rows() == played.ExpectedRows(); }, varnel::testing::kHangMs));
        sounder.Join();
    }
    {
        // Both again, through the float and lost fixes.
        TPacedWriter receiver(gps, {epochs.begin() + 30, epochs.end()}, pace);
        TPacedWriter sounder(sensor, played.Next(30), pace);
        ASSERT_TRUE(WaitFor([&] { return ggas() == 60 && rows() == played.ExpectedRows(); },
                            varnel::testing::kHangMs));
        receiver.Join();
        sounder.Join();
    }
    // The receiver unplugged.
    const qint64 unplugged = QDateTime::currentMSecsSinceEpoch();
    gps.Close();
    {
        TPacedWriter sounder(sensor, played.Next(20), pace);
        ASSERT_TRUE(WaitFor([&] { return rows() == played.ExpectedRows(); }, varnel::testing::kHangMs));
        sounder.Join();
    }
    nav->Realtime->click();

    const std::vector<LoggedGga> logged = LoggedGgas(FileBytes(rawLog));
    ASSERT_EQ(logged.size(), 60u);
    const auto bound = [&](size_t k) {
        return k == 0 ? qint64(2000)
                      : std::max<qint64>(2000, (logged[k].stamp - logged[k - 1].stamp) * 5 / 2);
    };
    // The wall clock is read a little apart for a row and for the raw log's line.
    const qint64 slack = 250;
    int positioned = 0, droppedInSilence = 0, afterUnplug = 0;
    const qint64 silenceFrom = logged[29].stamp + bound(29) + slack, silenceTo = logged[30].stamp;
    for (const QByteArray& row : Rows()) {
        SCOPED_TRACE(row.toStdString());
        const QList<QByteArray> f = row.trimmed().split(',');
        ASSERT_EQ(f.size(), 18);
        const qint64 t = StampMs(f[0]);
        ASSERT_GE(t, 0);
        if (!f[1].isEmpty()) {
            ++positioned;
            // The GGA that gave the position: no older than its bound when the row was written.
            size_t k = logged.size();
            for (size_t i = 0; i < logged.size(); ++i)
                if (logged[i].lat && std::abs(*logged[i].lat - f[1].toDouble()) < 1e-9 &&
                    std::abs(*logged[i].lon - f[2].toDouble()) < 1e-9)
                    k = i;
            ASSERT_LT(k, logged.size()) << "a position no GGA gave";
            EXPECT_LE(t - logged[k].stamp, bound(k) + slack) << "a position older than its bound";
            EXPECT_EQ(f[14], logged[k].quality);
            EXPECT_FALSE(f[3].isEmpty() || f[15].isEmpty() || f[17].isEmpty());
            continue;
        }
        EXPECT_EQ(f[3] + f[4] + f[14] + f[15] + f[17], "") << "values of a position on a row without one";
        droppedInSilence += t > silenceFrom && t < silenceTo;
        afterUnplug += t > unplugged;
        // No position that was well within its bound is missing: the last GGA before the row had one,
        // none without one came after it, and the receiver was still there.
        if (t >= unplugged) continue;
        size_t j = logged.size();
        for (size_t i = 0; i < logged.size(); ++i)
            if (logged[i].stamp <= t - slack) j = i;
        if (j == logged.size() || !logged[j].lat || t - logged[j].stamp > bound(j) - slack) continue;
        bool lostSince = false;
        for (size_t i = j + 1; i < logged.size(); ++i)
            lostSince = lostSince || (logged[i].stamp <= t && !logged[i].lat);
        EXPECT_TRUE(lostSince) << "a position " << t - logged[j].stamp << " ms old dropped";
    }
    EXPECT_GE(positioned, 40);
    EXPECT_GE(droppedInSilence, 5) << "rows of the silence after the bound";
    EXPECT_GE(afterUnplug, 10);
    // The status bar names the time of the last position (autonomous, the last epoch).
    const QString status = nav->PositionStatus->text();
    ASSERT_TRUE(status.startsWith("No position since ")) << status.toStdString();
    const QTime shown = QTime::fromString(status.mid(18), "hh:mm:ss");
    const QTime last = QDateTime::fromMSecsSinceEpoch(logged.back().stamp).time();
    ASSERT_TRUE(shown.isValid());
    EXPECT_LE(std::abs(shown.secsTo(last)), 1) << status.toStdString();
}

} // namespace
