/*
 * Builds the always-on-top real-time panel: two toolbar rows, a GPS status group and two coloured
 * depth frames, with setters that write fix, speed, tide and depth texts into labels and getters
 * that read them back. Two flags record which depth frames are shown, so each show or hide resizes
 * the window once and repeated calls change nothing. ownColors_ pairs every status label with its
 * design colour, so a recoloured GPS background keeps readable text. A single-shot timer ten
 * seconds after creation calls the GPS window's cSBESMessageChange once.
 */
#include "survey/RealtimeWindow.h"
#include "platform/WindowFit.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationSettingsWindow.h"
#include "survey/OffsetsWindow.h"
#include "survey/SondaraWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel {

namespace {

// Value labels start at "---" in bold, with their colour set through the palette's WindowText
// role; the caller records the same colour in ownColors_.
QLabel* ValueLabel(QWidget* parent, const char* name, const QColor& color) {
    auto* label = new QLabel(QStringLiteral("---"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A depth frame's background, with its caption and depth in black or white, whichever reads on it.
QPalette DepthFramePalette(QPalette palette, const QColor& background) {
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, ReadableOn(background, Qt::black));
    return palette;
}

} // namespace

TRealtimeWindow::TRealtimeWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fRealtime"));
    setWindowTitle(QStringLiteral("Realtime Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Segoe UI")));
    PaintBackground(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the frames' methods set the height
    // The buttons in two rows with short texts, the full ones as tooltips, so the panel keeps its
    // narrow width beside the chart.
    QToolBar* bar = nullptr;
    // Starts a new toolbar row whose button text is adjusted to read on the white window; button()
    // adds to whichever bar was made last, so each row() call must come before that row's buttons.
    const auto row = [&] {
        bar = new QToolBar(this);
        QPalette barTexts = bar->palette(); // the buttons' texts lie on the white window
        barTexts.setColor(QPalette::ButtonText, ReadableOn(Qt::white, barTexts.color(QPalette::ButtonText)));
        bar->setPalette(barTexts);
        layout->addWidget(bar);
    };
    const auto button = [&](QToolButton*& member, const char* name, const char* text, const char* hint,
                            void (TRealtimeWindow::*handler)()) {
        member = new QToolButton(bar);
        member->setObjectName(QString::fromLatin1(name));
        member->setToolTip(QString::fromLatin1(hint));
        member->setText(QString::fromLatin1(text));
        bar->addWidget(member);
        // The member-function pointer is captured by value and run through GuardedSlot; the
        // click's checked flag is not passed on.
        connect(member, &QToolButton::clicked, this, GuardedSlot([this, handler] { (this->*handler)(); }));
    };
    row();
    button(btHide, "btHide", "Hide", "Hide Window", &TRealtimeWindow::btHideClick);
    button(ToolButton2, "ToolButton2", "Navigation", "Navigation Settings", &TRealtimeWindow::ZoomInClick);
    button(ToolButton3, "ToolButton3", "GPS", "GPS Settings", &TRealtimeWindow::ZoomOutClick);
    row();
    button(btOpenLogFolder, "btOpenLogFolder", "Log Folder", "Open Log Folder",
           &TRealtimeWindow::btOpenLogFolderClick);
    button(btShowOffsets, "btShowOffsets", "Offsets", "Show Offsets", &TRealtimeWindow::btShowOffsetsClick);

    GPSGroupBox = new QGroupBox(QStringLiteral(" GPS Status "), this);
    GPSGroupBox->setObjectName(QStringLiteral("GPSGroupBox"));
    // A bold navy title; the rows keep the window's text.
    QPalette navyTitle = GPSGroupBox->palette();
    navyTitle.setColor(QPalette::WindowText, QColor(0, 0, 128));
    GPSGroupBox->setPalette(navyTitle);
    QFont boldTitle = GPSGroupBox->font();
    boldTitle.setBold(true);
    GPSGroupBox->setFont(boldTitle);
    auto* status = new QFormLayout(GPSGroupBox);
    const QColor navy(0, 0, 128), green(0, 128, 0), teal(0, 128, 128);
    Fixed = ValueLabel(GPSGroupBox, "Fixed", green);
    Speed = ValueLabel(GPSGroupBox, "Speed", navy);
    SatelliteLabel = ValueLabel(GPSGroupBox, "SatelliteLabel", teal);
    LAntennaH = ValueLabel(GPSGroupBox, "LAntennaH", teal);
    LTideHt = ValueLabel(GPSGroupBox, "LTideHt", teal);
    // ShowGnssColor works from these stored colours, not from the labels' current palettes, so
    // repeated recolouring does not drift away from the design colours.
    ownColors_ = {{Fixed, green}, {Speed, navy}, {SatelliteLabel, teal}, {LAntennaH, teal}, {LTideHt, teal}};
    status->addRow(QStringLiteral("Fix Type"), Fixed);
    status->addRow(QStringLiteral("Speed"), Speed);
    status->addRow(QStringLiteral("Satellites"), SatelliteLabel);
    status->addRow(QStringLiteral("Antenna Ht."), LAntennaH);
    status->addRow(QStringLiteral("Tide Ht."), LTideHt);
    // Form captions inherit the group box's bold navy; each is set back to plain weight and the
    // window's palette, and its colour is added to ownColors_ so it also follows a GPS background
    // change.
    for (QLabel* value : {Fixed, Speed, SatelliteLabel, LAntennaH, LTideHt}) {
        QWidget* caption = status->labelForField(value);
        QFont plain = caption->font();
        plain.setBold(false);
        caption->setFont(plain);
        caption->setPalette(palette());
        ownColors_.append({static_cast<QLabel*>(caption), palette().color(QPalette::WindowText)});
    }
    layout->addWidget(GPSGroupBox);

    // Each depth frame is a filled group box with one centred bold monospace label, added to the
    // main layout below the GPS group in call order.
    const auto depth = [&](QGroupBox*& frame, QLabel*& label, const char* frameName, const char* name,
                           const char* caption, const QColor& background) {
        frame = new QGroupBox(QString::fromLatin1(caption), this);
        frame->setObjectName(QString::fromLatin1(frameName));
        frame->setAutoFillBackground(true);
        frame->setPalette(DepthFramePalette(frame->palette(), background));
        label = new QLabel(QStringLiteral("---"), frame);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        QFont font(QStringLiteral("Consolas"));
        font.setBold(true);
        label->setFont(font);
        (new QVBoxLayout(frame))->addWidget(label);
        layout->addWidget(frame);
    };
    depth(DepthFrameHi, lDepthHi, "DepthFrameHi", "lDepthHi", " Depth (High Freq.) ", QColor(0, 255, 0));
    depth(DepthFrameLo, lDepthLo, "DepthFrameLo", "lDepthLo", " Depth (Low Freq.) ", QColor(255, 255, 0));
    // Starting size with both depth frames in place; later heights come from the depth-frame
    // methods.
    resize(192, 382);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true); // runs once per program run
    // Ten seconds after construction; with no GPS window the timeout does nothing and is not
    // retried.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, GuardedSlot([this] { TelegramTypeTimer(); }));
    Timer1->start();
}

// Only records the index; btHideClick shows the chart alone for 0, undoes that for 1, and does
// nothing for any other value.
void TRealtimeWindow::SetBtHideImageIndex(int index) {
    hideImageIndex_ = index;
}

void TRealtimeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show requested by the program restores the saved placement; a spontaneous show from
    // the window system leaves the window where it is.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TRealtimeWindow::FormShow() {
    RestoreFormPlacement(*this, 0, windows_.IniFileName(), windows_.FirstStartPlace(*this));
}

void TRealtimeWindow::ShowLowFrequencyDepth() {
    // The flag turns a repeated call into a no-op, so the window is not resized again.
    if (lowFrequencyShown_) return;
    lowFrequencyShown_ = true;
    DepthFrameLo->show();
    // Example: after HideLowFrequencyDepth left 289 px, showing the frame again returns to the 387
    // px design height before the fit.
    resize(width(), 387);
    FitToContent(this); // no taller than the rows need, never shorter
}

void TRealtimeWindow::HideLowFrequencyDepth() {
    if (!lowFrequencyShown_) return;
    lowFrequencyShown_ = false;
    DepthFrameLo->hide();
    // Only the low-frequency frame and its flag change; the high-frequency frame keeps whatever
    // state it had.
    resize(width(), 289);
    FitToContent(this);
}

void TRealtimeWindow::ShowDepthFrames(bool shown) {
    if (highFrequencyShown_ == shown && lowFrequencyShown_ == shown) return; // as they are
    // Both flags are set together, so after ShowDepthFrames(false) a call to ShowLowFrequencyDepth
    // shows only the low frame while DepthFrameHi stays hidden.
    highFrequencyShown_ = lowFrequencyShown_ = shown;
    DepthFrameHi->setVisible(shown);
    DepthFrameLo->setVisible(shown);
    // The panel fits what it shows now: the height of its design with both frames or none, grown to
    // what the rows need, so the status rows are never squeezed over each other.
    resize(width(), shown ? 387 : 191);
    FitToContent(this);
}

bool TRealtimeWindow::LowFrequencyDepthShown() const {
    return lowFrequencyShown_;
}

// Both labels are written on every call, even while the low-frequency frame is hidden, so
// DepthLoText still returns the last low depth.
void TRealtimeWindow::ShowDepths(const QString& high, const QString& low) {
    lDepthHi->setText(high);
    lDepthLo->setText(low);
}

QString TRealtimeWindow::DepthHiText() const {
    return lDepthHi->text();
}

QString TRealtimeWindow::DepthLoText() const {
    return lDepthLo->text();
}

void TRealtimeWindow::ShowGnssStatus(const QString& fix, const QString& antennaHeight, const QString& tide,
                                     const QString& satellites) {
    Fixed->setText(fix);
    LAntennaH->setText(antennaHeight);
    LTideHt->setText(tide);
    SatelliteLabel->setText(satellites);
}

void TRealtimeWindow::ShowGnssColor(const QColor& color) {
    // Background and base take the fix colour; each label in ownColors_ then gets a text colour
    // readable on it, starting from its design colour.
    PaintBackgroundAndBase(GPSGroupBox, color);
    for (const auto& [label, own] : ownColors_) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ReadableOn(color, own));
        label->setPalette(palette);
    }
}

void TRealtimeWindow::ShowSpeed(const QString& knots) {
    Speed->setText(knots);
}

QString TRealtimeWindow::SpeedText() const {
    return Speed->text();
}

QString TRealtimeWindow::TideText() const {
    return LTideHt->text();
}

void TRealtimeWindow::SetDepthFramesColor(const QColor& color) {
    // Hidden frames are recoloured too, so a frame shown later already has the current colour.
    for (QGroupBox* frame : {DepthFrameHi, DepthFrameLo}) {
        frame->setPalette(DepthFramePalette(frame->palette(), color));
    }
}

void TRealtimeWindow::TelegramTypeTimer() {
    // Stopping also cancels a pending timeout if the handler is called directly, so the GPS call
    // is not repeated.
    Timer1->stop();
    if (windows_.FGPS) windows_.FGPS->cSBESMessageChange();
}

void TRealtimeWindow::btHideClick() {
    if (hideImageIndex_ == 0)
        windows_.ShowChartOnly(true);
    else if (hideImageIndex_ == 1)
        windows_.ShowChartOnly(false);
}

void TRealtimeWindow::ZoomInClick() {
    windows_.ZoomIn();
}

void TRealtimeWindow::ZoomOutClick() {
    windows_.ZoomOut();
}

void TRealtimeWindow::btOpenLogFolderClick() {
    // Example: a GPS log file /data/logs/gps.log gives /data/logs; with no port or an empty log
    // name, the configured log folder is used.
    QString folder;
    const TVarnelSerialGPS* gps = windows_.GpsPort();
    if (gps && !gps->LogFileName.isEmpty())
        folder = QFileInfo(gps->LogFileName).absolutePath();
    else
        folder = windows_.Paths().LogFolder;
    if (!QDir(folder).exists()) QDir().mkpath(folder); // a folder that cannot be made is not reported
    windows_.Dialogs().OpenDocument(folder);
}

void TRealtimeWindow::btShowOffsetsClick() {
    // Nothing happens when no offsets window exists.
    if (windows_.Offsets) windows_.Offsets->show();
}

} // namespace varnel
