// Sound velocity for soundings: the velocity ranges the programs accept, the profile line of a depth
// (one line per whole metre), and the correction of a raw depth by ×v/1500. Where Sondara and
// Meridane differ (ranges, rounding, precision) each rule stands here under its own name, and each
// program calls its own.
#pragma once

#include <string>
#include <vector>

namespace varnel {

// A sound velocity range, m/s.
struct TVelocityRange {
    double Low = 0, High = 0;
    // Both ends allowed; NaN is not held.
    constexpr bool Holds(double v) const { return v >= Low && v <= High; }
    // Strictly inside; NaN is not held.
    constexpr bool HoldsInside(double v) const { return v > Low && v < High; }
    // Below or above, ends not outside; NaN is not outside either.
    constexpr bool Outside(double v) const { return v < Low || v > High; }
};

// Sondara: the offsets' single value (ends allowed), the profile column's means and velocities
// (strictly inside) and the graph editor's drag (ends allowed).
inline constexpr TVelocityRange kSondaraVelocityLimits{1300, 1700};
// Sondara: a cast sample outside this range asks before it is passed over (ends allowed).
inline constexpr TVelocityRange kSondaraCastVelocityRange{1350, 1600};
// Meridane: "Check Data" on the log merge's profile (single precision, ends allowed).
inline constexpr TVelocityRange kMeridaneVelocityLimits{1300, 1600};

// The velocity the echo sounder's raw depths assume, m/s.
inline constexpr double kNominalSoundVelocity = 1500;

// Sondara's correction: raw × v / 1500 in double precision.
inline double SoundVelocityCorrected(double raw, double velocity) {
    return raw * velocity / kNominalSoundVelocity;
}
// Meridane's log merge: the same in long double, with the velocity in single precision.
inline long double MergeSoundVelocityCorrected(long double raw, float velocity) {
    return raw * static_cast<long double>(velocity) / static_cast<long double>(kNominalSoundVelocity);
}

// Sondara's profile line of a depth: add 0.5, drop the fraction; a line before the first or after
// the last gives the first or the last (*clamped set). -1 for an empty column.
int ProfileLine(double depth, int lineCount, bool* clamped = nullptr);

// Meridane's velocity for a depth (m) from the log merge's profile (line k: "k" and the velocity at
// k metres, averaged from the surface): line k, with k the depth rounded to the nearest whole number
// (halves to even), read as "%*d %f"; `fixed` when k is outside the lines or the line does not scan.
float ProfileVelocity(const std::vector<std::string>& profile, double depth, float fixed);

// Meridane's "Check Data": lines that do not scan as "%d %f" are deleted from `profile` as it goes;
// it stops at the first line whose depth is not its index, or whose velocity lies outside
// kMeridaneVelocityLimits. Returns the message to show: "Depth 1m missing", "Check sound velocity at
// depth 3m." or "All looking good.".
std::string CheckProfile(std::vector<std::string>& profile);

} // namespace varnel
