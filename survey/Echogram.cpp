/*
 * Turns a history of depth readings into the echogram's drawing layout: pixel rows, columns,
 * profile segments, labelled scale lines and the newest depth's box. A reading that is not
 * positive counts as no reading throughout. EchogramLayout writes each reading's Row back into the
 * history before building the layout. The sensor watchdog reports a silent sensor once.
 */
#include "survey/Echogram.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

int Clamp(int count) {
    return std::clamp(count, 1, kEchogramCapacity);
}

// The integer part of a pixel position, kept within ±1e9.
int Pixel(double value) {
    // Clamping before the cast keeps the conversion to int from overflowing on huge or infinite
    // positions.
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

int RowOf(double depth, double top, double span, int height) {
    return depth > 0 ? Pixel((depth - top) * height / span) : 0;
}

} // namespace

int ClampDataWidth(int dataWidth) {
    return Clamp(dataWidth);
}

int ClampEchogramInterval(int interval) {
    return std::max(interval, 20);
}

void TEchogramHistory::Push(double depth, int count) {
    count = Clamp(count);
    // Shifts the newest count slots left by one, dropping the oldest, so the new reading always
    // sits at count - 1.
    std::copy(Depth.begin() + 1, Depth.begin() + count, Depth.begin());
    std::copy(Row.begin() + 1, Row.begin() + count, Row.begin());
    // A NaN or infinite depth is stored as 0, which every later step skips as no reading.
    Depth[count - 1] = std::isfinite(depth) ? depth : 0.0;
    Row[count - 1] = 0;
}

TEchogramRange EchogramRange(const TEchogramHistory& history, int count, double defaultTop,
                             double defaultBottom) {
    count = Clamp(count);
    double smallest = 1e30, largest = -1e30;
    TEchogramRange r;
    for (int i = 0; i < count; ++i) {
        const double d = history.Depth[i];
        if (!(d > 0)) continue;
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
        ++r.Valid;
    }
    // At least four valid, unequal depths are needed: 10, 12, 11, 13 give margin max(0.3, 0.3) =
    // 0.3, so Top 9.7, Bottom 13.3, Span 3.6.
    if (r.Valid > 3 && smallest < largest) {
        const double margin = std::max((largest - smallest) * 0.1, 0.3);
        r.Top = std::max(smallest - margin, 0.0);
        r.Bottom = largest + margin;
    } else {
        r.Top = defaultTop;
        r.Bottom = defaultBottom;
    }
    r.Span = r.Bottom - r.Top;
    // This also catches a NaN span, so later divisions by Span stay finite.
    if (!(r.Span > 0)) r.Span = 1;
    return r;
}

double EchogramScaleStep(double span) {
    const double s0 = span / 4;
    // This rounds a quarter of the span up to 1, 2, 2.5 or 5 times a power of ten: span 3.6 gives
    // s0 0.9, p 0.1, r 9, m 10, step 1.
    const double p = std::pow(10.0, std::floor(std::log10(s0)));
    const double r = s0 / p;
    const double m = r <= 1 ? 1 : r <= 2 ? 2 : r <= 2.5 ? 2.5 : r <= 5 ? 5 : 10;
    return p * m;
}

int EchogramScaleDecimals(double step) {
    return step < 0.1 ? 2 : step < 1 ? 1 : 0;
}

TEchogramLayout EchogramLayout(TEchogramHistory& history, int count, double defaultTop, double defaultBottom,
                               int width, int height) {
    count = Clamp(count);
    TEchogramLayout l;
    l.Range = EchogramRange(history, count, defaultTop, defaultBottom);
    const double top = l.Range.Top, span = l.Range.Span;
    for (int i = 0; i < count; ++i)
        history.Row[i] = RowOf(history.Depth[i], top, span, height);

    // Each reading gets at least one pixel, so columns may run past width when count exceeds it.
    l.ColumnWidth = std::max(static_cast<double>(width) / count, 1.0);
    const double w = l.ColumnWidth;
    for (int j = 0; j < count; ++j) {
        if (!(history.Depth[j] > 0)) continue;
        l.Columns.push_back({static_cast<int>(j * w), static_cast<int>((j + 1) * w),
                             std::clamp(history.Row[j], 0, std::max(height, 0))});
    }
    for (int k = 1; k < count; ++k) {
        if (!(history.Depth[k - 1] > 0) || !(history.Depth[k] > 0)) continue;
        // Segments join the centres of neighbouring columns, and only when both readings are
        // valid.
        l.Profile.push_back({static_cast<int>((k - 0.5) * w), history.Row[k - 1],
                             static_cast<int>((k + 0.5) * w), history.Row[k]});
    }

    l.ScaleStep = EchogramScaleStep(span);
    const int decimals = EchogramScaleDecimals(l.ScaleStep);
    if (std::isfinite(l.ScaleStep) && l.ScaleStep > 0) {
        // Lines start at the first step multiple at or below Top's depth: Top 9.7 with step 1
        // gives 10, 11, 12 and 13 m. The loop stops after 1000 lines.
        const double first = std::ceil(top / l.ScaleStep);
        for (int i = 0; i < 1000; ++i) {
            const double d = (first + i) * l.ScaleStep;
            if (d > l.Range.Bottom) break;
            const int row = Pixel((d - top) * height / span);
            if (row >= 0 && row <= height)
                l.ScaleLines.push_back({row, FixedQText(d, decimals) + QLatin1Char('m')});
        }
    }

    const double depth = history.Depth[count - 1];
    if (depth > 0) {
        const int row = history.Row[count - 1];
        l.DepthBox = true;
        l.DepthText = FixedQText(depth, 1) + QLatin1Char('m');
        // A leader is drawn only when the newest row lies between 5 and height - 30, clear of the
        // top and of the box.
        l.Leader = 5 < row && row < height - 30;
        l.LeaderX = width - 40;
        l.LeaderTop = row;
        l.LeaderBottom = height - 28;
    }
    return l;
}

bool SensorWatchdogExpired(TLiveState& live, long long now) {
    // A start tick of 0 means the watchdog is not armed. Once it has fired, it stays quiet until
    // SensorWatchdogFired is cleared.
    if (live.SensorWatchdogFired || live.SensorStartTick == 0) return false;
    const long long since = live.LastSensorTick != 0 ? live.LastSensorTick : live.SensorStartTick;
    // Measures from the last reading, or from the start when none has come. It fires when more
    // than 5000 ticks have passed.
    if (now - since <= 5000) return false;
    live.SensorWatchdogFired = true;
    live.SensorSeen = false;
    return true;
}

} // namespace varnel
