/*
 * Holds the sound velocity profile's points, their plotting ranges and the mouse state for
 * dragging and lasso selection, mapped to pixels through Width, Height and the margins. Text lines
 * and table rows are parsed into points and written back; loading, table edits, deletion and the
 * end of a drag refit the ranges. Mouse calls come as MouseDown, any number of MouseMove, then
 * MouseUp, with Dragging and Lassoing carrying the state between them.
 */
#include "survey/SvpProfile.h"

#include "canvas/CanvasTransform.h"
#include "hydro/SoundVelocity.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace varnel {

// 12,1498.50,3
// 1 depth (m)  2 sound velocity (m/s)  3 hit count
int ReadProfileFields(std::string_view line, int& depth, double& velocity, int& hits) {
    // Only the first three fields are read; text after a third comma is ignored. The result counts
    // the fields converted in a row from the first, e.g. "12,abc,3" returns 1.
    std::string_view fields[3];
    int count = 0;
    while (count < 3) {
        const size_t comma = line.find(',');
        fields[count++] = line.substr(0, comma);
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    if (count < 1 || !TryStrToInt(fields[0], depth)) return 0;
    if (count < 2 || !TryStrToDouble(fields[1], velocity)) return 1;
    if (count < 3 || !TryStrToInt(fields[2], hits)) return 2;
    return 3;
}

bool ReadSvpLine(std::string_view line, TSVPPoint& point) {
    TSVPPoint read;
    // Hits start at 1 for lines that carry only depth and velocity; a line without both leaves
    // `point` untouched.
    read.Hits = 1;
    if (ReadProfileFields(line, read.Depth, read.Velocity, read.Hits) < 2) return false;
    point = read;
    return true;
}

std::string SvpLine(const TSVPPoint& point) {
    std::string line = std::to_string(point.Depth) + ",";
    AppendFixedC(line, point.Velocity, 2);
    return line + "," + std::to_string(point.Hits);
}

std::vector<double> SvpGridValues(double min, double max, double step) {
    std::vector<double> values;
    if (!std::isfinite(min) || !std::isfinite(max) || !(step > 0)) return values;
    // Starts at the step multiple at or below min; e.g. min 1493, max 1527, step 10 gives 1490,
    // 1500, 1510, 1520. The count cap makes a tiny step or huge range return nothing instead of a
    // huge list.
    const double first = std::floor(min / step) * step;
    const double lines = std::floor((max - first) / step) + 1;
    if (!(lines >= 1) || lines > 100000) return values;
    for (int k = 0; k < static_cast<int>(lines); ++k)
        values.push_back(first + k * step);
    return values;
}

double SvpDepthGridStep(double span) {
    if (span > 500) return 100;
    if (span > 200) return 50;
    return 10;
}

void TSvpProfile::LoadFromStrings(const std::vector<std::string>& lines) {
    Points.clear();
    // Inverted start values, so the first point sets both ends; if no line is read they stay,
    // since FitRanges returns early with no points.
    MinSV = 1600;
    MaxSV = 1300;
    MinDepth = 10000;
    MaxDepth = 0;
    for (const std::string& line : lines) {
        TSVPPoint point;
        if (ReadSvpLine(line, point)) Points.push_back(point);
    }
    FitRanges();
}

std::vector<std::string> TSvpProfile::SaveToStrings() const {
    std::vector<std::string> lines;
    lines.reserve(Points.size());
    for (const TSVPPoint& p : Points)
        lines.push_back(SvpLine(p));
    return lines;
}

void TSvpProfile::FitRanges() {
    if (Points.empty()) return;
    MinSV = 1600;
    MaxSV = 1300;
    MinDepth = 10000;
    MaxDepth = 0;
    for (const TSVPPoint& p : Points) {
        MinSV = std::min(MinSV, p.Velocity);
        MaxSV = std::max(MaxSV, p.Velocity);
        MinDepth = std::min(MinDepth, double(p.Depth));
        MaxDepth = std::max(MaxDepth, double(p.Depth));
    }
    // The velocity range is padded 5% of a span of at least 10 m/s on each side, e.g. 1480 to 1520
    // becomes 1478 to 1522; depth gets no padding.
    double span = MaxSV - MinSV;
    if (span < 10) span = 10;
    MinSV -= 0.05 * span;
    MaxSV += 0.05 * span;
}

int TSvpProfile::SvToX(double v) const {
    // Equal ends give no scale, so every value maps to the margin.
    if (MaxSV == MinSV) return MarginLeft;
    const int plot = Width - MarginLeft - MarginRight;
    return MarginLeft + TCanvasTransform::TruncPixel((v - MinSV) / (MaxSV - MinSV) * plot);
}

int TSvpProfile::DepthToY(double d) const {
    if (MaxDepth == MinDepth) return MarginTop;
    const int plot = Height - MarginTop - MarginBottom;
    return MarginTop + TCanvasTransform::TruncPixel((d - MinDepth) / (MaxDepth - MinDepth) * plot);
}

double TSvpProfile::XToSv(int x) const {
    const int plot = Width - MarginLeft - MarginRight;
    if (plot == 0) return MinSV;
    return MinSV + double(x - MarginLeft) * (MaxSV - MinSV) / plot;
}

double TSvpProfile::YToDepth(int y) const {
    const int plot = Height - MarginTop - MarginBottom;
    if (plot == 0) return MinDepth;
    return MinDepth + double(y - MarginTop) * (MaxDepth - MinDepth) / plot;
}

int TSvpProfile::PointAt(int x, int y) const {
    for (size_t i = 0; i < Points.size(); ++i) {
        const long long dx = (long long)SvToX(Points[i].Velocity) - x;
        const long long dy = (long long)DepthToY(Points[i].Depth) - y;
        // Within 7 pixels on both axes; where markers overlap, the first point in order wins.
        if (std::llabs(dx) < 8 && std::llabs(dy) < 8) return int(i);
    }
    return -1;
}

bool TSvpProfile::PointInLasso(int x, int y) const {
    const size_t n = LassoPath.size();
    if (n < 3) return false;
    bool inside = false;
    // 64-bit: pixels clamped to ±1e9 must not overflow in the products.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const long long xi = LassoPath[i].X, yi = LassoPath[i].Y;
        const long long xj = LassoPath[j].X, yj = LassoPath[j].Y;
        // Even-odd rule: counts the edges crossed by a ray to the right of (x, y); the
        // differing-sides test keeps yj - yi nonzero.
        if ((y < yi) != (y < yj) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) inside = !inside;
    }
    return inside;
}

int TSvpProfile::SelectInLasso() {
    for (TSVPPoint& p : Points)
        p.Selected = PointInLasso(SvToX(p.Velocity), DepthToY(p.Depth));
    return SelectedCount();
}

int TSvpProfile::SelectedCount() const {
    return int(std::count_if(Points.begin(), Points.end(), [](const TSVPPoint& p) { return p.Selected; }));
}

bool TSvpProfile::MouseDown(int x, int y) {
    const int hit = PointAt(x, y);
    if (hit >= 0) {
        Dragging = true;
        DragIndex = hit;
        return true;
    }
    // A press off any point starts a new lasso there, dropping the previous path.
    LassoPath.assign(1, TSvpPixel{x, y});
    Lassoing = true;
    return false;
}

TSvpProfile::TMove TSvpProfile::MouseMove(int x, int y) {
    if (Dragging && DragIndex >= 0 && DragIndex < int(Points.size())) {
        const double v = XToSv(x);
        // Velocities outside the accepted limits are refused and the point stays where it was.
        if (!kSondaraVelocityLimits.Holds(v)) return TMove::DragHeld;
        Points[DragIndex].Velocity = v;
        Modified = true;
        return TMove::Dragged;
    }
    if (Lassoing) {
        if (LassoPath.empty()) return TMove::LassoHeld;
        const TSvpPixel& last = LassoPath.back();
        // Only moves of more than 3 pixels on an axis add a vertex, which keeps the path short.
        if (std::llabs((long long)x - last.X) > 3 || std::llabs((long long)y - last.Y) > 3) {
            LassoPath.push_back(TSvpPixel{x, y});
            return TMove::LassoGrew;
        }
        return TMove::LassoHeld;
    }
    return TMove::Hover;
}

int TSvpProfile::MouseUp() {
    if (Dragging) {
        Dragging = false;
        DragIndex = -1;
        // The dragged point may now lie outside the ranges, which are refitted only here, not
        // during the drag.
        FitRanges();
        return -1;
    }
    if (Lassoing) {
        Lassoing = false;
        // The selection count is returned only for a lasso of three or more pixels; a click
        // without movement returns -1 and keeps the old selection.
        if (LassoPath.size() > 2) return SelectInLasso();
    }
    return -1;
}

void TSvpProfile::Zoom(int steps, int x, int y) {
    if (steps == 0) return;
    // Each step shrinks the span by 10% on zoom-in or grows it by 10% on zoom-out, never below 5,
    // and the pointer keeps its fraction of the span. E.g. 1400 to 1600, pointer at 1450, one step
    // in: span 180, giving 1405 to 1585.
    const double factor = steps > 0 ? 0.9 : 1.1;
    // fraction of the span at the pointer; 0.5 where the span gives none (0, or not finite)
    auto zoomAxis = [&](double& min, double& max, double at) {
        const double oldSpan = max - min;
        double f = (at - min) / oldSpan;
        if (!std::isfinite(f)) f = 0.5;
        double span = oldSpan;
        for (int k = 0; k < std::abs(steps); ++k) {
            span *= factor;
            if (!(span >= 5)) span = 5;
        }
        if (!std::isfinite(at)) at = min + f * oldSpan;
        if (!std::isfinite(at)) return;
        min = at - f * span;
        max = at + (1 - f) * span;
    };
    // Both pointer values are read before either axis changes, since each conversion uses the
    // current ranges.
    const double vm = XToSv(x);
    const double dm = YToDepth(y);
    zoomAxis(MinSV, MaxSV, vm);
    zoomAxis(MinDepth, MaxDepth, dm);
}

void TSvpProfile::DeleteSelected() {
    std::erase_if(Points, [](const TSVPPoint& p) { return p.Selected; });
    Modified = true;
    LassoPath.clear();
    FitRanges();
}

bool TSvpProfile::SelectOnly(int index) {
    if (index < 0 || index >= int(Points.size())) return false;
    for (size_t i = 0; i < Points.size(); ++i)
        Points[i].Selected = int(i) == index;
    return true;
}

std::vector<TSvpRow> TSvpProfile::GridRows() const {
    std::vector<TSvpRow> rows;
    rows.reserve(Points.size());
    for (const TSVPPoint& p : Points)
        rows.push_back({std::to_string(p.Depth), FloatToStrF(p.Velocity, TFloatFormat::ffFixed, 15, 2),
                        std::to_string(p.Hits)});
    return rows;
}

void TSvpProfile::ApplyGrid(const std::vector<TSvpRow>& rows) {
    Points.clear();
    for (const TSvpRow& row : rows) {
        TSVPPoint p;
        if (!TryStrToInt(row[0], p.Depth) || !TryStrToDouble(row[1], p.Velocity)) continue;
        // Rows with unreadable depth or velocity are dropped; an unreadable hit count becomes 1.
        p.Hits = StrToIntDef(row[2], 1);
        Points.push_back(p);
    }
    FitRanges();
    Modified = true;
}

TSvpRow TSvpProfile::NewRow() const {
    long long depth = 0; // 64-bit: one below the largest depth does not overflow
    double velocity = kNominalSoundVelocity;
    if (!Points.empty()) {
        // The new row continues one metre below the last point with its velocity; an empty profile
        // starts at 0 with the nominal velocity.
        depth = Points.back().Depth + 1LL;
        velocity = Points.back().Velocity;
    }
    return {std::to_string(depth), FloatToStrF(velocity, TFloatFormat::ffFixed, 15, 2), "0"};
}

void DeleteSvpRow(std::vector<TSvpRow>& rows, int index) {
    if (index < 0 || index >= int(rows.size())) return;
    // Shifts the later rows up over the deleted one, then drops the last; a single row stays.
    for (size_t r = size_t(index) + 1; r < rows.size(); ++r)
        rows[r - 1] = rows[r];
    if (rows.size() > 1) rows.pop_back();
}

} // namespace varnel
