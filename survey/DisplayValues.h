// The grid, depth-label and event-label values of the device settings window's display tab, read by
// the map timer and the canvas overlays. The initial values are those before the settings window
// restores them.
#pragma once

#include "platform/Color.h"

#include <QString>

namespace varnel {

struct TDisplayValues {
    bool ShowGrid = true;
    bool AutoScaleGrid = false;
    double GridStepX = 100.0;
    double GridStepY = 100.0;
    TColor GridLineColor = 0xC0C0C0;
    bool DepthLabelsVisible = true;
    double DepthLabelSpacing = 10.0;
    QString DepthLabelFontName; // "Arial" once the settings window exists
    int DepthLabelFontSize = 12;
    TColor DepthLabelColor = 0;
    int EventLabelFontSize = 24;
    TColor EventLabelColor = 0x0000FF;
};

} // namespace varnel
