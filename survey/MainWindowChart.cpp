// TSondaraMainWindow: the drawing tools, view and selection commands, the keyboard and the wheel, the
// canvas's events, the commands that open other windows, exit and restart, event marks and track clearing.
#include "survey/MainWindow.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/DateTimeText.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/AboutWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/EventRecord.h"
#include "survey/FormPlacement.h"
#include "survey/LatencyWindow.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RunlineWindow.h"
#include "survey/Runlines.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"
#include "survey/ThemeWindow.h"
#include "survey/VesselShapeWindow.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace varnel {

namespace {

// The canvas action codes the window checks: 0 is selection, 3 the line, 5 the polyline and 6 the
// polygon. They are the numbers the line, polyline and polygon tools pass to SetShapeTool, and the
// ShapeType that fcadDrawEnd receives is compared against them.
constexpr int kSelectAction = 0, kPolygonAction = 6, kPolylineAction = 5, kLineAction = 3;
// The layer that selection outlines are drawn on. StartSelectionPolygon opens or empties it, and
// FinishSelectionPolygon empties it again so the outline does not stay on the chart.
const char* const kSelectPolyLayer = "Varnel_SelectPoly";

// Only an explicit Yes counts; No, or any other result of the warning box, is a refusal. Each
// destructive command that uses this returns without changing anything.
bool AskYes(TDialogSeam& dialogs, QWidget* parent, const QString& question) {
    return dialogs.MessageDlg(parent, question, TMsgDlgType::mtWarning, mbYesNo) == mrYes;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Shape tools and view commands

void TSondaraMainWindow::SetShapeTool(int action) {
    // Leaving a drawing by changing the tool raises no canvas event: the window ends it here.
    EndCanvasDrawing();
    // Zero selects, and negative codes are view modes (-3 window zoom, -4 dynamic zoom). Only
    // positive codes are drawing tools, so only these move the current layer to the user layer.
    fcad->CurrentAction = action;
    // A drawing tool puts its shapes on the user layer. The draw begin comes too late for the point
    // (which raises none) and for the polyline, polygon, spline and arc (which take their layer at the
    // first click, before it): they would land on the layer current after a start or a load, such as
    // the vessel layer that the map timer empties and no drawing file keeps.
    if (action > 0) fcad->CurrentLayer = view_.UserShapeLayer;
}

// Each shape tool passes its canvas action code to SetShapeTool. That ends any drawing under way
// and puts the tool's shapes on the user layer.
void TSondaraMainWindow::PointToolClick() {
    SetShapeTool(17);
}
void TSondaraMainWindow::LineToolClick() {
    SetShapeTool(3);
}
void TSondaraMainWindow::RectangleToolClick() {
    SetShapeTool(1);
}
void TSondaraMainWindow::PolylineToolClick() {
    SetShapeTool(5);
}
void TSondaraMainWindow::EllipseToolClick() {
    SetShapeTool(4);
}
void TSondaraMainWindow::PolygonToolClick() {
    SetShapeTool(6);
}
void TSondaraMainWindow::SplineToolClick() {
    SetShapeTool(8);
}
void TSondaraMainWindow::ArcToolClick() {
    SetShapeTool(10);
}
void TSondaraMainWindow::CircleToolClick() {
    SetShapeTool(19);
}

// The hide button image index is set to 1 in chart-only mode and 0 otherwise. fcadDblClick and the
// Esc key read it to decide whether to restore the widgets, so it must stay in step with what is
// hidden.
void TSondaraMainWindow::ShowChartOnly(bool chartOnly) {
    TRealtimeWindow* panel = windows_.fRealtime.get();
    if (chartOnly) {
        tRealtime->hide();
        tDraw->hide();
        pRealtime->hide();
        if (windows_.Navset) windows_.Navset->close();
        menuBar()->hide();
        SetFrameless(*this, true);
        if (panel) panel->SetBtHideImageIndex(1);
        if (windows_.fCanvas) windows_.fCanvas->hide();
        tShape->hide();
        if (panel) panel->hide();
        return;
    }
    if (panel) panel->show();
    tRealtime->show();
    tDraw->show();
    pRealtime->show();
    if (windows_.Navset) windows_.Navset->show();
    menuBar()->show();
    SetFrameless(*this, false);
    if (panel) panel->SetBtHideImageIndex(0);
    // The echogram window comes back only while the echo sounder is connected and the echogram
    // timer is active. A chart-only toggle therefore does not show an echogram that is not
    // recording.
    if (windows_.fCanvas && session_.ZSENSOR->Connected && session_.tEchogram->isActive())
        windows_.fCanvas->show();
    tShape->show();
}

// Zooms about the centre of the current world view, taken as the mean of the edges. For example,
// left 100, right 300, top 500 and bottom 100 give a centre of (200, 300). Zoom out uses the same
// centre with the factor's sign reversed.
void TSondaraMainWindow::ZoominClick() {
    fcad->WorldZoom(0, 0.2, (fcad->WorldLeft + fcad->WorldRight) / 2,
                    (fcad->WorldTop + fcad->WorldBottom) / 2);
}
void TSondaraMainWindow::ZoomoutClick() {
    fcad->WorldZoom(0, -0.2, (fcad->WorldLeft + fcad->WorldRight) / 2,
                    (fcad->WorldTop + fcad->WorldBottom) / 2);
}
void TSondaraMainWindow::ZoomextentsClick() {
    fcad->WorldExtents();
}
// Window and dynamic zoom are canvas actions like the shape tools, but negative. SetShapeTool ends
// any drawing and leaves the current layer as it is.
void TSondaraMainWindow::ZoomwindowClick() {
    SetShapeTool(-3);
}
void TSondaraMainWindow::ZoomdynamicClick() {
    SetShapeTool(-4);
}

void TSondaraMainWindow::FollowVesselClick() {
    view_.FollowVesselFlag = true;
}
void TSondaraMainWindow::DoNotFollowVesselClick() {
    view_.FollowVesselFlag = false;
}

// ---------------------------------------------------------------------------------------------------
// Selection and deletion

int TSondaraMainWindow::OpenEmptyLayer(const QString& name) {
    // -1 means no layer has that name, so a new layer is opened. Otherwise the layer's shapes are
    // removed and its id is kept, so repeated selections reuse one layer.
    const int layer = fcad->LayerFindByName(name);
    if (layer == -1) return fcad->LayerOpen(name);
    fcad->CadClearShapes(layer);
    return layer;
}

// Any drawing under way is ended first, so the polygon starts on the emptied select layer and not
// on a half-drawn shape. The prompt goes to the prompt panel, which the map timer leaves alone.
void TSondaraMainWindow::StartSelectionPolygon(const QString& prompt) {
    EndCanvasDrawing();
    fcad->CurrentLayer = OpenEmptyLayer(QString::fromLatin1(kSelectPolyLayer));
    fcad->CurrentAction = kPolygonAction;
    fcad->KeepAction = false;
    StatusPanels[kPromptPanel]->setText(prompt);
}

// The track flag is cleared here because fcadDrawEnd checks TrackSelectPending first. If both
// flags stood, this outline would select tracks.
void TSondaraMainWindow::bMouseSelectClick() {
    TrackSelectPending = false;
    ShapeSelectPending = true;
    StartSelectionPolygon(QStringLiteral("Draw polygon to select shapes (right-click to finish)"));
}

// Turning off track edit mode makes fcadShapeNumberSelected return early, so clicking a track no
// longer toggles its pen width. Delete becomes the shortcut of the delete-selected-tracks item,
// and bDelSelectedClick turns edit mode back on.
void TSondaraMainWindow::bSelectTracksClick() {
    TrackEditMode = false;
    Deletetracksselected1->setShortcut(QKeySequence(Qt::Key_Delete));
    TrackSelectPending = true;
    StartSelectionPolygon(QStringLiteral("Draw polygon to select tracks (right-click to finish)"));
}

void TSondaraMainWindow::FinishSelectionPolygon(bool tracks) {
    // The outline's points are read first; then its layer is emptied so the outline does not stay
    // drawn.
    const std::vector<QPointF> polygon = fcad->GetLastPolylinePoints();
    const int selectLayer = fcad->LayerFindByName(QString::fromLatin1(kSelectPolyLayer));
    if (selectLayer != -1) fcad->CadClearShapes(selectLayer);
    std::vector<long> layers;
    if (tracks) {
        // Only the track layers that exist are searched. If none of the three exists, a track
        // selection selects nothing.
        for (const char* name : {"track_fix", "track_nofix", "track_float"}) {
            const int id = fcad->LayerFindByName(QString::fromLatin1(name));
            if (id != -1) layers.push_back(id);
        }
    }
    // A selection needs at least three points. With fewer, or with a track selection and no track
    // layers, nothing is selected and the prompt panel keeps its text.
    if ((!tracks || !layers.empty()) && polygon.size() >= 3) {
        if (tracks)
            fcad->SelectShapesInPolygon(polygon, layers);
        else
            fcad->SelectAllShapesInPolygon(polygon);
        fcad->update();
        const int count = fcad->SelectedShapeCount();
        const QString what = tracks ? QStringLiteral(" track(s) selected. Press Delete to remove.")
                                    : QStringLiteral(" shape(s) selected. Press Delete to remove.");
        // A count of zero empties the prompt panel instead of showing "0 … selected".
        StatusPanels[kPromptPanel]->setText(count >= 1 ? QString::number(count) + what : QString());
    }
    // On every path the canvas returns to selection and its drawing state is cleared, so the next
    // click starts nothing on the select layer.
    fcad->CurrentAction = kSelectAction;
    fcad->ClearDrawingState();
}

void TSondaraMainWindow::bDelSelectedClick() {
    // The Delete key reaches this through FormKeyDown even with nothing selected. Track edit mode
    // is restored in either case, so pen width toggling comes back after a track selection.
    if (fcad && fcad->SelectedShapeCount() > 0) {
        fcad->CadClearSelectedShapes();
        fcad->update();
    }
    TrackEditMode = true;
}

void TSondaraMainWindow::ClearUserShapesClick() {
    if (!AskYes(windows_.Dialogs(), this, QStringLiteral("User added shapes to be deleted! Continue?")))
        return;
    // A negative id means the user layer was never opened; that check keeps a -1 away from
    // CadClearShapes.
    if (view_.UserShapeLayer >= 0) fcad->CadClearShapes(view_.UserShapeLayer);
}

// ---------------------------------------------------------------------------------------------------
// Canvas events

void TSondaraMainWindow::fcadShapeNumberSelected(QObject*, short, long ShapeNumber) {
    // In track edit mode a click toggles the shape's pen width between the track width from the
    // navigation settings and 0. With width "3", a shape at 3 goes to 0 and stays selected, while
    // one at 2 goes to 3 and is deselected.
    if (!TrackEditMode) return;
    const int width = StrToInt(windows_.Navset->TrackWidthText());
    if (fcad->GetShapePenWidth(ShapeNumber) == width) {
        fcad->SetShapePenWidth(ShapeNumber, 0); // stays selected
    } else {
        fcad->SetShapePenWidth(ShapeNumber, width);
        fcad->ShapeDeselect(ShapeNumber);
    }
}

void TSondaraMainWindow::fcadWorldMouseMove(QObject*, short, double X, double Y, double, double) {
    // The pointer's world position is kept for the wheel, which pans and zooms about it.
    PointerWorldX = X;
    PointerWorldY = Y;
    if (DistanceMeasureActive && DistanceOriginX != 0.0 && DistanceOriginY != 0.0) {
        const double distance = Distance2D(DistanceOriginX, DistanceOriginY, X, Y);
        // Azimuth2D's result is turned from radians into degrees before it is shown: π/2 becomes
        // 90.
        const double bearing = Azimuth2D(DistanceOriginX, DistanceOriginY, X, Y) * 180.0 / kPiDouble;
        fcad->UpdateDistanceMeasure(X, Y, distance, bearing);
    }
}

// A right click toggles the distance measure. The first click starts it at the clicked point; the
// second ends it and zeroes the origin. Other buttons write the clicked coordinates to panels 4
// and 5 with two decimals, so X 512345.678 shows as "Click E: 512345.68".
void TSondaraMainWindow::fcadWorldMouseDown(QObject*, short Button, short, short, double X, double Y) {
    if (Button == kButtonRight) {
        if (DistanceMeasureActive) {
            DistanceMeasureActive = false;
            fcad->EndDistanceMeasure();
            DistanceOriginX = DistanceOriginY = 0.0;
        } else {
            DistanceMeasureActive = true;
            DistanceOriginX = X;
            DistanceOriginY = Y;
            fcad->StartDistanceMeasure(X, Y);
        }
    } else if (StatusPanels.size() >= 6) {
        StatusPanels[4]->setText(QStringLiteral("Click E: ") + QString::fromStdString(FloatToStrFixed(X, 2)));
        StatusPanels[5]->setText(QStringLiteral("Click N: ") + QString::fromStdString(FloatToStrFixed(Y, 2)));
    }
}

void TSondaraMainWindow::fcadDrawBegin(QObject*, short, double, double) {
    // The map timer is paused by the gate before this runs.
    fcad->CurrentLayer = view_.UserShapeLayer;
}

void TSondaraMainWindow::fcadDrawEnd(QObject*, short ShapeType, double, double) {
    // The gate has let the map timer run again (when it is wanted).
    fcad->KeepAction = false;
    // A polygon that ends while a selection is pending is the selection outline, not a user shape.
    // Its flag is cleared before finishing, so a failure cannot leave the selection pending. A
    // throw only clears the drawing state.
    if ((TrackSelectPending || ShapeSelectPending) && ShapeType == kPolygonAction) {
        const bool tracks = TrackSelectPending;
        if (tracks)
            TrackSelectPending = false;
        else
            ShapeSelectPending = false;
        try {
            FinishSelectionPolygon(tracks);
        } catch (...) {
            fcad->ClearDrawingState();
        }
        return;
    }
    // While the run line window is visible, a line, polyline or polygon just drawn becomes its
    // route, provided it has at least two points.
    if (windows_.fRunline1 && windows_.fRunline1->isVisible() &&
        (ShapeType == kPolylineAction || ShapeType == kPolygonAction || ShapeType == kLineAction)) {
        const std::vector<QPointF> route = fcad->GetLastPolylinePoints();
        if (route.size() >= 2) windows_.fRunline1->SetRoute(route);
    }
}

void TSondaraMainWindow::fcadDrawCancel(QObject*) {
    // The gate has already let the map timer run again; nothing else was drawn.
}

void TSondaraMainWindow::fcadDblClick(QObject*) {
    // Acts only when the double click falls inside the status box. The cursor's screen position is
    // mapped into canvas coordinates for that test.
    const QPoint at = fcad->mapFromGlobal(QCursor::pos());
    if (!fcad->IsPointInGGAOverlay(at.x(), at.y())) return;
    TRealtimeWindow* panel = windows_.fRealtime.get();
    if (!panel) return;
    // Index 1 means chart-only mode, and the widgets are restored. Unlike ShowChartOnly, the
    // echogram is shown here once the session has seen the sensor. Otherwise the panel's hide
    // button handler runs.
    if (panel->btHideImageIndex() == 1) {
        tRealtime->show();
        tDraw->show();
        pRealtime->show();
        if (windows_.Navset) windows_.Navset->show();
        menuBar()->show();
        SetFrameless(*this, false);
        panel->SetBtHideImageIndex(0);
        if (session_.Live().SensorSeen && windows_.fCanvas) windows_.fCanvas->show();
        tShape->show();
    } else {
        panel->btHideClick();
    }
}

// ---------------------------------------------------------------------------------------------------
// Keyboard and wheel

bool TSondaraMainWindow::KeyPropagated(QWidget* widget, const QEvent* event) {
    // An unhandled key goes on to the parents of its receiver as the same event object.
    const bool propagated = event == previewedKey_ && previewedAt_ && previewedAt_->parentWidget() == widget;
    // Remembers this event and widget. When the same event object then reaches the widget's direct
    // parent, the next call returns true. For example, event E previewed at child C and then at
    // C's parent P returns true; at any other widget, or for a new event, it returns false.
    previewedKey_ = event;
    previewedAt_ = widget;
    return propagated;
}

void TSondaraMainWindow::FormKeyDown(int& Key, short) {
    // Esc, F2 and F3 leave Key unchanged, so the key goes on. Delete sets Key to 0, so it is
    // consumed after deleting the selection.
    switch (Key) {
    case Qt::Key_Escape:
        if (windows_.fRealtime && windows_.fRealtime->btHideImageIndex() == 1)
            windows_.fRealtime->btHideClick();
        if (TrackSelectPending) {
            TrackSelectPending = false;
            fcad->ClearSelection();
            StatusPanels[kPromptPanel]->clear();
        }
        if (ShapeSelectPending) {
            ShapeSelectPending = false;
            fcad->ClearSelection();
            StatusPanels[kPromptPanel]->clear();
        }
        // Esc leaves any drawing, wherever the focus is; the key goes on.
        EndCanvasDrawing();
        break;
    case Qt::Key_F2:
        fcad->ToggleDepthSpeedDisplayMode();
        break;
    case Qt::Key_F3:
        fcad->ToggleGGAOverlayPosition();
        break;
    case Qt::Key_Delete:
        bDelSelectedClick();
        Key = 0;
        break;
    default:
        break;
    }
}

void TSondaraMainWindow::wheelEvent(QWheelEvent* event) {
    // The canvas takes the wheel events it receives; these come from elsewhere on the window.
    const int steps = wheelSteps_.Add(event->angleDelta().y());
    Guarded([&] {
        for (int i = 0; i < std::abs(steps); ++i) {
            if (steps > 0)
                FormMouseWheelUp();
            else
                FormMouseWheelDown();
        }
    });
    // The event is accepted even when no step resulted, so it does not go on to a parent.
    event->accept();
}

void TSondaraMainWindow::FormMouseWheelDown() {
    // Pans a hundredth of the pointer's offset from the centre, then zooms out about the pointer.
    // With the centre at (200, 300) and the pointer at (400, 300), the pan is (2, 0). Wheel up
    // pans a tenth, (20, 0), and zooms in.
    const double cx = (fcad->WorldLeft + fcad->WorldRight) / 2, cy = (fcad->WorldTop + fcad->WorldBottom) / 2;
    fcad->WorldPan((PointerWorldX - cx) / 100, (PointerWorldY - cy) / 100);
    fcad->WorldZoom(0, -0.1, PointerWorldX, PointerWorldY);
    fcad->CurrentAction = -2;
}

void TSondaraMainWindow::FormMouseWheelUp() {
    const double cx = (fcad->WorldLeft + fcad->WorldRight) / 2, cy = (fcad->WorldTop + fcad->WorldBottom) / 2;
    fcad->WorldPan((PointerWorldX - cx) / 10, (PointerWorldY - cy) / 10);
    fcad->WorldZoom(0, 0.1, PointerWorldX, PointerWorldY);
    fcad->CurrentAction = -2;
}

// ---------------------------------------------------------------------------------------------------
// Commands that open other windows

void TSondaraMainWindow::tbRunlineClick() {
    windows_.fRunline1->show();
}

void TSondaraMainWindow::Generate1Click() {
    // The drawing is saved before the run line window opens, and that window's stored placement is
    // restored first.
    Save1Click();
    windows_.fRunline1->RestorePlacement();
    windows_.fRunline1->show();
}

void TSondaraMainWindow::ConnectIconClick() {
    windows_.FGPS->show();
}
void TSondaraMainWindow::Parameters1Click() {
    windows_.FGPS->setVisible(true);
}
void TSondaraMainWindow::NavigationSettings1Click() {
    windows_.Navset->show();
}
void TSondaraMainWindow::mRealtimeWindow1Click() {
    windows_.fRealtime->show();
}
void TSondaraMainWindow::OffsetsandValues1Click() {
    windows_.Offsets->show();
}
void TSondaraMainWindow::themeSelection1Click() {
    windows_.fTheme->show();
}
void TSondaraMainWindow::SoundVelocityProfile1Click() {
    windows_.fSVP->show();
}
void TSondaraMainWindow::VesselShape1Click() {
    windows_.FShape->show();
}
void TSondaraMainWindow::OpenLogFolder1Click() {
    windows_.fRealtime->btOpenLogFolderClick();
}
void TSondaraMainWindow::LatencyWatchSet1Click() {
    windows_.fLatency->show();
}

void TSondaraMainWindow::RemoteSupport1Click() {
    // Resolved beside the executable and started without a shell; a missing program shows nothing.
    windows_.Dialogs().StartProgram(QStringLiteral("Hoistel"), {});
}

// ---------------------------------------------------------------------------------------------------
// Exit and restart

void TSondaraMainWindow::bExitClick() {
    // At once, without saves or destructors (the NTRIP window's destructor would write the settings).
    std::_Exit(-1);
}

void TSondaraMainWindow::StartCopyAtQuit() {
    // The single-shot connection starts the copy at most once, at the application's quit. The
    // program is named by its file name alone, not by its full path.
    connect(qApp, &QCoreApplication::aboutToQuit, this, GuardedSlot([this] {
                windows_.Dialogs().StartProgram(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                                {});
            }),
            Qt::SingleShotConnection);
}

void TSondaraMainWindow::bRestartClick() {
    // The copy starts once the close handler has saved the drawing and the settings.
    StartCopyAtQuit();
    close();
}

// ---------------------------------------------------------------------------------------------------
// Event marks and track clearing

void TSondaraMainWindow::btEventAddClick() {
    // The event number is the stored counter plus one. With 41 stored, label 42 is drawn at the
    // vessel's last position and 42 is written back before the log line, so the counter advances
    // even when the log cannot be written.
    const TLiveView& view = view_;
    const QString section = QStringLiteral("EVENTS"), key = QStringLiteral("Event Number");
    TIniFile ini(windows_.IniFileName());
    const int number = ini.ReadInteger(section, key, 0) + 1;
    fcad->AddEventLabel(view.VesselEasting, view.VesselNorthing, number);
    ini.WriteInteger(section, key, number);

    TEventRecord record;
    record.Number = number;
    const QDateTime now = windows_.Now();
    record.DateTime = QString::fromStdString(DateTimeToStr(now));
    record.Easting = view.VesselEasting;
    record.Northing = view.VesselNorthing;
    record.DepthHi = view.DepthHi;
    record.DepthLo = view.DepthLo;
    record.Heading = view.VesselHeading;
    // Each day has its own event log, chosen by the current date. A failed append is reported with
    // the event's number and the log's path.
    const QString log = varnel::EventLogPath(windows_.Paths(), now.date());
    if (!AppendEventRecord(EventRecordText(record), log, now))
        windows_.FMsg->ShowLine(QStringLiteral("Event ") + QString::number(number) +
                                QStringLiteral(" could not be written to the event log: ") + log);
}

void TSondaraMainWindow::btEventResetClick() {
    if (!AskYes(windows_.Dialogs(), this, QStringLiteral("Event ID will restart from 1 again. Continue?")))
        return;
    // Zero is stored, so the next event added (counter plus one) is number 1.
    TIniFile(windows_.IniFileName())
        .WriteInteger(QStringLiteral("EVENTS"), QStringLiteral("Event Number"), 0);
    windows_.LogAutoEvent(QStringLiteral("Event number was reset."));
}

void TSondaraMainWindow::ClearTrackLayer(const QString& question, const char* layerName,
                                         const QString& logLine) {
    if (!AskYes(windows_.Dialogs(), this, question)) return;
    const int layer = fcad->LayerFindByName(QString::fromLatin1(layerName));
    if (layer != -1) fcad->CadClearShapes(layer); // -1 would empty every layer
    fcad->Update();
    // The line is logged whenever the user said Yes, even when the layer did not exist.
    windows_.LogAutoEvent(logLine);
}

void TSondaraMainWindow::tbFixedClick() {
    ClearTrackLayer(QStringLiteral("RTK fixed tracking points to be cleared. Continue?"), "track_fix",
                    QStringLiteral("Cleared Fixed tracklines"));
}

void TSondaraMainWindow::tbFloatClick() {
    ClearTrackLayer(QStringLiteral("Float/DGPS tracking points to be cleared. Continue?"), "track_float",
                    QStringLiteral("Cleared Float/DGPS tracklines"));
}

// The autonomous tracks are the ones on the "track_nofix" layer.
void TSondaraMainWindow::tbAutoClick() {
    ClearTrackLayer(QStringLiteral("Autonomous tracking points to be cleared. Continue?"), "track_nofix",
                    QStringLiteral("Cleared NoFix tracklines"));
}

} // namespace varnel
