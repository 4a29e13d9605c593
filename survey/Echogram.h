// The echogram ("Acoustic Waterfall") without a window: the depth history, its depth range and
// scale, and the layout of one paint in pixels (columns, profile, scale lines, current-depth box).
// The window paints what EchogramLayout gives; a sample is added only by Push.
#pragma once

#include "platform/Color.h"
#include "survey/LiveState.h"

#include <QString>
#include <array>
#include <vector>

namespace varnel {

// Colours (TColor, red in the low byte).
constexpr TColor kEchogramBackground = 0xFFF8F0;
constexpr TColor kEchogramWater = 0xFFB364;
constexpr TColor kEchogramBottom = 0x0000FF; // red
constexpr TColor kEchogramProfile = 0x000000;
constexpr TColor kEchogramScale = 0x808080;
constexpr TColor kEchogramDepthBox = 0x00FFFF; // yellow

// The history length; DataWidth is kept within 1..kEchogramCapacity.
constexpr int kEchogramCapacity = 200;
// The INI's DataWidth clamped to 1..200, and the timer interval at least 20 ms.
int ClampDataWidth(int dataWidth);
int ClampEchogramInterval(int interval);

// Samples of the corrected high-frequency depth, m; 0 or less is no depth. Sample count − 1 is the
// newest. Rows are the screen rows of the last paint.
struct TEchogramHistory {
    std::array<double, kEchogramCapacity> Depth{};
    std::array<int, kEchogramCapacity> Row{};
    // Shifts the first `count` places one towards the old end and stores depth as the newest
    // (a depth that is not a finite number is stored as 0).
    void Push(double depth, int count);
};

// The depth range of the shown samples: with more than 3 depths that are not all equal, their
// extent with a margin of a tenth of it (at least 0.3 m), the top not above 0; else the defaults.
struct TEchogramRange {
    double Top = 0, Bottom = 0, Span = 1; // span is 1 when bottom − top is 0 or less
    int Valid = 0;                        // samples with a depth
};
TEchogramRange EchogramRange(const TEchogramHistory& history, int count, double defaultTop,
                             double defaultBottom);

// The scale step for a span: span / 4 rounded up to 1, 2, 2.5, 5 or 10 times a power of ten.
double EchogramScaleStep(double span);
// Decimals of the scale labels: 2 below a step of 0.1, 1 below 1, else 0.
int EchogramScaleDecimals(double step);

struct TEchogramLine {
    int Row = 0;
    QString Label; // depth with the scale's decimals and "m"
};
struct TEchogramColumn {
    int X0 = 0, X1 = 0, Row = 0; // water from row 0 to Row, bottom line at Row
};
struct TEchogramSegment {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// One paint of a client area of width × height pixels.
struct TEchogramLayout {
    TEchogramRange Range;
    double ColumnWidth = 1;                // width / count, at least 1
    std::vector<TEchogramColumn> Columns;  // samples with a depth
    std::vector<TEchogramSegment> Profile; // between neighbouring samples that both have a depth
    double ScaleStep = 1;
    std::vector<TEchogramLine> ScaleLines; // rows 0..height
    bool DepthBox = false;                 // the newest sample has a depth
    QString DepthText;                     // its depth with 1 decimal and "m"
    bool Leader = false;                   // the line from the newest row down to the box
    int LeaderX = 0, LeaderTop = 0, LeaderBottom = 0;
};
// Computes the layout and stores each sample's row in the history.
TEchogramLayout EchogramLayout(TEchogramHistory& history, int count, double defaultTop, double defaultBottom,
                               int width, int height);

// The echo sounder's watchdog: true (once per silence) when more than 5000 ms have passed since the
// last telegram that gave a depth, or since the start while none has; then marks it fired and not
// seen.
bool SensorWatchdogExpired(TLiveState& live, long long now);

} // namespace varnel
