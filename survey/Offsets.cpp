/*
 * Builds a plain offsets dialog whose four line edits (draft A, antenna height C, sound velocity,
 * tide) and profile button sit in a form layout, each named after its member; no signal is
 * connected here.
 */
#include "survey/Offsets.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TOffsets::TOffsets(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("Offsets"));
    setWindowTitle(QStringLiteral("Offsets"));
    // Each edit is parented to the dialog, so Qt deletes it with the dialog.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    OffsetA = edit("OffsetA");
    SV = edit("SV");
    OffsetC = edit("OffsetC");
    TideHt = edit("TideHt");
    bSVP = new QPushButton(QStringLiteral("Sound Velocity Profile"), this);
    bSVP->setObjectName(QStringLiteral("bSVP"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("A (m)"), OffsetA);
    form->addRow(QStringLiteral("C (m)"), OffsetC);
    form->addRow(QStringLiteral("SV (m/s)"), SV);
    form->addRow(QStringLiteral("Tide Ht (m)"), TideHt);
    form->addRow(bSVP);
}
