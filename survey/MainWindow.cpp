/*
 * Builds Sondara's main window around the chart canvas and routes menu, tool bar, key and canvas
 * events to the live survey session and the drawing file commands. The constructor lays out the
 * chart panel and status bar, then runs CreateToolBars, CreateMenus and FormCreate, which make the
 * day folders, hook session errors, create the canvas and open its fixed layers. FormShow runs
 * once, on the first non-spontaneous show, and reloads the last drawing and the stored view.
 * closeEvent runs FormCloseQuery once; it saves the drawing, closes the ports and stores
 * placements and the view. Loads and imports can renumber layers, so the ids in view_ are found
 * again after each.
 */
#include "survey/MainWindow.h"

#include "canvas/VarnelCanvas.h"
#include "drawing_io/DxfReader.h"
#include "drawing_io/DxfWriter.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/TerminateSignal.h"
#include "platform/WindowFit.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/AboutWindow.h"
#include "survey/BatteryWindow.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/FormPlacement.h"
#include "survey/MessageWindow.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/RecoveryCopies.h"
#include "survey/RunlineWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <set>

namespace varnel {

namespace {

// Names of the fixed layers in the order EnsureLayers opens them.
const char* const kVesselLayerName = "~~Varnel Vessel";
// The vessel and grid layers hold only shapes drawn while the program runs. FormShow, Open1Click
// and every save empty them, so they are never kept in a drawing file.
const char* const kGridLayerName = "Varnel Grid";

// Filters are written in the bar-separated form; they go through QtFileFilter for the open dialogs
// and to TFileDialog unchanged.
const QString kDrawingFilter = QStringLiteral("Varnel Helmara [*.vqz]|*.vqz|All Files [*.*]|*.*");
const QString kDxfFilter = QStringLiteral("AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*");
// Key in section "FILE" under which the automatic save and a successful save at close record the
// drawing.
const QString kLastFileKey = QStringLiteral("Last File Saved       "); // padded to 22 characters

// The canvas's status box and event labels read the main window's view state and the display values.
class TNavOverlaySource : public TCanvasOverlaySource {
  public:
    // Holds references only. The main window owns it through overlay_ and unhooks it from the
    // canvas in its destructor.
    TNavOverlaySource(const TSondaraWindows& windows, const TLiveView& view)
        : windows_(windows), view_(view) {}
    QString GGAOverlayText() const override { return view_.GGAOverlayText; }
    int GGAFixQuality() const override { return view_.GGAFixQuality; }
    int EventLabelFontSize() const override { return windows_.Display.EventLabelFontSize; }
    // While the main window exists, the event label colour is adjusted to stay readable on the
    // chart background; otherwise the stored colour is used as it is.
    TColor EventLabelColor() const override {
        return windows_.FNav ? windows_.FNav->ChartTextColor(windows_.Display.EventLabelColor)
                             : windows_.Display.EventLabelColor;
    }

  private:
    const TSondaraWindows& windows_;
    const TLiveView& view_;
};

// Keeps the layer that new shapes go on (the chosen tool's) current across a command that opens
// layers: a load, an import and EnsureLayers leave the last layer they open current, and a shape drawn
// next went there (the vessel layer, which the next save empties, or an imported chart's). The layer is
// found again by its name when the command ends; the user layer when it is gone.
class TDrawingLayerKept {
  public:
    // Records the current layer's name, not its id, because the command that follows may renumber
    // layers. With no current layer, the name stays null.
    TDrawingLayerKept(TVarnelCanvas& canvas, const int& userLayer) : canvas_(canvas), userLayer_(userLayer) {
        if (const TVLayer* layer = canvas.FindLayer(canvas.CurrentLayer)) name_ = layer->Name;
    }
    // Example: the user layer "varnel_usershape" is current as id 5, a load renumbers it to 2, and
    // the destructor makes 2 current again. If the name is gone, the user layer id as it is at
    // that moment is used. If that is negative too, the current layer stays as the command left
    // it.
    ~TDrawingLayerKept() {
        const int kept = name_.isNull() ? -1 : canvas_.LayerFindByName(name_);
        if (kept >= 0)
            canvas_.CurrentLayer = kept;
        else if (userLayer_ >= 0)
            canvas_.CurrentLayer = userLayer_;
    }
    TDrawingLayerKept(const TDrawingLayerKept&) = delete;
    TDrawingLayerKept& operator=(const TDrawingLayerKept&) = delete;

  private:
    TVarnelCanvas& canvas_;
    const int& userLayer_; // read when the command has ended: EnsureLayers may have opened it anew
    QString name_;
};

} // namespace

TSondaraMainWindow::TSondaraMainWindow(TSondaraWindows& windows)
    : windows_(windows), session_(windows.Session()) {
    setObjectName(QStringLiteral("FNav"));
    setWindowTitle(QStringLiteral("Varnel Sondara"));
    resize(1024, 700);

    // lLanguage is never shown; its enabled flag holds the language choice that TurkishChosen
    // reads.
    lLanguage = new QLabel(this);
    lLanguage->setObjectName(QStringLiteral("lLanguage"));
    lLanguage->setVisible(false);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Panel4 holds the canvas and takes all spare height (stretch 1); pRealtime below it holds
    // only the status bar.
    Panel4 = new QWidget(central);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* panelLayout = new QVBoxLayout(Panel4);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Panel4, 1);
    pRealtime = new QWidget(central);
    pRealtime->setObjectName(QStringLiteral("pRealtime"));
    auto* bottom = new QVBoxLayout(pRealtime);
    bottom->setContentsMargins(0, 0, 0, 0);
    sStatusBar = new QStatusBar(pRealtime);
    sStatusBar->setObjectName(QStringLiteral("sStatusBar"));
    sStatusBar->setSizeGripEnabled(false);
    // The panels' longest usual texts: position, grid position, clicked point; the last one takes
    // the prompts and the room that is left.
    const QString longest[] = {
        QStringLiteral("Lat: -00.00000000"),    QStringLiteral("Lon: -000.00000000"),
        QStringLiteral("E: -0000000.00"),       QStringLiteral("N: -0000000.00"),
        QStringLiteral("Click E: -0000000.00"), QStringLiteral("Click N: -0000000.00")};
    // Panels past the sample texts get no minimum width. Only the one at kPromptPanel is added
    // with stretch 1, so it absorbs the bar's spare width.
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        TStatusText*& panel = StatusPanels[i];
        panel = new TStatusText(sStatusBar);
        if (i < std::size(longest)) {
            panel->setMinimumWidth(100);
            ReserveTextWidth(panel, longest[i]);
        }
        sStatusBar->addWidget(panel, i == kPromptPanel ? 1 : 0);
    }
    // A status text that shows only while it has something to say, in red where red reads on the bar.
    const auto addRedStatus = [this](const char* name) {
        // Each warning is a permanent widget at the bar's right end, hidden until set. It is
        // listed in warnings_ so that FirstStartPlace keeps new windows off it.
        auto* text = new TStatusText(sStatusBar);
        text->setObjectName(QLatin1String(name));
        KeepTextReadable(text, Qt::red);
        text->hide();
        sStatusBar->addPermanentWidget(text);
        warnings_.push_back(text);
        return text;
    };
    LogStatus = addRedStatus("LogStatus");
    GridStatus = addRedStatus("GridStatus");
    PositionStatus = addRedStatus("PositionStatus");
    DepthStatus = addRedStatus("DepthStatus");
    PortStatus = addRedStatus("PortStatus");
    CorrectionStatus = addRedStatus("CorrectionStatus");
    RecoveryStatus = addRedStatus("RecoveryStatus");
    bottom->addWidget(sStatusBar);
    column->addWidget(pRealtime);
    setCentralWidget(central);

    // Tool bars and menus come before FormCreate, which styles the Realtime button and binds
    // bMouseSelect; in the other order those pointers would not be set yet.
    CreateToolBars();
    CreateMenus();
    FormCreate();
}

// OverlaySource is cleared because overlay_ is destroyed with this object's members, before the
// base class deletes the child canvas. Without this, the canvas would hold a dangling source in
// that interval.
TSondaraMainWindow::~TSondaraMainWindow() {
    session_.ReleasePorts();
    if (fcad) fcad->OverlaySource = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Menus and tool bars

void TSondaraMainWindow::CreateMenus() {
    std::set<QKeySequence> taken; // where two items share a shortcut, the first in menu order has it
    const auto item = [&](QMenu* menu, QAction*& action, const char* name, const char* caption,
                          void (TSondaraMainWindow::*handler)(), QKeySequence shortcut = {}) {
        action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty() && taken.insert(shortcut).second) action->setShortcut(shortcut);
        // A null handler leaves the item without a connection; the action still exists and can be
        // found by its object name.
        if (handler)
            connect(action, &QAction::triggered, this, GuardedSlot([this, handler] { (this->*handler)(); }));
    };
    const auto menu = [&](QMenu*& m, const char* name, const char* caption) {
        m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
    };
    menu(File1, "File1", "&File");
    item(File1, New1, "New1", "New", &TSondaraMainWindow::New1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    item(File1, Open1, "Open1", "Open...", &TSondaraMainWindow::Open1Click,
         QKeySequence(Qt::CTRL | Qt::Key_O));
    item(File1, Save1, "Save1", "Save", &TSondaraMainWindow::Save1Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    item(File1, SaveAs1, "SaveAs1", "Save As...", &TSondaraMainWindow::SaveAs1Click,
         QKeySequence(Qt::CTRL | Qt::Key_W));
    File1->addSeparator();
    item(File1, Import1, "Import1", "Import...", &TSondaraMainWindow::Import1Click,
         QKeySequence(Qt::CTRL | Qt::Key_I));
    item(File1, Export1, "Export1", "Export...", &TSondaraMainWindow::Export1Click,
         QKeySequence(Qt::CTRL | Qt::Key_X));
    File1->addSeparator();
    item(File1, Exit1, "Exit1", "Exit", &TSondaraMainWindow::Exit1Click, QKeySequence(Qt::CTRL | Qt::Key_Q));

    menu(Zoom1, "Zoom1", "&Zoom");
    item(Zoom1, In1, "In1", "In", &TSondaraMainWindow::ZoominClick, QKeySequence(Qt::CTRL | Qt::Key_I));
    item(Zoom1, Out1, "Out1", "Out", &TSondaraMainWindow::ZoomoutClick, QKeySequence(Qt::CTRL | Qt::Key_O));
    item(Zoom1, Extents1, "Extents1", "Extents", &TSondaraMainWindow::ZoomextentsClick,
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    item(Zoom1, Window2, "Window2", "Window", &TSondaraMainWindow::ZoomwindowClick,
         QKeySequence(Qt::CTRL | Qt::Key_W));
    item(Zoom1, Dynamic1, "Dynamic1", "Dynamic", &TSondaraMainWindow::ZoomdynamicClick,
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    Zoom1->addSeparator();
    item(Zoom1, Followvessel1, "Followvessel1", "Follow vessel", &TSondaraMainWindow::FollowVesselClick);
    item(Zoom1, Donotfollowvessel1, "Donotfollowvessel1", "Do not follow vessel",
         &TSondaraMainWindow::DoNotFollowVesselClick);

    menu(Tools1, "Tools1", "&Tools");
    item(Tools1, Parameters1, "Parameters1", "Device Settings...", &TSondaraMainWindow::Parameters1Click,
         QKeySequence(Qt::Key_F10));
    item(Tools1, NavigationSettings1, "NavigationSettings1", "Navigation Settings...",
         &TSondaraMainWindow::NavigationSettings1Click);
    item(Tools1, OffsetsandValues1, "OffsetsandValues1", "Offsets...",
         &TSondaraMainWindow::OffsetsandValues1Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    item(Tools1, SoundVelocityProfile1, "SoundVelocityProfile1", "Sound Velocity Profile...",
         &TSondaraMainWindow::SoundVelocityProfile1Click);
    item(Tools1, VesselShape1, "VesselShape1", "Vessel Shape...", &TSondaraMainWindow::VesselShape1Click);
    item(Tools1, Generate1, "Generate1", "Generate Runline...", &TSondaraMainWindow::Generate1Click);
    item(Tools1, VarnelNTRIPClient1, "VarnelNTRIPClient1", "Varnel NTRIP Client...",
         &TSondaraMainWindow::VarnelNTRIPClient1Click);
    item(Tools1, LatencyWatchSet1, "LatencyWatchSet1", "Latency Watch/Set",
         &TSondaraMainWindow::LatencyWatchSet1Click);
    item(Tools1, themeSelection1, "themeSelection1", "Theme Selection...",
         &TSondaraMainWindow::themeSelection1Click);

    menu(Edit1, "Edit1", "&Edit");
    item(Edit1, MarkEvent1, "MarkEvent1", "Mark Event", &TSondaraMainWindow::btEventAddClick,
         QKeySequence(Qt::Key_F12));
    item(Edit1, Clearshapesuseradded1, "Clearshapesuseradded1", "Clear shapes user added",
         &TSondaraMainWindow::ClearUserShapesClick);
    // Gets the shortcut Del from "Select Track"; Del itself goes to FormKeyDown.
    item(Edit1, Deletetracksselected1, "Deletetracksselected1", "Delete tracks selected", nullptr);
    item(Edit1, Cleartracksfixed1, "Cleartracksfixed1", "Clear tracks fixed",
         &TSondaraMainWindow::tbFixedClick);
    item(Edit1, Cleartracksunfixed1, "Cleartracksunfixed1", "Clear tracks unfixed",
         &TSondaraMainWindow::tbFloatClick);

    menu(Window1, "Window1", "&Window");
    item(Window1, mRealtimeWindow1, "mRealtimeWindow1", "Realtime Window...",
         &TSondaraMainWindow::mRealtimeWindow1Click);
    item(Window1, Echogram1, "Echogram1", "Echogram...", &TSondaraMainWindow::Echogram1Click,
         QKeySequence(Qt::CTRL | Qt::Key_O));
    item(Window1, OpenLogFolder1, "OpenLogFolder1", "Open Log Folder",
         &TSondaraMainWindow::OpenLogFolder1Click, QKeySequence(Qt::CTRL | Qt::Key_L));

    menu(Help1, "Help1", "&Help");
    item(Help1, About1, "About1", "About...", &TSondaraMainWindow::About1Click);
    item(Help1, RemoteSupport1, "RemoteSupport1", "Remote Support...",
         &TSondaraMainWindow::RemoteSupport1Click);
}

void TSondaraMainWindow::CreateToolBars() {
    // Bars cannot be moved and are added to the given area in creation order.
    const auto bar = [this](const char* name, Qt::ToolBarArea area) {
        auto* b = new QToolBar(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMovable(false);
        addToolBar(area, b);
        return b;
    };
    // A button with its caption.
    const auto button = [this](QToolBar* on, const char* name, const char* caption,
                               void (TSondaraMainWindow::*handler)()) {
        auto* b = new QToolButton(on);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        // Buttons made with a null handler are either connected elsewhere (bMouseSelect in
        // BindComponents) or not at all (Zoompan).
        if (handler)
            connect(b, &QToolButton::clicked, this, GuardedSlot([this, handler] { (this->*handler)(); }));
        on->addWidget(b);
        return b;
    };

    tRealtime = bar("tRealtime", Qt::TopToolBarArea);
    Realtime = button(tRealtime, "Realtime", "Realtime", &TSondaraMainWindow::RealtimeClick);
    Realtime->setCheckable(true); // each click toggles it down and up
    ToolButton5 = button(tRealtime, "ToolButton5", "Follow", &TSondaraMainWindow::FollowVesselClick);
    ToolButton13 =
        button(tRealtime, "ToolButton13", "No follow", &TSondaraMainWindow::DoNotFollowVesselClick);
    tRealtime->addSeparator();
    tbFixed = button(tRealtime, "tbFixed", "Fixed", &TSondaraMainWindow::tbFixedClick);
    tbFloat = button(tRealtime, "tbFloat", "Float", &TSondaraMainWindow::tbFloatClick);
    tbAuto = button(tRealtime, "tbAuto", "Auto", &TSondaraMainWindow::tbAutoClick);
    tRealtime->addSeparator();
    bSelectTracks =
        button(tRealtime, "bSelectTracks", "Select Track", &TSondaraMainWindow::bSelectTracksClick);
    bDelSelected =
        button(tRealtime, "bDelSelected", "Delete Slected", &TSondaraMainWindow::bDelSelectedClick);
    tRealtime->addSeparator();
    btEventAdd = button(tRealtime, "btEventAdd", "Add Event", &TSondaraMainWindow::btEventAddClick);
    btEventReset = button(tRealtime, "btEventReset", "Reset Event", &TSondaraMainWindow::btEventResetClick);

    // The break puts tDraw on a second row under tRealtime.
    addToolBarBreak(Qt::TopToolBarArea);
    tDraw = bar("tDraw", Qt::TopToolBarArea);
    bOpen = button(tDraw, "bOpen", "Open", &TSondaraMainWindow::Open1Click);
    bSave = button(tDraw, "bSave", "Save", &TSondaraMainWindow::Save1Click);
    tDraw->addSeparator();
    Zoomin = button(tDraw, "Zoomin", "Zoom In", &TSondaraMainWindow::ZoominClick);
    Zoomout = button(tDraw, "Zoomout", "Zoom Out", &TSondaraMainWindow::ZoomoutClick);
    Zoomextents = button(tDraw, "Zoomextents", "Extents", &TSondaraMainWindow::ZoomextentsClick);
    Zoomwindow = button(tDraw, "Zoomwindow", "Window", &TSondaraMainWindow::ZoomwindowClick);
    Zoomdynamic = button(tDraw, "Zoomdynamic", "Dynamic", &TSondaraMainWindow::ZoomdynamicClick);
    Zoompan = button(tDraw, "Zoompan", "Pan", nullptr);
    tDraw->addSeparator();
    bMouseSelect = button(tDraw, "bMouseSelect", "Select", nullptr); // bound with the canvas events
    ToolButton11 =
        button(tDraw, "ToolButton11", "Clear User Shapes", &TSondaraMainWindow::ClearUserShapesClick);
    tDraw->addSeparator();
    tbRunline = button(tDraw, "tbRunline", "Runline", &TSondaraMainWindow::tbRunlineClick);
    ConnectIcon = button(tDraw, "ConnectIcon", "Settings", &TSondaraMainWindow::ConnectIconClick);
    tDraw->addSeparator();
    bRestart = button(tDraw, "bRestart", "Restart", &TSondaraMainWindow::bRestartClick);
    bExit = button(tDraw, "bExit", "Exit", &TSondaraMainWindow::bExitClick);

    // The shape tools stand vertically along the left edge.
    tShape = bar("tShape", Qt::LeftToolBarArea);
    tShape->setOrientation(Qt::Vertical);
    ToolButton7 = button(tShape, "ToolButton7", "Point", &TSondaraMainWindow::PointToolClick);
    ToolButton12 = button(tShape, "ToolButton12", "Line", &TSondaraMainWindow::LineToolClick);
    ToolButton21 = button(tShape, "ToolButton21", "Rectangle", &TSondaraMainWindow::RectangleToolClick);
    ToolButton23 = button(tShape, "ToolButton23", "Polyline", &TSondaraMainWindow::PolylineToolClick);
    ToolButton27 = button(tShape, "ToolButton27", "Ellipse", &TSondaraMainWindow::EllipseToolClick);
    ToolButton28 = button(tShape, "ToolButton28", "Polygon", &TSondaraMainWindow::PolygonToolClick);
    ToolButton29 = button(tShape, "ToolButton29", "Spline", &TSondaraMainWindow::SplineToolClick);
    ToolButton30 = button(tShape, "ToolButton30", "Arc", &TSondaraMainWindow::ArcToolClick);
    ToolButton31 = button(tShape, "ToolButton31", "Circle", &TSondaraMainWindow::CircleToolClick);
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void TSondaraMainWindow::FormCreate() {
    // The day folders of the session, with "JPG" and "MP4".
    const SessionPaths& paths = windows_.Paths();
    // mkpath also makes missing parent folders. "JPG" and "MP4" are appended straight to
    // DayFolder, so DayFolder has to end with a separator.
    for (const QString& folder :
         {paths.DayFolder, paths.DrawingFolder, paths.LogFolder, paths.XyzFolder, paths.SvpFolder,
          paths.DayFolder + QStringLiteral("JPG"), paths.DayFolder + QStringLiteral("MP4")})
        QDir().mkpath(folder);
    // The icon beside the executable, when there is one.
    const QString icon = QCoreApplication::applicationDirPath() + QStringLiteral("/Sondara2.ico");
    if (QFileInfo::exists(icon)) {
        QApplication::setWindowIcon(QIcon(icon));
        setWindowIcon(QIcon(icon));
    }
    // The live survey's events and errors, then the canvas and its events.
    for (TVarnelSerialGPS* port : {session_.ZGPS1, session_.ZSENSOR})
        port->OnError = [](std::exception_ptr error) { ShowException(error); };
    // Errors from both serial ports and from the session's handlers are all reported through
    // ShowException.
    session_.OnHandlerError = [](std::exception_ptr error) { ShowException(error); };
    BindSession();
    fcad = new TVarnelCanvas(Panel4);
    fcad->setObjectName(QStringLiteral("fcad"));
    // The canvas takes its time from windows_.Now(), not from its own clock.
    fcad->Clock = [this] { return windows_.Now(); };
    Panel4->layout()->addWidget(fcad);
    // The chart is large enough for the status box with every field at wide usual values, also
    // while there is no position, on two lines where one does not hold them.
    const QString silent = OverlayText(StatusText(0, 12.5, 24, std::nullopt, QStringLiteral("-"),
                                                  QStringLiteral("No position since 00:00:00")),
                                       true, 123.45);
    // expandedTo takes the larger width and the larger height of the two rooms, so neither status
    // box is clipped at the minimum size.
    fcad->setMinimumSize(
        TVarnelCanvas::GGAOverlayRoom(WideStatusBoxText()).expandedTo(TVarnelCanvas::GGAOverlayRoom(silent)));
    // The chart background follows the application palette's window colour, and ChartTextColor and
    // ChartLineColor judge colours against it.
    fcad->SetBackColor(FromQColor(QApplication::palette().color(QPalette::Window)));
    // The overlay source is owned here; the canvas gets only a raw pointer to it.
    overlay_ = std::make_unique<TNavOverlaySource>(windows_, view_);
    fcad->OverlaySource = overlay_.get();
    BindComponents();
    // Key preview: the window sees the keys of all its controls before they do.
    qApp->installEventFilter(this);
    // Numbers are written with a point and dates as YYYY-MM-DD by the platform's text routines.
    lLanguage->setEnabled(true); // Turkish
    // The real-time button.
    Realtime->setText(QStringLiteral("Start"));
    // A fixed size keeps the button's width the same whatever its caption.
    Realtime->setFixedSize(70, 28);
    QFont font(QStringLiteral("Segoe UI"), 10);
    font.setBold(true);
    Realtime->setFont(font);
    Realtime->setAutoRaise(false); // a raised face, which its text colour is measured on
    // The button starts in the stopped state.
    ShowRealtimeState(false);
    // Layers are opened now, so view_ holds valid ids before the first show.
    EnsureLayers();
}

TColor TSondaraMainWindow::ChartTextColor(TColor wanted) const {
    // Without a canvas, the colour is judged against white.
    const QColor back = ToQColor(fcad ? fcad->BackColor : clWhite);
    return FromQColor(ReadableOn(back, ToQColor(wanted)));
}

// Same scheme as ChartTextColor, but through LineColourOn, for lines.
TColor TSondaraMainWindow::ChartLineColor(TColor wanted) const {
    const QColor back = ToQColor(fcad ? fcad->BackColor : clWhite);
    return FromQColor(LineColourOn(back, ToQColor(wanted)));
}

// The language choice is the hidden label's enabled state, which FormCreate sets to true.
bool TSondaraMainWindow::TurkishChosen() const {
    return lLanguage->isEnabled();
}

void TSondaraMainWindow::BindComponents() {
    using namespace std::placeholders;
    // Wraps a handler so that each canvas callback runs inside Guarded with all its arguments
    // passed on, whatever their number.
    const auto guarded = [](auto handler) {
        return [handler](auto&&... args) { Guarded([&] { handler(args...); }); };
    };

    fcad->OnShapeNumberSelected =
        guarded([this](QObject* s, short type, long number) { fcadShapeNumberSelected(s, type, number); });
    fcad->OnWorldMouseMove = guarded([this](QObject* s, short shift, double x, double y, double m, double a) {
        fcadWorldMouseMove(s, shift, x, y, m, a);
    });
    fcad->OnWorldMouseDown =
        guarded([this](QObject* s, short button, short shift, short action, double x, double y) {
            fcadWorldMouseDown(s, button, shift, action, x, y);
        });
    // The map timer's gate follows the drawing before the handlers run.
    fcad->OnDrawBegin = guarded([this](QObject* s, short type, double x, double y) {
        session_.SetShapeDrawing(true);
        fcadDrawBegin(s, type, x, y);
    });
    fcad->OnDrawEnd = guarded([this](QObject* s, short type, double x, double y) {
        session_.SetShapeDrawing(false);
        fcadDrawEnd(s, type, x, y);
    });
    fcad->OnDrawCancel = guarded([this](QObject* s) {
        session_.SetShapeDrawing(false);
        fcadDrawCancel(s);
    });
    fcad->OnDblClick = guarded([this](QObject* s) { fcadDblClick(s); });
    // bMouseSelect was made without a handler and gets its slot here.
    connect(bMouseSelect, &QToolButton::clicked, this, GuardedSlot([this] { bMouseSelectClick(); }));
}

// Finds where a window first opens: a free screen spot clear of this window's bars, warnings,
// status box and chart centre, of the depth readouts, and of every other visible top-level window.
// The main window itself gets no suggestion.
std::optional<QPoint> TSondaraMainWindow::FirstStartPlace(const QWidget& window) const {
    if (&window == this) return std::nullopt;
    // A window's frame: with its own decoration once framed, else with room for a title bar and a
    // resize handle at least as large as another window's.
    const auto frameSize = [](const QWidget& form) {
        // A frameless window has no decoration, and a shown native window reports its own margins.
        // Before that, another window's decoration is used, with at least 4, kTitleBarAllowance, 4
        // and 8 pixels.
        if (form.windowFlags() & Qt::FramelessWindowHint) return FrameSize(form);
        const QWindow* handle = form.windowHandle();
        if (handle && !handle->frameMargins().isNull()) return FrameSize(form, handle->frameMargins());
        const QMargins other = Decoration(form);
        return FrameSize(form, QMargins(std::max(other.left(), 4), std::max(other.top(), kTitleBarAllowance),
                                        std::max(other.right(), 4), std::max(other.bottom(), 8)));
    };
    // Screen position of this window's client area. Child rectangles are mapped into this window
    // and offset by it to give screen rectangles.
    const QPoint inside = InsideOnScreen(*this).topLeft();
    const auto onScreen = [&](const QWidget* child) {
        // A missing or hidden widget gives an empty rectangle.
        return child && child->isVisible() ? QRect(inside + child->mapTo(this, QPoint(0, 0)), child->size())
                                           : QRect();
    };
    TPlacementScene scene;
    scene.area = ScreenArea();
    const std::optional<QRect> mainFrame = ShownFrame(*this);
    // While the main window has no shown frame, its client position serves as the frame's corner.
    scene.main = QRect(mainFrame ? mainFrame->topLeft() : inside, frameSize(*this));
    // The bars, the status bar and the warnings on it, the status box in its corner as wide as the
    // vessel's values make it, and the chart's centre, where the followed vessel is drawn.
    for (const QWidget* bar : {static_cast<const QWidget*>(menuBar()), static_cast<const QWidget*>(tRealtime),
                               static_cast<const QWidget*>(tDraw), static_cast<const QWidget*>(tShape)})
        scene.keepClear.push_back({onScreen(bar), TWatched::ToolBar});
    scene.keepClear.push_back({onScreen(sStatusBar), TWatched::StatusBar});
    for (const TStatusText* warning : Warnings())
        scene.keepClear.push_back({onScreen(warning), TWatched::Warning});
    if (fcad && fcad->isVisible())
        scene.keepClear.push_back(
            {fcad->GGAOverlayBox(WideStatusBoxText()).translated(inside + fcad->mapTo(this, QPoint(0, 0))),
             TWatched::StatusBox});
    // The chart is clipped to the screen area first; a chart lying wholly off the screen adds no
    // centre zone.
    if (const QRect chart = onScreen(Panel4) & scene.area; !chart.isEmpty()) {
        const int clear = kChartCentreClearance;
        // The zone is a square 2·kChartCentreClearance+1 pixels on a side, centred on the chart's
        // middle pixel.
        scene.keepClear.push_back(
            {QRect(chart.center() - QPoint(clear, clear), QSize(2 * clear + 1, 2 * clear + 1)),
             TWatched::ChartCentre});
    }
    // The depths on show: the real-time panel's frames and the echogram's current depth.
    const auto within = [](const QWidget& form, const QRect& rect) {
        return rect.translated(InsideOnScreen(form).topLeft());
    };
    // The depth frames are skipped when the real-time panel is the window being placed, so it
    // never has to avoid itself; the echogram is handled the same way.
    if (const TRealtimeWindow* panel = windows_.fRealtime.get();
        panel && panel != &window && panel->isVisible())
        for (const QWidget* frame : {static_cast<const QWidget*>(panel->DepthFrameHi),
                                     static_cast<const QWidget*>(panel->DepthFrameLo)})
            if (frame->isVisible())
                scene.keepClear.push_back(
                    {within(*panel, {frame->mapTo(panel, QPoint(0, 0)), frame->size()}), TWatched::Depth});
    if (const TEchogramWindow* echogram = windows_.fCanvas.get();
        echogram && echogram != &window && echogram->isVisible())
        scene.keepClear.push_back({within(*echogram, echogram->DepthBox()), TWatched::Depth});
    // The windows standing on the screen.
    for (const QWidget* form : QApplication::topLevelWidgets()) {
        // Popups and tooltips are not counted as standing windows, and of the rest only those with
        // a shown frame are.
        if (form == this || form == &window || !form->isVisible() || form->windowType() == Qt::Popup ||
            form->windowType() == Qt::ToolTip)
            continue;
        if (const std::optional<QRect> frame = ShownFrame(*form))
            scene.standing.emplace_back(frame->topLeft(), frameSize(*form));
    }
    // Where the window was placed before, while that is still free.
    return FindFreePlace(scene, frameSize(window), kPlacementGap, PlacedBefore(window));
}

// Each fixed layer's id is looked up by name, and the layer is opened only when it is missing, so
// repeated calls never duplicate a layer. The ids are written into view_. Without a canvas nothing
// changes.
void TSondaraMainWindow::EnsureLayers() {
    if (!fcad) return;
    TLiveView& view = view_;
    const std::pair<const char*, int*> layers[] = {
        {kGridLayerName, &view.GridLayer},          {"track_fix", &view.TrackFixLayer},
        {"track_nofix", &view.TrackNoFixLayer},     {"track_float", &view.TrackFloatLayer},
        {"varnel_tempshape", &view.TempShapeLayer}, {"varnel_usershape", &view.UserShapeLayer},
        {"event_number", &view.EventNumberLayer},   {kVesselLayerName, &view.VesselLayer},
    };
    for (const auto& [name, id] : layers) {
        *id = fcad->LayerFindByName(QString::fromLatin1(name));
        // -1 is the not-found result; any other id is kept as found.
        if (*id == -1) *id = fcad->LayerOpen(QString::fromLatin1(name));
    }
}

// Called once per program start, from showEvent.
void TSondaraMainWindow::FormShow() {
    // Layers are ensured before the load so the vessel and grid layers exist even when no drawing
    // loads, and again afterwards because a loaded drawing replaces the layer set.
    EnsureLayers();
    try {
        const TIniFile ini(windows_.IniFileName());
        const QString name =
            ini.ReadString(QStringLiteral("FILE"), QStringLiteral("Last File Saved"), QString());
        // A drawing that cannot be loaded is reported and logged; the program starts with an empty
        // drawing, and the caption names only a drawing that is shown.
        bool loaded = false;
        // An empty key or a missing file loads nothing and is not reported; only a failed load of
        // an existing file gives a warning.
        if (fcad && !name.isEmpty() && QFileInfo::exists(name)) {
            loaded = fcad->CadLoad(name, -1, -1, 0);
            if (!loaded) {
                windows_.LogAutoEvent(QStringLiteral("Load FAILED: ") + name + QStringLiteral(" (") +
                                      fcad->CadLoadError + QLatin1Char(')'));
                Warn(QStringLiteral("The last drawing could not be loaded: ") + name + QLatin1Char('\n') +
                     fcad->CadLoadError);
            }
        }
        if (fcad) {
            // Vessel and grid shapes stored in a loaded drawing are removed, so the loaded drawing
            // shows none of them.
            for (const char* layer : {kVesselLayerName, kGridLayerName}) {
                const int id = fcad->LayerFindByName(QString::fromLatin1(layer));
                if (id >= 0) fcad->CadClearShapes(id);
            }
        }
        // The caption names the file only when it loaded.
        setWindowTitle(QStringLiteral("Varnel Sondara - ") + (loaded ? name : QString()));
        if (fcad) {
            const QString canvas = QStringLiteral("CANVAS");
            // Without stored values, the view runs from 0 to 1000 on both axes, with grid
            // auto-scale on and both modes at 0.
            fcad->WorldLeft = ini.ReadFloat(canvas, QStringLiteral("PlanWorldLeft"), 0.0);
            fcad->WorldRight = ini.ReadFloat(canvas, QStringLiteral("PlanWorldRight"), 1000.0);
            fcad->WorldTop = ini.ReadFloat(canvas, QStringLiteral("PlanWorldTop"), 1000.0);
            fcad->WorldBottom = ini.ReadFloat(canvas, QStringLiteral("PlanWorldBottom"), 0.0);
            fcad->GridAutoScale = ini.ReadBool(canvas, QStringLiteral("GridAutoScale"), true);
            fcad->DepthSpeedDisplayMode = ini.ReadInteger(canvas, QStringLiteral("DepthSpeedDisplayMode"), 0);
            fcad->GGAOverlayPosition = ini.ReadInteger(canvas, QStringLiteral("GGAOverlayPosition"), 0);
            fcad->Update();
        }
    } catch (...) {
        // A settings file or drawing that cannot be read leaves the canvas as it was.
    }
    EnsureLayers();
    // This window's placement is restored after the load. The Navset and joystick windows then use
    // its frame as an obstacle through FirstStartPlace.
    RestoreFormPlacement(*this, 1, windows_.IniFileName());
    // The navigation settings, shown before this window stood, take their first-start place now.
    if (windows_.Navset && windows_.Navset->isVisible())
        RestoreFormPlacement(*windows_.Navset, 0, windows_.IniFileName(), FirstStartPlace(*windows_.Navset));
    if (windows_.Offsets) windows_.Offsets->show();
    if (windows_.fJoystick) {
        windows_.fJoystick->show();
        RestoreFormPlacement(*windows_.fJoystick, 0, windows_.IniFileName(),
                             FirstStartPlace(*windows_.fJoystick));
    }
    // Recovery copies start only once the drawing and layers are in place.
    StartRecoveryCopies();
}

bool TSondaraMainWindow::FormCloseQuery() {
    // No new real-time start or stop; pending events are handled.
    Realtime->setEnabled(false);
    // Pending events are delivered, and a 50 ms pause follows before the save begins.
    QCoreApplication::processEvents();
    QThread::msleep(50);
    // The automatic save comes before anything stops: a drawing that cannot be written is not given
    // up without the user's word, and a cancelled close leaves the survey as it was, ports and logs
    // running.
    if (!SaveDrawingAtClose()) {
        Realtime->setEnabled(true);
        return false;
    }
    // Recovery copies end only after the drawing is handled, and before the ports close.
    EndRecoveryCopies();
    // Both ports close (the NTRIP client lets go of the GNSS port first).
    session_.ClosePorts();
    // Placements.
    const QString& iniFile = windows_.IniFileName();
    // settingsWritten collects each result with the earlier value after &&, so every write is
    // still tried after a failure.
    bool settingsWritten = true;
    // Every window that exists has its placement saved before any of them is closed below; a null
    // window is skipped.
    for (QWidget* form : std::initializer_list<QWidget*>{
             windows_.Offsets.get(), windows_.Navset.get(), this, windows_.fRealtime.get(),
             windows_.fSVP.get(), windows_.fRunline1.get(), windows_.fCanvas.get(), windows_.fJoystick.get()})
        if (form) settingsWritten = SaveFormPlacement(*form, iniFile) && settingsWritten;
    // The offsets in use, typed with or without the offsets window's start.
    if (windows_.Offsets) settingsWritten = windows_.Offsets->StoreOffsets() && settingsWritten;
    // The settings windows.
    for (QWidget* form : std::initializer_list<QWidget*>{windows_.Navset.get(), windows_.Offsets.get(),
                                                         windows_.FGPS.get(), windows_.fRealtime.get(),
                                                         windows_.fRunline1.get(), windows_.fCanvas.get()})
        if (form) form->close();
    // The view.
    TIniFile ini(iniFile);
    const QString canvas = QStringLiteral("CANVAS");
    // The view is stored under the same CANVAS keys that FormShow reads.
    settingsWritten =
        ini.WriteFloat(canvas, QStringLiteral("PlanWorldLeft"), fcad->WorldLeft) && settingsWritten;
    settingsWritten =
        ini.WriteFloat(canvas, QStringLiteral("PlanWorldRight"), fcad->WorldRight) && settingsWritten;
    settingsWritten =
        ini.WriteFloat(canvas, QStringLiteral("PlanWorldTop"), fcad->WorldTop) && settingsWritten;
    settingsWritten =
        ini.WriteFloat(canvas, QStringLiteral("PlanWorldBottom"), fcad->WorldBottom) && settingsWritten;
    settingsWritten =
        ini.WriteBool(canvas, QStringLiteral("GridAutoScale"), fcad->GridAutoScale) && settingsWritten;
    settingsWritten =
        ini.WriteInteger(canvas, QStringLiteral("DepthSpeedDisplayMode"), fcad->DepthSpeedDisplayMode) &&
        settingsWritten;
    settingsWritten =
        ini.WriteInteger(canvas, QStringLiteral("GGAOverlayPosition"), fcad->GGAOverlayPosition) &&
        settingsWritten;
    // One warning covers any failed write, and the close still goes ahead.
    if (!settingsWritten) Warn(QStringLiteral("The settings could not be saved: ") + iniFile);
    // The NTRIP window saves its settings, closes its output port and disconnects while ZGPS1 exists.
    windows_.frmNTRIPSettings.reset();
    // True lets the close proceed; only a Cancel in SaveDrawingAtClose makes this function return
    // false.
    return true;
}

void TSondaraMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The show steps belong to the program start: a later show (the chart-only view's border change
    // hides and shows the window) neither reloads the drawing nor shows the other windows again.
    if (event->spontaneous() || formShown_) return;
    formShown_ = true;
    Guarded([this] { FormShow(); });
}

void TSondaraMainWindow::closeEvent(QCloseEvent* event) {
    // FormCloseQuery opens dialogs and calls processEvents, which is how a second close can arrive
    // here.
    if (closing_) { // a close requested again while the close handler runs
        event->ignore();
        return;
    }
    // Once FormCloseQuery has agreed, closed_ stays set, and later closes are accepted without
    // asking or saving again.
    if (!closed_) {
        closing_ = true;
        bool canClose = true;
        Guarded([&] { canClose = FormCloseQuery(); });
        closing_ = false;
        if (!canClose) {
            event->ignore();
            return;
        }
        closed_ = true;
    }
    event->accept();
    // Closed is emitted on every accepted close.
    emit Closed();
}

bool TSondaraMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only key presses and shortcut overrides of widgets inside this window are handled here.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (type == QEvent::ShortcutOverride) {
            // Del reaches FormKeyDown as a key, also while a menu item carries it as its shortcut.
            if (keyEvent->key() == Qt::Key_Delete && keyEvent->modifiers() == Qt::NoModifier) {
                // Accepting the override makes Qt send Del as an ordinary key press instead of
                // firing the menu shortcut; the override event itself is consumed.
                keyEvent->accept();
                return true;
            }
            return false;
        }
        // Keys the watched widget does not propagate go to FormKeyDown, with a shift code built
        // from the modifiers.
        if (!KeyPropagated(static_cast<QWidget*>(watched), event)) {
            int key = keyEvent->key();
            Guarded([&] { FormKeyDown(key, ShiftStateCode(keyEvent->modifiers())); });
            // When key is 0 after FormKeyDown, the event is consumed and never reaches the
            // control; any other key goes on to the base filter.
            if (key == 0) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Canvas drawing

void TSondaraMainWindow::EndCanvasDrawing() {
    // Drops any half-drawn shape on the canvas and releases the map timer's drawing gate, as a
    // draw end or a cancel does.
    if (fcad) fcad->ClearDrawingState();
    session_.SetShapeDrawing(false);
}

// ---------------------------------------------------------------------------------------------------
// File commands

void TSondaraMainWindow::Warn(const QString& text) {
    // All the file commands warn through the shared dialog service, with a single OK button.
    windows_.Dialogs().MessageDlg(this, text, TMsgDlgType::mtWarning, mbOK);
}

void TSondaraMainWindow::ClearVesselAndGrid() {
    // Layers not yet opened (-1) are skipped.
    for (int id : {view_.GridLayer, view_.VesselLayer})
        if (id >= 0) fcad->CadClearShapes(id);
}

void TSondaraMainWindow::New1Click() {
    // Any answer but Yes leaves the drawing untouched.
    if (windows_.Dialogs().MessageDlg(this, QStringLiteral("Entire layout will be cleared! Continue?"),
                                      TMsgDlgType::mtWarning, mbYesNo) != mrYes)
        return;
    // Made first, so that its destructor restores the drawing layer at the end of the function,
    // after the clear and EnsureLayers.
    const TDrawingLayerKept drawingLayer(*fcad, view_.UserShapeLayer);
    EndCanvasDrawing();
    fcad->CadClearShapes(-1);
    fcad->ClearDepthLabels();
    fcad->ClearEventLabels();
    windows_.LogAutoEvent(QStringLiteral("New layout - cleared all shapes"));
    // Layers are ensured after the clear, so the view_ ids are valid before the user layer's
    // action is set.
    EnsureLayers();
    fcad->SetLayerAction(view_.UserShapeLayer, 15);
}

void TSondaraMainWindow::Open1Click() {
    const QString file = windows_.Dialogs().OpenFileName(
        this, QStringLiteral("Dialog Open"), windows_.Paths().DrawingFolder, QtFileFilter(kDrawingFilter));
    // An empty name means the dialog was cancelled, and nothing is changed.
    if (file.isEmpty()) return;
    const TDrawingLayerKept drawingLayer(*fcad, view_.UserShapeLayer);
    EndCanvasDrawing();
    // A failed load is logged and warned about, but the layer steps below still run.
    if (fcad->CadLoad(file, -1, -1, 2)) {
        windows_.LogAutoEvent(QStringLiteral("Opened file: ") + file);
    } else {
        windows_.LogAutoEvent(QStringLiteral("Open FAILED: ") + file);
        Warn(QStringLiteral("The drawing could not be opened: ") + file + QLatin1Char('\n') +
             fcad->CadLoadError);
    }
    // The vessel and grid ids are looked up again by name because the load can renumber layers;
    // any vessel or grid shapes in the file are emptied.
    view_.VesselLayer = fcad->LayerFindByName(QString::fromLatin1(kVesselLayerName));
    if (view_.VesselLayer >= 0) fcad->CadClearShapes(view_.VesselLayer);
    view_.GridLayer = fcad->LayerFindByName(QString::fromLatin1(kGridLayerName));
    if (view_.GridLayer >= 0) fcad->CadClearShapes(view_.GridLayer);
    fcad->SetLayerAction(view_.UserShapeLayer, 15);
    // EnsureLayers reopens any fixed layer the file lacked.
    EnsureLayers();
}

namespace {

QString DrawingNotSavedText(const QString& file, const QString& reason) {
    return QStringLiteral("The drawing could not be saved: ") + file + QLatin1Char('\n') + reason;
}

} // namespace

bool TSondaraMainWindow::WriteDrawing(const QString& file, QString* error) {
    // Vessel and grid shapes are emptied before every save, so they never end up in the file.
    ClearVesselAndGrid();
    return fcad->CadSave(file, -1, error);
}

bool TSondaraMainWindow::AutoSaveDrawing(QString* name, QString* error) {
    *name = AutoSaveName(windows_.Paths(), windows_.Now());
    // name is set before the write, so a caller can name the file in its warning even when the
    // write fails; CadSave fills error.
    if (!WriteDrawing(*name, error)) {
        windows_.LogAutoEvent(QStringLiteral("Auto-save FAILED: ") + *name + QStringLiteral(" (") + *error +
                              QLatin1Char(')'));
        return false;
    }
    windows_.LogAutoEvent(QStringLiteral("Auto-saved: ") + *name);
    // Only a successful automatic save records the file for the next start.
    TIniFile(windows_.IniFileName()).WriteString(QStringLiteral("FILE"), kLastFileKey, *name);
    setWindowTitle(QStringLiteral("Varnel Sondara - ") + *name);
    return true;
}

void TSondaraMainWindow::SaveSvpMemos() {
    const TSvpWindow* svp = windows_.fSVP.get();
    // Nothing is written unless the SVP window exists and its profile is in use.
    if (!svp || !svp->UseProfile()) return;
    for (int stage = 1; stage <= 4; ++stage) {
        // Each of the four stages goes to its own file, named from the stage name and today's
        // date.
        const QString file = SvpMemoFileName(windows_.Paths(), svp->StageName(stage), windows_.Now().date());
        const QString text = svp->StageText(stage);
        // Empty text gives no lines rather than one empty line; any other text is split on LF.
        const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        if (!SaveLinesToFile(file, lines))
            Warn(QStringLiteral("The sound velocity file could not be saved: ") + file);
    }
}

void TSondaraMainWindow::Save1Click() {
    QString name, reason;
    // A failed drawing save brings a warning, and the SVP memos are still saved.
    if (!AutoSaveDrawing(&name, &reason)) Warn(DrawingNotSavedText(name, reason));
    SaveSvpMemos();
}

QString TSondaraMainWindow::AskDrawingFileName() {
    TFileDialog dialog{QStringLiteral("Dialog Save"), kDrawingFilter, QStringLiteral("vqz"),
                       windows_.Paths().DrawingFolder};
    // An empty string means the dialog was cancelled.
    return dialog.Execute(this, true, windows_.Dialogs()) ? dialog.FileName : QString();
}

bool TSondaraMainWindow::SaveDrawingAs(const QString& file, QString* error) {
    if (!WriteDrawing(file, error)) {
        windows_.LogAutoEvent(QStringLiteral("Save As FAILED: ") + file + QStringLiteral(" (") + *error +
                              QLatin1Char(')'));
        return false;
    }
    // Unlike the automatic save, Save As puts the file in angle brackets in the caption and does
    // not record it under FILE.
    setWindowTitle(QStringLiteral("Varnel Sondara  <") + file + QLatin1Char('>'));
    windows_.LogAutoEvent(QStringLiteral("Saved As: ") + file);
    return true;
}

void TSondaraMainWindow::SaveAs1Click() {
    const QString file = AskDrawingFileName();
    if (file.isEmpty()) return;
    QString reason;
    if (!SaveDrawingAs(file, &reason)) Warn(DrawingNotSavedText(file, reason));
}

// Returns false only when the user picks Cancel; a saved drawing or an accepted loss returns true.
bool TSondaraMainWindow::SaveDrawingAtClose() {
    QString file, reason;
    bool saved = AutoSaveDrawing(&file, &reason);
    // After a terminate signal nobody is asked: the failure stays in the event log.
    while (!saved && !TerminateRequested()) {
        // Example: the automatic save fails and Yes opens a file dialog. Cancelling that dialog
        // asks the question again, a name that saves ends the loop, and No logs the loss and lets
        // the close go on.
        const int answer = windows_.Dialogs().MessageDlg(
            this,
            DrawingNotSavedText(file, reason) +
                QStringLiteral("\n\nSave the drawing elsewhere before closing?\nYes: choose another file. "
                               "No: close without saving (the drawing is lost). Cancel: keep Sondara open."),
            TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel);
        if (TerminateRequested() || answer == mrNo) {
            windows_.LogAutoEvent(QStringLiteral("Closed without saving the drawing"));
            break;
        }
        // Any answer other than Yes or No, such as Cancel or closing the box, keeps the program
        // open.
        if (answer != mrYes) return false;
        const QString chosen = AskDrawingFileName();
        // A cancelled file dialog leads back to the question.
        if (chosen.isEmpty()) continue;
        file = chosen;
        saved = SaveDrawingAs(file, &reason);
        // The next start continues with this drawing, as with the automatic save's.
        if (saved) TIniFile(windows_.IniFileName()).WriteString(QStringLiteral("FILE"), kLastFileKey, file);
    }
    // The SVP memos are saved whether or not the drawing was.
    SaveSvpMemos();
    return true;
}

void TSondaraMainWindow::Import1Click() {
    // The layer keeper is made before the dialog, so a cancelled import also ends with the layer
    // restored.
    const TDrawingLayerKept drawingLayer(*fcad, view_.UserShapeLayer);
    const QString file = windows_.Dialogs().OpenFileName(
        this, QStringLiteral("Dialog Open"), windows_.Paths().DayFolder, QtFileFilter(kDxfFilter));
    if (!file.isEmpty()) {
        QFile probe(file);
        // isFile turns away folders, and the probe open checks that the file can be read before
        // DXFLoad gets it.
        const bool readable = QFileInfo(file).isFile() && probe.open(QIODevice::ReadOnly);
        probe.close();
        bool loaded = false;
        if (!readable) {
            Warn(QStringLiteral("The file could not be read: ") + file);
        } else {
            QString message;
            loaded = DXFLoad(*fcad, file, &message);
            // The import's summary or failure goes to the message window, so an import left to run
            // unattended does not wait for a click.
            if (!message.isEmpty()) {
                if (windows_.FMsg)
                    windows_.FMsg->ShowLine(message);
                else
                    windows_.Dialogs().ShowMessage(this, message);
            }
        }
        // Every chosen file is logged, as imported or as failed.
        windows_.LogAutoEvent(
            (loaded ? QStringLiteral("Imported DXF: ") : QStringLiteral("Import FAILED: ")) + file);
    }
    // Runs even when the dialog was cancelled, since an import may add or renumber layers.
    EnsureLayers();
}

void TSondaraMainWindow::Export1Click() {
    TFileDialog dialog{QStringLiteral("Dialog Save"), kDxfFilter, QStringLiteral("dxf"),
                       windows_.Paths().DayFolder};
    // The dialog opens in the day folder; a cancelled dialog writes nothing.
    if (!dialog.Execute(this, true, windows_.Dialogs())) return;
    const QString file = dialog.FileName;
    if (!DXFSave(*fcad, file)) Warn(QStringLiteral("The drawing could not be saved: ") + file);
}

// ---------------------------------------------------------------------------------------------------
// Program commands of this issue

void TSondaraMainWindow::About1Click() {
    // Shown modally.
    windows_.formAbout->exec();
}

void TSondaraMainWindow::Exit1Click() {
    // close() leads to closeEvent, whose close query makes its own automatic save after this one.
    Save1Click();
    close();
}

// The windows object's ways into the main window: the other windows reach the chart and its actions
// only through these.
TVarnelCanvas* TSondaraWindows::Canvas() const {
    // Each forwarder here does nothing, or returns an empty value, while there is no main window.
    return FNav ? FNav->fcad : nullptr;
}

QWidget* TSondaraWindows::MainWidget() const {
    return FNav.get();
}

std::optional<QPoint> TSondaraWindows::FirstStartPlace(const QWidget& window) const {
    return FNav ? FNav->FirstStartPlace(window) : std::nullopt;
}

bool TSondaraWindows::TurkishChosen() const {
    // With no main window, Turkish counts as chosen.
    return !FNav || FNav->TurkishChosen();
}

void TSondaraWindows::SaveDrawing() {
    if (FNav) FNav->Save1Click();
}

void TSondaraWindows::ZoomIn() {
    if (FNav) FNav->ZoominClick();
}

void TSondaraWindows::ZoomOut() {
    if (FNav) FNav->ZoomoutClick();
}

void TSondaraWindows::ShowRealtimeState(bool recording) {
    if (FNav) FNav->ShowRealtimeState(recording);
}

void TSondaraWindows::EndCanvasDrawing() {
    if (FNav) FNav->EndCanvasDrawing();
}

int TSondaraWindows::OpenEmptyLayer(const QString& name) {
    // -1 when there is no main window, the same value as a layer that was never opened.
    return FNav ? FNav->OpenEmptyLayer(name) : -1;
}

void TSondaraWindows::ShowChartOnly(bool chartOnly) {
    if (FNav) FNav->ShowChartOnly(chartOnly);
}

} // namespace varnel
