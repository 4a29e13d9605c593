// XYZLoad: soundings from a text file of x y z lines, coloured by depth, as filled
// grid cells when they lie on a regular grid, else as single-pixel points.
#include "drawing_io/XyzImport.h"

#include "canvas/VarnelCanvas.h"
#include "platform/NumberText.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace varnel {
namespace {

struct TSoundings {
    std::vector<double> X, Y, Z;
    std::size_t Count() const { return X.size(); }
};

// One sounding per line: "x y z" separated by blanks, tabs or commas; text after the third number
// is ignored. Empty lines, lines starting with '#' or ';' and lines without three finite numbers
// are skipped.
TSoundings ReadSoundings(const QByteArray& bytes) {
    TSoundings s;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::string line;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = lf ? lf : end;
        line.assign(p, stop);
        p = lf ? lf + 1 : end;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        double v[3];
        if (ScanDoubles(line, v, 3, true) != 3) continue;
        s.X.push_back(v[0]);
        s.Y.push_back(v[1]);
        s.Z.push_back(v[2]);
    }
    return s;
}

// Whether the soundings fill the lattice of steps sx, sy over their bounding box: at least half
// of its cells hold a sounding, and no cell holds two. Rounded coordinates of a survey track pass
// the step test (every difference is a whole number of centimetres) but fill almost nothing.
// One pass over all soundings; the cell table is built only when it has at most twice as many
// cells as there are soundings.
bool FillsLattice(const TSoundings& s, double sx, double sy) {
    const auto [minX, maxX] = std::minmax_element(s.X.begin(), s.X.end());
    const auto [minY, maxY] = std::minmax_element(s.Y.begin(), s.Y.end());
    const double columns = std::floor((*maxX - *minX) / sx + 0.5) + 1;
    const double rows = std::floor((*maxY - *minY) / sy + 0.5) + 1;
    if (!(columns * rows <= 2.0 * static_cast<double>(s.Count()))) return false;
    const auto nx = static_cast<std::size_t>(columns);
    std::vector<bool> taken(nx * static_cast<std::size_t>(rows), false);
    for (std::size_t i = 0; i < s.Count(); ++i) {
        const auto col = static_cast<std::size_t>(std::floor((s.X[i] - *minX) / sx + 0.5));
        const auto row = static_cast<std::size_t>(std::floor((s.Y[i] - *minY) / sy + 0.5));
        const std::size_t cell = row * nx + col;
        if (taken[cell]) return false;
        taken[cell] = true;
    }
    return true;
}

// Whether the soundings lie on a grid, and its steps: the smallest x and y differences among near
// neighbours of the first (at most 1000) soundings, at least 80 % of the tested neighbour differences within
// 0.1 step of a whole number of steps, and all soundings filling the lattice of those steps.
bool IsGrid(const TSoundings& s, double& sx, double& sy) {
    sx = sy = 1e30;
    if (s.Count() <= 10) return false;
    const std::size_t m = std::min<std::size_t>(s.Count(), 1000);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = i + 1; j < m && j < i + 50; ++j) {
            const double dx = std::fabs(s.X[j] - s.X[i]);
            const double dy = std::fabs(s.Y[j] - s.Y[i]);
            if (dx > 1e-9 && dx < sx) sx = dx;
            if (dy > 1e-9 && dy < sy) sy = dy;
        }
    if (!(sx < 1e20 && sy < 1e20 && sx > 0 && sy > 0)) return false;
    int fits = 0, tested = 0;
    auto test = [&](double d, double step) {
        if (d <= 1e-9) return;
        const double r = d / step;
        ++tested;
        if (std::fabs(r - std::floor(r + 0.5)) < 0.1) ++fits;
    };
    for (std::size_t i = 0; i < m && tested < 100; ++i)
        for (std::size_t j = i + 1; j < m && j < i + 10; ++j) {
            test(std::fabs(s.X[j] - s.X[i]), sx);
            test(std::fabs(s.Y[j] - s.Y[i]), sy);
        }
    if (!(tested > 0 && fits * 100 / tested > 79)) return false;
    return FillsLattice(s, sx, sy);
}

} // namespace

TColor DepthRampColor(double value, double min, double max) {
    double range = max - min;
    if (!(range > 0)) range = 1;
    double t = (value - min) / range;
    if (!(t >= 0)) t = 0; // also NaN
    if (t > 1) t = 1;
    double r, g, b;
    if (t < 0.25) {
        r = 255;
        g = 255 * (t / 0.25);
        b = 0;
    } else if (t < 0.5) {
        r = 255 * (1 - (t - 0.25) / 0.25);
        g = 255;
        b = 0;
    } else if (t < 0.75) {
        r = 0;
        g = 255;
        b = 255 * ((t - 0.5) / 0.25);
    } else {
        r = 0;
        g = 255 * (1 - (t - 0.75) / 0.25);
        b = 255;
    }
    const int red = static_cast<int>(r) & 0xFF;
    const int green = static_cast<int>(g) & 0xFF;
    const int blue = static_cast<int>(b) & 0xFF;
    return red | (green << 8) | (blue << 16);
}

bool XYZLoad(TVarnelCanvas& canvas, const QString& file, int layer, double zMin, double zMax) {
    int added = 0;
    try {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) return false;
        const TSoundings s = ReadSoundings(bytes);
        if (s.Count() == 0) return false;
        if (zMin == 0 && zMax == 0) {
            zMin = 1e30;
            zMax = -1e30;
            for (double z : s.Z) {
                zMin = std::min(zMin, z);
                zMax = std::max(zMax, z);
            }
        }
        double sx = 0, sy = 0;
        const bool grid = IsGrid(s, sx, sy);
        canvas.Shapes.reserve(canvas.Shapes.size() + s.Count());
        for (std::size_t i = 0; i < s.Count(); ++i) {
            const double x = s.X[i], y = s.Y[i], z = s.Z[i];
            const TColor color = DepthRampColor(z, zMin, zMax);
            std::unique_ptr<TVShape> shape;
            if (grid) {
                auto cell = std::make_unique<TVRectangle>();
                cell->Type = stRectangle;
                cell->SetPoints(x - sx / 2, y - sy / 2, x + sx / 2, y + sy / 2);
                cell->Value = z;
                cell->Rounded = false;
                cell->CornerRadius = 10.0;
                cell->BrushFg = color;
                cell->BrushStyle = bsSolid;
                shape = std::move(cell);
            } else {
                auto point = std::make_unique<TVPoint>();
                point->Type = stPoint;
                point->X = x;
                point->Y = y;
                point->Z = z;
                point->Size = 1;
                point->UpdateBounds();
                shape = std::move(point);
            }
            shape->Layer = layer;
            shape->PenWidth = 0;
            shape->Visible = true;
            shape->PenFg = color;
            shape->Number = canvas.NextShapeNumber++;
            canvas.Shapes.push_back(std::move(shape));
            ++canvas.ShapeCount;
            ++added;
        }
    } catch (const std::exception&) {
        // Shapes appended before the error stay in the drawing.
        if (added > 0) canvas.Dirty = true;
        return false;
    }
    if (added > 0) {
        canvas.Dirty = true;
        canvas.WorldExtents();
    }
    return added > 0;
}

} // namespace varnel
