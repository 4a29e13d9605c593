/*
 * Builds the navigation settings dialog: colour boxes, up-down edits, a check box and a depth edit
 * in four groups. Each change to a value the survey reads calls WriteSettings, which replaces the
 * session's Settings.Navigation copy. The width, interval and depth accessors read that copy
 * through windows_.Numbers, while the colour and line-mode accessors read the widgets directly.
 * Showing the dialog restores its placement and loads the INI values; closing saves both; hiding
 * saves only the placement. The destructor clears the session copy.
 */
#include "survey/NavigationSettingsWindow.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "survey/ColorBox.h"
#include "survey/FormPlacement.h"
#include "survey/MapTick.h"
#include "survey/NavigationSettings.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/UpDownEdit.h"

#include <QTimer>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {

TNavigationSettingsWindow::TNavigationSettingsWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("Navset"));
    setWindowTitle(QStringLiteral("Navigation Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const auto colorBox = [this](const char* name, TColor color) {
        auto* box = new TColorBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->SetSelected(color);
        return box;
    };
    // An edit with its up-down control; emptied, it takes its fall-back text.
    const auto upDown = [this](const char* name, int value, int minimum, int maximum, int step) {
        const QString objectName = QString::fromLatin1(name);
        // The fall-back is looked up by object name, so the name passed here must be one that
        // EmptyTextFallback knows.
        auto* e = new TUpDownEdit(minimum, maximum, step, EmptyTextFallback(objectName), this);
        e->setObjectName(objectName);
        e->setValue(value);
        return e;
    };
    // The dialog paints its own white background with black text, independent of the system theme.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black); // readable in a dark theme too
    setPalette(white);
    // These construction values hold only until the first show, when LoadSettings replaces them
    // with the stored or default INI values.
    VesselColor = colorBox("VesselColor", clNavy);
    VesselWidth = upDown("VesselWidth", 2, 0, 15, 1);
    fcadColor = colorBox("fcadColor", clWhite);
    ColorTracklines1 = colorBox("ColorTracklines1", clGreen);
    ColorTracklines0 = colorBox("ColorTracklines0", clOlive);
    TrackWidth = upDown("TrackWidth", 2, 0, 15, 1);
    TrackInterval = upDown("TrackInterval", 20, 0, 500, 1);
    eUpdateRate = upDown("eUpdateRate", 1000, 100, 5000, 100);
    cLineOrDot = new QCheckBox(QStringLiteral("Draw as Line"), this);
    cLineOrDot->setObjectName(QStringLiteral("cLineOrDot"));
    edDepthAlert1 = new QLineEdit(QStringLiteral("0.5"), this);
    edDepthAlert1->setObjectName(QStringLiteral("edDepthAlert1"));
    GridColor = colorBox("GridColor", clGray);

    const auto group = [this](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        // Each group box owns its form layout, which the caller fills through the returned pair.
        return std::pair{box, new QFormLayout(box)};
    };
    auto [vessel, vesselForm] = group(QStringLiteral(" Vessel "));
    vesselForm->addRow(QStringLiteral("Color"), VesselColor);
    vesselForm->addRow(QStringLiteral("Width"), VesselWidth);
    auto [canvas, canvasForm] = group(QStringLiteral(" Canvas "));
    canvasForm->addRow(QStringLiteral("Background"), fcadColor);
    auto [tracks, tracksForm] = group(QStringLiteral(" Tracklines "));
    tracksForm->addRow(QStringLiteral("Fixed Color"), ColorTracklines1);
    tracksForm->addRow(QStringLiteral("Float Color"), ColorTracklines0);
    tracksForm->addRow(QStringLiteral("Width"), TrackWidth);
    tracksForm->addRow(QStringLiteral("Interval"), TrackInterval);
    tracksForm->addRow(QStringLiteral("Update (ms.)"), eUpdateRate);
    tracksForm->addRow(cLineOrDot);
    auto [alerts, alertsForm] = group(QStringLiteral(" Alerts && Grid ")); // "&&" shows one ampersand
    alertsForm->addRow(QStringLiteral("Shallow Water (m)"), edDepthAlert1);
    alertsForm->addRow(QStringLiteral("Grid Color"), GridColor);
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* box : {vessel, canvas, tracks, alerts})
        layout->addWidget(box);

    // A new update rate sets the map timer and rewrites TrackInterval, whose own textChanged then
    // writes the session copy.
    connect(eUpdateRate, &QSpinBox::textChanged, this, GuardedSlot([this] { eUpdateRateChange(); }));
    // This slot is connected before the write below, and Qt calls slots in connection order. An
    // emptied edit therefore gets its "0" before the copy is taken.
    connect(edDepthAlert1, &QLineEdit::textChanged, this,
            GuardedSlot([this] { EditChanged(edDepthAlert1); }));
    // A colour chosen by the user (not from code) repaints the canvas.
    connect(fcadColor, &QComboBox::activated, this, GuardedSlot([this] { fcadColorChange(); }));
    // The live survey's copy follows every change of what it reads.
    const auto write = [this] { Guarded([this] { WriteSettings(); }); };
    // The colour boxes report a choice through the OnChosen callback rather than through a signal.
    for (TColorBox* box : {VesselColor, fcadColor, ColorTracklines1, ColorTracklines0, GridColor})
        box->OnChosen = write;
    for (TUpDownEdit* e : {VesselWidth, TrackWidth, TrackInterval})
        connect(e, &QSpinBox::textChanged, this, write);
    connect(edDepthAlert1, &QLineEdit::textChanged, this, write);
    connect(cLineOrDot, &QCheckBox::toggled, this, write);
    // Called here so that Settings.Navigation holds a value before any accessor dereferences it.
    WriteSettings();
}

TNavigationSettingsWindow::~TNavigationSettingsWindow() {
    // After this reset, the accessors that dereference the copy must not run.
    windows_.Session().Settings.Navigation.reset();
}

void TNavigationSettingsWindow::WriteSettings() {
    TNavigationSettingsValues v;
    v.CanvasColor = fcadColor->Selected();
    v.VesselPenColor = VesselColor->Selected();
    // The widths, tick interval and depth are stored converted from their texts. The *Of accessors
    // below read them back through windows_.Numbers.
    v.VesselPenWidth = IntSetting(VesselWidth->text());
    v.TrackFixedColor = ColorTracklines1->Selected();
    v.TrackFloatColor = ColorTracklines0->Selected();
    v.TrackGridColor = GridColor->Selected();
    v.TrackAsLines = cLineOrDot->isChecked();
    v.TrackPenWidth = IntSetting(TrackWidth->text());
    v.TrackTickInterval = IntSetting(TrackInterval->text());
    v.ShallowAlarmDepth = FloatSetting(edDepthAlert1->text());
    windows_.Session().Settings.Navigation = std::move(v);
}

TColor TNavigationSettingsWindow::CanvasColor() const {
    return fcadColor->Selected();
}

TColor TNavigationSettingsWindow::VesselPenColor() const {
    return VesselColor->Selected();
}

int TNavigationSettingsWindow::VesselPenWidth() const {
    return VesselPenWidthOf(*windows_.Session().Settings.Navigation, windows_.Numbers);
}

TColor TNavigationSettingsWindow::TrackColor(TTrackColor color) const {
    // Grid breaks out to the shared return, so any value other than Fixed or Float gets the grid
    // colour.
    switch (color) {
    case TTrackColor::Fixed:
        return ColorTracklines1->Selected();
    case TTrackColor::Float:
        return ColorTracklines0->Selected();
    case TTrackColor::Grid:
        break;
    }
    return GridColor->Selected();
}

bool TNavigationSettingsWindow::TrackAsLines() const {
    return cLineOrDot->isChecked();
}

int TNavigationSettingsWindow::TrackPenWidth() const {
    return TrackPenWidthOf(*windows_.Session().Settings.Navigation, windows_.Numbers);
}

QString TNavigationSettingsWindow::TrackWidthText() const {
    return TrackWidth->text();
}

int TNavigationSettingsWindow::TrackTickInterval() const {
    return TrackTickIntervalOf(*windows_.Session().Settings.Navigation, windows_.Numbers);
}

double TNavigationSettingsWindow::ShallowAlarmDepth(double previous) const {
    return ShallowAlarmDepthOf(*windows_.Session().Settings.Navigation, windows_.Numbers, previous);
}

void TNavigationSettingsWindow::EditChanged(QLineEdit* edit) {
    // Only an empty text is replaced. For edDepthAlert1 the replacement is "0", which fires
    // textChanged again and takes the non-empty path.
    if (edit->text().isEmpty()) edit->setText(EmptyTextFallback(edit->objectName()));
}

void TNavigationSettingsWindow::eUpdateRateChange() {
    // For example, the text "1000" sets a 1000 ms map interval and a TrackInterval of "10", about
    // one segment every 10 s.
    const TUpdateRate rate = UpdateRateFor(eUpdateRate->text());
    windows_.SetMapInterval(rate.TimerInterval);
    TrackInterval->setText(rate.TrackInterval);
}

void TNavigationSettingsWindow::fcadColorChange() {
    // When there is no canvas, only the box's selection changes; the canvas takes the colour on
    // the next user choice.
    if (TVarnelCanvas* canvas = windows_.Canvas()) canvas->SetBackColor(fcadColor->Selected());
}

void TNavigationSettingsWindow::LoadSettings() {
    // eUpdateRate is set after TrackInterval. A textChanged that this causes runs
    // eUpdateRateChange, which overwrites the TrackInterval just loaded with 10000 / rate.
    const TNavigationValues v = ReadNavigationValues(TIniFile(windows_.IniFileName()));
    VesselWidth->setText(v.VesselWidth);
    TrackWidth->setText(v.TrackWidth);
    TrackInterval->setText(v.TrackInterval);
    VesselColor->SetSelected(v.VesselColor);
    ColorTracklines1->SetSelected(v.ColorTracklines1);
    ColorTracklines0->SetSelected(v.ColorTracklines0);
    GridColor->SetSelected(v.GridColor);
    fcadColor->SetSelected(v.BackgroundColor);
    cLineOrDot->setChecked(v.LineOrDot);
    edDepthAlert1->setText(v.DepthAlert);
    eUpdateRate->setText(v.UpdateRate);
}

// Stores the texts as typed; ReadNavigationValues and the accessors convert them later. False
// means some key could not be written.
bool TNavigationSettingsWindow::SaveSettings() {
    TNavigationValues v;
    v.VesselWidth = VesselWidth->text();
    v.TrackWidth = TrackWidth->text();
    v.TrackInterval = TrackInterval->text();
    v.VesselColor = VesselColor->Selected();
    v.ColorTracklines1 = ColorTracklines1->Selected();
    v.ColorTracklines0 = ColorTracklines0->Selected();
    v.GridColor = GridColor->Selected();
    v.BackgroundColor = fcadColor->Selected();
    v.LineOrDot = cLineOrDot->isChecked();
    v.DepthAlert = edDepthAlert1->text();
    v.UpdateRate = eUpdateRate->text();
    TIniFile ini(windows_.IniFileName());
    return WriteNavigationValues(ini, v);
}

void TNavigationSettingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded([this] {
        // Placement is restored before the values are loaded. Both run inside Guarded, so a
        // failure there does not escape showEvent.
        RestoreFormPlacement(*this, 0, windows_.IniFileName(), windows_.FirstStartPlace(*this));
        LoadSettings();
    });
}

void TNavigationSettingsWindow::closeEvent(QCloseEvent* event) {
    Guarded([this] {
        // The result of SaveSettings is not checked; the placement is saved even when the values
        // could not be written.
        SaveSettings();
        SaveFormPlacement(*this, windows_.IniFileName());
    });
    QDialog::closeEvent(event);
}

void TNavigationSettingsWindow::hideEvent(QHideEvent* event) {
    // A hide keeps the placement but not the values; only closeEvent writes those.
    SaveFormPlacement(*this, windows_.IniFileName());
    QDialog::hideEvent(event);
}

} // namespace varnel
