// The sound velocity profile as the graph editor holds it: the points by metre, the view ranges and
// their pixel mapping, the hit test, the lasso, the table rows and the wheel zoom. No widget here: the
// editor window reads its mouse, wheel and table into these routines and paints what they give.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// One point of the profile.
struct TSVPPoint {
    int Depth = 0;         // whole metres
    double Velocity = 0.0; // sound velocity, m/s
    int Hits = 0;          // samples averaged into the point: 0 for a filled metre, 1 when not given
    bool Selected = false; // chosen by the lasso or by a click in the table
};

// A pixel position in the plot's paint box.
struct TSvpPixel {
    int X = 0;
    int Y = 0;
    bool operator==(const TSvpPixel&) const = default;
};

// One data row of the table as text: depth, sound velocity, hits.
using TSvpRow = std::array<std::string, 3>;

// Reads the leading fields of a profile line "depth,velocity,hits,...", split at ',' with blanks around
// each ignored: the depth as an integer, the velocity as a finite decimal number, the hits as an
// integer. Returns how many converted in that order, stopping at the first that does not (0 to 3), as
// the C scanner's "%d,%lf,%d" counts; fields after the third are not looked at. The outputs from the
// first that failed on keep what they held.
int ReadProfileFields(std::string_view line, int& depth, double& velocity, int& hits);
// Reads one profile line "depth,velocity,hits" (the hits may be missing): false when the depth is not
// an integer or the velocity not a finite decimal number; a hit count that is not an integer reads
// as 1.
bool ReadSvpLine(std::string_view line, TSVPPoint& point);
// "depth,velocity,hits" with the velocity in fixed notation with two decimals.
std::string SvpLine(const TSVPPoint& point);

// Grid values from floor(min / step) × step up to max, step apart; none when the range is not finite
// or would give more than 100000 lines (a view zoomed out that far has no readable grid).
std::vector<double> SvpGridValues(double min, double max, double step);
// The depth grid's step for a depth span: 10 m, 50 m above 200 m, 100 m above 500 m.
double SvpDepthGridStep(double span);

class TSvpProfile {
  public:
    // What a mouse move did.
    enum class TMove { Hover, Dragged, DragHeld, LassoGrew, LassoHeld };

    std::vector<TSVPPoint> Points;    // in the order of the loaded lines: plot line and table rows
    std::vector<TSvpPixel> LassoPath; // the lasso being drawn, or the last one drawn
    bool Lassoing = false;
    bool Dragging = false;
    int DragIndex = -1;
    int MarginLeft = 60, MarginRight = 20, MarginTop = 20, MarginBottom = 40;
    double MinSV = 1600, MaxSV = 1300, MinDepth = 10000, MaxDepth = 0;
    int Width = 0, Height = 0; // the paint box, pixels
    bool Modified = false;     // set by every change of the points; reset only at creation

    // Replaces the points by the lines' points (lines that give no point are passed over), sets the
    // ranges to their starting values and fits them. Modified is not touched.
    void LoadFromStrings(const std::vector<std::string>& lines);
    // One line per point, in order.
    std::vector<std::string> SaveToStrings() const;

    // Ranges to the data: 1600 / 1300 m/s and 10000 / 0 m take part, the velocity span is at least 10
    // and gets a 5 % margin each side, the depth none. Without points nothing changes.
    void FitRanges();

    // Pixel of a velocity / depth, truncated toward zero (NaN gives 0, clamped to ±1e9); the left /
    // top margin when the span is 0.
    int SvToX(double v) const;
    int DepthToY(double d) const;
    // Velocity / depth of a pixel; the minimum when the plot width / height is 0.
    double XToSv(int x) const;
    double YToDepth(int y) const;

    // The first point, in list order, whose pixel lies less than 8 pixels away both ways; -1 for none.
    int PointAt(int x, int y) const;
    // Even-odd rule over the closed lasso path with integer arithmetic (division truncating toward
    // zero); false with fewer than 3 path points.
    bool PointInLasso(int x, int y) const;
    // Sets every point's Selected to whether its pixel lies in the lasso; returns how many do.
    int SelectInLasso();
    int SelectedCount() const;

    // Left button down: drags the point under (x, y), else starts a lasso there. True when a drag began.
    bool MouseDown(int x, int y);
    // Drag: the velocity follows the pointer within 1300..1700 m/s (Modified set). Lasso: a point more
    // than 3 pixels from the last one, either way, is appended.
    TMove MouseMove(int x, int y);
    // Ends a drag (ranges refitted) or a lasso; returns the selected count when a lasso of more than 2
    // path points selected, -1 otherwise.
    int MouseUp();

    // Wheel zoom by whole steps (positive: in, ×0.9 each; negative: out, ×1.1 each) about the pixel
    // (x, y), which keeps its velocity and depth; spans at least 5. A span of 0 (or one that is not
    // finite) zooms about its middle.
    void Zoom(int steps, int x, int y);

    // Keeps the points that are not selected; clears the lasso path.
    void DeleteSelected();
    // Selects point `index` alone; false (nothing changes) when there is no such point.
    bool SelectOnly(int index);

    // The table rows of the points: depth, velocity with two decimals, hits.
    std::vector<TSvpRow> GridRows() const;
    // Points from the table rows: a row whose depth (integer) or velocity (decimal number) does not
    // convert is passed over; hits are 1 when not an integer. Refits; sets Modified.
    void ApplyGrid(const std::vector<TSvpRow>& rows);
    // The row "Add Row" appends: the last point's depth + 1 and velocity, hits 0 (0 m, 1500 m/s
    // without points).
    TSvpRow NewRow() const;
};

// "Delete Row" on table row `index` (0 = first data row): later rows move up one and the last row
// goes, unless it is the only one (it then stays as it is). An index outside the rows changes nothing.
void DeleteSvpRow(std::vector<TSvpRow>& rows, int index);

} // namespace varnel
