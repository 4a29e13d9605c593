/*
 * Builds the main window of the geodetic and echo-sounder tools and drives its life cycle. The
 * constructor makes the toolbar menus, the tray icon, the tab pages and their connections, then
 * the status bar. Each show made by the program runs the numbered show steps. A close request
 * saves the settings, then either lets the window close or hides it to the tray. The commands
 * connected here run through Guarded or GuardedSlot with the dialogs object of windows_. An event
 * filter on the page widgets and grids keeps the left panels at half width and the grid columns
 * fitted.
 */
#include "calculator/MainWindow.h"

#include "calculator/AboutWindow.h"
#include "calculator/ClipboardWindow.h"
#include "calculator/DatumWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/NumberFormats.h"
#include "calculator/StringGrid.h"
#include "calculator/UnitsWindow.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/TerminateSignal.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace varnel {

namespace {

// The tray's tool tip and the title of its balloon.
const QString kTrayTitle = QStringLiteral("Varnel Meridane");
const QString kBalloon = QStringLiteral(
    "I am hiding myself here for the safety of your data.  You can disable this future from the main menu. "
    "To close, use the right click menu.");

} // namespace

// windows_ is held as a reference, so the windows object must outlive this window.
TMeridaneMainWindow::TMeridaneMainWindow(TMeridaneWindows& windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows) {
    setObjectName(QStringLiteral("GeoForm"));
    setWindowTitle(QStringLiteral("Varnel Meridane + Echolant"));
    resize(902, 531);
    // The build steps create the toolbar, the tray and the pages before the connecting steps.
    // BuildPages also installs the event filter on the widgets whose left panels TabDatumResize
    // halves.
    BuildMenus();
    BuildTray();
    BuildPages();
    ConnectFitting();
    SetUpLogPages();
    ConnectConversions();
    ConnectBatchButtons();
    BuildGridCommands();
    // Three fixed-width panels of 250, 88 and 500 pixels; StatusText and SetStatusText reach them
    // by index 0 to 2.
    Status = new QStatusBar(this);
    const int widths[] = {250, 88, 500};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[static_cast<size_t>(i)] = new TStatusText;
        statusPanels_[static_cast<size_t>(i)]->setFixedWidth(widths[i]);
        Status->addWidget(statusPanels_[static_cast<size_t>(i)]);
    }
    setStatusBar(Status);
    ConnectSettingsAndDatums();
    // FormCreate, which sets the number formats, runs last, after every widget exists.
    FormCreate();
}

TMeridaneMainWindow::~TMeridaneMainWindow() = default;

void TMeridaneMainWindow::BuildMenus() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(25);
    ToolBar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // Each top menu is a text-only tool button on ToolBar1 that opens its menu as soon as it is
    // pressed (InstantPopup).
    const auto menuButton = [this](QMenu*& menu, const char* name, const QString& caption) {
        menu = new QMenu(caption, this);
        menu->setObjectName(QString::fromLatin1(name));
        auto* b = new QToolButton(ToolBar1);
        b->setText(caption);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(50, 19);
        ToolBar1->addWidget(b);
    };
    // Adds an action and, when a handler is given, connects it through GuardedSlot. With nullptr
    // the action is left unconnected here, as for the purge and the datum-file items.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (TMeridaneMainWindow::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this,
                    GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
        return a;
    };

    menuButton(File1, "File1", QStringLiteral("File"));
    // The purge of the conversion grids is connected with the grids' commands.
    PurgeTransformationCells1 =
        item(File1, "PurgeTransformationCells1", QStringLiteral("Purge Transformation Cells"), nullptr);
    File1->addSeparator();
    Exit2 = item(File1, "Exit2", QStringLiteral("Exit"), &TMeridaneMainWindow::Exit1Click);

    menuButton(ToolsMenu, "ools2", QStringLiteral("Tools"));
    EarthCenteredEarthFixedCoordinateTransformation1 =
        item(ToolsMenu, "EarthCenteredEarthFixedCoordinateTransformation1",
             QStringLiteral("Earth Centered Earth Fixed"),
             &TMeridaneMainWindow::EarthCenteredEarthFixedCoordinateTransformation1Click);
    DatumTransformation2 = item(ToolsMenu, "DatumTransformation2", QStringLiteral("Ellipsoidal Datum"),
                                &TMeridaneMainWindow::DatumTransformation2Click);
    UTMTransformation1 = item(ToolsMenu, "UTMTransformation1", QStringLiteral("Transverse Mercator"),
                              &TMeridaneMainWindow::UTMTransformation1Click);
    XYZTransformation1 = item(ToolsMenu, "XYZTransformation1", QStringLiteral("3-D Coordinates Frame "),
                              &TMeridaneMainWindow::XYZTransformation1Click);
    ToolsMenu->addSeparator();
    N2DAffneTransformation1 = item(ToolsMenu, "N2DAffneTransformation1", QStringLiteral("2-D Affine"),
                                   &TMeridaneMainWindow::N2DAffneTransformation1Click);
    HelmertTransformation2D1 = item(ToolsMenu, "HelmertTransformation2D1", QStringLiteral("2-D Similarity "),
                                    &TMeridaneMainWindow::HelmertTransformation2D1Click);
    InverseCoordinateFrameCalculation1 = item(ToolsMenu, "InverseCoordinateFrameCalculation1",
                                              QStringLiteral("3-D Transformation Parameters Estimation"),
                                              &TMeridaneMainWindow::InverseCoordinateFrameCalculation1Click);
    ToolsMenu->addSeparator();
    GeoreferencigImage1 = item(ToolsMenu, "GeoreferencigImage1", QStringLiteral("Image Map Referencing "),
                               &TMeridaneMainWindow::GeoreferencigImage1Click);
    ToolsMenu->addSeparator();
    Clipboard1 =
        item(ToolsMenu, "Clipboard1", QStringLiteral("Clipboard..."), &TMeridaneMainWindow::Clipboard1Click);
    ToolsMenu->addSeparator();

    menuButton(SettingsMenu, "ools1", QStringLiteral("Settings"));
    DatumTransformation1 = item(SettingsMenu, "DatumTransformation1", QStringLiteral("Datum..."),
                                &TMeridaneMainWindow::DatumTransformation1Click);
    SettingsMenu->addSeparator();
    // Opening datum files is connected by the datum definitions' code.
    OpenSourceDatum1 =
        item(SettingsMenu, "OpenSourceDatum1", QStringLiteral("Open Source Datum..."), nullptr);
    OpenTargetDatum1 =
        item(SettingsMenu, "OpenTargetDatum1", QStringLiteral("Open Target Datum..."), nullptr);
    SettingsMenu->addSeparator();
    Presicion1 = item(SettingsMenu, "Presicion1", QStringLiteral("Output Presicion..."),
                      &TMeridaneMainWindow::Presicion1Click);
    SettingsMenu->addSeparator();
    // A checkable item: the menu toggles the check, then CloseToTray1Click stores the new state.
    CloseToTray1 = item(SettingsMenu, "CloseToTray1", QStringLiteral("Close To Tray"),
                        &TMeridaneMainWindow::CloseToTray1Click);
    CloseToTray1->setCheckable(true);
    // Checked by default: closing hides to the tray until the option is cleared.
    CloseToTray1->setChecked(true);

    menuButton(Help2, "Help2", QStringLiteral("Help"));
    Contents1 = item(Help2, "Contents1", QStringLiteral("Varnel Meridane Help"),
                     &TMeridaneMainWindow::Contents1Click);
    Help2->addSeparator();
    About1 =
        item(Help2, "About1", QStringLiteral("About Varnel Meridane..."), &TMeridaneMainWindow::About1Click);
}

void TMeridaneMainWindow::BuildTray() {
    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    TrayIcon1->setToolTip(kTrayTitle);
    menuTray = new QMenu(this);
    menuTray->setObjectName(QStringLiteral("menuTray"));
    Show1 = menuTray->addAction(QStringLiteral("Show Varnel Meridane"));
    Show1->setObjectName(QStringLiteral("Show1"));
    menuTray->addSeparator();
    Help1 = menuTray->addAction(QStringLiteral("Show Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setCheckable(true); // toggles its check each time it is chosen
    menuTray->addSeparator();
    Exit1 = menuTray->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Show1, &QAction::triggered, this, GuardedSlot(windows_.Dialogs(), [this] { Show1Click(); }));
    connect(Help1, &QAction::triggered, this, GuardedSlot(windows_.Dialogs(), [this] { Help1Click(); }));
    connect(Exit1, &QAction::triggered, this, GuardedSlot(windows_.Dialogs(), [this] { Exit1Click(); }));
    TrayIcon1->setContextMenu(menuTray);
    // The icon is shown at start. Show1Click hides it, and FormCloseQuery shows it again when the
    // window goes to the tray.
    TrayIcon1->show();
}

void TMeridaneMainWindow::BuildPages() {
    TabDatum = new QTabWidget(this);
    TabDatum->setObjectName(QStringLiteral("TabDatum"));
    setCentralWidget(TabDatum);
    BuildEcefPage();
    BuildDatumPage();
    BuildTransverseMercatorPage();
    BuildCoordinateFramePage();
    BuildAffinePage();
    BuildSimilarityPage();
    BuildEstimationPage();
    BuildEcholantPage();
    BuildDepthPage();

    // tabBarClicked reports -1 for a click off the tabs, which TabDatumChange ignores.
    connect(TabDatum->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int index) { Guarded(windows_.Dialogs(), [&] { TabDatumChange(index); }); });
    // The panels are halved whenever a page holding them gets its size.
    for (QWidget* left : {ecefPage.leftPanel, datumPage.leftPanel, tmPage.leftPanel, xyzPage.leftPanel,
                          affinePage.leftPanel, similarityPage.leftPanel})
        left->parentWidget()->installEventFilter(this);
}

// ---- start, show steps, close request ----

void TMeridaneMainWindow::FormCreate() {
    SetNumberFormats();
}

const std::vector<TMeridaneMainWindow::TShowStep>& TMeridaneMainWindow::ShowSteps() {
    // The table is built once and shared. The steps run in the vector's order, with the restore
    // steps between OpenSettingsFile (2) and CloseSettingsFile (14); the numbers are only
    // reported.
    static const std::vector<TShowStep> steps = {
        {1, &TMeridaneMainWindow::RegenerateCells1Click},
        {2, &TMeridaneMainWindow::OpenSettingsFile},
        {3, &TMeridaneMainWindow::CaptionAffineLabels},
        {4, &TMeridaneMainWindow::RestoreAffine},
        {5, &TMeridaneMainWindow::CaptionSimilarityLabels},
        {6, &TMeridaneMainWindow::RestoreSimilarity},
        {7, &TMeridaneMainWindow::RestoreDatums},
        {8, &TMeridaneMainWindow::RestoreTmParameters},
        {9, &TMeridaneMainWindow::RestoreDatumNames},
        {10, &TMeridaneMainWindow::RestoreTransformedValues},
        {11, &TMeridaneMainWindow::RestorePageControl},
        {12, &TMeridaneMainWindow::RestoreCloseToTray},
        {13, &TMeridaneMainWindow::RestoreEcholant},
        {14, &TMeridaneMainWindow::CloseSettingsFile},
        {15, &TMeridaneMainWindow::ColorDatumChoosers},
        {16, &TMeridaneMainWindow::WriteEstimationHeader},
    };
    return steps;
}

void TMeridaneMainWindow::FormShow() {
    for (const TShowStep& step : ShowSteps()) {
        // OnShowStep, when set, hears each step's number before the step runs, so after an error
        // it names the last step begun.
        if (OnShowStep) OnShowStep(step.number);
        (this->*step.run)();
    }
}

void TMeridaneMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only a show by the program (start, "Show Varnel Meridane") runs the steps; the window
    // system's show of a restored minimised window would wipe the grids.
    if (!event->spontaneous()) Guarded(windows_.Dialogs(), [this] { FormShow(); });
}

void TMeridaneMainWindow::closeEvent(QCloseEvent* event) {
    bool canClose = false; // an error in the close request keeps the window
    Guarded(windows_.Dialogs(), [&] {
        bool proceed = true;
        // proceed starts true; FormCloseQuery clears it only when the window goes to the tray.
        FormCloseQuery(proceed);
        canClose = proceed;
    });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TMeridaneMainWindow::FormCloseQuery(bool& canClose) {
    // The settings are written first, hide or close; a failed write is reported and the close goes on.
    SaveSettings();
    // At the end of the session (a terminate signal) the program ends whatever the option says.
    if (!CloseToTray1->isChecked() || TerminateRequested()) return;
    // The balloon shows on every hide to the tray, and BalloonShown is emitted each time.
    TrayIcon1->show();
    TrayIcon1->showMessage(kTrayTitle, kBalloon, QSystemTrayIcon::Information);
    emit BalloonShown();
    // Without a tray there would be no way back to a hidden window: minimise instead.
    if (windows_.Dialogs().SystemTrayAvailable())
        hide();
    else
        showMinimized();
    // The program keeps running; closeEvent then ignores the event.
    canClose = false;
}

void TMeridaneMainWindow::Exit1Click() {
    // Unchecking makes the following FormCloseQuery skip the tray branch, so close() lets the
    // window close.
    CloseToTray1->setChecked(false); // for this run only; the stored state stays
    close();
}

void TMeridaneMainWindow::Show1Click() {
    if (isHidden()) {
        // A hidden window comes back maximised. A minimised one loses only its minimised flag,
        // gains maximised and is activated, and a window already shown is left as it is.
        showMaximized();
    } else if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        activateWindow();
    }
    // The tray icon goes away in every case, until the next hide to the tray.
    TrayIcon1->hide();
}

void TMeridaneMainWindow::ConnectClick(QPushButton* button, void (TMeridaneMainWindow::*handler)()) {
    // Buttons get the same guarded call as the menu items.
    connect(button, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
}

// ---- help ----

void TMeridaneMainWindow::OpenHelpDocument(const QString& relativePath) {
    // Help paths are relative to the program folder; a missing file is reported and nothing is
    // opened.
    const QString path = QDir(windows_.Environment.programFolder).filePath(relativePath);
    if (!QFileInfo::exists(path)) {
        windows_.Dialogs().MessageDlg(this,
                                      QStringLiteral("The help document \"%1\" was not found.").arg(path),
                                      TMsgDlgType::mtError, mbOK);
        return;
    }
    windows_.Dialogs().OpenDocument(path);
}

void TMeridaneMainWindow::Contents1Click() {
    OpenHelpDocument(QStringLiteral("help/ZDR_EN.pdf"));
}

void TMeridaneMainWindow::Help1Click() {
    OpenHelpDocument(QStringLiteral("Varnel Meridane.chm"));
}

void TMeridaneMainWindow::TabDatumChange(int index) {
    // The help context follows the tab: tab 0 gives 30, tab 3 gives 60.
    if (index >= 0) helpContext_ = 30 + 10 * index;
}

// ---- menus ----

void TMeridaneMainWindow::About1Click() {
    // About and Datum open modally with exec; Output Precision and Clipboard open without blocking
    // and are raised when already open.
    windows_.formAbout->exec();
}

void TMeridaneMainWindow::DatumTransformation1Click() {
    windows_.fd->exec();
}

void TMeridaneMainWindow::Presicion1Click() {
    windows_.FormUnits->show();
    windows_.FormUnits->raise();
}

void TMeridaneMainWindow::Clipboard1Click() {
    windows_.fc->show();
    windows_.fc->raise();
}

void TMeridaneMainWindow::EarthCenteredEarthFixedCoordinateTransformation1Click() {
    // Tabs are chosen by their position in TabDatum: index 0 here, up to 7 for
    // GeoreferencigImage1Click.
    TabDatum->setCurrentIndex(0);
}
void TMeridaneMainWindow::DatumTransformation2Click() {
    TabDatum->setCurrentIndex(1);
}
void TMeridaneMainWindow::UTMTransformation1Click() {
    TabDatum->setCurrentIndex(2);
}
void TMeridaneMainWindow::XYZTransformation1Click() {
    TabDatum->setCurrentIndex(3);
}
void TMeridaneMainWindow::N2DAffneTransformation1Click() {
    TabDatum->setCurrentIndex(4);
}
void TMeridaneMainWindow::HelmertTransformation2D1Click() {
    TabDatum->setCurrentIndex(5);
}
void TMeridaneMainWindow::InverseCoordinateFrameCalculation1Click() {
    TabDatum->setCurrentIndex(6);
}
void TMeridaneMainWindow::GeoreferencigImage1Click() {
    TabDatum->setCurrentIndex(7);
}

// ---- layout ----

void TMeridaneMainWindow::TabDatumResize() {
    // Each left panel takes half its parent's width, rounded down: 901 gives 450.
    for (QWidget* left : {ecefPage.leftPanel, datumPage.leftPanel, tmPage.leftPanel, xyzPage.leftPanel,
                          affinePage.leftPanel, similarityPage.leftPanel})
        left->setFixedWidth(left->parentWidget()->width() / 2);
}

QString TMeridaneMainWindow::StatusText(int panel) const {
    // An index outside 0 to 2 gives the empty text, and SetStatusText ignores such an index.
    return panel >= 0 && panel < 3 ? statusPanels_[static_cast<size_t>(panel)]->text() : QString();
}

void TMeridaneMainWindow::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 3) statusPanels_[static_cast<size_t>(panel)]->setText(text);
}

bool TMeridaneMainWindow::event(QEvent* event) {
    // The long hint of the control under the mouse goes to the first panel.
    if (event->type() == QEvent::StatusTip) {
        SetStatusText(0, static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true ends the tip here, so the base class does not handle it.
        return true;
    }
    return QMainWindow::event(event);
}

bool TMeridaneMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Watched: the six widgets that hold a left and a right panel, the grids (their columns share
    // the width whenever they are resized) and the pages (their grids refit when shown).
    if (auto* grid = qobject_cast<TStringGrid*>(watched)) {
        // A grid's resize refits its columns and returns here, so it does not also run
        // TabDatumResize.
        if (event->type() == QEvent::Resize) FitGridColumns(grid);
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show)
        Guarded(windows_.Dialogs(), [this, watched] { FitColumnsOnShow(watched); });
    if (event->type() == QEvent::Resize) Guarded(windows_.Dialogs(), [this] { TabDatumResize(); });
    return QMainWindow::eventFilter(watched, event);
}

} // namespace varnel
