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
#include "platform/WindowFit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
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
#include <QVBoxLayout>

namespace {

const QString kTrayTitle = QStringLiteral("Varnel Meridane");
const QString kBalloon = QStringLiteral(
    "I am hiding myself here for the safety of your data.  You can disable this future from the main menu. "
    "To close, use the right click menu.");

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* Edit(const char* name, const QString& text = QString()) {
    auto* e = Named(new QLineEdit(text), name);
    return e;
}

QPushButton* Button(const char* name, const QString& caption, const QString& hint = QString()) {
    auto* b = Named(new QPushButton(caption), name);
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setStatusTip(hint);
    }
    return b;
}

QLabel* Label(const char* name, const QString& caption = QString()) {
    return Named(new QLabel(caption), name);
}

// A white value label, as the fitted and estimated parameters are shown.
QLabel* ValueLabel(const char* name, const QString& caption = QString()) {
    QLabel* l = Label(name, caption);
    varnel::PaintBackground(l, Qt::white);
    l->setMinimumWidth(120);
    return l;
}

QCheckBox* Check(const char* name, const QString& caption, bool checked, bool enabled = true) {
    auto* c = Named(new QCheckBox(caption), name);
    c->setChecked(checked);
    c->setEnabled(enabled);
    return c;
}

QGroupBox* Group(const char* name, const QString& caption) {
    return Named(new QGroupBox(caption), name);
}

QPlainTextEdit* Memo(const char* name, const QString& hint) {
    auto* m = Named(new QPlainTextEdit, name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setToolTip(hint);
    m->setStatusTip(hint);
    return m;
}

QComboBox* List(const char* name, const QStringList& items, const QString& text) {
    auto* c = Named(new QComboBox, name);
    c->setEditable(true);
    c->addItems(items);
    c->setEditText(text);
    return c;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

// A datum chooser in its "Datum Name" group.
QGroupBox* ChooserGroup(QLineEdit*& chooser, const char* name) {
    chooser = Edit(name, varnel::kChooserResetText);
    chooser->setReadOnly(true);
    chooser->setCursor(Qt::PointingHandCursor);
    chooser->setToolTip(QStringLiteral("Toggle datum name"));
    chooser->setStatusTip(QStringLiteral("Toggle datum name"));
    QGroupBox* g = Group("", QStringLiteral("Datum Name"));
    (new QVBoxLayout(g))->addWidget(chooser);
    return g;
}

struct TField {
    QLineEdit*& edit;
    const char* name;
    const char* caption;
    const char* unit;
};

// A coordinate group: one row per field (caption, edit, unit label), and a button row on top.
QGroupBox* CoordinateGroup(const QString& caption, std::initializer_list<TField> fields,
                           std::initializer_list<QWidget*> buttons) {
    QGroupBox* g = Group("", caption);
    auto* v = new QVBoxLayout(g);
    v->addLayout(Row(buttons));
    auto* grid = new QGridLayout;
    int r = 0;
    for (const TField& f : fields) {
        f.edit = Edit(f.name);
        grid->addWidget(new QLabel(QString::fromLatin1(f.caption)), r, 0);
        grid->addWidget(f.edit, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(f.unit)), r, 2);
        ++r;
    }
    v->addLayout(grid);
    return g;
}

// The group box a conversion grid is created into, with the grid's buttons above it.
QGroupBox* GridGroup(QGroupBox*& box, const char* name, const QString& caption,
                     std::initializer_list<QWidget*> buttons) {
    box = Group(name, caption);
    auto* v = new QVBoxLayout(box);
    v->addLayout(Row(buttons));
    return box;
}

// A control-point grid of the fitting pages: white, columns of 50, rows of 20, column moving.
TStringGrid* ControlPointGrid(const char* name, int columns, int helpContext) {
    auto* g = Named(new TStringGrid(nullptr, columns, 4), name);
    g->SetColor(varnel::clWhite);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColMoving(true);
    g->SetHelpContext(helpContext);
    g->setToolTip(QStringLiteral("Right click to open the control  point file"));
    g->setStatusTip(g->toolTip());
    return g;
}

QWidget* TwoPanels(QWidget* page, QWidget*& left, const char* leftName, QWidget*& right,
                   const char* rightName) {
    left = Named(new QWidget, leftName);
    right = Named(new QWidget, rightName);
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left);
    h->addWidget(right, 1);
    return page;
}

// Captions and hints the pages share.
const QString kGeographic = QStringLiteral("Geographic coordinates");
const QString kEcefCaption = QStringLiteral("ECEF Coordinates");
const QString kEllipsoidal = QStringLiteral("Ellipsoidal Coordinates");
const QString kToggleHint = QStringLiteral("Toggle between DMS DM D");
const QString kFileHint = QStringLiteral("Open a coordinate file");
const QString kSaveHint = QStringLiteral("Save the table as a text file");
const QString kRenumberHint = QStringLiteral("Renumerate point IDs");
const QString kCommonPoints = QStringLiteral("Coordinates of Common Points in SOURCE and TARGET system");
const QString kParameters = QStringLiteral("Transformation parameters");

// A page of the tabs, named and captioned.
QWidget* AddPage(QTabWidget* tabs, QWidget*& page, const char* name, const QString& caption) {
    page = Named(new QWidget, name);
    tabs->addTab(page, caption);
    return page;
}

// The parts one under another, the last one taking the spare height.
void StackPanel(QWidget* p, std::initializer_list<QWidget*> parts) {
    auto* v = new QVBoxLayout(p);
    for (QWidget* w : parts)
        v->addWidget(w);
    v->setStretch(static_cast<int>(parts.size()) - 1, 1);
}

// A fitting page: the control points and the parameters above, the source and target panels below.
void FitPage(QWidget* p, QWidget*& upper, const char* upperName, TStringGrid* grid, QWidget* fileButton,
             QLineEdit* fileName, QWidget* fitButton, QCheckBox* report, QGroupBox* params, QWidget*& left,
             const char* leftName, QWidget*& right, const char* rightName) {
    upper = Named(new QWidget, upperName);
    auto* u = new QHBoxLayout(upper);
    QGroupBox* g = Group("", kCommonPoints);
    auto* gv = new QVBoxLayout(g);
    gv->addLayout(Row({fileButton, fileName, fitButton, report}));
    gv->addWidget(grid, 1);
    u->addWidget(g, 1);
    u->addWidget(params);
    auto* lower = new QWidget;
    TwoPanels(lower, left, leftName, right, rightName);
    auto* v = new QVBoxLayout(p);
    v->addWidget(upper, 1);
    v->addWidget(lower, 1);
}

// Name and value labels, a row each.
void ParameterRows(QGroupBox* g, std::initializer_list<std::pair<QLabel*, QLabel*>> rows) {
    auto* grid = new QGridLayout(g);
    int r = 0;
    for (const auto& [name, value] : rows) {
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }
    grid->setRowStretch(r, 1);
}

void SidePanel(QWidget* p, QGroupBox* box) {
    (new QVBoxLayout(p))->addWidget(box);
}

// A control with its caption above it.
QWidget* Captioned(const QString& caption, QWidget* w) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption));
    v->addWidget(w);
    return box;
}

} // namespace

TMeridaneMainWindow::TMeridaneMainWindow(varnel::TMeridaneWindows& windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows) {
    setObjectName(QStringLiteral("GeoForm"));
    setWindowTitle(QStringLiteral("Varnel Meridane + Echolant"));
    resize(902, 531);
    BuildMenus();
    BuildTray();
    BuildPages();
    ConnectFitting();
    SetUpLogPages();
    ConnectConversions();
    ConnectBatchButtons();
    BuildGridCommands();
    Status = new QStatusBar(this);
    const int widths[] = {250, 88, 500};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[static_cast<size_t>(i)] = new varnel::TStatusText;
        statusPanels_[static_cast<size_t>(i)]->setFixedWidth(widths[i]);
        Status->addWidget(statusPanels_[static_cast<size_t>(i)]);
    }
    setStatusBar(Status);
    ConnectSettingsAndDatums();
    FormCreate();
}

TMeridaneMainWindow::~TMeridaneMainWindow() = default;

void TMeridaneMainWindow::BuildMenus() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(25);
    ToolBar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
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
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (TMeridaneMainWindow::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this,
                    varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
        return a;
    };

    menuButton(File1, "File1", QStringLiteral("File"));
    // The purge of the conversion grids is connected with the grids' commands.
    PurgeTransformationCells1 =
        item(File1, "PurgeTransformationCells1", QStringLiteral("Purge Transformation Cells"), nullptr);
    File1->addSeparator();
    Exit2 = item(File1, "Exit2", QStringLiteral("Exit"), &TMeridaneMainWindow::Exit1Click);

    menuButton(ools2, "ools2", QStringLiteral("Tools"));
    EarthCenteredEarthFixedCoordinateTransformation1 =
        item(ools2, "EarthCenteredEarthFixedCoordinateTransformation1",
             QStringLiteral("Earth Centered Earth Fixed"),
             &TMeridaneMainWindow::EarthCenteredEarthFixedCoordinateTransformation1Click);
    DatumTransformation2 = item(ools2, "DatumTransformation2", QStringLiteral("Ellipsoidal Datum"),
                                &TMeridaneMainWindow::DatumTransformation2Click);
    UTMTransformation1 = item(ools2, "UTMTransformation1", QStringLiteral("Transverse Mercator"),
                              &TMeridaneMainWindow::UTMTransformation1Click);
    XYZTransformation1 = item(ools2, "XYZTransformation1", QStringLiteral("3-D Coordinates Frame "),
                              &TMeridaneMainWindow::XYZTransformation1Click);
    ools2->addSeparator();
    N2DAffneTransformation1 = item(ools2, "N2DAffneTransformation1", QStringLiteral("2-D Affine"),
                                   &TMeridaneMainWindow::N2DAffneTransformation1Click);
    HelmertTransformation2D1 = item(ools2, "HelmertTransformation2D1", QStringLiteral("2-D Similarity "),
                                    &TMeridaneMainWindow::HelmertTransformation2D1Click);
    InverseCoordinateFrameCalculation1 = item(ools2, "InverseCoordinateFrameCalculation1",
                                              QStringLiteral("3-D Transformation Parameters Estimation"),
                                              &TMeridaneMainWindow::InverseCoordinateFrameCalculation1Click);
    ools2->addSeparator();
    GeoreferencigImage1 = item(ools2, "GeoreferencigImage1", QStringLiteral("Image Map Referencing "),
                               &TMeridaneMainWindow::GeoreferencigImage1Click);
    ools2->addSeparator();
    Clipboard1 =
        item(ools2, "Clipboard1", QStringLiteral("Clipboard..."), &TMeridaneMainWindow::Clipboard1Click);
    ools2->addSeparator();

    menuButton(ools1, "ools1", QStringLiteral("Settings"));
    DatumTransformation1 = item(ools1, "DatumTransformation1", QStringLiteral("Datum..."),
                                &TMeridaneMainWindow::DatumTransformation1Click);
    ools1->addSeparator();
    // Opening datum files is connected by the datum definitions' code.
    OpenSourceDatum1 = item(ools1, "OpenSourceDatum1", QStringLiteral("Open Source Datum..."), nullptr);
    OpenTargetDatum1 = item(ools1, "OpenTargetDatum1", QStringLiteral("Open Target Datum..."), nullptr);
    ools1->addSeparator();
    Presicion1 = item(ools1, "Presicion1", QStringLiteral("Output Presicion..."),
                      &TMeridaneMainWindow::Presicion1Click);
    ools1->addSeparator();
    // A checkable item: the menu toggles the check, then CloseToTray1Click stores the new state.
    CloseToTray1 =
        item(ools1, "CloseToTray1", QStringLiteral("Close To Tray"), &TMeridaneMainWindow::CloseToTray1Click);
    CloseToTray1->setCheckable(true);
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
    connect(Show1, &QAction::triggered, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { Show1Click(); }));
    connect(Help1, &QAction::triggered, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { Help1Click(); }));
    connect(Exit1, &QAction::triggered, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { Exit1Click(); }));
    TrayIcon1->setContextMenu(menuTray);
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

    connect(TabDatum->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int index) { varnel::Guarded(windows_.Dialogs(), [&] { TabDatumChange(index); }); });
    // The panels are halved whenever a page holding them gets its size.
    for (QWidget* left : {EcefPanel1, DatumPanel1, TMPanel1, XYZPanel1, AffinPanel1, SimilarityPanel1})
        left->parentWidget()->installEventFilter(this);
}

// "ECEF Trans": geographic on the left, ECEF on the right.
void TMeridaneMainWindow::BuildEcefPage() {
    TwoPanels(AddPage(TabDatum, ECEF, "ECEF", QStringLiteral("ECEF Trans")), EcefPanel1, "EcefPanel1",
              EcefPanel2, "EcefPanel2");
    BitBtn1 = Button("BitBtn1", QStringLiteral("D/DM/DMS"), kToggleHint);
    SpeedButton38 = Button("SpeedButton38", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton37 = Button("SpeedButton37", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton40 = Button("SpeedButton40", QStringLiteral("Copy"));
    SpeedButton39 = Button("SpeedButton39", QStringLiteral("Paste"));
    SpeedButton1 = Button("SpeedButton1", QStringLiteral(">>"));
    SpeedButton2 = Button("SpeedButton2", QStringLiteral("<<"));
    SpeedButton3 = Button("SpeedButton3", QStringLiteral(">>"));
    SpeedButton4 = Button("SpeedButton4", QStringLiteral("<<"));
    sGeoFileOpen3 = Button("sGeoFileOpen3", QStringLiteral("Open"), kFileHint);
    bECEFFileOpen = Button("bECEFFileOpen", QStringLiteral("Open"), kFileHint);
    Save1 = Button("Save1", QStringLiteral("Save"), kSaveHint);
    Save2 = Button("Save2", QStringLiteral("Save"), kSaveHint);
    SpeedButton67 = Button("SpeedButton67", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton68 = Button("SpeedButton68", QStringLiteral("1..n"), kRenumberHint);
    StackPanel(EcefPanel1, {ChooserGroup(Datum1, "Datum1"),
                            CoordinateGroup(kEllipsoidal,
                                            {{North, "North", "Latitude:", "d/dm/dms"},
                                             {East, "East", "Longitude:", "d/dm/dms"},
                                             {Height, "Height", "Height:", "m"}},
                                            {BitBtn1, SpeedButton38, SpeedButton37, SpeedButton1}),
                            GridGroup(Grecef01, "Grecef01", kGeographic,
                                      {sGeoFileOpen3, Save1, SpeedButton67, SpeedButton3})});
    StackPanel(
        EcefPanel2,
        {ChooserGroup(Datum2, "Datum2"),
         CoordinateGroup(
             kEcefCaption,
             {{ECEFX, "ECEFX", "X:", "m"}, {ECEFY, "ECEFY", "Y:", "m"}, {ECEFZ, "ECEFZ", "Z:", "m"}},
             {SpeedButton2, SpeedButton40, SpeedButton39}),
         GridGroup(Grecef02, "Grecef02", kEcefCaption, {SpeedButton4, bECEFFileOpen, Save2, SpeedButton68})});
}

// "Datum Trans": geographic on both sides.
void TMeridaneMainWindow::BuildDatumPage() {
    TwoPanels(AddPage(TabDatum, TabDatumTr, "TabDatumTr", QStringLiteral("Datum Trans")), DatumPanel1,
              "DatumPanel1", DatumPanel2, "DatumPanel2");
    BitBtn5 = Button("BitBtn5", QStringLiteral("D/DM/DMS"), kToggleHint);
    BitBtn8 = Button("BitBtn8", QStringLiteral("D/DM/DMS"), kToggleHint);
    SpeedButton42 = Button("SpeedButton42", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton41 = Button("SpeedButton41", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton44 = Button("SpeedButton44", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton43 = Button("SpeedButton43", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton5 = Button("SpeedButton5", QStringLiteral(">>"));
    SpeedButton6 = Button("SpeedButton6", QStringLiteral("<<"));
    SpeedButton7 = Button("SpeedButton7", QStringLiteral(">>"));
    SpeedButton8 = Button("SpeedButton8", QStringLiteral("<<"));
    sGeoFileOpen1 = Button("sGeoFileOpen1", QStringLiteral("Open"), kFileHint);
    sGeoFileOpen2 = Button("sGeoFileOpen2", QStringLiteral("Open"), kFileHint);
    Save3 = Button("Save3", QStringLiteral("Save"), kSaveHint);
    Save4 = Button("Save4", QStringLiteral("Save"), kSaveHint);
    SpeedButton69 = Button("SpeedButton69", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton70 = Button("SpeedButton70", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton64 = Button("SpeedButton64", QStringLiteral("KMZ"));
    StackPanel(DatumPanel1, {ChooserGroup(Datum3, "Datum3"),
                             CoordinateGroup(kEllipsoidal,
                                             {{North1, "North1", "Latitude:", "d/dm/dms"},
                                              {East1, "East1", "Longitude:", "d/dm/dms"},
                                              {Height1, "Height1", "Height:", "m"}},
                                             {BitBtn5, SpeedButton42, SpeedButton41, SpeedButton5}),
                             GridGroup(Grdatum01, "Grdatum01", kGeographic,
                                       {sGeoFileOpen1, Save3, SpeedButton69, SpeedButton64, SpeedButton7})});
    StackPanel(DatumPanel2, {ChooserGroup(Datum4, "Datum4"),
                             CoordinateGroup(kEllipsoidal,
                                             {{North2, "North2", "Latitude:", "d/dm/dms"},
                                              {East2, "East2", "Longitude:", "d/dm/dms"},
                                              {Height2, "Height2", "Height:", "m"}},
                                             {SpeedButton6, BitBtn8, SpeedButton44, SpeedButton43}),
                             GridGroup(Grdatum02, "Grdatum02", kGeographic,
                                       {SpeedButton8, sGeoFileOpen2, Save4, SpeedButton70})});
}

// "TM/UTM/GK Trans": geographic on the left, the Transverse Mercator grid on the right.
void TMeridaneMainWindow::BuildTransverseMercatorPage() {
    TwoPanels(AddPage(TabDatum, TabUTM, "TabUTM", QStringLiteral("TM/UTM/GK Trans")), TMPanel1, "TMPanel1",
              TMPanel2, "TMPanel2");
    BitBtn9 = Button("BitBtn9", QStringLiteral("D/DM/DMS"), kToggleHint);
    SpeedButton24 = Button("SpeedButton24", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton25 = Button("SpeedButton25", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton36 = Button("SpeedButton36", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton35 = Button("SpeedButton35", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton9 = Button("SpeedButton9", QStringLiteral(">>"));
    SpeedButton10 = Button("SpeedButton10", QStringLiteral("<<"));
    SpeedButton11 = Button("SpeedButton11", QStringLiteral(">>"));
    SpeedButton12 = Button("SpeedButton12", QStringLiteral("<<"));
    sGeoFileOpen = Button("sGeoFileOpen", QStringLiteral("Open"), kFileHint);
    sUTMFileOpen = Button("sUTMFileOpen", QStringLiteral("Open"), kFileHint);
    Save5 = Button("Save5", QStringLiteral("Save"), kSaveHint);
    Save6 = Button("Save6", QStringLiteral("Save"), kSaveHint);
    SpeedButton71 = Button("SpeedButton71", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton80 = Button("SpeedButton80", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton79 = Button("SpeedButton79", QStringLiteral("KMZ"));
    GrPar = Label("GrPar", QStringLiteral("CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)"));
    GrPar->setCursor(Qt::PointingHandCursor);
    cSpacing = Check("cSpacing", QStringLiteral("Save with spacing"), false);
    eSpacing = Edit("eSpacing", QStringLiteral("0"));
    StackPanel(TMPanel1, {ChooserGroup(Datum5, "Datum5"),
                          CoordinateGroup(kEllipsoidal,
                                          {{North3, "North3", "Latitude:", "d/dm/dms"},
                                           {East3, "East3", "Longitude:", "d/dm/dms"},
                                           {Height3, "Height3", "Height:", "m"}},
                                          {BitBtn9, SpeedButton24, SpeedButton25, SpeedButton9}),
                          GridGroup(Grutm01, "Grutm01", kGeographic,
                                    {sGeoFileOpen, Save5, SpeedButton71, SpeedButton79, SpeedButton11})});
    QGroupBox* tmPoint =
        CoordinateGroup(QStringLiteral("Transverse Mercator Coordinates"),
                        {{Easting, "Easting", "Easting:", "m"}, {Northing, "Northing", "Northing:", "m"}},
                        {SpeedButton10, SpeedButton36, SpeedButton35});
    static_cast<QVBoxLayout*>(tmPoint->layout())->addWidget(GrPar);
    StackPanel(TMPanel2,
               {ChooserGroup(Datum6, "Datum6"), tmPoint,
                GridGroup(Grutm02, "Grutm02", QStringLiteral("Projected Coordinates"),
                          {SpeedButton12, sUTMFileOpen, Save6, cSpacing, eSpacing, SpeedButton80})});
}

// "3-D Coordinates Trans": ECEF on both sides.
void TMeridaneMainWindow::BuildCoordinateFramePage() {
    TwoPanels(AddPage(TabDatum, TabXYZ, "TabXYZ", QStringLiteral("3-D Coordinates Trans")), XYZPanel1,
              "XYZPanel1", XYZPanel2, "XYZPanel2");
    SpeedButton46 = Button("SpeedButton46", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton45 = Button("SpeedButton45", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton48 = Button("SpeedButton48", QStringLiteral("Copy"), QStringLiteral("Copy"));
    SpeedButton47 = Button("SpeedButton47", QStringLiteral("Paste"), QStringLiteral("Paste"));
    SpeedButton13 = Button("SpeedButton13", QStringLiteral(">>"));
    SpeedButton14 = Button("SpeedButton14", QStringLiteral("<<"));
    SpeedButton15 = Button("SpeedButton15", QStringLiteral(">>"));
    SpeedButton16 = Button("SpeedButton16", QStringLiteral("<<"));
    bECEFFileOpen1 = Button("bECEFFileOpen1", QStringLiteral("Open"), kFileHint);
    bECEFFileOpen2 = Button("bECEFFileOpen2", QStringLiteral("Open"), kFileHint);
    Save7 = Button("Save7", QStringLiteral("Save"), kSaveHint);
    Save8 = Button("Save8", QStringLiteral("Save"), kSaveHint);
    SpeedButton74 = Button("SpeedButton74", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton73 = Button("SpeedButton73", QStringLiteral("1..n"), kRenumberHint);
    StackPanel(
        XYZPanel1,
        {ChooserGroup(Datum7, "Datum7"),
         CoordinateGroup(
             kEcefCaption,
             {{ecefx2, "ecefx2", "X:", "m"}, {ecefy2, "ecefy2", "Y:", "m"}, {ecefz2, "ecefz2", "Z:", "m"}},
             {SpeedButton46, SpeedButton45, SpeedButton13}),
         GridGroup(Grxyz01, "Grxyz01", kEcefCaption, {bECEFFileOpen1, Save7, SpeedButton74, SpeedButton15})});
    StackPanel(
        XYZPanel2,
        {ChooserGroup(Datum8, "Datum8"),
         CoordinateGroup(
             kEcefCaption,
             {{ecefx3, "ecefx3", "X:", "m"}, {ecefy3, "ecefy3", "Y:", "m"}, {ecefz3, "ecefz3", "Z:", "m"}},
             {SpeedButton14, SpeedButton48, SpeedButton47}),
         GridGroup(Grxyz02, "Grxyz02", kEcefCaption, {SpeedButton16, bECEFFileOpen2, Save8, SpeedButton73})});
}

// "2-D Affine Trans": control points and parameters above, the source and target grids below.
void TMeridaneMainWindow::BuildAffinePage() {
    AffineGr = ControlPointGrid("AffineGr", 5, 210);
    SpeedButton54 =
        Button("SpeedButton54", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    AffFileName = Edit("AffFileName");
    AffFileName->setReadOnly(true);
    SpeedButton17 = Button("SpeedButton17", QStringLiteral("Calculate"));
    ChkBoxAfn = Check("ChkBoxAfn", QStringLiteral("Report"), true, false);
    affTransPar = Group("affTransPar", kParameters);
    La0 = Label("La0"), La1 = Label("La1"), La2 = Label("La2");
    Lb0 = Label("Lb0"), Lb1 = Label("Lb1"), Lb2 = Label("Lb2");
    A0 = ValueLabel("A0"), A1 = ValueLabel("A1"), A2 = ValueLabel("A2");
    B0 = ValueLabel("B0"), B1 = ValueLabel("B1"), B2 = ValueLabel("B2");
    ParameterRows(affTransPar, {{La0, A0}, {La1, A1}, {La2, A2}, {Lb0, B0}, {Lb1, B1}, {Lb2, B2}});
    FitPage(AddPage(TabDatum, Tab2DAffineParTr, "Tab2DAffineParTr", QStringLiteral("2-D Affine Trans")),
            Panel7, "Panel7", AffineGr, SpeedButton54, AffFileName, SpeedButton17, ChkBoxAfn, affTransPar,
            AffinPanel1, "AffinPanel1", AffinPanel2, "AffinPanel2");
    SpeedButton18 = Button("SpeedButton18", QStringLiteral(">>"));
    SpeedButton19 = Button("SpeedButton19", QStringLiteral("<<"));
    sUTMFileOpen1 = Button("sUTMFileOpen1", QStringLiteral("Open"), kFileHint);
    sUTMFileOpen2 = Button("sUTMFileOpen2", QStringLiteral("Open"), kFileHint);
    Save9 = Button("Save9", QStringLiteral("Save"), kSaveHint);
    Save10 = Button("Save10", QStringLiteral("Save"), kSaveHint);
    SpeedButton75 = Button("SpeedButton75", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton77 = Button("SpeedButton77", QStringLiteral("1..n"), kRenumberHint);
    SidePanel(AffinPanel1, GridGroup(Graffine01, "Graffine01", QStringLiteral("SOURCE Coordinates"),
                                     {sUTMFileOpen1, Save9, SpeedButton75, SpeedButton18}));
    SidePanel(AffinPanel2, GridGroup(Graffine02, "Graffine02", QStringLiteral("TARGET Coordinates"),
                                     {SpeedButton19, sUTMFileOpen2, Save10, SpeedButton77}));
    connect(AffFileName, &QLineEdit::textChanged, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { AffFileNameChange(); }));
}

// "2-D Similarity Trans": control points and parameters above, the source and target grids below.
void TMeridaneMainWindow::BuildSimilarityPage() {
    SimilarityGrd = ControlPointGrid("SimilarityGrd", 5, 200);
    SpeedButton53 =
        Button("SpeedButton53", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    SimilFileName = Edit("SimilFileName");
    SimilFileName->setReadOnly(true);
    SpeedButton20 = Button("SpeedButton20", QStringLiteral("Calculate"));
    ChkBoxSml = Check("ChkBoxSml", QStringLiteral("Report"), true, false);
    SimilTransParam = Group("SimilTransParam", kParameters);
    Laa0 = Label("Laa0"), Laa1 = Label("Laa1"), Lbb0 = Label("Lbb0"), Lbb1 = Label("Lbb1");
    aa0 = ValueLabel("aa0"), aa1 = ValueLabel("aa1"), bb0 = ValueLabel("bb0"), bb1 = ValueLabel("bb1");
    ParameterRows(SimilTransParam, {{Laa0, aa0}, {Laa1, aa1}, {Lbb0, bb0}, {Lbb1, bb1}});
    FitPage(AddPage(TabDatum, TabSimilarity, "TabSimilarity", QStringLiteral("2-D Similarity Trans")),
            Panel14, "Panel14", SimilarityGrd, SpeedButton53, SimilFileName, SpeedButton20, ChkBoxSml,
            SimilTransParam, SimilarityPanel1, "SimilarityPanel1", SimilarityPanel2, "SimilarityPanel2");
    SpeedButton21 = Button("SpeedButton21", QStringLiteral(">>"));
    SpeedButton22 = Button("SpeedButton22", QStringLiteral("<<"));
    sUTMFileOpen3 = Button("sUTMFileOpen3", QStringLiteral("Open"), kFileHint);
    sUTMFileOpen4 = Button("sUTMFileOpen4", QStringLiteral("Open"), kFileHint);
    Save11 = Button("Save11", QStringLiteral("Save"), kSaveHint);
    Save12 = Button("Save12", QStringLiteral("Save"), kSaveHint);
    SpeedButton76 = Button("SpeedButton76", QStringLiteral("1..n"), kRenumberHint);
    SpeedButton78 = Button("SpeedButton78", QStringLiteral("1..n"), kRenumberHint);
    SidePanel(SimilarityPanel1,
              GridGroup(Grsimilarity01, "Grsimilarity01", QStringLiteral("SOURCE Coordinates"),
                        {sUTMFileOpen3, Save11, SpeedButton76, SpeedButton21}));
    SidePanel(SimilarityPanel2,
              GridGroup(Grsimilarity02, "Grsimilarity02", QStringLiteral("TARGET Coordinates"),
                        {SpeedButton22, sUTMFileOpen4, Save12, SpeedButton78}));
    connect(SimilFileName, &QLineEdit::textChanged, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this] { SimilFileNameChange(); }));
}

// "Datum Param Estimation": ECEF control points, the WGS-84 definition and the estimated parameters.
void TMeridaneMainWindow::BuildEstimationPage() {
    AddPage(TabDatum, Tab3DRevHelmTr, "Tab3DRevHelmTr", QStringLiteral("Datum Param Estimation"));
    helmStrGrd = ControlPointGrid("helmStrGrd", 7, 190);
    SpeedButton52 =
        Button("SpeedButton52", QStringLiteral("Open"), QStringLiteral("Open the control point file"));
    SpeedButton23 = Button("SpeedButton23", QStringLiteral("Calculate"));
    Panel19 = Named(new QWidget, "Panel19");
    {
        QGroupBox* g =
            Group("", QStringLiteral("WGS-84 && LOCAL Earth Centered Eearth Fixed (ECEF) coordinates"));
        auto* gv = new QVBoxLayout(g);
        gv->addLayout(Row({SpeedButton52, SpeedButton23}));
        gv->addWidget(helmStrGrd, 1);
        (new QVBoxLayout(Panel19))->addWidget(g);
    }
    SemiM = Label("SemiM", QStringLiteral("6378137"));
    IFlat = Label("IFlat", QStringLiteral("298.257223563"));
    QGroupBox* wgs = Group("", QStringLiteral("WGS-84 definition"));
    {
        auto* grid = new QGridLayout(wgs);
        grid->addWidget(new QLabel(QStringLiteral("Semi Mj. Ax:")), 0, 0);
        grid->addWidget(SemiM, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("m")), 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Inv Flt. (1/f):")), 1, 0);
        grid->addWidget(IFlat, 1, 1);
    }
    scale = ValueLabel("scale"), rx = ValueLabel("rx"), ry = ValueLabel("ry"), rz = ValueLabel("rz");
    dx = ValueLabel("dx"), dy = ValueLabel("dy"), dz = ValueLabel("dz");
    QGroupBox* estimated = Group("", QStringLiteral("Estimated parameters"));
    ParameterRows(estimated, {{new QLabel(QStringLiteral("Scale Diff.")), scale},
                              {new QLabel(QStringLiteral("X Rotation")), rx},
                              {new QLabel(QStringLiteral("Y Rotation")), ry},
                              {new QLabel(QStringLiteral("Z Rotation")), rz},
                              {new QLabel(QStringLiteral("X Shifting")), dx},
                              {new QLabel(QStringLiteral("Y Shifting")), dy},
                              {new QLabel(QStringLiteral("Z Shifting")), dz}});
    ChkBoxHlm = Check("ChkBoxHlm", QStringLiteral("Report calculation details"), true, false);
    BitBtnHelmert = Button("BitBtnHelmert", QStringLiteral("Set As New Datum"));
    BitBtnHelmert->setEnabled(false);
    {
        auto* side = new QVBoxLayout;
        side->addWidget(wgs);
        side->addWidget(estimated);
        side->addWidget(ChkBoxHlm);
        side->addWidget(BitBtnHelmert);
        side->addStretch(1);
        auto* h = new QHBoxLayout(Tab3DRevHelmTr);
        h->addWidget(Panel19, 1);
        h->addLayout(side);
    }
}

// "Echolant": GGA and echo-sounder logs, their filters and the merge.
void TMeridaneMainWindow::BuildEcholantPage() {
    AddPage(TabDatum, HXTab, "HXTab", QStringLiteral("Echolant"));
    SpeedButton55 = Button("SpeedButton55", QStringLiteral("NMEA GGA"));
    GGAFormat = Edit("GGAFormat", QStringLiteral("$GPGGA"));
    GPSIntervalEdit = Edit("GPSIntervalEdit", QStringLiteral("1000"));
    GPSMemo = Memo("GPSMemo", QStringLiteral("Only NMEA GGA Data (file to contain GGA message only)"));
    GPSCount = Label("GPSCount", QStringLiteral("GPS Data Count: "));
    SpeedButton56 = Button("SpeedButton56", QStringLiteral("NMEA SENSOR"));
    SensorFormatString = List("SensorFormatString",
                              {QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "),
                               QStringLiteral("DBT"), QStringLiteral("DPT"), QStringLiteral("DBK"),
                               QStringLiteral("DBS"), QStringLiteral("HDT"), QStringLiteral("HXV")},
                              QStringLiteral(" 3 "));
    SonarMemo = Memo("SonarMemo", QStringLiteral("Sensor Data (any)"));
    SonarCount = Label("SonarCount", QStringLiteral("Sensor Data Count: "));
    Draft = Edit("Draft", QStringLiteral("0.00"));
    Tide = Edit("Tide", QStringLiteral("0.00"));
    SV = Edit("SV", QStringLiteral("1500.00"));
    cSVP = Check("cSVP", QStringLiteral("Use SVP"), false);
    bConvertUTM = Button("bConvertUTM", QStringLiteral("Process"));
    QStringList fixes;
    for (int q = 1; q <= 9; ++q)
        fixes << QStringLiteral(",E,%1,").arg(q);
    SpeedButton58 = Button("SpeedButton58", QStringLiteral("Clean Fix :"));
    FixKind = List("FixKind", QStringList{QStringLiteral(",,,,,")} + fixes, QStringLiteral(",,,,,"));
    SpeedButton59 = Button("SpeedButton59", QStringLiteral("Keep Fix :"));
    GoodFixKind = List("GoodFixKind", QStringList{QStringLiteral(",E,0,")} + fixes, QStringLiteral(",E,4,"));
    QStringList zeros{QStringLiteral("T,0,")};
    for (int d = 1; d <= 9; ++d)
        zeros << QStringLiteral("T,%1,0,").arg(d);
    zeros << QString();
    SpeedButton60 = Button("SpeedButton60", QStringLiteral("Clean '0' depth"));
    ZeroDepth = List("ZeroDepth", zeros, QStringLiteral("T,0,"));
    QGroupBox* gga = Group("", QStringLiteral("Date and Time Stamped NMEA GGA Log"));
    auto* gv = new QVBoxLayout(gga);
    gv->addLayout(Row({SpeedButton55, Captioned(QStringLiteral("Search String"), GGAFormat),
                       Captioned(QStringLiteral("Interval (ms)"), GPSIntervalEdit)}));
    gv->addLayout(Row({SpeedButton58, FixKind, SpeedButton59, GoodFixKind}));
    gv->addWidget(GPSMemo, 1);
    gv->addWidget(GPSCount);
    QGroupBox* sonar = Group("", QStringLiteral("Date and Time Stamped Sensor Data"));
    auto* sv = new QVBoxLayout(sonar);
    sv->addLayout(Row({SpeedButton56, Captioned(QStringLiteral("Search String"), SensorFormatString)}));
    sv->addLayout(Row({SpeedButton60, ZeroDepth}));
    sv->addWidget(SonarMemo, 1);
    sv->addWidget(SonarCount);
    QGroupBox* applies = Group("", QStringLiteral("Applies to HXV, DBT and DPT Strings"));
    auto* av = new QVBoxLayout(applies);
    av->addWidget(Captioned(QStringLiteral("Transducer draft"), Draft));
    av->addWidget(Captioned(QStringLiteral("Tide Ht."), Tide));
    av->addWidget(Captioned(QStringLiteral("SV (m/s)"), SV));
    av->addWidget(cSVP);
    av->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addWidget(applies, 1);
    side->addWidget(bConvertUTM);
    auto* h = new QHBoxLayout(HXTab);
    h->addWidget(gga, 1);
    h->addWidget(sonar, 1);
    h->addLayout(side);
}

// "Depth": ODC depth records.
void TMeridaneMainWindow::BuildDepthPage() {
    AddPage(TabDatum, HydroBox, "HydroBox", QStringLiteral("Depth"));
    SpeedButton61 = Button("SpeedButton61", QStringLiteral("Message"));
    ODCFormat = Edit("ODCFormat", QStringLiteral("M,A"));
    ODCMemo = Memo("ODCMemo", QStringLiteral("Valid ODC strings"));
    ODCCount = Label("ODCCount", QStringLiteral("Valid Data Count: "));
    ODCTide = Edit("ODCTide", QStringLiteral("0.00"));
    SpeedButtonHB = Button("SpeedButtonHB", QStringLiteral("Convert To (U)TM"));
    auto* d = new QVBoxLayout(HydroBox);
    d->addLayout(Row({SpeedButton61, Captioned(QStringLiteral("Search String"), ODCFormat),
                      Captioned(QStringLiteral("Tide Ht."), ODCTide), SpeedButtonHB}));
    d->addWidget(ODCMemo, 1);
    d->addWidget(ODCCount);
}

// ---- start, show steps, close request ----

void TMeridaneMainWindow::FormCreate() {
    varnel::SetNumberFormats();
}

const std::vector<TMeridaneMainWindow::TShowStep>& TMeridaneMainWindow::ShowSteps() {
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
        if (OnShowStep) OnShowStep(step.number);
        (this->*step.run)();
    }
}

void TMeridaneMainWindow::CaptionAffineLabels() {
    La0->setText(QStringLiteral("A0:"));
    La1->setText(QStringLiteral("A1:"));
    La2->setText(QStringLiteral("A2:"));
    Lb0->setText(QStringLiteral("B0:"));
    Lb1->setText(QStringLiteral("B1:"));
    Lb2->setText(QStringLiteral("B2:"));
}

void TMeridaneMainWindow::CaptionSimilarityLabels() {
    Laa0->setText(QStringLiteral("Xsour. orj.:"));
    Laa1->setText(QStringLiteral("Ysour. orj.:"));
    Lbb0->setText(QStringLiteral("Rotation:"));
    Lbb1->setText(QStringLiteral("Scale:"));
}

void TMeridaneMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only a show by the program (start, "Show Varnel Meridane") runs the steps; the window
    // system's show of a restored minimised window would wipe the grids.
    if (!event->spontaneous()) varnel::Guarded(windows_.Dialogs(), [this] { FormShow(); });
}

void TMeridaneMainWindow::closeEvent(QCloseEvent* event) {
    bool canClose = false; // an error in the close request keeps the window
    varnel::Guarded(windows_.Dialogs(), [&] {
        bool proceed = true;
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
    if (!CloseToTray1->isChecked() || varnel::TerminateRequested()) return;
    TrayIcon1->show();
    TrayIcon1->showMessage(kTrayTitle, kBalloon, QSystemTrayIcon::Information);
    emit BalloonShown();
    // Without a tray there would be no way back to a hidden window: minimise instead.
    if (windows_.Dialogs().SystemTrayAvailable())
        hide();
    else
        showMinimized();
    canClose = false;
}

void TMeridaneMainWindow::Exit1Click() {
    CloseToTray1->setChecked(false); // for this run only; the stored state stays
    close();
}

void TMeridaneMainWindow::Show1Click() {
    if (isHidden()) {
        showMaximized();
    } else if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        activateWindow();
    }
    TrayIcon1->hide();
}

void TMeridaneMainWindow::ConnectClick(QPushButton* button, void (TMeridaneMainWindow::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            varnel::GuardedSlot(windows_.Dialogs(), [this, handler] { (this->*handler)(); }));
}

// ---- help ----

void TMeridaneMainWindow::OpenHelpDocument(const QString& relativePath) {
    const QString path = QDir(windows_.Environment.programFolder).filePath(relativePath);
    if (!QFileInfo::exists(path)) {
        windows_.Dialogs().MessageDlg(this,
                                      QStringLiteral("The help document \"%1\" was not found.").arg(path),
                                      varnel::TMsgDlgType::mtError, varnel::mbOK);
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
    if (index >= 0) helpContext_ = 30 + 10 * index;
}

// ---- menus ----

void TMeridaneMainWindow::About1Click() {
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
    for (QWidget* left : {EcefPanel1, DatumPanel1, TMPanel1, XYZPanel1, AffinPanel1, SimilarityPanel1})
        left->setFixedWidth(left->parentWidget()->width() / 2);
}

void TMeridaneMainWindow::AffFileNameChange() {
    AffFileName->selectAll();
}

void TMeridaneMainWindow::SimilFileNameChange() {
    SimilFileName->selectAll();
}

QString TMeridaneMainWindow::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[static_cast<size_t>(panel)]->text() : QString();
}

void TMeridaneMainWindow::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 3) statusPanels_[static_cast<size_t>(panel)]->setText(text);
}

bool TMeridaneMainWindow::event(QEvent* event) {
    // The long hint of the control under the mouse goes to the first panel.
    if (event->type() == QEvent::StatusTip) {
        SetStatusText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMeridaneMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Watched: the six widgets that hold a left and a right panel, the grids (their columns share
    // the width whenever they are resized) and the pages (their grids refit when shown).
    if (auto* grid = qobject_cast<TStringGrid*>(watched)) {
        if (event->type() == QEvent::Resize) FitGridColumns(grid);
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show)
        varnel::Guarded(windows_.Dialogs(), [this, watched] { FitColumnsOnShow(watched); });
    if (event->type() == QEvent::Resize) varnel::Guarded(windows_.Dialogs(), [this] { TabDatumResize(); });
    return QMainWindow::eventFilter(watched, event);
}
