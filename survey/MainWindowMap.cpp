// The main window as a view of the map ticks: the receiver's status on the panel, the vessel kept in
// view and drawn anew where the tick placed it, the track's new segment, the status texts and the
// latency.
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

// Holds the canvas's painting for the tick: emptying the vessel layer repaints at once, and the pan
// and the new shapes ask for another; the tick ends with one request.
class TPaintHold {
  public:
    // Remembers whether updates were on before switching them off, so a hold taken while another
    // hold is active stays off when it ends.
    explicit TPaintHold(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    // Turning updates back on makes Qt schedule a repaint, which is the single request the tick
    // ends with.
    ~TPaintHold() { widget_->setUpdatesEnabled(was_); }
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

  private:
    QWidget* widget_;
    bool was_;
};

} // namespace

// Removes the previous vessel symbol. When every recorded shape number is found on the vessel
// layer among the last few shapes, they are deleted one by one; otherwise the whole layer is
// cleared. For example, 5 lines and 3 circles give a reach of 8 + 64 = 72 shapes from the end.
void TSondaraMainWindow::ClearVesselSymbol() {
    const int layer = view_.VesselLayer;
    // Without a vessel layer nothing is removed, and the recorded numbers are kept.
    if (layer < 0) return;
    const auto& shapes = fcad->Shapes;
    // How far from the end the symbol may lie: a few shapes drawn after it (a track segment, say).
    const size_t reach = VesselShapes.size() + 64;
    // An empty record starts as false, so with no known symbol the layer is cleared whole.
    bool atTheEnd = !VesselShapes.empty();
    for (long number : VesselShapes) {
        bool found = false;
        // The scan walks backwards from the newest shape and stops at the first match or at the
        // reach.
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
        // Clearing the layer also removes symbol shapes whose numbers no longer match, for example
        // after a drawing was loaded.
        fcad->CadClearShapes(layer);
    }
    VesselShapes.clear();
}

// Stores the tick's status and vessel position in view_ before anything else, so they hold even
// when the panel or canvas is missing and the method returns early.
void TSondaraMainWindow::DrawMapTick(const TMapTickResult& result) {
    if (result.Status) {
        view_.GGAOverlayText = result.OverlayText;
        view_.GGAFixQuality = result.FixQuality;
    }
    if (result.Vessel) {
        view_.VesselEasting = result.Easting;
        view_.VesselNorthing = result.Northing;
        view_.VesselHeading = result.Heading;
    }
    ShowLogStates();
    if (!result.Status || !windows_.fRealtime || !fcad) return;
    windows_.fRealtime->ShowGnssStatus(QString::number(result.FixQuality),
                                       result.RTKAntennaHeight ? FixedQText(*result.RTKAntennaHeight, 2)
                                                               : QStringLiteral("-"),
                                       result.TideText, QString::number(result.Satellites));
    if (!result.Position) ShowNoPosition();
    // The status box shows the tick's text; with the vessel the pan repaints the canvas.
    if (!result.Vessel) {
        // Without a vessel nothing pans, so the canvas is repainted only when the overlay text it
        // shows has changed.
        if (shownOverlay_ != view_.GGAOverlayText) fcad->update();
        shownOverlay_ = view_.GGAOverlayText;
        return;
    }
    shownOverlay_ = view_.GGAOverlayText;
    {
        // Painting is held while the pan, the symbol and the track change the canvas. Their
        // repaints merge into the one the hold's end asks for.
        const TPaintHold hold(fcad);
        KeepVesselInView(result);
        DrawVesselSymbol(result);
        ShowPositionStatus(result);
        if (result.Track) DrawTrackStep(*result.Track);
        ShowDepthAndSpeed(result);
    }
    // The latency is measured after drawing, so it includes the tick's own drawing time.
    ShowLatency(result.Start);
}

// Pans by the vessel's offset from the view's centre. For example, with the world left at 0 and
// right at 100 the centre is 50, and a vessel at easting 70 pans by 20.
void TSondaraMainWindow::KeepVesselInView(const TMapTickResult& tick) {
    if (view_.FollowVesselFlag)
        fcad->WorldPan(tick.Easting - (fcad->WorldLeft + fcad->WorldRight) / 2,
                       tick.Northing - (fcad->WorldTop + fcad->WorldBottom) / 2);
    else
        fcad->Refresh();
}

// Draws the symbol afresh at the tick's position and heading. The new shapes' numbers go into
// VesselShapes for the next ClearVesselSymbol. This needs the navigation settings to be present.
void TSondaraMainWindow::DrawVesselSymbol(const TMapTickResult& tick) {
    ClearVesselSymbol();
    const int layer = view_.VesselLayer;
    if (layer < 0) return;
    const TNavigationSettingsValues& navigation = *session_.Settings.Navigation;
    const TColor colour = navigation.VesselPenColor;
    const int width = VesselPenWidthOf(navigation, session_.Numbers());
    // The layer is empty: its pen alone needs setting, and only when it changes.
    if (fcad->GetLayerPenFg(layer) != colour) fcad->SetLayerPenFg(layer, colour);
    if (fcad->GetLayerPenWidth(layer) != width) fcad->SetLayerPenWidth(layer, width);
    const TVesselSymbol symbol = VesselSymbol(tick.Easting, tick.Northing, tick.Heading, tick.Shape);
    for (const TSegment& line : symbol.Lines)
        VesselShapes.push_back(fcad->DrawLine(line.E1, line.N1, line.E2, line.N2, layer));
    for (double radius : symbol.Radii)
        VesselShapes.push_back(fcad->DrawCircle(tick.Easting, tick.Northing, radius, layer));
}

void TSondaraMainWindow::ShowPositionStatus(const TMapTickResult& tick) {
    StatusPanels[0]->setText(QStringLiteral("Lat: ") + FixedQText(tick.Latitude, 8));
    StatusPanels[1]->setText(QStringLiteral("Lon: ") + FixedQText(tick.Longitude, 8));
    StatusPanels[2]->setText(QStringLiteral("E: ") + FixedQText(tick.Easting, 2));
    StatusPanels[3]->setText(QStringLiteral("N: ") + FixedQText(tick.Northing, 2));
}

void TSondaraMainWindow::ShowNoPosition() {
    for (const auto& [panel, caption] : {std::pair{0, "Lat: "}, {1, "Lon: "}, {2, "E: "}, {3, "N: "}})
        StatusPanels[panel]->setText(QLatin1String(caption) + QStringLiteral("-"));
}

// Draws one track segment on the layer for its fix class. When the layer is missing, EnsureLayers
// runs and the name is looked up again. The index found is kept in view_ under the layer's colour
// class.
void TSondaraMainWindow::DrawTrackStep(const TTrackRule::TStep& step) {
    const TNavigationSettingsValues& navigation = *session_.Settings.Navigation;
    const QString name = QString::fromLatin1(step.Layer.Name);
    int layer = fcad->LayerFindByName(name);
    if (layer < 0) {
        EnsureLayers();
        layer = fcad->LayerFindByName(name);
    }
    int* id = step.Layer.Color == TTrackColor::Fixed   ? &view_.TrackFixLayer
              : step.Layer.Color == TTrackColor::Float ? &view_.TrackFloatLayer
                                                       : &view_.TrackNoFixLayer;
    *id = layer;
    const TColor colour = ChartLineColor(navigation.TrackColor(step.Layer.Color));
    const TSegment& s = step.Segment;
    // Drawn as points, only the segment's newer end is drawn.
    if (navigation.TrackAsLines)
        fcad->DrawLine(s.E1, s.N1, s.E2, s.N2, layer);
    else
        fcad->DrawPoint(s.E1, s.N1, layer);
    fcad->SetLayerPenFg(layer, colour);
    fcad->SetLayerPenWidth(layer, TrackPenWidthOf(navigation, session_.Numbers()));
}

// DrawMapTick returns before this when the panel is missing, so fRealtime can be used here without
// a check. Depth labels and the current depth are set only for a positive depth.
void TSondaraMainWindow::ShowDepthAndSpeed(const TMapTickResult& tick) {
    const TDisplayValues& display = windows_.Display;
    if (display.DepthLabelsVisible && tick.DepthHi > 0) {
        fcad->SetDepthLabelSettings(display.DepthLabelsVisible, display.DepthLabelSpacing,
                                    display.DepthLabelFontName, display.DepthLabelFontSize,
                                    ChartTextColor(display.DepthLabelColor));
        fcad->AddDepthLabel(tick.Easting, tick.Northing, tick.DepthHi);
    }
    if (tick.DepthHi > 0)
        fcad->SetCurrentDepth(tick.DepthHi, windows_.fRealtime->LowFrequencyDepthShown() ? tick.DepthLo : 0.0,
                              true);
    fcad->SetCurrentSpeed(tick.SpeedKnots, true);
}

void TSondaraMainWindow::ShowLatency(long long start) {
    TLatencyWindow* latency = windows_.fLatency.get();
    if (!latency || latency->isHidden()) return;
    // Elapsed is the gap between the tick's start and now in windows_.Tick()'s units;
    // NoteLatency's result is shown with one decimal.
    const long long elapsed = windows_.Tick() - start;
    latency->ShowLatency(QString::number(elapsed), FixedQText(session_.NoteLatency(elapsed), 1));
}

} // namespace varnel
