// Event marks, track clearing, the run-line window, and the program commands exit, restart and
// remote support, checked against the event log's bytes, the settings file and the seam's records.
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace varnel;

namespace {

class EventsAndRunlines : public varnel::testing::SondaraWindowTest {
  protected:
    void SetUp() override {
        SondaraWindowTest::SetUp();
        canvas->WorldSet(0, 1000, 1000, 0);
    }
    int EventNumber() const { return TIniFile(IniFile()).ReadInteger("EVENTS", "Event Number", -1); }
    int ShapesOn(const char* layer) const {
        const int id = canvas->LayerFindByName(layer);
        int n = 0;
        for (const auto& s : canvas->Shapes)
            n += s->Layer == id ? 1 : 0;
        return n;
    }
};

TEST_F(EventsAndRunlines, EventRecordsAreNumberedAcrossResetAndRestart) {
    nav->btEventAdd->click(); // before real-time: 0, 0, heading 1e-9, depths "---"
    varnel::testing::ArrangedView(*w->FNav).VesselEasting = 512.6789;
    varnel::testing::ArrangedView(*w->FNav).VesselNorthing = -20.004;
    varnel::testing::ArrangedView(*w->FNav).VesselHeading = 87.5;
    emit session->DepthsChanged(12.34, std::nullopt);
    nav->MarkEvent1->trigger();
    EXPECT_EQ(EventNumber(), 2);
    const QByteArray stamp = "2024-05-01 090530000";
    EXPECT_EQ(EventLog(),
              "\r\nEvent No:1,Date & Time:" + stamp +
                  ",Easting:0.00,Northing:0.00,True Depth:---,True Depth:---,Heading:0.00"
                  "\r\nEvent No:2,Date & Time:" +
                  stamp + ",Easting:512.68,Northing:-20.00,True Depth:12.34,True Depth:---,Heading:87.50");
    ASSERT_EQ(canvas->EventLabels.size(), 2u);
    EXPECT_EQ(canvas->EventLabels[1].X, 512.6789);
    EXPECT_EQ(canvas->EventLabels[1].Number, 2);

    // Reset answered No changes and logs nothing; Yes restarts at 1 and keeps the labels.
    const QByteArray before = EventLog();
    nav->btEventReset->click();
    EXPECT_EQ(EventNumber(), 2);
    EXPECT_EQ(EventLog(), before);
    dialogs.answers << mrYes;
    nav->btEventReset->click();
    EXPECT_EQ(dialogs.Texts().last(), "Event ID will restart from 1 again. Continue?");
    EXPECT_EQ(EventNumber(), 0);
    EXPECT_EQ(EventLog(), before + "\r\nAuto Event:\t" + stamp + "\tEvent number was reset.");
    nav->btEventAdd->click();
    EXPECT_EQ(EventNumber(), 1);
    EXPECT_EQ(canvas->EventLabels.size(), 3u);

    // The number lives in the settings file: a new start goes on from it.
    Stop(w);
    w = Start();
    w->FNav->btEventAdd->click();
    EXPECT_EQ(EventNumber(), 2);
    EXPECT_TRUE(EventLog().contains("\r\nEvent No:2,"));
}

// The record copied the real-time panel's depth labels: whatever they showed went into the event log.
// It carries the depths the session told, as they were told.
TEST_F(EventsAndRunlines, TheEventRecordCarriesTheDepthsToldNotTheLabelsTexts) {
    emit session->DepthsChanged(7.5, 3.25);
    EXPECT_EQ(w->fRealtime->DepthHiText(), "7.50");
    w->fRealtime->lDepthHi->setText("99.99");
    w->fRealtime->lDepthLo->setText("---");
    nav->btEventAdd->click();
    emit session->DepthsChanged(std::nullopt, std::nullopt);
    w->fRealtime->lDepthHi->setText("12.00");
    nav->btEventAdd->click();
    const QByteArray stamp = "2024-05-01 090530000";
    EXPECT_EQ(EventLog(), "\r\nEvent No:1,Date & Time:" + stamp +
                              ",Easting:0.00,Northing:0.00,True Depth:7.50,True Depth:3.25,Heading:0.00"
                              "\r\nEvent No:2,Date & Time:" +
                              stamp +
                              ",Easting:0.00,Northing:0.00,True Depth:---,True Depth:---,Heading:0.00");
}

TEST_F(EventsAndRunlines, AnEventLogThatCannotBeOpenedIsReportedAndTheNumberStillCounts) {
    const QString log = EventLogPath(Paths(), now.date());
    ASSERT_TRUE(QDir().mkpath(log)); // a folder where the log should be
    nav->btEventAdd->click();
    EXPECT_EQ(EventNumber(), 1);
    EXPECT_EQ(canvas->EventLabels.size(), 1u);
    EXPECT_FALSE(w->FMsg->isHidden());
    EXPECT_EQ(w->FMsg->Msg->toPlainText(), "Event 1 could not be written to the event log: " + log);
}

TEST_F(EventsAndRunlines, TrackButtonsAskAboutAndLogTheClassTheyClear) {
    struct Case {
        QToolButton* button;
        QAction* item; // the menu item of the same command, or null
        const char* layer;
        const char* question;
        const char* logged;
    } cases[] = {
        {nav->tbFixed, nav->Cleartracksfixed1, "track_fix",
         "RTK fixed tracking points to be cleared. Continue?", "Cleared Fixed tracklines"},
        {nav->tbFloat, nav->Cleartracksunfixed1, "track_float",
         "Float/DGPS tracking points to be cleared. Continue?", "Cleared Float/DGPS tracklines"},
        {nav->tbAuto, nullptr, "track_nofix", "Autonomous tracking points to be cleared. Continue?",
         "Cleared NoFix tracklines"},
    };
    for (const Case& c : cases) {
        for (const char* layer : {"track_fix", "track_float", "track_nofix"})
            canvas->DrawLine(1, 1, 2, 2, canvas->LayerFindByName(layer));
        const QByteArray before = EventLog();
        dialogs.shown.clear();
        c.button->click(); // No
        EXPECT_EQ(dialogs.Texts(), QStringList{c.question});
        EXPECT_GE(ShapesOn(c.layer), 1) << c.layer;
        EXPECT_EQ(EventLog(), before);
        dialogs.answers << mrYes;
        if (c.item)
            c.item->trigger();
        else
            c.button->click();
        EXPECT_EQ(ShapesOn(c.layer), 0) << c.layer;
        for (const char* other : {"track_fix", "track_float", "track_nofix"})
            if (QByteArray(other) != c.layer) {
                EXPECT_GE(ShapesOn(other), 1) << other;
            }
        EXPECT_EQ(EventLog(), before + "\r\nAuto Event:\t2024-05-01 090530000\t" + c.logged);
    }
}

TEST_F(EventsAndRunlines, ADrawnRouteBecomesRunlinesAndEachKeystrokeRegenerates) {
    TRunlineWindow& r = *w->fRunline1;
    EXPECT_EQ(r.windowTitle(), "Runline Generator");
    nav->tbRunline->click();
    ASSERT_TRUE(r.isVisible());
    EXPECT_EQ(r.lRouteStatus->text(), "No route drawn");
    session->SetMapTimerWanted(true);
    r.bDrawRoute->click();
    EXPECT_EQ(r.lRouteStatus->text(), "Drawing... (right-click to finish)");
    EXPECT_EQ(canvas->CurrentAction, 5);
    Click(100, 500);
    EXPECT_FALSE(session->tMap->isActive());
    Click(125, 500);
    Click(125, 500, Qt::RightButton);
    EXPECT_TRUE(session->tMap->isActive());
    session->SetMapTimerWanted(false);
    ASSERT_EQ(r.RoutePoints.size(), 2u);
    EXPECT_TRUE(r.RouteReady);
    EXPECT_EQ(r.lRouteStatus->text(), "Route: 2 points");
    // Green, as dark as it needs to be to read on the window.
    const QColor status = r.lRouteStatus->palette().color(QPalette::WindowText);
    EXPECT_NEAR(status.hslHue(), 120, 2);
    EXPECT_GE(varnel::ContrastRatio(status, r.palette().color(QPalette::Window)), varnel::kReadableContrast);
    // The copy of the route and cross lines at 0, 10, 20 m (a 25 m route, spacing 10, length 100).
    EXPECT_EQ(ShapesOn("Varnel_Runlines"), 4);
    EXPECT_EQ(ShapesOn("Varnel_Route"), 1);

    const QByteArray before = EventLog();
    r.eSpacing->selectAll();
    QTest::keyClicks(r.eSpacing, "5");
    r.eSpacing->end(false);
    QTest::keyClicks(r.eSpacing, "0"); // "50": one line at 0
    EXPECT_EQ(EventLog(),
              before +
                  "\r\nAuto Event:\t2024-05-01 090530000\tRunlines generated - Spacing: 5, Length: 100"
                  "\r\nAuto Event:\t2024-05-01 090530000\tRunlines generated - Spacing: 50, Length: 100");
    EXPECT_EQ(ShapesOn("Varnel_Runlines"), 2);
    r.rbParallel->click(); // 100 / 50: two lines each side
    EXPECT_EQ(ShapesOn("Varnel_Runlines"), 5);
    // Not saved until Generate.
    EXPECT_EQ(TIniFile(IniFile()).ReadString("RUNLINE", "Spacing", "-"), "-");
    r.bGenerate->click();
    EXPECT_EQ(TIniFile(IniFile()).ReadString("RUNLINE", "Spacing", "-"), "50");
    EXPECT_EQ(TIniFile(IniFile()).ReadString("RUNLINE", "Length", "-"), "100");
    EXPECT_EQ(TIniFile(IniFile()).ReadString("RUNLINE", "Perpendicular", "-"), "0");

    // Clear removes the run lines and keeps the drawn route; Generate then asks for a route.
    r.bClear->click();
    EXPECT_EQ(ShapesOn("Varnel_Runlines"), 0);
    EXPECT_EQ(ShapesOn("Varnel_Route"), 1);
    EXPECT_EQ(r.lRouteStatus->text(), "No route drawn");
    r.bGenerate->click();
    EXPECT_EQ(dialogs.Texts().last(), "Please draw a route first.");

    // The settings come back at the next start; Draw Route empties the route layer first.
    Stop(w);
    w = Start();
    EXPECT_EQ(w->fRunline1->eSpacing->text(), "50");
    EXPECT_TRUE(w->fRunline1->rbParallel->isChecked());
    canvas = w->FNav->fcad;
    w->fRunline1->bDrawRoute->click();
    EXPECT_EQ(ShapesOn("Varnel_Route"), 0);
}

TEST_F(EventsAndRunlines, ARouteIsTakenOnlyWhileTheWindowIsVisibleAndNeedsTwoPoints) {
    TRunlineWindow& r = *w->fRunline1;
    nav->ToolButton28->click(); // a polygon while the window is hidden: no route
    for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {200, 200}})
        Click(x, y);
    Click(200, 200, Qt::RightButton);
    EXPECT_FALSE(r.RouteReady);
    nav->Generate1->trigger(); // saves first, then shows
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(EventLog().contains("Auto-saved: "));
    nav->ToolButton28->click();
    for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {200, 200}})
        Click(x, y);
    Click(200, 200, Qt::RightButton);
    EXPECT_TRUE(r.RouteReady);
    EXPECT_EQ(r.RoutePoints.size(), 3u);
    r.SetRoute({QPointF(1, 1)});
    EXPECT_EQ(r.lRouteStatus->text(), "Need at least 2 points");
    EXPECT_FALSE(r.RouteReady);
}

TEST_F(EventsAndRunlines, RestartStartsTheCopyAfterTheCloseHandlersSaveAndRemoteSupportStartsHoistel) {
    nav->RemoteSupport1->trigger();
    EXPECT_EQ(dialogs.started, QStringList{"Hoistel"});
    dialogs.started.clear();

    nav->bRestart->click();
    EXPECT_TRUE(nav->isHidden());
    EXPECT_TRUE(EventLog().contains("Auto-saved: ")); // the close handler's save has run
    EXPECT_TRUE(dialogs.started.isEmpty());           // the copy waits for the quit
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QApplication::exec();
    EXPECT_EQ(dialogs.started, QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
}

TEST_F(EventsAndRunlines, ExitButtonEndsAtOnceWithoutWritingSettings) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const QByteArray settings = FileBytes(IniFile());
    EXPECT_EXIT(nav->bExitClick(), ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(FileBytes(IniFile()), settings);
}

} // namespace
