// TSondaraMainWindow: Sondara's main window, the navigation display. It owns the drawing canvas, keeps
// the fixed canvas layers, carries the menus, the tool bars and the file commands, and handles the
// events of the live survey (TSurveySession), drawing what it decided. The real-time, chart, event and
// settings handlers are named slots.
#pragma once

#include "platform/AppendLog.h"
#include "platform/Color.h"
#include "platform/StatusText.h"
#include "platform/WheelSteps.h"
#include "survey/LiveView.h"
#include "survey/MapTick.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWheelEvent;

namespace varnel {

class TSondaraWindows;
class TSurveySession;
struct TMapTickResult;
class TVarnelCanvas;
class TVarnelSerialGPS;
class TCanvasOverlaySource;
class TDrawingRecovery;
class TRecoveryCopies;
namespace testing {
struct TLiveViewAccess;
}

class TSondaraMainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit TSondaraMainWindow(TSondaraWindows& windows);
    ~TSondaraMainWindow() override;

    // ---- Components ----------------------------------------------------------------------------
    QToolBar* tDraw;     // open, save, view, selection and window buttons
    QToolBar* tShape;    // the nine shape tools
    QToolBar* tRealtime; // real-time, follow, track and event buttons
    QToolButton* Realtime;
    QLabel* lLanguage; // invisible; enabled = Turkish texts in the bilingual windows
    QWidget* Panel4;   // parent of the canvas
    QWidget* pRealtime;
    QStatusBar* sStatusBar;
    std::array<TStatusText*, 7> StatusPanels; // the status bar's seven panels, 0 first
    // Beside them: the logs that cannot be written while they cannot ("Coordinates log not written
    // since hh:mm:ss: <reason>", one per failing log); empty and hidden otherwise.
    TStatusText* LogStatus;
    // Why the last position could not be projected ("No grid position: <reason>") while it cannot;
    // empty and hidden otherwise.
    TStatusText* GridStatus;
    // Since when the depth rows have no position ("No position since hh:mm:ss", the last position's
    // time) while they have none; empty and hidden otherwise.
    TStatusText* PositionStatus;
    // Since when the rows have no depth ("No depth since hh:mm:ss", the last row's time) from the echo
    // sounder's silence report to the next row; empty and hidden otherwise.
    TStatusText* DepthStatus;
    // The lost ports and since when ("GNSS port lost since hh:mm:ss: <reason>") while a port is lost;
    // empty and hidden otherwise.
    TStatusText* PortStatus;
    // Why the depths are logged without correction while they are; empty and hidden otherwise.
    TStatusText* CorrectionStatus;
    // Since when and why the drawing's recovery copies fail ("Recovery copy failed since hh:mm:ss:
    // <reason>") while they do; empty and hidden otherwise.
    TStatusText* RecoveryStatus;
    // The status texts above (the warnings), in the order they stand on the bar.
    const std::vector<TStatusText*>& Warnings() const { return warnings_; }
    // The panel of the selection prompts and counts, which the map timer does not write.
    static constexpr size_t kPromptPanel = 6;

    TVarnelCanvas* fcad = nullptr;
    QString DatumText;

    // Tool bar buttons.
    QToolButton *bOpen, *bSave;
    QToolButton *Zoomin, *Zoomout, *Zoomextents, *Zoomwindow, *Zoomdynamic, *Zoompan;
    QToolButton *bMouseSelect, *bSelectTracks, *bDelSelected, *ToolButton11;
    QToolButton *tbRunline, *ConnectIcon, *bExit, *bRestart;
    QToolButton *ToolButton5, *ToolButton13, *btEventAdd, *btEventReset, *tbFixed, *tbFloat, *tbAuto;
    QToolButton *ToolButton7, *ToolButton12, *ToolButton21, *ToolButton23, *ToolButton27, *ToolButton28,
        *ToolButton29, *ToolButton30, *ToolButton31;

    // Menus (File, Zoom, Tools, Edit, Window, Help) and their items.
    QMenu *File1, *Zoom1, *Tools1, *Edit1, *Window1, *Help1;
    QAction *New1, *Open1, *Save1, *SaveAs1, *Import1, *Export1, *Exit1;
    QAction *In1, *Out1, *Extents1, *Window2, *Dynamic1, *Followvessel1, *Donotfollowvessel1;
    QAction *Parameters1, *NavigationSettings1, *OffsetsandValues1, *SoundVelocityProfile1, *VesselShape1,
        *themeSelection1, *VarnelNTRIPClient1, *LatencyWatchSet1, *Generate1;
    QAction *MarkEvent1, *Clearshapesuseradded1, *Deletetracksselected1, *Cleartracksfixed1,
        *Cleartracksunfixed1;
    QAction *mRealtimeWindow1, *Echogram1, *OpenLogFolder1;
    QAction *About1, *RemoteSupport1;

    // ---- Lifecycle -------------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    // The close's steps; false when the user keeps the program open (the drawing could not be
    // saved and the close was cancelled).
    bool FormCloseQuery();
    // Opens the eight fixed layers by name where missing and keeps their ids in the view state.
    void EnsureLayers();
    // Where another window goes while it has no stored place: a free place on the screen, clear of
    // the menu, the bars, the status bar and its warnings, the chart's status box and centre, the
    // depths on show and the windows standing (FindFreePlace); none for the main window itself.
    std::optional<QPoint> FirstStartPlace(const QWidget& window) const;

    // ---- Canvas drawing --------------------------------------------------------------------------
    // Ends any drawing under way on the canvas (ClearDrawingState) and lets the map timer run again.
    void EndCanvasDrawing();
    // Id of the canvas layer of that name, opened when missing, else emptied.
    int OpenEmptyLayer(const QString& name);

    // ---- File commands ---------------------------------------------------------------------------
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Import1Click();
    void Export1Click();

    // ---- The live survey's views ------------------------------------------------------------------
    // LogStatus from the survey logs, the raw port logs and the day's event log.
    void ShowLogStates();
    // A map tick on the chart and the panels: the receiver's status, the vessel kept in view and drawn
    // at the tick's place and heading, the track's new segment, the position and depth boxes, the
    // latency.
    void DrawMapTick(const TMapTickResult& result);
    // What the window keeps of the live survey: the fixed layers, the follow flag, the last tick's
    // status box and vessel. Only the window writes it.
    const TLiveView& View() const { return view_; }
    // A line of the echo sounder for the device settings' monitor.
    void MonitorSensorLine(const std::string& text);
    // A telegram gave a depth (`first` since the start or a silence: the echogram and the depth frames
    // shown); the depth frames lime.
    void ShowDepthHeard(bool first);
    // The corrected depths on the panel (none: "---").
    void ShowDepths(std::optional<double> high, std::optional<double> low);
    // No depth stands: none on the panel (red frames) and in the depth box.
    void ShowNoDepth();
    void DrawEchogramSample(double depth);
    // Canvas.
    void fcadShapeNumberSelected(QObject* Sender, short ShapeType, long ShapeNumber);
    void fcadWorldMouseMove(QObject* Sender, short Shift, double X, double Y, double Magnitude, double Angle);
    void fcadWorldMouseDown(QObject* Sender, short Button, short Shift, short Action, double X, double Y);
    void fcadDrawBegin(QObject* Sender, short ShapeType, double X, double Y);
    void fcadDrawEnd(QObject* Sender, short ShapeType, double X, double Y);
    void fcadDrawCancel(QObject* Sender);
    void fcadDblClick(QObject* Sender);
    // Keyboard and wheel: Key may be set to 0 to consume it.
    void FormKeyDown(int& Key, short Shift);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // Real-time, view, selection, window and program commands.
    void RealtimeClick();
    // The real-time button and its tool bar as they show while recording (green) or not; texts stay
    // readable on the colours they get.
    void ShowRealtimeState(bool recording);
    // The chart alone: tool bars, menu, status bar, frame, the real-time panel, the navigation settings
    // and the echogram hidden; or all of them back (the echogram while the echo sounder records).
    void ShowChartOnly(bool chartOnly);
    // The colour the chart paints a text of colour `wanted` with: `wanted` where it reads on the chart's
    // background, else black or white.
    TColor ChartTextColor(TColor wanted) const;
    // The colour the chart draws a track of colour `wanted` with: `wanted` where it stands out on the
    // chart's background, else the same hue lighter or darker (a green track stays green).
    TColor ChartLineColor(TColor wanted) const;
    // The language of the bilingual windows: Turkish while the hidden label lLanguage is enabled.
    bool TurkishChosen() const;
    void ZoominClick();
    void ZoomoutClick();
    void ZoomextentsClick();
    void ZoomwindowClick();
    void ZoomdynamicClick();
    void bMouseSelectClick();
    void bSelectTracksClick();
    void bDelSelectedClick();
    void ClearUserShapesClick();
    void FollowVesselClick();
    void DoNotFollowVesselClick();
    void tbRunlineClick();
    void Generate1Click();
    void ConnectIconClick();
    void Parameters1Click();
    void NavigationSettings1Click();
    void mRealtimeWindow1Click();
    void Echogram1Click();
    void OffsetsandValues1Click();
    void themeSelection1Click();
    void SoundVelocityProfile1Click();
    void VarnelNTRIPClient1Click();
    void VesselShape1Click();
    void OpenLogFolder1Click();
    void LatencyWatchSet1Click();
    void About1Click();
    void RemoteSupport1Click();
    void Exit1Click();
    void bExitClick();
    void bRestartClick();
    // Shape tools.
    void PointToolClick();
    void LineToolClick();
    void RectangleToolClick();
    void PolylineToolClick();
    void EllipseToolClick();
    void PolygonToolClick();
    void SplineToolClick();
    void ArcToolClick();
    void CircleToolClick();
    // Events and tracks.
    void btEventAddClick();
    void btEventResetClick();
    void tbFixedClick();
    void tbFloatClick();
    void tbAutoClick();

    // ---- Chart state of the drawing tools (MainWindowChart.cpp) ----------------------------------------
    bool DistanceMeasureActive = false; // a measure started by a right click is under way
    double DistanceOriginX = 0.0, DistanceOriginY = 0.0;
    double PointerWorldX = 0.0, PointerWorldY = 0.0; // last pointer position over the canvas
    bool TrackSelectPending = false;                 // the polygon being drawn selects tracks
    bool ShapeSelectPending = false;                 // the polygon being drawn selects shapes
    bool TrackEditMode = true;                       // a click on a shape toggles its pen width

    // ---- Map tick state on the chart (MainWindowMap.cpp) ---------------------------------------------
    std::vector<long> VesselShapes; // numbers of the vessel symbol's shapes drawn by the last tick
    // Empties the vessel layer. The last tick's symbol lies at the end of the drawing, so its shapes
    // are looked for from the back and a tick costs the same in a long session; when any of them is
    // not there (the drawing was cleared or loaded) the whole layer is emptied.
    void ClearVesselSymbol();

    // ---- Recovery copy of the drawing (TRecoveryCopies; MainWindowRecovery.cpp) ----------------------
    // At the start: this run's copies begin (a copy that a run which did not close left is offered:
    // Yes loads it, No keeps it aside under a dated name).
    void StartRecoveryCopies();
    // A copy of the drawing without the vessel and grid now (skipped while the last one is still
    // being built or written).
    void WriteRecoveryCopy();
    // The close: no more copies, and the copy and its mark removed.
    void EndRecoveryCopies();
    // This run's copies' writer (null before the start and after the close).
    const TDrawingRecovery* Recovery() const;

  signals:
    // The close handler has run: the program ends.
    void Closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Tests and benchmarks arrange the view before they drive an event.
    friend struct testing::TLiveViewAccess;

    // Steps of a map tick's drawing (MainWindowMap.cpp).
    void KeepVesselInView(const TMapTickResult& tick);
    // The vessel symbol on its layer, drawn anew.
    void DrawVesselSymbol(const TMapTickResult& tick);
    void ShowPositionStatus(const TMapTickResult& tick);
    // The position panels without a position.
    void ShowNoPosition();
    // The track's new segment on the layer of its fix quality.
    void DrawTrackStep(const TTrackRule::TStep& step);
    // Depth label, depth and speed boxes on the canvas.
    void ShowDepthAndSpeed(const TMapTickResult& tick);
    // The tick's duration since `start` and the running average, while the latency window shows.
    void ShowLatency(long long start);

    void CreateMenus();
    void CreateToolBars();
    void BindComponents();
    // The live survey's events to the views (MainWindowGnss.cpp).
    void BindSession();
    // Empties the vessel and grid layers before a save.
    void ClearVesselAndGrid();
    // Writes the drawing without its vessel and grid to `file`; false with the reason in *error.
    bool WriteDrawing(const QString& file, QString* error);
    // The automatic save of the drawing: the clock's name in *name, the log line, the INI key and the
    // caption. False when it could not be written (logged with the reason, which *error gets).
    bool AutoSaveDrawing(QString* name, QString* error);
    // The sound velocity stages' files, while the profile is used; each failure is shown.
    void SaveSvpMemos();
    // The drawing file the user chooses in the save dialog; empty when cancelled.
    QString AskDrawingFileName();
    // Save As's steps for `file` (caption, log line); false when it could not be written (logged
    // with the reason, which *error gets).
    bool SaveDrawingAs(const QString& file, QString* error);
    // The close's automatic save. When the drawing cannot be written, the user saves it elsewhere
    // (the next start loads that file), closes without saving, or cancels the close (false). After a
    // terminate signal nobody is asked.
    bool SaveDrawingAtClose();
    // A warning box through the dialog seam.
    void Warn(const QString& text);
    // Chart helpers (MainWindowChart.cpp).
    // Ends a drawing under way and writes the interaction mode.
    void SetShapeTool(int action);
    // Opens or empties "Varnel_SelectPoly" and starts a polygon on it; the prompt in the prompt panel.
    void StartSelectionPolygon(const QString& prompt);
    // Ends a drawn selection polygon: selects inside it and reports the count in the prompt panel.
    void FinishSelectionPolygon(bool tracks);
    // Confirms, empties the named track layer and logs the line.
    void ClearTrackLayer(const QString& question, const char* layerName, const QString& logLine);
    // Whether the key event reaches `widget` by propagation from a child already previewed.
    bool KeyPropagated(QWidget* widget, const QEvent* event);
    // Starts the program's copy when the application quits (restart).
    void StartCopyAtQuit();

    // Asks whether to load the copy a run that did not close left (written at `written`) and loads
    // it; true when the drawing is the copy's.
    bool LoadRecoveryCopy(const QString& copy, const QString& written);

    TSondaraWindows& windows_;
    TSurveySession& session_; // the windows object's
    std::unique_ptr<TRecoveryCopies> recovery_;
    TLiveView view_;
    std::unique_ptr<TCanvasOverlaySource> overlay_;
    std::vector<TStatusText*> warnings_;
    QString shownOverlay_;   // the status box's text the canvas was last asked to show
    bool formShown_ = false; // FormShow has run
    bool closing_ = false;
    bool closed_ = false;
    TWheelSteps wheelSteps_;               // wheel angle over the window outside the canvas
    const QEvent* previewedKey_ = nullptr; // the key event FormKeyDown saw last, and where
    QPointer<QWidget> previewedAt_;
};

} // namespace varnel
