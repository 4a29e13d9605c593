/*
 * Sondara's lookup turns a depth into a line by rounding half up and clamping. Meridane's lookup
 * rounds half to even and falls back to a fixed velocity. Meridane's check removes lines that do
 * not scan while it tests depth order and the velocity range.
 */
#include "hydro/SoundVelocity.h"

#include "hydro/RawLogLine.h"

#include <cmath>

namespace varnel {

int ProfileLine(double depth, int lineCount, bool* clamped) {
    if (clamped) *clamped = false;
    if (lineCount <= 0) return -1;
    const double line = std::trunc(depth + 0.5);
    if (line >= 0 && line <= lineCount - 1) return static_cast<int>(line);
    if (clamped) *clamped = true;
    return line < 0 ? 0 : lineCount - 1;
}

float ProfileVelocity(const std::vector<std::string>& profile, double depth, float fixed) {
    const double k = std::nearbyint(depth); // the default rounding: halves to even
    if (!(k >= 0 && k < static_cast<double>(profile.size()))) return fixed;
    float velocity = 0;
    return ScanProfileVelocity(profile[static_cast<size_t>(k)], velocity) == 1 ? velocity : fixed;
}

std::string CheckProfile(std::vector<std::string>& profile) {
    size_t i = 0;
    while (i < profile.size()) {
        int depth = 0;
        float velocity = 0;
        if (ScanProfileLine(profile[i], depth, velocity) < 2) {
            // There is no ++i here, because the erase moves the next line into slot i.
            profile.erase(profile.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (static_cast<size_t>(depth) != i || depth < 0) return "Depth " + std::to_string(i) + "m missing";
        if (kMeridaneVelocityLimits.Outside(velocity))
            return "Check sound velocity at depth " + std::to_string(i) + "m.";
        ++i;
    }
    return "All looking good.";
}

} // namespace varnel
