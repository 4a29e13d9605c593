/*
 * Builds the navigation settings dialog and ties its controls to the running survey. The
 * constructor creates eleven controls with their start-up texts and colours, lays them out in four
 * groups, and connects five edits to EditChanged and the background colour box to fcadColorChange.
 * Showing the dialog restores its placement and then loads [NAVIGATION_SETTINGS] into the
 * controls. Closing saves both the controls and the placement, while hiding saves only the
 * placement. A change of update rate retunes the map timer and rewrites the track interval, so
 * loading settings can change other controls through these handlers.
 */
#include "survey/Navset.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "survey/ColorBox.h"
#include "survey/FNav.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationSettings.h"
#include "survey/SondaraWindows.h"

#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TNavset::TNavset(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("Navset"));
    setWindowTitle(QStringLiteral("Navigation Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Each box is parented to the dialog, so it is deleted with the window. Its object name is the
    // member's name, and its starting colour is the one shown until LoadSettings runs.
    const auto colorBox = [this](const char* name, varnel::TColor color) {
        auto* box = new TColorBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->SetSelected(color);
        return box;
    };
    // A maxLength of 0 keeps the edit's default limit. Only edDepthAlert1 uses that; the widths
    // take at most 2 characters, and the interval and rate take at most 8.
    const auto edit = [this](const char* name, const char* text, int maxLength) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    VesselColor = colorBox("VesselColor", 0x800000);
    VesselWidth = edit("VesselWidth", "2", 2);
    fcadColor = colorBox("fcadColor", 0xFFFFFF);
    ColorTracklines1 = colorBox("ColorTracklines1", 0x008000);
    ColorTracklines0 = colorBox("ColorTracklines0", 0x00FFFF);
    TrackWidth = edit("TrackWidth", "2", 2);
    TrackInterval = edit("TrackInterval", "20", 8);
    eUpdateRate = edit("eUpdateRate", "1000", 8);
    cLineOrDot = new QCheckBox(QStringLiteral("Draw as Line"), this);
    cLineOrDot->setObjectName(QStringLiteral("cLineOrDot"));
    edDepthAlert1 = edit("edDepthAlert1", "0.5", 0);
    GridColor = colorBox("GridColor", 0xC0C0C0);

    // Each group box owns its form layout. The two are returned as a pair so that rows can be
    // added, and both are parented, so nothing here needs deleting.
    const auto group = [this](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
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

    // One validator is shared by three edits. It lets only digits in, but it also accepts an empty
    // text, which EditChanged then replaces.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* e : {VesselWidth, TrackInterval, eUpdateRate})
        e->setValidator(digits);
    // Every text change goes through EditChanged with the edit that changed, whether the user
    // typed it or code set it, LoadSettings included.
    for (QLineEdit* e : {VesselWidth, TrackWidth, TrackInterval, eUpdateRate, edDepthAlert1})
        connect(e, &QLineEdit::textChanged, this, varnel::GuardedSlot([this, e] { EditChanged(e); }));
    // A colour chosen by the user (not from code) repaints the canvas.
    connect(fcadColor, &QComboBox::activated, this, varnel::GuardedSlot([this] { fcadColorChange(); }));
}

// Keeps every connected edit from staying empty. An empty text is replaced by the fallback for the
// edit's object name, and the second textChanged that follows does the rest. As a result the rate
// handler runs once, and it runs with the fallback text.
void TNavset::EditChanged(QLineEdit* edit) {
    if (edit->text().isEmpty()) {
        edit->setText(varnel::EmptyTextFallback(edit->objectName())); // runs this handler again
        return;
    }
    if (edit == eUpdateRate) eUpdateRateChange();
}

// UpdateRateFor turns the rate text into both a timer interval and a matching track interval text.
// The timer is retuned only while the navigation window and its map timer exist. TrackInterval is
// overwritten in every case, and that fires its own EditChanged.
void TNavset::eUpdateRateChange() {
    const varnel::TUpdateRate rate = varnel::UpdateRateFor(eUpdateRate->text());
    if (windows_.FNav && windows_.FNav->tMap) windows_.FNav->tMap->setInterval(rate.TimerInterval);
    TrackInterval->setText(rate.TrackInterval);
}

// Applies the selected colour as the canvas background, but only while the navigation window and
// its canvas exist.
void TNavset::fcadColorChange() {
    if (windows_.FNav && windows_.FNav->fcad) windows_.FNav->fcad->SetBackColor(fcadColor->Selected());
}

// Each setText below fires EditChanged only when the text differs from the current one. The update
// rate is set last, so if its text changes, the track interval it derives replaces the one just
// read. Selecting fcadColor from code emits no activated signal, so the canvas is not repainted
// here.
void TNavset::LoadSettings() {
    const varnel::TNavigationValues v = varnel::ReadNavigationValues(varnel::TIniFile(windows_.IniFileName));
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

// Copies the controls as typed, with no conversion, into one value set. The file is then written
// in a single call, and that call's result is returned.
bool TNavset::SaveSettings() {
    varnel::TNavigationValues v;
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
    varnel::TIniFile ini(windows_.IniFileName);
    return varnel::WriteNavigationValues(ini, v);
}

// Placement is restored before loading. Every show reloads the controls, which replaces any value
// that no close has saved.
void TNavset::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    varnel::Guarded([this] {
        varnel::RestoreFormPlacement(*this, 0, windows_.IniFileName);
        LoadSettings();
    });
}

// Both steps run before the base handler and inside Guarded. The settings are saved first, then
// the placement.
void TNavset::closeEvent(QCloseEvent* event) {
    varnel::Guarded([this] {
        SaveSettings();
        varnel::SaveFormPlacement(*this, windows_.IniFileName);
    });
    QDialog::closeEvent(event);
}

// A hide that is not a close keeps the window's position but does not save its settings.
void TNavset::hideEvent(QHideEvent* event) {
    varnel::SaveFormPlacement(*this, windows_.IniFileName);
    QDialog::hideEvent(event);
}
