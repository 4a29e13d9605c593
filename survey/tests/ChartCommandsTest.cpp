// The main window's drawing tools, view and selection commands, keyboard, wheel and canvas events,
// driven through the canvas with QTest as the user would.
#include "canvas/VarnelCanvas.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/testing/PtyPair.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/FormPlacement.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

using namespace varnel;

namespace {

class ChartCommands : public varnel::testing::SondaraWindowTest {
  protected:
    void SetUp() override {
        SondaraWindowTest::SetUp();
        canvas->WorldSet(0, 1000, 1000, 0);
    }
    QPoint Pixel(double x, double y) const {
        int px = 0, py = 0;
        canvas->WorldToScreen(x, y, px, py);
        return {px, py};
    }
    void Key(QWidget* to, Qt::Key key) { QTest::keyClick(to, key); }
    // Closes the windows (the close saves the drawing) and starts a fresh set on the same settings.
    void Restart() {
        Stop(w);
        w = Start();
        nav = w->FNav.get();
        session = &w->Session();
        canvas = nav->fcad;
        canvas->WorldSet(0, 1000, 1000, 0);
    }
    // The types of the shapes on the user layer, in drawing order.
    std::vector<int> UserShapeTypes() const {
        std::vector<int> types;
        for (const auto& shape : canvas->Shapes)
            if (shape->Layer == w->FNav->View().UserShapeLayer) types.push_back(shape->Type);
        return types;
    }
    QString Panel(int i) const { return nav->StatusPanels[i]->text(); }
    // Records in seen_ the keys that reach the canvas's own handler.
    void WatchCanvasKeys() {
        seen_.clear();
        canvas->OnKeyDown = [this](QObject*, int& key, short) { seen_.push_back(key); };
    }

    std::vector<int> seen_;
};

TEST_F(ChartCommands, EachShapeToolWritesItsModeAndThePointToolTheUserLayer) {
    const std::pair<QToolButton*, int> tools[] = {
        {nav->ToolButton7, 17},  {nav->ToolButton12, 3}, {nav->ToolButton21, 1}, {nav->ToolButton23, 5},
        {nav->ToolButton27, 4},  {nav->ToolButton28, 6}, {nav->ToolButton29, 8}, {nav->ToolButton30, 10},
        {nav->ToolButton31, 19}, {nav->Zoomwindow, -3},  {nav->Zoomdynamic, -4},
    };
    for (const auto& [button, mode] : tools) {
        canvas->CurrentAction = 0;
        button->click();
        EXPECT_EQ(canvas->CurrentAction, mode) << button->objectName().toStdString();
    }
    // After start-up the vessel layer is current; a point placed first still lands on the user layer.
    canvas->CurrentLayer = w->FNav->View().VesselLayer;
    nav->ToolButton7->click();
    Click(300, 300);
    ASSERT_EQ(canvas->ShapeCount, 1);
    EXPECT_EQ(canvas->Shapes.back()->Layer, w->FNav->View().UserShapeLayer);
}

// The nine shape tools: the button, the left clicks that make the shape (a right click then ends
// every tool but the point) and the shape stored.
struct ShapeTool {
    const char* name;
    QToolButton* TSondaraMainWindow::*button;
    int clicks;
    int type;
};
const ShapeTool kShapeTools[] = {
    {"polyline", &TSondaraMainWindow::ToolButton23, 3, stPolyline},
    {"polygon", &TSondaraMainWindow::ToolButton28, 3, stPolygon},
    {"spline", &TSondaraMainWindow::ToolButton29, 3, stSpline},
    {"arc", &TSondaraMainWindow::ToolButton30, 3, stArc},
    {"point", &TSondaraMainWindow::ToolButton7, 1, stPoint},
    {"line", &TSondaraMainWindow::ToolButton12, 2, stLine},
    {"rectangle", &TSondaraMainWindow::ToolButton21, 2, stRectangle},
    {"ellipse", &TSondaraMainWindow::ToolButton27, 2, stEllipse},
    {"circle", &TSondaraMainWindow::ToolButton31, 2, stCircle},
};

// The first shape after a start once took the current layer of the start (the vessel layer, or the
// last layer of the drawing loaded) and was lost. Each start here draws its first shape with the next
// tool, through the canvas's mouse handlers, saves and restarts; the last start loads them all.
TEST_F(ChartCommands, TheFirstShapeOfEachStartLandsOnTheUserLayerWithEveryToolAndIsSaved) {
    const auto& tools = kShapeTools;
    double x = 100;
    for (const ShapeTool& tool : tools) {
        SCOPED_TRACE(tool.name);
        EXPECT_NE(canvas->CurrentLayer, w->FNav->View().UserShapeLayer)
            << "a start leaves another layer current";
        (nav->*tool.button)->click();
        const double points[][2] = {{x, 100}, {x + 40, 300}, {x, 500}};
        for (int i = 0; i < tool.clicks; ++i)
            Click(points[i][0], points[i][1]);
        if (tool.clicks > 1) Click(x, 700, Qt::RightButton);
        x += 90;
        ASSERT_FALSE(canvas->Shapes.empty());
        EXPECT_EQ(canvas->Shapes.back()->Type, tool.type);
        EXPECT_EQ(canvas->Shapes.back()->Layer, w->FNav->View().UserShapeLayer);
        nav->Save1Click();
        Restart();
    }
    const int user = canvas->LayerFindByName("varnel_usershape");
    ASSERT_GE(user, 0);
    std::vector<int> loaded;
    for (const auto& shape : canvas->Shapes)
        if (shape->Layer == user) loaded.push_back(shape->Type);
    std::vector<int> drawn;
    for (const ShapeTool& tool : tools)
        drawn.push_back(tool.type);
    EXPECT_EQ(loaded, drawn);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A tool chosen before File > Open drew onto the layer the load left current (the vessel layer, which
// the next save empties), and after Import onto the imported chart's layer. Each command runs between
// choosing the tool and its first click, for every tool; the shapes are saved and are on the user
// layer after a restart.
TEST_F(ChartCommands, AShapeDrawnAfterOpenImportOrNewLandsOnTheUserLayerAndSurvivesARestart) {
    // A drawing as Sondara saves it (its vessel layer last) and a DXF chart.
    const QString drawing = dir.filePath("survey.vqz");
    {
        TVarnelCanvas other;
        other.DrawLine(0, 0, 5, 5, other.LayerOpen("chart"));
        other.DrawPoint(1, 1, other.LayerOpen("~~Varnel Vessel"));
        ASSERT_TRUE(other.CadSave(drawing));
    }
    const QString dxf = dir.filePath("coast.dxf");
    {
        QFile file(dxf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\ncoast\n10\n0\n20\n0\n11\n900\n21\n900\n"
                   "0\nENDSEC\n0\nEOF\n");
    }
    varnel::testing::TPtyPair gps;
    ASSERT_TRUE(gps.Ok());
    struct Command {
        const char* name;
        bool realtime; // real time runs through the command and the drawing
        bool clears;   // the command empties the drawing
        std::function<void()> run;
    };
    const Command commands[] = {
        {"Open", false, false,
         [&] {
             dialogs.paths << drawing;
             nav->Open1Click();
         }},
        {"Import DXF", false, false,
         [&] {
             dialogs.paths << dxf;
             nav->Import1Click();
         }},
        {"New", false, true,
         [&] {
             dialogs.answers << mrYes;
             nav->New1Click();
         }},
        {"Open in real time", true, false,
         [&] {
             dialogs.paths << drawing;
             nav->Open1Click();
         }},
    };
    std::vector<int> expected; // the user shapes the drawing holds
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        if (command.realtime) {
            varnel::testing::FillPortTabs(*w);
            w->FGPS->Port->setEditText(gps.Path());
            w->FGPS->SensorEnabled->setChecked(false);
            nav->Realtime->click();
            ASSERT_TRUE(session->Realtime());
        }
        double x = 100;
        for (const ShapeTool& tool : kShapeTools) {
            SCOPED_TRACE(tool.name);
            (nav->*tool.button)->click();
            command.run();
            if (command.clears) expected.clear();
            canvas->WorldSet(0, 1000, 1000, 0); // the load and the import fit the view to their drawing
            const double points[][2] = {{x, 100}, {x + 40, 300}, {x, 500}};
            for (int i = 0; i < tool.clicks; ++i)
                Click(points[i][0], points[i][1]);
            if (tool.clicks > 1) Click(x, 700, Qt::RightButton);
            x += 90;
            ASSERT_FALSE(canvas->Shapes.empty());
            EXPECT_EQ(canvas->Shapes.back()->Type, tool.type);
            EXPECT_EQ(canvas->Shapes.back()->Layer, w->FNav->View().UserShapeLayer);
            expected.push_back(tool.type);
        }
        EXPECT_EQ(UserShapeTypes(), expected);
        nav->Save1Click();
        Restart();
        EXPECT_EQ(UserShapeTypes(), expected) << "after the restart";
    }
}
TEST_F(ChartCommands, ZoomInThenOutLeavesPoint96OfTheWidthAboutTheCentre) {
    const double width = canvas->GetWorldWidth();
    const double cx = (canvas->WorldLeft + canvas->WorldRight) / 2,
                 cy = (canvas->WorldTop + canvas->WorldBottom) / 2;
    nav->Zoomin->click();
    EXPECT_NEAR(canvas->GetWorldWidth(), 0.8 * width, 1e-9);
    nav->Zoomout->click();
    EXPECT_NEAR(canvas->GetWorldWidth(), 0.96 * width, 1e-9);
    EXPECT_NEAR((canvas->WorldLeft + canvas->WorldRight) / 2, cx, 1e-9);
    EXPECT_NEAR((canvas->WorldTop + canvas->WorldBottom) / 2, cy, 1e-9);

    canvas->DrawLine(5000, 5000, 6000, 5500, w->FNav->View().UserShapeLayer);
    nav->Zoomextents->click();
    EXPECT_LE(canvas->WorldLeft, 5000);
    EXPECT_GE(canvas->WorldRight, 6000);
}

TEST_F(ChartCommands, FollowAndNoFollowSetTheFlag) {
    nav->ToolButton13->click();
    EXPECT_FALSE(w->FNav->View().FollowVesselFlag);
    nav->Followvessel1->trigger();
    EXPECT_TRUE(w->FNav->View().FollowVesselFlag);
    nav->Donotfollowvessel1->trigger();
    EXPECT_FALSE(w->FNav->View().FollowVesselFlag);
}

TEST_F(ChartCommands, SelectTrackPolygonSelectsTracksInsideAndDeleteRemovesThem) {
    const long inside = canvas->DrawLine(100, 100, 200, 200, w->FNav->View().TrackFixLayer);
    const long floatInside = canvas->DrawLine(150, 100, 250, 150, w->FNav->View().TrackFloatLayer);
    const long outside = canvas->DrawLine(700, 700, 800, 800, w->FNav->View().TrackNoFixLayer);
    const long user = canvas->DrawLine(120, 120, 180, 180, w->FNav->View().UserShapeLayer);

    nav->bSelectTracks->click();
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel),
              "Draw polygon to select tracks (right-click to finish)");
    EXPECT_EQ(nav->Deletetracksselected1->shortcut(), QKeySequence(Qt::Key_Delete));
    Click(50, 50);
    Click(400, 50);
    Click(400, 400);
    Click(50, 400);
    Click(50, 400, Qt::RightButton);
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel), "2 track(s) selected. Press Delete to remove.");
    EXPECT_FALSE(nav->TrackSelectPending);
    EXPECT_EQ(canvas->CurrentAction, 0);
    EXPECT_TRUE(canvas->GetShapeIsSelected(inside));
    EXPECT_TRUE(canvas->GetShapeIsSelected(floatInside));
    EXPECT_FALSE(canvas->GetShapeIsSelected(user));
    // The selection polygon itself is gone.
    const int polyLayer = canvas->LayerFindByName("Varnel_SelectPoly");
    for (const auto& shape : canvas->Shapes)
        EXPECT_NE(shape->Layer, polyLayer);

    Key(canvas, Qt::Key_Delete);
    EXPECT_EQ(canvas->FindShape(inside), nullptr);
    EXPECT_EQ(canvas->FindShape(floatInside), nullptr);
    EXPECT_NE(canvas->FindShape(outside), nullptr);
    EXPECT_NE(canvas->FindShape(user), nullptr);
    EXPECT_TRUE(nav->TrackEditMode);
}

TEST_F(ChartCommands, SelectionPolygonsThatSelectNothing) {
    canvas->DrawLine(100, 100, 200, 200, w->FNav->View().TrackFixLayer);
    // Two points: no selection, the prompt stays, the mode returns to select all the same.
    nav->bSelectTracks->click();
    Click(50, 50);
    Click(400, 400);
    Click(400, 400, Qt::RightButton);
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel),
              "Draw polygon to select tracks (right-click to finish)");
    EXPECT_EQ(canvas->SelectedShapeCount(), 0);
    EXPECT_EQ(canvas->CurrentAction, 0);

    // No track layer at all: nothing selected.
    for (const char* name : {"track_fix", "track_nofix", "track_float"})
        canvas->Layers[canvas->LayerFindByName(name)]->Name = QString("renamed_") + name;
    nav->bSelectTracks->click();
    for (auto [x, y] : {std::pair{50, 50}, {400, 50}, {400, 400}})
        Click(x, y);
    Click(400, 400, Qt::RightButton);
    EXPECT_EQ(canvas->SelectedShapeCount(), 0);

    // The shape polygon selects every layer's shapes but reports an empty count as an empty text.
    nav->bMouseSelect->click();
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel),
              "Draw polygon to select shapes (right-click to finish)");
    for (auto [x, y] : {std::pair{600, 600}, {900, 600}, {900, 900}})
        Click(x, y);
    Click(900, 900, Qt::RightButton);
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel), "");
    nav->bMouseSelect->click();
    for (auto [x, y] : {std::pair{50, 50}, {400, 50}, {400, 400}, {50, 400}})
        Click(x, y);
    Click(50, 400, Qt::RightButton);
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel), "1 shape(s) selected. Press Delete to remove.");
}

TEST_F(ChartCommands, PenWidthToggleOnlyOutsideTrackSelection) {
    w->Navset->TrackWidth->setText("3");
    const long track = canvas->DrawLine(100, 500, 900, 500, w->FNav->View().TrackFixLayer);
    canvas->CurrentAction = 0;
    Click(500, 500); // 1 → 3, deselected
    EXPECT_EQ(canvas->GetShapePenWidth(track), 3);
    EXPECT_FALSE(canvas->GetShapeIsSelected(track));
    Click(500, 500); // 3 → 0, stays selected
    EXPECT_EQ(canvas->GetShapePenWidth(track), 0);
    EXPECT_TRUE(canvas->GetShapeIsSelected(track));

    nav->bSelectTracks->click();
    Key(canvas, Qt::Key_Escape);
    canvas->CurrentAction = 0;
    Click(500, 500);
    EXPECT_EQ(canvas->GetShapePenWidth(track), 0) << "no toggle after Select Track";
    nav->bDelSelected->click(); // deletes the clicked (selected) track, toggle on again
    EXPECT_EQ(canvas->FindShape(track), nullptr);
    const long next = canvas->DrawLine(100, 500, 900, 500, w->FNav->View().TrackFixLayer);
    Click(500, 500);
    EXPECT_EQ(canvas->GetShapePenWidth(next), 3);

    // The width's up-down holds a whole number: a text that is not one gives its fall-back, 2.
    w->Navset->TrackWidth->setText("x");
    EXPECT_EQ(w->Navset->TrackWidth->text(), "2");
    Click(500, 500);
    EXPECT_EQ(canvas->GetShapePenWidth(next), 2);
}

TEST_F(ChartCommands, KeysEscF2F3PassOnAndDelIsConsumed) {
    w->fRealtime->SetBtHideImageIndex(1);
    nav->bMouseSelect->click();
    Click(100, 100);
    canvas->DrawLine(0, 0, 1, 1, w->FNav->View().UserShapeLayer);
    WatchCanvasKeys();
    Key(canvas, Qt::Key_Escape);
    EXPECT_FALSE(nav->ShapeSelectPending);
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel), "");
    EXPECT_FALSE(canvas->DrawingActive);
    Key(canvas, Qt::Key_F2);
    Key(canvas, Qt::Key_F3);
    Key(canvas, Qt::Key_Delete);
    EXPECT_EQ(seen_, (std::vector<int>{Qt::Key_Escape, Qt::Key_F2, Qt::Key_F3}));
    EXPECT_EQ(canvas->DepthSpeedDisplayMode, 1);
    EXPECT_EQ(canvas->GGAOverlayPosition, 1);

    // The preview also sees keys aimed at other controls of the window, once each.
    QTest::keyClick(nav->tShape, Qt::Key_F2);
    EXPECT_EQ(canvas->DepthSpeedDisplayMode, 2);
    QTest::keyClick(nav, Qt::Key_F3);
    EXPECT_EQ(canvas->GGAOverlayPosition, 2);
}

TEST_F(ChartCommands, SharedShortcutsOpenADrawingAndSaveAs) {
    nav->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav));
    const QString saved = dir.filePath("as.vqz");
    canvas->DrawLine(1, 1, 2, 2, w->FNav->View().UserShapeLayer);
    dialogs.paths << saved;
    QTest::keyClick(nav, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(saved));
    const int before = canvas->ShapeCount;
    dialogs.paths << saved;
    QTest::keyClick(nav, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(canvas->ShapeCount, before + 1); // the drawing is added
    EXPECT_EQ(dialogs.shown.size(), 2);        // the save and the open dialog, no other window
}

TEST_F(ChartCommands, WheelOverTheCanvasZoomsAndBesideItPansAndZoomsInFifteenUnitPieces) {
    const auto wheel = [](QWidget* to, QPoint at, int delta) {
        QWheelEvent event(at, to->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(to, &event);
        return event.isAccepted();
    };
    const double width = canvas->GetWorldWidth();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(wheel(canvas, Pixel(500, 500), 15));
    EXPECT_EQ(canvas->GetWorldWidth(), width);
    wheel(canvas, Pixel(500, 500), 15);
    EXPECT_NEAR(canvas->GetWorldWidth(), 0.9 * width, 1e-9);

    // Beside the canvas: pan toward the pointer by a tenth, then zoom in about it.
    canvas->WorldSet(0, 1000, 1000, 0);
    QTest::mouseMove(canvas, Pixel(700, 500));
    ASSERT_NEAR(nav->PointerWorldX, 700, 2);
    const double px = nav->PointerWorldX, py = nav->PointerWorldY;
    const double cx = 500, cy = 500;
    for (int i = 0; i < 7; ++i)
        wheel(nav, QPoint(2, 2), 15);
    EXPECT_EQ(canvas->WorldLeft, 0.0);
    wheel(nav, QPoint(2, 2), 15);
    // Pan by ((px − cx) / 10, …), then the window shrinks to 0.9 about the pointer.
    const double left = 0 + (px - cx) / 10;
    EXPECT_NEAR(canvas->WorldLeft, px - (px - left) * 0.9, 1e-6);
    EXPECT_NEAR(canvas->GetWorldWidth(), 900, 1e-6);
    EXPECT_EQ(canvas->CurrentAction, -2);
    // A turn the other way drops the remainder; one step back pans by a hundredth and zooms out.
    wheel(nav, QPoint(2, 2), 60);
    canvas->WorldSet(0, 1000, 1000, 0);
    for (int i = 0; i < 8; ++i)
        wheel(nav, QPoint(2, 2), -15);
    const double leftDown = 0 + (px - cx) / 100;
    EXPECT_NEAR(canvas->WorldLeft, px - (px - leftDown) * 1.1, 1e-6);
    (void)py;
    (void)cy;
}

// The map timer writes the position panels; a selection prompt has a panel of its own and stays.
TEST_F(ChartCommands, MapTimerLeavesTheSelectionPrompt) {
    varnel::testing::SetGridSettings(*w);
    varnel::testing::ArrangedLive(w->Session()).GGALatitude = 40.00146889;
    varnel::testing::ArrangedLive(w->Session()).GGALongitude = 29.5;
    varnel::testing::ArrangedLive(w->Session())
        .PositionAge.NoteGga(session->Tick(), now, true); // a recent position
    nav->bSelectTracks->click();
    session->MapTick();
    EXPECT_EQ(Panel(TSondaraMainWindow::kPromptPanel),
              "Draw polygon to select tracks (right-click to finish)");
    EXPECT_EQ(Panel(0), "Lat: 40.00146889");
}

TEST_F(ChartCommands, DistanceMeasureAndClickedCoordinates) {
    Click(250.5, 750.25);
    EXPECT_TRUE(Panel(4).startsWith("Click E: 250."));
    EXPECT_TRUE(Panel(5).startsWith("Click N: 750."));
    // From an origin whose x is 0 no distance shows.
    canvas->OnWorldMouseDown(canvas, kButtonRight, 0, 0, 0.0, 300.0);
    EXPECT_TRUE(nav->DistanceMeasureActive);
    canvas->OnWorldMouseMove(canvas, 0, 300, 700, 0, 0);
    EXPECT_EQ(canvas->MeasureDistance, 0.0);
    canvas->OnWorldMouseDown(canvas, kButtonRight, 0, 0, 0.0, 0.0);
    EXPECT_FALSE(nav->DistanceMeasureActive);
    EXPECT_EQ(nav->DistanceOriginX, 0.0);
    // From (100, 100) to (103, 104): 5 m at atan2(3, 4) degrees.
    canvas->OnWorldMouseDown(canvas, kButtonRight, 0, 0, 100.0, 100.0);
    canvas->OnWorldMouseMove(canvas, 0, 103, 104, 0, 0);
    EXPECT_NEAR(canvas->MeasureDistance, 5.0, 1e-9);
    EXPECT_NEAR(canvas->MeasureBearing, 36.86989764584402, 1e-9);
}

TEST_F(ChartCommands, ClearUserShapesAsksFirst) {
    canvas->DrawLine(1, 1, 2, 2, w->FNav->View().UserShapeLayer);
    canvas->DrawLine(1, 1, 2, 2, w->FNav->View().TrackFixLayer);
    nav->ToolButton11->click(); // answered No
    EXPECT_EQ(canvas->ShapeCount, 2);
    dialogs.answers << mrYes;
    nav->Clearshapesuseradded1->trigger();
    EXPECT_EQ(canvas->ShapeCount, 1);
    EXPECT_EQ(dialogs.Texts(), QStringList(2, "User added shapes to be deleted! Continue?"));
}

// The map timer is paused while a shape is drawn and resumes (only when wanted) however the user
// leaves the drawing.
TEST_F(ChartCommands, MapTimerAroundDrawing) {
    enum Leave { Ended, Cancelled, Abandoned };
    struct Tool {
        const char* name;
        QToolButton* button;
        int clicks; // left clicks that make the shape
    };
    const Tool tools[] = {{"point", nav->ToolButton7, 1},
                          {"line chain", nav->ToolButton12, 3},
                          {"rectangle", nav->ToolButton21, 2},
                          {"arc", nav->ToolButton30, 3},
                          {"polygon", nav->ToolButton28, 3}};
    for (bool wanted : {false, true}) {
        for (const Tool& tool : tools) {
            for (Leave leave : {Ended, Cancelled, Abandoned}) {
                const std::string name = std::string(tool.name) + (wanted ? " wanted " : " not wanted ") +
                                         std::to_string(static_cast<int>(leave));
                session->SetMapTimerWanted(wanted);
                tool.button->click();
                const double points[][2] = {{100, 100}, {300, 150}, {200, 400}};
                Click(points[0][0], points[0][1]);
                if (tool.clicks > 1) {
                    EXPECT_FALSE(session->tMap->isActive()) << name << " while drawing";
                }
                for (int i = 1; i < tool.clicks && leave == Ended; ++i)
                    Click(points[i][0], points[i][1]);
                if (leave == Ended && tool.clicks > 1) Click(250, 250, Qt::RightButton);
                if (leave == Cancelled) Key(canvas, Qt::Key_Escape);
                if (leave == Abandoned) nav->ToolButton31->click();
                EXPECT_EQ(session->tMap->isActive(), wanted) << name;
                EXPECT_FALSE(session->ShapeDrawing()) << name;
                nav->EndCanvasDrawing();
            }
        }
    }
    session->SetMapTimerWanted(false);
}

} // namespace

namespace {

class StatusBoxDoubleClick : public varnel::testing::SondaraWindowTest {};
class StatusBoxFit : public varnel::testing::SondaraWindowTest {};

// Mended: at the first-start size, 1024x700, the status box ran during a silence to the chart's edge
// and lost the depth's unit. At that size and at the least size the main window takes, in each
// corner, the box stands inside the chart, its lines hold every field whole, and its fill is painted
// whole inside the chart.
TEST_F(StatusBoxFit, EveryFieldWholeAtTheFirstStartSizeAndAtTheLeastSize) {
    const QString silence =
        OverlayText(StatusText(0, 5.0, 14, std::nullopt, "-", "No position since 03:52:20"), true, 11.21);
    ASSERT_EQ(silence.toStdString(),
              "No Fix | No position since 03:52:20 | Spd: 5.0 kn | SV: 14 | Ant: - m | "
              "Tide: - m | Depth: 11.21 m");
    const QColor yellow = ToQColor(clYellow);
    // The first-start size, then as small as the window's layout lets it be, with its bars and in
    // the chart-only view.
    for (const auto& [size, chartOnly] :
         {std::pair{QSize(1024, 700), false}, {QSize(1, 1), false}, {QSize(1, 1), true}}) {
        nav->ShowChartOnly(chartOnly);
        nav->resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(std::to_string(nav->width()) + "x" + std::to_string(nav->height()));
        for (const QString& text : {silence, WideStatusBoxText()})
            for (int corner = 0; corner < 4; ++corner) {
                SCOPED_TRACE(text.toStdString() + " in corner " + std::to_string(corner));
                canvas->GGAOverlayPosition = corner;
                varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = text;
                varnel::testing::ArrangedView(*w->FNav).GGAFixQuality = 0;
                const QRect box = canvas->GGAOverlayBox(text);
                EXPECT_TRUE(canvas->rect().contains(box))
                    << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " on a "
                    << canvas->width() << "x" << canvas->height() << " chart";
                EXPECT_EQ(canvas->GGAOverlayLines(text).join(" | ").toStdString(), text.toStdString());
                // The box's fill as painted: whole, to both its ends, and nowhere else.
                const QImage frame = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
                int inside = 0, outside = 0;
                for (int y = 0; y < frame.height(); ++y)
                    for (int x = 0; x < frame.width(); ++x)
                        if (frame.pixelColor(x, y) == yellow) box.contains(x, y) ? ++inside : ++outside;
                EXPECT_GT(inside, box.width() * box.height() / 2);
                EXPECT_EQ(outside, 0);
                const int middle = box.center().y();
                EXPECT_EQ(frame.pixelColor(box.left() + 1, middle).name(), yellow.name());
                EXPECT_EQ(frame.pixelColor(box.right() - 1, middle).name(), yellow.name());
            }
    }
}

TEST_F(StatusBoxDoubleClick, SwitchesToTheChartOnlyViewAndBack) {
    varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = "RTK Fixed";
    // Puts the cursor on the status box as drawn now (the view switch moves the canvas).
    const auto pointAtBox = [this] {
        QCoreApplication::processEvents();
        QImage frame;
        canvas->RenderFrame(frame);
        QPoint inside(-1, -1);
        for (int y = 0; y < canvas->height() && inside.x() < 0; y += 4)
            for (int x = 0; x < canvas->width() && inside.x() < 0; x += 4)
                if (canvas->IsPointInGGAOverlay(x, y)) inside = QPoint(x, y);
        if (inside.x() >= 0) QCursor::setPos(canvas->mapToGlobal(inside));
        return inside;
    };
    const QPoint inside = pointAtBox();
    ASSERT_GE(inside.x(), 0);
    if (canvas->mapFromGlobal(QCursor::pos()) != inside)
        GTEST_SKIP() << "this platform does not move the cursor";

    canvas->OnDblClick(canvas); // normal view: the hide button's command switches to the chart-only view
    EXPECT_EQ(w->fRealtime->btHideImageIndex(), 1);
    EXPECT_TRUE(nav->tDraw->isHidden());
    ASSERT_GE(pointAtBox().x(), 0);
    canvas->OnDblClick(canvas); // chart-only view: the window restores the normal view itself
    EXPECT_EQ(w->fRealtime->btHideImageIndex(), 0);
    EXPECT_FALSE(nav->tDraw->isHidden());
    EXPECT_FALSE(nav->tShape->isHidden());
    EXPECT_FALSE(nav->pRealtime->isHidden());

    // Outside the box nothing happens.
    const QPoint box = pointAtBox();
    QCursor::setPos(
        canvas->mapToGlobal(QPoint(box.x() < 200 ? canvas->width() - 5 : 5, canvas->height() / 2)));
    canvas->OnDblClick(canvas);
    EXPECT_EQ(w->fRealtime->btHideImageIndex(), 0);
    EXPECT_FALSE(nav->tDraw->isHidden());
}

} // namespace
