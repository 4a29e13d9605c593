// The main window's map timer: one tick projects the last position onto the grid, keeps the vessel in
// view, redraws the vessel symbol, extends the track and refreshes the status texts and the latency.
#include "canvas/VarnelCanvas.h"
#include "platform/NumberText.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/ColorBox.h"
#include "survey/FGPS.h"
#include "survey/FNav.h"
#include "survey/FShape.h"
#include "survey/GnssSentences.h"
#include "survey/Navset.h"
#include "survey/Offsets.h"
#include "survey/SondaraWindows.h"
#include "survey/UpDownEdit.h"
#include "survey/fLatency.h"
#include "survey/fRealtime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

// Fixed notation with `decimals` digits after the point, through the shared number formatter.
QString Fixed(double value, int decimals) {
    return QString::fromStdString(varnel::FloatToStrF(value, varnel::TFloatFormat::ffFixed, 15, decimals));
}

// Copies the datum, projection and vessel-shape edit texts unparsed. BuildGridCache and
// ReadProjectionTexts convert them and report any that fail.
varnel::TGridTexts GridTexts(const TFGPS& g, const TFShape& s) {
    varnel::TGridTexts t;
    t.SemiMajorAxis = g.edSMA->text();
    t.Flattening = g.edIF->text();
    t.Ppm = g.edPPM->text();
    t.RotX = g.edRX->text();
    t.RotY = g.edRY->text();
    t.RotZ = g.edRZ->text();
    t.ShiftX = g.edSX->text();
    t.ShiftY = g.edSY->text();
    t.ShiftZ = g.edSZ->text();
    t.CentralMeridian = g.edCM->text();
    t.ReferenceLatitude = g.edRL->text();
    t.ScaleFactor = g.edSF->text();
    t.FalseEasting = g.edFE->text();
    t.FalseNorthing = g.edFN->text();
    t.LccParallel1 = g.eLCCSP1->text();
    t.LccParallel2 = g.eLCCSP2->text();
    t.LccScaleFactor = g.eLCCSF->text();
    t.LccOriginLatitude = g.eLCCCP->text();
    t.LccCentralMeridian = g.eLCCM->text();
    t.LccFalseEasting = g.eLCCFE->text();
    t.LccFalseNorthing = g.eLCCFN->text();
    t.CircleCount = s.edAmount->text();
    t.CircleStep = s.edInterval->text();
    t.FirstRadius = s.edRadious->text();
    t.SideArrow = s.edLArrow->text();
    t.BowArrow = s.edBArrow->text();
    return t;
}

// Holds the canvas's painting for the tick: emptying the vessel layer repaints at once, and the pan
// and the new shapes ask for another; the tick ends with one request.
class TPaintHold {
  public:
    // Records whether updates were enabled and restores exactly that state on destruction, so a
    // canvas already held stays held. Copying is deleted so the restore happens once.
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

void TFNav::ClearVesselSymbol() {
    const int layer = windows_.Live.VesselLayer;
    // With no vessel layer found at connect there is nothing to clear.
    if (layer < 0) return;
    const auto& shapes = fcad->Shapes;
    // How far from the end the symbol may lie: a few shapes drawn after it (a track segment, say).
    const size_t reach = VesselShapes.size() + 64;
    // An empty record counts as not at the end, so the whole layer is cleared.
    bool atTheEnd = !VesselShapes.empty();
    for (long number : VesselShapes) {
        bool found = false;
        // Walks back from the newest shape; with 5 symbol shapes it looks at the last 69 shapes at
        // most.
        for (size_t k = 0; k < reach && k < shapes.size() && !found; ++k) {
            const varnel::TVShape& shape = *shapes[shapes.size() - 1 - k];
            found = shape.Number == number && shape.Layer == layer;
        }
        atTheEnd = atTheEnd && found;
    }
    // Deleting by number runs only when every recorded shape was found near the end; otherwise the
    // whole vessel layer is emptied.
    if (atTheEnd) {
        for (long number : VesselShapes)
            fcad->ShapeDelete(number);
    } else {
        fcad->CadClearShapes(layer);
    }
    VesselShapes.clear();
}

void TFNav::tMapTimer() {
    ShowLogStates();
    TLiveState& live = windows_.Live;
    varnel::TSettingNumbers& numbers = windows_.Numbers;
    TFGPS* gps = windows_.FGPS.get();
    TfRealtime* panel = windows_.fRealtime.get();
    TNavset* navset = windows_.Navset.get();
    // Without any of these windows or the canvas, the tick ends before anything but the log states
    // changes.
    if (!gps || !panel || !navset || !windows_.FShape || !fcad) return;
    // Latency from the monotonic tick.
    const long long start = varnel::MonotonicTick();
    // Panel, status text and the canvas's status box.
    const int quality = ZGPS1->GetFixQuality();
    const int satellites = ZGPS1->GetSatellites();
    panel->Fixed->setText(QString::number(quality));
    panel->LAntennaH->setText(Fixed(live.RTKAntennaHeight, 2));
    // The tide shows "-" while the offsets window is open.
    panel->LTideHt->setText(windows_.Offsets && !windows_.Offsets->isHidden() ? QStringLiteral("-")
                                                                              : Fixed(live.RTKTide, 2));
    panel->SatelliteLabel->setText(QString::number(satellites));
    live.GGAFixQuality = quality;
    const QString status = varnel::StatusText(quality, panel->Speed->text(), satellites,
                                              live.RTKAntennaHeight, panel->LTideHt->text());
    live.GGAOverlayText = varnel::OverlayText(status, gps->SensorEnabled->isChecked(), live.TrueDepthHi);
    // The datum and vessel-shape values, and those of the chosen projection only, once for the run;
    // while any of them does not convert (reported once per start), ticks project nothing.
    const bool lambert = gps->cbUseLCCProjection->isChecked();
    // The cache counts only when it holds the projection now chosen. Switching projection reads
    // that projection's texts at the next tick.
    const bool cached = GridCache && (lambert ? GridCache->HasLambert : GridCache->HasTm);
    if (!cached) {
        const varnel::TGridTexts texts = GridTexts(*gps, *windows_.FShape);
        // The cache is built once. When it or the projection texts fail, HasGridPosition is
        // cleared and the tick ends, so nothing is drawn.
        if (!GridCache) GridCache = varnel::BuildGridCache(texts, numbers);
        if (!GridCache || !varnel::ReadProjectionTexts(*GridCache, texts, lambert, numbers)) {
            live.HasGridPosition = false;
            return;
        }
    }
    // The grid position; 0,0 and a failed projection give none and end the tick.
    const varnel::TGridPosition grid =
        varnel::ProjectToGrid(*GridCache, lambert, gps->cLambert1->isChecked(), live.GGALatitude,
                              live.GGALongitude, live.GGAAltitude);
    // The error is reported once under the key "Lambert". The key is cleared after a good
    // projection, so a later failure reports again.
    if (!grid.Error.isEmpty()) numbers.ReportOnce(QStringLiteral("Lambert"), grid.Error);
    if (!grid.Ok) {
        live.HasGridPosition = false;
        return;
    }
    numbers.Clear(QStringLiteral("Lambert"));
    live.VesselEasting = grid.Easting;
    live.VesselNorthing = grid.Northing;
    live.GridConvergence = grid.Convergence;
    live.HasGridPosition = true;
    // Heading on the grid.
    const double course =
        gps->GyroEnabled->isChecked() ? live.GyroHeading : static_cast<double>(ZGPS1->GetCourse());
    // Course 90° with a convergence of 1.5° gives a heading of 91.5°.
    live.VesselHeading = course + live.GridConvergence;
    {
        // The hold lasts to the end of this block, so the pan, the symbol and the track cost one
        // repaint.
        const TPaintHold hold(fcad);
        // The view.
        if (live.FollowVesselFlag)
            fcad->WorldPan(live.VesselEasting - (fcad->WorldLeft + fcad->WorldRight) / 2,
                           live.VesselNorthing - (fcad->WorldTop + fcad->WorldBottom) / 2);
        else
            fcad->Refresh();
        // The vessel symbol, drawn anew.
        ClearVesselSymbol();
        if (live.VesselLayer >= 0) {
            const varnel::TColor colour = navset->VesselColor->Selected();
            const int width = numbers.Int(QStringLiteral("Vessel Width"), navset->VesselWidth->text(), 2);
            // The layer is empty: its pen alone needs setting, and only when it changes.
            if (fcad->GetLayerPenFg(live.VesselLayer) != colour)
                fcad->SetLayerPenFg(live.VesselLayer, colour);
            if (fcad->GetLayerPenWidth(live.VesselLayer) != width)
                fcad->SetLayerPenWidth(live.VesselLayer, width);
            const varnel::TVesselSymbol symbol = varnel::VesselSymbol(live.VesselEasting, live.VesselNorthing,
                                                                      live.VesselHeading, GridCache->Shape);
            // Each shape number is kept so the next tick's ClearVesselSymbol can delete these
            // shapes one by one.
            for (const varnel::TSegment& line : symbol.Lines)
                VesselShapes.push_back(fcad->DrawLine(line.E1, line.N1, line.E2, line.N2, live.VesselLayer));
            for (double radius : symbol.Radii)
                VesselShapes.push_back(
                    fcad->DrawCircle(live.VesselEasting, live.VesselNorthing, radius, live.VesselLayer));
        }
        // The status bar.
        StatusPanels[0]->setText(QStringLiteral("Lat: ") + Fixed(live.GGALatitude, 8));
        StatusPanels[1]->setText(QStringLiteral("Lon: ") + Fixed(live.GGALongitude, 8));
        StatusPanels[2]->setText(QStringLiteral("E: ") + Fixed(live.VesselEasting, 2));
        StatusPanels[3]->setText(QStringLiteral("N: ") + Fixed(live.VesselNorthing, 2));
        // The track: a segment every TrackInterval ticks on the layer of the fix quality.
        const int interval = numbers.Int(QStringLiteral("Track Interval"), navset->TrackInterval->text(), 20);
        if (const auto step = Track.Tick(live.VesselEasting, live.VesselNorthing, quality, interval)) {
            const QString name = QString::fromLatin1(step->Layer.Name);
            int layer = fcad->LayerFindByName(name);
            // A missing track layer is created by EnsureLayers and looked up again.
            if (layer < 0) {
                EnsureLayers();
                layer = fcad->LayerFindByName(name);
            }
            // The layer index is recorded in the live state under the fix class: fixed, float or
            // no fix.
            int* id = step->Layer.Color == varnel::TTrackColor::Fixed   ? &live.TrackFixLayer
                      : step->Layer.Color == varnel::TTrackColor::Float ? &live.TrackFloatLayer
                                                                        : &live.TrackNoFixLayer;
            *id = layer;
            // Fixed uses ColorTracklines1, float uses ColorTracklines0 and no fix uses the grid
            // colour.
            const varnel::TColor colour =
                step->Layer.Color == varnel::TTrackColor::Fixed   ? navset->ColorTracklines1->Selected()
                : step->Layer.Color == varnel::TTrackColor::Float ? navset->ColorTracklines0->Selected()
                                                                  : navset->GridColor->Selected();
            const varnel::TSegment& s = step->Segment;
            // Either a line from the previous position or a point at its start, as cLineOrDot
            // chooses.
            if (navset->cLineOrDot->isChecked())
                fcad->DrawLine(s.E1, s.N1, s.E2, s.N2, layer);
            else
                fcad->DrawPoint(s.E1, s.N1, layer);
            fcad->SetLayerPenFg(layer, colour);
            fcad->SetLayerPenWidth(layer,
                                   numbers.Int(QStringLiteral("Track Width"), navset->TrackWidth->text(), 2));
        }
        // Depth label, depth and speed boxes.
        const TDisplayValues& display = windows_.Display;
        // A depth label is added only while labels are visible and the high-frequency depth is
        // above 0.
        if (display.DepthLabelsVisible && live.TrueDepthHi > 0) {
            fcad->SetDepthLabelSettings(display.DepthLabelsVisible, display.DepthLabelSpacing,
                                        display.DepthLabelFontName, display.DepthLabelFontSize,
                                        ChartTextColor(display.DepthLabelColor));
            fcad->AddDepthLabel(live.VesselEasting, live.VesselNorthing, live.TrueDepthHi);
        }
        if (live.TrueDepthHi > 0)
            fcad->SetCurrentDepth(live.TrueDepthHi, panel->DepthFrameLo->isHidden() ? 0.0 : live.TrueDepthLo,
                                  true);
        fcad->SetCurrentSpeed(live.SpeedKnots, true);
    }
    // Latency.
    TfLatency* latency = windows_.fLatency.get();
    // Latency is measured only while its window is shown, so the count and the average advance
    // only then.
    if (latency && !latency->isHidden()) {
        const long long elapsed = varnel::MonotonicTick() - start;
        latency->eCurrentLatency->setText(QString::number(elapsed));
        ++LatencyCount;
        // A running mean: with an average of 10 after 3 ticks, a fourth tick of 14 ms gives (3 ×
        // 10 + 14) / 4 = 11.
        LatencyAverage = ((LatencyCount - 1) * LatencyAverage + static_cast<double>(elapsed)) / LatencyCount;
        latency->eLatencyAveraged->setText(Fixed(LatencyAverage, 1));
    }
}
