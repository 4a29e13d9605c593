// What Sondara's main window keeps of the live survey for its chart, written only by the main window:
// the fixed canvas layers' ids, whether the chart follows the vessel, the status box of the last map
// tick, the vessel's place at the last tick that had one (event marks go there) and the depths the
// real-time panel shows (event records carry them). Lengths in metres, the heading in degrees.
#pragma once

#include <QString>
#include <optional>

namespace varnel {

struct TLiveView {
    // The status box's text and fix quality of the last map tick.
    QString GGAOverlayText;
    int GGAFixQuality = 0;
    // The vessel's grid position and heading (course plus grid convergence) of the last map tick
    // that placed it.
    double VesselEasting = 0.0;
    double VesselNorthing = 0.0;
    double VesselHeading = 1e-9;
    // The corrected depths as the session last told them (none: "---").
    std::optional<double> DepthHi;
    std::optional<double> DepthLo;
    bool FollowVesselFlag = true;
    // Ids of the fixed canvas layers (EnsureLayers); −1 until opened.
    int GridLayer = -1;
    int TrackFixLayer = -1;
    int TrackNoFixLayer = -1;
    int TrackFloatLayer = -1;
    int TempShapeLayer = -1;
    int UserShapeLayer = -1;
    int EventNumberLayer = -1;
    int VesselLayer = -1;
};

} // namespace varnel
