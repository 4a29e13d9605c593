/*
 * Computes plane distance and azimuth, and the two kinds of run lines, from a route's vertices.
 * Cross lines are built segment by segment from each segment's unit left normal. Parallel lines
 * move every vertex along a normal for that vertex, where inner vertices use the mean of their two
 * segments' normals. Both kinds are capped by kMaxRunlinesPerSegment; cross lines skip segments
 * shorter than kShortest, and LeftNormal gives such segments a zero normal.
 */
#include "survey/Runlines.h"

#include "platform/NumberText.h"
#include "platform/Pi.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

constexpr double kShortest = 0.001; // segments and normals shorter than this have no direction

// Left normal of the segment a → b, or (0, 0) for a segment shorter than kShortest.
QPointF LeftNormal(const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a NaN length, which likewise gives the zero normal.
    if (!(d > kShortest)) return {0.0, 0.0};
    return {-dy / d, dx / d};
}

} // namespace

double Distance2D(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double Azimuth2D(double x1, double y1, double x2, double y2) {
    const double dE = x2 - x1;
    double dN = y2 - y1;
    // A zero northing becomes 1e-16, so atan gets a huge ratio instead of a division by zero: (1,
    // 0) gives π/2 and (−1, 0) gives 3π/2.
    if (dN == 0.0) dN = 1e-16;
    double a = std::atan(dE / dN);
    // atan returns values in (−π/2, π/2); southward targets add π, and north-west ones, whose
    // ratio is negative, add 2π to land in [0, 2π).
    if (dN < 0.0)
        a += kPiDouble;
    else if (dE / dN < 0.0)
        a += 2.0 * kPiDouble;
    return a;
}

double RunlineValue(const QString& text, double fallback) {
    long double value = 0.0L;
    if (!TryStrToFloat(text.trimmed().toStdString(), value) || !std::isfinite(static_cast<double>(value)) ||
        value <= 0.0L)
        return fallback;
    return static_cast<double>(value);
}

std::vector<TRunline> PerpendicularRunlines(const std::vector<QPointF>& route, double spacing,
                                            double length) {
    std::vector<TRunline> lines;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const QPointF a = route[i], b = route[i + 1];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < kShortest) continue;
        const QPointF n(-dy / d, dx / d);
        int made = 0;
        // Example: d = 25 and S = 10 give along 0, 10 and 20, three lines; 30 is past the end.
        for (double along = 0.0; along <= d && made < kMaxRunlinesPerSegment; ++made) {
            const QPointF c(a.x() + dx * along / d, a.y() + dy * along / d);
            lines.push_back({c + length * n, c - length * n});
            const double next = along + spacing;
            // When along is so large that adding S rounds back to along, the loop stops here
            // instead of running on to the cap.
            if (!(next > along)) break; // a spacing too small to move on
            along = next;
        }
    }
    return lines;
}

std::vector<TRunline> ParallelRunlines(const std::vector<QPointF>& route, double spacing, double length) {
    std::vector<TRunline> lines;
    const std::size_t count = route.size();
    if (count < 2) return lines;
    // L = 100 and S = 30 give trunc 3: three offsets, six lines; L below S gives none, and a NaN
    // ratio fails the test below.
    const double ratio = std::trunc(length / spacing);
    if (!(ratio >= 1.0)) return lines;
    const int k = static_cast<int>(std::min(ratio, static_cast<double>(kMaxRunlinesPerSegment)));

    std::vector<QPointF> normals(count);
    normals[0] = LeftNormal(route[0], route[1]);
    normals[count - 1] = LeftNormal(route[count - 2], route[count - 1]);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        QPointF m = (LeftNormal(route[i - 1], route[i]) + LeftNormal(route[i], route[i + 1])) / 2.0;
        const double len = std::sqrt(m.x() * m.x() + m.y() * m.y());
        // A mean too short to normalise, as at a vertex where the route turns back on itself, is
        // kept as it is, so the offset lines pass close to that vertex.
        if (len > kShortest) m /= len;
        normals[i] = m;
    }
    lines.reserve(2 * static_cast<std::size_t>(k));
    for (int step = 1; step <= k; ++step) {
        const double offset = step * spacing;
        TRunline left(count), right(count);
        for (std::size_t i = 0; i < count; ++i) {
            left[i] = route[i] + offset * normals[i];
            right[i] = route[i] - offset * normals[i];
        }
        lines.push_back(std::move(left));
        lines.push_back(std::move(right));
    }
    return lines;
}

} // namespace varnel
