// The main window's handlers of the GNSS receiver's status and speed events.
#include "canvas/VarnelCanvas.h"
#include "platform/NumberText.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/FGPS.h"
#include "survey/FMsg.h"
#include "survey/FNav.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/fRealtime.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Both the Window and Base roles are set so plain widgets and text-entry widgets show the colour.
// Auto-fill makes the widget paint it. A null widget is ignored.
void SetBackground(QWidget* widget, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// Every device message goes three ways: it is stored as the live state's last message, shown in
// the message window when that exists, and written to the event log.
void TFNav::DeviceMessage(const QString& text) {
    windows_.Live.LastMessage = text;
    if (windows_.FMsg) windows_.FMsg->ShowLine(text);
    varnel::LogAutoEvent(text);
}

// The vessel layer is looked up by name at each connect. Its action is set only when the layer is
// found (index 0 or more).
void TFNav::ZGPS1Connect(QObject*, int) {
    DeviceMessage(QStringLiteral("Connected to GPS on ") + ZGPS1->DevicePath());
    Realtime->setChecked(true);
    if (fcad) {
        windows_.Live.VesselLayer = fcad->LayerFindByName(QStringLiteral("~~Varnel Vessel"));
        if (windows_.Live.VesselLayer >= 0) fcad->SetLayerAction(windows_.Live.VesselLayer, 1);
    }
    SetMapTimerWanted(true);
}

void TFNav::ZGPS1Disconnect(QObject*, int) {
    // The map timer is no longer wanted before the message is logged, so no tick runs on a
    // disconnected receiver.
    SetMapTimerWanted(false);
    DeviceMessage(QStringLiteral("Disconnected from GPS on ") + ZGPS1->DevicePath());
    Realtime->setChecked(false);
}

void TFNav::ZGPS1Idle(QObject*) {
    SetMapTimerWanted(false);
    DeviceMessage(QStringLiteral("GPS is idle!"));
    // The position is reset to 0,0, which the map tick treats as no position.
    windows_.Live.GGALatitude = 0;
    windows_.Live.GGALongitude = 0;
    if (windows_.fRealtime) SetBackground(windows_.fRealtime->GPSGroupBox, Qt::red);
}

void TFNav::ZGPS1Timeout(QObject*) {
    DeviceMessage(QStringLiteral("GPS Timeout!"));
    if (windows_.FGPS) SetBackground(windows_.FGPS->MemoGPS, Qt::red);
}

void TFNav::ZGPS1Send(QObject*, const std::string& text) {
    DeviceMessage(QStringLiteral("Command sent to device: ") + QString::fromStdString(text));
}

void TFNav::ZGPS1SpeedChange(QObject*, long double speed) {
    // Dividing by 1.852 turns the speed into knots. A speed of 18.52 shows as "10.0", fixed with
    // one decimal.
    const long double knots = speed / 1.852L;
    if (windows_.fRealtime)
        windows_.fRealtime->Speed->setText(
            QString::fromStdString(varnel::FloatToStrF(knots, varnel::TFloatFormat::ffFixed, 15, 1)));
}
