// The live survey without any window: a survey day on two pseudo-terminals with the captured runs of
// testdata/serial/ (rows, a silence, unplugged devices and their return), the starts that fail, and
// the map tick's vessel, track and grid status. The session gets typed settings, as the settings
// windows write them, and day folders of its own.
#include "hydro/EchoTelegrams.h"
#include "hydro/NmeaDecoding.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/EventWait.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/ReferenceTool.h"
#include "platform/testing/SerialCaptures.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/VarnelSerialGPS.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/SerialSettle.h"
#include "survey/DepthLogs.h"
#include "survey/GeodeticSettings.h"
#include "survey/LiveState.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/testing/SurveyDay.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace varnel;
using varnel::testing::kHangMs;
using varnel::testing::LoggedGga;
using varnel::testing::LoggedGgas;
using varnel::testing::ReadRows;
using varnel::testing::RunTool;
using varnel::testing::SerialCaptureEpochs;
using varnel::testing::StampMs;
using varnel::testing::TestGridTexts;
using varnel::testing::TPacedWriter;
using varnel::testing::TPtyPair;
using varnel::testing::TSounderTelegrams;
using varnel::testing::WaitFor;
using varnel::testing::WaitUntilSettled;

namespace {

// ---- Settings as the settings windows write them --------------------------------------------------

// A port tab of 9600 baud 8N1, priority "Normal", delay 5 ms, DTR and RTS off; with `rawLog` the raw
// log on with time stamps.
TPortTabValues PortTab(const QString& port, bool rawLog = false) {
    TPortTabValues t;
    t.Port = port;
    t.BaudRate = "9600";
    t.DataWidth = 3; // "8"
    t.StopBits = 0;  // "1"
    t.Priority = 5;  // "Normal"
    t.Delay = "5";
    t.NMEALog = rawLog ? "True" : "False";
    t.LogTime = rawLog ? "True" : "False";
    t.EnableDTR = "False";
    t.EnableRTS = "False";
    return t;
}

TPortTabTexts PortTexts(const TPortTabValues& v) {
    return {v.Port,  v.BaudRate, "8",       "1",         "None",     "Normal",
            v.Delay, v.NMEALog,  v.LogTime, v.EnableDTR, v.EnableRTS};
}

// The test grid (WGS-84, TM at 27° E, Lambert 36°/42°) as the device settings hold it.
TGridSettings Grid() {
    return GridSettingsOf(TestGridTexts());
}

// Every part: "NMEA DPT" telegrams from the echo sounder (switched on), the grid above with a vessel
// of two circles, a track step every `trackInterval` ticks, draft 0.5 m, antenna height 2.0 m, sound
// velocity 1500 m/s, tide 0.25 m (the offsets window hidden).
TSurveySettings Settings(const TPortTabValues& gps, const TPortTabValues& sensor,
                         const QString& trackInterval) {
    TSurveySettings s;
    TDeviceSettingsValues d;
    d.TelegramType = "NMEA DPT";
    d.TelegramFormat = QString::fromLatin1(FindSBESTelegramType(d.TelegramType)->Format);
    d.SensorOn = true;
    d.Grid = Grid();
    d.GpsPort = gps;
    d.SensorPort = sensor;
    d.GpsPortTexts = PortTexts(gps);
    d.SensorPortTexts = PortTexts(sensor);
    s.Device = d;
    s.Shape = TVesselShapeSettings{IntSetting("2"), FloatSetting("10"), FloatSetting("10"),
                                   FloatSetting("100"), FloatSetting("10")};
    TNavigationSettingsValues n;
    n.VesselPenWidth = IntSetting("2");
    n.TrackPenWidth = IntSetting("2");
    n.TrackTickInterval = IntSetting(trackInterval);
    n.ShallowAlarmDepth = FloatSetting("2");
    s.Navigation = n;
    s.Offsets = TOffsetSettings{FloatSetting("0.5"), FloatSetting("2.0"), FloatSetting("1500"),
                                FloatSetting("0.25"), false};
    return s;
}

// ---- Reading the logs -----------------------------------------------------------------------------

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's lines without the header and the empty end.
QList<QByteArray> RowsOf(const QString& path) {
    QList<QByteArray> lines = FileBytes(path).split('\n');
    return lines.size() < 2 ? QList<QByteArray>() : lines.mid(1, lines.size() - 2);
}

// The positions on the grid above by PROJ's cs2cs: easting and northing per latitude/longitude pair.
std::vector<std::vector<double>> Cs2csGrid(const std::vector<std::pair<double, double>>& positions) {
    std::string input;
    for (const auto& [lat, lon] : positions)
        input += QString("%1 %2\n").arg(lon, 0, 'f', 12).arg(lat, 0, 'f', 12).toStdString();
    const auto out = RunTool("cs2cs",
                             {"-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=tmerc", "+lat_0=0",
                              "+lon_0=27", "+k=0.9996", "+x_0=500000", "+y_0=0", "+ellps=WGS84"},
                             input);
    EXPECT_TRUE(out.has_value());
    return out ? ReadRows(*out, 2) : std::vector<std::vector<double>>();
}

// Whether `texts` holds `expected` in this order, other texts between them allowed.
::testing::AssertionResult InOrder(const QStringList& texts, const QStringList& expected) {
    qsizetype from = 0;
    for (const QString& e : expected) {
        const qsizetype at = texts.indexOf(e, from);
        if (at < 0)
            return ::testing::AssertionFailure()
                   << "\"" << e.toStdString() << "\" not found after the earlier ones in:\n"
                   << texts.join("\n").toStdString();
        from = at + 1;
    }
    return ::testing::AssertionSuccess();
}

// The hand-overs to the NTRIP client in order, from the session's events: "attach <port name>",
// "feed <latitude> <longitude>", "detach"; at each attach and detach whether the GNSS port was open
// and whether the client held a port.
struct TRecordedLink {
    void Watch(TSurveySession& session) {
        QObject::connect(&session, &TSurveySession::CorrectionPortChanged,
                         [this, &session](const QString& name) {
                             calls << (name.isEmpty() ? QString("detach") : "attach " + name);
                             portOpen.push_back(session.ZGPS1->Connected);
                             held.push_back(session.Corrections->SerialHandle() != nullptr);
                         });
        QObject::connect(
            &session, &TSurveySession::CorrectionPosition, [this](double latitude, double longitude) {
                calls << QString("feed %1 %2").arg(latitude, 0, 'f', 9).arg(longitude, 0, 'f', 9);
            });
    }
    QStringList calls;
    std::vector<bool> portOpen;
    std::vector<bool> held;
};

// ---- The session ----------------------------------------------------------------------------------

class LiveSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { session.reset(); }

    // A fresh session on the day folders of the clock's date under a survey root of its own in the
    // test's folder, its signals recorded.
    void Begin(std::function<QDateTime()> now, std::function<long long()> tick) {
        session.reset();
        ++sessions_;
        told.clear();
        toldAt.clear();
        recordings.clear();
        gridStatuses.clear();
        positionStatuses.clear();
        ticks.clear();
        qualities.clear();
        started = gnssDropped = sensorDropped = 0;
        const QDate date = now().date();
        ASSERT_EQ(MakeDayFolders(date, Root()), "");
        paths = SessionPaths::Build(date, Root());
        session = std::make_unique<TSurveySession>(
            TSurveyContext{now, tick, paths, dir.filePath("Sondara.INI"), nullptr});
        TSurveySession* s = session.get();
        QObject::connect(s, &TSurveySession::Told, [this](const QString& text) {
            told << text;
            toldAt[text] = QDateTime::currentMSecsSinceEpoch();
        });
        QObject::connect(s, &TSurveySession::RecordingChanged, [this](bool on) { recordings.push_back(on); });
        QObject::connect(s, &TSurveySession::RealtimeStarted, [this](bool) { ++started; });
        QObject::connect(s, &TSurveySession::GridStatusChanged,
                         [this](const QString& t) { gridStatuses << t; });
        QObject::connect(s, &TSurveySession::PositionStatusChanged,
                         [this](const QString& t) { positionStatuses << t; });
        QObject::connect(s, &TSurveySession::MapTicked,
                         [this](const TMapTickResult& r) { ticks.push_back(r); });
        QObject::connect(s, &TSurveySession::FixQualityChanged, [this](int q) { qualities.push_back(q); });
        QObject::connect(s, &TSurveySession::GnssDropped, [this] { ++gnssDropped; });
        QObject::connect(s, &TSurveySession::SensorDropped, [this] { ++sensorDropped; });
    }
    // The same on the test's own clock and tick.
    void BeginOnTestClock() {
        Begin([this] { return clock; }, [this] { return tick; });
    }

    QString Root() const { return dir.filePath(QString("VQZ%1/").arg(sessions_)); }
    // The texts of the day's event log (of `date`), without the "Auto Event:" prefix and the stamp.
    QStringList EventTexts(const QDate& date) const {
        QStringList texts;
        for (const QByteArray& line : FileBytes(EventLogPath(paths, date)).split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split('\t');
            if (fields.size() >= 3) texts << QString::fromUtf8(fields.mid(2).join('\t'));
        }
        return texts;
    }
    QList<QByteArray> Rows() const { return RowsOf(paths.CoordinatesLogPath); }
    // Hands capture lines (an epoch) to the receiver as its port would: decoded, raised, taken.
    void Receive(const std::string& lines) {
        session->ZGPS1->LineBuffer += lines;
        session->ZGPS1->ProcessBuffer();
    }

    // The session's state.
    const TLiveState& Live() const { return session->Live(); }

    QTemporaryDir dir;
    SessionPaths paths;
    std::unique_ptr<TSurveySession> session;
    QDateTime clock{QDate(2024, 5, 1), QTime(9, 5, 30)};
    long long tick = 1000;
    // What the session told and emitted.
    QStringList told;
    std::map<QString, qint64> toldAt; // the wall clock when a text was last told
    std::vector<bool> recordings;
    int started = 0, gnssDropped = 0, sensorDropped = 0;
    QStringList gridStatuses, positionStatuses;
    std::vector<TMapTickResult> ticks;
    std::vector<int> qualities;

  private:
    int sessions_ = 0;
};

// Guards the live survey's mended faults, now in the session's hands: while the receiver was silent,
// rows repeated its last position and fix quality until the silence report; a lost device was told
// only by the silence report and was not opened again until real time was started anew. A day of the run's
// captures at 10 Hz on two pseudo-terminals under udev-like links, rows and the GNSS raw log stamped
// by the wall clock: a silence of the receiver, the receiver unplugged and back, the sounder unplugged
// and back. Every row's position is at most its bound old (2.5 GGA intervals, at least 2 s), none
// that was well within it is missing, a row without one has no grid position, fix quality or RTK
// values, each row with a grid position is in the simple XYZ log, and the losses are told in order.
TEST_F(LiveSessionTest, ASurveyDayWithASilenceAndUnpluggedDevicesLogsNoPositionOlderThanItsBound) {
    Begin([] { return QDateTime::currentDateTime(); }, MonotonicTick);
    const QDate day = QDate::currentDate();
    const auto gps = std::make_unique<TPtyPair>(), sensor = std::make_unique<TPtyPair>();
    ASSERT_TRUE(gps->Ok() && sensor->Ok());
    // The devices' names, as udev links keep them while they are plugged in.
    const QString gpsLink = dir.filePath("ttyGNSS"), sensorLink = dir.filePath("ttySBES");
    ASSERT_TRUE(QFile::link(gps->Path(), gpsLink));
    ASSERT_TRUE(QFile::link(sensor->Path(), sensorLink));
    session->Settings = Settings(PortTab(gpsLink, true), PortTab(sensorLink), "20");
    session->ZGPS1->NoDataInterval = 60000; // a loaded machine's pause is no silence report

    ASSERT_TRUE(session->StartRealtime());
    ASSERT_TRUE(session->Realtime() && session->Recording());
    ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
    ASSERT_TRUE(WaitUntilSettled(*session->ZGPS1) && WaitUntilSettled(*session->ZSENSOR));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(session->tMap->isActive());
    EXPECT_TRUE(FileBytes(GeodesyLogPath(paths.LogFolder, day)).startsWith("GEODETIC PARAMETERS LOG - "));
    const QString rawLog = session->ZGPS1->LogFileName;
    ASSERT_FALSE(rawLog.isEmpty());

    // 60 epochs: RTK fixed (0-46), float (47-52), lost with an empty position (53-56), autonomous
    // (57-59); the sounder's 60 telegrams (one cut short: no row) over and over.
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    const std::vector<std::string> capture = SerialCaptureEpochs("sounder-dpt-10hz.nmea", "DPT");
    ASSERT_EQ(epochs.size(), 60u);
    ASSERT_EQ(capture.size(), 60u);
    TSounderTelegrams played(capture);
    const auto rows = [&] { return static_cast<int>(Rows().size()); };
    const auto ggas = [&] { return static_cast<int>(FileBytes(rawLog).count("$GNGGA")); };
    const auto pace = std::chrono::milliseconds(100);
    const auto both = [&](TPtyPair& receiver, size_t from, size_t to, TPtyPair& sounder, int count) {
        TPacedWriter r(receiver, {epochs.begin() + from, epochs.begin() + to}, pace);
        TPacedWriter s(sounder, played.Next(count), pace);
        EXPECT_TRUE(WaitFor([&] { return ggas() == int(to) && rows() == played.ExpectedRows(); }));
        r.Join();
        s.Join();
    };
    const auto sounderAlone = [&](TPtyPair& sounder, int count) {
        TPacedWriter s(sounder, played.Next(count), pace);
        EXPECT_TRUE(WaitFor([&] { return rows() == played.ExpectedRows(); }));
        s.Join();
    };
    const QString reason = QString::fromLocal8Bit(std::strerror(EIO));

    // Both devices for 3 s, the receiver silent for 4 s (well within the 10 s before a silence
    // report), both again.
    both(*gps, 0, 30, *sensor, 30);
    sounderAlone(*sensor, 40);
    both(*gps, 30, 45, *sensor, 15);
    // The receiver unplugged while the sounder goes on, then plugged in again under its name.
    gps->Close();
    ASSERT_TRUE(QFile::remove(gpsLink));
    ASSERT_TRUE(WaitFor([&] { return told.contains("GNSS port closed: " + reason); }));
    sounderAlone(*sensor, 20);
    const auto gpsAgain = std::make_unique<TPtyPair>();
    ASSERT_TRUE(gpsAgain->Ok());
    ASSERT_TRUE(QFile::link(gpsAgain->Path(), gpsLink));
    ASSERT_TRUE(WaitFor([&] { return told.contains("GNSS port reopened: " + gpsLink); }));
    ASSERT_TRUE(WaitUntilSettled(*session->ZGPS1));
    const qint64 gpsLost = toldAt["GNSS port closed: " + reason],
                 gpsBack = toldAt["GNSS port reopened: " + gpsLink];
    both(*gpsAgain, 45, 60, *sensor, 15);
    // The sounder unplugged: its depth is gone at once; then back under its name.
    sensor->Close();
    ASSERT_TRUE(QFile::remove(sensorLink));
    ASSERT_TRUE(WaitFor([&] { return told.contains("Echo sounder port closed: " + reason); }));
    EXPECT_EQ(sensorDropped, 1);
    EXPECT_EQ(Live().TrueDepthHi, 0.0);
    const auto sensorAgain = std::make_unique<TPtyPair>();
    ASSERT_TRUE(sensorAgain->Ok());
    ASSERT_TRUE(QFile::link(sensorAgain->Path(), sensorLink));
    ASSERT_TRUE(WaitFor([&] { return told.contains("Echo sounder port reopened: " + sensorLink); }));
    ASSERT_TRUE(WaitUntilSettled(*session->ZSENSOR));
    sounderAlone(*sensorAgain, 10);
    EXPECT_TRUE(session->Realtime() && session->Recording()) << "a lost port does not stop real time";
    session->StopRealtime();
    EXPECT_FALSE(session->Realtime());
    EXPECT_FALSE(session->ZGPS1->Connected || session->ZSENSOR->Connected);
    EXPECT_FALSE(session->tMap->isActive());

    // Told at once and in order, each once; the event log holds them between the start and the stop.
    const QStringList sequence = {"Connected to GPS on " + gpsLink,
                                  "GNSS port closed: " + reason,
                                  "GNSS port reopened: " + gpsLink,
                                  "Echo sounder port closed: " + reason,
                                  "Echo sounder port reopened: " + sensorLink,
                                  "Disconnected from GPS on " + gpsLink};
    EXPECT_TRUE(InOrder(told, sequence));
    for (const QString& text : sequence)
        EXPECT_EQ(told.count(text), 1) << text.toStdString();
    EXPECT_FALSE(told.contains("GPS Timeout!"));
    const qsizetype silence = told.indexOf("Sensor TimeOut.");
    EXPECT_TRUE(silence < 0 || silence > told.indexOf("Echo sounder port closed: " + reason))
        << "the lost sounder told before its silence";
    QStringList logged = sequence;
    logged.insert(1, "Realtime STARTED");
    logged.append("Realtime STOPPED");
    EXPECT_TRUE(InOrder(EventTexts(day), logged));
    EXPECT_EQ(recordings, (std::vector<bool>{true, false})) << "recording from the opening to the closing";
    EXPECT_EQ(gnssDropped, 1);

    const std::vector<LoggedGga> gga = LoggedGgas(FileBytes(rawLog));
    ASSERT_EQ(gga.size(), 60u);
    const auto bound = [&](size_t k) {
        return k == 0 || k == 45 ? qint64(2000)
                                 : std::max<qint64>(2000, (gga[k].stamp - gga[k - 1].stamp) * 5 / 2);
    };
    // The wall clock is read a little apart for a row and for the raw log's line.
    const qint64 slack = 250;
    const qint64 silenceFrom = gga[29].stamp + bound(29) + slack, silenceTo = gga[30].stamp;
    int positioned = 0, droppedInSilence = 0, whileLost = 0;
    std::vector<std::pair<double, double>> positions;
    std::vector<QList<QByteArray>> positionedRows;
    for (const QByteArray& row : Rows()) {
        SCOPED_TRACE(row.toStdString());
        const QList<QByteArray> f = row.trimmed().split(',');
        ASSERT_EQ(f.size(), 18);
        const qint64 t = StampMs(f[0]);
        ASSERT_GE(t, 0);
        const bool lost = t > gpsLost && t < gpsBack;
        if (!f[1].isEmpty()) {
            ++positioned;
            EXPECT_FALSE(lost) << "a position of a receiver that is gone";
            // The GGA that gave the position: no older than its bound when the row was written.
            size_t k = gga.size();
            for (size_t i = 0; i < gga.size(); ++i)
                if (gga[i].lat && std::abs(*gga[i].lat - f[1].toDouble()) < 1e-9 &&
                    std::abs(*gga[i].lon - f[2].toDouble()) < 1e-9)
                    k = i;
            ASSERT_LT(k, gga.size()) << "a position no GGA gave";
            EXPECT_LE(t - gga[k].stamp, bound(k) + slack) << "a position older than its bound";
            EXPECT_EQ(f[14], gga[k].quality);
            EXPECT_FALSE(f[3].isEmpty() || f[4].isEmpty() || f[15].isEmpty() || f[17].isEmpty());
            positions.emplace_back(f[1].toDouble(), f[2].toDouble());
            positionedRows.push_back(f);
            continue;
        }
        EXPECT_EQ(f[3] + f[4] + f[14] + f[15] + f[17], "") << "values of a position on a row without one";
        droppedInSilence += t > silenceFrom && t < silenceTo;
        whileLost += lost;
        // No position that was well within its bound is missing: the last GGA before the row had one,
        // none without one came after it, and the receiver was there.
        if (t >= gpsLost - slack && t <= gpsBack + slack) continue;
        size_t j = gga.size();
        for (size_t i = 0; i < gga.size(); ++i)
            if (gga[i].stamp <= t - slack) j = i;
        if (j == gga.size() || !gga[j].lat || t - gga[j].stamp > bound(j) - slack) continue;
        bool lostSince = false;
        for (size_t i = j + 1; i < gga.size(); ++i)
            lostSince = lostSince || (gga[i].stamp <= t && !gga[i].lat);
        EXPECT_TRUE(lostSince) << "a position " << t - gga[j].stamp << " ms old dropped";
    }
    EXPECT_EQ(static_cast<int>(Rows().size()), played.ExpectedRows());
    EXPECT_GE(positioned, 40);
    EXPECT_GE(droppedInSilence, 5) << "rows of the silence after the bound";
    EXPECT_GE(whileLost, 10) << "rows while the receiver was unplugged";

    // The views were told since when the rows have no position: the silence's, and at the end the
    // last position's time (the autonomous fix of the last epoch).
    EXPECT_TRUE(std::any_of(positionStatuses.begin(), positionStatuses.end(),
                            [](const QString& s) { return s.startsWith("No position since "); }));
    EXPECT_TRUE(positionStatuses.contains("")) << "and that they have one again";
    ASSERT_FALSE(positionStatuses.isEmpty());
    const QString status = positionStatuses.last();
    ASSERT_TRUE(status.startsWith("No position since ")) << status.toStdString();
    const QTime shown = QTime::fromString(status.mid(18), "hh:mm:ss");
    ASSERT_TRUE(shown.isValid());
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::fromMSecsSinceEpoch(gga.back().stamp).time())), 1)
        << status.toStdString();

    // The simple XYZ log holds each row's grid position with its elevation (tide − corrected depth),
    // row for row; each grid position is that of the row's own position (PROJ).
    const QList<QByteArray> xyz = RowsOf(SimpleXyzLogFile(paths));
    ASSERT_EQ(xyz.size(), positionedRows.size());
    for (size_t i = 0; i < positionedRows.size(); ++i) {
        const QList<QByteArray>& f = positionedRows[i];
        EXPECT_EQ(xyz[i].trimmed(), f[3] + "," + f[4] + "," + f[5]) << i;
    }
    VARNEL_REQUIRE_TOOL("cs2cs");
    const std::vector<std::vector<double>> en = Cs2csGrid(positions);
    ASSERT_EQ(en.size(), positionedRows.size());
    for (size_t i = 0; i < positionedRows.size(); ++i) {
        const QList<QByteArray>& f = positionedRows[i];
        EXPECT_NEAR(f[3].toDouble(), en[i][0], 0.011) << f.join(',').toStdString();
        EXPECT_NEAR(f[4].toDouble(), en[i][1], 0.011) << f.join(',').toStdString();
    }
}

// A start whose GNSS port setting is empty or whose port does not open is told and starts nothing:
// neither port opens, no map timer, no "Realtime STARTED"; mended, the next start runs.
TEST_F(LiveSessionTest, AStartThatCannotOpenTheGnssPortStartsNothing) {
    TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    const QString gone = dir.filePath("ttyGone");
    const struct {
        const char* what;
        std::function<void(TPortTabValues&, TPortTabTexts&)> spoil;
        QString told; // the start of the told text: the rest is the system's reason
        bool reason;
    } cases[] = {
        {"an empty data width (a first start)",
         [](TPortTabValues& v, TPortTabTexts& t) {
             v.DataWidth = -1;
             t.DataWidth.clear();
         },
         "GPS port: Data Width is empty: choose a width", false},
        {"an empty baud rate", [](TPortTabValues& v, TPortTabTexts& t) { v.BaudRate = t.BaudRate = ""; },
         "GPS port: Baud Rate is empty: choose a rate", false},
        {"a device that is not there", [&](TPortTabValues& v, TPortTabTexts& t) { v.Port = t.Port = gone; },
         "GPS port " + gone + " could not be opened: ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeginOnTestClock();
        session->Settings = Settings(PortTab(gps.Path()), PortTab(sensor.Path()), "20");
        c.spoil(session->Settings.Device->GpsPort, session->Settings.Device->GpsPortTexts);
        TRecordedLink link;
        link.Watch(*session);

        EXPECT_FALSE(session->StartRealtime());
        EXPECT_FALSE(session->Realtime());
        EXPECT_FALSE(session->Recording());
        EXPECT_EQ(recordings, std::vector<bool>{false});
        EXPECT_EQ(started, 0);
        EXPECT_FALSE(session->ZGPS1->Connected);
        EXPECT_FALSE(session->ZSENSOR->Connected) << "the echo sounder stays closed";
        EXPECT_FALSE(session->tMap->isActive());
        ASSERT_FALSE(told.isEmpty());
        const QString expected = c.reason ? c.told + session->ZGPS1->LastError : c.told;
        EXPECT_EQ(told.last(), expected);
        if (c.reason) EXPECT_FALSE(session->ZGPS1->LastError.isEmpty());
        const QStringList events = EventTexts(clock.date());
        EXPECT_TRUE(events.contains(expected));
        EXPECT_FALSE(events.contains("Realtime STARTED"));
        EXPECT_TRUE(link.calls.isEmpty()) << "no port for the corrections";

        // Mended, real time starts and stops.
        session->Settings.Device->GpsPort = PortTab(gps.Path());
        session->Settings.Device->GpsPortTexts = PortTexts(PortTab(gps.Path()));
        ASSERT_TRUE(session->StartRealtime());
        EXPECT_TRUE(session->Realtime() && session->ZSENSOR->Connected && session->tMap->isActive());
        session->StopRealtime();
        EXPECT_EQ(recordings, (std::vector<bool>{false, true, false}));
        EXPECT_TRUE((InOrder(EventTexts(clock.date()), {expected, "Realtime STARTED", "Realtime STOPPED"})));
    }
}

// An echo sounder that does not open does not stop real time: the receiver runs, the failure is
// noted with its reason and logged, and the sounder's watch starts.
TEST_F(LiveSessionTest, AnEchoSounderThatDoesNotOpenIsNotedAndRealTimeStarts) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    BeginOnTestClock();
    QStringList noted;
    QObject::connect(session.get(), &TSurveySession::Noted, [&](const QString& line) { noted << line; });
    std::vector<bool> sensorOn;
    QObject::connect(session.get(), &TSurveySession::RealtimeStarted,
                     [&](bool on) { sensorOn.push_back(on); });
    const QString gone = dir.filePath("ttyGone");
    session->Settings = Settings(PortTab(gps.Path()), PortTab(gone), "20");

    ASSERT_TRUE(session->StartRealtime());
    EXPECT_TRUE(session->ZGPS1->Connected);
    EXPECT_FALSE(session->ZSENSOR->Connected);
    EXPECT_EQ(sensorOn, std::vector<bool>{true});
    EXPECT_EQ(Live().SensorStartTick, tick);
    ASSERT_FALSE(session->ZSENSOR->LastError.isEmpty());
    const QString failed = "ZSENSOR Open failed: " + session->ZSENSOR->LastError;
    EXPECT_EQ(noted.join("\n"), failed);
    EXPECT_TRUE((InOrder(EventTexts(clock.date()), {failed, "Realtime STARTED"})));
    session->StopRealtime();
}

// Real time hands the open GNSS port to the NTRIP client with every position but 0,0 (a GGA
// without fix), and takes the port back before it closes it.
TEST_F(LiveSessionTest, TheNtripClientHoldsTheOpenGnssPortWhileRealTimeRuns) {
    TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    BeginOnTestClock();
    TRecordedLink link;
    link.Watch(*session);
    session->Settings = Settings(PortTab(gps.Path()), PortTab(gps.Path()), "20");
    session->Settings.Device->SensorOn = false;
    ASSERT_TRUE(session->StartRealtime());
    ASSERT_TRUE(WaitUntilSettled(*session->ZGPS1));
    EXPECT_EQ(link.calls.join("\n"), "attach " + gps.Path());

    // RTK fixed, lost (an empty position), autonomous.
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    ASSERT_EQ(epochs.size(), 60u);
    QStringList expected = link.calls;
    for (const auto& [e, quality] : {std::pair{0, 4}, {53, 0}, {57, 1}}) {
        ASSERT_TRUE(gps.Write(epochs[e]));
        ASSERT_TRUE(WaitFor([&, quality = quality] { return session->ZGPS1->GetFixQuality() == quality; }));
        const std::string gga = epochs[e].substr(0, epochs[e].find('\r'));
        const std::vector<std::string_view> f = SplitNmeaFields(gga);
        if (quality != 0)
            expected << QString("feed %1 %2")
                            .arg(static_cast<double>(NmeaCoordToDegrees(f[2], f[3])), 0, 'f', 9)
                            .arg(static_cast<double>(NmeaCoordToDegrees(f[4], f[5])), 0, 'f', 9);
    }
    session->StopRealtime();
    expected << "detach";
    EXPECT_EQ(link.calls.join("\n"), expected.join("\n"));
    EXPECT_EQ(link.portOpen, (std::vector<bool>{true, true})) << "taken back before the port closes";
    EXPECT_EQ(link.held, (std::vector<bool>{true, false}))
        << "the client holds the port while real time runs";
    EXPECT_EQ(session->Corrections->SerialHandle(), nullptr);
}

// The map tick over the run's capture, without a window: the receiver's status, the vessel at its
// own position's grid place (PROJ), and a track step every third projected tick from the last step's
// end, on the layer of the fix quality at that tick; the lost fix (an empty position) places no
// vessel, counts no tick and is no grid fault.
TEST_F(LiveSessionTest, TheMapTickPlacesTheVesselAndStepsTheTrackOnTheLayerOfTheFixQuality) {
    BeginOnTestClock();
    session->Settings = Settings(PortTab("/dev/null"), PortTab("/dev/null"), "3");
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    ASSERT_EQ(epochs.size(), 60u);
    // The epochs that step the track, and the layer: fixed to epoch 46, float 47-52, lost 53-56,
    // autonomous from 57.
    std::map<size_t, std::string> steps = {{48, "track_float"}, {51, "track_float"}, {58, "track_nofix"}};
    for (size_t e = 3; e <= 45; e += 3)
        steps[e] = "track_fix";

    std::vector<std::pair<double, double>> positions;
    std::vector<std::pair<double, double>> vessels;
    std::optional<std::pair<double, double>> lastEnd;
    for (size_t i = 0; i < epochs.size(); ++i) {
        SCOPED_TRACE("epoch " + std::to_string(i));
        tick += 100;
        clock = clock.addMSecs(100);
        Receive(epochs[i]);
        session->MapTick();
        ASSERT_EQ(ticks.size(), i + 1);
        const TMapTickResult& r = ticks.back();
        const std::string sentence = epochs[i].substr(0, epochs[i].find('*'));
        const std::vector<std::string_view> gga = SplitNmeaFields(sentence);
        EXPECT_EQ(r.Start, tick);
        EXPECT_TRUE(r.Status);
        EXPECT_EQ(r.FixQuality, std::stoi(std::string(gga[6])));
        EXPECT_EQ(r.Satellites, std::stoi(std::string(gga[7])));
        const bool lost = i >= 53 && i <= 56;
        EXPECT_EQ(r.Vessel, !lost);
        EXPECT_EQ(Live().HasGridPosition, !lost);
        const auto step = steps.find(i);
        ASSERT_EQ(r.Track.has_value(), step != steps.end());
        // The event carries the vessel's position, grid place and heading as the session keeps them.
        if (r.Vessel) {
            EXPECT_EQ(r.Latitude, Live().GGALatitude);
            EXPECT_EQ(r.Longitude, Live().GGALongitude);
            EXPECT_EQ(r.Easting, Live().VesselEasting);
            EXPECT_EQ(r.Northing, Live().VesselNorthing);
            EXPECT_EQ(r.Heading, Live().VesselHeading);
            // And what the chart draws beside it: the shape read for the run, the depths, the speed.
            ASSERT_TRUE(session->GridCache);
            EXPECT_EQ(r.Shape.BowArrow, session->GridCache->Shape.BowArrow);
            EXPECT_EQ(r.Shape.CircleCount, session->GridCache->Shape.CircleCount);
            EXPECT_EQ(r.DepthHi, Live().TrueDepthHi);
            EXPECT_EQ(r.DepthLo, Live().TrueDepthLo);
            EXPECT_EQ(r.SpeedKnots, Live().SpeedKnots);
            positions.emplace_back(r.Latitude, r.Longitude);
            vessels.emplace_back(r.Easting, r.Northing);
        }
        if (!lastEnd) lastEnd = vessels.front();
        if (!r.Track) continue;
        EXPECT_EQ(r.Track->Layer.Name, step->second);
        EXPECT_EQ(r.Track->Segment.E1, r.Easting);
        EXPECT_EQ(r.Track->Segment.N1, r.Northing);
        EXPECT_EQ(r.Track->Segment.E2, lastEnd->first) << "from the last step's end";
        EXPECT_EQ(r.Track->Segment.N2, lastEnd->second);
        lastEnd = {r.Easting, r.Northing};
    }
    EXPECT_TRUE(gridStatuses.isEmpty()) << "a position of 0,0 is no grid fault";
    EXPECT_EQ(qualities, (std::vector<int>{4, 5, 0, 1}));
    // The first epoch: RTK antenna height 45.312 + 37.120 m, less the antenna height of 2.0 m.
    ASSERT_TRUE(ticks.front().RTKAntennaHeight);
    EXPECT_NEAR(*ticks.front().RTKAntennaHeight, 82.432, 1e-9);
    EXPECT_EQ(ticks.front().TideText, "80.43");

    // Without the navigation settings the tick reads no status.
    session->Settings.Navigation.reset();
    session->MapTick();
    EXPECT_FALSE(ticks.back().Status);
    EXPECT_FALSE(ticks.back().Vessel);

    // Each vessel at its own position's grid place.
    VARNEL_REQUIRE_TOOL("cs2cs");
    const std::vector<std::vector<double>> en = Cs2csGrid(positions);
    ASSERT_EQ(en.size(), vessels.size());
    for (size_t i = 0; i < vessels.size(); ++i) {
        EXPECT_NEAR(vessels[i].first, en[i][0], 0.005) << i;
        EXPECT_NEAR(vessels[i].second, en[i][1], 0.005) << i;
    }
}

// The map tick used to read the receiver's fix quality and last GGA without the rows' age rule: while
// the receiver was silent, or sent RMC without GGA, the rows had no position past its bound but the
// status box went on saying "RTK Fix" with the antenna height and tide, and the real-time panel kept
// its fix. A survey day on the run's captures at 10 Hz on the test's clock, a sounder telegram and a
// map tick every 100 ms: at each tick what it shows of the position, its fix quality, antenna height
// and tide is what the row of the same moment carries, and without a position it says since when.
TEST_F(LiveSessionTest, TheMapTickShowsThePositionAndItsFixOnlyWhileTheRowsCarryThem) {
    BeginOnTestClock();
    session->Settings = Settings(PortTab("/dev/null"), PortTab("/dev/null"), "3");
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    ASSERT_EQ(epochs.size(), 60u);
    TSounderTelegrams telegrams(SerialCaptureEpochs("sounder-dpt-10hz.nmea", "DPT"));
    // The RMC sentences of an epoch alone, as a receiver that sends no GGA.
    const auto rmcOnly = [](const std::string& epoch) {
        std::string out;
        for (const QByteArray& line : QByteArray::fromStdString(epoch).split('\n'))
            if (line.startsWith("$GNRMC")) out += line.toStdString() + "\n";
        return out;
    };
    enum class TFeed { Epochs, Nothing, RmcOnly };
    const struct {
        const char* what;
        TFeed feed;
        size_t from, to; // epochs, or 100 ms steps of nothing
        int withPosition, without;
    } stretches[] = {
        {"RTK fixed", TFeed::Epochs, 0, 20, 20, 0},
        // The bound is 2 s: 20 steps with the position, then none.
        {"a silence of 3 s", TFeed::Nothing, 0, 30, 20, 10},
        // The sounder's 53rd telegram, cut short, gives no row (here and in the last stretch).
        {"fixed again", TFeed::Epochs, 20, 30, 9, 0},
        {"RMC without GGA for 3 s", TFeed::RmcOnly, 30, 60, 20, 10},
        // Float, the lost fix (an empty position: no fix, no position since the last), autonomous.
        {"GGA again", TFeed::Epochs, 30, 60, 25, 4},
    };
    QDateTime lastPosition; // the time of the last GGA that carried a position
    for (const auto& stretch : stretches) {
        int withPosition = 0, without = 0;
        for (size_t i = stretch.from; i < stretch.to; ++i) {
            SCOPED_TRACE(std::string(stretch.what) + ", step " + std::to_string(i));
            tick += 100;
            clock = clock.addMSecs(100);
            if (stretch.feed == TFeed::Epochs) Receive(epochs[i]);
            if (stretch.feed == TFeed::RmcOnly) Receive(rmcOnly(epochs[i]));
            if (stretch.feed == TFeed::Epochs && HasPosition(Live().GGALatitude, Live().GGALongitude))
                lastPosition = clock;
            const qsizetype logged = Rows().size();
            for (const std::string& telegram : telegrams.Next(1))
                session->SensorLine(telegram.substr(0, telegram.find('\r')));
            session->MapTick();
            ASSERT_FALSE(ticks.empty());
            const QList<QByteArray> rows = Rows();
            if (rows.size() == logged) continue; // the telegram cut short gives no row
            // The row's latitude, fix quality, RTK antenna height and tide.
            const QList<QByteArray> row = rows.back().trimmed().split(',');
            ASSERT_EQ(row.size(), 18) << rows.back().toStdString();
            const TMapTickResult& r = ticks.back();
            const bool position = !row[1].isEmpty();
            (position ? withPosition : without)++;
            EXPECT_EQ(r.Position, position);
            EXPECT_EQ(r.Vessel, position);
            EXPECT_EQ(r.FixQuality, row[14].isEmpty() ? 0 : row[14].toInt());
            EXPECT_EQ(r.RTKAntennaHeight ? QString::number(*r.RTKAntennaHeight, 'f', 2) : "", row[15]);
            EXPECT_EQ(r.TideText, row[17].isEmpty() ? "-" : QString::fromLatin1(row[17]));
            // The real-time panel's colour follows the fix quality told.
            EXPECT_EQ(qualities.empty() ? 0 : qualities.back(), r.FixQuality);
            const QString missing = "No position since " + lastPosition.toString("hh:mm:ss");
            EXPECT_EQ(r.MissingText, position ? "" : missing);
            EXPECT_EQ(positionStatuses.isEmpty() ? "" : positionStatuses.last(), position ? "" : missing);
            // The status box: the fix, since when there is no position, no antenna height or tide
            // without one.
            const QString& box = r.OverlayText;
            const QString fix = FixText(r.FixQuality) + " | ";
            EXPECT_TRUE(box.startsWith(position ? fix + "Spd: " : fix + missing + " | Spd: "))
                << box.toStdString();
            EXPECT_EQ(box.contains(" | Ant: - m | Tide: - m"), !position) << box.toStdString();
        }
        EXPECT_EQ(withPosition, stretch.withPosition) << stretch.what;
        EXPECT_EQ(without, stretch.without) << stretch.what;
    }
    // Back with the next GGA: RTK fixed, then float, lost and autonomous (quality 1) as the rows.
    EXPECT_EQ(qualities, (std::vector<int>{4, 0, 4, 0, 4, 5, 0, 1}));
}

// A grid setting that cannot give a grid position: told once however many ticks, shown as the grid
// status while it lasts, no vessel and no track; mended, the next tick places the vessel and the
// status clears.
TEST_F(LiveSessionTest, ABadGridSettingIsToldOnceAndKeepsTheVesselOffTheGridUntilMended) {
    using TChange = std::function<void(TSurveySettings&)>;
    const struct {
        const char* what;
        TChange spoil;
        QString told;
        TChange mend;
    } cases[] = {
        {"an empty semi-major axis",
         [](TSurveySettings& s) { s.Device->Grid.SemiMajorAxis = FloatSetting(""); },
         "Semi-Major Axis: '' is not a valid floating point value",
         [](TSurveySettings& s) { s.Device->Grid.SemiMajorAxis = FloatSetting("6378137"); }},
        {"a flattening below 0", [](TSurveySettings& s) { s.Device->Grid.Flattening = FloatSetting("-1"); },
         "Flattening: -1 is neither a flattening (between 0 and 1) nor an inverse flattening (above 1)",
         [](TSurveySettings& s) { s.Device->Grid.Flattening = FloatSetting("298.257223563"); }},
        {"a circle count that is no integer", [](TSurveySettings& s) { s.Shape->Amount = IntSetting("2.5"); },
         "Circle Amount: '2.5' is not a valid integer value",
         [](TSurveySettings& s) { s.Shape->Amount = IntSetting("2"); }},
        {"one Lambert parallel with a scale factor of 5",
         [](TSurveySettings& s) {
             s.Device->Projection = TProjectionKind::LambertOneParallel;
             s.Device->Grid.LccScaleFactor = FloatSetting("5");
         },
         "Lambert parameters rejected: bits 0x0040",
         [](TSurveySettings& s) { s.Device->Projection = TProjectionKind::LambertTwoParallels; }},
    };
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    ASSERT_FALSE(epochs.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeginOnTestClock();
        session->Settings = Settings(PortTab("/dev/null"), PortTab("/dev/null"), "1");
        c.spoil(session->Settings);
        Receive(epochs[0]);
        for (int i = 0; i < 3; ++i) {
            tick += 500;
            session->MapTick();
            ASSERT_EQ(ticks.size(), size_t(i + 1));
            EXPECT_TRUE(ticks.back().Status);
            EXPECT_FALSE(ticks.back().Vessel);
            EXPECT_FALSE(ticks.back().Track);
        }
        EXPECT_FALSE(Live().HasGridPosition);
        EXPECT_EQ(told.count(c.told), 1) << told.join("\n").toStdString();
        EXPECT_TRUE(EventTexts(clock.date()).contains(c.told));
        EXPECT_EQ(gridStatuses.join("\n"), "No grid position: " + c.told);

        c.mend(session->Settings);
        tick += 500;
        session->MapTick();
        EXPECT_TRUE(ticks.back().Vessel);
        EXPECT_TRUE(Live().HasGridPosition);
        EXPECT_EQ(gridStatuses.join("\n"), "No grid position: " + c.told + "\n") << "cleared";
    }
}

// A vessel 16.5° from the Transverse Mercator central meridian was given a grid position metres off
// (the series past its reach) as any other: it has none, and the reason is told once and shown as the
// grid status while it lasts.
TEST_F(LiveSessionTest, APositionTheTransverseMercatorCannotProjectIsToldAndGetsNoGridPosition) {
    const QString text =
        "The Transverse Mercator projection cannot project the position: it lies about 10° or "
        "more from the central meridian";
    const std::vector<std::string> epochs = SerialCaptureEpochs("gnss-rtk-run-10hz.nmea", "GGA");
    ASSERT_FALSE(epochs.empty());
    BeginOnTestClock();
    session->Settings = Settings(PortTab("/dev/null"), PortTab("/dev/null"), "1");
    session->Settings.Device->Grid.CentralMeridian = FloatSetting("45"); // the run is at 28.5° E
    Receive(epochs[0]);
    for (int i = 0; i < 3; ++i) {
        tick += 500;
        session->MapTick();
        ASSERT_EQ(ticks.size(), size_t(i + 1));
        EXPECT_FALSE(ticks.back().Vessel);
        EXPECT_FALSE(ticks.back().Track);
    }
    EXPECT_FALSE(Live().HasGridPosition);
    EXPECT_EQ(told.count(text), 1) << told.join("\n").toStdString();
    EXPECT_EQ(gridStatuses.join("\n"), "No grid position: " + text);
}

} // namespace
