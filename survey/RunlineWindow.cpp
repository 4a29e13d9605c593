/*
 * Builds the Runline Generator dialog in code and drives the run-line workflow on the main canvas.
 * Draw Route clears earlier lines and makes the route layer current for drawing; the finished
 * route comes back through SetRoute, which generates lines at once. GenerateRunlines reads spacing
 * and length from the edits and draws the route plus cross or parallel lines from Runlines.h on
 * the run-line layer; it runs again on every edit or type change while a route is ready. Settings
 * are read from [RUNLINE] at creation and written only when Generate is pressed.
 */
#include "survey/RunlineWindow.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/WindowFit.h"
#include "survey/FormPlacement.h"
#include "survey/Runlines.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varnel {

namespace {

// The settings-file section that FormCreate reads and bGenerateClick writes.
const QString kSection = QStringLiteral("RUNLINE");
const char* const kRouteLayer = "Varnel_Route";
const char* const kRunlineLayer = "Varnel_Runlines";

} // namespace

TRunlineWindow::TRunlineWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fRunline1"));
    setWindowTitle(QStringLiteral("Runline Generator"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    auto* column = new QVBoxLayout(this);
    auto* route = new QGroupBox(QStringLiteral("Step 1: Draw Route"), this);
    auto* routeLayout = new QVBoxLayout(route);
    lRouteStatus = new QLabel(QStringLiteral("No route drawn"), route);
    lRouteStatus->setObjectName(QStringLiteral("lRouteStatus"));
    bDrawRoute = new QPushButton(QStringLiteral("Draw Route"), route);
    bDrawRoute->setObjectName(QStringLiteral("bDrawRoute"));
    routeLayout->addWidget(lRouteStatus);
    routeLayout->addWidget(bDrawRoute);
    column->addWidget(route);

    auto* spacing = new QGroupBox(QStringLiteral("Step 2: Spacing (meters)"), this);
    auto* spacingLayout = new QFormLayout(spacing);
    eSpacing = new QLineEdit(QStringLiteral("10"), spacing);
    eSpacing->setObjectName(QStringLiteral("eSpacing"));
    eLength = new QLineEdit(QStringLiteral("100"), spacing);
    eLength->setObjectName(QStringLiteral("eLength"));
    spacingLayout->addRow(QStringLiteral("Spacing"), eSpacing);
    spacingLayout->addRow(QStringLiteral("Length"), eLength);
    column->addWidget(spacing);

    auto* type = new QGroupBox(QStringLiteral("Step 3: Line Type"), this);
    auto* typeLayout = new QVBoxLayout(type);
    rbPerpendicular = new QRadioButton(QStringLiteral("Perpendicular"), type);
    rbPerpendicular->setObjectName(QStringLiteral("rbPerpendicular"));
    rbPerpendicular->setChecked(true);
    rbParallel = new QRadioButton(QStringLiteral("Parallel"), type);
    rbParallel->setObjectName(QStringLiteral("rbParallel"));
    typeLayout->addWidget(rbPerpendicular);
    typeLayout->addWidget(rbParallel);
    column->addWidget(type);

    auto* actions = new QGroupBox(QStringLiteral("Actions"), this);
    auto* actionLayout = new QHBoxLayout(actions);
    bGenerate = new QPushButton(QStringLiteral("Generate"), actions);
    bGenerate->setObjectName(QStringLiteral("bGenerate"));
    QFont bold = bGenerate->font();
    bold.setBold(true);
    bGenerate->setFont(bold);
    QPalette green = bGenerate->palette();
    green.setColor(QPalette::ButtonText, ReadableOnFace(bGenerate, QColor(0, 128, 0)));
    bGenerate->setPalette(green);
    bClear = new QPushButton(QStringLiteral("Clear"), actions);
    bClear->setObjectName(QStringLiteral("bClear"));
    bClose = new QPushButton(QStringLiteral("Close"), actions);
    bClose->setObjectName(QStringLiteral("bClose"));
    for (QPushButton* b : {bGenerate, bClear, bClose}) {
        // With autoDefault off, pressing Enter in a line edit does not press one of these buttons,
        // as it would in a QDialog.
        b->setAutoDefault(false);
        actionLayout->addWidget(b);
    }
    column->addWidget(actions);

    // FormCreate runs before the signals below are connected, so its setText and setChecked calls
    // trigger no regeneration.
    FormCreate();

    connect(bDrawRoute, &QPushButton::clicked, this, GuardedSlot([this] { bDrawRouteClick(); }));
    connect(bGenerate, &QPushButton::clicked, this, GuardedSlot([this] { bGenerateClick(); }));
    connect(bClear, &QPushButton::clicked, this, GuardedSlot([this] { bClearClick(); }));
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(eSpacing, &QLineEdit::textChanged, this, GuardedSlot([this] { eSpacingChange(); }));
    connect(eLength, &QLineEdit::textChanged, this, GuardedSlot([this] { eLengthChange(); }));
    // toggled fires for the button turned off as well as the one turned on; only the "on" signal
    // is acted on, so a switch regenerates once.
    connect(rbPerpendicular, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Guarded([this] { rbPerpendicularClick(); });
    });
    connect(rbParallel, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Guarded([this] { rbParallelClick(); });
    });
}

void TRunlineWindow::FormCreate() {
    const TIniFile ini(windows_.IniFileName());
    eSpacing->setText(ini.ReadString(kSection, QStringLiteral("Spacing"), QStringLiteral("10")));
    eLength->setText(ini.ReadString(kSection, QStringLiteral("Length"), QStringLiteral("100")));
    const bool perpendicular = ini.ReadBool(kSection, QStringLiteral("Perpendicular"), true);
    rbPerpendicular->setChecked(perpendicular);
    rbParallel->setChecked(!perpendicular);
    // A fresh form has no route, whatever the settings file holds.
    RouteReady = false;
    SetStatus(QStringLiteral("No route drawn"), QColor(128, 128, 128));
}

void TRunlineWindow::RestorePlacement() {
    RestoreFormPlacement(*this, 0, windows_.IniFileName(), windows_.FirstStartPlace(*this));
}

void TRunlineWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimised; the stored
    // placement is applied only when the program shows the window.
    if (!event->spontaneous()) RestorePlacement();
}

void TRunlineWindow::SetStatus(const QString& text, const QColor& colour) {
    lRouteStatus->setText(text);
    QPalette palette = lRouteStatus->palette();
    palette.setColor(QPalette::WindowText, ReadableOn(palette.color(QPalette::Window), colour));
    lRouteStatus->setPalette(palette);
}

void TRunlineWindow::ClearRunlines() {
    TVarnelCanvas* canvas = windows_.Canvas();
    // Before the first generation the layer index is -1 and there is nothing to clear.
    if (RunlineLayer != -1) {
        canvas->CadClearShapes(RunlineLayer);
        canvas->update();
    }
}

void TRunlineWindow::bDrawRouteClick() {
    TVarnelCanvas* canvas = windows_.Canvas();
    ClearRunlines();
    RoutePoints.clear();
    // Clearing RouteReady stops edits and type changes from regenerating lines while the new route
    // is being drawn.
    RouteReady = false;
    // A drawing left unfinished ends here (and with it the map timer's pause).
    windows_.EndCanvasDrawing();
    // The route layer becomes the canvas's current layer, so the route the user draws goes onto
    // it.
    canvas->CurrentLayer = windows_.OpenEmptyLayer(QString::fromLatin1(kRouteLayer));
    canvas->CurrentAction = 5;
    canvas->KeepAction = false;
    SetStatus(QStringLiteral("Drawing... (right-click to finish)"), QColor(0, 0, 255));
    canvas->update();
}

void TRunlineWindow::SetRoute(const std::vector<QPointF>& points) {
    RoutePoints = points;
    // An empty list or a single point leaves RouteReady false, so later edits do not regenerate
    // and Generate asks for a route.
    RouteReady = points.size() > 1;
    if (!RouteReady) {
        SetStatus(QStringLiteral("Need at least 2 points"), QColor(255, 0, 0));
        return;
    }
    SetStatus(QStringLiteral("Route: ") + QString::number(points.size()) + QStringLiteral(" points"),
              QColor(0, 128, 0));
    // A valid route is turned into lines at once, using the current spacing, length and type.
    GenerateRunlines();
}

void TRunlineWindow::GenerateRunlines() {
    if (RoutePoints.size() < 2) return;
    // Text that is not a number, 0 and negative values take the defaults.
    const double spacing = RunlineValue(eSpacing->text(), 10.0);
    const double length = RunlineValue(eLength->text(), 100.0);
    // The log shows the raw texts, so an entry of "abc" is logged as typed while 10 is used.
    windows_.LogAutoEvent(QStringLiteral("Runlines generated - Spacing: ") + eSpacing->text() +
                          QStringLiteral(", Length: ") + eLength->text());
    TVarnelCanvas* canvas = windows_.Canvas();
    // The index is kept so ClearRunlines can empty the layer later; it is obtained anew on every
    // generation.
    RunlineLayer = windows_.OpenEmptyLayer(QString::fromLatin1(kRunlineLayer));
    // The route itself goes on the run-line layer before the lines, so ClearRunlines removes both.
    canvas->DrawPolyline(RoutePoints, RunlineLayer, false);
    // Example: spacing 10 and length 100 on a straight route 25 long give 3 cross lines, each 200
    // long, or 20 parallel lines, 10 per side.
    const std::vector<TRunline> lines = rbPerpendicular->isChecked()
                                            ? PerpendicularRunlines(RoutePoints, spacing, length)
                                            : ParallelRunlines(RoutePoints, spacing, length);
    for (const TRunline& line : lines)
        canvas->DrawPolyline(line, RunlineLayer, false);
    canvas->update();
}

void TRunlineWindow::bGenerateClick() {
    if (!RouteReady) {
        windows_.Dialogs().ShowMessage(this, QStringLiteral("Please draw a route first."));
        return;
    }
    // Settings are saved only here; values regenerated by the change handlers are not stored
    // unless Generate is pressed.
    GenerateRunlines();
    TIniFile ini(windows_.IniFileName());
    // Each write is called before && with the running result, so a failed write does not skip the
    // ones after it, and one warning covers all of them.
    bool written = ini.WriteString(kSection, QStringLiteral("Spacing"), eSpacing->text());
    written = ini.WriteString(kSection, QStringLiteral("Length"), eLength->text()) && written;
    written =
        ini.WriteBool(kSection, QStringLiteral("Perpendicular"), rbPerpendicular->isChecked()) && written;
    if (!written)
        windows_.Dialogs().MessageDlg(
            this, QStringLiteral("The settings could not be saved: ") + windows_.IniFileName(),
            TMsgDlgType::mtWarning, mbOK);
}

void TRunlineWindow::bClearClick() {
    ClearRunlines();
    // Clear also drops the route, so the change handlers stop regenerating until a new route
    // arrives.
    RoutePoints.clear();
    RouteReady = false;
    SetStatus(QStringLiteral("No route drawn"), QColor(128, 128, 128));
}

void TRunlineWindow::eSpacingChange() {
    // Every keystroke regenerates the whole set of lines while a route is ready; a value typed as
    // 0 on the way to another number takes the default.
    if (RouteReady) GenerateRunlines();
}
void TRunlineWindow::eLengthChange() {
    if (RouteReady) GenerateRunlines();
}
void TRunlineWindow::rbPerpendicularClick() {
    if (RouteReady) GenerateRunlines();
}
void TRunlineWindow::rbParallelClick() {
    if (RouteReady) GenerateRunlines();
}

} // namespace varnel
