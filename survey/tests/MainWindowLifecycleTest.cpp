// The main window's creation, show and close, in process with the program's windows object.
#include "canvas/VarnelCanvas.h"
#include "canvas/testing/DrawingFileBytes.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "platform/WindowPlacement.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PtyPair.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/SurveySession.h"
#include "survey/testing/ArrangedState.h"
#include "survey/testing/SondaraTestKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

using namespace varnel;

namespace {

class SondaraMainWindowLifecycle : public varnel::testing::SondaraTest {};

const char* const kLayerOrder[] = {"Varnel Grid",      "track_fix",        "track_nofix",  "track_float",
                                   "varnel_tempshape", "varnel_usershape", "event_number", "~~Varnel Vessel"};

TEST_F(SondaraMainWindowLifecycle, AFirstStartBuildsTheDayTreeTheLayersAndTheDefaultView) {
    auto w = Start();
    const QString day = Root() + "2024-05-01/";
    for (const char* sub : {"VQZ", "LOG", "XYZ", "SVP", "JPG", "MP4"})
        EXPECT_TRUE(QFileInfo(day + sub).isDir()) << sub;

    TSondaraMainWindow& nav = *w->FNav;
    varnel::TSurveySession& session = w->Session();
    EXPECT_EQ(nav.windowTitle(), "Varnel Sondara - ");
    EXPECT_EQ(nav.fcad->WorldLeft, 0.0);
    EXPECT_EQ(nav.fcad->WorldRight, 1000.0);
    EXPECT_EQ(nav.fcad->WorldBottom, 0.0);
    EXPECT_EQ(nav.fcad->WorldTop, 1000.0);
    EXPECT_TRUE(nav.fcad->GridAutoScale);
    EXPECT_EQ(nav.fcad->GGAOverlayPosition, 0);
    EXPECT_EQ(nav.fcad->DepthSpeedDisplayMode, 0);

    // The eight layers in table order after "Default"; the last opened is current.
    ASSERT_EQ(nav.fcad->Layers.size(), 9u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(nav.fcad->Layers[i + 1]->Name, kLayerOrder[i]);
    EXPECT_EQ(w->FNav->View().GridLayer, 1);
    EXPECT_EQ(w->FNav->View().VesselLayer, 8);
    EXPECT_EQ(nav.fcad->CurrentLayer, 8);

    EXPECT_EQ(nav.Realtime->text(), "Start");
    EXPECT_TRUE(nav.lLanguage->isEnabled());
    EXPECT_TRUE(nav.lLanguage->isHidden());
    EXPECT_TRUE(session.MemoUpdateAllowed);
    EXPECT_EQ(nav.fcad->BackColor, FromQColor(QApplication::palette().color(QPalette::Window)));
    EXPECT_FALSE(w->Navset->isHidden());
    EXPECT_FALSE(w->Offsets->isHidden());
    EXPECT_FALSE(w->fJoystick->isHidden());
    EXPECT_TRUE(w->frmNTRIPSettings != nullptr);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join('\n').toStdString();
}

TEST_F(SondaraMainWindowLifecycle, TheOverlaysReadTheViewStateAndTheDisplayValues) {
    auto w = Start();
    const TCanvasOverlaySource* source = w->FNav->fcad->OverlaySource;
    ASSERT_NE(source, nullptr);
    varnel::testing::ArrangedView(*w->FNav).GGAOverlayText = "RTK Fixed";
    varnel::testing::ArrangedView(*w->FNav).GGAFixQuality = 4;
    w->Display.EventLabelFontSize = 30;
    w->Display.EventLabelColor = 0x00FF00;
    EXPECT_EQ(source->GGAOverlayText(), "RTK Fixed");
    EXPECT_EQ(source->GGAFixQuality(), 4);
    EXPECT_EQ(source->EventLabelFontSize(), 30);
    // Lime reads on a dark chart; on a light one the labels are a darker green.
    w->FNav->fcad->SetBackColor(varnel::RGB(45, 45, 48));
    EXPECT_EQ(source->EventLabelColor(), 0x00FF00);
    w->FNav->fcad->SetBackColor(varnel::clWhite);
    const QColor onWhite = varnel::ToQColor(source->EventLabelColor());
    EXPECT_NEAR(onWhite.hslHue(), 120, 2);
    EXPECT_GE(varnel::ContrastRatio(onWhite, Qt::white), varnel::kReadableContrast);
}

TEST_F(SondaraMainWindowLifecycle, CloseStoresDrawingViewAndPlacementsAndASecondStartRestoresThem) {
    QString saved;
    {
        auto w = Start();
        TSondaraMainWindow& nav = *w->FNav;
        nav.fcad->DrawLine(10, 20, 30, 40, w->FNav->View().UserShapeLayer);
        nav.fcad->DrawPoint(5, 5, w->FNav->View().VesselLayer);
        // A window of the control's aspect, so no resize refits it.
        nav.fcad->WorldLeft = 100;
        nav.fcad->WorldRight = 700;
        nav.fcad->WorldTop = 900;
        nav.fcad->WorldBottom = 300;
        nav.fcad->GGAOverlayPosition = 2;
        nav.fcad->GridAutoScale = false;
        varnel::PlaceFrame(nav, QPoint(40, 30)); // the frame's place, as the placement code sends it
        Stop(w);
        saved = Root() + "2024-05-01/VQZ/2024-05-01 0905.vqz";
        EXPECT_TRUE(QFileInfo::exists(saved));
    }
    // The key is written padded to 22 characters and read bare.
    EXPECT_TRUE(FileBytes(IniFile()).contains("Last File Saved       =" + saved.toUtf8() + "\r\n"));
    const TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadFloat("CANVAS", "PlanWorldLeft", -1), 100.0);
    EXPECT_EQ(ini.ReadInteger("CANVAS", "GGAOverlayPosition", -1), 2);
    EXPECT_FALSE(ini.ReadBool("CANVAS", "GridAutoScale", true));
    // Placements of the windows shown in the session; the others keep what the file held (none).
    for (const char* section : {"Offsets", "Navset", "FNav", "fJoystick"})
        EXPECT_TRUE(ini.ValueExists(section, "WindowState")) << section;
    for (const char* section : {"fRealtime", "fSVP", "fRunline1", "fCanvas"}) {
        EXPECT_FALSE(ini.ValueExists(section, "WindowState")) << section;
        EXPECT_FALSE(ini.ValueExists(section, "Left")) << section;
    }
    EXPECT_EQ(ini.ReadInteger("FNav", "Left", 0), 40);
    EXPECT_TRUE(ini.SectionExists("NTRIP")); // the NTRIP window saved its settings at close
    EXPECT_TRUE(EventLog().contains("\tAuto-saved: " + saved.toUtf8()));

    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    EXPECT_EQ(nav.windowTitle(), "Varnel Sondara - " + saved);
    EXPECT_EQ(nav.fcad->ShapeCount, 1); // the line; the vessel layer is empty
    EXPECT_EQ(nav.fcad->GetShapeOnLayer(nav.fcad->Shapes[0]->Number), w->FNav->View().UserShapeLayer);
    EXPECT_EQ(nav.fcad->WorldLeft, 100.0);
    EXPECT_EQ(nav.fcad->WorldRight, 700.0);
    EXPECT_EQ(nav.fcad->GGAOverlayPosition, 2);
    EXPECT_FALSE(nav.fcad->GridAutoScale);
    EXPECT_EQ(nav.pos(), QPoint(40, 30));
}

TEST_F(SondaraMainWindowLifecycle, ADrawingWithoutTheFixedLayersGetsThemBackAtShow) {
    const QString file = dir.filePath("plain.vqz");
    {
        TVarnelCanvas other;
        other.DrawLine(0, 0, 1, 1, other.LayerOpen("depths"));
        ASSERT_TRUE(other.CadSave(file));
    }
    ASSERT_TRUE(TIniFile(IniFile()).WriteString("FILE", "Last File Saved       ", file));
    auto w = Start();
    TVarnelCanvas& canvas = *w->FNav->fcad;
    EXPECT_EQ(w->FNav->windowTitle(), "Varnel Sondara - " + file);
    EXPECT_GE(canvas.LayerFindByName("depths"), 0);
    for (const char* name : kLayerOrder)
        EXPECT_GE(canvas.LayerFindByName(name), 0) << name;
    EXPECT_EQ(canvas.CurrentLayer, canvas.LayerFindByName("~~Varnel Vessel"));
    EXPECT_EQ(w->FNav->View().VesselLayer, canvas.LayerFindByName("~~Varnel Vessel"));
}

TEST_F(SondaraMainWindowLifecycle, ALastDrawingThatCannotBeLoadedIsReportedAndTheStartIsEmpty) {
    // A small file that inflates to one line far beyond a drawing file's limit.
    const QString file = dir.filePath("bomb.vqz");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray text = "LINE 0 0 1 1 0\nLAYER " + QByteArray(8 << 20, 'x');
        f.write(varnel::testing::DrawingFileBytes(text, 9));
    }
    ASSERT_TRUE(TIniFile(IniFile()).WriteString("FILE", "Last File Saved       ", file));
    auto w = Start();
    TVarnelCanvas& canvas = *w->FNav->fcad;
    EXPECT_EQ(canvas.ShapeCount, 0);
    EXPECT_TRUE(canvas.Shapes.empty());
    for (const char* name : kLayerOrder)
        EXPECT_GE(canvas.LayerFindByName(name), 0) << name;
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"The last drawing could not be loaded: " + file +
                          "\nThe drawing file has a line longer than 1048576 bytes (line 2)."});
    // The caption named the refused file, and the event log had no line for the refusal.
    EXPECT_EQ(w->FNav->windowTitle(), "Varnel Sondara - ");
    EXPECT_EQ(LogTexts(), QStringList{"Load FAILED: " + file +
                                      " (The drawing file has a line longer than 1048576 bytes (line 2).)"});
}

TEST_F(SondaraMainWindowLifecycle, SettingsThatCannotBeWrittenAtCloseAreReportedOnceAndTheCloseGoesOn) {
    auto w = Start();
    QFile::remove(IniFile());              // the latency window writes its tolerance at creation
    ASSERT_TRUE(QDir().mkpath(IniFile())); // a folder where the settings file should be
    QObject::connect(w->FNav.get(), &TSondaraMainWindow::Closed, [] {});
    EXPECT_TRUE(w->FNav->close());
    EXPECT_EQ(dialogs.Texts().filter("The settings could not be saved: ").size(), 1)
        << dialogs.Texts().join('\n').toStdString();
    EXPECT_EQ(w->frmNTRIPSettings, nullptr);
    EXPECT_FALSE(w->Session().ZGPS1->Connected);
}

// A disk that takes no file beyond this size while a TFileSizeLimit lives: the settings file and the
// event log fit, the session's drawing (DrawSession) does not.
constexpr rlim_t kFullDisk = 64 * 1024;

// The day's work on the canvas: 4000 lines at coordinates that compress badly, a drawing file of
// some 150 kB. Returns the shape count.
int DrawSession(TVarnelCanvas& canvas, int layer) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1e6);
    for (int i = 0; i < 4000; ++i)
        canvas.DrawLine(coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                        layer);
    return canvas.ShapeCount;
}

// Closing on a full disk used to report the failed automatic save with only an OK button and close:
// the session's drawing was lost.
TEST_F(SondaraMainWindowLifecycle, ADrawingTheCloseCannotSaveIsSavedElsewhereAndTheNextStartLoadsIt) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    const int shapes = DrawSession(*nav.fcad, w->FNav->View().UserShapeLayer);
    const QString autoName = Root() + "2024-05-01/VQZ/2024-05-01 0905.vqz";
    const QString elsewhere = dir.filePath("stick/2024-05-01 survey.vqz");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("stick")));
    dialogs.answers << varnel::mrYes;
    dialogs.paths << elsewhere;
    std::optional<varnel::testing::TFileSizeLimit> full(std::in_place, kFullDisk);
    ASSERT_TRUE(full->Ok());
    // The user picks a disk with room.
    dialogs.whenShown = [&](const TScriptedDialogs::Shown& shown) {
        if (shown.kind == "Save") full.reset();
    };
    EXPECT_TRUE(nav.close());
    full.reset();
    dialogs.whenShown = nullptr;

    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.Texts().join('\n').toStdString();
    const TScriptedDialogs::Shown& question = dialogs.shown[0];
    EXPECT_EQ(question.kind, "MessageDlg");
    EXPECT_TRUE(question.text.startsWith("The drawing could not be saved: " + autoName + "\n" +
                                         QString::fromLocal8Bit(std::strerror(EFBIG)) + "\n\n"))
        << question.text.toStdString();
    EXPECT_EQ(question.flags, varnel::mbYes | varnel::mbNo | varnel::mbCancel);
    EXPECT_EQ(dialogs.shown[1].kind, "Save");
    EXPECT_FALSE(QFileInfo::exists(autoName));
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains("Auto-save FAILED: " + autoName + " (" +
                             QString::fromLocal8Bit(std::strerror(EFBIG)) + ")"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Saved As: " + elsewhere));
    EXPECT_TRUE(TIniFile(IniFile()).SectionExists("CANVAS")); // the rest of the close ran
    w.reset();

    TVarnelCanvas copy;
    ASSERT_TRUE(copy.CadLoad(elsewhere, -1, -1, 0)) << copy.CadLoadError.toStdString();
    EXPECT_EQ(copy.ShapeCount, shapes);
    auto again = Start();
    EXPECT_EQ(again->FNav->fcad->ShapeCount, shapes);
    EXPECT_EQ(again->FNav->windowTitle(), "Varnel Sondara - " + elsewhere);
}

// A close on a full disk used to close both ports before it asked; after Cancel real-time mode was
// stopped and nothing was recorded until Start was pressed again.
TEST_F(SondaraMainWindowLifecycle, CancellingACloseThatCannotSaveLeavesTheSurveyRunning) {
    varnel::testing::TPtyPair gps, sensor;
    ASSERT_TRUE(gps.Ok() && sensor.Ok());
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    varnel::TSurveySession& session = w->Session();
    varnel::testing::FillPortTabs(*w);
    w->FGPS->Port->setEditText(gps.Path());
    w->FGPS->SPort->setEditText(sensor.Path());
    w->FGPS->SensorEnabled->setChecked(true);
    nav.Realtime->click();
    ASSERT_TRUE(varnel::testing::PortsSettled(session));
    ASSERT_TRUE(session.ZGPS1->Connected && session.ZSENSOR->Connected);
    const qsizetype before = LogTexts().size();
    const int shapes = DrawSession(*nav.fcad, w->FNav->View().UserShapeLayer);
    dialogs.answers << varnel::mrCancel;
    bool runningWhileAsked = false;
    dialogs.whenShown = [&](const TScriptedDialogs::Shown&) {
        runningWhileAsked = session.ZGPS1->Connected && session.ZSENSOR->Connected &&
                            session.MapTimerWanted() && nav.Realtime->text() == "Stop";
    };
    {
        varnel::testing::TFileSizeLimit full(kFullDisk);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(nav.close());
    }
    dialogs.whenShown = nullptr;
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("The drawing could not be saved: "));
    EXPECT_TRUE(runningWhileAsked) << "the ports are open while the user is asked";
    EXPECT_TRUE(nav.isVisible());
    EXPECT_EQ(nav.fcad->ShapeCount, shapes);
    // The survey as it was: both ports open, real-time mode on, the receiver's lines still taken.
    EXPECT_EQ(w->Session().Live().RealtimeState, 1);
    EXPECT_TRUE(session.ZGPS1->Connected);
    EXPECT_TRUE(session.ZSENSOR->Connected);
    EXPECT_NE(session.ZGPS1->Handle, -1);
    EXPECT_TRUE(session.MapTimerWanted());
    EXPECT_EQ(nav.Realtime->text(), "Stop");
    EXPECT_TRUE(nav.Realtime->isChecked());
    EXPECT_TRUE(nav.Realtime->isEnabled());
    for (const QString& text : LogTexts().mid(before))
        EXPECT_FALSE(text.startsWith("Disconnected") || text.startsWith("Realtime")) << text.toStdString();
    ASSERT_TRUE(gps.Write(varnel::testing::GgaSentence(41.01, 28.98, 4)));
    ASSERT_TRUE(varnel::testing::WaitFor([&] { return w->Session().Live().GGALatitude != 0; },
                                         varnel::testing::kHangMs));

    // With room on the disk the next close saves and closes.
    EXPECT_TRUE(nav.close());
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(session.ZGPS1->Connected);
    TVarnelCanvas copy;
    ASSERT_TRUE(copy.CadLoad(Root() + "2024-05-01/VQZ/2024-05-01 0905.vqz", -1, -1, 0));
    EXPECT_EQ(copy.ShapeCount, shapes);
}

TEST_F(SondaraMainWindowLifecycle, ClosingWithoutSavingIsTheUsersChoiceAndIsLogged) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    DrawSession(*nav.fcad, w->FNav->View().UserShapeLayer);
    dialogs.answers << varnel::mrNo;
    {
        varnel::testing::TFileSizeLimit full(kFullDisk);
        ASSERT_TRUE(full.Ok());
        EXPECT_TRUE(nav.close());
    }
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(LogTexts().filter("Closed without saving the drawing").size(), 1);
    EXPECT_EQ(TIniFile(IniFile()).ReadString("FILE", "Last File Saved", "-"), "-");
    EXPECT_TRUE(TIniFile(IniFile()).SectionExists("CANVAS"));
}

TEST_F(SondaraMainWindowLifecycle, TheMapTimerRunsExactlyWhileWantedAndNoShapeIsDrawn) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    varnel::TSurveySession& session = w->Session();
    TVarnelCanvas& canvas = *nav.fcad;
    EXPECT_FALSE(session.tMap->isActive());
    canvas.OnDrawEnd(&canvas, 17, 0, 0); // a point drawn while real-time mode is off
    EXPECT_FALSE(session.tMap->isActive());
    session.SetMapTimerWanted(true);
    EXPECT_TRUE(session.tMap->isActive());
    canvas.OnDrawBegin(&canvas, 5, 0, 0);
    EXPECT_FALSE(session.tMap->isActive());
    session.SetMapTimerWanted(true); // a real-time handler while the shape is drawn
    EXPECT_FALSE(session.tMap->isActive());
    canvas.OnDrawEnd(&canvas, 5, 0, 0);
    EXPECT_TRUE(session.tMap->isActive());
    canvas.OnDrawBegin(&canvas, 6, 0, 0);
    canvas.OnDrawCancel(&canvas);
    EXPECT_TRUE(session.tMap->isActive());
    canvas.OnDrawBegin(&canvas, 6, 0, 0);
    nav.EndCanvasDrawing();
    EXPECT_TRUE(session.tMap->isActive());
    session.SetMapTimerWanted(false);
    EXPECT_FALSE(session.tMap->isActive());
}

TEST_F(SondaraMainWindowLifecycle, ASharedShortcutBelongsToTheFirstItemInMenuOrder) {
    auto w = Start();
    TSondaraMainWindow& nav = *w->FNav;
    struct Case {
        QAction* owner;
        std::vector<QAction*> others;
    } cases[] = {
        {nav.Open1, {nav.Out1, nav.OffsetsandValues1, nav.Echogram1}}, // Ctrl+O
        {nav.SaveAs1, {nav.Window2}},                                  // Ctrl+W
        {nav.Import1, {nav.In1}},                                      // Ctrl+I
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.owner->shortcut().isEmpty()) << c.owner->text().toStdString();
        for (QAction* other : c.others)
            EXPECT_TRUE(other->shortcut().isEmpty()) << other->text().toStdString();
    }
    EXPECT_EQ(nav.Extents1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    EXPECT_EQ(nav.MarkEvent1->shortcut(), QKeySequence(Qt::Key_F12));
}

} // namespace

namespace {

// Writes the README's screenshot when SONDARA_SCREENSHOT names a file; otherwise only checks that
// the window renders.
TEST_F(SondaraMainWindowLifecycle, TheMainWindowRendersOffscreen) {
    auto w = Start();
    w->FNav->fcad->DrawLine(100, 100, 800, 700, w->FNav->View().UserShapeLayer);
    w->FNav->fcad->DrawCircle(500, 500, 200, w->FNav->View().UserShapeLayer);
    QCoreApplication::processEvents();
    const QPixmap shot = w->FNav->grab();
    EXPECT_FALSE(shot.isNull());
    const QByteArray target = qgetenv("SONDARA_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(target)));
    }
}

} // namespace
