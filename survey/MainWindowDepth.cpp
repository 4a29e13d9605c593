// The main window as a view of the echo sounder: its telegrams on the panels, the echogram's sample and
// the echogram menu item.
#include "canvas/VarnelCanvas.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DeviceSettingsWindow.h"
#include "survey/EchogramWindow.h"
#include "survey/EventRecord.h"
#include "survey/MainWindow.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"

namespace varnel {

void TSondaraMainWindow::MonitorSensorLine(const std::string& text) {
    TDeviceSettingsWindow* settings = windows_.FGPS.get();
    if (settings && settings->isVisible() && session_.MemoUpdateAllowed)
        settings->MonitorSensorLine(DecodeUtf8OrAnsi(QByteArrayView(text)));
}

void TSondaraMainWindow::ShowDepthHeard(bool first) {
    TRealtimeWindow* panel = windows_.fRealtime.get();
    if (first) {
        // The panel takes its depth frames before the echogram finds its place beside them.
        if (panel) panel->ShowDepthFrames(true);
        if (windows_.fCanvas) windows_.fCanvas->show();
    }
    if (panel) panel->SetDepthFramesColor(Qt::green);
}

void TSondaraMainWindow::ShowDepths(std::optional<double> high, std::optional<double> low) {
    view_.DepthHi = high;
    view_.DepthLo = low;
    if (windows_.fRealtime) windows_.fRealtime->ShowDepths(DepthCaption(high), DepthCaption(low));
}

void TSondaraMainWindow::ShowNoDepth() {
    ShowDepths(std::nullopt, std::nullopt);
    if (windows_.fRealtime) windows_.fRealtime->SetDepthFramesColor(Qt::red);
    if (fcad) fcad->SetCurrentDepth(0.0, 0.0, true);
}

void TSondaraMainWindow::DrawEchogramSample(double depth) {
    TEchogramWindow* echogram = windows_.fCanvas.get();
    if (echogram && echogram->isVisible()) echogram->DrawEchogram(depth, 0, 50, echogram->DataWidth);
}

void TSondaraMainWindow::Echogram1Click() {
    if (session_.ZSENSOR->Connected) {
        if (windows_.fCanvas) windows_.fCanvas->show();
    } else {
        windows_.Dialogs().ShowMessage(
            this, QStringLiteral("Sensor is not connected. Connect sensor to view waterfall."));
    }
}

} // namespace varnel
