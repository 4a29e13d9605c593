/*
 * Battery window holding one bold, centred, panel-framed label with a stretch beneath it, which
 * keeps the label at the top. The window stays above others, and the label starts with no caption.
 */
#include "survey/fJoystick.h"

#include <QLabel>
#include <QVBoxLayout>

TfJoystick::TfJoystick(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fJoystick"));
    setWindowTitle(QStringLiteral("Battery"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    pBattery = new QLabel(this);
    pBattery->setObjectName(QStringLiteral("pBattery"));
    pBattery->setFrameShape(QFrame::Panel);
    pBattery->setAlignment(Qt::AlignCenter);
    QFont bold = pBattery->font();
    bold.setBold(true);
    pBattery->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pBattery);
    layout->addStretch();
}
