/*
 * Vessel-shape dialog with five line edits. The constructor loads their texts from the settings
 * file, then connects every edit's textChanged to WriteSettings, which parses all five texts into
 * the session's Settings.Shape. Default and Save && Hide touch only the edits and the settings
 * file, and the live copy follows through the change signals. The destructor clears
 * Settings.Shape, so the session holds a shape from this window only while the window exists.
 */
#include "survey/VesselShapeWindow.h"

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "survey/NavigationSettings.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

TVesselShapeWindow::TVesselShapeWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("FShape"));
    setWindowTitle(QStringLiteral("Vessel Geometry"));
    // With CustomizeWindowHint and only the title hint, the title bar has no close button, so Save
    // && Hide is the way out.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* group = new QGroupBox(QStringLiteral("All in one pole"), this);
    auto* form = new QFormLayout(group);
    // Creates a labelled edit in the group's form with a starting text. The settings read below
    // replace these texts.
    const auto edit = [&](const char* name, const char* label, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), group);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    edRadious = edit("edRadious", "Radious of first circle", "10");
    edInterval = edit("edInterval", "Offset to next circle", "10");
    edAmount = edit("edAmount", "Total number of circles", "2");
    edLArrow = edit("edLArrow", "Arrow's sideward length", "10");
    edBArrow = edit("edBArrow", "Arrow's longitudal length", "100");
    bDefault = new QPushButton(QStringLiteral("Default"), this);
    bDefault->setObjectName(QStringLiteral("bDefault"));
    BitBtn1 = new QPushButton(QStringLiteral("Save && Hide"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Changes requires restart of program."), this));
    layout->addWidget(bDefault);
    layout->addWidget(BitBtn1);
    connect(bDefault, &QPushButton::clicked, this, GuardedSlot([this] { bDefaultClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot([this] { SaveShapeClick(); }));

    // FormCreate
    const TVesselShapeTexts t = ReadVesselShape(TIniFile(windows_.IniFileName()));
    // The texts are set before the textChanged connections exist, so loading does not rewrite the
    // live shape per edit. The single call after the loop writes it once.
    edAmount->setText(t.Amount);
    edInterval->setText(t.Interval);
    edRadious->setText(t.Radius);
    edBArrow->setText(t.BowArrow);
    edLArrow->setText(t.SideArrow);
    // The live survey's copy follows every change.
    for (QLineEdit* e : {edAmount, edInterval, edRadious, edBArrow, edLArrow})
        connect(e, &QLineEdit::textChanged, this, GuardedSlot([this] { WriteSettings(); }));
    WriteSettings();
}

TVesselShapeWindow::~TVesselShapeWindow() {
    windows_.Session().Settings.Shape.reset();
}

void TVesselShapeWindow::WriteSettings() {
    // Each change rebuilds the whole shape from all five edits. A half-typed value is therefore
    // parsed as it stands. Amount goes through IntSetting and the four lengths through
    // FloatSetting.
    windows_.Session().Settings.Shape = TVesselShapeSettings{
        IntSetting(edAmount->text()), FloatSetting(edInterval->text()), FloatSetting(edRadious->text()),
        FloatSetting(edBArrow->text()), FloatSetting(edLArrow->text())};
}

void TVesselShapeWindow::bDefaultClick() {
    // Each setText that changes a text fires textChanged, so the live shape is rewritten once per
    // changed edit, ending with all defaults.
    const TVesselShapeTexts t = DefaultVesselShape();
    edRadious->setText(t.Radius);
    edInterval->setText(t.Interval);
    edBArrow->setText(t.BowArrow);
    edAmount->setText(t.Amount);
    edLArrow->setText(t.SideArrow);
}

TVesselShapeTexts TVesselShapeWindow::ShapeTexts() const {
    return {edAmount->text(), edInterval->text(), edRadious->text(), edBArrow->text(), edLArrow->text()};
}

void TVesselShapeWindow::SaveShapeClick() {
    TIniFile ini(windows_.IniFileName());
    // A failed write throws before hide(), so the window stays shown.
    if (!WriteVesselShape(ini, ShapeTexts()))
        throw std::runtime_error("The settings could not be saved: " + windows_.IniFileName().toStdString());
    hide();
}

} // namespace varnel
