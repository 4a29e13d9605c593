/*
 * Shows a small always-on-top battery dialog whose only content is a bold, centred panel label.
 * ShowBattery sets the label's text from outside. A one-second timer, running from construction,
 * hides the dialog whenever the GPS window's chosen telegram type is not "Varnel HXV". Nothing
 * here shows the dialog.
 */
#include "survey/BatteryWindow.h"

#include "platform/Application.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/SondaraWindows.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel {

TBatteryWindow::TBatteryWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fJoystick"));
    setWindowTitle(QStringLiteral("Battery"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Segoe UI")));
    pBattery = new QLabel(this);
    pBattery->setObjectName(QStringLiteral("pBattery"));
    pBattery->setFrameShape(QFrame::Panel);
    pBattery->setAlignment(Qt::AlignCenter);
    QFont bold = pBattery->font();
    bold.setBold(true);
    pBattery->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pBattery);
    // The stretch keeps the label at the top when the dialog is taller than the label.
    layout->addStretch();
    resize(131, 42);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Each timeout goes through GuardedSlot to the type check, so the check repeats every second
    // for the dialog's whole life.
    connect(Timer1, &QTimer::timeout, this, GuardedSlot([this] { HideWithoutBatteryTimer(); }));
    Timer1->start();
}

void TBatteryWindow::HideWithoutBatteryTimer() {
    // Without an FGPS window the dialog is left as it is; hide() on an already hidden dialog
    // changes nothing.
    if (windows_.FGPS && windows_.FGPS->TelegramType() != QLatin1String("Varnel HXV")) hide();
}

void TBatteryWindow::ShowBattery(const QString& volts) {
    pBattery->setText(volts);
}

} // namespace varnel
