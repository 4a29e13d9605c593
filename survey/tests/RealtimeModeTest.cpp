// Real-time mode end to end: the start and stop on pseudo-terminals, the GNSS sentences as a receiver
// sends them, the map tick's vessel and track on the canvas, and the NTRIP hand-over to a caster.
#include "canvas/VarnelCanvas.h"
#include "hydro/NmeaDecoding.h"
#include "platform/ColorQt.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelNTRIPClient.h"
#include "positioning/VarnelSerialGPS.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"
#include "positioning/testing/TestCaster.h"
#include "survey/ColorBox.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/GnssSentences.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"
#include "survey/VesselShapeWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

using namespace varnel;

using varnel::TSondaraWindows;

namespace {

using varnel::testing::TPacedWriter;
using varnel::testing::TPtyPair;

using varnel::testing::GgaSentence;
using varnel::testing::NmeaSentence;

class RealtimeModeTest : public varnel::testing::SondaraTest {
  protected:
    void SetUp() override {
        SondaraTest::SetUp();
        ASSERT_TRUE(pty.Ok());
        w = Start();
        nav = w->FNav.get();
        session = &w->Session();
        session->ZGPS1->NoDataInterval = 60000; // a loaded machine's pause is no silence of the receiver
        // Counts the lines the handler has seen.
        auto handler = session->ZGPS1->OnNewCommand;
        session->ZGPS1->OnNewCommand = [this, handler](QObject* sender, const std::string& line,
                                                       const varnel::TNmeaSentence& sentence) {
            handler(sender, line, sentence);
            ++handled;
        };
        varnel::testing::FillPortTabs(*w);
        w->FGPS->Port->setEditText(pty.Path());
        w->FGPS->SensorEnabled->setChecked(false);
        SetOffsets("0.5", "1500", "2.0", "0.1");
    }
    void TearDown() override {
        if (w) Stop(w);
        SondaraTest::TearDown();
    }
    void SetOffsets(const QString& a, const QString& sv, const QString& c, const QString& tide) {
        w->Offsets->OffsetA->setText(a);
        w->Offsets->SV->setText(sv);
        w->Offsets->OffsetC->setText(c);
        w->Offsets->TideHt->setText(tide);
    }
    // Sends the lines as the receiver would and waits until the handler has seen them all.
    void Send(const std::vector<std::string>& lines) {
        const int target = handled + static_cast<int>(lines.size());
        TPacedWriter writer(pty, lines, std::chrono::milliseconds(2));
        writer.Join();
        ASSERT_TRUE(varnel::testing::WaitFor([&] { return handled >= target; }, varnel::testing::kHangMs))
            << handled << " of " << target;
    }
    QColor Background(QWidget* widget) const { return widget->palette().color(QPalette::Window); }

    TPtyPair pty;
    std::unique_ptr<TSondaraWindows> w;
    TSondaraMainWindow* nav = nullptr;
    varnel::TSurveySession* session = nullptr;
    int handled = 0;
};

TEST_F(RealtimeModeTest, StartTakesTheOffsetsAndOpensThePortsStopClosesThemAndTheLogTellsBoth) {
    TPtyPair sensor;
    w->FGPS->SensorEnabled->setChecked(true);
    w->FGPS->SPort->setEditText(sensor.Path());
    ASSERT_FALSE(w->Offsets->isHidden()) << "the offsets window is open after the program start";

    nav->Realtime->click();
    const TLiveState& live = w->Session().Live();
    EXPECT_EQ(live.RealtimeState, 1);
    EXPECT_TRUE(session->ZGPS1->Connected);
    EXPECT_TRUE(session->ZSENSOR->Connected);
    EXPECT_EQ(nav->Realtime->text(), "Stop");
    EXPECT_TRUE(nav->Realtime->isChecked());
    EXPECT_TRUE(session->tMap->isActive());
    EXPECT_TRUE(session->tEchogram->isActive());
    EXPECT_NE(live.GpsStartTick, 0);
    EXPECT_NE(live.SensorStartTick, 0);
    EXPECT_TRUE(w->fRealtime->DepthFrameHi->isHidden());
    // Mended: the offsets come from the window's edits at every start, whatever its visibility.
    EXPECT_EQ(live.SoundVelocity, 1500);
    EXPECT_EQ(live.AntennaHeight, 2.0);
    EXPECT_EQ(live.ManualTide, 0.1);
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains("ZSENSOR Open called on port: " + sensor.Path()));

    nav->Realtime->click();
    EXPECT_EQ(live.RealtimeState, 0);
    EXPECT_FALSE(session->ZGPS1->Connected);
    EXPECT_FALSE(session->ZSENSOR->Connected);
    EXPECT_EQ(nav->Realtime->text(), "Start");
    EXPECT_FALSE(nav->Realtime->isChecked());
    EXPECT_FALSE(session->tMap->isActive());
    EXPECT_FALSE(session->tEchogram->isActive());
    EXPECT_EQ(live.GpsStartTick, 0);
    EXPECT_EQ(live.SensorStartTick, 0);

    // A second start: a sound velocity of 0 and a draft that is no number keep the last values; the
    // draft's text is reported once, not per start.
    SetOffsets("abc", "0", "2.5", "0.2");
    nav->Realtime->click();
    EXPECT_EQ(live.SoundVelocity, 1500);
    EXPECT_EQ(live.AntennaHeight, 2.5);
    EXPECT_EQ(live.ManualTide, 0.2);
    nav->Realtime->click();
    nav->Realtime->click();
    nav->Realtime->click();

    const QString port = pty.Path();
    const QStringList expected{"Connected to GPS on " + port,
                               "Realtime STARTED",
                               "Disconnected from GPS on " + port,
                               "Realtime STOPPED",
                               "Connected to GPS on " + port,
                               "A: 'abc' is not a valid floating point value",
                               "Realtime STARTED",
                               "Disconnected from GPS on " + port,
                               "Realtime STOPPED",
                               "Connected to GPS on " + port,
                               "Realtime STARTED",
                               "Disconnected from GPS on " + port,
                               "Realtime STOPPED"};
    QStringList texts = LogTexts();
    // The settings window's geodesy header and the day's other records are not part of this test.
    texts.erase(
        std::remove_if(texts.begin(), texts.end(), [&](const QString& t) { return !expected.contains(t); }),
        texts.end());
    EXPECT_EQ(texts, expected);
}

// The panel shown before Start once kept its height when the depth frames appeared, and the GNSS
// status rows were drawn over each other. It fits what it shows whenever the frames appear or go.
TEST_F(RealtimeModeTest, ThePanelShownBeforeStartFitsTheDepthFramesAsTheyAppearAndGo) {
    TPtyPair sensor;
    ASSERT_TRUE(sensor.Ok());
    w->FGPS->SensorEnabled->setChecked(true);
    w->FGPS->SPort->setEditText(sensor.Path());
    w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    TRealtimeWindow& panel = *w->fRealtime;
    // As after every restart: the panel shown, then the telegram type restored 10 s after start-up.
    panel.show();
    panel.TelegramTypeTimer();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.DepthFrameLo->isHidden());
    // Each box shown is as tall as its rows need, and the panel no taller than what it shows needs.
    const auto fits = [&](const char* when) {
        QCoreApplication::processEvents();
        for (QGroupBox* box : {panel.GPSGroupBox, panel.DepthFrameHi, panel.DepthFrameLo})
            if (!box->isHidden())
                EXPECT_GE(box->height(), box->minimumSizeHint().height())
                    << when << ": " << box->objectName().toStdString();
        const int frames = !panel.DepthFrameHi->isHidden() + !panel.DepthFrameLo->isHidden();
        const int design = frames == 0 ? 191 : frames == 1 ? 289 : 387;
        EXPECT_LE(panel.height(), std::max(design, panel.minimumSizeHint().height())) << when;
    };
    fits("before Start");
    for (int run = 0; run < 2; ++run) {
        nav->Realtime->click();
        ASSERT_TRUE(varnel::testing::PortsSettled(*session));
        ASSERT_TRUE(session->ZSENSOR->Connected);
        EXPECT_TRUE(panel.DepthFrameHi->isHidden());
        fits("at Start");
        ASSERT_TRUE(sensor.Write("$SDDPT,10.0,0.5*6F\r\n"));
        ASSERT_TRUE(varnel::testing::WaitFor([&] { return w->Session().Live().SensorSeen; },
                                             varnel::testing::kHangMs));
        EXPECT_FALSE(panel.DepthFrameHi->isHidden());
        EXPECT_FALSE(panel.DepthFrameLo->isHidden());
        fits("after the first telegram");
        nav->Realtime->click();
    }
}

TEST_F(RealtimeModeTest, AGnssPortThatDoesNotOpenIsReportedAndNothingStarts) {
    struct Case {
        QString path;
        QString stopBits;
        const char* what;
    } cases[] = {
        {"/nonexistent/ttyVQZ9", "1", "a missing device"},
        {pty.Path(), "1.5", "1.5 stop bits, which cannot be set here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->FGPS->Port->setEditText(c.path);
        w->FGPS->StopBits->setEditText(c.stopBits);
        nav->Realtime->click();
        const QString reason = session->ZGPS1->LastError;
        EXPECT_FALSE(reason.isEmpty());
        const QString line = "GPS port " + c.path + " could not be opened: " + reason;
        EXPECT_EQ(w->Session().Live().LastMessage, line);
        EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(line));
        EXPECT_TRUE(LogTexts().contains(line));
        EXPECT_EQ(w->Session().Live().RealtimeState, 0);
        EXPECT_EQ(w->Session().Live().GpsStartTick, 0);
        EXPECT_EQ(nav->Realtime->text(), "Start");
        EXPECT_FALSE(nav->Realtime->isChecked());
        EXPECT_FALSE(session->MapTimerWanted());
        EXPECT_FALSE(LogTexts().contains("Realtime STARTED"));
    }

    // The echo sounder's port failing does not stop the start: its reason goes to the memo and the log.
    w->FGPS->Port->setEditText(pty.Path());
    w->FGPS->StopBits->setEditText("1");
    w->FGPS->SensorEnabled->setChecked(true);
    w->FGPS->SPort->setEditText("/nonexistent/ttySBES");
    nav->Realtime->click();
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);
    const QString line = "ZSENSOR Open failed: " + session->ZSENSOR->LastError;
    EXPECT_FALSE(session->ZSENSOR->LastError.isEmpty());
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(line));
    EXPECT_TRUE(LogTexts().contains(line));
    EXPECT_FALSE(w->FMsg->Msg->toPlainText().contains("ZSENSOR Open called on port"));
    nav->Realtime->click();
}

TEST_F(RealtimeModeTest, SentencesFeedTheLiveStateAndALineWithABadChecksumChangesNothing) {
    w->Offsets->hide(); // the offsets are read per line while the window is hidden
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    session->tMap->setInterval(3600 * 1000); // no tick tells the fix quality in between
    SetOffsets("0.5", "1500", "2.0", "0.1");
    Send({NmeaSentence("HEHDT,274.07,T"), NmeaSentence("GPVTG,054.7,T,,M,005.5,N,010.2,K"),
          GgaSentence(48.1173, 11.516667, 4)});
    const TLiveState& live = w->Session().Live();
    EXPECT_DOUBLE_EQ(live.GyroHeading, 274.07);
    EXPECT_DOUBLE_EQ(live.SpeedKnots, 5.5) << "the empty magnetic course does not shift the speed";
    EXPECT_EQ(w->fRealtime->Speed->text(), "5.5");
    EXPECT_NEAR(live.RTKAntennaHeight, 592.3, 1e-9);
    EXPECT_NEAR(live.RTKTide.value_or(0), 590.3, 1e-9);
    EXPECT_NEAR(live.GGALatitude, 48.1173, 1e-7);
    EXPECT_NEAR(live.GGALongitude, 11.516667, 1e-7);
    // The fix colour follows the GGA before the line: lime only once the next line is handled.
    EXPECT_NE(Background(w->fRealtime->GPSGroupBox), varnel::ToQColor(varnel::clLime));

    // Each with a checksum that does not match its text.
    const auto spoil = [](std::string line) {
        const size_t star = line.find('*');
        line[star + 1] = line[star + 1] == '0' ? '1' : '0';
        return line;
    };
    Send({spoil(NmeaSentence("HEHDT,100.00,T")), spoil(NmeaSentence("GPVTG,054.7,T,034.4,M,009.9,N,018.3,K")),
          spoil(GgaSentence(48.1173, 11.516667, 4, 600.0, 40.0)),
          spoil(NmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,"
                             "007.7,084.4,230394,003.1,W"))});
    EXPECT_DOUBLE_EQ(live.GyroHeading, 274.07);
    EXPECT_DOUBLE_EQ(live.SpeedKnots, 5.5);
    EXPECT_NEAR(live.RTKAntennaHeight, 592.3, 1e-9);
    EXPECT_NEAR(live.RTKTide.value_or(0), 590.3, 1e-9);
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), varnel::ToQColor(varnel::clLime));

    // An RMC by field position; quality 1 leaves the RTK values.
    Send({NmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
          GgaSentence(48.1173, 11.516667, 1, 700.0, 40.0)});
    EXPECT_DOUBLE_EQ(live.SpeedKnots, 22.4);
    EXPECT_NEAR(live.RTKAntennaHeight, 592.3, 1e-9);
    nav->Realtime->click();
}

// Mended: the handler read the sentence type by a rule of its own (the address's last three characters,
// any line), so lines that the receiver does not decode ("GPGGA" without '$', "$GGA" without a talker)
// set the heading and the RTK antenna height and marked a recent position, and a GGA that it decodes
// ("$GPGGAX") gave no antenna height. The handler now reads the receiver's own decoding of the line.
TEST_F(RealtimeModeTest, TheHandlerTakesValuesFromTheLinesTheReceiverDecodes) {
    w->Offsets->hide();
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    const TLiveState& live = w->Session().Live();
    const std::string gga = "GGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,600.0,M,40.0,M,,";
    Send({"GP" + gga + "\r\n", "$" + gga + "\r\n", "HEHDT,274.07,T\r\n", "$HDT,274.07,T\r\n"});
    EXPECT_EQ(session->ZGPS1->GetLatitude(), 0) << "the receiver decodes none of them";
    EXPECT_EQ(live.GyroHeading, 0);
    EXPECT_EQ(live.RTKAntennaHeight, 0);
    EXPECT_FALSE(live.PositionAge.Recent(varnel::MonotonicTick()));
    EXPECT_FALSE(live.PositionAge.LastPositionTime().isValid());

    Send({"$GPGGAX,123519.00,4807.038,N,01131.000,E,4,08,0.9,610.0,M,40.0,M,,\r\n"});
    EXPECT_NEAR(session->ZGPS1->GetLatitude(), 48.1173, 1e-9);
    EXPECT_NEAR(live.RTKAntennaHeight, 650.0, 1e-9);
    EXPECT_TRUE(live.PositionAge.LastPositionTime().isValid());
    nav->Realtime->click();
}

TEST_F(RealtimeModeTest, RecoveryAsksForTheMapTimerWhenItIsNotWantedNotWhenADrawingHoldsIt) {
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    // A shape being drawn holds the map timer: lines go on without a recovery.
    nav->fcad->OnDrawBegin(nav->fcad, 2, 0, 0);
    ASSERT_FALSE(session->tMap->isActive());
    Send({NmeaSentence("HEHDT,10.0,T")});
    EXPECT_FALSE(LogTexts().contains("GPS DATA RECOVERED"));

    session->ZGPS1->OnIdle(session->ZGPS1);
    session->ZGPS1->OnTimeout(session->ZGPS1);
    EXPECT_FALSE(session->MapTimerWanted());
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), QColor(Qt::red));
    EXPECT_EQ(Background(w->FGPS->MemoGPS), QColor(Qt::red));
    Send({NmeaSentence("HEHDT,11.0,T"), NmeaSentence("HEHDT,12.0,T")});
    EXPECT_TRUE(session->MapTimerWanted());
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), varnel::ToQColor(varnel::clLime));
    EXPECT_EQ(Background(w->FGPS->MemoGPS), QColor(Qt::white));
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains("GPS data recovered - resuming operation"));
    nav->fcad->OnDrawEnd(nav->fcad, 2, 0, 0);
    EXPECT_TRUE(session->tMap->isActive());
    EXPECT_EQ(LogTexts().filter("GPS DATA RECOVERED").size(), 1);
    const QStringList texts = LogTexts();
    EXPECT_LT(texts.indexOf("GPS Timeout!"), texts.indexOf("GPS DATA RECOVERED"));
    EXPECT_LT(texts.indexOf("GPS is idle!"), texts.indexOf("GPS Timeout!"));
    nav->Realtime->click();
}

class TPaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

std::vector<const varnel::TVShape*> OnLayer(const varnel::TVarnelCanvas& canvas, int layer) {
    std::vector<const varnel::TVShape*> out;
    for (const auto& s : canvas.Shapes)
        if (s->Layer == layer) out.push_back(s.get());
    return out;
}

TEST_F(RealtimeModeTest, ScriptedRunDrawsTheVesselAndTheTrackOnTheCanvas) {
    varnel::testing::SetGridSettings(*w);
    w->FGPS->GyroEnabled->setChecked(true);
    w->Navset->TrackInterval->setText("2");
    w->Navset->TrackWidth->setText("3");
    w->Navset->cLineOrDot->setChecked(true);
    w->Navset->ColorTracklines1->SetSelected(varnel::clGreen);
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    const TLiveState& live = w->Session().Live();
    const TLiveView& view = w->FNav->View();
    varnel::TVarnelCanvas& canvas = *nav->fcad;

    w->fLatency->show();
    // Northward along the central meridian, gyro heading 0: the grid heading is 0.
    std::vector<std::pair<double, double>> grid;
    for (int i = 0; i < 5; ++i) {
        const double lat = 41.0 + 0.001 * i;
        Send({NmeaSentence("HEHDT,0.0,T"), GgaSentence(lat, 27.0, 4)});
        ASSERT_NEAR(live.GGALatitude, lat, 1e-9);
        session->MapTick();
        ASSERT_TRUE(live.HasGridPosition);
        grid.emplace_back(live.VesselEasting, live.VesselNorthing);
    }
    ASSERT_TRUE(session->GridCache);
    const varnel::TGridPosition last = varnel::ProjectToGrid(
        *session->GridCache, varnel::TProjectionKind::TransverseMercator, 41.004, 27.0, 592.3);
    EXPECT_NEAR(live.VesselEasting, last.Easting, 1e-6);
    EXPECT_NEAR(live.VesselNorthing, last.Northing, 1e-6);
    EXPECT_NEAR(live.VesselEasting, 500000.0, 1e-3);
    EXPECT_NEAR(live.VesselHeading, 0.0, 1e-9);
    EXPECT_EQ(nav->StatusPanels[2]->text(), "E: " + QString::number(live.VesselEasting, 'f', 2));
    // The latency window shows each tick's duration and the mean of the five.
    bool isNumber = false;
    EXPECT_GE(w->fLatency->eCurrentLatency->text().toLongLong(&isNumber), 0);
    EXPECT_TRUE(isNumber) << w->fLatency->eCurrentLatency->text().toStdString();
    EXPECT_EQ(session->LatencyCount, 5);
    EXPECT_EQ(w->fLatency->eLatencyAveraged->text(), QString::number(session->LatencyAverage, 'f', 1));
    EXPECT_TRUE(view.GGAOverlayText.startsWith("RTK Fix | Spd: 0.0 kn | SV: 8 | Ant: 592.30 m"))
        << view.GGAOverlayText.toStdString();

    // The vessel: five lines and two circles at the last position, the bow 100 m north.
    const auto vessel = OnLayer(canvas, view.VesselLayer);
    ASSERT_EQ(vessel.size(), 7u);
    const auto* bow = dynamic_cast<const varnel::TVLine*>(vessel[0]);
    ASSERT_TRUE(bow);
    EXPECT_NEAR(bow->X1, live.VesselEasting, 1e-6);
    EXPECT_NEAR(bow->Y2 - bow->Y1, 100.0, 1e-6);
    EXPECT_NEAR(bow->X2, bow->X1, 1e-6);
    const auto* outer = dynamic_cast<const varnel::TVCircle*>(vessel[6]);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->Radius, 20);
    // Followed: the vessel is in the middle of the view.
    EXPECT_NEAR((canvas.WorldLeft + canvas.WorldRight) / 2, live.VesselEasting, 1e-6);
    EXPECT_NEAR((canvas.WorldTop + canvas.WorldBottom) / 2, live.VesselNorthing, 1e-6);

    // The track: a segment every second tick from the previous end, on "track_fix" in its colour.
    const auto track = OnLayer(canvas, view.TrackFixLayer);
    ASSERT_EQ(track.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const auto* line = dynamic_cast<const varnel::TVLine*>(track[k]);
        ASSERT_TRUE(line);
        EXPECT_DOUBLE_EQ(line->Y1, grid[2 + 2 * k].second);
        EXPECT_DOUBLE_EQ(line->Y2, grid[2 * k].second);
        EXPECT_EQ(line->PenFg, varnel::clGreen);
        EXPECT_EQ(line->PenWidth, 3);
    }

    // One redraw per tick: emptying the whole vessel layer (as after a save), which repaints at once,
    // and the pan share it.
    TPaintCounter paints;
    ASSERT_TRUE(canvas.isVisible());
    canvas.installEventFilter(&paints);
    canvas.CadClearShapes(view.VesselLayer);
    const auto flush = [] { // every posted update painted, however loaded the machine
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    flush();
    paints.count = 0;
    session->MapTick();
    flush();
    EXPECT_EQ(paints.count, 1);
    canvas.removeEventFilter(&paints);

    // The drawing cleared (numbers start again) and new shapes drawn: the next tick replaces only the
    // vessel symbol.
    canvas.CadClearShapes(-1);
    for (int i = 0; i < 10; ++i)
        canvas.DrawLine(i, 0, i, 1, view.UserShapeLayer);
    session->MapTick();
    session->MapTick();
    EXPECT_EQ(OnLayer(canvas, view.UserShapeLayer).size(), 10u);
    EXPECT_EQ(OnLayer(canvas, view.VesselLayer).size(), 7u);

    // Mended: 0,0 after an idle receiver is no position: nothing projected, drawn or tracked.
    const size_t tracked = OnLayer(canvas, view.TrackFixLayer).size();
    session->ZGPS1->OnIdle(session->ZGPS1);
    EXPECT_FALSE(live.HasGridPosition);
    for (int i = 0; i < 4; ++i)
        session->MapTick();
    EXPECT_FALSE(live.HasGridPosition);
    EXPECT_EQ(OnLayer(canvas, view.TrackFixLayer).size(), tracked);
    EXPECT_EQ(OnLayer(canvas, view.TrackNoFixLayer).size(), 0u);
    nav->Realtime->click();
}

// The views draw what the map tick's event brings, not what the session holds by then: the chart is
// panned to the event's grid place, the vessel symbol stands there with its heading, the position
// panels show its latitude, longitude, easting and northing, and an event mark goes there.
TEST_F(RealtimeModeTest, TheChartAndThePanelsFollowThePlaceAndHeadingTheMapTickBrings) {
    varnel::testing::SetGridSettings(*w);
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(session->Live().RealtimeState, 1);
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    Send({GgaSentence(41.0, 27.0, 4)});
    std::vector<varnel::TMapTickResult> ticks;
    QObject::connect(session, &varnel::TSurveySession::MapTicked,
                     [&](const varnel::TMapTickResult& r) { ticks.push_back(r); });
    session->MapTick();
    ASSERT_EQ(ticks.size(), 1u);
    varnel::TMapTickResult tick = ticks[0];
    ASSERT_TRUE(tick.Vessel);
    EXPECT_EQ(tick.Easting, session->Live().VesselEasting);
    EXPECT_EQ(tick.Northing, session->Live().VesselNorthing);
    EXPECT_EQ(tick.Heading, session->Live().VesselHeading);
    EXPECT_EQ(tick.Latitude, 41.0);
    EXPECT_EQ(tick.Longitude, 27.0);

    // A tick at another place than the session's last, heading east.
    tick.Latitude = 40.5;
    tick.Longitude = 27.25;
    tick.Easting += 1234.5;
    tick.Northing -= 678.25;
    tick.Heading = 90.0;
    tick.Track.reset();
    // Depths and a speed other than the session's: the chart shows the tick's.
    tick.DepthHi = 7.25;
    tick.DepthLo = 3.5;
    tick.SpeedKnots = 4.5;
    ASSERT_NE(session->Live().TrueDepthHi, tick.DepthHi);
    emit session->MapTicked(tick);
    ASSERT_FALSE(w->fRealtime->LowFrequencyDepthShown()); // the telegram type has one channel
    EXPECT_EQ(nav->fcad->DepthSpeedText().toStdString(), "HF: 7.25 m  4.5 kn");
    ASSERT_TRUE(w->Display.DepthLabelsVisible);
    ASSERT_FALSE(nav->fcad->DepthLabels.empty());
    EXPECT_EQ(nav->fcad->DepthLabels.back().Depth, 7.25);
    ASSERT_NE(session->Live().VesselEasting, tick.Easting);
    const varnel::TVarnelCanvas& canvas = *nav->fcad;
    EXPECT_NEAR((canvas.WorldLeft + canvas.WorldRight) / 2, tick.Easting, 1e-6);
    EXPECT_NEAR((canvas.WorldTop + canvas.WorldBottom) / 2, tick.Northing, 1e-6);
    const auto vessel = OnLayer(canvas, nav->View().VesselLayer);
    ASSERT_EQ(vessel.size(), 7u);
    const auto* bow = dynamic_cast<const varnel::TVLine*>(vessel[0]);
    ASSERT_TRUE(bow);
    EXPECT_NEAR(bow->X1, tick.Easting, 1e-6);
    EXPECT_NEAR(bow->Y1, tick.Northing, 1e-6);
    EXPECT_NEAR(bow->X2 - bow->X1, 100.0, 1e-6) << "the bow points east";
    EXPECT_NEAR(bow->Y2, bow->Y1, 1e-6);
    const QStringList panels{nav->StatusPanels[0]->text(), nav->StatusPanels[1]->text(),
                             nav->StatusPanels[2]->text(), nav->StatusPanels[3]->text()};
    EXPECT_EQ(panels.join(" | "),
              "Lat: 40.50000000 | Lon: 27.25000000 | E: " + QString::number(tick.Easting, 'f', 2) +
                  " | N: " + QString::number(tick.Northing, 'f', 2));
    nav->btEventAdd->click();
    ASSERT_FALSE(canvas.EventLabels.empty());
    EXPECT_EQ(canvas.EventLabels.back().X, tick.Easting);
    EXPECT_EQ(canvas.EventLabels.back().Y, tick.Northing);
}

// While the receiver sent RMC but no GGA (or nothing), the status box kept "RTK Fix" with the antenna
// height and tide, the real-time panel its fix, and the status bar the last position, although the
// rows had none past its bound. Past the bound they show no position and no fix, and since when; the
// next GGA brings them back.
TEST_F(RealtimeModeTest, PastItsBoundThePositionAndItsFixLeaveTheStatusBoxAndThePanels) {
    varnel::testing::SetGridSettings(*w);
    w->Offsets->hide(); // the tide shows
    nav->Realtime->click();
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    const TLiveView& view = w->FNav->View();
    const auto panels = [&] {
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << nav->StatusPanels[i]->text();
        return texts.join(" ");
    };
    const std::string rmc = NmeaSentence("GNRMC,090530.00,A,4100.0000,N,02700.0000,E,4.9,45.0,010524,,,R");

    Send({GgaSentence(41.0, 27.0, 4), rmc});
    session->MapTick();
    EXPECT_TRUE(view.GGAOverlayText.startsWith("RTK Fix | Spd: ")) << view.GGAOverlayText.toStdString();
    EXPECT_TRUE(view.GGAOverlayText.contains(" | Ant: 592.30 m | Tide: 590.30 m"))
        << view.GGAOverlayText.toStdString();
    EXPECT_EQ(view.GGAFixQuality, 4);
    EXPECT_EQ(w->fRealtime->Fixed->text(), "4");
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), varnel::ToQColor(varnel::clLime));
    EXPECT_TRUE(panels().startsWith("Lat: 41.00000000 Lon: 27.00000000 E: ")) << panels().toStdString();

    // RMC alone for longer than the bound (2 s at most from a single GGA): the tick's clock is the
    // program's own.
    QElapsedTimer since;
    since.start();
    while (since.elapsed() <= varnel::TPositionAge::kMinimumBound + 100) {
        Send({rmc});
        varnel::testing::RunEvents(200);
    }
    session->MapTick();
    EXPECT_TRUE(view.GGAOverlayText.startsWith("No Fix | No position since 09:05:30 | Spd: 4.9 kn | "))
        << view.GGAOverlayText.toStdString();
    EXPECT_TRUE(view.GGAOverlayText.contains(" | Ant: - m | Tide: - m")) << view.GGAOverlayText.toStdString();
    EXPECT_EQ(view.GGAFixQuality, 0);
    EXPECT_EQ(w->fRealtime->Fixed->text(), "0");
    EXPECT_EQ(w->fRealtime->LAntennaH->text(), "-");
    EXPECT_EQ(w->fRealtime->TideText(), "-");
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), QColor(Qt::red));
    EXPECT_EQ(panels(), "Lat: - Lon: - E: - N: -");
    EXPECT_EQ(nav->PositionStatus->text(), "No position since 09:05:30");
    EXPECT_FALSE(nav->PositionStatus->isHidden());

    // The next GGA brings them back.
    Send({GgaSentence(41.001, 27.0, 4), rmc});
    session->MapTick();
    EXPECT_TRUE(view.GGAOverlayText.startsWith("RTK Fix | Spd: 4.9 kn | "))
        << view.GGAOverlayText.toStdString();
    EXPECT_EQ(w->fRealtime->Fixed->text(), "4");
    EXPECT_EQ(w->fRealtime->LAntennaH->text(), "592.30");
    EXPECT_EQ(Background(w->fRealtime->GPSGroupBox), varnel::ToQColor(varnel::clLime));
    EXPECT_TRUE(panels().startsWith("Lat: 41.00100000 Lon: 27.00000000 E: ")) << panels().toStdString();
    EXPECT_TRUE(nav->PositionStatus->isHidden());
    nav->Realtime->click();
}

TEST_F(RealtimeModeTest, SettingsThatDoNotConvertAndARejectedLambertAreReportedOnceAndProjectNothing) {
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    session->tMap->setInterval(3600 * 1000);
    Send({GgaSentence(38.2, 33.1, 4)});
    // A first start without geodetic settings: the texts are empty.
    session->MapTick();
    session->MapTick();
    EXPECT_FALSE(session->GridCache);
    EXPECT_FALSE(w->Session().Live().HasGridPosition);
    EXPECT_EQ(LogTexts().filter("Semi-Major Axis: ").size(), 1);
    EXPECT_EQ(nav->GridStatus->text(),
              "No grid position: Semi-Major Axis: '' is not a valid floating point value");
    EXPECT_FALSE(nav->GridStatus->isHidden());

    varnel::testing::SetGridSettings(*w);
    w->FGPS->eLCCSF->setText("5"); // out of range for the one-parallel Lambert
    w->FGPS->cbUseLCCProjection->setChecked(true);
    w->FGPS->cLambert1->setChecked(true);
    for (int i = 0; i < 3; ++i)
        session->MapTick();
    EXPECT_TRUE(session->GridCache);
    EXPECT_FALSE(w->Session().Live().HasGridPosition);
    EXPECT_EQ(LogTexts().filter("Lambert parameters rejected: bits 0x0040").size(), 1);
    EXPECT_EQ(w->FMsg->Msg->toPlainText().count("Lambert parameters rejected: bits 0x0040"), 1);
    EXPECT_EQ(nav->GridStatus->text(), "No grid position: Lambert parameters rejected: bits 0x0040");
    EXPECT_TRUE(OnLayer(*nav->fcad, w->FNav->View().VesselLayer).empty());

    // Two parallels take the scale factor from the parallels: the same cache projects.
    w->FGPS->cLambert1->setChecked(false);
    session->MapTick();
    EXPECT_TRUE(w->Session().Live().HasGridPosition);
    EXPECT_EQ(OnLayer(*nav->fcad, w->FNav->View().VesselLayer).size(), 7u);
    EXPECT_TRUE(nav->GridStatus->isHidden());
    nav->Realtime->click();
}

// A lost echo sounder was told only by "Sensor TimeOut." 5 s later, its last depth still shown, and
// neither lost device was opened again until real-time mode was stopped and started.
TEST_F(RealtimeModeTest, LostDevicesAreToldAtOnceAndOpenedAgainWhenTheyAreBack) {
    using varnel::testing::WaitFor;
    TPtyPair sensor;
    ASSERT_TRUE(sensor.Ok());
    // The devices' names, as udev links keep them while they are plugged in.
    const QString gpsLink = dir.filePath("ttyGNSS");
    const QString sensorLink = dir.filePath("ttySBES");
    ASSERT_TRUE(QFile::link(pty.Path(), gpsLink));
    ASSERT_TRUE(QFile::link(sensor.Path(), sensorLink));
    w->FGPS->Port->setEditText(gpsLink);
    w->FGPS->SPort->setEditText(sensorLink);
    w->FGPS->SensorEnabled->setChecked(true);
    w->FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    w->FGPS->cSBESMessageChange();
    varnel::testing::SetGridSettings(*w);
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
    const auto depthShown = [&] {
        return w->Session().Live().TrueDepthHi > 0 && w->fRealtime->DepthHiText() != "---" &&
               nav->fcad->DepthSpeedText().contains("HF: ");
    };
    session->tMap->setInterval(3600 * 1000); // the test ticks the map itself
    Send({GgaSentence(41.0, 28.98, 4)});
    ASSERT_TRUE(sensor.Write("$SDDPT,12.3,0.0\r\n"));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().TrueDepthHi > 0; }, varnel::testing::kHangMs));
    session->MapTick(); // the chart's depth box
    ASSERT_TRUE(depthShown());

    // Unplugged, one after the other: each told at once with the system's reason, the depth gone.
    const QString reason = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        TPtyPair* device;
        QString link;
        QString told;
    } unplugs[] = {{&sensor, sensorLink, "Echo sounder port closed: " + reason},
                   {&pty, gpsLink, "GNSS port closed: " + reason}};
    for (const auto& u : unplugs) {
        SCOPED_TRACE(u.told.toStdString());
        u.device->Close();
        ASSERT_TRUE(QFile::remove(u.link));
        ASSERT_TRUE(WaitFor([&] { return LogTexts().contains(u.told); }, varnel::testing::kHangMs));
        EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(u.told));
    }
    EXPECT_FALSE(LogTexts().contains("Sensor TimeOut.")) << "told before the silence report";
    EXPECT_EQ(w->Session().Live().TrueDepthHi, 0.0);
    EXPECT_EQ(w->fRealtime->DepthHiText(), "---");
    EXPECT_FALSE(nav->fcad->DepthSpeedText().contains("HF: "));
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);

    // Plugged in again under the same names: both ports open again and are told, the data flows.
    TPtyPair gpsAgain, sensorAgain;
    ASSERT_TRUE(gpsAgain.Ok() && sensorAgain.Ok());
    ASSERT_TRUE(QFile::link(gpsAgain.Path(), gpsLink));
    ASSERT_TRUE(QFile::link(sensorAgain.Path(), sensorLink));
    for (const QString& told :
         {"GNSS port reopened: " + gpsLink, "Echo sounder port reopened: " + sensorLink}) {
        ASSERT_TRUE(WaitFor([&] { return LogTexts().contains(told); }, varnel::testing::kHangMs))
            << told.toStdString();
        EXPECT_TRUE(w->FMsg->Msg->toPlainText().contains(told));
    }
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_TRUE(gpsAgain.Write(GgaSentence(41.01, 28.98, 4)));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().GGALatitude != 0; }, varnel::testing::kHangMs));
    ASSERT_TRUE(sensorAgain.Write("$SDDPT,10.0,0.0\r\n"));
    ASSERT_TRUE(WaitFor([&] { return w->Session().Live().TrueDepthHi > 0; }, varnel::testing::kHangMs));
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);
    EXPECT_FALSE(LogTexts().contains("Realtime STOPPED"));
}

// A lost port was told for 4 s in the message window and then left no sign on the screen. The status
// bar names each lost port and since when, by the windows' clock, until it is back; a stop clears it.
TEST_F(RealtimeModeTest, TheStatusBarNamesEachLostPortAndSinceWhenUntilItIsBack) {
    using varnel::testing::WaitFor;
    TPtyPair sensor;
    ASSERT_TRUE(sensor.Ok());
    const QString gpsLink = dir.filePath("ttyGNSS");
    const QString sensorLink = dir.filePath("ttySBES");
    ASSERT_TRUE(QFile::link(pty.Path(), gpsLink));
    ASSERT_TRUE(QFile::link(sensor.Path(), sensorLink));
    w->FGPS->Port->setEditText(gpsLink);
    w->FGPS->SPort->setEditText(sensorLink);
    w->FGPS->SensorEnabled->setChecked(true);
    nav->Realtime->click();
    ASSERT_TRUE(session->ZGPS1->Connected && session->ZSENSOR->Connected);
    const auto lost = [&] { return varnel::testing::StatusBarTexts(*nav).filter(" lost since "); };
    EXPECT_EQ(lost(), QStringList());

    // Unplugged, the echo sounder at 10:00:00 and the receiver at 10:00:07; the receiver's port is
    // named first.
    const QString reason = QString::fromLocal8Bit(std::strerror(EIO));
    const QString sensorLost = "Echo sounder port lost since 10:00:00: " + reason;
    const QString gpsLost = "GNSS port lost since 10:00:07: " + reason;
    now = QDateTime(now.date(), QTime(10, 0, 0));
    sensor.Close();
    ASSERT_TRUE(QFile::remove(sensorLink));
    ASSERT_TRUE(WaitFor([&] { return lost() == QStringList{sensorLost}; }, varnel::testing::kHangMs))
        << lost().join(" | ").toStdString();
    now = QDateTime(now.date(), QTime(10, 0, 7));
    pty.Close();
    ASSERT_TRUE(QFile::remove(gpsLink));
    ASSERT_TRUE(
        WaitFor([&] { return lost() == QStringList{gpsLost + "; " + sensorLost}; }, varnel::testing::kHangMs))
        << lost().join(" | ").toStdString();

    // Back one after the other under the same names.
    TPtyPair gpsAgain, sensorAgain;
    ASSERT_TRUE(gpsAgain.Ok() && sensorAgain.Ok());
    ASSERT_TRUE(QFile::link(gpsAgain.Path(), gpsLink));
    ASSERT_TRUE(WaitFor([&] { return lost() == QStringList{sensorLost}; }, varnel::testing::kHangMs))
        << lost().join(" | ").toStdString();
    ASSERT_TRUE(QFile::link(sensorAgain.Path(), sensorLink));
    ASSERT_TRUE(WaitFor([&] { return lost().isEmpty(); }, varnel::testing::kHangMs))
        << lost().join(" | ").toStdString();

    // Lost again, then real time stopped: no port is wanted, none is lost.
    gpsAgain.Close();
    ASSERT_TRUE(QFile::remove(gpsLink));
    ASSERT_TRUE(WaitFor([&] { return !lost().isEmpty(); }, varnel::testing::kHangMs));
    nav->Realtime->click();
    EXPECT_EQ(w->Session().Live().RealtimeState, 0);
    EXPECT_EQ(lost(), QStringList());
}

TEST_F(RealtimeModeTest, TheNtripClientWritesTheCastersFramesIntoTheGnssPortUntilRealtimeStops) {
    const std::string before =
        rtcmtest::PlainFrame(1077, 40).toStdString() + rtcmtest::PlainFrame(1087, 33).toStdString();
    const std::string after = rtcmtest::PlainFrame(1097, 25).toStdString();
    std::atomic<bool> sendMore{false};
    std::atomic<bool> sentMore{false};
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n" + before);
        for (int waited = 0; !sendMore && waited < varnel::testing::kHangMs; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c.Send(after);
        sentMore = true;
        c.WaitClosed(5000);
    }});
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } releaseAtEnd{sendMore}; // a failed assertion does not leave the caster waiting

    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    Send({GgaSentence(41.0, 29.0, 1)});
    nav->VarnelNTRIPClient1Click();
    varnel::TNTRIPSettingsWindow& ntrip = *w->frmNTRIPSettings;
    EXPECT_FALSE(ntrip.isHidden());
    EXPECT_EQ(ntrip.GpsPortName, pty.Path());
    ntrip.Client->Host = "127.0.0.1";
    ntrip.Client->Port = caster.Port();
    ntrip.Client->MountPoint = "M";
    EXPECT_EQ(ntrip.edtLatitude->text(), "41.00000000");
    // Mended: a GGA without fix, which the receiver's decoding gives as 0,0, is not fed to the caster.
    Send({NmeaSentence("GPGGA,123520.00,,,,,0,00,99.9,,M,,M,,"), GgaSentence(41.5, 29.0, 1)});
    EXPECT_EQ(ntrip.edtLatitude->text(), "41.50000000");
    Send({NmeaSentence("GPGGA,123521.00,,,,,0,00,99.9,,M,,M,,")});
    EXPECT_EQ(w->Session().Live().GGALatitude, 0);
    EXPECT_EQ(ntrip.edtLatitude->text(), "41.50000000");
    ntrip.Client->Connect();

    std::string got;
    varnel::testing::WaitFor(
        [&] {
            got +=
                pty.Read(before.size() - std::min(before.size(), got.size()), std::chrono::milliseconds(1));
            return got.size() >= before.size();
        },
        varnel::testing::kHangMs);
    EXPECT_EQ(got, before) << "byte for byte";

    nav->Realtime->click(); // withdraws the port from the client, then closes it
    EXPECT_FALSE(session->ZGPS1->Connected);
    const qint64 received = ntrip.Client->BytesReceived;
    sendMore = true;
    ASSERT_TRUE(varnel::testing::WaitFor(
        [&] { return sentMore.load() && ntrip.Client->BytesReceived >= received + qint64(after.size()); },
        varnel::testing::kHangMs));
    varnel::testing::RunEvents(50);
    EXPECT_EQ(pty.Read(1, std::chrono::milliseconds(100)), "") << "nothing after the stop";
    ntrip.Client->Disconnect();
}

TEST_F(RealtimeModeTest, TheGnssPortIsHandedToTheCorrectionsAtStartWithoutTheMenuAndWithdrawnAtStop) {
    const std::string frames = rtcmtest::PlainFrame(1077, 40).toStdString();
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n" + frames);
        c.WaitClosed(10000);
    }});
    varnel::TNTRIPSettingsWindow& ntrip = w->NTRIPSettings();
    ASSERT_TRUE(ntrip.isHidden());
    EXPECT_EQ(ntrip.Client, session->Corrections) << "the window shows the live survey's client";
    nav->Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(*session));
    ASSERT_EQ(w->Session().Live().RealtimeState, 1);
    EXPECT_TRUE(ntrip.isHidden()) << "the window is not needed for the hand-over";
    EXPECT_EQ(ntrip.GpsPortName, pty.Path());
    EXPECT_NE(ntrip.Client->SerialHandle(), nullptr);
    Send({GgaSentence(41.25, 29.0, 1)});
    EXPECT_EQ(ntrip.edtLatitude->text(), "41.25000000") << "positions are fed from the start";
    ntrip.Client->Host = "127.0.0.1";
    ntrip.Client->Port = caster.Port();
    ntrip.Client->MountPoint = "M";
    ntrip.Client->Connect();
    std::string got;
    varnel::testing::WaitFor(
        [&] {
            got +=
                pty.Read(frames.size() - std::min(frames.size(), got.size()), std::chrono::milliseconds(1));
            return got.size() >= frames.size();
        },
        varnel::testing::kHangMs);
    EXPECT_EQ(got, frames) << "the caster's frames reach the receiver's port";
    nav->Realtime->click();
    EXPECT_EQ(ntrip.Client->SerialHandle(), nullptr) << "withdrawn before the port closed";
    EXPECT_FALSE(session->ZGPS1->Connected);
    ntrip.Client->Disconnect();
}

} // namespace
