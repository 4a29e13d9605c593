// The main window's map timer: one tick projects the last position onto the grid, keeps the vessel in
// view, redraws the vessel symbol, extends the track and refreshes the status texts and the latency.
#include "canvas/VarnelCanvas.h"
#include "platform/NumberText.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/GnssSentences.h"
#include "survey/LatencyWindow.h"
#include "survey/MainWindow.h"
#include "survey/NavigationSettings.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"

#include <QLabel>
#include <QStatusBar>

namespace varnel {

namespace {

QString Fixed(double value, int decimals) {
    return QString::fromStdString(FloatToStrF(value, TFloatFormat::ffFixed, 15, decimals));
}

// Holds the canvas's painting for the tick: emptying the vessel layer repaints at once, and the pan
// and the new shapes ask for another; the tick ends with one request.
class TPaintHold {
  public:
    explicit TPaintHold(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~TPaintHold() { widget_->setUpdatesEnabled(was_); }
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

  private:
    QWidget* widget_;
    bool was_;
};

} // namespace

void TSondaraMainWindow::ClearVesselSymbol() {
    const int layer = windows_.Live.VesselLayer;
    if (layer < 0) return;
    const auto& shapes = fcad->Shapes;
    // How far from the end the symbol may lie: a few shapes drawn after it (a track segment, say).
    const size_t reach = VesselShapes.size() + 64;
    bool atTheEnd = !VesselShapes.empty();
    for (long number : VesselShapes) {
        bool found = false;
        for (size_t k = 0; k < reach && k < shapes.size() && !found; ++k) {
            const TVShape& shape = *shapes[shapes.size() - 1 - k];
            found = shape.Number == number && shape.Layer == layer;
        }
        atTheEnd = atTheEnd && found;
    }
    if (atTheEnd) {
        for (long number : VesselShapes)
            fcad->ShapeDelete(number);
    } else {
        fcad->CadClearShapes(layer);
    }
    VesselShapes.clear();
}

void TSondaraMainWindow::tMapTimer() {
    ShowLogStates();
    const TSurveySettings& settings = session_.Settings;
    if (!settings.Device || !windows_.fRealtime || !settings.Navigation || !settings.Shape || !fcad) return;
    const long long start = windows_.Tick();
    const int quality = ShowGnssStatus();
    if (!ProjectVessel()) {
        windows_.Live.HasGridPosition = false;
        return;
    }
    {
        const TPaintHold hold(fcad);
        KeepVesselInView();
        DrawVesselSymbol();
        ShowPositionStatus();
        ExtendTrack(quality);
        ShowDepthAndSpeed();
    }
    ShowLatency(start);
}

int TSondaraMainWindow::ShowGnssStatus() {
    TLiveState& live = windows_.Live;
    TRealtimeWindow& panel = *windows_.fRealtime;
    const int quality = session_.ZGPS1->GetFixQuality();
    const int satellites = session_.ZGPS1->GetSatellites();
    const QString tide = (session_.Settings.Offsets && session_.Settings.Offsets->Shown) || !live.RTKTide
                             ? QStringLiteral("-")
                             : Fixed(*live.RTKTide, 2);
    panel.ShowGnssStatus(QString::number(quality), Fixed(live.RTKAntennaHeight, 2), tide,
                         QString::number(satellites));
    live.GGAFixQuality = quality;
    const QString status =
        StatusText(quality, live.ReceiverSpeedKnots, satellites, live.RTKAntennaHeight, tide);
    live.GGAOverlayText = OverlayText(status, session_.Settings.Device->SensorOn, live.TrueDepthHi);
    return quality;
}

// The datum and vessel-shape values, and those of the chosen projection only, are read once for the
// run; while any of them does not convert (reported once per start), nothing is projected.
bool TSondaraMainWindow::ReadGridSettings(bool lambert, QString* reason) {
    if (session_.GridCache && (lambert ? session_.GridCache->HasLambert : session_.GridCache->HasTm))
        return true;
    TSettingNumbers& numbers = windows_.Numbers;
    const TGridSettings texts = *LiveGridSettings(session_.Settings);
    if (!session_.GridCache) session_.GridCache = BuildGridCache(texts, numbers, reason);
    return session_.GridCache && ReadProjectionTexts(*session_.GridCache, texts, lambert, numbers, reason);
}

TGridPosition TSondaraMainWindow::GridPositionOf(double latitude, double longitude, double altitude) {
    TGridPosition grid;
    const TSurveySettings& settings = session_.Settings;
    if (!settings.Device || !settings.Shape) return grid;
    const bool lambert = settings.Device->Lambert;
    if (ReadGridSettings(lambert, &grid.Error)) {
        grid = ProjectToGrid(*session_.GridCache, lambert, settings.Device->LambertOneParallel, latitude,
                             longitude, altitude);
        if (!grid.Error.isEmpty()) ReportNoGridPosition(windows_.Numbers, grid.Error);
    }
    const QString status =
        grid.Error.isEmpty() ? QString() : QStringLiteral("No grid position: ") + grid.Error;
    if (GridStatus->text() != status) GridStatus->setText(status);
    GridStatus->setVisible(!status.isEmpty());
    return grid;
}

// 0,0 and a failed projection give no grid position.
bool TSondaraMainWindow::ProjectVessel() {
    TLiveState& live = windows_.Live;
    const TGridPosition grid = GridPositionOf(live.GGALatitude, live.GGALongitude, live.GGAAltitude);
    if (!grid.Ok) return false;
    live.VesselEasting = grid.Easting;
    live.VesselNorthing = grid.Northing;
    live.GridConvergence = grid.Convergence;
    live.HasGridPosition = true;
    // Heading on the grid.
    const double course = session_.Settings.Device->GyroOn ? live.GyroHeading
                                                           : static_cast<double>(session_.ZGPS1->GetCourse());
    live.VesselHeading = course + live.GridConvergence;
    return true;
}

void TSondaraMainWindow::KeepVesselInView() {
    const TLiveState& live = windows_.Live;
    if (live.FollowVesselFlag)
        fcad->WorldPan(live.VesselEasting - (fcad->WorldLeft + fcad->WorldRight) / 2,
                       live.VesselNorthing - (fcad->WorldTop + fcad->WorldBottom) / 2);
    else
        fcad->Refresh();
}

void TSondaraMainWindow::DrawVesselSymbol() {
    ClearVesselSymbol();
    const TLiveState& live = windows_.Live;
    if (live.VesselLayer < 0) return;
    const TNavigationSettingsValues& navigation = *session_.Settings.Navigation;
    const TColor colour = navigation.VesselPenColor;
    const int width = VesselPenWidthOf(navigation, windows_.Numbers);
    // The layer is empty: its pen alone needs setting, and only when it changes.
    if (fcad->GetLayerPenFg(live.VesselLayer) != colour) fcad->SetLayerPenFg(live.VesselLayer, colour);
    if (fcad->GetLayerPenWidth(live.VesselLayer) != width) fcad->SetLayerPenWidth(live.VesselLayer, width);
    const TVesselSymbol symbol =
        VesselSymbol(live.VesselEasting, live.VesselNorthing, live.VesselHeading, session_.GridCache->Shape);
    for (const TSegment& line : symbol.Lines)
        VesselShapes.push_back(fcad->DrawLine(line.E1, line.N1, line.E2, line.N2, live.VesselLayer));
    for (double radius : symbol.Radii)
        VesselShapes.push_back(
            fcad->DrawCircle(live.VesselEasting, live.VesselNorthing, radius, live.VesselLayer));
}

void TSondaraMainWindow::ShowPositionStatus() {
    const TLiveState& live = windows_.Live;
    StatusPanels[0]->setText(QStringLiteral("Lat: ") + Fixed(live.GGALatitude, 8));
    StatusPanels[1]->setText(QStringLiteral("Lon: ") + Fixed(live.GGALongitude, 8));
    StatusPanels[2]->setText(QStringLiteral("E: ") + Fixed(live.VesselEasting, 2));
    StatusPanels[3]->setText(QStringLiteral("N: ") + Fixed(live.VesselNorthing, 2));
}

void TSondaraMainWindow::ExtendTrack(int quality) {
    TLiveState& live = windows_.Live;
    const TNavigationSettingsValues& navigation = *session_.Settings.Navigation;
    TSettingNumbers& numbers = windows_.Numbers;
    const auto step = session_.Track.Tick(live.VesselEasting, live.VesselNorthing, quality,
                                          TrackTickIntervalOf(navigation, numbers));
    if (!step) return;
    const QString name = QString::fromLatin1(step->Layer.Name);
    int layer = fcad->LayerFindByName(name);
    if (layer < 0) {
        EnsureLayers();
        layer = fcad->LayerFindByName(name);
    }
    int* id = step->Layer.Color == TTrackColor::Fixed   ? &live.TrackFixLayer
              : step->Layer.Color == TTrackColor::Float ? &live.TrackFloatLayer
                                                        : &live.TrackNoFixLayer;
    *id = layer;
    const TColor colour = ChartLineColor(navigation.TrackColor(step->Layer.Color));
    const TSegment& s = step->Segment;
    if (navigation.TrackAsLines)
        fcad->DrawLine(s.E1, s.N1, s.E2, s.N2, layer);
    else
        fcad->DrawPoint(s.E1, s.N1, layer);
    fcad->SetLayerPenFg(layer, colour);
    fcad->SetLayerPenWidth(layer, TrackPenWidthOf(navigation, numbers));
}

void TSondaraMainWindow::ShowDepthAndSpeed() {
    const TLiveState& live = windows_.Live;
    const TDisplayValues& display = windows_.Display;
    if (display.DepthLabelsVisible && live.TrueDepthHi > 0) {
        fcad->SetDepthLabelSettings(display.DepthLabelsVisible, display.DepthLabelSpacing,
                                    display.DepthLabelFontName, display.DepthLabelFontSize,
                                    ChartTextColor(display.DepthLabelColor));
        fcad->AddDepthLabel(live.VesselEasting, live.VesselNorthing, live.TrueDepthHi);
    }
    if (live.TrueDepthHi > 0)
        fcad->SetCurrentDepth(live.TrueDepthHi,
                              windows_.fRealtime->LowFrequencyDepthShown() ? live.TrueDepthLo : 0.0, true);
    fcad->SetCurrentSpeed(live.SpeedKnots, true);
}

void TSondaraMainWindow::ShowLatency(long long start) {
    TLatencyWindow* latency = windows_.fLatency.get();
    if (!latency || latency->isHidden()) return;
    const long long elapsed = windows_.Tick() - start;
    latency->ShowLatency(QString::number(elapsed), Fixed(session_.NoteLatency(elapsed), 1));
}

} // namespace varnel
