#include "survey/Navset.h"

#include "survey/ColorBox.h"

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
    const auto colorBox = [this](const char* name, varnel::TColor color) {
        auto* box = new TColorBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->SetSelected(color);
        return box;
    };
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
}
